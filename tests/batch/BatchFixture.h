// The batch run as a script runs it, for the tests of every system.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <string_view>

#include "CalcTable.h"
#include "DtxtFile.h"
#include "TestData.h"

namespace gascalc {

// What each system's test file gives.
// The batch's messages as UTF-8: its bytes as they are where the console
// takes UTF-8; on Windows decoded from the console's code page it wrote in,
// with its line ends ("\r\n") as "\n".
std::string MessageText(const QByteArray& bytes);
// A message text as it reads after the batch wrote it and MessageText read
// it back: on Windows what the console's code page lacks (« » — in 866, or
// the Greek of a name) has become what Windows puts in its place.
std::string AsWritten(std::string_view utf8);
// A second name for an existing file: a hard link.
bool MakeHardLink(const QString& existing, const QString& link);

struct BatchRun {
  int status;
  std::string out;  // standard output's bytes
  std::string err;  // standard error as UTF-8 (see MessageText)
};

// Whether a message says the text.
inline bool Says(const std::string& message, std::string_view text) {
  return message.find(AsWritten(text)) != std::string::npos;
}

// A message shows outside texts as visible, bounded, valid UTF-8.
inline void ExpectCleanMessage(const std::string& message) {
  EXPECT_LT(message.size(), 1024u);
  for (unsigned char c : message) {
    if (c < 0x20 && c != '\n') ADD_FAILURE() << "control byte " << int(c) << " in: " << message;
  }
  EXPECT_FALSE(QString::fromUtf8(message).contains(QChar::ReplacementCharacter)) << message;
}

inline std::string Column(const CalcTable& table, int col) {
  std::string texts;
  for (int row = 1; row < table.RowCount(); ++row) {
    texts += (row > 1 ? "|" : "") + std::string(table.Cell(col, row));
  }
  return texts;
}

class BatchTest : public ::testing::Test {
 protected:
  // The batch reads who signs its documents from the user's configuration:
  // the tests' own, empty one, whatever the machine's user keeps.
  QProcessEnvironment Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", PathOf("no-config"));
    return environment;
  }

  // The batch started in the test's folder.
  BatchRun RunBatch(const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.setWorkingDirectory(dir_.path());
    process.start(GASCALC_BATCH, arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            MessageText(process.readAllStandardError())};
  }

  QString PathOf(const QString& name) const { return dir_.filePath(name); }
  // Whole, so that it holds from the test's folder (on Windows, from a
  // folder on another drive too).
  static QString Data(const QString& name) {
    return QFileInfo(QString::fromStdString(testing::TestDataPath(name.toStdString())))
        .absoluteFilePath();
  }

  static std::string ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
  }

  // The three-row network with one text changed, saved under name.
  QString NetworkWith(const QString& name, int col, int row, const std::string& text) {
    DtxtDocument document = LoadDtxtFile(Data("network-high.dtxt"));
    document.table.SetCell(col, row, text);
    const QString path = PathOf(name);
    SaveDtxtFile(path, document.header, document.table);
    return path;
  }

  // A chain of 40,000 segments, whose report takes some seconds to write.
  QString LongNetwork() {
    DtxtDocument document = LoadDtxtFile(Data("network-high.dtxt"));
    const int rows = 40000;
    document.table.SetRowCount(rows);
    for (int row = 1; row < rows; ++row) {
      const std::string texts[] = {std::to_string(row),
                                   std::to_string(row),
                                   std::to_string(row + 1),
                                   "10",
                                   "10",
                                   "сталь",
                                   "50"};
      for (int col = 0; col < ColStartPressure; ++col) document.table.SetCell(col, row, texts[col]);
    }
    const QString input = PathOf("длинная.dtxt");
    SaveDtxtFile(input, document.header, document.table);
    return input;
  }

  // The hidden files in the folder: temporary files of saves.
  QStringList HiddenFiles() const {
    return QDir(dir_.path()).entryList({".*"}, QDir::Files | QDir::Hidden);
  }

  QTemporaryDir dir_;
};

}  // namespace gascalc
