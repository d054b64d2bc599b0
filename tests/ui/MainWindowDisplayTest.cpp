// What the main window shows: hints, cell colours, the header row, the row
// the table grows by after a paint, and the legend.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

#include "CalcGrid.h"
#include "Colours.h"
#include "ColumnHints.h"
#include "MainWindow.h"
#include "MenuAccelerators.h"
#include "StatusPanels.h"
#include "UserInput.h"
#include "WindowFixture.h"

namespace gascalc::ui {

class MainWindowDisplayTest : public QObject {
  Q_OBJECT

 private slots:
  void hints();
  void hintsFitTheirPanel();
  void oneRowPerResult();
  void rowsOfTheDesignHeightInEveryStyle();
  void growthAfterLoad();
  void fixedRowDrawnLikeCells();
  void cellPixels();
  void legend();
};

void MainWindowDisplayTest::hints() {
  for (const auto& [category, start] : {std::pair{0, "Давление газа в начале участка Рн, МПа"},
                                        std::pair{2, "Давление газа в начале участка Рн, Па"}}) {
    Window window = OpenReadyWindow(category, category == 2 ? "3000" : "0,6");
    MainWindow& form = *window.form;
    Click(form, ColStartPressure, 1);
    QCOMPARE(form.Controls().hintBar->PanelText(0), QString(start));
    Click(form, ColFlow, 1);
    QCOMPARE(form.Controls().hintBar->PanelText(0), QString("Расход газа на участке, м3/ч"));
  }
  QCOMPARE(QString::fromUtf8(ColumnHint(ColEndPressure, NetworkCategory::Low).data()),
           QString("Давление газа в конце участка Рк, Па"));
  QVERIFY(ColumnHint(ColEndPressure, NetworkCategory::None).empty());
}

// Every hint reads whole in its panel at the design width.
void MainWindowDisplayTest::hintsFitTheirPanel() {
  Window window = MakeWindow();
  MainWindow& form = *window.form;
  QStringList hints;
  for (const auto category :
       {NetworkCategory::High, NetworkCategory::Medium, NetworkCategory::Low}) {
    const std::string_view hint = CategoryHint(category);
    hints << QString::fromUtf8(hint.data(), static_cast<qsizetype>(hint.size()));
  }
  for (const auto category : {NetworkCategory::High, NetworkCategory::Low}) {
    for (int col = 0; col < ColCount; ++col) {
      const std::string_view hint = ColumnHint(col, category);
      hints << QString::fromUtf8(hint.data(), static_cast<qsizetype>(hint.size()));
    }
  }
  QLabel* panel = form.Controls().hintBar->findChildren<QLabel*>().front();
  for (const QString& hint : hints) {
    form.Controls().hintBar->SetPanelText(0, hint);
    const int needed = QFontMetrics(panel->font()).horizontalAdvance(hint);
    QVERIFY2(needed <= panel->contentsRect().width(),
             qPrintable(QString("%1 px for %2 px: %3")
                            .arg(needed)
                            .arg(panel->contentsRect().width())
                            .arg(hint)));
  }
}

// Every style draws the grid's rows at the design's height, a row and its
// line, whatever least height its header sections would take (Windows's are
// taller), so that the grid shows the rows it is laid out for.
void MainWindowDisplayTest::rowsOfTheDesignHeightInEveryStyle() {
  const QString own = QApplication::style()->name();
  const auto restore = qScopeGuard([&] { QApplication::setStyle(own); });
  for (const QString& style : QStyleFactory::keys()) {
    QApplication::setStyle(style);
    Window window = OpenReadyWindow();
    CalcGrid* grid = window.form->Controls().grid;
    QCOMPARE(grid->rowHeight(0), 19);
    QCOMPARE(grid->horizontalHeader()->height(), 19);
  }
}

void MainWindowDisplayTest::oneRowPerResult() {
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  TableDoor table = Door(form);
  QCOMPARE(table.RowCount(), 2);
  table.FillSegment(1, "100", "100", "сталь", "100");
  RunPass(form);
  Settle();
  Settle();
  QCOMPARE(table.RowCount(), 3);  // one row, however often the grid paints
  QCOMPARE(Cell(form, ColNo, 2), QString("2"));
  QCOMPARE(form.Table().NodeCounter(), 3);
  form.Controls().grid->viewport()->repaint();
  Settle();
  QTRY_COMPARE(table.RowCount(), 3);
}

void MainWindowDisplayTest::growthAfterLoad() {
  QTemporaryDir dir;
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  window.dialogs->saveAnswers << dir.filePath("a.dtxt");
  form.SaveAs();
  window.dialogs->confirmAnswers << true;
  window.dialogs->openAnswers << dir.filePath("a.dtxt");
  form.Load();
  Settle();
  QCOMPARE(window.dialogs->errors, QStringList());
  QCOMPARE(Cell(form, ColEndPressure, 1), QString(" "));
  QCOMPARE(form.Table().RowCount(), 3);  // the blank marker counts as a result
  QCOMPARE(form.Table().NodeCounter(), 3);
  Settle();
  QTRY_COMPARE(form.Table().RowCount(), 3);
}

// The header row is drawn as the grid draws fixed cells: green, its text 2
// pixels in from the left; an empty or blank header cell takes the colour
// rule like any other.
void MainWindowDisplayTest::fixedRowDrawnLikeCells() {
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  Door(form).SetCell(ColFlow, 0, " ");
  Door(form).SetCell(ColEndPressure, 0, "");
  RunPass(form);  // a pass, and the views told
  Settle();
  QHeaderView* header = form.Controls().grid->horizontalHeader();
  const QImage image = header->grab().toImage();
  const auto inside = [&](int col) {
    const int left = header->sectionViewportPosition(col);
    return image.pixelColor(left + header->sectionSize(col) - 4, header->height() - 4);
  };
  QCOMPARE(inside(ColLength), kFixedGreen);
  QCOMPARE(inside(ColFlow), kSilver);
  QCOMPARE(inside(ColEndPressure), kRed);
  // Right of the last column the header row is the grid's white, as the rows
  // below it, not the window's cream.
  const int end =
      header->sectionViewportPosition(ColEndPressure) + header->sectionSize(ColEndPressure);
  QVERIFY2(end + 2 < image.width(), "no room right of the last column");
  QCOMPARE(image.pixelColor(end + 2, header->height() / 2), kWhite);
  // "Q,м3/ч" starts at the cell's left, not in its middle.
  const int left = header->sectionViewportPosition(ColFlow);
  const int width = header->sectionSize(ColFlow);
  Door(form).SetCell(ColFlow, 0, "Q,м3/ч");
  header->viewport()->update();
  Settle();
  const QImage text = header->grab().toImage();
  int firstInk = -1;
  for (int x = left; x < left + width && firstInk < 0; ++x) {
    for (int y = 2; y < header->height() - 2; ++y) {
      if (qGray(text.pixel(x, y)) < 100) {
        firstInk = x - left;
        break;
      }
    }
  }
  QVERIFY2(firstInk >= 2 && firstInk <= 5, qPrintable(QString::number(firstInk)));
}

// What the user sees of the cells: the real view's pixels in each colour.
void MainWindowDisplayTest::cellPixels() {
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  Click(form, ColFlow, 1);
  Settle();
  const QImage image = form.Controls().grid->viewport()->grab().toImage();
  const auto colourAt = [&](int col, int row) {
    const QRect rect = form.Controls().grid->visualRect(IndexOf(form, col, row));
    return image.pixelColor(rect.center() + QPoint(8, 2));  // clear of the text and the focus frame
  };
  // The current cell is yellow under the style's focus frame.
  const QColor current = colourAt(ColFlow, 1);
  QVERIFY2(qAbs(current.hue() - kYellow.hue()) < 8 && current.saturation() > 200,
           qPrintable(current.name()));
  QCOMPARE(colourAt(ColLength, 1), kSilver);        // input missing
  QCOMPARE(colourAt(ColEndPressure, 1), kRed);      // result missing
  QCOMPARE(colourAt(ColNo, 1), kFixedGreen);        // the fixed column
  QCOMPARE(colourAt(ColStartPressure, 1), kWhite);  // an ordinary cell
}

void MainWindowDisplayTest::legend() {
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  QCOMPARE(CaptionOf(form.Controls().legendAction->text()), QString("Убрать легенду"));
  QVERIFY(form.Controls().legendPanel->isVisible());
  const QStringList captions = {"Показать Легенду", "Убрать Легенду", "Показать Легенду",
                                "Убрать Легенду"};
  for (int i = 0; i < captions.size(); ++i) {
    form.Controls().legendAction->trigger();
    QCOMPARE(CaptionOf(form.Controls().legendAction->text()), captions[i]);
    QCOMPARE(form.Controls().legendPanel->isVisible(), i % 2 == 1);
  }
  // A reset resets only the toggle's phase.
  form.Controls().legendAction->trigger();  // hidden, "Показать Легенду", phase 1
  window.dialogs->confirmAnswers << true;
  window.dialogs->promptAnswers << "2";
  form.NewCalculation();
  QCOMPARE(form.LegendState(), 0);
  QVERIFY(!form.Controls().legendPanel->isVisible());
  QCOMPARE(CaptionOf(form.Controls().legendAction->text()), QString("Показать Легенду"));
  form.Controls().legendAction->trigger();
  QVERIFY(!form.Controls().legendPanel->isVisible());
  form.Controls().legendAction->trigger();
  QVERIFY(form.Controls().legendPanel->isVisible());

  // The legend draws its four boxes in their colours.
  const QImage image = form.Controls().legendPanel->grab().toImage();
  QCOMPARE(image.pixelColor(6, 9), QColor(255, 255, 0));
  QCOMPARE(image.pixelColor(44, 22), QColor(255, 255, 0));
  QCOMPARE(image.pixelColor(45, 22), QColor(219, 254, 214));
  QCOMPARE(image.pixelColor(300, 15), QColor(192, 192, 192));
  QCOMPARE(image.pixelColor(20, 40), QColor(255, 0, 0));
  QCOMPARE(image.pixelColor(300, 40), QColor(255, 255, 255));
}

}  // namespace gascalc::ui

QTEST_MAIN(gascalc::ui::MainWindowDisplayTest)
#include "MainWindowDisplayTest.moc"
