// The main window's size and the grid's: fitted to the table, crowded, on
// the screen, maximised.
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "CalcGrid.h"
#include "DtxtFile.h"
#include "MainWindow.h"
#include "Sizing.h"
#include "StatusPanels.h"
#include "UserInput.h"
#include "WindowFixture.h"

namespace gascalc::ui {

class MainWindowSizingTest : public QObject {
  Q_OBJECT

 private slots:
  void sizingOfTheWindow();
  void maximising();
  void leastSizeIsTheLaidOutSize();
  void windowStaysOnTheScreen();
  void gridEndsAboveTheLegend();
  void crowdedGrid();
};

void MainWindowSizingTest::sizingOfTheWindow() {
  Window window = OpenWindow();
  MainWindow& form = *window.form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QCOMPARE(form.Controls().grid->geometry(), QRect(16, 152, 664, 41));
  QCOMPARE(form.WindowWidth(), 705);
  QCOMPARE(form.Controls().legendPanel->y(), form.centralWidget()->height() - 105);
  QCOMPARE(form.Controls().statusBar->geometry().bottom(), form.centralWidget()->height() - 1);

  // A window 371 high leaves a grid of 41 room 10. A row grown then finds no
  // room: the grid is crowded, widens for its scroll bar and keeps its height.
  form.SetWindowHeight(371);
  QCOMPARE(form.WindowHeight(), 371);
  Door(form).SetCell(ColEndPressure, 1, "0,57");
  QTRY_COMPARE(form.Table().RowCount(), 3);
  QCOMPARE(form.GridCrowded(), 1);
  QCOMPARE(form.Controls().grid->size(), QSize(686, 41));
  QCOMPARE(form.WindowWidth(), 705);
  // The next size change clears the flag, fits nothing and sets the width
  // after the grid.
  form.SetWindowHeight(372);
  QCOMPARE(form.GridCrowded(), 0);
  QCOMPARE(form.Controls().grid->size(), QSize(686, 41));
  QCOMPARE(form.WindowWidth(), 727);
  // At 392 the room is 31: the grid gets all six rows and the window its width.
  Door(form).SetRowCount(6);
  form.SetWindowHeight(392);
  QCOMPARE(form.Controls().grid->size(), QSize(664, FittedGridHeight(6)));
  QCOMPARE(form.WindowWidth(), 705);

  // However many rows, the grid stays on the screen and scrolls.
  Door(form).SetRowCount(5000);
  form.FitGrid();
  QVERIFY(form.Controls().grid->height() < form.screen()->availableGeometry().height());

  // A reset brings back the size the window was created with.
  form.SetWindowHeight(form.InitialHeight() + 40);
  form.ResetWindow();
  QCOMPARE(form.WindowHeight(), form.InitialHeight());
  QCOMPARE(form.WindowWidth(), 705);
}

// A drag can make the window larger, never smaller than the program laid it
// out: its least size follows the grid as the table grows, and a reset.
void MainWindowSizingTest::leastSizeIsTheLaidOutSize() {
  Window window = OpenWindow();
  MainWindow& form = *window.form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  const QSize start = form.size();
  QCOMPARE(form.minimumSize(), start);
  QCOMPARE(form.WindowWidth(), 705);
  form.resize(300, 18);  // as a drag of the corner would ask
  QCOMPARE(form.size(), start);

  // Each size the program gives the window, as for a grid that grew, is
  // its least from then on.
  form.SetWindowHeight(form.WindowHeight() + 60);
  QCOMPARE(form.height(), start.height() + 60);
  QCOMPARE(form.minimumSize(), form.size());
  // Taller is the user's to make; the width follows the grid as before.
  form.resize(form.width(), form.height() + 50);
  QCOMPARE(form.height(), form.minimumHeight() + 50);

  form.ResetWindow();
  QCOMPARE(form.minimumSize(), start);
}

// The window maximises like any other: no fixed size keeps the window
// manager from it, the bottom controls follow, and it comes back as it was.
void MainWindowSizingTest::maximising() {
  Window window = OpenWindow("12");
  MainWindow& form = *window.form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QVERIFY(form.minimumSize() != form.maximumSize());
  const QSize before = form.size();
  form.showMaximized();
  const QRect screen = form.screen()->availableGeometry();
  QTRY_COMPARE(form.frameGeometry().size(), screen.size());
  QCOMPARE(form.Controls().statusBar->geometry().bottom(), form.centralWidget()->height() - 1);
  QCOMPARE(form.Controls().legendPanel->y(), form.centralWidget()->height() - 105);
  form.showNormal();
  QTRY_COMPARE(form.size(), before);
}

void MainWindowSizingTest::windowStaysOnTheScreen() {
  QTemporaryDir dir;
  const QString path = dir.filePath("long.dtxt");
  {
    CalcTable table;
    table.ResetToStartUp();
    table.SetRowCount(300);
    for (int row = 1; row < 300; ++row) table.SetCell(ColNo, row, std::to_string(row));
    table.SetCell(ColEndPressure, 299, " ");
    SaveDtxtFile(path, {.name = "long", .category = "0", .tieIn = "0,6"}, table);
  }
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  window.dialogs->confirmAnswers << true;
  window.dialogs->openAnswers << path;
  form.Load();
  Settle();
  Settle();
  const QRect screen = form.screen()->availableGeometry();
  QVERIFY2(screen.contains(form.frameGeometry()),
           qPrintable(QString("%1,%2 %3x%4")
                          .arg(form.frameGeometry().x())
                          .arg(form.frameGeometry().y())
                          .arg(form.frameGeometry().width())
                          .arg(form.frameGeometry().height())));
  // The grid ends above the legend, which stays inside the window.
  QVERIFY(GridTop + form.Controls().grid->height() <= form.Controls().legendPanel->y());
  QVERIFY(form.Controls().legendPanel->geometry().bottom() < form.centralWidget()->height());
  // The scroll bar shows and covers no cell: the last column ends left of it,
  // and the window holds the whole grid.
  QVERIFY(form.Controls().grid->verticalScrollBar()->isVisible());
  const int lastColumnRight = form.Controls().grid->columnViewportPosition(ColEndPressure) +
                              form.Controls().grid->columnWidth(ColEndPressure);
  QVERIFY2(lastColumnRight <= form.Controls().grid->viewport()->width(),
           qPrintable(QString("column 8 ends at %1, the cells end at %2")
                          .arg(lastColumnRight)
                          .arg(form.Controls().grid->viewport()->width())));
  QVERIFY(form.Controls().grid->geometry().right() < form.centralWidget()->width());
  // The loaded last row, blank marker and all, grows the table once it is painted.
  QCOMPARE(form.Table().RowCount(), 300);
  form.Controls().grid->scrollToBottom();
  Settle();
  QTRY_COMPARE(form.Table().RowCount(), 301);
}

// A grid taller than the window can grow to (at the screen's bottom, or
// given a frame by the window manager after it was fitted) ends where the
// legend starts once the grid is painted, and its last row scrolls into
// sight above the legend.
void MainWindowSizingTest::gridEndsAboveTheLegend() {
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  TableDoor table = Door(form);
  table.SetNumberedRows(300);
  Settle();
  CalcGrid* grid = form.Controls().grid;
  const int screenHeight = form.screen()->availableGeometry().height();
  grid->resize(grid->width(), screenHeight);  // as a fit made without the frame leaves it
  Settle();
  QCOMPARE(form.WindowHeight(), screenHeight);
  QCOMPARE(GridTop + grid->height(), form.Controls().legendPanel->y());
  grid->scrollToBottom();
  Settle();
  const QRect lastRow = grid->visualRect(IndexOf(form, ColNo, 299));
  QVERIFY(grid->viewport()->rect().contains(lastRow));
}

void MainWindowSizingTest::crowdedGrid() {
  // The window made 525 high: growth from 9 to 10 rows finds room 31, from
  // 10 to 11 rows room 12.
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  form.SetWindowHeight(525);
  QCOMPARE(form.WindowHeight(), 525);
  TableDoor table = Door(form);
  table.SetNumberedRows(9);
  form.FitGrid();
  RunPass(form);
  QCOMPARE(form.Controls().grid->height(), FittedGridHeight(9));

  table.SetCell(ColEndPressure, 8, "1");
  RunPass(form);  // shows the rows; the pass empties row 8's result
  table.SetCell(ColEndPressure, 8, "1");
  form.Controls().grid->scrollToBottom();
  form.Controls().grid->viewport()->update();
  Settle();
  QTRY_COMPARE(table.RowCount(), 10);
  QCOMPARE(form.GridCrowded(), 0);
  QCOMPARE(form.Controls().grid->size(), QSize(664, 193));

  table.SetCell(ColEndPressure, 9, " ");
  form.Controls().grid->scrollToBottom();
  form.Controls().grid->viewport()->update();
  Settle();
  QTRY_COMPARE(table.RowCount(), 11);
  QCOMPARE(form.GridCrowded(), 1);
  QCOMPARE(form.Controls().grid->size(), QSize(686, 193));
  QCOMPARE(form.WindowHeight(), 525);  // the grid's bottom is above the legend
}

}  // namespace gascalc::ui

QTEST_MAIN(gascalc::ui::MainWindowSizingTest)
#include "MainWindowSizingTest.moc"
