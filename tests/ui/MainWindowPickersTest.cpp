// The pickers a click in the grid opens: start nodes, the material cycle,
// steel and polyethylene diameters; and a whole network entered with them.
#include <QAction>
#include <QListView>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include "CalcGrid.h"
#include "MainWindow.h"
#include "Pickers.h"
#include "StartNodePicker.h"
#include "UserInput.h"
#include "WindowFixture.h"

namespace gascalc::ui {

class MainWindowPickersTest : public QObject {
  Q_OBJECT

 private slots:
  void popupPositions();
  void startNodeListOnADeepRow();
  void startNodePicker();
  void materialCycleAndStamping();
  void steelDiameter();
  void polyethyleneDiameter();
  void rightClickShowsNothing();
  void wholeNetworkByMouseAndKeyboard();
};

// The start-node list opens at its laid-out place, or just low enough to
// leave the cell seen.
void MainWindowPickersTest::popupPositions() {
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  Door(form).SetCell(ColEndPressure, 1, "0,57");
  form.Controls().grid->viewport()->update();  // the paint appends row 2
  Settle();
  QTRY_COMPARE(form.Table().RowCount(), 3);
  Click(form, ColStartNode, 2);
  QWidget* menu = OpenPopup();
  QVERIFY(menu);
  const QPoint corner = form.frameGeometry().topLeft();
  const QRect cell = CellOnScreen(form, ColStartNode, 2);
  QCOMPARE(menu->x(), corner.x() + 74);
  QCOMPARE(menu->y(), std::max(corner.y() + 192 + 36, cell.bottom() + 1));
  ClosePopup();
}

// The start-node list on a deep row: no taller than the screen, clear of
// the clicked cell, scrolled to the nodes nearest the row.
void MainWindowPickersTest::startNodeListOnADeepRow() {
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  TableDoor table = Door(form);
  table.SetNumberedRows(300);
  RunPass(form);
  Settle();
  Click(form, ColStartNode, 250);
  auto* picker = qobject_cast<StartNodePicker*>(OpenPopup());
  QVERIFY(picker);
  const QRect screen = form.screen()->availableGeometry();
  QVERIFY(screen.contains(picker->geometry()));
  const QRect cell = CellOnScreen(form, ColStartNode, 250);
  QVERIFY2(!picker->geometry().intersects(cell), "the list covers the clicked cell");
  auto* list = picker->findChild<QListView*>();
  QVERIFY(list);
  QCOMPARE(list->currentIndex().data().toString(), QString("250"));
  QVERIFY(list->viewport()->rect().contains(list->visualRect(list->currentIndex())));
  QVERIFY(Pick("249"));
  QCOMPARE(Cell(form, ColStartNode, 250), QString("249"));
}

void MainWindowPickersTest::startNodePicker() {
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  TableDoor table = Door(form);
  table.SetRowCount(5);
  for (int row = 2; row <= 4; ++row) table.SetCell(ColNo, row, std::to_string(row));
  table.SetCell(ColEndPressure, 1, "0,57");
  RunPass(form);

  Click(form, ColStartNode, 1);
  QVERIFY(!OpenPopup());  // row 1 is offered nothing

  Click(form, ColStartNode, 4);
  QCOMPARE(Captions(OpenPopup()), QStringList({"1", "2", "3", "4"}));
  QVERIFY(Pick("2"));
  QCOMPARE(Cell(form, ColStartNode, 4), QString("2"));
  QCOMPARE(Cell(form, ColEndNode, 4), QString("5"));
  QCOMPARE(Cell(form, ColStartPressure, 4), Cell(form, ColEndPressure, 1));

  // The next click rebuilds the list; closing it picks nothing.
  Click(form, ColStartNode, 3);
  QCOMPARE(Captions(OpenPopup()), QStringList({"1", "2", "3"}));
  ClosePopup();
  QCOMPARE(Cell(form, ColStartNode, 3), QString());
}

void MainWindowPickersTest::materialCycleAndStamping() {
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  TableDoor table = Door(form);
  table.SetRowCount(7);
  for (int row = 2; row <= 6; ++row) table.SetCell(ColDiameter, row, "100");
  RunPass(form);

  const QStringList cycle = {"полиэтилен", "сталь", "б/у сталь", "полиэтилен"};
  for (const QString& material : cycle) {
    Click(form, ColMaterial, 3);
    QCOMPARE(Cell(form, ColMaterial, 3), material);
    QCOMPARE(Cell(form, ColDiameter, 3), QString());
  }
  QCOMPARE(form.MaterialStep(), 1);

  // At step 1 every click stamps "полиэтилен" and keeps the diameter.
  Click(form, ColLength, 6);
  QCOMPARE(Cell(form, ColMaterial, 6), QString("полиэтилен"));
  QCOMPARE(Cell(form, ColDiameter, 6), QString("100"));
  ClosePopup();
  Click(form, ColMaterial, 5);  // step 2
  QCOMPARE(Cell(form, ColMaterial, 5), QString("сталь"));
  Click(form, ColFlow, 2);
  QCOMPARE(Cell(form, ColMaterial, 2), QString("сталь"));
  Click(form, ColMaterial, 4);  // step 3 ends the stamping
  QCOMPARE(Cell(form, ColMaterial, 4), QString("б/у сталь"));
  QCOMPARE(form.MaterialStep(), 0);
  Click(form, ColFlow, 6);
  QCOMPARE(Cell(form, ColMaterial, 6), QString("полиэтилен"));  // left alone now

  // Tab into the material column counts as a click there.
  Click(form, ColLength, 2);
  Key(Qt::Key_Tab);
  QCOMPARE(form.Controls().grid->currentIndex(), IndexOf(form, ColMaterial, 2));
  QCOMPARE(Cell(form, ColMaterial, 2), QString("полиэтилен"));
  QCOMPARE(form.MaterialStep(), 1);
}

void MainWindowPickersTest::steelDiameter() {
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  Door(form).SetCell(ColMaterial, 1, "б/у сталь");
  Click(form, ColDiameter, 1);
  auto* menu = qobject_cast<QMenu*>(OpenPopup());
  QCOMPARE(menu, form.Controls().steelDiameterMenu);
  QCOMPARE(Captions(menu).size(), 14);
  // At its laid-out place, or just low enough to leave the cell seen.
  const QPoint corner = form.frameGeometry().topLeft();
  const QRect cell = CellOnScreen(form, ColDiameter, 1);
  QCOMPARE(menu->x(), corner.x() + 439);
  QCOMPARE(menu->y(), std::max(corner.y() + 192 + 18, cell.bottom() + 1));
  QVERIFY(Pick("100"));
  QCOMPARE(Cell(form, ColDiameter, 1), QString("100"));

  // An empty material offers nothing.
  Door(form).SetCell(ColMaterial, 1, "");
  Click(form, ColDiameter, 1);
  QVERIFY(!OpenPopup());
}

void MainWindowPickersTest::polyethyleneDiameter() {
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  Door(form).SetCell(ColMaterial, 1, "полиэтилен");
  Click(form, ColDiameter, 1);
  QCOMPARE(qobject_cast<QMenu*>(OpenPopup()), form.Controls().sdrMenu);
  QCOMPARE(Captions(OpenPopup()),
           QStringList({"для трубы SDR 9 ...", "для трубы SDR 11 ...", "для трубы SDR 17,6 ..."}));
  const QPoint at = OpenPopup()->pos();
  const QRect cell = CellOnScreen(form, ColDiameter, 1);
  QCOMPARE(at, QPoint(form.frameGeometry().x() + 439,
                      std::max(form.frameGeometry().y() + 192 + 18, cell.bottom() + 1)));
  QVERIFY(Pick("для трубы SDR 11 ..."));
  QCOMPARE(qobject_cast<QMenu*>(OpenPopup()), form.Controls().peDiameterMenu);
  QCOMPARE(OpenPopup()->pos(), at);
  QVERIFY(Pick("110"));
  QCOMPARE(Cell(form, ColDiameter, 1), QString("90,00"));
  QStringList ends;
  for (QMenu* menu : {form.Controls().steelDiameterMenu, form.Controls().sdrMenu,
                      form.Controls().peDiameterMenu}) {
    ends << menu->actions().first()->text() << menu->actions().last()->text();
  }
  QCOMPARE(ends, QStringList(
                     {"25", "400", "для трубы SDR 9 ...", "для трубы SDR 17,6 ...", "50", "315"}));

  // SDR 17,6 chosen, the diameter menu closed: the SDR stays, the cell too.
  Click(form, ColDiameter, 1);
  QVERIFY(Pick("для трубы SDR 17,6 ..."));
  ClosePopup();
  QCOMPARE(form.Pe().CurrentSdr, 17.6);
  QCOMPARE(Cell(form, ColDiameter, 1), QString("90,00"));
}

void MainWindowPickersTest::rightClickShowsNothing() {
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  Click(form, ColFlow, 1);
  const QModelIndex other = IndexOf(form, ColStartNode, 1);
  QTest::mouseClick(form.Controls().grid->viewport(), Qt::RightButton, {},
                    form.Controls().grid->visualRect(other).center());
  Settle();
  QVERIFY(!OpenPopup());
  QCOMPARE(form.Controls().grid->currentIndex(), IndexOf(form, ColFlow, 1));
}

void MainWindowPickersTest::wholeNetworkByMouseAndKeyboard() {
  // Three polyethylene rows, 110 mm SDR 11, 1500 m³/h over 2000 m: row 2
  // continues row 1, row 3 branches off at the tie-in point.
  Window window = OpenReadyWindow(0, "0,6");
  MainWindow& form = *window.form;
  const auto fillRow = [&](int row) {
    Click(form, ColFlow, row);
    Type("1500");
    Key(Qt::Key_Tab);
    Type("2000");
    if (row == 1) {
      Key(Qt::Key_Tab);  // into the material column: "полиэтилен", and the cycle stays there
    } else {
      Key(Qt::Key_Return);
    }
    Click(form, ColDiameter, row);  // stamps "полиэтилен" into this row too
    QVERIFY(Pick("для трубы SDR 11 ..."));
    QVERIFY(Pick("110"));
  };
  fillRow(1);
  QCOMPARE(Cell(form, ColEndPressure, 1), QString("0,53"));
  QCOMPARE(form.Table().RowCount(), 3);

  Click(form, ColStartNode, 2);
  QVERIFY(Pick("2"));
  fillRow(2);
  QCOMPARE(form.Table().RowCount(), 4);

  Click(form, ColStartNode, 3);
  QVERIFY(Pick("1"));
  fillRow(3);

  QCOMPARE(Cell(form, ColMaterial, 3), QString("полиэтилен"));
  QCOMPARE(Cell(form, ColEndNode, 3), QString("4"));
  QCOMPARE(Cell(form, ColEndPressure, 1), QString("0,53"));
  QCOMPARE(Cell(form, ColEndPressure, 2), QString("0,45"));
  QCOMPARE(Cell(form, ColEndPressure, 3), QString("0,53"));
  QCOMPARE(form.Table().RowCount(), 5);
  QCOMPARE(window.dialogs->errors, QStringList());
}

}  // namespace gascalc::ui

QTEST_MAIN(gascalc::ui::MainWindowPickersTest)
#include "MainWindowPickersTest.moc"
