// The safe save as every system makes it: nothing changed until a save is
// whole, nothing left when it is not.
#include <QDir>
#include <QFile>
#include <QIODevice>

#include <string>

#include "SafeSave.h"
#include "SafeSaveFixture.h"

namespace gascalc {
namespace {

// A prepared save changes nothing until it is committed: the old file, or
// its absence, stays as it was, and one abandoned, by a call or by going
// out of scope, leaves no temporary file.
TEST_F(SafeSaveTest, APreparedSaveChangesNothingUntilCommitted) {
  enum class End { Commit, Abandon, GoOutOfScope };
  const std::pair<End, const char*> ends[] = {
      {End::Commit, "commit"}, {End::Abandon, "abandon"}, {End::GoOutOfScope, "out of scope"}};
  for (const bool existing : {false, true}) {
    for (const auto& [end, what] : ends) {
      SCOPED_TRACE(std::string(what) + (existing ? ", over a file" : ", a new file"));
      const QString first = PathOf("первый.pdf");
      const QString second = PathOf("второй.dxf");
      if (existing) {
        WriteFile("первый.pdf", "старый первый");
        WriteFile("второй.dxf", "старый второй");
      }
      const QStringList before = Entries();
      {
        PreparedSave saves[] = {
            PrepareSave(first, [](QIODevice& out) { out.write("новый первый"); }),
            PrepareSave(second, [](QIODevice& out) { out.write("новый второй"); }),
        };
        EXPECT_FALSE(saves[0].WritesInPlace());
        // Each has its temporary file, whole, and the old files are as they were.
        EXPECT_EQ(Entries().size(), before.size() + 2);
        EXPECT_EQ(ReadFile(first), existing ? "старый первый" : "");
        EXPECT_EQ(QFile::exists(second), existing);
        if (end == End::Commit) {
          for (PreparedSave& save : saves) save.Commit();
        } else if (end == End::Abandon) {
          for (PreparedSave& save : saves) save.Abandon();
          EXPECT_EQ(Entries(), before);
        }
      }
      if (end == End::Commit) {
        EXPECT_EQ(ReadFile(first), "новый первый");
        EXPECT_EQ(ReadFile(second), "новый второй");
        EXPECT_EQ(Entries(), QStringList({"второй.dxf", "первый.pdf"}));
      } else {
        EXPECT_EQ(Entries(), before);
        EXPECT_EQ(ReadFile(first), existing ? "старый первый" : "");
      }
      QFile::remove(first);
      QFile::remove(second);
    }
  }
}

// What cannot be saved fails before the writer runs; what the writer throws
// leaves nothing behind.
TEST_F(SafeSaveTest, AFailedPreparationLeavesNothing) {
  WriteFile("старый.pdf", "старый");
  ASSERT_TRUE(QDir(dir_.path()).mkdir("папка"));
  const QStringList before = Entries();
  bool ran = false;
  const auto writer = [&](QIODevice& out) {
    ran = true;
    out.write("новый");
    throw SaveCancelled{};
  };
  for (const char* name : {"папка", "нет такой/новый.pdf"}) {
    ran = false;
    EXPECT_THROW(PrepareSave(PathOf(name), writer), FileError) << name;
    EXPECT_FALSE(ran) << name;
  }
  for (const char* name : {"старый.pdf", "новый.pdf"}) {
    EXPECT_THROW(PrepareSave(PathOf(name), writer), SaveCancelled) << name;
  }
  EXPECT_EQ(Entries(), before);
  EXPECT_EQ(ReadFile(PathOf("старый.pdf")), "старый");
}

}  // namespace
}  // namespace gascalc
