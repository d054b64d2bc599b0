// The calculation report as the user gets it: a PDF read back as text and
// looked at page by page with poppler's tools.
#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "CalcTypes.h"
#include "CalculationScheme.h"
#include "DtxtFile.h"
#include "Numbers.h"
#include "PipeCatalogue.h"
#include "Report.h"
#include "TestData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <random>
#include <set>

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
  struct Word {
    QString text;
    QRectF box;  // in points from the page's top left corner
  };
  static QList<Word> Words(const QString& pdf, int page) {
    const QString number = QString::number(page);
    const QString boxes = Run("pdftotext", {"-bbox", "-f", number, "-l", number, pdf, "-"});
    const QRegularExpression word(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"
        "([^<]*)</word>");
    QList<Word> words;
    for (auto match = word.globalMatch(boxes); match.hasNext();) {
      const auto found = match.next();
      words.append({found.captured(5),
                    QRectF(QPointF(found.captured(1).toDouble(), found.captured(2).toDouble()),
                           QPointF(found.captured(3).toDouble(), found.captured(4).toDouble()))});
    }
    return words;
  }
  // The top of a sheet's title block, points from the sheet's top; -1 on a
  // sheet without one (the title sheet). The changes' captions («Изм.»)
  // stand 30 mm over the frame's bottom on the text's first sheet (form 5,
  // 40 mm high), 35 mm on the scheme's (form 3, 55 mm) and 5 mm on the
  // following ones (form 6, 15 mm); the frame is 5 mm from the sheet's edge.
  static qreal TitleBlockTop(const QString& pdf, int page) {
    constexpr qreal kPointsPerMm = 72 / 25.4;
    const QString number = QString::number(page);
    const auto height =
        QRegularExpression("<page width=\"[\\d.]+\" height=\"([\\d.]+)\"")
            .match(Run("pdftotext", {"-bbox", "-f", number, "-l", number, pdf, "-"}));
    const QList<Word> words = Words(pdf, page);
    const auto changes = std::find_if(words.begin(), words.end(),
                                      [](const Word& word) { return word.text == "Изм."; });
    if (changes == words.end() || !height.hasMatch()) return -1;
    const qreal frame = height.captured(1).toDouble() - 5 * kPointsPerMm;
    const qreal over =
        (frame - changes->box.top()) / kPointsPerMm;  // mm, a little under the row's top
    const qreal block = over > 32 ? 55 : over > 10 ? 40 : 15;
    return frame - block * kPointsPerMm;
  }
  // A part of a page's text, as pdftotext lays it out.
  static QString TextIn(const QString& pdf, int page, qreal top, qreal height) {
    const QString number = QString::number(page);
    return Run("pdftotext", {"-layout", "-f", number, "-l", number, "-x", "0", "-y",
                             QString::number(qFloor(top)), "-W", "3000", "-H",
                             QString::number(qCeil(height)), pdf, "-"});
  }
  // What a page says above its title block.
  static QString PageText(const QString& pdf, int page) {
    const qreal block = TitleBlockTop(pdf, page);
    return TextIn(pdf, page, 0, block < 0 ? 3000 : block);
  }
  // What a page's title block says.
  static QString TitleBlockText(const QString& pdf, int page) {
    const qreal block = TitleBlockTop(pdf, page);
    return block < 0 ? QString() : TextIn(pdf, page, block, 3000);
  }
  // Every page's text above its title block, pages in order.
  static QString DocumentText(const QString& pdf) {
    QString text;
    for (int page = 1, pages = Pages(pdf); page <= pages; ++page) text += PageText(pdf, page);
    return text;
  }
  // Whether page `page` of `pages` carries its number in its title block,
  // and the first sheet of the text (after the title sheet) the number of
  // sheets beside it.
  static bool NumberedSheet(const QString& pdf, int page, int pages) {
    const QString block = TitleBlockText(pdf, page);
    const QRegularExpression number(QString("(^|\\s)%1(\\s|$)").arg(page));
    if (!block.contains("Лист") || !number.match(block).hasMatch()) return false;
    if (page != 2) return true;
    return block.contains("Листов") &&
           QRegularExpression(QString("(^|\\s)%1\\s+%2(\\s|$)").arg(page).arg(pages))
               .match(block)
               .hasMatch();
  }
  // The page where the hydraulic table starts.
  static int TablePage(const QString& pdf) {
    for (int page = 1; page <= Pages(pdf); ++page) {
      if (PageText(pdf, page).contains("Таблица гидравлического расчета")) return page;
    }
    return -1;
  }
  // A text without white space, so that a text wrapped over lines and pages
  // reads as one.
  static QString Unwrapped(QString text) {
    text.remove(QRegularExpression("\\s"));
    return text;
  }
  // The first word of a page that stands across the top of its title block;
  // empty when everything keeps above it.
  static QString WordInTheTitleBlock(const QString& pdf, int page) {
    const qreal block = TitleBlockTop(pdf, page);
    if (block < 0) return "no title block";
    for (const Word& word : Words(pdf, page)) {
      if (word.box.top() < block && word.box.bottom() > block + 0.5) return word.text;
    }
    return {};
  }
  // The words of a page above the first `stop` word (all of them when it is
  // not there), each with whether it stands on the mark colour. The page is
  // drawn at 72 dpi, so that a pixel is a point of pdftotext's boxes.
  QList<std::pair<QString, bool>> WordsOnMark(const QString& pdf, int page,
                                              const QString& stop = {}) {
    const QString number = QString::number(page);
    const QString picture = dir_.filePath("page");
    Run("pdftoppm", {"-r", "72", "-png", "-singlefile", "-f", number, "-l", number, pdf, picture});
    const QImage image(picture + ".png");
    QList<std::pair<QString, bool>> words;
    const QList<Word> all = Words(pdf, page);
    const auto end =
        std::find_if(all.begin(), all.end(), [&](const Word& word) { return word.text == stop; });
    const qreal bottom = end == all.end() ? 1e9 : end->box.top();
    for (const Word& word : all) {
      if (word.box.top() >= bottom) continue;
      const QRect box = word.box.toAlignedRect();
      int onMark = 0;
      for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
          const QColor pixel = image.pixelColor(x, y);
          onMark += std::abs(pixel.red() - 0xff) + std::abs(pixel.green() - 0xd6) +
                        std::abs(pixel.blue() - 0xd6) <
                    24;
        }
      }
      // Between the strokes of a word on the mark colour, most of its box is that colour.
      words.append({word.text, onMark * 3 > box.width() * box.height()});
    }
    return words;
  }

 private slots:
  void smallCalculation();
  void longTableRepeatsItsHeaderAndSplitsNoRow();
  void longNameLosesNothing_data();
  void longNameLosesNothing();
  void longCellIsCutVisibly_data();
  void longCellIsCutVisibly();
  void unknownMaterialIsMarked();
  void largeNetworkSchemeGoesToDxf();
  void streamedSchemeIsTheWholeOne();
  void figuresReadBack_data();
  void figuresReadBack();
  void whatAFileHoldsPrintsSoundly_data();
  void whatAFileHoldsPrintsSoundly();
  void methodSectionFollowsTheMethod_data();
  void methodSectionFollowsTheMethod();
  void deadEndsAgainstTheRequiredPressure_data();
  void deadEndsAgainstTheRequiredPressure();
  void rowsPastANoisySegmentAreNotCalculated();
  void sheetsCarryTheDocumentsData();
  void emptyDocumentDataLeavesEmptyCells();
  void schemeTakesTheSmallestSheetThatHoldsIt();
};

