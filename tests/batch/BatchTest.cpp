// The batch driver as a script runs it: arguments in, files and exit status out.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>
#include <unistd.h>

#include <string>

#include "CalculationSettings.h"
#include "DamagedFiles.h"
#include "DtxtCodec.h"
#include "DtxtFile.h"
#include "TestData.h"
#include "TitleBlockCaptions.h"

namespace gascalc {
namespace {

struct BatchRun {
  int status;
  std::string out;
  std::string err;
};

class BatchTest : public ::testing::Test {
 protected:
  // The batch reads who signs its documents from the user's configuration:
  // the tests' own, empty one, whatever the machine's user keeps.
  QProcessEnvironment Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", PathOf("no-config"));
    return environment;
  }

  BatchRun RunBatch(const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start(GASCALC_BATCH, arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
  }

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

  QString PathOf(const QString& name) const { return dir_.filePath(name); }
  static QString Data(const QString& name) {
    return QString::fromStdString(testing::TestDataPath(name.toStdString()));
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

  QTemporaryDir dir_;
};

std::string Column(const CalcTable& table, int col) {
  std::string texts;
  for (int row = 1; row < table.RowCount(); ++row) {
    texts += (row > 1 ? "|" : "") + std::string(table.Cell(col, row));
  }
  return texts;
}

TEST_F(BatchTest, RecalculatesAndGrowsTheTable) {
  const QString output = PathOf("out.dtxt");
  const BatchRun run = RunBatch({Data("network-high.dtxt"), output});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");

  const DtxtDocument result = LoadDtxtFile(output);
  EXPECT_EQ(result.header.name, "Поселок Заречный");
  EXPECT_EQ(result.header.category, "0");
  EXPECT_EQ(result.header.tieIn, "0,6");
  EXPECT_EQ(Column(result.table, ColStartPressure), "0,6|0,57|0,6| ");
  EXPECT_EQ(Column(result.table, ColEndPressure), "0,57|0,54|0,57| ");
  EXPECT_EQ(Column(result.table, ColNo), "1|2|3|4");
  EXPECT_EQ(result.table.NodeCounter(), 5);
  EXPECT_EQ(result.table.Cell(ColEndPressure, 0), "Pк, МПа");
}

TEST_F(BatchTest, WritesToStandardOutputTheSameBytes) {
  const QString output = PathOf("out.dtxt");
  ASSERT_EQ(RunBatch({Data("network-high.dtxt"), output}).status, 0);
  for (const QStringList& arguments :
       {QStringList{Data("network-high.dtxt")}, QStringList{Data("network-high.dtxt"), "-"}}) {
    const BatchRun run = RunBatch(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, ReadFile(output));
  }
}

TEST_F(BatchTest, NoiseOptionAndCategory) {
  // 300 m³/h in a 50 mm pipe runs at 42 m/s, over every limit.
  BatchRun run = RunBatch({"--noise", Data("network-high.dtxt")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Column(DecodeDtxt(run.out).table, ColEndPressure), "шум|шум|шум| ");

  // A category the file does not select means no noise test.
  const QString noCategory = PathOf("none.dtxt");
  DtxtDocument document = LoadDtxtFile(Data("network-high.dtxt"));
  document.header.category = "7";
  SaveDtxtFile(noCategory, document.header, document.table);
  run = RunBatch({"--noise", noCategory});
  ASSERT_EQ(run.status, 0) << run.err;
  const DtxtDocument result = DecodeDtxt(run.out);
  EXPECT_EQ(result.header.category, "7");
  EXPECT_EQ(Column(result.table, ColEndPressure), "0,57|0,54|0,57| ");
}

TEST_F(BatchTest, LowPressureFileUsesTheLinearLaw) {
  DtxtDocument document = LoadDtxtFile(Data("network-high.dtxt"));
  document.header.category = "2";
  for (int row = 1; row <= 3; ++row) {
    document.table.SetCell(ColFlow, row, "60");
    document.table.SetCell(ColLength, row, "300");
    document.table.SetCell(ColDiameter, row, "80");
  }
  document.table.SetCell(ColStartPressure, 1, "3000");
  SaveDtxtFile(PathOf("low.dtxt"), document.header, document.table);
  const BatchRun run = RunBatch({PathOf("low.dtxt")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(DecodeDtxt(run.out).table.Cell(ColEndPressure, 1), "2609,96");
}

// A file whose tie-in line says one pressure while row 1 starts from another:
// the run says so, and what it writes states the pressure it calculated from.
TEST_F(BatchTest, ATieInLineThatDisagreesWithRow1IsSaidAndRow1Decides) {
  DtxtDocument document = LoadDtxtFile(Data("network-high.dtxt"));
  document.header.tieIn = "0,3";
  SaveDtxtFile(PathOf("t.dtxt"), document.header, document.table);
  const BatchRun run = RunBatch({"--csv", PathOf("t.dtxt")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("давление в точке врезки «0,3» не совпадает с давлением в начале "
                         "участка 1 «0,6»"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("Давление газа в точке врезки;0,6 МПа\r\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\r\n1;1;2;300;500;сталь;50;0,6;0,57;"), std::string::npos) << run.out;

  // The agreeing file says nothing of it.
  EXPECT_EQ(RunBatch({"--csv", Data("network-high.dtxt")}).err.find("не совпадает"),
            std::string::npos);
}

// A UTF-8 file that Windows-1251 cannot hold is written back in UTF-8 rather
// than refused; one it can hold goes back to the calculation file's code page.
TEST_F(BatchTest, AUtf8FileIsWrittenBackInWhatHoldsIt) {
  struct Case {
    const char* name;
    TextEncoding written;
    bool said;
    const char* object = "";  // a setting after the cells, when not empty
  };
  const Case cases[] = {
      {"Газопровод Ø100 ул. Мира", TextEncoding::Utf8, true},
      {"Газопровод ул. Мира", TextEncoding::Cp1251, false},
      {"Газопровод ул. Мира", TextEncoding::Utf8, true, "Ø100"},
      {"Газопровод ул. Мира", TextEncoding::Cp1251, false, "ул. Мира"},
  };
  for (const Case& c : cases) {
    DtxtDocument document = LoadDtxtFile(Data("network-high.dtxt"));
    document.header.name = c.name;
    if (*c.object) document.settings.Set("объект", c.object);
    SaveDtxtFile(PathOf("u.dtxt"), document.header, document.table, TextEncoding::Utf8,
                 document.settings);
    const BatchRun run = RunBatch({PathOf("u.dtxt"), PathOf("out.dtxt")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("символов «Ø» нет в кодировке Windows-1251; расчет записан в UTF-8") !=
                  std::string::npos,
              c.said)
        << run.err;
    const DtxtDocument back = LoadDtxtFile(PathOf("out.dtxt"));
    EXPECT_EQ(back.encoding, c.written) << c.name;
    EXPECT_EQ(back.header.name, c.name);
    EXPECT_EQ(back.table.Cell(ColEndPressure, 2), "0,54") << c.name;
    EXPECT_TRUE(back.settings == document.settings) << c.object;
  }
}

// 15 segments of polyethylene in series, 300 m each, 200 m³/h, from 0,3 MPa
// of the medium category, saved with the given settings.
QString SaveChain(const QString& path, const CalculationSettings& settings) {
  const DtxtHeader header{.name = "Цепочка", .category = "1", .tieIn = "0,3"};
  CalcTable table;
  table.ResetToStartUp();
  table.SetCategoryHeaders(NetworkCategory::Medium);
  table.SetRowCount(16);
  for (int row = 1; row <= 15; ++row) {
    const char* const texts[] = {"200", "300", "полиэтилен", "73,64", row == 1 ? "0,3" : ""};
    table.SetCell(ColNo, row, std::to_string(row));
    table.SetCell(ColStartNode, row, std::to_string(row));
    table.SetCell(ColEndNode, row, std::to_string(row + 1));
    for (int col = ColFlow; col <= ColStartPressure; ++col)
      table.SetCell(col, row, texts[col - ColFlow]);
  }
  table.SetNodeCounter(17);
  SaveDtxtFile(path, header, table, TextEncoding::Cp1251, settings);
  return path;
}

// The method the file's settings name, or the one --method gives over it:
// named on standard error when it is not the program's, and written into
// what is saved, with the settings the program does not know.
TEST_F(BatchTest, RunsByTheMethodOfTheFileOrOfTheOption) {
  CalculationSettings none;
  CalculationSettings refined;
  refined.Set("объект", "Поселок");
  refined.SetMethod(CalcMethod::Refined);
  struct Case {
    const char* what;
    const CalculationSettings& settings;
    QStringList options;
    const char* node16;  // the end pressure of segment 15
    CalcMethod written;
  };
  const Case cases[] = {
      {"no settings", none, {}, "0,30", CalcMethod::Program},
      {"--method sp", none, {"--method", "sp"}, "0,2772", CalcMethod::Refined},
      {"--method program", none, {"--method", "program"}, "0,30", CalcMethod::Program},
      {"method=sp", refined, {}, "0,2772", CalcMethod::Refined},
      {"method=sp, --method program",
       refined,
       {"--method", "program"},
       "0,30",
       CalcMethod::Program},
      {"method=sp, --method=sp", refined, {"--method=sp"}, "0,2772", CalcMethod::Refined},
  };
  const std::string named = "методика: «Методика СП 42-101-2003 (уточненная)»";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString input = SaveChain(PathOf("chain.dtxt"), c.settings);
    const QString output = PathOf("out.dtxt");
    const BatchRun run = RunBatch(c.options + QStringList{input, output});
    ASSERT_EQ(run.status, 0) << run.err;
    const DtxtDocument result = LoadDtxtFile(output);
    EXPECT_EQ(result.table.Cell(ColEndPressure, 15), c.node16);
    EXPECT_EQ(run.err.find(named) != std::string::npos, c.written == CalcMethod::Refined)
        << run.err;
    EXPECT_EQ(result.settings.Method(), c.written);
    EXPECT_EQ(result.settings.Value("объект"), c.settings.Value("объект"));
    // Without settings the file is what the batch has always written.
    EXPECT_EQ(ReadFile(output).find("[gascalc]") != std::string::npos,
              !c.settings.Empty() || c.written != CalcMethod::Program);
  }
}

// The verdict against the required pressure on standard error, and with
// --check in the exit status; the calculation is written either way.
TEST_F(BatchTest, ChecksTheRequiredPressure) {
  struct Case {
    const char* what;
    const char* method;    // none: the program's
    const char* required;  // none: no requirement
    bool check;
    int status;
    const char* said;  // on standard error; none: no verdict said
  };
  const Case cases[] = {
      {"refined, 0,27 kept", "sp", "0,27", true, 0,
       "проверка: Требуемое давление обеспечено в тупиковом узле «16»: запас 7,"},
      {"refined, 0,28 not kept", "sp", "0,28", true, 3,
       "проверка: Требуемое давление не обеспечено в узле «16» (тупиковых узлов: 1, из них не "
       "обеспечено: 1)."},
      {"not kept, without --check", "sp", "0,28", false, 0, "не обеспечено в узле «16»"},
      {"program's method ends near 0,30", nullptr, "0,28", true, 0, "обеспечено в тупиковом"},
      {"no requirement, --check", nullptr, nullptr, true, 3,
       "проверка: Требуемое давление в тупиковых узлах не задано"},
      {"no requirement", nullptr, nullptr, false, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CalculationSettings settings;
    if (c.method) settings.Set(kMethodKey, c.method);
    if (c.required) settings.Set(kRequiredKey, c.required);
    const QString input = SaveChain(PathOf("chain.dtxt"), settings);
    const QString output = PathOf("out.dtxt");
    QFile::remove(output);
    QStringList arguments = {input, output};
    if (c.check) arguments.prepend("--check");
    const BatchRun run = RunBatch(arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_TRUE(QFile::exists(output));
    if (c.said) {
      EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    } else {
      EXPECT_EQ(run.err.find("проверка"), std::string::npos) << run.err;
    }
  }
  // A run that fails for another reason says so by its own status.
  const BatchRun missing = RunBatch({"--check", PathOf("missing.dtxt"), PathOf("out.dtxt")});
  EXPECT_EQ(missing.status, 1);
}

TEST_F(BatchTest, CsvForASpreadsheet) {
  const QString output = PathOf("out.csv");
  const BatchRun run = RunBatch({"--csv", Data("network-high.dtxt"), output});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string csv = ReadFile(output);
  EXPECT_EQ(csv,
            "\xEF\xBB\xBF"
            "Расчет;Поселок Заречный\r\n"
            "Система газораспределения;высокого давления (1,2 категории)\r\n"
            "Давление газа в точке врезки;0,6 МПа\r\n"
            "\r\n"
            "№;№ н.уч.;№ к.уч.;Q,м3/ч;L,м;Мат.трубы;Dy,мм;Pн, МПа;Pк, МПа;"
            "ΔP, кПа;ΔP/L, кПа/км;v, м/с;dвн, мм\r\n"
            "1;1;2;300;500;сталь;50;0,6;0,57;26,70;53,399;42,46;50,00\r\n"
            "2;2;3;300;500;сталь;50;0,57;0,54;27,95;55,891;42,46;50,00\r\n"
            "3;1;4;300;500;сталь;50;0,6;0,57;26,70;53,399;42,46;50,00\r\n"
            "4;;;;;;;;;;;;\r\n");

  // Quotes where a field needs them; an apostrophe before what a spreadsheet
  // would run as a formula.
  DtxtDocument document = LoadDtxtFile(Data("network-high.dtxt"));
  document.header.name = "=1+1";
  document.table.SetCell(ColMaterial, 0, "Мат.\"трубы\";");
  document.table.SetCell(ColDiameter, 0, "@SUM(A1)");
  document.table.SetCell(ColLength, 0, "-2;3");
  const QString formulas = PathOf("formulas.dtxt");
  SaveDtxtFile(formulas, document.header, document.table);
  const std::string out = RunBatch({"--csv", formulas}).out;
  for (const char* field : {"Расчет;'=1+1\r\n", ";\"'-2;3\";", ";\"Мат.\"\"трубы\"\";\";",
                            ";'@SUM(A1);", "\r\n1;1;2;300;"}) {
    EXPECT_NE(out.find(field), std::string::npos) << field << "\n" << out;
  }

  // The figures of the refined method, named: the steel pipe's real bore
  // (57×3,5: 50 mm), the velocity at the segment's pressure.
  const std::string refined = RunBatch({"--csv", "--method", "sp", Data("network-high.dtxt")}).out;
  for (const char* part : {"Давление газа в точке врезки;0,6 МПа\r\n"
                           "Методика;Методика СП 42-101-2003 (уточненная)\r\n\r\n",
                           ";v раб., м/с;dвн, мм\r\n", ";50,00\r\n2;"}) {
    EXPECT_NE(refined.find(part), std::string::npos) << part << "\n" << refined;
  }
}

TEST_F(BatchTest, FailuresSayWhyAndLeaveTheOutputAlone) {
  const QString existing = PathOf("existing.dtxt");
  {
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("прежнее содержимое");
  }
  const QString badFlow = NetworkWith("bad-flow.dtxt", ColFlow, 2, "abc");
  const QString zeroDiameter = NetworkWith("zero.dtxt", ColDiameter, 3, "0,0");
  struct Case {
    QString input;
    std::string said;
  };
  const Case cases[] = {
      {PathOf("missing.dtxt"), "missing.dtxt"},
      {Data("malformed/rows-1.dtxt"), "rows-1.dtxt"},
      {Data("malformed/rows-1.dtxt"), "строка 5 «1»"},
      {Data("malformed/columns-8.dtxt"), "строка 4 «8»"},
      {badFlow, "bad-flow.dtxt"},
      {badFlow, "Строка 2: значение «abc» в столбце «расход Q»"},
      {zeroDiameter, "Строка 3: диаметр Dy «0,0» равен нулю"},
  };
  for (const auto& c : cases) {
    for (const QString& output : {PathOf("new.dtxt"), existing}) {
      const BatchRun run = RunBatch({c.input, output});
      EXPECT_EQ(run.status, 1) << c.said;
      EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
      EXPECT_FALSE(QFile::exists(PathOf("new.dtxt")));
      EXPECT_EQ(ReadFile(existing), "прежнее содержимое");
    }
  }
}

// A run that fails changes none of its outputs: the report is not put in
// place beside a scheme that could not be written, nor the other way round,
// and no temporary file is left.
TEST_F(BatchTest, AFailedRunChangesNoneOfItsOutputs) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("папка"));
  struct Case {
    QString pdf;
    QString dxf;
    std::string said;
  };
  const Case cases[] = {
      {PathOf("r.pdf"), PathOf("нет такой/s.dxf"), "«s.dxf»: файл или папка не найдены"},
      {PathOf("нет такой/r.pdf"), PathOf("s.dxf"), "«r.pdf»: файл или папка не найдены"},
      {PathOf("r.pdf"), PathOf("папка"), "«папка»: это папка, а не файл"},
      {PathOf("папка"), PathOf("s.dxf"), "«папка»: это папка, а не файл"},
  };
  for (const bool existing : {false, true}) {
    for (const Case& c : cases) {
      for (const QString& output : {PathOf("r.pdf"), PathOf("s.dxf")}) {
        QFile::remove(output);
        if (existing) {
          QFile file(output);
          ASSERT_TRUE(file.open(QIODevice::WriteOnly));
          file.write("прежний файл");
        }
      }
      const QStringList before =
          QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
      const BatchRun run = RunBatch({"--pdf", c.pdf, "--dxf", c.dxf, Data("network-high.dtxt")});
      EXPECT_EQ(run.status, 1) << c.said;
      EXPECT_NE(run.err.find("Не удалось сохранить файл " + c.said), std::string::npos) << run.err;
      for (const QString& output : {PathOf("r.pdf"), PathOf("s.dxf")}) {
        EXPECT_EQ(QFile::exists(output), existing) << c.said;
        if (existing) {
          EXPECT_EQ(ReadFile(output), "прежний файл") << c.said;
        }
      }
      EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                before)
          << c.said;
    }
  }
}

// A message shows outside texts as visible, bounded, valid UTF-8.
void ExpectCleanMessage(const std::string& message) {
  EXPECT_LT(message.size(), 1024u);
  for (unsigned char c : message) {
    if (c < 0x20 && c != '\n') ADD_FAILURE() << "control byte " << int(c) << " in: " << message;
  }
  EXPECT_FALSE(QString::fromUtf8(message).contains(QChar::ReplacementCharacter)) << message;
}

TEST_F(BatchTest, DamagedFiles) {
  for (const testing::DamagedFile& damaged : testing::DamagedFiles()) {
    const QString input = PathOf(QString::fromStdString(damaged.name));
    {
      QFile file(input);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(damaged.bytes.data(), static_cast<qint64>(damaged.bytes.size()));
    }
    const QString output = PathOf("out.dtxt");
    QFile::remove(output);
    const BatchRun run = RunBatch({input, output});
    EXPECT_EQ(run.status, damaged.batchStatus) << damaged.name << "\n" << run.err;
    EXPECT_NE(run.err.find(damaged.says), std::string::npos) << damaged.name << "\n" << run.err;
    ExpectCleanMessage(run.err);
    EXPECT_EQ(QFile::exists(output), damaged.batchStatus == 0) << damaged.name;
    if (damaged.batchStatus == 0 && damaged.network) {
      // Read as it was meant: the same calculation as the Windows-1251 original.
      const BatchRun original = RunBatch({Data("network-high.dtxt"), "-"});
      EXPECT_EQ(ReadFile(output), original.out) << damaged.name;
    }
    if (damaged.load == testing::LoadOutcome::Warned) {
      const BatchRun allowed = RunBatch({"--allow-short", input, output});
      EXPECT_EQ(allowed.status, 0) << allowed.err;
      EXPECT_NE(allowed.err.find(damaged.says), std::string::npos) << allowed.err;
    }
  }
}

// A full disk is said as such, in Russian.
TEST_F(BatchTest, FullDisk) {
  QProcess process;
  process.setStandardOutputFile("/dev/full");
  process.start(GASCALC_BATCH, {Data("network-high.dtxt")});
  ASSERT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitCode(), 1);
  const std::string err = process.readAllStandardError().toStdString();
  EXPECT_NE(err.find("на диске нет места"), std::string::npos) << err;
}

// The report without a display; a failure leaves the output as it was.
TEST_F(BatchTest, PdfReport) {
  const QString pdf = PathOf("report.pdf");
  BatchRun run = RunBatch({"--pdf", pdf, Data("network-high.dtxt")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(pdf).substr(0, 5), "%PDF-");

  const QString existing = PathOf("existing.pdf");
  {
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("прежний отчет");
  }
  for (const QStringList& arguments :
       {QStringList{"--pdf", existing, Data("malformed/rows-1.dtxt")},
        QStringList{"--pdf", existing, "--csv", Data("network-high.dtxt")},
        QStringList{"--pdf", existing, Data("network-high.dtxt"), PathOf("extra.dtxt")},
        QStringList{"--pdf=", Data("network-high.dtxt")},
        QStringList{"--pdf", "", Data("network-high.dtxt")}}) {
    run = RunBatch(arguments);
    EXPECT_NE(run.status, 0) << arguments.join(' ').toStdString();
    EXPECT_EQ(ReadFile(existing), "прежний отчет");
  }
  EXPECT_FALSE(QFile::exists(PathOf("extra.dtxt")));
}

TEST_F(BatchTest, UsageAndArguments) {
  BatchRun run = RunBatch({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* part : {"Использование:", "ВХОД.dtxt [ВЫХОД]", "--noise", "--method", "--csv",
                           "--pdf", "--dxf", "--version"}) {
    EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
  }
  run = RunBatch({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "gascalc-batch 1.0.0\n");

  for (const QStringList& arguments :
       {QStringList{}, QStringList{"--fast", Data("network-high.dtxt")},
        QStringList{Data("network-high.dtxt"), PathOf("a"), PathOf("b")},
        QStringList{"--pdf", PathOf("r"), "--dxf", PathOf("r"), Data("network-high.dtxt")},
        QStringList{"--dxf", PathOf("s.dxf"), "--csv", Data("network-high.dtxt")},
        QStringList{"--method", "SP", Data("network-high.dtxt"), PathOf("a")},
        QStringList{"--method", Data("network-high.dtxt"), PathOf("a")}}) {
    run = RunBatch(arguments);
    EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
    EXPECT_NE(run.err.find("Использование"), std::string::npos);
  }
  EXPECT_FALSE(QFile::exists(PathOf("a")));
}

// A report or a table over the calculation it comes from would destroy it:
// refused before anything is written, by name, link or second name. A
// calculation file over its own input is a save, and stays allowed.
TEST_F(BatchTest, NoReportOverItsInput) {
  const QString input = PathOf("calc.dtxt");
  ASSERT_TRUE(QFile::copy(Data("network-high.dtxt"), input));
  ASSERT_TRUE(QFile::link("calc.dtxt", PathOf("link.dtxt")));
  ASSERT_EQ(::link(input.toUtf8().constData(), PathOf("hard.dtxt").toUtf8().constData()), 0);
  const std::string original = ReadFile(input);
  for (const QStringList& arguments : {
           QStringList{"--pdf", input, input},
           QStringList{"--pdf", PathOf("link.dtxt"), input},
           QStringList{"--pdf", PathOf("hard.dtxt"), input},
           QStringList{"--pdf", input, PathOf("link.dtxt")},
           QStringList{"--csv", input, input},
           QStringList{"--csv", input, PathOf("./calc.dtxt")},
           QStringList{"--dxf", PathOf("hard.dtxt"), input},
           QStringList{"--pdf", PathOf("r.pdf"), "--dxf", input, input},
       }) {
    const BatchRun run = RunBatch(arguments);
    EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
    EXPECT_NE(run.err.find("это входной файл расчета"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(input), original);
  }
  const BatchRun save = RunBatch({input, input});
  EXPECT_EQ(save.status, 0) << save.err;
  EXPECT_EQ(ReadFile(input), RunBatch({Data("network-high.dtxt")}).out);
}

// A report and a scheme that are one file, by another name of it, a link
// to it or a link that will lead to it, are refused before anything is
// written, whether the file is there yet or not.
TEST_F(BatchTest, NoReportAndSchemeInOneFile) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
  ASSERT_TRUE(QFile::link("r.pdf", PathOf("link.dxf")));
  ASSERT_TRUE(QFile::link(".", PathOf("here")));
  const QString report = PathOf("r.pdf");
  struct Case {
    QString dxf;
    bool reportThere;
  };
  const Case cases[] = {
      {dir_.path() + "/./r.pdf", false}, {dir_.path() + "/sub/../r.pdf", false},
      {PathOf("link.dxf"), false},  // a link to a file not yet there
      {PathOf("here/r.pdf"), false},     {dir_.path() + "/./r.pdf", true},
      {PathOf("link.dxf"), true},        {PathOf("here/r.pdf"), true},
      {PathOf("hard.dxf"), true},  // a second name of the file
  };
  for (const Case& c : cases) {
    QFile::remove(report);
    QFile::remove(PathOf("hard.dxf"));
    if (c.reportThere) {
      QFile file(report);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("прежний отчет");
      file.close();
      ASSERT_EQ(::link(report.toUtf8().constData(), PathOf("hard.dxf").toUtf8().constData()), 0);
    }
    for (const QStringList& arguments : {QStringList{"--pdf", report, "--dxf", c.dxf},
                                         QStringList{"--dxf", c.dxf, "--pdf", report}}) {
      const BatchRun run = RunBatch(arguments + QStringList{Data("network-high.dtxt")});
      const std::string what = arguments.join(' ').toStdString();
      EXPECT_EQ(run.status, 2) << what;
      EXPECT_NE(run.err.find("— один и тот же файл"), std::string::npos) << what << run.err;
      EXPECT_EQ(ReadFile(report), c.reportThere ? "прежний отчет" : "") << what;
      EXPECT_EQ(QFile::exists(report), c.reportThere) << what;
    }
  }
  // Names of two files are no one file, though one is a link's neighbour.
  const BatchRun run =
      RunBatch({"--pdf", report, "--dxf", PathOf("here/s.dxf"), Data("network-high.dtxt")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(report).substr(0, 5), "%PDF-");
  EXPECT_TRUE(QFileInfo(PathOf("link.dxf")).isSymLink());
}

// The scheme for CAD programs, read back by a reader of its own: a line per
// segment on its material's layer, a circle per node, the labels in
// Cyrillic ("³" and "×" as "3" and "x"), the lost pressure red; the title
// block with the file's document data and the signers the user's
// configuration keeps, an empty one an empty cell.
TEST_F(BatchTest, SchemeForCad) {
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

// The batch's arguments are its own: Qt takes none of them, a repeated
// option is refused, and what the help lists works.
TEST_F(BatchTest, ArgumentsAreTheBatchsOwn) {
  ASSERT_TRUE(QFile::copy(Data("network-high.dtxt"), PathOf("-reverse")));
  BatchRun run = RunScript("cd \"$PWD\" && exec \"$0\" --pdf r.pdf -- -reverse");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(PathOf("r.pdf")).substr(0, 5), "%PDF-");

  struct Case {
    QStringList arguments;
    std::string says;
  };
  const Case cases[] = {
      {{"--pdf", PathOf("a.pdf"), "-platform", "xcb", Data("network-high.dtxt")},
       "неизвестный параметр"},
      {{"--pdf", PathOf("a.pdf"), "--pdf", PathOf("b.pdf"), Data("network-high.dtxt")},
       "«pdf» задан больше одного раза"},
      {{"--noise", "--noise", Data("network-high.dtxt")}, "«noise» задан больше одного раза"},
      {{"--help-all"}, "«help-all»"},
  };
  for (const Case& c : cases) {
    run = RunBatch(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments.join(' ').toStdString();
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  EXPECT_FALSE(QFile::exists(PathOf("a.pdf")));
  EXPECT_FALSE(QFile::exists(PathOf("b.pdf")));
  EXPECT_EQ(RunBatch({"--help"}).out.find("--help-all"), std::string::npos);
}

// Standard error carries the batch's own messages, never Qt's.
TEST_F(BatchTest, NothingButItsOwnMessages) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("XDG_RUNTIME_DIR");
  process.setProcessEnvironment(environment);
  process.start(GASCALC_BATCH, {"--pdf", PathOf("r.pdf"), Data("network-high.dtxt")});
  ASSERT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitCode(), 0);
  EXPECT_EQ(process.readAllStandardError().toStdString(), "");
}

// Names are bytes: an input and an output named in Windows-1251 are read
// and written under exactly their names.
TEST_F(BatchTest, NamesThatAreNoUtf8) {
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
TEST_F(BatchTest, EndlessInputsAreRefusedInBoundedMemory) {
  for (const char* device : {"/dev/zero", "/dev/urandom"}) {
    const BatchRun run = RunScript(kMemoryLimit + QString("exec timeout 30 \"$0\" ") + device);
    EXPECT_EQ(run.status, 1) << device << "\n" << run.err;
    EXPECT_NE(run.err.find("не загружен, это не файл расчета"), std::string::npos) << run.err;
    ExpectCleanMessage(run.err);
  }
}

// A file that exists but cannot be written is said as such, never as missing.
TEST_F(BatchTest, ASystemFileIsNoMissingFile) {
  const BatchRun run = RunBatch({Data("network-high.dtxt"), "/proc/version"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.find("не найдены"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("«version»"), std::string::npos) << run.err;
}

// A signal that ends the batch while it writes its report takes every
// half-written or waiting temporary file with it, and no output is made.
TEST_F(BatchTest, ASignalDuringASaveLeavesNoTemporaryFile) {
  DtxtDocument document = LoadDtxtFile(Data("network-high.dtxt"));
  const int rows = 40000;  // a report of some seconds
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
  const auto hidden = [&] {
    return QDir(dir_.path()).entryList({".*"}, QDir::Files | QDir::Hidden);
  };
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
      while (hidden().size() < files && process.state() == QProcess::Running &&
             clock.elapsed() < 30000) {
        QThread::msleep(10);
      }
      ASSERT_EQ(hidden().size(), files) << "no temporary file was seen";
      ::kill(static_cast<pid_t>(process.processId()), signal);
      ASSERT_TRUE(process.waitForFinished(30000));
      EXPECT_EQ(process.exitStatus(), QProcess::CrashExit) << signal;
      EXPECT_EQ(hidden().join(", ").toStdString(), "") << signal;
      EXPECT_FALSE(QFile::exists(PathOf("отчет.pdf"))) << signal;
      EXPECT_FALSE(QFile::exists(PathOf("схема.dxf"))) << signal;
    }
  }
}

}  // namespace
}  // namespace gascalc
