// Filling the table with mouse and keyboard: the key filters, the pickers,
// the cell colours, the growth of the table and the legend.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "AppTexts.h"
#include "CalcGrid.h"
#include "CalcTableModel.h"
#include "Colours.h"
#include "ColumnHints.h"
#include "DtxtCodec.h"
#include "DtxtFile.h"
#include "MenuAccelerators.h"
#include "Pickers.h"
#include "Sizing.h"
#include "StartNodePicker.h"
#include "StatusPanels.h"
#include "Unit1.h"
#include "UserDialogs.h"
#include "WindowFixture.h"

namespace gascalc::ui {

class Unit1EditTest : public QObject {
  Q_OBJECT

 private:
  static QModelIndex IndexOf(TForm1& form, int col, int row) {
    return form.Controls().StringGrid1->model()->index(row - 1, col);
  }
  static QRect CellOnScreen(TForm1& form, int col, int row) {
    const QRect rect = form.Controls().StringGrid1->visualRect(IndexOf(form, col, row));
    return {form.Controls().StringGrid1->viewport()->mapToGlobal(rect.topLeft()), rect.size()};
  }
  static void Click(TForm1& form, int col, int row) {
    const QModelIndex index = IndexOf(form, col, row);
    form.Controls().StringGrid1->scrollTo(index);
    QTest::mouseClick(form.Controls().StringGrid1->viewport(), Qt::LeftButton, {},
                      form.Controls().StringGrid1->visualRect(index).center());
    Settle();
  }
  static void Type(const QString& keys) {
    for (QChar c : keys) {
      QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
      QApplication::processEvents();
    }
  }
  static void Key(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
    Settle();
  }
  // Paints the shown windows now, as the screen's next frame would, and runs
  // what each paint queued: the growth and the window following the grid.
  // It never waits for the clock; what takes longer is awaited with QTRY_*.
  static void Settle() {
    for (int i = 0; i < 3; ++i) {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) window->repaint();
      }
      QApplication::processEvents();
    }
  }
  // The picker open now: a menu, or the start-node list.
  static QWidget* OpenPopup() { return QApplication::activePopupWidget(); }
  static QStringList Captions(QWidget* popup) {
    QStringList captions;
    if (auto* menu = qobject_cast<QMenu*>(popup)) {
      for (QAction* action : menu->actions()) captions << action->text();
    } else if (auto* picker = qobject_cast<StartNodePicker*>(popup)) {
      captions = picker->Captions();
    }
    return captions;
  }
  // Picks an item with the mouse, as the user does.
  static bool Pick(const QString& caption) {
    QWidget* popup = OpenPopup();
    if (auto* menu = qobject_cast<QMenu*>(popup)) {
      for (QAction* action : menu->actions()) {
        if (action->text() == caption) {
          menu->close();
          action->trigger();
          Settle();
          return true;
        }
      }
    } else if (auto* picker = qobject_cast<StartNodePicker*>(popup)) {
      auto* list = picker->findChild<QListView*>();
      const int row = picker->Captions().indexOf(caption);
      if (!list || row < 0) return false;
      const QModelIndex item = list->model()->index(row, 0);
      list->scrollTo(item);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
      Settle();
      return true;
    }
    return false;
  }
  static void ClosePopup() {
    if (QWidget* popup = OpenPopup()) popup->close();
    Settle();
  }
 private slots:
  void popupPositions();
  void startNodeListOnADeepRow();
  void typingIntoCells_data();
  void typingIntoCells();
  void typingOverACell();
  void typingRightAfterASecondClick();
  void typingElsewhereChangesNothing();
  void backspaceOnOneCharacterCells();
  void cyrillicAndControlKeys();
  void tieInEditFilter();
  void pastesAreCutToAFileLine_data();
  void pastesAreCutToAFileLine();
  void tabIntoTheGrid();
  void hints();
  void startNodePicker();
  void materialCycleAndStamping();
  void steelDiameter();
  void polyethyleneDiameter();
  void rightClickShowsNothing();
  void rowNumbersAreNeverCurrent();
  void draggingKeepsTheCurrentCell();
  void errorWhileTyping();
  void keyReachesTheCellWhenThePassFails();
  void windowStaysOnTheScreen();
  void gridEndsAboveTheLegend();
  void oneRowPerResult();
  void growthAfterLoad();
  void crowdedGrid();
  void fixedRowDrawnLikeCells();
  void cellPixels();
  void fileDialogs();
  void namePromptHoldsWhatItIsTold_data();
  void namePromptHoldsWhatItIsTold();
  void textsAtAFileLineSaveAndLoadBack();
  void loadKeepsTheNoiseBoxAndSurvivesABadTieIn();
  void legend();
  void wholeNetworkByMouseAndKeyboard();
};

// ---- Rules ----