namespace {

// A text of `length` characters made of numbered pieces, so that no stretch of
// it repeats and a lost stretch shows.
QString Numbered(const char* piece, int length) {
  QString text;
  for (int i = 1; text.size() < length; ++i) text += QString::fromUtf8(piece).arg(i);
  text.truncate(length);
  return text;
}

// The small network, recalculated.
DtxtDocument SmallNetwork() {
  DtxtDocument document =
      LoadDtxtFile(QString::fromStdString(testing::TestDataPath("network-high.dtxt")));
  RecalculateLoaded(document.table, document.header.Category(), false);
  return document;
}

// Whether a row of the small network stands on one line of the text: its
// number and nodes, then `rest`.
bool HasRow(const QString& text, int row, const QString& rest) {
  static const char* const kStarts[] = {"", "1 +1 +2", "2 +2 +3", "3 +1 +4"};
  return QRegularExpression(QString("(^|[\\n\\f]) *") + kStarts[row] + " +" + rest)
      .match(text)
      .hasMatch();
}

}  // namespace

void ReportTest::smallCalculation() {
  DtxtDocument document =
      LoadDtxtFile(QString::fromStdString(testing::TestDataPath("network-high.dtxt")));
  RecalculateLoaded(document.table, document.header.Category(), false);
  document.table.SetCell(ColEndPressure, 3, "нет давления");  // as a table may hold it
  const ReportHeader header{document.header, false, QDate(2026, 12, 16)};
  const QString pdf = WritePdf(header, document.table, "small.pdf");
  QCOMPARE(Pages(pdf), 4);  // the title sheet, two of the text, one of the scheme
  const QString text = DocumentText(pdf);
  for (const char* part :
       {"Гидравлический расчет газопровода - №Поселок Заречный",
        "Исходные данные и методика расчета", "высокого давления (1,2 категории)", "0,6 МПа",
        "с учетом степени шума: нет", "16.12.2026", "СП 42-101-2003",
        "Таблица гидравлического расчета", "Нач.", "Рн,", "Рк,", "МПа", "Обозначения",
        "Ведомость труб", "Тупиковые узлы", "Расчетная схема"}) {
    QVERIFY2(text.contains(QString::fromUtf8(part)), part);
  }
  // Every row with its end pressure on one line, a mark by its first word
  // (the narrow column wraps it). The pipe by its standard; ΔP and ΔP/L to
  // the 10 kPa the pressures carry.
  for (const char* row : {"1 +1 +2 +300 +500 +Ду50 57×3,5 +50,00 +0,6 +0,57 +27 +53 +42,46",
                          "2 +2 +3 .* 0,57 +0,54", "3 +1 +4 .* 0,6 +нет\\s"}) {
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

  // The scheme: every segment with its number, diameter, length and flow,
  // every node with its number and pressure.
  const QString scheme = PageText(pdf, 4);
  for (const char* part : {"1: Ду50 57×3,5", "2: Ду50 57×3,5", "3: Ду50 57×3,5",
                           "L=500 м, Q=300 м³/ч", "P = 0,6 МПа", "0,57", "0,54", "нет давления"}) {
    QVERIFY2(scheme.contains(QString::fromUtf8(part)), part);
  }
}

void ReportTest::largeNetworkSchemeGoesToDxf() {
  CalcTable table;
  table.ResetToStartUp();
  constexpr int kRows = 301;
  table.SetRowCount(kRows + 1);
  for (int row = 1; row <= kRows; ++row) {
    const std::string number = std::to_string(row);
    const std::string cells[] = {number, "1",   std::to_string(row + 1), "40", "100", "сталь", "50",
                                 "0,3",  "0,29"};
    for (int col = 0; col < ColCount; ++col) table.SetCell(col, row, cells[col]);
  }
  const QString pdf =
      WritePdf({{"большая", "1", "0,3"}, false, QDate(2026, 12, 16)}, table, "large.pdf");
  const QString text = Unwrapped(DocumentText(pdf));
  QVERIFY(text.contains(Unwrapped("Участков в сети: 301")));
  QVERIFY(text.contains(Unwrapped("«Сохранить схему в DXF…»")));
  QVERIFY(!text.contains(Unwrapped("Лист 1 из")));
}

// The DXF written as it is made, each label's text taken from the table
// when it is needed, is the drawing of the scheme's whole layout: every kind
// of node and label a calculation has.
void ReportTest::streamedSchemeIsTheWholeOne() {
  CalcTable table;
  table.ResetToStartUp();
  const std::vector<std::vector<std::string>> rows = {
      {"1", "1", "2", "40", "100", "сталь", "50", "0,6", ""},
      {"2", "2", "3", "30000", "500", "полиэтилен", "90,00", "", ""},  // d110 SDR 11, lost
      {"3", "2", "4", "10", " 35,5", "полиэтилен", "77,7", "", ""},    // no pipe of the catalogue
      {"4", "70", "71", "5", "10", "медь", "20", "0,3", ""},           // starts where none leads
      {"5 %%d \\U+0041", "70", "72", "5", "10", "сталь", "50", "0,3", ""},
      {"6", "3", "5", "1", "1", "сталь", "50", "", ""},
  };
  table.SetRowCount(static_cast<int>(rows.size()) + 1);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (int col = 0; col < ColCount; ++col) {
      table.SetCell(col, static_cast<int>(row) + 1, rows[row][static_cast<std::size_t>(col)]);
    }
  }
  RecalculateLoaded(table, NetworkCategory::High, false);
  const ReportHeader header{{"сеть %%c", "0", "0,6"}, false, QDate(2026, 12, 16)};
  QBuffer streamed;
  QVERIFY(streamed.open(QIODevice::WriteOnly));
  std::size_t lastDone = 0, lastTotal = 0;
  WriteCalculationSchemeDxf(header, table, streamed, [&](std::size_t done, std::size_t total) {
    QVERIFY(done >= lastDone && done <= total);
    lastDone = done;
    lastTotal = total;
  });
  const std::string whole = CalculationSchemeDxf(header, table);
  QCOMPARE(streamed.data(), QByteArray::fromStdString(whole));
  QVERIFY(lastTotal > 0);
  QCOMPARE(lastDone, lastTotal);
  // Labels in Windows-1251, "×" as "x", the backslash as "/" and "%%" as
  // "% %": "2: ПЭ 100 SDR 11 110x10,0", "3: полиэтилен 77,7", "4: медь 20",
  // "5 % %d /U+0041: Ду50 57x3,5".
  const std::string pe = "\xCF\xDD 100 SDR 11 110x10,0";
  const std::string polyethylene = "\xEF\xEE\xEB\xE8\xFD\xF2\xE8\xEB\xE5\xED";
  for (const std::string& text :
       {"2: " + pe, "3: " + polyethylene + " 77,7", std::string("4: \xEC\xE5\xE4\xFC 20"),
        std::string("5 % %d /U+0041: \xC4\xF3"
                    "50 57x3,5")}) {
    QVERIFY2(whole.find(text) != std::string::npos, text.c_str());
  }
}

