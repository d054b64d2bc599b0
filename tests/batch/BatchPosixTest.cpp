// The batch on a POSIX system: names as bytes, links, devices, signals.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QThread>

#include <signal.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "BatchFixture.h"
#include "CalculationSettings.h"
#include "DtxtCodec.h"
#include "DtxtFile.h"
#include "TitleBlockCaptions.h"

namespace gascalc {

// The batch writes UTF-8, which the terminal takes as it is.
std::string MessageText(const QByteArray& bytes) {
  return bytes.toStdString();
}

std::string AsWritten(std::string_view utf8) {
  return std::string(utf8);
}

bool MakeHardLink(const QString& existing, const QString& link) {
  return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(link).constData()) == 0;
}

namespace {

class BatchPosixTest : public BatchTest {
 protected:
  // The batch run by bash: for raw bytes in names and limits on the process.
  BatchRun RunScript(const QString& script) {
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.setWorkingDirectory(dir_.path());
    process.start("bash", {"-c", script, GASCALC_BATCH});
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
  }
};

// A report over its input is refused through a symbolic link as well, one
// way or the other.
TEST_F(BatchPosixTest, NoReportOverItsInputThroughALink) {
  const QString input = PathOf("calc.dtxt");
  ASSERT_TRUE(QFile::copy(Data("network-high.dtxt"), input));
  ASSERT_TRUE(QFile::link("calc.dtxt", PathOf("link.dtxt")));
  const std::string original = ReadFile(input);
  for (const QStringList& arguments : {QStringList{"--pdf", PathOf("link.dtxt"), input},
                                       QStringList{"--pdf", input, PathOf("link.dtxt")}}) {
    const BatchRun run = RunBatch(arguments);
    EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
    EXPECT_TRUE(Says(run.err, "это входной файл расчета")) << run.err;
    EXPECT_EQ(ReadFile(input), original);
  }
}

// A report and a scheme that are one file through a link to it, or a link
// that will lead to it, are refused whether the file is there yet or not.
TEST_F(BatchPosixTest, NoReportAndSchemeInOneFileThroughALink) {
  ASSERT_TRUE(QFile::link("r.pdf", PathOf("link.dxf")));
  ASSERT_TRUE(QFile::link(".", PathOf("here")));
  const QString report = PathOf("r.pdf");
  for (const bool reportThere : {false, true}) {
    QFile::remove(report);
    if (reportThere) {
      QFile file(report);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("прежний отчет");
    }
    for (const QString& dxf : {PathOf("link.dxf"), PathOf("here/r.pdf")}) {
      for (const QStringList& arguments : {QStringList{"--pdf", report, "--dxf", dxf},
                                           QStringList{"--dxf", dxf, "--pdf", report}}) {
        const BatchRun run = RunBatch(arguments + QStringList{Data("network-high.dtxt")});
        const std::string what = arguments.join(' ').toStdString();
        EXPECT_EQ(run.status, 2) << what;
        EXPECT_TRUE(Says(run.err, "— один и тот же файл")) << what << run.err;
        EXPECT_EQ(ReadFile(report), reportThere ? "прежний отчет" : "") << what;
        EXPECT_EQ(QFile::exists(report), reportThere) << what;
      }
    }
  }
  // Names of two files are no one file, though one is a link's neighbour.
  QFile::remove(report);
  const BatchRun run =
      RunBatch({"--pdf", report, "--dxf", PathOf("here/s.dxf"), Data("network-high.dtxt")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(report).substr(0, 5), "%PDF-");
  EXPECT_TRUE(QFileInfo(PathOf("link.dxf")).isSymLink());
}

// A full disk is said as such, in Russian.
TEST_F(BatchPosixTest, FullDisk) {
  QProcess process;
  process.setStandardOutputFile("/dev/full");
  process.start(GASCALC_BATCH, {Data("network-high.dtxt")});
  ASSERT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitCode(), 1);
  const std::string err = process.readAllStandardError().toStdString();
  EXPECT_NE(err.find("на диске нет места"), std::string::npos) << err;
}

// The scheme for CAD programs, read back by a reader of its own: a line per
// segment on its material's layer, a circle per node, the labels in
// Cyrillic ("³" and "×" as "3" and "x"), the lost pressure red; the title
// block with the file's document data and the signers the user's
// configuration keeps, an empty one an empty cell.
TEST_F(BatchPosixTest, SchemeForCad) {
  DtxtDocument document = LoadDtxtFile(Data("network-high.dtxt"));
  document.table.SetCell(ColMaterial, 2, "полиэтилен");
  document.table.SetCell(ColDiameter, 2, "90,00");  // d110 of SDR 11
  document.table.SetCell(ColFlow, 3, "30000");
  document.settings.SetText(kDesignationKey, "ГСН-7 %%d");
  document.settings.SetText(kObjectKey, "Котельная цеха 2");
  document.settings.SetText(kStageKey, "Р");
  document.settings.SetText(kDateKey, "16.06.2026");
  const QString input = PathOf("scheme.dtxt");
  SaveDtxtFile(input, document.header, document.table, TextEncoding::Cp1251, document.settings);
  {
    QSettings signers(PathOf("config/gascalc/document.ini"), QSettings::IniFormat);
    signers.beginGroup("signers");
    signers.setValue("organisation", "ООО Газ");
    signers.setValue("developer", "Иванов");
    signers.setValue("normControl", "Сидорова");
    signers.setValue("chiefEngineer", "Петров\\P");
  }
  QProcess batch;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_CONFIG_HOME", PathOf("config"));
  batch.setProcessEnvironment(environment);
  batch.start(GASCALC_BATCH, {"--dxf", PathOf("scheme.dxf"), input});
  ASSERT_TRUE(batch.waitForFinished(60000));
  ASSERT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
  const CalcTable calculated = DecodeDtxt(RunBatch({input}).out).table;
  ASSERT_EQ(calculated.Cell(ColEndPressure, 3), NoPressureMarker);
  // The PDF's title blocks carry the same signers.
  batch.start(GASCALC_BATCH, {"--pdf", PathOf("scheme.pdf"), input});
  ASSERT_TRUE(batch.waitForFinished(60000));
  ASSERT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
  QProcess pdftotext;
  pdftotext.start("pdftotext", {"-f", "2", "-l", "2", PathOf("scheme.pdf"), "-"});
  ASSERT_TRUE(pdftotext.waitForFinished(60000));
  const QString secondSheet = QString::fromUtf8(pdftotext.readAllStandardOutput());
  for (const char* text : {"ООО Газ", "Иванов", "Сидорова", "ГСН-7 %%d", "06.26"}) {
    EXPECT_TRUE(secondSheet.contains(QString::fromUtf8(text))) << text;
  }

  QJsonArray texts;
  const auto expect = [&](std::string_view text, const char* layer, bool red) {
    texts.append(QJsonArray{QString::fromUtf8(text.data(), qsizetype(text.size())), layer, red});
  };
  expect("1", "NODE_NUMBERS", false);
  expect("P = 0,6 МПа", "PRESSURES", false);
  for (int row = 1; row <= 3; ++row) {
    const bool red = row == 3;
    expect(calculated.Cell(ColEndNode, row), "NODE_NUMBERS", red);
    expect(calculated.Cell(ColEndPressure, row), "PRESSURES", red);
    expect("L=500 м, Q=" + std::string(calculated.Cell(ColFlow, row)) + " м3/ч", "SEGMENT_LABELS",
           red);
  }
  expect("1: Ду50 57x3,5", "SEGMENT_LABELS", false);
  expect("2: ПЭ 100 SDR 11 110x10,0", "SEGMENT_LABELS", false);
  expect("3: Ду50 57x3,5", "SEGMENT_LABELS", true);
  // Every text of the title block: its captions, the image's name on two
  // lines, the document's data (the date as month and year, "%%" and the
  // backslash as drawn) and the number of sheets; nothing for the checker.
  QJsonArray block;
  for (const std::string_view caption : testing::kDrawingBlockCaptions) {
    block.append(QString::fromUtf8(caption.data(), qsizetype(caption.size())));
  }
  for (const char* text :
       {"Расчетная схема", "газопровода", "ГСН-7 % %d", "Котельная цеха 2", "Поселок Заречный", "Р",
        "1", "ООО Газ", "Иванов", "06.26", "Сидорова", "Петров/P"}) {
    block.append(QString::fromUtf8(text));
  }
  QFile expectations(PathOf("scheme.json"));
  ASSERT_TRUE(expectations.open(QIODevice::WriteOnly));
  expectations.write(QJsonDocument(QJsonObject{{"pipes", QJsonObject{{"pe", 1}, {"steel", 2}}},
                                               {"nodes", 4},
                                               {"texts", texts},
                                               {"block", block}})
                         .toJson());
  expectations.close();

  QProcess check;
  check.start(GASCALC_PYTHON, {GASCALC_CHECK_DXF, PathOf("scheme.dxf"), PathOf("scheme.json")});
  ASSERT_TRUE(check.waitForFinished(60000));
  EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
}

// Names are bytes: an input and an output named in Windows-1251 are read
// and written under exactly their names.
TEST_F(BatchPosixTest, NamesThatAreNoUtf8) {
  ASSERT_TRUE(QFile::copy(Data("network-high.dtxt"), PathOf("source")));
  const BatchRun run = RunScript(
      "cd \"$PWD\" && mv source \"$(printf '\\xD0\\xE0\\xF1\\xF7\\xE5\\xF2.dtxt')\" && "
      "\"$0\" \"$(printf '\\xD0\\xE0\\xF1\\xF7\\xE5\\xF2.dtxt')\" \"$(printf "
      "'\\xD0\\xE5\\xE7.dtxt')\" && "
      "[ -s \"$(printf '\\xD0\\xE5\\xE7.dtxt')\" ] && [ \"$(ls | wc -l)\" = 2 ]; status=$?; "
      "rm -f ./*.dtxt; exit $status");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const BatchRun missing =
      RunScript("cd \"$PWD\" && exec \"$0\" \"$(printf '\\xCD\\xE5\\xF2.dtxt')\"");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("«\\xCD\\xE5\\xF2.dtxt»: файл или папка не найдены"),
            std::string::npos)
      << missing.err;
}