// The start-node list opens at its laid-out place, or just low enough to
// leave the cell seen.
void Unit1EditTest::popupPositions() {
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  Door(form).SetCell(ColEndPressure, 1, "0,57");
  form.Controls().StringGrid1->viewport()->update();  // the paint appends row 2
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
void Unit1EditTest::startNodeListOnADeepRow() {
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  TableDoor table = Door(form);
  table.SetNumberedRows(300);
  form.CheckBox1Click();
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

// ---- Typing ----

void Unit1EditTest::typingIntoCells_data() {
  QTest::addColumn<int>("col");
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("text");
  QTest::newRow("12.5") << int(ColFlow) << "12.5"
                        << "12,5";
  QTest::newRow("a second separator is refused") << int(ColFlow) << "12.5.,"
                                                 << "12,5";
  QTest::newRow("00") << int(ColLength) << "00"
                      << "0";
  QTest::newRow("05") << int(ColLength) << "05"
                      << "05";
  QTest::newRow("0,05") << int(ColFlow) << "0,05"
                        << "0,05";
  QTest::newRow("letters, space and minus") << int(ColFlow) << "1a -b2"
                                            << "12";
}

void Unit1EditTest::typingIntoCells() {
  QFETCH(int, col);
  QFETCH(QString, keys);
  QFETCH(QString, text);
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  Click(form, col, 1);
  Type(keys);
  QCOMPARE(Cell(form, col, 1), text);  // stored with every change, editor still open
  QVERIFY(form.Controls().StringGrid1->OpenEditor());
  Key(Qt::Key_Return);
  QVERIFY(!form.Controls().StringGrid1->OpenEditor());
  QCOMPARE(Cell(form, col, 1), text);
  QCOMPARE(window.dialogs->errors, QStringList());
}

// The editor opens with the text selected: a digit typed onto a cell
// replaces its text, and the filter still looks at the whole text.
void Unit1EditTest::typingOverACell() {
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  Door(form).SetCell(ColFlow, 1, "12");
  Door(form).SetCell(ColLength, 1, "0");
  form.CheckBox1Click();
  Click(form, ColFlow, 1);
  Type("5");
  QCOMPARE(Cell(form, ColFlow, 1), QString("5"));
  Key(Qt::Key_Return);
  Click(form, ColLength, 1);
  Type("0");
  QCOMPARE(Cell(form, ColLength, 1), QString("0"));
  QVERIFY(!form.Controls().StringGrid1->OpenEditor());  // the refused key opened nothing
}

// A second click on the current cell schedules the view's own editor; keys
// typed before it opens still go into the cell.
void Unit1EditTest::typingRightAfterASecondClick() {
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  Door(form).SetCell(ColFlow, 1, "35");
  Click(form, ColFlow, 1);
  Click(form, ColFlow, 1);
  Type("47");
  QCOMPARE(Cell(form, ColFlow, 1), QString("47"));
  QTest::qWait(QApplication::doubleClickInterval() + 100);  // the scheduled editor's time
  QCOMPARE(Cell(form, ColFlow, 1), QString("47"));
  Key(Qt::Key_Return);
  QCOMPARE(Cell(form, ColFlow, 1), QString("47"));
  QCOMPARE(window.dialogs->errors, QStringList());
}

void Unit1EditTest::typingElsewhereChangesNothing() {
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  for (int col : {int(ColEndNode), int(ColDiameter), int(ColStartPressure), int(ColEndPressure)}) {
    const QString before = Cell(form, col, 1);
    Click(form, col, 1);
    ClosePopup();
    Type("5");
    QCOMPARE(Cell(form, col, 1), before);
    QVERIFY(!form.Controls().StringGrid1->OpenEditor());
    QCOMPARE(form.Controls().StringGrid1->currentIndex(),
             IndexOf(form, col, 1));  // no search moved it
  }
}

void Unit1EditTest::backspaceOnOneCharacterCells() {
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  TableDoor table = Door(form);
  table.SetRowCount(4);
  table.SetCell(ColStartNode, 3, "2");
  table.SetCell(ColEndNode, 3, "10");
  table.SetCell(ColFlow, 3, "7");
  table.SetCell(ColLength, 3, "75");
  form.CheckBox1Click();  // shows the new texts

  Click(form, ColStartNode, 3);
  ClosePopup();
  Key(Qt::Key_Backspace);
  QCOMPARE(Cell(form, ColStartNode, 3), QString());  // emptied although typing is off here

  Click(form, ColEndNode, 3);
  Key(Qt::Key_Backspace);
  QCOMPARE(Cell(form, ColEndNode, 3), QString("10"));

  Click(form, ColFlow, 3);
  Key(Qt::Key_Backspace);
  QCOMPARE(Cell(form, ColFlow, 3), QString());

  Click(form, ColLength, 3);
  Key(Qt::Key_Return);  // opens the editor
  QVERIFY(form.Controls().StringGrid1->OpenEditor());
  Key(Qt::Key_End);
  Key(Qt::Key_Backspace);
  QCOMPARE(Cell(form, ColLength, 3), QString("7"));  // an ordinary backspace in the editor
  Key(Qt::Key_Backspace);
  QCOMPARE(Cell(form, ColLength, 3), QString());
  auto* editor = qobject_cast<QLineEdit*>(form.Controls().StringGrid1->OpenEditor());
  QVERIFY(editor);
  QCOMPARE(editor->text(), QString());
}

// Keys beyond ASCII digits: Cyrillic letters and control characters go
// through the filters too, and are refused; each key in the grid still runs
// the pass.
void Unit1EditTest::cyrillicAndControlKeys() {
  Window window = OpenReadyWindow(0, "0,6");
  TForm1& form = *window.form;
  QGuiApplication::clipboard()->setText("99");
  const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), key, text, modifiers);
    Settle();
  };
  struct Stroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
  };
  const Stroke refused[] = {
      {Qt::Key_V, Qt::ControlModifier, "\x16"},  // paste
      {Qt::Key_A, Qt::ControlModifier, "\x01"},  // select all
      {Qt::Key_X, Qt::ControlModifier, "\x18"},  // cut
      {Qt::Key_Escape, Qt::NoModifier, "\x1b"}, {Qt::Key_unknown, Qt::NoModifier, "б"},
      {Qt::Key_unknown, Qt::NoModifier, "ю"},
  };

  form.Controls().Edit1->setFocus();
  form.Controls().Edit1->end(false);
  for (const Stroke& stroke : refused) press(stroke.key, stroke.modifiers, stroke.text);
  QCOMPARE(form.Controls().Edit1->text(), QString("0,6"));

  // Row 1 complete but for the end pressure: only a pass writes it.
  Click(form, ColFlow, 1);
  Type("35");
  TableDoor table = Door(form);
  for (const auto& [col, text] : {std::pair{ColLength, "100"}, std::pair{ColMaterial, "сталь"},
                                  std::pair{ColDiameter, "50"}}) {
    table.SetCell(col, 1, text);
  }
  for (const Stroke& stroke : refused) {
    table.SetCell(ColEndPressure, 1, "");
    press(stroke.key, stroke.modifiers, stroke.text);
    QVERIFY2(!Cell(form, ColEndPressure, 1).isEmpty(), qPrintable(stroke.text));
    QCOMPARE(Cell(form, ColFlow, 1), QString("35"));
    QVERIFY2(form.Controls().StringGrid1->OpenEditor(), "the editor stays open");
  }
  QCOMPARE(window.dialogs->errors, QStringList());
}

