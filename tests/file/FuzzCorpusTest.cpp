// Replays the fuzzers' corpora and the test files through the reader and the
// batch's path on every run, so that an input that once crashed or hung them
// never comes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BatchPathProperty.h"
#include "DtxtReaderProperty.h"
#include "TestData.h"

namespace gascalc {
namespace {

TEST(FuzzCorpus, NoInputBreaksTheReaderOrTheBatchPath) {
  int files = 0;
  for (const std::string& folder : {std::string(GASCALC_FUZZ_CORPUS), testing::TestDataFolder()}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      SCOPED_TRACE(entry.path().string());
      const std::string bytes = testing::ReadBytes(entry.path().string());
      CheckDtxtReader(bytes);
      CheckBatchPath(bytes);
      ++files;
    }
  }
  EXPECT_GT(files, 10);
}

}  // namespace
}  // namespace gascalc