// AddressSanitizer reserves terabytes of address space for itself and cannot
// start under a limit of it: there the time limit alone tells an endless read.
#if defined(__SANITIZE_ADDRESS__)
const QString kMemoryLimit;
#else
const QString kMemoryLimit = "ulimit -v 1048576 && ";
#endif

// A device that never ends is read only as far as a calculation can reach,
// in bounded memory, and refused.
TEST_F(BatchPosixTest, EndlessInputsAreRefusedInBoundedMemory) {
  for (const char* device : {"/dev/zero", "/dev/urandom"}) {
    const BatchRun run = RunScript(kMemoryLimit + QString("exec timeout 30 \"$0\" ") + device);
    EXPECT_EQ(run.status, 1) << device << "\n" << run.err;
    EXPECT_NE(run.err.find("не загружен, это не файл расчета"), std::string::npos) << run.err;
    ExpectCleanMessage(run.err);
  }
}

// A file that exists but cannot be written is said as such, never as missing.
TEST_F(BatchPosixTest, ASystemFileIsNoMissingFile) {
  const BatchRun run = RunBatch({Data("network-high.dtxt"), "/proc/version"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.find("не найдены"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("«version»"), std::string::npos) << run.err;
}

// A signal that ends the batch while it writes its report takes every
// half-written or waiting temporary file with it, and no output is made.
TEST_F(BatchPosixTest, ASignalDuringASaveLeavesNoTemporaryFile) {
  const QString input = LongNetwork();
  // With a scheme too, its temporary file waits for the report's: both go.
  const QStringList outputs[] = {
      {"--pdf", PathOf("отчет.pdf")},
      {"--dxf", PathOf("схема.dxf"), "--pdf", PathOf("отчет.pdf")},
  };
  for (const QStringList& output : outputs) {
    const qsizetype files = output.size() / 2;
    for (const int signal : {SIGINT, SIGTERM}) {
      QProcess process;
      process.start(GASCALC_BATCH, output + QStringList{input});
      ASSERT_TRUE(process.waitForStarted());
      QElapsedTimer clock;
      clock.start();
      while (HiddenFiles().size() < files && process.state() == QProcess::Running &&
             clock.elapsed() < 30000) {
        QThread::msleep(10);
      }
      ASSERT_EQ(HiddenFiles().size(), files) << "no temporary file was seen";
      ::kill(static_cast<pid_t>(process.processId()), signal);
      ASSERT_TRUE(process.waitForFinished(30000));
      EXPECT_EQ(process.exitStatus(), QProcess::CrashExit) << signal;
      EXPECT_EQ(HiddenFiles().join(", ").toStdString(), "") << signal;
      EXPECT_FALSE(QFile::exists(PathOf("отчет.pdf"))) << signal;
      EXPECT_FALSE(QFile::exists(PathOf("схема.dxf"))) << signal;
    }
  }
}

}  // namespace
}  // namespace gascalc