void Unit1EditTest::tieInEditFilter() {
  Window window = OpenReadyWindow(2, "0");
  TForm1& form = *window.form;
  form.Controls().Edit1->setFocus();
  form.Controls().Edit1->selectAll();
  Type("1a2.5.-");
  QCOMPARE(form.Controls().Edit1->text(), QString("12,5"));
  form.Controls().Edit1->setText("0");
  form.Controls().Edit1->end(false);
  Type("0");
  QCOMPARE(form.Controls().Edit1->text(), QString("00"));
  form.Controls().Edit1->setText("5");
  form.Controls().Edit1->end(false);
  Key(Qt::Key_Backspace);
  QCOMPARE(form.Controls().Edit1->text(), QString("0"));  // emptied, then the "0" of the empty edit
}

// The key filters keep letters out, not length: a paste brings any text. One
// longer than a line of the file is cut to it, with one warning; typing on at
// the limit adds nothing and says nothing.
void Unit1EditTest::pastesAreCutToAFileLine_data() {
  QTest::addColumn<int>("col");      // -1 for the tie-in edit
  QTest::addColumn<bool>("byMenu");  // else Shift+Insert, which the filters let through
  QTest::addColumn<int>("length");
  QTest::addColumn<bool>("cut");
  QTest::newRow("tie-in, menu") << -1 << true << 5000 << true;
  QTest::newRow("tie-in, keys, one over") << -1 << false << kMaxLineBytes + 1 << true;
  QTest::newRow("tie-in, fits") << -1 << true << kMaxLineBytes << false;
  QTest::newRow("flow, menu") << int{ColFlow} << true << 5000 << true;
  QTest::newRow("length, keys") << int{ColLength} << false << 5000 << true;
  QTest::newRow("length, fits") << int{ColLength} << false << kMaxLineBytes << false;
}

void Unit1EditTest::pastesAreCutToAFileLine() {
  QFETCH(int, col);
  QFETCH(bool, byMenu);
  QFETCH(int, length);
  QFETCH(bool, cut);
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  QLineEdit* edit = form.Controls().Edit1;
  if (col >= 0) {
    Click(form, col, 1);
    QVERIFY(form.Controls().StringGrid1->OpenEditorNow(IndexOf(form, col, 1)));
    edit = qobject_cast<QLineEdit*>(form.Controls().StringGrid1->OpenEditor());
    QVERIFY(edit);
  }
  edit->setFocus();
  edit->selectAll();
  const QString pasted = "0," + QString(length - 2, '0');  // a number, so no other box
  QApplication::clipboard()->setText(pasted);
  if (byMenu) {
    QVERIFY(PasteByContextMenu(edit));
  } else {
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
  }
  const QString kept = pasted.left(kMaxLineBytes);
  QCOMPARE(edit->text(), kept);
  if (col >= 0) QTRY_COMPARE(Cell(form, col, 1), kept);
  const QStringList warned =
      cut ? QStringList{"Вставленный текст длиннее 4096 знаков и обрезан: в файле расчета "
                        "строка не может быть длиннее."}
          : QStringList();
  QTRY_COMPARE(window.dialogs->warnings, warned);

  edit->end(false);
  QTest::keyClick(edit, '5');
  Settle();
  QCOMPARE(edit->text(), kept);
  QCOMPARE(window.dialogs->warnings, warned);
  QCOMPARE(window.dialogs->errors, QStringList());
}

