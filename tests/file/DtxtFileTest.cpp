#include "DtxtFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "TestData.h"

namespace gascalc {
namespace {

using testing::ReadBytes;
using testing::TestDataPath;

class DtxtFileTest : public ::testing::Test {
 protected:
  QString PathOf(const QString& name) const { return dir_.filePath(name); }

  static void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  static QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QStringList Entries() const {
    return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  QTemporaryDir dir_;
};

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

TEST_F(DtxtFileTest, SavingReplacesAnExistingFileWithoutLeavingAnythingElse) {
  const QString path = PathOf("a.dtxt");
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
  ASSERT_TRUE(QDir(dir_.path()).mkpath("папка/внутри"));
  const DtxtDocument document = Example();
  const std::pair<QString, std::string> cases[] = {
      {"папка", "«папка»: это папка, а не файл."},
      {"нет такой/a.dtxt", "«a.dtxt»: файл или папка не найдены."},
  };
  for (const auto& [name, why] : cases) {
    try {
      SaveDtxtFile(PathOf(name), document.header, document.table);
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

}  // namespace
}  // namespace gascalc
