#pragma once

#include <string>
#include <vector>

namespace gascalc::testing {

// The name that network-high.dtxt holds.
inline const std::string kNetworkName = "Поселок Заречный";

// What loading a file must come to.
enum class LoadOutcome {
  Loaded,  // silently, as a good file
  Warned,  // loaded, with one warning
  Refused  // one message, nothing loaded
};

// A damaged calculation file, made from the three-row high-pressure network,
// and what the window and the batch each do with it.
struct DamagedFile {
  std::string name;  // the case, and the file's name
  std::string bytes;
  LoadOutcome load;
  std::string says;  // a part of the window's box and of the batch's stderr
  int batchStatus;   // gascalc-batch INPUT OUTPUT, without options
  // The calculation's name once loaded, and whether the file, read as it
  // was meant, is the three-row network itself.
  std::string calcName = kNetworkName;
  bool network = true;
};

std::vector<DamagedFile> DamagedFiles();

}  // namespace gascalc::testing