// Tab into the grid with no current cell: the first start-node cell becomes
// current without a click's hint; from there the keyboard alone works it.
void Unit1EditTest::tabIntoTheGrid() {
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  const QString status = form.Controls().StatusBar1->PanelText(0);
  QVERIFY(!form.Controls().StringGrid1->currentIndex().isValid());
  form.Controls().ComboBox1->setFocus(Qt::OtherFocusReason);
  QTRY_VERIFY(form.Controls().ComboBox1->hasFocus());
  Key(Qt::Key_Backtab);
  QTRY_VERIFY(form.Controls().StringGrid1->hasFocus());
  QCOMPARE(form.Controls().StringGrid1->currentIndex(), IndexOf(form, ColStartNode, 1));
  QCOMPARE(form.Controls().StatusBar1->PanelText(0), status);  // a move by code runs no click

  Key(Qt::Key_Right);
  Key(Qt::Key_Right);
  QCOMPARE(form.Controls().StringGrid1->currentIndex(), IndexOf(form, ColFlow, 1));
  QCOMPARE(form.Controls().StatusBar1->PanelText(0), QString("Расход газа на участке, м3/ч"));
  Type("25");
  Key(Qt::Key_Return);
  QCOMPARE(Cell(form, ColFlow, 1), QString("25"));
  QCOMPARE(window.dialogs->errors, QStringList());
}

void Unit1EditTest::hints() {
  for (const auto& [category, start] : {std::pair{0, "Давление газа в начале участка Рн, МПа"},
                                        std::pair{2, "Давление газа в начале участка Рн, Па"}}) {
    Window window = OpenReadyWindow(category, category == 2 ? "3000" : "0,6");
    TForm1& form = *window.form;
    Click(form, ColStartPressure, 1);
    QCOMPARE(form.Controls().StatusBar1->PanelText(0), QString(start));
    Click(form, ColFlow, 1);
    QCOMPARE(form.Controls().StatusBar1->PanelText(0), QString("Расход газа на участке, м3/ч"));
  }
  QCOMPARE(QString::fromUtf8(ColumnHint(ColEndPressure, NetworkCategory::Low).data()),
           QString("Давление газа в конце участка Рк, Па"));
  QVERIFY(ColumnHint(ColEndPressure, NetworkCategory::None).empty());
}

// ---- Pickers ----