void ReportTest::longTableRepeatsItsHeaderAndSplitsNoRow() {
  CalcTable table;
  table.ResetToStartUp();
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
    if (page > 1) QVERIFY(NumberedSheet(pdf, page, pages));
    // A row is whole on its page: its number, its nodes, pipe and results on one line.
    const QRegularExpression rowLine(
        "(?:^|\\n) *(\\d+) +(\\d+) +(\\d+) +40 +100 +Ду50 57×3,5 +50,00 +0,3 +(0,29|шум)");
    if (rowLine.match(text).hasMatch()) {
      QVERIFY2(text.contains("Кон."), qPrintable(QString("no header on page %1").arg(page)));
    }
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

void ReportTest::longNameLosesNothing_data() {
  QTest::addColumn<QString>("name");
  // The widest letters: at the file's longest line the whole name alone is
  // longer than a page.
  const QString wide = QString("ЖШЩЮМ").repeated(820);
  QTest::newRow("1000 букв без пробелов") << wide.left(1000);
  QTest::newRow("2400 знаков словами") << Numbered("участок %1 газопровода ", 2400);
  QTest::newRow("4000 знаков словами") << Numbered("ул. Садовая, дом %1, ", 4000);
  QTest::newRow("4096 букв без пробелов") << wide.left(4096);
}

void ReportTest::longNameLosesNothing() {
  QFETCH(QString, name);
  DtxtDocument document = SmallNetwork();
  document.header.name = name.toStdString();
  const ReportHeader header{document.header, false, QDate(2026, 12, 16)};
  const QString pdf = WritePdf(header, document.table, "long-name.pdf");
  const QString text = DocumentText(pdf);
  const QString unwrapped = Unwrapped(text);

  QVERIFY2(unwrapped.contains(Unwrapped(name)), "the whole name");
  for (const char* line :
       {"Система газораспределения: высокого давления (1,2 категории)",
        "Давление газа в точке врезки: 0,6 МПа", "Расчет с учетом степени шума: нет",
        "Дата печати: 16.12.2026", "Расчет по методике СП 42-101-2003", "Нач.", "Обозначения:"}) {
    QVERIFY2(unwrapped.contains(Unwrapped(QString::fromUtf8(line))), line);
  }
  for (int row = 1; row <= 3; ++row) {
    QVERIFY2(HasRow(text, row, "300 +500 +Ду50 57×3,5"), qPrintable(QString("row %1").arg(row)));
  }
  const int pages = Pages(pdf);
  for (int page = 1; page <= pages; ++page) {
    if (page == 1) continue;  // the title sheet
    QVERIFY(NumberedSheet(pdf, page, pages));
    QCOMPARE(WordInTheTitleBlock(pdf, page), QString());
  }
}

void ReportTest::longCellIsCutVisibly_data() {
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("cell");
  QTest::newRow("материал, 4000 знаков словами") << int(ColMaterial) << Numbered("труба %1 ", 4000);
  QTest::newRow("материал, 4000 знаков без пробелов")
      << int(ColMaterial) << Numbered("Труба%1", 4000);
  QTest::newRow("расход, 4000 цифр") << int(ColFlow) << Numbered("%1", 4000);
}

void ReportTest::longCellIsCutVisibly() {
  QFETCH(int, column);
  QFETCH(QString, cell);
  DtxtDocument document = SmallNetwork();
  document.table.SetCell(column, 2, cell.toStdString());
  // Longer than its cell, yet short enough to be printed whole over a few lines.
  const QString wraps = "полиэтилен ПЭ 100 ГАЗ SDR 11 по ГОСТ Р 58121.2";
  document.table.SetCell(ColMaterial, 3, wraps.toStdString());
  const ReportHeader header{document.header, false, QDate(2026, 12, 16)};
  const QString pdf = WritePdf(header, document.table, "long-cell.pdf");
  const QString text = DocumentText(pdf);

  // The cut is marked (in the table and where the pipe list names the
  // material), and only the long text is cut.
  QVERIFY(text.count(QString("…")) >= 1);
  QVERIFY2(!text.contains(QRegularExpression("\\s…")), "the mark ends the cell's text");
  // The cut row stays a row of a sensible height, among the others.
  const int pages = Pages(pdf);
  QVERIFY(pages > 0 && pages <= 4);
  for (int page = 2; page <= pages; ++page) QCOMPARE(WordInTheTitleBlock(pdf, page), QString());
  const QString start = QRegularExpression::escape(cell.left(3));
  QVERIFY(HasRow(text, 1, "300 +500 +Ду50 57×3,5"));
  QVERIFY(HasRow(text, 2, column == ColFlow ? start : "300 +500 +" + start));
  QVERIFY(HasRow(text, 3, "300 +500 +полиэтилен"));
}

void ReportTest::unknownMaterialIsMarked() {
  const QString legend =
      "материал не из списка программы: участок рассчитан как гладкая труба "
      "(шероховатость 0)";
  CalcTable table;
  table.ResetToStartUp();
  const char* const materials[] = {"сталь", "медь", "полиэтилен", "Сталь", "б/у сталь", " "};
  constexpr int kRows = std::size(materials);
  table.SetRowCount(kRows + 1);
  for (int row = 1; row <= kRows; ++row) {
    const std::string number = std::to_string(row);
    // Pipes of the catalogue, so that only the materials are marked.
    const bool pe = std::string_view(materials[row - 1]) == "полиэтилен";
    const std::string cells[] = {number,
                                 "1",
                                 std::to_string(row + 1),
                                 "40",
                                 "100",
                                 materials[row - 1],
                                 pe ? "73,64" : "50",
                                 "0,3",
                                 row == 1 ? "шум" : "0,29"};
    for (int col = 0; col < ColCount; ++col) table.SetCell(col, row, cells[col]);
  }
  const ReportHeader header{{"материалы", "0", "0,3"}, false, QDate(2026, 12, 16)};
  const QString pdf = WritePdf(header, table, "materials.pdf");
  QVERIFY(Unwrapped(DocumentText(pdf)).contains(Unwrapped(legend)));
  // The result mark is there as the check that a mark can be seen at all.
  const QStringList marked = {"медь", "Сталь", "шум"};
  const QStringList plain = {"Ду50", "ПЭ", "б/у"};
  QStringList seen;
  // The hydraulic table, from its first sheet down to its legend.
  for (int page = TablePage(pdf), end = page + 2; page < end && page <= Pages(pdf); ++page) {
    const QList<std::pair<QString, bool>> words = WordsOnMark(pdf, page, "Обозначения:");
    for (const auto& [word, onMark] : words) {
      if (marked.contains(word)) QVERIFY2(onMark, qPrintable(word + " is not marked"));
      if (plain.contains(word)) QVERIFY2(!onMark, qPrintable(word + " is marked"));
      seen << word;
    }
    if (PageText(pdf, page).contains("Обозначения:")) break;
  }
  for (const QString& word : marked + plain) QVERIFY2(seen.contains(word), qPrintable(word));

  // Every material known: nothing marked, no legend line for it.
  const DtxtDocument known = SmallNetwork();
  const QString knownPdf =
      WritePdf({known.header, false, QDate(2026, 12, 16)}, known.table, "known.pdf");
  QVERIFY(!Unwrapped(DocumentText(knownPdf)).contains(Unwrapped(legend)));
  for (const auto& [word, onMark] : WordsOnMark(knownPdf, TablePage(knownPdf), "Обозначения:")) {
    if (word == "сталь") QVERIFY2(!onMark, "known steel is marked");
  }
}

namespace {

// The method's formulas written out once more, apart from the program's own
// code, for the figures the document prints. Q in m³/h, L in m, D in mm.
struct Recomputed {
  double loss = 0;  // Pa, or MPa under the quadratic law; NaN when no pressure is left
  double velocity = 0;
};

Recomputed Recompute(double q, double l, double dMm, double roughness, double start,
                     bool quadratic) {
  const double d = dMm / 10;  // cm
  const double re = 0.0354 * q / (1.4e-6 * d);
  double lambda = 0;
  if (re <= 2000) {
    lambda = 64 / re;
  } else if (re <= 4000) {
    lambda = 0.0025 * std::pow(re, 0.333);
  } else if (re * roughness / d < 23) {
    lambda =
        re <= 100000 ? 0.3164 / std::pow(re, 0.25) : 1 / std::pow(1.82 * std::log10(re) - 1.64, 2);
  } else {
    lambda = 0.11 * std::pow(roughness / d + 68 / re, 0.25);
  }
  const double base = lambda * q * q * 0.78 * l / std::pow(d, 5);
  Recomputed result;
  result.velocity = q * 10000 / (900 * 3.14 * d * d);
  if (!quadratic) {
    result.loss = 626.1 * 1.1 * base;
  } else {
    const double p1 = start + 0.1;
    const double rest = p1 * p1 - 1.2687e-4 * 1.1 * base;
    result.loss = rest < 0 ? std::nan("") : p1 - std::sqrt(rest);
  }
  return result;
}

double RoughnessOf(const std::string& material) {
  if (material == "полиэтилен") return 0.0007;
  if (material == "сталь") return 0.01;
  return 0.1;
}

// A random network as a user builds one: every row starts at node 1 or at
// the end of an earlier row, and ends at a new node.
CalcTable RandomNetwork(std::mt19937& random, NetworkCategory category, const std::string& tieIn) {
  const int rows = std::uniform_int_distribution(5, 30)(random);
  CalcTable table;
  table.ResetToStartUp();
  table.SetCategoryHeaders(category);
  table.SetRowCount(rows + 1);
  const bool low = category == NetworkCategory::Low;
  auto pick = [&](int from, int to) { return std::uniform_int_distribution(from, to)(random); };
  for (int row = 1; row <= rows; ++row) {
    table.SetCell(ColNo, row, std::to_string(row));
    table.SetCell(ColStartNode, row, row == 1 ? "1" : std::to_string(pick(1, row)));
    table.SetCell(ColEndNode, row, std::to_string(row + 1));
    const int kind = pick(0, 2);
    table.SetCell(ColMaterial, row, std::string(MaterialNames[static_cast<std::size_t>(kind)]));
    if (kind == 0) {
      const auto& sdr = SdrChoices[static_cast<std::size_t>(pick(0, 2))];
      const int outer = PeOuterDiameters[static_cast<std::size_t>(pick(4, 13))];
      table.SetCell(ColDiameter, row, PeInnerDiameter(outer, sdr.sdr));
    } else {
      table.SetCell(ColDiameter, row,
                    std::string(SteelDiameters[static_cast<std::size_t>(pick(4, 13))]));
    }
    const int flow = low ? pick(1, 120) : pick(5, 3000);
    table.SetCell(ColFlow, row, std::to_string(flow) + (pick(0, 1) ? ",5" : ""));
    table.SetCell(ColLength, row, std::to_string(pick(5, low ? 200 : 900)));
  }
  table.SetCell(ColStartPressure, 1, tieIn);
  return table;
}

}  // namespace

void ReportTest::figuresReadBack_data() {
  QTest::addColumn<int>("category");
  QTest::addColumn<QString>("tieIn");
  QTest::addColumn<bool>("noise");
  QTest::addColumn<unsigned>("seed");
  for (unsigned seed : {1u, 2u, 3u}) {
    QTest::addRow("высокое, %u", seed) << int(NetworkCategory::High) << "0,6" << false << seed;
    QTest::addRow("среднее, %u", seed)
        << int(NetworkCategory::Medium) << "0,3" << (seed == 2) << seed;
    QTest::addRow("низкое, %u", seed) << int(NetworkCategory::Low) << "3000" << (seed == 3) << seed;
  }
}

// Every figure the document adds, read back from the PDF and checked
// against the formulas; the pipe list against sums of the table; the dead
// ends against routes traced here.
void ReportTest::figuresReadBack() {
  QFETCH(int, category);
  QFETCH(QString, tieIn);
  QFETCH(bool, noise);
  QFETCH(unsigned, seed);
  std::mt19937 random(seed * 7919 + static_cast<unsigned>(category));
  const auto networkCategory = static_cast<NetworkCategory>(category);
  CalcTable table = RandomNetwork(random, networkCategory, tieIn.toStdString());
  RecalculateLoaded(table, networkCategory, noise);
  const DtxtHeader calculation{"случайная сеть", std::to_string(category), tieIn.toStdString()};
  const QString pdf = WritePdf({calculation, noise, QDate(2026, 12, 16)}, table, "figures.pdf");
  QString text = DocumentText(pdf);
  const qsizetype pipes = text.indexOf("Ведомость труб");
  const qsizetype deadEnds = text.indexOf("Тупиковые узлы");
  const qsizetype scheme = text.indexOf("Расчетная схема", deadEnds);
  QVERIFY(pipes > 0 && deadEnds > pipes);
  const QString hydraulic = text.left(pipes);
  const QString pipeList = text.mid(pipes, deadEnds - pipes);
  const QString deadEndList = text.mid(deadEnds, scheme > 0 ? scheme - deadEnds : -1);

  const bool quadratic = networkCategory != NetworkCategory::Low;
  const auto number = [](const QString& text) {
    return QString(text).replace(',', '.').toDouble();
  };
  const auto cell = [&](int col, int row) { return std::string(table.Cell(col, row)); };
  const int rows = table.RowCount() - 2;  // the last row is the empty one the table grew by

  // The hydraulic table: a line per row with a loss; Рн and Рк as the grid's.
  const QRegularExpression line(
      "(?:^|\\n) *(\\d+) +\\d+ +\\d+ +[\\d,]+ +[\\d,]+ +"
      "((?:ПЭ 100 SDR [\\d,]+ |Ду\\d+ )[\\d,]+×[\\d,]+(?: б/у)?) +"
      "([\\d,]+) +([\\d,]+|шум|нет давления) +([\\d,]+|шум|нет давления) +([\\d,]+) +"
      "([\\d,]+) +([\\d,]+)");
  std::map<int, QRegularExpressionMatch> printed;
  for (auto match = line.globalMatch(hydraulic); match.hasNext();) {
    const auto found = match.next();
    printed[found.captured(1).toInt()] = found;
  }
  int checked = 0;
  for (int row = 1; row <= rows; ++row) {
    const std::string start = cell(ColStartPressure, row);
    const bool markerStart = start == "шум" || start == "нет давления";
    const double q = *ReadNumber(cell(ColFlow, row));
    const double l = *ReadNumber(cell(ColLength, row));
    const double d = *ReadNumber(cell(ColDiameter, row));
    const Recomputed expected = Recompute(q, l, d, RoughnessOf(cell(ColMaterial, row)),
                                          markerStart ? -0.1 : *ReadNumber(start), quadratic);
    if (std::isnan(expected.loss)) continue;  // no pressure left: nothing to print
    const QString where = QString("row %1").arg(row);
    QVERIFY2(printed.count(row), qPrintable(where + " is missing\n" + hydraulic));
    const auto& found = printed[row];
    QCOMPARE(found.captured(2).toStdString(),
             DesignationOf(cell(ColMaterial, row), cell(ColDiameter, row)).text +
                 (cell(ColMaterial, row) == "б/у сталь" ? " б/у" : ""));
    QCOMPARE(found.captured(4), QString::fromStdString(start));
    QCOMPARE(found.captured(5), QString::fromStdString(cell(ColEndPressure, row)));
    QVERIFY2(std::abs(number(found.captured(3)) - d) < 0.006, qPrintable(where));
    // ΔP and ΔP/L to the pressures' precision: whole kPa where the pressures
    // carry a hundredth of MPa, a hundredth of Pa in Pa.
    const double half = quadratic ? 0.51 : 0.0051;
    const double loss = quadratic ? expected.loss * 1000 : expected.loss;
    QVERIFY2(std::abs(number(found.captured(6)) - loss) <= half + loss * 1e-12,
             qPrintable(where + ": ΔP " + found.captured(6) + " against " + QString::number(loss)));
    const double specific = quadratic ? loss * 1000 / l : loss / l;
    QVERIFY2(std::abs(number(found.captured(7)) - specific) <= half + specific * 1e-12,
             qPrintable(where + ": ΔP/L " + found.captured(7)));
    QVERIFY2(std::abs(number(found.captured(8)) - expected.velocity) <= 0.0051,
             qPrintable(where + ": v " + found.captured(8)));
    ++checked;
  }
  QVERIFY(checked > 0);

  // The pipe list: segments and metres by material and diameter.
  std::map<std::pair<std::string, std::string>, std::pair<int, double>> sums;
  std::map<std::string, std::pair<int, double>> byMaterial;
  double total = 0;
  for (int row = 1; row <= rows; ++row) {
    const double l = *ReadNumber(cell(ColLength, row));
    auto& group = sums[{cell(ColMaterial, row), cell(ColDiameter, row)}];
    ++group.first;
    group.second += l;
    ++byMaterial[cell(ColMaterial, row)].first;
    byMaterial[cell(ColMaterial, row)].second += l;
    total += l;
  }
  const auto amount = [](double value) {
    QString text = QString::fromStdString(FormatFixed(value, 2));
    if (text.endsWith(",00")) text.chop(3);
    return text;
  };
  for (const auto& [key, sum] : sums) {
    const PipeDesignation pipe = DesignationOf(key.first, key.second);
    const QString expected =
        QString::fromStdString(key.first + " +" + pipe.text + " +") +
        QRegularExpression::escape(
            QString::fromUtf8(pipe.standard.data(), static_cast<qsizetype>(pipe.standard.size()))) +
        QString(" +%1 +%2").arg(sum.first).arg(amount(sum.second));
    QVERIFY2(QRegularExpression("\\n *" + expected + " *\\n").match(pipeList).hasMatch(),
             qPrintable(expected + "\n" + pipeList));
  }
  for (const auto& [material, sum] : byMaterial) {
    const QString expected = "Итого: " + QString::fromStdString(material) +
                             QString(" +%1 +%2").arg(sum.first).arg(amount(sum.second));
    QVERIFY2(QRegularExpression(expected).match(pipeList).hasMatch(), qPrintable(expected));
  }
  QVERIFY(QRegularExpression(QString("Всего +%1 +%2").arg(rows).arg(amount(total)))
              .match(pipeList)
              .hasMatch());

  // The dead ends: each with its route and its length, traced here.
  std::set<std::string> starts;
  for (int row = 1; row <= rows; ++row) starts.insert(cell(ColStartNode, row));
  int deadEndCount = 0;
  for (int row = 1; row <= rows; ++row) {
    if (starts.count(cell(ColEndNode, row))) continue;
    ++deadEndCount;
    QStringList nodes = {QString::fromStdString(cell(ColEndNode, row))};
    double length = 0;
    int segments = 0;
    for (int at = row; at > 0; ++segments) {
      length += *ReadNumber(cell(ColLength, at));
      const std::string from = cell(ColStartNode, at);
      nodes.prepend(QString::fromStdString(from));
      int source = 0;
      if (from != "1") {
        for (int k = at - 1; k >= 1 && source == 0; --k) {
          if (cell(ColEndNode, k) == from) source = k;
        }
      }
      at = source;
    }
    // A route of more than 20 segments is printed with its middle left out.
    const QString route = segments <= 20 ? nodes.join(" *→ *") : nodes.last();
    const QString expected = QString("\\n *%1 +%2 +[^\\n]*%3 +%4 ")
                                 .arg(nodes.last(), QString::number(row), route, amount(length));
    QVERIFY2(QRegularExpression(expected).match(deadEndList).hasMatch(),
             qPrintable(expected + "\n" + deadEndList));
  }
  QVERIFY(deadEndCount > 0);
}

// What a file may hold that the document must not print as something else:
// a tie-in line that row 1 contradicts, sums beyond the largest number,
// control characters, a route that starts away from the tie-in.
void ReportTest::whatAFileHoldsPrintsSoundly_data() {
  QTest::addColumn<QString>("what");
  QTest::addColumn<QStringList>("present");  // in the text, white space removed
  QTest::addColumn<QStringList>("absent");
  QTest::newRow("tie-in line against row 1")
      << "tie-in" << QStringList{"Давлениегазавточкеврезки:0,6МПа(давлениевточкеврезкиуказанокак0,3МПа,"
                                 "норасчетвыполненотдавлениявначалеучастка1)"}
      << QStringList{"Давлениегазавточкеврезки:0,3"};
  QTest::newRow("lengths whose sum overflows")
      << "overflow" << QStringList{"Итого>10³⁰⁸участков:3", "Всего3>10³⁰⁸", "1→2→3>10³⁰⁸"}
      << QStringList{"inf"};
  QTest::newRow("control characters")
      << "controls" << QStringList{"Поселок\\x08Заречный", "сталь\\x1B[31m", "\\x07"}
      << QStringList{"\x08", "\x1b", "\x07"};
  QTest::newRow("a route from a node nothing reaches")
      << "loose"
      << QStringList{"маршрутнеотточкиврезки:началовузле7,ккоторомунеподходитниодинучасток"}
      << QStringList{};
}

void ReportTest::whatAFileHoldsPrintsSoundly() {
  QFETCH(QString, what);
  QFETCH(QStringList, present);
  QFETCH(QStringList, absent);
  DtxtDocument document = SmallNetwork();
  if (what == "tie-in") document.header.tieIn = "0,3";
  if (what == "overflow") {
    for (const int row : {1, 2, 3}) document.table.SetCell(ColLength, row, std::string(308, '9'));
  }
  if (what == "controls") {
    document.header.name = "Поселок\bЗаречный";
    document.table.SetCell(ColMaterial, 2, "сталь\x1b[31m");
    document.table.SetCell(ColEndNode, 3, "4\a");
  }
  if (what == "loose") document.table.SetCell(ColStartNode, 3, "7");
  const ReportHeader header{document.header, false, QDate(2026, 12, 16)};
  const QString pdf = WritePdf(header, document.table, what + ".pdf");
  const QString text = DocumentText(pdf);
  QVERIFY2(!text.startsWith("failed"), qPrintable(text));
  if (what == "controls") {
    const QString info = Run("pdfinfo", {pdf});
    QVERIFY2(info.contains("Поселок\\x08Заречный") && !info.contains('\b'), qPrintable(info));
  }
  const QString flat = Unwrapped(text);
  for (const QString& part : present) QVERIFY2(flat.contains(part), qPrintable(part + "\n" + text));
  for (const QString& part : absent) QVERIFY2(!text.contains(part), qPrintable(part));
}

// The first section names the method and prints the constants and the gas
// the table was calculated with.
void ReportTest::methodSectionFollowsTheMethod_data() {
  QTest::addColumn<bool>("refined");
  QTest::addColumn<QStringList>("present");  // white space removed
  QTest::addColumn<QStringList>("absent");
  QTest::newRow("program's") << false << QStringList{"Методика:Методикапрограммы",
                                                     "Re=0,0354·Q",
                                                     "ν=1,4·10",
                                                     "ρ=0,78",
                                                     "+0,1МПа",
                                                     "π=3,14",
                                                     "Упрощенияметодикипрограммы"}
                             << QStringList{"1/(9π)",
                                            "Уточненнаяметодика:", "Наружныйдиаметр×толщинастенки"};
  QTest::newRow("refined") << true
                           << QStringList{"Методика:МетодикаСП42-101-2003(уточненная)",
                                          "Re=1/(9π)·Q",
                                          "ν=14,3·10",
                                          "ρ=0,73",
                                          "+0,101325МПа",
                                          "πточное",
                                          "Уточненнаяметодика:",
                                          "5057×3,550,0ГОСТ10704-91",
                                          "2533,5×3,227,1ГОСТ3262-75"}
                           << QStringList{"Re=0,0354", "ν=1,4·10", "Упрощенияметодикипрограммы"};
}

void ReportTest::methodSectionFollowsTheMethod() {
  QFETCH(bool, refined);
  QFETCH(QStringList, present);
  QFETCH(QStringList, absent);
  DtxtDocument document = SmallNetwork();
  ReportHeader header{document.header, false, QDate(2026, 12, 16)};
  if (refined) {
    header.settings.SetMethod(CalcMethod::Refined);
    header.settings.Set("density", "0,73");
  }
  const QString flat =
      Unwrapped(DocumentText(WritePdf(header, document.table, refined ? "sp.pdf" : "program.pdf")));
  for (const QString& part : present) QVERIFY2(flat.contains(part), qPrintable(part));
  for (const QString& part : absent) QVERIFY2(!flat.contains(part), qPrintable(part));
}

void ReportTest::deadEndsAgainstTheRequiredPressure_data() {
  QTest::addColumn<QString>("required");
  QTest::addColumn<QStringList>("present");  // white space removed
  QTest::addColumn<QStringList>("absent");
  QTest::newRow("none") << QString()
                        << QStringList{"Вывод:Требуемоедавлениевтупиковыхузлахнезадано;проверка"
                                       "невыполнялась."}
                        << QStringList{"Запас,", "Требуемоедавлениевтупиковыхузлах—неменее"};
  QTest::newRow("kept") << "0,5"
                        << QStringList{"Требуемоедавлениевтупиковыхузлах—неменее0,50МПа.", "Запас,",
                                       "Вывод:Требуемоедавлениеобеспеченововсехтупиковыхузлах(2);"
                                       "наименьшийзапас—"}
                        << QStringList{"требуемоедавлениенеобеспечено"};
  QTest::newRow("not kept at one end")
      << "0,56"
      << QStringList{"Вывод:Требуемоедавлениенеобеспеченовузле«3»(тупиковыхузлов:2,изних"
                     "необеспечено:1).",
                     "требуемоедавлениенеобеспечено"}
      << QStringList{"обеспеченововсех"};
}

void ReportTest::deadEndsAgainstTheRequiredPressure() {
  QFETCH(QString, required);
  QFETCH(QStringList, present);
  QFETCH(QStringList, absent);
  DtxtDocument document = SmallNetwork();
  ReportHeader header{document.header, false, QDate(2026, 12, 16)};
  if (!required.isEmpty()) header.settings.Set(kRequiredKey, required.toStdString());
  const QString text = DocumentText(WritePdf(header, document.table, "check.pdf"));
  const QString flat = Unwrapped(text);
  for (const QString& part : present) QVERIFY2(flat.contains(part), qPrintable(part));
  for (const QString& part : absent) QVERIFY2(!flat.contains(part), qPrintable(part));
  if (required == "0,56") {
    // Node 3 ends at 0,54 MPa: about 18 kPa short, in the margin column.
    QVERIFY2(QRegularExpression("(^|\\n) *3 +2 +1 ?→ ?2 ?→ ?3 .* 0,54 .* 0,56 +-1\\d,\\d\\d ")
                 .match(text)
                 .hasMatch(),
             qPrintable(text));
  }
}

// Past a noisy segment the pass does not go: the rows there say so rather
// than that the gas is not enough.
void ReportTest::rowsPastANoisySegmentAreNotCalculated() {
  CalcTable table;
  table.ResetToStartUp();
  table.SetCategoryHeaders(NetworkCategory::Medium);
  table.SetRowCount(4);
  const char* const rows[3][8] = {
      {"1", "2", "500", "10", "полиэтилен", "147,2", "0,3", ""},
      {"2", "3", "400", "10", "полиэтилен", "20", "", ""},  // noisy
      {"3", "4", "10", "10", "полиэтилен", "58,2", "", ""},
  };
  for (int row = 1; row <= 3; ++row) {
    table.SetCell(ColNo, row, std::to_string(row));
    for (int col = 1; col < ColCount; ++col) table.SetCell(col, row, rows[row - 1][col - 1]);
  }
  RecalculateLoaded(table, NetworkCategory::Medium, true);
  QCOMPARE(table.Cell(ColEndPressure, 3), std::string_view("нет давления"));
  const DtxtHeader calculation{.name = "Шум", .category = "1", .tieIn = "0,3"};
  const ReportHeader header{calculation, true, QDate(2026, 12, 16)};
  // In the order the text is painted, each cell's lines one after another.
  const QString painted =
      Unwrapped(Run("pdftotext", {"-raw", WritePdf(header, table, "noise.pdf"), "-"}));
  // The dead-end table's node 4 says why; the hydraulic table's narrow
  // column says «не рассч.», and its legend why.
  QCOMPARE(painted.count("нерассчитано(вышепосетиучасток«шум»)"), 1);
  QCOMPARE(painted.count("нерассч."), 2);
  QVERIFY(
      painted.contains("нерассч.—нерассчитано:вышепосетиучасток«шум»,давлениезанимне"
                       "рассчитывается"));
}

namespace {

// The small network with every field of the document's data filled in.
ReportHeader FilledIn(const DtxtDocument& document) {
  ReportHeader header{document.header, false, QDate(2026, 12, 16)};
  header.settings.SetText(kDesignationKey, "045-2026-ГСН.ГР");
  header.settings.SetText(kObjectKey, "Газоснабжение пос. Заречный");
  header.settings.SetText(kStageKey, "П");
  header.settings.SetText(kDateKey, "16.06.2026");
  header.settings.SetText(kSourceKey,
                          "Точка подключения: ПЭ 160, ул. Лесная\nТУ № 12-345 от 01.11.2026");
  header.signers = {.organisation = "ООО «Газпроект»",
                    .developer = "Иванов",
                    .checker = "Петров",
                    .normControl = "Сидорова",
                    .chiefEngineer = "Кузнецов"};
  return header;
}

}  // namespace

void ReportTest::sheetsCarryTheDocumentsData() {
  const DtxtDocument document = SmallNetwork();
  const QString pdf = WritePdf(FilledIn(document), document.table, "filled.pdf");
  const int pages = Pages(pdf);
  QCOMPARE(pages, 4);
  const auto has = [](const QString& text, const QStringList& parts) {
    for (const QString& part : parts) {
      if (!Unwrapped(text).contains(Unwrapped(part))) return part;
    }
    return QString();
  };
  // The title sheet: no title block, the data and who signs.
  QCOMPARE(TitleBlockText(pdf, 1), QString());
  QCOMPARE(has(PageText(pdf, 1),
               {"ООО «Газпроект»", "Газоснабжение пос. Заречный",
                "Гидравлический расчет газопровода", "№Поселок Заречный", "045-2026-ГСН.ГР",
                "Стадия П", "Главный инженер проекта", "Кузнецов", "Иванов", "2026"}),
           QString());
  // Form 5: every graph of the block filled, the date as month and year.
  // (The document's name runs over lines of its cell, beside others.)
  QCOMPARE(has(TitleBlockText(pdf, 2),
               {"045-2026-ГСН.ГР", "Гидравлический расчет", "Заречный", "ООО «Газпроект»", "Иванов",
                "Петров", "Сидорова", "Кузнецов", "06.26", "Стадия", "Листов", "П"}),
           QString());
  QVERIFY(NumberedSheet(pdf, 2, pages));
  // Form 6: the designation and the sheet's number.
  QCOMPARE(has(TitleBlockText(pdf, 3), {"045-2026-ГСН.ГР", "Лист"}), QString());
  QVERIFY(NumberedSheet(pdf, 3, pages));
  QVERIFY(!TitleBlockText(pdf, 3).contains("Иванов"));
  // Form 3 on the scheme: the object, the calculation and the image.
  QCOMPARE(has(TitleBlockText(pdf, 4),
               {"045-2026-ГСН.ГР", "Газоснабжение пос. Заречный", "Поселок Заречный",
                "Расчетная схема", "Иванов", "Кузнецов", "ООО «Газпроект»"}),
           QString());
  QVERIFY(NumberedSheet(pdf, 4, pages));
  // The source data in the text, line by line.
  const QString text = DocumentText(pdf);
  QVERIFY(text.contains("Исходные данные для расчета:"));
  QVERIFY(
      QRegularExpression("Точка подключения: ПЭ 160, ул. Лесная *\\n *ТУ № 12-345 от 01.11.2026")
          .match(text)
          .hasMatch());
  QVERIFY(text.contains("Дата расчета: 16.06.2026"));
}

void ReportTest::emptyDocumentDataLeavesEmptyCells() {
  const DtxtDocument document = SmallNetwork();
  ReportHeader header{document.header, false, QDate(2026, 12, 16)};
  const QString pdf = WritePdf(header, document.table, "empty-data.pdf");
  // Nothing but the forms' own words, the document's name and the numbers:
  // no placeholder stands in for what is not given.
  const QSet<QString> forms = {"Изм.",    "Кол.уч.", "Лист", "№",      "док.", "Подп.",  "Дата",
                               "Разраб.", "Пров.",   "Н.",   "контр.", "ГИП",  "Стадия", "Листов"};
  const QString name = "Гидравлический расчет газопровода - №Поселок Заречный";
  for (const int page : {2, 3}) {
    QString block = TitleBlockText(pdf, page);
    block.replace(QRegularExpression("\\s+"), " ");
    for (const QString& word : name.split(' ')) block.remove(word);
    for (const QString& word : block.split(' ', Qt::SkipEmptyParts)) {
      QVERIFY2(forms.contains(word) || QRegularExpression("^\\d+$").match(word).hasMatch(),
               qPrintable(QString("page %1: %2").arg(page).arg(word)));
    }
  }
  // The title sheet: the document's name and the year of printing only.
  QString title = PageText(pdf, 1).simplified();
  QCOMPARE(title, QString("Гидравлический расчет газопровода №Поселок Заречный 2026"));
}

void ReportTest::schemeTakesTheSmallestSheetThatHoldsIt() {
  // A chain of `segments` steel segments: its scheme one row, as wide as it
  // is long; or a star of them out of one node, one column as high.
  const auto network = [](int segments, bool star) {
    CalcTable table;
    table.ResetToStartUp();
    table.SetRowCount(segments + 1);
    for (int row = 1; row <= segments; ++row) {
      const std::string number = std::to_string(row);
      const std::string cells[] = {number,
                                   star ? "1" : number,
                                   std::to_string(row + 1),
                                   "40",
                                   "100",
                                   "сталь",
                                   "50",
                                   row == 1 ? "0,3" : "",
                                   ""};
      for (int col = 0; col < ColCount; ++col) table.SetCell(col, row, cells[col]);
    }
    RecalculateLoaded(table, NetworkCategory::Medium, false);
    return table;
  };
  // Sheet sizes in points, by page.
  const auto sizes = [](const QString& pdf) {
    QStringList found;
    const QString info = Run("pdfinfo", {"-f", "1", "-l", "999", pdf});
    for (auto match = QRegularExpression("Page +\\d+ size: +(\\d+) x (\\d+)").globalMatch(info);
         match.hasNext();) {
      const auto size = match.next();
      found << size.captured(1) + "x" + size.captured(2);
    }
    return found;
  };
  const QString a4 = "595x842";
  const QString a3Across = "1191x842";
  const QString a3Upright = "842x1191";
  struct Case {
    int segments;
    QString format;  // of the scheme's sheets
    bool oneSheet;
    bool folded;  // into bands that break at letters
    bool star = false;
  };
  for (const Case& c :
       {Case{1, a4, true, false}, Case{6, a3Across, true, false}, Case{30, a3Upright, true, true},
        Case{150, a3Across, false, true}, Case{120, a3Across, false, false, true}}) {
    const QString pdf = WritePdf({{"цепь", "1", "0,3"}, false, QDate(2026, 12, 16)},
                                 network(c.segments, c.star), "chain.pdf");
    const QStringList all = sizes(pdf);
    // The title sheet, then the text, on A4, and the scheme on its own
    // sheets: from the first larger one, or the last.
    int schemeFrom = static_cast<int>(all.size()) - 1;
    for (int page = 1; page < all.size(); ++page) {
      if (all[page] != a4) {
        schemeFrom = page;
        break;
      }
    }
    for (int page = 0; page < schemeFrom; ++page) QCOMPARE(all[page], a4);
    const int sheets = static_cast<int>(all.size()) - schemeFrom;
    QVERIFY2(c.oneSheet ? sheets == 1 : sheets >= 2, qPrintable(all.join(' ')));
    const QString drawing =
        Run("pdftotext", {"-raw", "-f", QString::number(schemeFrom + 1), pdf, "-"});
    QCOMPARE(drawing.contains(QString::fromUtf8("продолжение у той же буквы")), c.folded);
    if (c.folded) {
      // The first breaks' letters at both ends, «А» in the legend too.
      const auto count = [&](const char* letter) {
        int found = 0;
        const QRegularExpression alone(QString::fromUtf8("(^|\\s)%1(?=\\s|$)").arg(letter));
        for (auto match = alone.globalMatch(drawing); match.hasNext(); match.next()) ++found;
        return found;
      };
      QVERIFY2(count("А") >= 3 && count("Б") >= 2, qPrintable(drawing));
    }
    for (int sheet = 0; sheet < sheets; ++sheet) {
      QCOMPARE(all[schemeFrom + sheet], c.format);
      // A sheet of a cut star names the sheets before and after it; the
      // bands of a folded chain are joined by their letters.
      if (c.folded) continue;
      const int page = schemeFrom + sheet + 1;
      // In the order it is drawn, so that the label reads as one.
      const QString shown = Run("pdftotext", {"-raw", "-f", QString::number(page), "-l",
                                              QString::number(page), pdf, "-"});
      if (sheets == 1) QVERIFY(!shown.contains("см. лист"));
      if (sheet > 0)
        QVERIFY2(shown.contains(QString("см. лист %1").arg(page - 1)), qPrintable(shown));
      if (sheet + 1 < sheets) {
        QVERIFY2(shown.contains(QString("см. лист %1").arg(page + 1)), qPrintable(shown));
      }
    }
  }
}

}  // namespace gascalc

QTEST_MAIN(gascalc::ReportTest)
#include "ReportTest.moc"
