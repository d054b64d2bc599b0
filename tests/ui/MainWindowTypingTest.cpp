// Typing into the grid and the tie-in edit: the key filters, the cell
// editor, pastes, moving with the keyboard and the mouse.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include "CalcGrid.h"
#include "DtxtCodec.h"
#include "MainWindow.h"
#include "StatusPanels.h"
#include "UserInput.h"
#include "WindowFixture.h"

namespace gascalc::ui {

class MainWindowTypingTest : public QObject {
  Q_OBJECT

 private slots:
  void typingIntoCells_data();
  void typingIntoCells();
  void typingOverACell();
  void typingRightAfterASecondClick();
  void typingElsewhereChangesNothing();
  void backspaceOnOneCharacterCells();
  void cyrillicAndControlKeys();
  void tieInEditFilter();
  void editMenusPromiseNoKeys();
  void pastesAreCutToAFileLine_data();
  void pastesAreCutToAFileLine();
  void tabIntoTheGrid();
  void rowNumbersAreNeverCurrent();
  void draggingKeepsTheCurrentCell();
  void errorWhileTyping();
  void keyReachesTheCellWhenThePassFails();
};

void MainWindowTypingTest::typingIntoCells_data() {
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

void MainWindowTypingTest::typingIntoCells() {
  QFETCH(int, col);
  QFETCH(QString, keys);
  QFETCH(QString, text);
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  Click(form, col, 1);
  Type(keys);
  QCOMPARE(Cell(form, col, 1), text);  // stored with every change, editor still open
  QVERIFY(form.Controls().grid->OpenEditor());
  Key(Qt::Key_Return);
  QVERIFY(!form.Controls().grid->OpenEditor());
  QCOMPARE(Cell(form, col, 1), text);
  QCOMPARE(window.dialogs->errors, QStringList());
}

// The editor opens with the text selected: a digit typed onto a cell
// replaces its text, and the filter still looks at the whole text.
void MainWindowTypingTest::typingOverACell() {
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  Door(form).SetCell(ColFlow, 1, "12");
  Door(form).SetCell(ColLength, 1, "0");
  RunPass(form);
  Click(form, ColFlow, 1);
  Type("5");
  QCOMPARE(Cell(form, ColFlow, 1), QString("5"));
  Key(Qt::Key_Return);
  Click(form, ColLength, 1);
  Type("0");
  QCOMPARE(Cell(form, ColLength, 1), QString("0"));
  QVERIFY(!form.Controls().grid->OpenEditor());  // the refused key opened nothing
}

// A second click on the current cell schedules the view's own editor; keys
// typed before it opens still go into the cell.
void MainWindowTypingTest::typingRightAfterASecondClick() {
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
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

void MainWindowTypingTest::typingElsewhereChangesNothing() {
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  for (int col : {int(ColEndNode), int(ColDiameter), int(ColStartPressure), int(ColEndPressure)}) {
    const QString before = Cell(form, col, 1);
    Click(form, col, 1);
    ClosePopup();
    Type("5");
    QCOMPARE(Cell(form, col, 1), before);
    QVERIFY(!form.Controls().grid->OpenEditor());
    QCOMPARE(form.Controls().grid->currentIndex(), IndexOf(form, col, 1));  // no search moved it
  }
}

void MainWindowTypingTest::backspaceOnOneCharacterCells() {
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  TableDoor table = Door(form);
  table.SetRowCount(4);
  table.SetCell(ColStartNode, 3, "2");
  table.SetCell(ColEndNode, 3, "10");
  table.SetCell(ColFlow, 3, "7");
  table.SetCell(ColLength, 3, "75");
  RunPass(form);  // shows the new texts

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
  QVERIFY(form.Controls().grid->OpenEditor());
  Key(Qt::Key_End);
  Key(Qt::Key_Backspace);
  QCOMPARE(Cell(form, ColLength, 3), QString("7"));  // an ordinary backspace in the editor
  Key(Qt::Key_Backspace);
  QCOMPARE(Cell(form, ColLength, 3), QString());
  auto* editor = qobject_cast<QLineEdit*>(form.Controls().grid->OpenEditor());
  QVERIFY(editor);
  QCOMPARE(editor->text(), QString());
}

// Keys beyond ASCII digits: Cyrillic letters and control characters go
// through the filters too, and are refused; each key in the grid still runs
// the pass.
void MainWindowTypingTest::cyrillicAndControlKeys() {
  Window window = OpenReadyWindow(0, "0,6");
  MainWindow& form = *window.form;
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

  form.Controls().tieInEdit->setFocus();
  form.Controls().tieInEdit->end(false);
  for (const Stroke& stroke : refused) press(stroke.key, stroke.modifiers, stroke.text);
  QCOMPARE(form.Controls().tieInEdit->text(), QString("0,6"));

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
    QVERIFY2(form.Controls().grid->OpenEditor(), "the editor stays open");
  }
  QCOMPARE(window.dialogs->errors, QStringList());
}

void MainWindowTypingTest::tieInEditFilter() {
  Window window = OpenReadyWindow(2, "0");
  MainWindow& form = *window.form;
  form.Controls().tieInEdit->setFocus();
  form.Controls().tieInEdit->selectAll();
  Type("1a2.5.-");
  QCOMPARE(form.Controls().tieInEdit->text(), QString("12,5"));
  form.Controls().tieInEdit->setText("0");
  form.Controls().tieInEdit->end(false);
  Type("0");
  QCOMPARE(form.Controls().tieInEdit->text(), QString("00"));
  form.Controls().tieInEdit->setText("5");
  form.Controls().tieInEdit->end(false);
  Key(Qt::Key_Backspace);
  QCOMPARE(form.Controls().tieInEdit->text(),
           QString("0"));  // emptied, then the "0" of the empty edit
}

// The filters refuse control keys, so the edits' menus show no key texts
// beside their items; the items stay, a paste among them.
void MainWindowTypingTest::editMenusPromiseNoKeys() {
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  Click(form, ColFlow, 1);
  QVERIFY(form.Controls().grid->OpenEditorNow(IndexOf(form, ColFlow, 1)));
  auto* cellEditor = qobject_cast<QLineEdit*>(form.Controls().grid->OpenEditor());
  QVERIFY(cellEditor);
  for (QLineEdit* edit : {form.Controls().tieInEdit, cellEditor}) {
    const QPoint at = edit->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
    QCoreApplication::sendEvent(edit, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QStringList texts;
    for (const QAction* action : menu->actions()) {
      if (!action->isSeparator()) texts << action->text();
    }
    menu->close();
    QVERIFY2(texts.size() >= 6, qPrintable(texts.join('|')));
    QVERIFY2(texts.contains(QCoreApplication::translate("QLineEdit", "&Paste")),
             qPrintable(texts.join('|')));
    for (const QString& text : texts) QVERIFY2(!text.contains('\t'), qPrintable(text));
  }
}

// The key filters keep letters out, not length: a paste brings any text. One
// longer than a line of the file is cut to it, with one warning; typing on at
// the limit adds nothing and says nothing.
void MainWindowTypingTest::pastesAreCutToAFileLine_data() {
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

void MainWindowTypingTest::pastesAreCutToAFileLine() {
  QFETCH(int, col);
  QFETCH(bool, byMenu);
  QFETCH(int, length);
  QFETCH(bool, cut);
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  QLineEdit* edit = form.Controls().tieInEdit;
  if (col >= 0) {
    Click(form, col, 1);
    QVERIFY(form.Controls().grid->OpenEditorNow(IndexOf(form, col, 1)));
    edit = qobject_cast<QLineEdit*>(form.Controls().grid->OpenEditor());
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
void MainWindowTypingTest::tabIntoTheGrid() {
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  const QString status = form.Controls().hintBar->PanelText(0);
  QVERIFY(!form.Controls().grid->currentIndex().isValid());
  form.Controls().categorySelector->setFocus(Qt::OtherFocusReason);
  QTRY_VERIFY(form.Controls().categorySelector->hasFocus());
  Key(Qt::Key_Backtab);
  QTRY_VERIFY(form.Controls().grid->hasFocus());
  QCOMPARE(form.Controls().grid->currentIndex(), IndexOf(form, ColStartNode, 1));
  QCOMPARE(form.Controls().hintBar->PanelText(0), status);  // a move by code runs no click

  Key(Qt::Key_Right);
  Key(Qt::Key_Right);
  QCOMPARE(form.Controls().grid->currentIndex(), IndexOf(form, ColFlow, 1));
  QCOMPARE(form.Controls().hintBar->PanelText(0), QString("Расход газа на участке, м3/ч"));
  Type("25");
  Key(Qt::Key_Return);
  QCOMPARE(Cell(form, ColFlow, 1), QString("25"));
  QCOMPARE(window.dialogs->errors, QStringList());
}

void MainWindowTypingTest::rowNumbersAreNeverCurrent() {
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  Door(form).SetRowCount(3);
  Door(form).SetCell(ColNo, 2, "2");
  RunPass(form);
  Click(form, ColFlow, 1);
  Click(form, ColNo, 1);
  QCOMPARE(form.Controls().grid->currentIndex(), IndexOf(form, ColFlow, 1));
  Key(Qt::Key_Home);
  QCOMPARE(form.Controls().grid->currentIndex(), IndexOf(form, ColStartNode, 1));
  Key(Qt::Key_Left);
  QCOMPARE(form.Controls().grid->currentIndex(), IndexOf(form, ColStartNode, 1));
  ClosePopup();
  Click(form, ColEndPressure, 1);
  Key(Qt::Key_Tab);
  QCOMPARE(form.Controls().grid->currentIndex(), IndexOf(form, ColStartNode, 2));
  ClosePopup();
  Key(Qt::Key_Backtab);
  QCOMPARE(form.Controls().grid->currentIndex(), IndexOf(form, ColEndPressure, 1));
  QCOMPARE(Cell(form, ColNo, 1), QString("1"));
  QVERIFY(!(IndexOf(form, ColNo, 1).flags() & Qt::ItemIsSelectable));
}

void MainWindowTypingTest::draggingKeepsTheCurrentCell() {
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  const int stepBefore = form.MaterialStep();
  QWidget* viewport = form.Controls().grid->viewport();
  const QPoint from = form.Controls().grid->visualRect(IndexOf(form, ColFlow, 1)).center();
  const QPoint to = form.Controls().grid->visualRect(IndexOf(form, ColMaterial, 1)).center();
  QTest::mousePress(viewport, Qt::LeftButton, {}, from);
  QMouseEvent move(QEvent::MouseMove, QPointF(to), viewport->mapToGlobal(QPointF(to)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
  Settle();
  QCOMPARE(form.Controls().grid->currentIndex(), IndexOf(form, ColFlow, 1));
  QCOMPARE(form.MaterialStep(), stepBefore);
}

// A typed text that makes the pass fail: the error box comes once the key is
// done with, and the program goes on.
void MainWindowTypingTest::errorWhileTyping() {
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  window.dialogs->modalErrors = true;
  TableDoor table = Door(form);
  table.SetCell(ColLength, 1, "100");
  table.SetCell(ColMaterial, 1, "сталь");
  table.SetCell(ColDiameter, 1, "50");
  RunPass(form);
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
void MainWindowTypingTest::keyReachesTheCellWhenThePassFails() {
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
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

}  // namespace gascalc::ui

QTEST_MAIN(gascalc::ui::MainWindowTypingTest)
#include "MainWindowTypingTest.moc"
