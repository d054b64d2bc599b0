// The batch driver as a script runs it: arguments in, files and exit status
// out. What holds on every system; the file of each system adds its own.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>

#include "BatchFixture.h"
#include "CalculationSettings.h"
#include "DamagedFiles.h"
#include "DtxtCodec.h"
#include "DtxtFile.h"

namespace gascalc {
namespace {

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
  EXPECT_TRUE(Says(run.err,
                   "давление в точке врезки «0,3» не совпадает с давлением в начале "
                   "участка 1 «0,6»"))
      << run.err;
  EXPECT_NE(run.out.find("Давление газа в точке врезки;0,6 МПа\r\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\r\n1;1;2;300;500;сталь;50;0,6;0,57;"), std::string::npos) << run.out;

  // The agreeing file says nothing of it.
  EXPECT_FALSE(Says(RunBatch({"--csv", Data("network-high.dtxt")}).err, "не совпадает"));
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
    EXPECT_EQ(Says(run.err, "символов «Ø» нет в кодировке Windows-1251; расчет записан в UTF-8"),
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
    EXPECT_EQ(Says(run.err, named), c.written == CalcMethod::Refined) << run.err;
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
      EXPECT_TRUE(Says(run.err, c.said)) << run.err;
    } else {
      EXPECT_FALSE(Says(run.err, "проверка")) << run.err;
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
      EXPECT_TRUE(Says(run.err, c.said)) << run.err;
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
      EXPECT_TRUE(Says(run.err, "Не удалось сохранить файл " + c.said)) << run.err;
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
    EXPECT_TRUE(Says(run.err, damaged.says)) << damaged.name << "\n" << run.err;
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
      EXPECT_TRUE(Says(allowed.err, damaged.says)) << allowed.err;
    }
  }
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
  const std::string help = MessageText(QByteArray::fromStdString(run.out));
  for (const char* part : {"Использование:", "ВХОД.dtxt [ВЫХОД]", "--noise", "--method", "--csv",
                           "--pdf", "--dxf", "--version"}) {
    EXPECT_TRUE(Says(help, part)) << part << "\n" << help;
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
    EXPECT_TRUE(Says(run.err, "Использование"));
  }
  EXPECT_FALSE(QFile::exists(PathOf("a")));
}

// Names in any script, Cyrillic, Greek and Chinese alike, are read and
// written under exactly their names, and said in the messages.
TEST_F(BatchTest, NamesInAnyScript) {
  const QString input = PathOf("Расчёт σχέδιο 草图.dtxt");
  ASSERT_TRUE(QFile::copy(Data("network-high.dtxt"), input));
  const QString output = PathOf("Результат ελληνικά 结果.dtxt");
  BatchRun run = RunBatch({input, output});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFile(output), RunBatch({Data("network-high.dtxt")}).out);
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

  run = RunBatch({PathOf("Нет σχέδιο 草图.dtxt")});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Says(run.err, "«Нет σχέδιο 草图.dtxt»: файл или папка не найдены")) << run.err;
}

// A report or a table over the calculation it comes from would destroy it:
// refused before anything is written, by name or second name. A calculation
// file over its own input is a save, and stays allowed.
TEST_F(BatchTest, NoReportOverItsInput) {
  const QString input = PathOf("calc.dtxt");
  ASSERT_TRUE(QFile::copy(Data("network-high.dtxt"), input));
  ASSERT_TRUE(MakeHardLink(input, PathOf("hard.dtxt")));
  const std::string original = ReadFile(input);
  for (const QStringList& arguments : {
           QStringList{"--pdf", input, input},
           QStringList{"--pdf", PathOf("hard.dtxt"), input},
           QStringList{"--csv", input, input},
           QStringList{"--csv", input, PathOf("./calc.dtxt")},
           QStringList{"--csv", input, "calc.dtxt"},
           QStringList{"--dxf", PathOf("hard.dtxt"), input},
           QStringList{"--pdf", PathOf("r.pdf"), "--dxf", input, input},
       }) {
    const BatchRun run = RunBatch(arguments);
    EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
    EXPECT_TRUE(Says(run.err, "это входной файл расчета")) << run.err;
    EXPECT_EQ(ReadFile(input), original);
  }
  const BatchRun save = RunBatch({input, input});
  EXPECT_EQ(save.status, 0) << save.err;
  EXPECT_EQ(ReadFile(input), RunBatch({Data("network-high.dtxt")}).out);
}

// A report and a scheme that are one file, by another spelling of its name
// or a second name of it, are refused before anything is written, whether
// the file is there yet or not.
TEST_F(BatchTest, NoReportAndSchemeInOneFile) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
  const QString report = PathOf("r.pdf");
  struct Case {
    QString dxf;
    bool reportThere;
  };
  const Case cases[] = {
      {dir_.path() + "/./r.pdf", false}, {dir_.path() + "/sub/../r.pdf", false},
      {dir_.path() + "/./r.pdf", true},  {dir_.path() + "/sub/../r.pdf", true},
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
      ASSERT_TRUE(MakeHardLink(report, PathOf("hard.dxf")));
    }
    for (const QStringList& arguments : {QStringList{"--pdf", report, "--dxf", c.dxf},
                                         QStringList{"--dxf", c.dxf, "--pdf", report}}) {
      const BatchRun run = RunBatch(arguments + QStringList{Data("network-high.dtxt")});
      const std::string what = arguments.join(' ').toStdString();
      EXPECT_EQ(run.status, 2) << what;
      EXPECT_TRUE(Says(run.err, "— один и тот же файл")) << what << run.err;
      EXPECT_EQ(ReadFile(report), c.reportThere ? "прежний отчет" : "") << what;
      EXPECT_EQ(QFile::exists(report), c.reportThere) << what;
    }
  }
}

// The batch's arguments are its own: Qt takes none of them, a repeated
// option is refused, and what the help lists works.
TEST_F(BatchTest, ArgumentsAreTheBatchsOwn) {
  ASSERT_TRUE(QFile::copy(Data("network-high.dtxt"), PathOf("-reverse")));
  BatchRun run = RunBatch({"--pdf", "r.pdf", "--", "-reverse"});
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
    EXPECT_TRUE(Says(run.err, c.says)) << run.err;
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

}  // namespace
}  // namespace gascalc
