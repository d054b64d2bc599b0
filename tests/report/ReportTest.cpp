// The calculation report as the user gets it: a PDF read back as text and
// looked at page by page with poppler's tools.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "DtxtFile.h"
#include "Report.h"
#include "TestData.h"

namespace gascalc {

class ReportTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;

  // Writes the report and returns its path.
  QString WritePdf(const ReportHeader& header, const CalcTable& table, const QString& name) {
    const QString path = dir_.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(ReportPdf(header, table));
    return path;
  }
  static QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
      return "failed: " + program + " " + process.readAllStandardError();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
  }
  static int Pages(const QString& pdf) {
    const auto match = QRegularExpression("Pages:\\s+(\\d+)").match(Run("pdfinfo", {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
  }
  static QString PageText(const QString& pdf, int page) {
    const QString number = QString::number(page);
    return Run("pdftotext", {"-layout", "-f", number, "-l", number, pdf, "-"});
  }

 private slots:
  void smallCalculation();
  void longTableRepeatsItsHeaderAndSplitsNoRow();
};

void ReportTest::smallCalculation() {
  DtxtDocument document =
      LoadDtxtFile(QString::fromStdString(testing::TestDataPath("network-high.dtxt")));
  RecalculateLoaded(document.table, document.header.Category(), false);
  document.table.SetCell(ColEndPressure, 3, "нет давления");  // as a table may hold it
  const ReportHeader header{document.header, false, QDate(2026, 12, 16)};
  const QString pdf = WritePdf(header, document.table, "small.pdf");
  QCOMPARE(Pages(pdf), 1);
  const QString text = PageText(pdf, 1);
  for (const char* part :
       {"Гидравлический расчет газопровода - №Поселок Заречный",
        "высокого давления (1,2 категории)", "0,6 МПа", "с учетом степени шума: нет", "16.12.2026",
        "СП 42-101-2003", "№ н.уч.", "Pн, МПа", "Pк, МПа", "Стр. 1 из 1", "Обозначения"}) {
    QVERIFY2(text.contains(QString::fromUtf8(part)), part);
  }
  // Every row with its end pressure, the mark included, on one line.
  for (const char* row : {"1 +1 +2 +300 +500 +сталь +50 +0,6 +0,57", "2 +2 +3 .* 0,57 +0,54",
                          "3 +1 +4 .* 0,6 +нет давления"}) {
    QVERIFY2(
        QRegularExpression(QString("(^|\\n) *") + QString::fromUtf8(row)).match(text).hasMatch(),
        row);
  }
  // Fonts embedded: text, not pictures of text.
  const QString fonts = Run("pdffonts", {pdf});
  const QRegularExpression font("\\s(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$",
                                QRegularExpression::MultilineOption);
  int faces = 0;
  for (auto match = font.globalMatch(fonts); match.hasNext(); ++faces) {
    QCOMPARE(match.next().captured(1), QString("yes"));  // the "emb" column
  }
  QVERIFY2(faces > 0 && fonts.contains("TrueType"), qPrintable(fonts));
}

void ReportTest::longTableRepeatsItsHeaderAndSplitsNoRow() {
  CalcTable table;
  table.ResetWindow();
  constexpr int kRows = 300;
  table.SetRowCount(kRows + 1);
  for (int row = 1; row <= kRows; ++row) {
    const std::string number = std::to_string(row);
    const std::string cells[] = {number, number, std::to_string(row + 1),      "40", "100", "сталь",
                                 "50",   "0,3",  row % 7 == 0 ? "шум" : "0,29"};
    for (int col = 0; col < ColCount; ++col) table.SetCell(col, row, cells[col]);
  }
  const ReportHeader header{{"длинный", "1", "0,3"}, false, QDate(2026, 12, 16)};
  const QString pdf = WritePdf(header, table, "long.pdf");
  const int pages = Pages(pdf);
  QVERIFY(pages > 2);
  QList<int> seen;
  for (int page = 1; page <= pages; ++page) {
    const QString text = PageText(pdf, page);
    QVERIFY2(text.contains("№ к.уч."), qPrintable(QString("no header on page %1").arg(page)));
    QVERIFY(text.contains(QString("Стр. %1 из %2").arg(page).arg(pages)));
    // A row is whole on its page: its number, its nodes, pipe and results on one line.
    const QRegularExpression rowLine(
        "(?:^|\\n) *(\\d+) +(\\d+) +(\\d+) +40 +100 +сталь +50 +0,3 +(0,29|шум)");
    for (auto match = rowLine.globalMatch(text); match.hasNext();) {
      const auto found = match.next();
      const int row = found.captured(1).toInt();
      QCOMPARE(found.captured(2).toInt(), row);
      QCOMPARE(found.captured(3).toInt(), row + 1);
      seen << row;
    }
  }
  QCOMPARE(seen.size(), kRows);
  for (int row = 1; row <= kRows; ++row) QCOMPARE(seen[row - 1], row);
}

}  // namespace gascalc

QTEST_MAIN(gascalc::ReportTest)
#include "ReportTest.moc"
