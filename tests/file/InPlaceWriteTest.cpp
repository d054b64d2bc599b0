#include "InPlaceWrite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DtxtCodec.h"
#include "TestData.h"

namespace gascalc {
namespace {

using testing::ReadBytes;
using testing::TestDataPath;

// A file's text as the disk holds it, changed one step at a time.
void Apply(std::string& file, const WriteStep& step, std::size_t bytesWritten) {
  switch (step.kind) {
    case WriteStep::Kind::Write:
      if (file.size() < step.offset + bytesWritten) file.resize(step.offset + bytesWritten, '\0');
      file.replace(step.offset, bytesWritten, step.bytes.substr(0, bytesWritten));
      break;
    case WriteStep::Kind::Truncate:
      file.resize(step.offset, '\0');
      break;
    case WriteStep::Kind::Sync:
      break;
  }
}

// What the reader makes of a file a cut write left: refused, announced as
// short, or loaded in silence.
enum class Read { Refused, Announced, Silent };

Read ReadTorn(const std::string& file) {
  try {
    return DecodeDtxt(file).missingCellLines > 0 ? Read::Announced : Read::Silent;
  } catch (const DtxtError&) {
    return Read::Refused;
  }
}

std::string WithTieIn(const std::string& file, const std::string& tieIn) {
  DtxtDocument document = DecodeDtxt(file);
  document.header.tieIn = tieIn;
  return EncodeDtxt(document.header, document.table);
}

std::string WithRows(const std::string& file, int rows) {
  DtxtDocument document = DecodeDtxt(file);
  document.table.SetRowCount(rows);
  return EncodeDtxt(document.header, document.table);
}

// A write in place cut after any byte of any step, over an old file shorter,
// longer or as long as the new one, leaves the new file whole or one that
// the reader refuses: never new text over an old tail that loads as
// something else (a tie-in pressure of 5 read from "0,6" over "5").
TEST(InPlaceWrite, ACutAtAnyPointLeavesNoFileThatLoadsInSilence) {
  const std::string network = ReadBytes(TestDataPath("network-high.dtxt"));
  const std::string newLow = ReadBytes(TestDataPath("new-low-12.dtxt"));
  struct Case {
    const char* what;
    std::string old;
    std::string next;
  };
  const Case cases[] = {
      {"over a shorter file", newLow, network},
      {"over a longer file", WithRows(network, 40), network},
      {"over a file as long", WithTieIn(network, "0,5"), network},
      {"the tie-in pressure 5 under 0,6", WithTieIn(network, "5"), network},
      {"a short file over a long one", network, newLow},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.old, c.next);
    const std::vector<WriteStep> plan = InPlaceWritePlan(c.next);
    std::string file = c.old;
    int states = 0;
    for (const WriteStep& step : plan) {
      const std::size_t length = step.kind == WriteStep::Kind::Write ? step.bytes.size() : 1;
      for (std::size_t cut = 0; cut < length; ++cut) {
        std::string torn = file;
        if (step.kind == WriteStep::Kind::Write) Apply(torn, step, cut);
        ++states;
        if (torn != c.next && torn != c.old) {
          EXPECT_EQ(ReadTorn(torn), Read::Refused) << c.what << ", cut " << states;
        }
      }
      Apply(file, step, step.bytes.size());
    }
    EXPECT_EQ(file, c.next) << c.what << ": the whole plan writes the new file";
    EXPECT_GT(states, static_cast<int>(c.next.size())) << c.what;
  }
}

TEST(InPlaceWrite, RoomIsCountedInBlocksWithAMargin) {
  struct Case {
    std::uint64_t newSize, allocated, free, block;
    bool room;
  };
  constexpr std::uint64_t kB = 1024;
  const Case cases[] = {
      {22 * kB, 24 * kB, 0, 4 * kB, true},             // fits in the blocks it has
      {64 * kB, 0, 80 * kB, 4 * kB, true},             // new blocks and their map fit
      {80 * kB, 0, 80 * kB, 4 * kB, false},            // no room for the map
      {1000 * kB, 24 * kB, 80 * kB, 4 * kB, false},    // the case that tore a file
      {0, 4 * kB, 0, 4 * kB, true},                    // an empty file needs nothing
      {100 * kB, 0, 1000 * kB, 0, false},              // a file system that counts nothing
      {4 * kB + 1, 4 * kB, 4 * kB * 4, 4 * kB, true},  // one more block, three to map it
      {4 * kB + 1, 4 * kB, 4 * kB * 3, 4 * kB, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoomToWriteInPlace(c.newSize, c.allocated, c.free, c.block), c.room)
        << c.newSize << " over " << c.allocated << " with " << c.free << " free";
  }
}

}  // namespace
}  // namespace gascalc
