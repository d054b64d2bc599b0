// The safe save on Windows: names in any script, the read-only attribute, a
// file another program holds open, names past 260 characters, one file by
// another name.
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <windows.h>

#include <optional>
#include <string>

#include "FileError.h"
#include "SafeSave.h"
#include "SafeSaveFixture.h"
#include "SystemErrors.h"
#include "WideName.h"

namespace gascalc {
namespace {

class SafeSaveWindowsTest : public SafeSaveTest {
 protected:
  std::wstring NativeOf(const QString& name) const { return WideName(PathOf(name)); }

  // What the save said, or nothing where it saved.
  static std::optional<std::string> Said(const std::function<void()>& save) {
    try {
      save();
    } catch (const FileError& error) {
      return std::string(error.what());
    }
    return std::nullopt;
  }
};

// A name in three scripts. A file with the read-only attribute is refused;
// any other is replaced, and no temporary file is left either way.
TEST_F(SafeSaveWindowsTest, ReadOnlyFilesAreRefusedAndOthersReplaced) {
  const QString name = "файл σχέδιο 草图.dtxt";
  for (const bool readOnly : {false, true}) {
    for (const auto& [form, save] : kSaves) {
      SCOPED_TRACE(std::string(readOnly ? "read-only, " : "plain, ") + form);
      WriteFile(name, "старый текст");
      if (readOnly) {
        ASSERT_TRUE(SetFileAttributesW(NativeOf(name).c_str(), FILE_ATTRIBUTE_READONLY));
      }
      const auto said = Said([&, save = save] { save(PathOf(name), "новый текст"); });
      EXPECT_EQ(Entries(), QStringList{name});
      if (readOnly) {
        EXPECT_EQ(said, "Не удалось сохранить файл «файл σχέδιο 草图.dtxt»: " +
                            SystemReason(ERROR_ACCESS_DENIED) + ".");
        EXPECT_EQ(ReadFile(PathOf(name)), "старый текст");
        EXPECT_NE(GetFileAttributesW(NativeOf(name).c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
        ASSERT_TRUE(SetFileAttributesW(NativeOf(name).c_str(), FILE_ATTRIBUTE_NORMAL));
      } else {
        EXPECT_EQ(said, std::nullopt);
        EXPECT_EQ(ReadFile(PathOf(name)), "новый текст");
      }
      ASSERT_TRUE(QFile::remove(PathOf(name)));
    }
  }
}

// A file another program has open: where it lets others replace the file
// (as an editor that shares it for deletion does) the save goes through;
// where it does not, the save says the file is busy, and the old file and
// the folder stay as they were.
TEST_F(SafeSaveWindowsTest, AFileAnotherProgramHoldsOpen) {
  const QString name = "открыт.pdf";
  for (const bool sharesDeletion : {true, false}) {
    SCOPED_TRACE(sharesDeletion ? "shared for deletion" : "shared for reading only");
    WriteFile(name, "старый");
    const DWORD share =
        FILE_SHARE_READ | (sharesDeletion ? FILE_SHARE_WRITE | FILE_SHARE_DELETE : 0);
    const HANDLE held = CreateFileW(NativeOf(name).c_str(), GENERIC_READ, share, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const auto said = Said([&] { SaveFileSafely(PathOf(name), "новый"); });
    CloseHandle(held);
    if (sharesDeletion) {
      EXPECT_EQ(said, std::nullopt);
      EXPECT_EQ(ReadFile(PathOf(name)), "новый");
    } else {
      ASSERT_TRUE(said.has_value());
      EXPECT_NE(said->find("«открыт.pdf»"), std::string::npos) << *said;
      EXPECT_EQ(ReadFile(PathOf(name)), "старый");
    }
    EXPECT_EQ(Entries(), QStringList{name});
    ASSERT_TRUE(QFile::remove(PathOf(name)));
  }
}

// Folders nested past Windows's 260 characters: saved over and anew.
TEST_F(SafeSaveWindowsTest, NamesPastTwoHundredAndSixtyCharacters) {
  QString folder = dir_.path();
  while (folder.size() < 300) folder += "/папка с длинным именем";
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString path = folder + "/расчет.dtxt";
  for (const char* text : {"первый", "второй"}) {
    EXPECT_EQ(Said([&] { SaveFileSafely(path, text); }), std::nullopt) << text;
    EXPECT_EQ(ReadFile(path), text);
  }
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"расчет.dtxt"});
}

// Windows's names are one name whatever the letters' case, and a hard link
// is a second name of one file.
TEST_F(SafeSaveWindowsTest, OneFileByAnotherName) {
  EXPECT_TRUE(SavesToOneFile(PathOf("отчет.pdf"), PathOf("ОТЧЕТ.PDF")));
  EXPECT_FALSE(SavesToOneFile(PathOf("отчет.pdf"), PathOf("схема.dxf")));
  WriteFile("отчет.pdf", "отчет");
  ASSERT_TRUE(
      CreateHardLinkW(NativeOf("второе имя.dxf").c_str(), NativeOf("отчет.pdf").c_str(), nullptr));
  EXPECT_TRUE(SavesToOneFile(PathOf("отчет.pdf"), PathOf("второе имя.dxf")));
  EXPECT_TRUE(SavesToOneFile(PathOf("отчет.pdf"), PathOf("Отчет.PDF")));
}

// A save through a symbolic link writes the file it leads to and keeps the
// link. Windows lets only an administrator, or a user in developer mode,
// make one, and wine (8) says it made one and makes nothing: elsewhere there
// is nothing to try.
TEST_F(SafeSaveWindowsTest, SavingThroughASymbolicLinkWritesItsTarget) {
  WriteFile("цель.dtxt", "старый");
  if (!CreateSymbolicLinkW(NativeOf("ссылка.dtxt").c_str(), NativeOf("цель.dtxt").c_str(),
                           SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
      GetFileAttributesW(NativeOf("ссылка.dtxt").c_str()) == INVALID_FILE_ATTRIBUTES) {
    GTEST_SKIP() << "no symbolic link can be made here";
  }
  for (const auto& [form, save] : kSaves) {
    SCOPED_TRACE(form);
    save(PathOf("ссылка.dtxt"), std::string("новый ") + form);
    EXPECT_EQ(ReadFile(PathOf("цель.dtxt")), QByteArray("новый ") + form);
    EXPECT_NE(GetFileAttributesW(NativeOf("ссылка.dtxt").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT,
              0u);
    EXPECT_EQ(Entries(), QStringList({"ссылка.dtxt", "цель.dtxt"}));
  }
}

}  // namespace
}  // namespace gascalc
