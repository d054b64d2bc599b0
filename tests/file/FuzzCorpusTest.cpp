// Replays the fuzzer's corpus and the malformed files through the reader on
// every run, so that an input that once crashed or hung it never comes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DtxtReaderProperty.h"
#include "DtxtTestSupport.h"

namespace gascalc {
namespace {

TEST(FuzzCorpus, NoInputCrashesTheReader) {
  int files = 0;
  for (const char* folder : {GASCALC_FUZZ_CORPUS, GASCALC_TEST_DATA}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      SCOPED_TRACE(entry.path().string());
      CheckDtxtReader(testing::ReadBytes(entry.path().string()));
      ++files;
    }
  }
  EXPECT_GT(files, 10);
}

}  // namespace
}  // namespace gascalc
