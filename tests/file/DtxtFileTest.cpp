/*
 * Saves calculations to disk and loads them back, checking the bytes written, the errors raised
 * and what stays in the folder. Most tests start from the document decoded from network-high.dtxt,
 * pass it to SaveDtxtFile and compare the result with the sample's own bytes. The fixture's tests
 * work in a temporary folder, so listing it shows whether a save left anything extra. Failures
 * must arrive as FileError, whose text is searched for the file and the reason.
 */
#include "DtxtFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>

#include "TestData.h"

namespace gascalc {
namespace {

using testing::ReadBytes;
using testing::TestDataPath;

class DtxtFileTest : public ::testing::Test {
 protected:
  QString PathOf(const QString& name) const { return dir_.filePath(name); }

  // Returns void because the ASSERT macros need it; a failed one leaves only this helper, and the
  // calling test goes on.
  static void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  // A file that cannot be opened reads as empty, so a missing file still fails a comparison with
  // non-empty bytes.
  static QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Hidden names are listed too, so a leftover whose name starts with a dot would show up.
  QStringList Entries() const {
    return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  QTemporaryDir dir_;
};

// Decodes the sample afresh on every call, so a test may change its copy without touching
// another's.
DtxtDocument Example() {
  return DecodeDtxt(ReadBytes(TestDataPath("network-high.dtxt")));
}

TEST_F(DtxtFileTest, SavesAndLoadsBack) {
  const DtxtDocument saved = Example();
  const QString path = PathOf("расчет 1.dtxt");
  SaveDtxtFile(path, saved.header, saved.table);
  EXPECT_EQ(ReadFile(path).toStdString(), ReadBytes(TestDataPath("network-high.dtxt")));

  const DtxtDocument loaded = LoadDtxtFile(path);
  EXPECT_EQ(loaded.header.name, "Поселок Заречный");
  EXPECT_EQ(loaded.table.Cell(ColMaterial, 3), "сталь");
  EXPECT_EQ(loaded.table.NodeCounter(), 4);
}

// Larger than the pieces a file is written and read in: the bytes saved are
// the calculation's, and the calculation loaded is the one saved.
TEST_F(DtxtFileTest, SavesAndLoadsBackACalculationLargerThanItsPieces) {
  DtxtDocument saved = Example();
  const int rows = 120000;
  saved.table.SetRowCount(rows);
  // Text lengths vary with the row: row 15 gets "полиэтилен" and "нет давления", row 16 "сталь"
  // and "0,58".
  for (int row = 1; row < rows; ++row) {
    saved.table.SetCell(ColNo, row, std::to_string(row));
    saved.table.SetCell(ColMaterial, row, row % 3 == 0 ? "полиэтилен" : "сталь");
    saved.table.SetCell(ColEndPressure, row, row % 5 == 0 ? "нет давления" : "0,58");
  }
  const QString path = PathOf("большой.dtxt");
  SaveDtxtFile(path, saved.header, saved.table);
  const std::string bytes = EncodeDtxt(saved.header, saved.table);
  // Guards the test's premise: with a smaller calculation it would pass without crossing the piece
  // boundaries.
  ASSERT_GT(bytes.size(), 2 * kDtxtPieceBytes);
  // Compared as a bool, since EXPECT_EQ would print both huge strings on a mismatch.
  EXPECT_TRUE(ReadFile(path).toStdString() == bytes);

  const DtxtDocument loaded = LoadDtxtFile(path);
  ASSERT_EQ(loaded.table.RowCount(), rows);
  EXPECT_EQ(loaded.header.name, saved.header.name);
  for (int col = 0; col < ColCount; ++col) {
    for (int row = 0; row < rows; ++row) {
      const std::string_view text = saved.table.Cell(col, row);
      // An empty cell comes back as a single space, so that is what is expected of it. ASSERT
      // stops at the first wrong cell instead of reporting thousands.
      ASSERT_EQ(loaded.table.Cell(col, row), text.empty() ? " " : text) << col << ", " << row;
    }
  }
}

TEST_F(DtxtFileTest, SavingReplacesAnExistingFileWithoutLeavingAnythingElse) {
  const QString path = PathOf("a.dtxt");
  // The old content shares nothing with the new, so any of it left behind breaks the byte
  // comparison.
  WriteFile(path, QByteArray(5000, 'x'));
  const DtxtDocument document = Example();
  SaveDtxtFile(path, document.header, document.table);
  EXPECT_EQ(ReadFile(path).toStdString(), ReadBytes(TestDataPath("network-high.dtxt")));
  EXPECT_EQ(Entries(), QStringList{"a.dtxt"});
}

TEST_F(DtxtFileTest, AFailedSaveLeavesTheOldFileAsItWas) {
  const QString path = PathOf("old.dtxt");
  const QByteArray old = "старый файл";
  WriteFile(path, old);
  DtxtDocument document = Example();
  // The sign that makes the save fail; the error has to quote it as well as name the file.
  document.table.SetCell(ColMaterial, 2, "сталь ✓");
  try {
    SaveDtxtFile(path, document.header, document.table);
    FAIL() << "saved";
  } catch (const FileError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("«✓»"), std::string::npos) << message;
    EXPECT_NE(message.find("old.dtxt"), std::string::npos) << message;
  }
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_EQ(Entries(), QStringList{"old.dtxt"});
}

TEST_F(DtxtFileTest, SavingOntoAFolderOrIntoAMissingFolderFails) {
  // The inner folder makes "папка" non-empty, so the check after the loop also shows that its
  // content outlived the refused save.
  ASSERT_TRUE(QDir(dir_.path()).mkpath("папка/внутри"));
  const DtxtDocument document = Example();
  const std::pair<QString, std::string> cases[] = {
      {"папка", "«папка»: это папка, а не файл."},
      {"нет такой/a.dtxt", "«a.dtxt»: файл или папка не найдены."},
  };
  for (const auto& [name, why] : cases) {
    try {
      SaveDtxtFile(PathOf(name), document.header, document.table);
      // Unlike FAIL, this records the failure and lets the next case run.
      ADD_FAILURE() << name.toStdString() << ": saved";
    } catch (const FileError& error) {
      EXPECT_NE(std::string(error.what()).find(why), std::string::npos) << error.what();
    }
  }
  EXPECT_TRUE(QFileInfo(PathOf("папка/внутри")).isDir());
  EXPECT_EQ(Entries(), QStringList{"папка"});
}

TEST_F(DtxtFileTest, LoadFailuresNameTheFileAndWhy) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("папка.dtxt"));
  WriteFile(PathOf("bad.dtxt"),
            QByteArray::fromStdString(ReadBytes(TestDataPath("malformed/rows-1.dtxt"))));
  // Each message must hold both the file's name and the text in said; for bad.dtxt that is the row
  // and value at fault.
  struct Case {
    QString name;
    std::string said;
  };
  const Case cases[] = {
      {"нет.dtxt", "нет.dtxt"},
      {"папка.dtxt", "папка"},
      {"bad.dtxt", "строка 5 «1»"},
  };
  for (const auto& c : cases) {
    try {
      LoadDtxtFile(PathOf(c.name));
      ADD_FAILURE() << c.name.toStdString() << ": loaded";
    } catch (const FileError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(c.name.toStdString()), std::string::npos) << message;
      EXPECT_NE(message.find(c.said), std::string::npos) << message;
    }
  }
}

