// The batch on Windows: its messages in the console's code page, devices,
// second names of a file.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <windows.h>

#include <string>
#include <string_view>

#include "BatchFixture.h"
#include "WideName.h"

namespace gascalc {
namespace {

// The code page the batch writes to a file or a pipe in: the console's, or
// where there is no console the OEM one (866 on a Russian Windows).
UINT ConsoleCodePage() {
  return GetConsoleOutputCP() != 0 ? GetConsoleOutputCP() : GetOEMCP();
}

std::string Encoded(std::string_view utf8) {
  const std::wstring text =
      QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdWString();
  const int size = WideCharToMultiByte(ConsoleCodePage(), 0, text.data(),
                                       static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    WideCharToMultiByte(ConsoleCodePage(), 0, text.data(), static_cast<int>(text.size()),
                        bytes.data(), size, nullptr, nullptr);
  }
  return bytes;
}

}  // namespace

std::string MessageText(const QByteArray& bytes) {
  const int size = MultiByteToWideChar(ConsoleCodePage(), 0, bytes.constData(),
                                       static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) {
    MultiByteToWideChar(ConsoleCodePage(), 0, bytes.constData(), static_cast<int>(bytes.size()),
                        text.data(), size);
  }
  return QString::fromStdWString(text).replace("\r\n", "\n").toStdString();
}

std::string AsWritten(std::string_view utf8) {
  return MessageText(QByteArray::fromStdString(Encoded(utf8)));
}

bool MakeHardLink(const QString& existing, const QString& link) {
  return CreateHardLinkW(WideName(link).c_str(), WideName(existing).c_str(), nullptr) != 0;
}

namespace {

// A message goes to a pipe in the console's code page, as a program reading
// the batch's output in a Russian console expects: a Cyrillic letter is one
// byte of 866, no UTF-8.
TEST_F(BatchTest, MessagesAreInTheConsolesCodePage) {
  QProcess process;
  process.setWorkingDirectory(dir_.path());
  process.start(GASCALC_BATCH, {PathOf("нет.dtxt")});
  ASSERT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitCode(), 1);
  const QByteArray bytes = process.readAllStandardError();
  EXPECT_TRUE(bytes.contains(Encoded("«нет.dtxt»: файл или папка не найдены").c_str()))
      << MessageText(bytes);
  if (ConsoleCodePage() == 866) {
    EXPECT_TRUE(bytes.contains("\xAD\xA5\xE2.dtxt")) << MessageText(bytes);  // "нет"
    EXPECT_FALSE(bytes.contains("\xD0\xBD")) << MessageText(bytes);          // "н" in UTF-8
  }
}

// The null device: read as an empty file, which is no calculation; written
// to as it is, with nothing made beside it.
TEST_F(BatchTest, TheNullDevice) {
  BatchRun run = RunBatch({"NUL"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Says(run.err, "не загружен")) << run.err;
  ExpectCleanMessage(run.err);

  run = RunBatch({Data("network-high.dtxt"), "NUL"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
}

}  // namespace
}  // namespace gascalc