void Unit1EditTest::startNodePicker() {
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  TableDoor table = Door(form);
  table.SetRowCount(5);
  for (int row = 2; row <= 4; ++row) table.SetCell(ColNo, row, std::to_string(row));
  table.SetCell(ColEndPressure, 1, "0,57");
  form.CheckBox1Click();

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

void Unit1EditTest::materialCycleAndStamping() {
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  TableDoor table = Door(form);
  table.SetRowCount(7);
  for (int row = 2; row <= 6; ++row) table.SetCell(ColDiameter, row, "100");
  form.CheckBox1Click();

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
  QCOMPARE(form.Controls().StringGrid1->currentIndex(), IndexOf(form, ColMaterial, 2));
  QCOMPARE(Cell(form, ColMaterial, 2), QString("полиэтилен"));
  QCOMPARE(form.MaterialStep(), 1);
}

void Unit1EditTest::steelDiameter() {
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  Door(form).SetCell(ColMaterial, 1, "б/у сталь");
  Click(form, ColDiameter, 1);
  auto* menu = qobject_cast<QMenu*>(OpenPopup());
  QCOMPARE(menu, form.Controls().PopupMenu2);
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

void Unit1EditTest::polyethyleneDiameter() {
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  Door(form).SetCell(ColMaterial, 1, "полиэтилен");
  Click(form, ColDiameter, 1);
  QCOMPARE(qobject_cast<QMenu*>(OpenPopup()), form.Controls().PopupMenu3);
  QCOMPARE(Captions(OpenPopup()),
           QStringList({"для трубы SDR 9 ...", "для трубы SDR 11 ...", "для трубы SDR 17,6 ..."}));
  const QPoint at = OpenPopup()->pos();
  const QRect cell = CellOnScreen(form, ColDiameter, 1);
  QCOMPARE(at, QPoint(form.frameGeometry().x() + 439,
                      std::max(form.frameGeometry().y() + 192 + 18, cell.bottom() + 1)));
  QVERIFY(Pick("для трубы SDR 11 ..."));
  QCOMPARE(qobject_cast<QMenu*>(OpenPopup()), form.Controls().PopupMenu4);
  QCOMPARE(OpenPopup()->pos(), at);
  QVERIFY(Pick("110"));
  QCOMPARE(Cell(form, ColDiameter, 1), QString("90,00"));
  QStringList names;
  for (QMenu* menu :
       {form.Controls().PopupMenu2, form.Controls().PopupMenu3, form.Controls().PopupMenu4}) {
    names << menu->actions().first()->objectName() << menu->actions().last()->objectName();
  }
  QCOMPARE(names, QStringList({"N251", "N4001", "SDR91", "SDR1761", "N502", "N3151"}));

  // SDR 17,6 chosen, the diameter menu closed: the SDR stays, the cell too.
  Click(form, ColDiameter, 1);
  QVERIFY(Pick("для трубы SDR 17,6 ..."));
  ClosePopup();
  QCOMPARE(form.Pe().CurrentSdr, 17.6);
  QCOMPARE(Cell(form, ColDiameter, 1), QString("90,00"));
}

void Unit1EditTest::rightClickShowsNothing() {
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  Click(form, ColFlow, 1);
  const QModelIndex other = IndexOf(form, ColStartNode, 1);
  QTest::mouseClick(form.Controls().StringGrid1->viewport(), Qt::RightButton, {},
                    form.Controls().StringGrid1->visualRect(other).center());
  Settle();
  QVERIFY(!OpenPopup());
  QCOMPARE(form.Controls().StringGrid1->currentIndex(), IndexOf(form, ColFlow, 1));
}

void Unit1EditTest::rowNumbersAreNeverCurrent() {
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  Door(form).SetRowCount(3);
  Door(form).SetCell(ColNo, 2, "2");
  form.CheckBox1Click();
  Click(form, ColFlow, 1);
  Click(form, ColNo, 1);
  QCOMPARE(form.Controls().StringGrid1->currentIndex(), IndexOf(form, ColFlow, 1));
  Key(Qt::Key_Home);
  QCOMPARE(form.Controls().StringGrid1->currentIndex(), IndexOf(form, ColStartNode, 1));
  Key(Qt::Key_Left);
  QCOMPARE(form.Controls().StringGrid1->currentIndex(), IndexOf(form, ColStartNode, 1));
  ClosePopup();
  Click(form, ColEndPressure, 1);
  Key(Qt::Key_Tab);
  QCOMPARE(form.Controls().StringGrid1->currentIndex(), IndexOf(form, ColStartNode, 2));
  ClosePopup();
  Key(Qt::Key_Backtab);
  QCOMPARE(form.Controls().StringGrid1->currentIndex(), IndexOf(form, ColEndPressure, 1));
  QCOMPARE(Cell(form, ColNo, 1), QString("1"));
  QVERIFY(!(IndexOf(form, ColNo, 1).flags() & Qt::ItemIsSelectable));
}

void Unit1EditTest::draggingKeepsTheCurrentCell() {
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  const int stepBefore = form.MaterialStep();
  QWidget* viewport = form.Controls().StringGrid1->viewport();
  const QPoint from = form.Controls().StringGrid1->visualRect(IndexOf(form, ColFlow, 1)).center();
  const QPoint to = form.Controls().StringGrid1->visualRect(IndexOf(form, ColMaterial, 1)).center();
  QTest::mousePress(viewport, Qt::LeftButton, {}, from);
  QMouseEvent move(QEvent::MouseMove, QPointF(to), viewport->mapToGlobal(QPointF(to)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
  Settle();
  QCOMPARE(form.Controls().StringGrid1->currentIndex(), IndexOf(form, ColFlow, 1));
  QCOMPARE(form.MaterialStep(), stepBefore);
}

// A typed text that makes the pass fail: the error box comes once the key is
// done with, and the program goes on.
void Unit1EditTest::errorWhileTyping() {
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  window.dialogs->modalErrors = true;
  TableDoor table = Door(form);
  table.SetCell(ColLength, 1, "100");
  table.SetCell(ColMaterial, 1, "сталь");
  table.SetCell(ColDiameter, 1, "50");
  form.CheckBox1Click();
  Click(form, ColFlow, 1);
  Type("0,");
  Settle();
  QCOMPARE(window.dialogs->errors.size(), 1);
  QVERIFY2(window.dialogs->errors[0].contains("равен нулю"), qPrintable(window.dialogs->errors[0]));
  QCOMPARE(Cell(form, ColFlow, 1), QString("0,"));
  QVERIFY(form.isVisible());
}

// A broken row elsewhere fails every pass, before the key and after it; the
// key still reaches the cell.
void Unit1EditTest::keyReachesTheCellWhenThePassFails() {
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  TableDoor table = Door(form);
  table.SetRowCount(3);
  const char* broken[] = {"2", "2", "3", "abc", "100", "сталь", "50", "0,6", ""};
  for (int col = 0; col < ColCount; ++col) table.SetCell(col, 2, broken[col]);
  Click(form, ColFlow, 1);
  window.dialogs->errors.clear();
  Type("5");
  Settle();
  QCOMPARE(Cell(form, ColFlow, 1), QString("5"));
  QCOMPARE(window.dialogs->errors.size(), 2);  // the key's pass and the edited cell's
}

// A grid taller than the window can grow to (at the screen's bottom, or
// given a frame by the window manager after it was fitted) ends where the
// legend starts once the grid is painted, and its last row scrolls into
// sight above the legend.
void Unit1EditTest::gridEndsAboveTheLegend() {
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  TableDoor table = Door(form);
  table.SetNumberedRows(300);
  Settle();
  CalcGrid* grid = form.Controls().StringGrid1;
  const int screenHeight = form.screen()->availableGeometry().height();
  grid->resize(grid->width(), screenHeight);  // as a fit made without the frame leaves it
  Settle();
  QCOMPARE(form.WindowHeight(), screenHeight);
  QCOMPARE(GridTop + grid->height(), form.Controls().ControlBar1->y());
  grid->scrollToBottom();
  Settle();
  const QRect lastRow = grid->visualRect(IndexOf(form, ColNo, 299));
  QVERIFY(grid->viewport()->rect().contains(lastRow));
}

void Unit1EditTest::windowStaysOnTheScreen() {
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
  TForm1& form = *window.form;
  window.dialogs->confirmAnswers << true;
  window.dialogs->openAnswers << path;
  form.N7Click();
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
  QVERIFY(GridTop + form.Controls().StringGrid1->height() <= form.Controls().ControlBar1->y());
  QVERIFY(form.Controls().ControlBar1->geometry().bottom() < form.centralWidget()->height());
  // The scroll bar shows and covers no cell: the last column ends left of it,
  // and the window holds the whole grid.
  QVERIFY(form.Controls().StringGrid1->verticalScrollBar()->isVisible());
  const int lastColumnRight = form.Controls().StringGrid1->columnViewportPosition(ColEndPressure) +
                              form.Controls().StringGrid1->columnWidth(ColEndPressure);
  QVERIFY2(lastColumnRight <= form.Controls().StringGrid1->viewport()->width(),
           qPrintable(QString("column 8 ends at %1, the cells end at %2")
                          .arg(lastColumnRight)
                          .arg(form.Controls().StringGrid1->viewport()->width())));
  QVERIFY(form.Controls().StringGrid1->geometry().right() < form.centralWidget()->width());
  // The loaded last row, blank marker and all, grows the table once it is painted.
  QCOMPARE(form.Table().RowCount(), 300);
  form.Controls().StringGrid1->scrollToBottom();
  Settle();
  QTRY_COMPARE(form.Table().RowCount(), 301);
}

// ---- Growth and legend ----

void Unit1EditTest::oneRowPerResult() {
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  TableDoor table = Door(form);
  QCOMPARE(table.RowCount(), 2);
  for (int col : {ColFlow, ColLength}) table.SetCell(col, 1, "100");
  table.SetCell(ColMaterial, 1, "сталь");
  table.SetCell(ColDiameter, 1, "100");
  form.CheckBox1Click();
  Settle();
  Settle();
  QCOMPARE(table.RowCount(), 3);  // one row, however often the grid paints
  QCOMPARE(Cell(form, ColNo, 2), QString("2"));
  QCOMPARE(form.Table().NodeCounter(), 3);
  form.Controls().StringGrid1->viewport()->repaint();
  Settle();
  QTRY_COMPARE(table.RowCount(), 3);
}

void Unit1EditTest::growthAfterLoad() {
  QTemporaryDir dir;
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  window.dialogs->saveAnswers << dir.filePath("a.dtxt");
  form.N5Click();
  window.dialogs->confirmAnswers << true;
  window.dialogs->openAnswers << dir.filePath("a.dtxt");
  form.N7Click();
  Settle();
  QCOMPARE(window.dialogs->errors, QStringList());
  QCOMPARE(Cell(form, ColEndPressure, 1), QString(" "));
  QCOMPARE(form.Table().RowCount(), 3);  // the blank marker counts as a result
  QCOMPARE(form.Table().NodeCounter(), 3);
  Settle();
  QTRY_COMPARE(form.Table().RowCount(), 3);
}

void Unit1EditTest::crowdedGrid() {
  // The window made 525 high: growth from 9 to 10 rows finds room 31, from
  // 10 to 11 rows room 12.
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  form.SetWindowHeight(525);
  QCOMPARE(form.WindowHeight(), 525);
  TableDoor table = Door(form);
  table.SetNumberedRows(9);
  form.FitGrid();
  form.CheckBox1Click();
  QCOMPARE(form.Controls().StringGrid1->height(), FittedGridHeight(9));

  table.SetCell(ColEndPressure, 8, "1");
  form.CheckBox1Click();  // shows the rows; the pass empties row 8's result
  table.SetCell(ColEndPressure, 8, "1");
  form.Controls().StringGrid1->scrollToBottom();
  form.Controls().StringGrid1->viewport()->update();
  Settle();
  QTRY_COMPARE(table.RowCount(), 10);
  QCOMPARE(form.GridCrowded(), 0);
  QCOMPARE(form.Controls().StringGrid1->size(), QSize(664, 193));

  table.SetCell(ColEndPressure, 9, " ");
  form.Controls().StringGrid1->scrollToBottom();
  form.Controls().StringGrid1->viewport()->update();
  Settle();
  QTRY_COMPARE(table.RowCount(), 11);
  QCOMPARE(form.GridCrowded(), 1);
  QCOMPARE(form.Controls().StringGrid1->size(), QSize(686, 193));
  QCOMPARE(form.WindowHeight(), 525);  // the grid's bottom is above the legend
}

// The header row is drawn as the grid draws fixed cells: green, its text 2
// pixels in from the left; an empty or blank header cell takes the colour
// rule like any other.
void Unit1EditTest::fixedRowDrawnLikeCells() {
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  Door(form).SetCell(ColFlow, 0, " ");
  Door(form).SetCell(ColEndPressure, 0, "");
  form.CheckBox1Click();  // a pass, and the views told
  Settle();
  QHeaderView* header = form.Controls().StringGrid1->horizontalHeader();
  const QImage image = header->grab().toImage();
  const auto inside = [&](int col) {
    const int left = header->sectionViewportPosition(col);
    return image.pixelColor(left + header->sectionSize(col) - 4, header->height() - 4);
  };
  QCOMPARE(inside(ColLength), kFixedGreen);
  QCOMPARE(inside(ColFlow), kSilver);
  QCOMPARE(inside(ColEndPressure), kRed);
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
void Unit1EditTest::cellPixels() {
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  Click(form, ColFlow, 1);
  Settle();
  const QImage image = form.Controls().StringGrid1->viewport()->grab().toImage();
  const auto colourAt = [&](int col, int row) {
    const QRect rect = form.Controls().StringGrid1->visualRect(IndexOf(form, col, row));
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

// The real file dialogs offer ".dtxt" files and add the suffix.
void Unit1EditTest::fileDialogs() {
  QWidget parent;
  QtUserDialogs dialogs(&parent);
  for (const bool save : {false, true}) {
    bool looked = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      looked = true;
      QCOMPARE(dialog->defaultSuffix(), QString("dtxt"));
      QCOMPARE(dialog->nameFilters(), QStringList{"Текст. файлы (*.dtxt)"});
      QCOMPARE(dialog->acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
      dialog->reject();
    });
    QCOMPARE(save ? dialogs.SaveFileName() : dialogs.OpenFileName(), QString());
    QVERIFY(looked);
  }
}

// The real name prompt, with its warnings kept instead of shown.
class PromptWarnings : public QtUserDialogs {
 public:
  using QtUserDialogs::QtUserDialogs;
  void Warning(const QString& text) override { warnings << text; }
  QStringList warnings;
};

// The real name prompt takes no more than it is told: a paste past that is
// cut, with one warning; a paste that fits and typing at the limit say nothing.
void Unit1EditTest::namePromptHoldsWhatItIsTold_data() {
  QTest::addColumn<bool>("byMenu");  // else Ctrl+V
  QTest::addColumn<int>("length");
  QTest::addColumn<bool>("cut");
  QTest::newRow("menu, over") << true << 5000 << true;
  QTest::newRow("keys, one over") << false << kMaxLineBytes + 1 << true;
  QTest::newRow("keys, fits") << false << kMaxLineBytes << false;
}

void Unit1EditTest::namePromptHoldsWhatItIsTold() {
  QFETCH(bool, byMenu);
  QFETCH(int, length);
  QFETCH(bool, cut);
  QWidget parent;
  PromptWarnings dialogs(&parent);
  const QString pasted(length, QChar(u'Я'));
  QApplication::clipboard()->setText(pasted);
  QString held;
  QString afterTyping;
  bool pastedByMenu = !byMenu;
  QTimer::singleShot(0, [&] {
    auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (!prompt) return;
    auto* line = prompt->findChild<QLineEdit*>();
    line->selectAll();
    if (byMenu) {
      pastedByMenu = PasteByContextMenu(line);
    } else {
      QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    }
    held = line->text();
    QCoreApplication::processEvents();  // the warning comes after the paste
    QTest::keyClick(line, 'x');
    QCoreApplication::processEvents();
    afterTyping = line->text();
    prompt->accept();
  });
  const QString name =
      dialogs.PromptText(texts::NamePromptTitle, texts::NamePrompt, "прежнее", kMaxLineBytes);
  QVERIFY(pastedByMenu);
  const QString kept = pasted.left(kMaxLineBytes);
  QCOMPARE(held, kept);
  QCOMPARE(afterTyping, kept);
  QCOMPARE(name, kept);
  QCOMPARE(dialogs.warnings,
           cut ? QStringList{"Вставленный текст длиннее 4096 знаков и обрезан: в файле расчета "
                             "строка не может быть длиннее."}
               : QStringList());
}

// What the name prompt, the tie-in edit and the cell editor let through, cut
// or not, the file holds: saved, it loads back as it was.
void Unit1EditTest::textsAtAFileLineSaveAndLoadBack() {
  QTemporaryDir dir;
  const QString path = dir.filePath("long.dtxt");
  Window window = MakeWindow();
  TForm1& form = *window.form;
  window.dialogs->promptAnswers << QString(5000, QChar(u'Я'));  // one byte each in the file
  form.N3Click();
  ChooseCategory(form, 0);
  form.show();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  QApplication::clipboard()->setText("0," + QString(4998, '0'));
  form.Controls().Edit1->setFocus();
  form.Controls().Edit1->selectAll();
  QVERIFY(PasteByContextMenu(form.Controls().Edit1));
  Click(form, ColFlow, 1);
  QVERIFY(form.Controls().StringGrid1->OpenEditorNow(IndexOf(form, ColFlow, 1)));
  QVERIFY(PasteByContextMenu(qobject_cast<QLineEdit*>(form.Controls().StringGrid1->OpenEditor())));
  QTRY_COMPARE(Cell(form, ColFlow, 1).size(), kMaxLineBytes);
  QCOMPARE(form.CalcName().size(), kMaxLineBytes);
  QCOMPARE(form.Controls().Edit1->text().size(), kMaxLineBytes);
  window.dialogs->saveAnswers << path;
  form.N5Click();

  Window loaded = MakeWindow();
  loaded.dialogs->openAnswers << path;
  loaded.form->N7Click();
  QCOMPARE(loaded.dialogs->errors, QStringList());
  QCOMPARE(loaded.form->CalcName(), form.CalcName());
  QCOMPARE(loaded.form->Controls().Edit1->text(), form.Controls().Edit1->text());
  QCOMPARE(loaded.form->Table().RowCount(), form.Table().RowCount());
  for (int row = 0; row < form.Table().RowCount(); ++row) {
    for (int col = 0; col < ColCount; ++col) {
      const QString saved = Cell(form, col, row);
      // An empty cell is written as a blank.
      QCOMPARE(Cell(*loaded.form, col, row), saved.isEmpty() ? " " : saved);
    }
  }
  QCOMPARE(window.dialogs->errors, QStringList());
}

// A load leaves the noise check box as it was, ticked and shown; a tie-in
// text that is no number under a category still loads, with one box.
void Unit1EditTest::loadKeepsTheNoiseBoxAndSurvivesABadTieIn() {
  QTemporaryDir dir;
  const QString path = dir.filePath("bad-tie-in.dtxt");
  {
    DtxtDocument document = LoadDtxtFile(TestFile("network-high.dtxt"));
    document.header.tieIn = "0,6abc";
    SaveDtxtFile(path, document.header, document.table);
  }
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  form.Controls().CheckBox1->click();
  QVERIFY(form.Controls().CheckBox1->isChecked());
  window.dialogs->confirmAnswers << true;
  window.dialogs->openAnswers << path;
  form.N7Click();
  QCOMPARE(window.dialogs->errors.size(), 1);
  QVERIFY2(window.dialogs->errors[0].contains("«0,6abc»"), qPrintable(window.dialogs->errors[0]));
  QCOMPARE(form.CalcName(), QString("Поселок Заречный"));
  QCOMPARE(form.Controls().Edit1->text(), QString("0,6abc"));
  QCOMPARE(Cell(form, ColFlow, 1), QString("300"));
  QVERIFY(form.Controls().CheckBox1->isChecked());
  QVERIFY(form.Controls().CheckBox1->isVisible());
}

void Unit1EditTest::legend() {
  Window window = OpenReadyWindow();
  TForm1& form = *window.form;
  QCOMPARE(CaptionOf(form.Controls().N4->text()), QString("Убрать легенду"));
  QVERIFY(form.Controls().ControlBar1->isVisible());
  const QStringList captions = {"Показать Легенду", "Убрать Легенду", "Показать Легенду",
                                "Убрать Легенду"};
  for (int i = 0; i < captions.size(); ++i) {
    form.Controls().N4->trigger();
    QCOMPARE(CaptionOf(form.Controls().N4->text()), captions[i]);
    QCOMPARE(form.Controls().ControlBar1->isVisible(), i % 2 == 1);
  }
  // A reset resets only the toggle's phase.
  form.Controls().N4->trigger();  // hidden, "Показать Легенду", phase 1
  window.dialogs->confirmAnswers << true;
  window.dialogs->promptAnswers << "2";
  form.N3Click();
  QCOMPARE(form.LegendState(), 0);
  QVERIFY(!form.Controls().ControlBar1->isVisible());
  QCOMPARE(CaptionOf(form.Controls().N4->text()), QString("Показать Легенду"));
  form.Controls().N4->trigger();
  QVERIFY(!form.Controls().ControlBar1->isVisible());
  form.Controls().N4->trigger();
  QVERIFY(form.Controls().ControlBar1->isVisible());

  // The legend draws its four boxes in their colours.
  const QImage image = form.Controls().ControlBar1->grab().toImage();
  QCOMPARE(image.pixelColor(6, 9), QColor(255, 255, 0));
  QCOMPARE(image.pixelColor(44, 22), QColor(255, 255, 0));
  QCOMPARE(image.pixelColor(45, 22), QColor(219, 254, 214));
  QCOMPARE(image.pixelColor(300, 15), QColor(192, 192, 192));
  QCOMPARE(image.pixelColor(20, 40), QColor(255, 0, 0));
  QCOMPARE(image.pixelColor(300, 40), QColor(255, 255, 255));
}

void Unit1EditTest::wholeNetworkByMouseAndKeyboard() {
  // Three polyethylene rows, 110 mm SDR 11, 1500 m³/h over 2000 m: row 2
  // continues row 1, row 3 branches off at the tie-in point.
  Window window = OpenReadyWindow(0, "0,6");
  TForm1& form = *window.form;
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

QTEST_MAIN(gascalc::ui::Unit1EditTest)
#include "Unit1EditTest.moc"