// Names are bytes: each byte of a name that is no UTF-8 survives the trip
// through the QString that carries it, and plain text stands for its UTF-8.
TEST(NativePath, EveryByteComesBack) {
  // A fixed seed gives the same names on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    // Lengths run from 0 to 11 and bytes from 1 to 255; zero is left out because it ends a native
    // path.
    std::string bytes(random() % 12, ' ');
    for (char& c : bytes) c = static_cast<char>(1 + random() % 255);
    EXPECT_EQ(NativePath(PathFromNative(bytes)).toStdString(), bytes);
  }
  EXPECT_EQ(NativePath("Расчет 1.dtxt"), QByteArray("Расчет 1.dtxt"));
  EXPECT_EQ(PathFromNative("Расчет 1.dtxt"), QString("Расчет 1.dtxt"));
  EXPECT_EQ(QuotedFileName(PathFromNative("/tmp/\xD0\xE0\xF1.dtxt")), "«\\xD0\\xE0\\xF1.dtxt»");
}

// A calculation named in Windows-1251 bytes loads, and one saved under such
// a name is written under exactly those bytes.
TEST_F(DtxtFileTest, NamesThatAreNoUtf8) {
  const std::string folder = NativePath(dir_.path()).toStdString();
  const std::string input = folder + "/\xD0\xE0\xF1\xF7\xE5\xF2.dtxt";  // "Расчет"
  const std::string output = folder + "/\xD0\xE5\xE7.dtxt";             // "Рез"
  {
    const std::string bytes = ReadBytes(TestDataPath("network-high.dtxt"));
    // Opened by its raw bytes, so that the input exists under this name without relying on the
    // conversion being tested.
    std::FILE* file = std::fopen(input.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  struct stat status {};

  const DtxtDocument document = LoadDtxtFile(PathFromNative(input));
  EXPECT_EQ(document.header.name, "Поселок Заречный");
  SaveDtxtFile(PathFromNative(output), document.header, document.table);
  EXPECT_EQ(::stat(output.c_str(), &status), 0);
  // Nothing else, not a name of U+FFFD: Qt lists no such names, so count them here.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            2);
  try {
    LoadDtxtFile(PathFromNative(folder + "/\xCD\xE5\xF2.dtxt"));
    ADD_FAILURE() << "loaded";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("«\\xCD\\xE5\\xF2.dtxt»: файл или папка не найдены"),
              std::string::npos)
        << error.what();
  }
  // Qt cannot remove what it cannot name.
  std::filesystem::remove(input);
  std::filesystem::remove(output);
}

// A save through a symbolic link writes the file the link names, in the
// link target's folder, and leaves the link a link.
TEST_F(DtxtFileTest, SavingThroughALinkWritesItsTarget) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("files"));
  const QString target = PathOf("files/target.dtxt");
  WriteFile(target, "old");
  // The link's text is relative and resolves against the folder holding the link, not the working
  // directory. The second link adds another hop.
  ASSERT_TRUE(QFile::link("files/target.dtxt", PathOf("link.dtxt")));
  ASSERT_TRUE(QFile::link("link.dtxt", PathOf("link-to-link.dtxt")));
  const DtxtDocument document = Example();
  for (const char* link : {"link.dtxt", "link-to-link.dtxt"}) {
    // Puts the old content back, so the second link cannot pass on what the first one saved.
    WriteFile(target, "old");
    SaveDtxtFile(PathOf(link), document.header, document.table);
    EXPECT_TRUE(QFileInfo(PathOf(link)).isSymLink()) << link;
    EXPECT_EQ(ReadFile(target).toStdString(), ReadBytes(TestDataPath("network-high.dtxt"))) << link;
  }
  // Entries come sorted by name, and "-" sorts before ".". Both folders are listed, as a leftover
  // could lie beside the link or beside its target.
  EXPECT_EQ(Entries(), QStringList({"files", "link-to-link.dtxt", "link.dtxt"}));
  EXPECT_EQ(QDir(PathOf("files")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"target.dtxt"});
}

}  // namespace
}  // namespace gascalc
