// The life of a calculation in the main window: start-up, a new calculation,
// its category, tie-in pressure and noise check, closing.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "CalcGrid.h"
#include "Colours.h"
#include "MainWindow.h"
#include "StatusPanels.h"
#include "WindowFixture.h"

namespace gascalc::ui {

// Drives a real main window through Qt Test while scripted dialogs answer in the user's place,
// then compares the controls, the table's texts and the dialogs that were recorded. Every slot
// builds its own windows, so no state passes from one test to the next. A slot whose name ends in
// _data supplies the rows for the slot of the same name, which runs once per row. Answers have to
// be queued before the call that opens the dialog. Results are mostly read straight after setText
// or a click, because the window's handlers run inside that call.
class MainWindowCalculationTest : public QObject {
  Q_OBJECT

 private slots:
  void startUpState();
  void newCalculationWhenNoneIsOpen();
  void newCalculationOverAnOpenOne_data();
  void newCalculationOverAnOpenOne();
  void tieInLimits_data();
  void tieInLimits();
  void emptiedTieInPutsBackASelectedZero();
  void categoryChangeKeepsTheTieIn();
  void pastedTextThatIsNoNumber();
  void noiseCheckBoxRecalculates();
  void namesTheFileCanHold();
  void failureInANestedRun();
  void closeAsks();
};

namespace {

// The controls that frame an open calculation: hidden until one is begun.
QList<QWidget*> CalculationControls(const MainWindow& form) {
  // The legend, the hint bar and the status bar are left out of the list: they are in view before
  // any calculation is begun.
  const MainWindow::Components& ui = form.Controls();
  return {ui.titleLabel, ui.categoryCaption, ui.tieInCaption, ui.categorySelector,
          ui.tieInEdit,  ui.noiseCheckBox,   ui.grid};
}

}  // namespace

void MainWindowCalculationTest::startUpState() {
  Window window = MakeWindow();
  MainWindow& form = *window.form;
  form.show();
  // isVisible() is false for every child of a window that is not shown, so without this wait the
  // hidden checks below would prove nothing.
  QVERIFY(QTest::qWaitForWindowExposed(&form));

  QCOMPARE(form.windowTitle(), QString("Расчетная таблица"));
  for (QWidget* hidden : CalculationControls(form)) {
    QVERIFY2(!hidden->isVisible(), qPrintable(hidden->metaObject()->className()));
  }
  QVERIFY(form.Controls().legendPanel->isVisible());
  QVERIFY(form.Controls().hintBar->isVisible());
  QVERIFY(form.Controls().statusBar->isVisible());
  QVERIFY(!form.Controls().grid->isEnabled());
  QVERIFY(!form.Controls().categorySelector->isEnabled());
  QVERIFY(!form.Controls().tieInEdit->isEnabled());
  QVERIFY(!form.Controls().saveAsAction->isEnabled());
  // Index -1 means no category is chosen, and that is when the selector shows its placeholder
  // text.
  QCOMPARE(form.Controls().categorySelector->currentIndex(), -1);
  QCOMPARE(form.Controls().categorySelector->placeholderText(), QString("Выбирете категорию"));
  QCOMPARE(ComboColour(form), kSilver);
  QCOMPARE(EditColour(form), kSilver);
  QCOMPARE(form.Controls().tieInEdit->text(), QString());
  QVERIFY(!form.Controls().noiseCheckBox->isChecked());

  QCOMPARE(form.Controls().hintBar->PanelText(0), QString("Гидравлический расчет в.1.0"));
  QCOMPARE(form.Controls().statusBar->PanelText(0), QString("Имя (Номер) текущего расчета"));
  QCOMPARE(form.Controls().statusBar->PanelText(1), QString("Номер"));
  QCOMPARE(form.Controls().statusBar->PanelText(2), QString("Время"));
  QCOMPARE(form.Controls().statusBar->PanelText(3), QString("Дата"));

  // Two rows are the header, row 0, and one empty segment, row 1. The segment runs from node 1 to
  // node 2, so the node counter stands at 2, the last number given out.
  QCOMPARE(form.Table().RowCount(), 2);
  QCOMPARE(form.Table().NodeCounter(), 2);
  QCOMPARE(Cell(form, ColStartPressure, 0), QString("Pн,Па"));
  QCOMPARE(Cell(form, ColStartNode, 1), QString("1"));
  QCOMPARE(Cell(form, ColEndNode, 1), QString("2"));
  QCOMPARE(Cell(form, ColStartPressure, 1), QString());
  // The views read the header through the model. Section 7 is the start pressure column, so its
  // text must match the table's cell in row 0.
  QCOMPARE(form.Controls().grid->model()->headerData(7, Qt::Horizontal).toString(),
           QString("Pн,Па"));
  QCOMPARE(form.Controls().grid->size(), QSize(664, 41));
  QCOMPARE(form.WindowWidth(), 705);
  QCOMPARE(form.GridCrowded(), 0);
  QCOMPARE(window.dialogs->questions.size() + window.dialogs->errors.size(), 0);
}

void MainWindowCalculationTest::newCalculationWhenNoneIsOpen() {
  Window window = MakeWindow();
  // The prompt opens inside NewCalculation, so its answer has to be waiting before the call.
  window.dialogs->promptAnswers << "Заречный-7";
  MainWindow& form = *window.form;
  form.NewCalculation();

  // With no calculation open there is nothing to lose, so the prompt comes without a question
  // before it.
  QCOMPARE(window.dialogs->questions.size(), 0);
  QCOMPARE(window.dialogs->prompts, QStringList{"Имя (Номер) нового расчета"});
  QCOMPARE(form.CalcName(), QString("Заречный-7"));
  QCOMPARE(form.Controls().titleLabel->text(), QString("Гидравлический расчет - №Заречный-7"));
  QCOMPARE(form.Controls().statusBar->PanelText(1), QString("Заречный-7"));
  for (QWidget* shown : CalculationControls(form)) {
    // This window is never shown, so isVisible() would be false for every control. isHidden() asks
    // only whether the control itself was hidden.
    QVERIFY(!shown->isHidden());
  }
  QVERIFY(form.Controls().grid->isEnabled());
  QVERIFY(form.Controls().categorySelector->isEnabled());
  QVERIFY(form.Controls().titleLabel->isEnabled());
  QVERIFY2(!form.Controls().tieInEdit->isEnabled(), "the edit waits for a category");
  QVERIFY(!form.Controls().saveAsAction->isEnabled());

  // Cancelling the prompt opens nothing.
  Window cancelled = MakeWindow();
  // No answer is queued here, and the prompt then counts as cancelled.
  cancelled.form->NewCalculation();
  QCOMPARE(cancelled.dialogs->prompts.size(), 1);
  QVERIFY(cancelled.form->CalcName().isEmpty());
  QVERIFY(cancelled.form->Controls().grid->isHidden());
  QVERIFY(!cancelled.form->Controls().grid->isEnabled());
  QVERIFY(!cancelled.form->Controls().categorySelector->isEnabled());
}

void MainWindowCalculationTest::newCalculationOverAnOpenOne_data() {
  // confirm and names are the answers to queue, an empty name standing for Cancel. prompts,
  // calcName and reset are what must come of them.
  QTest::addColumn<QList<bool>>("confirm");
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<int>("prompts");
  QTest::addColumn<QString>("calcName");
  QTest::addColumn<bool>("reset");

  QTest::newRow("No keeps everything") << QList<bool>{false} << QStringList{} << 0 << "12" << false;
  QTest::newRow("Yes and a name") << QList<bool>{true} << QStringList{"13"} << 1 << "13" << true;
  // Yes already discards the old calculation, so reset is true even though no name follows. The
  // first Cancel brings the prompt back and the second ends the matter, which makes two prompts.
  QTest::newRow("Yes, Cancel, Cancel")
      << QList<bool>{true} << QStringList{"", ""} << 2 << "" << true;
  QTest::newRow("Yes, Cancel, a name")
      << QList<bool>{true} << QStringList{"", "14"} << 2 << "14" << true;
}

void MainWindowCalculationTest::newCalculationOverAnOpenOne() {
  QFETCH(QList<bool>, confirm);
  QFETCH(QStringList, names);
  QFETCH(int, prompts);
  QFETCH(QString, calcName);
  QFETCH(bool, reset);

  Window window = OpenWindow("12");
  MainWindow& form = *window.form;
  ChooseCategory(form, 2);
  form.Controls().tieInEdit->setText("3000");
  form.Controls().noiseCheckBox->setChecked(true);
  Door(form).SetCell(ColFlow, 1, "10");
  QVERIFY(form.Controls().saveAsAction->isEnabled());

  // Drops the prompts recorded while the window was being prepared, so that the count below covers
  // only the second calculation.
  window.dialogs->prompts.clear();
  window.dialogs->confirmAnswers = confirm;
  window.dialogs->promptAnswers = names;
  form.NewCalculation();

  QCOMPARE(window.dialogs->questions,
           QStringList{"Вы уверены, что хотите начать новый расчет? (данные предыдущего "
                       "расчета, не будут сохранены)"});
  QCOMPARE(window.dialogs->prompts.size(), prompts);
  QCOMPARE(window.dialogs->unexpected, 0);
  QCOMPARE(form.CalcName(), calcName);
  QVERIFY2(form.Controls().noiseCheckBox->isChecked(), "the check mark survives");
  QVERIFY2(form.Controls().saveAsAction->isEnabled(), "never disabled again");
  if (!reset) {
    QCOMPARE(Cell(form, ColFlow, 1), QString("10"));
    QCOMPARE(form.Controls().tieInEdit->text(), QString("3000"));
    QCOMPARE(form.Controls().categorySelector->currentIndex(), 2);
    // After No the old calculation is untouched; the checks that follow describe a reset and would
    // fail here.
    return;
  }
  QCOMPARE(Cell(form, ColFlow, 1), QString());
  QCOMPARE(Cell(form, ColStartPressure, 0), QString("Pн,Па"));
  // The first segment starts at "0" rather than empty: an emptied tie-in edit puts back "0", and
  // that text is copied into this cell.
  QCOMPARE(Cell(form, ColStartPressure, 1), QString("0"));
  QCOMPARE(form.Controls().tieInEdit->text(), QString("0"));
  QVERIFY(!form.Controls().tieInEdit->isEnabled());
  QCOMPARE(EditColour(form), kSilver);
  QCOMPARE(ComboColour(form), kSilver);
  QCOMPARE(form.Controls().categorySelector->currentIndex(), -1);
  QCOMPARE(form.LegendState(), 0);
  // Without a name the window does not return to its start-up look: the grid and the check box are
  // hidden, but the selector stays in view, disabled.
  if (calcName.isEmpty()) {
    QCOMPARE(form.Controls().statusBar->PanelText(1),
             QString("12"));  // the old name stays in the panel
    QCOMPARE(form.Controls().titleLabel->text(), QString("Гидравлический расчет - №"));
    QVERIFY(!form.Controls().grid->isEnabled());
    QVERIFY(!form.Controls().categorySelector->isEnabled());
    QVERIFY(form.Controls().grid->isHidden());
    QVERIFY(form.Controls().noiseCheckBox->isHidden());
    QVERIFY2(!form.Controls().categorySelector->isHidden(),
             "the labels and the selector stay in view");
  } else {
    QCOMPARE(form.Controls().statusBar->PanelText(1), calcName);
    QVERIFY(form.Controls().grid->isEnabled());
    QVERIFY(!form.Controls().noiseCheckBox->isHidden());
  }
}

void MainWindowCalculationTest::tieInLimits_data() {
  QTest::addColumn<int>("category");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<QColor>("colourDuringMessage");

  // The refused rows bracket each limit from above: 1,2 passes and 1,21 does not for category 0,
  // likewise 0,3 and 0,31 for category 1, and 5000 and 5001 for category 2. Accepted rows show no
  // message, so their colour is left invalid and is not compared.
  QTest::newRow("high 1,2") << 0 << "1,2" << true << QColor();
  QTest::newRow("high 1,21") << 0 << "1,21" << false << kSilver;
  QTest::newRow("medium 0,3") << 1 << "0,3" << true << QColor();
  // Both this value and 1,5 are refused for category 1, but the edit stays cream during the
  // message for 0,31 and turns silver for 1,5, so each needs its own row.
  QTest::newRow("medium 0,31") << 1 << "0,31" << false << kCream;
  QTest::newRow("medium 1,5") << 1 << "1,5" << false << kSilver;
  QTest::newRow("low 5000") << 2 << "5000" << true << QColor();
  QTest::newRow("low 5001") << 2 << "5001" << false << kSilver;
  // The fraction counts: a check that rounded to whole pascals would let this value through.
  QTest::newRow("low 5000,0001") << 2 << "5000,0001" << false << kSilver;
  // A comma alone is neither out of range nor an error, and it reaches the table as typed.
  QTest::newRow("lone comma") << 0 << "," << true << QColor();
}

void MainWindowCalculationTest::tieInLimits() {
  QFETCH(int, category);
  QFETCH(QString, text);
  QFETCH(bool, accepted);
  QFETCH(QColor, colourDuringMessage);

  Window window = OpenWindow();
  MainWindow& form = *window.form;
  ChooseCategory(form, category);
  QVERIFY(form.Controls().tieInEdit->isEnabled());
  // Starts as true so that the check for a disabled grid fails if the message never runs the
  // callback.
  bool gridEnabledDuringMessage = true;
  QColor colourSeen;
  // The callback runs while the message is up, the one moment when the grid is disabled. By the
  // time setText returns, the grid is enabled and the edit is cream again.
  window.dialogs->duringMessage = [&] {
    gridEnabledDuringMessage = form.Controls().grid->isEnabled();
    colourSeen = EditColour(form);
  };
  form.Controls().tieInEdit->setText(text);

  if (accepted) {
    QCOMPARE(window.dialogs->messages.size(), 0);
    QCOMPARE(form.Controls().tieInEdit->text(), text);
    QCOMPARE(Cell(form, ColStartPressure, 1), text);
  } else {
    QCOMPARE(window.dialogs->messages,
             QStringList{"Введите корректное давление газа в точке врезки для газопровода "
                         "данной категории (см. справку в нижней части панели)"});
    QVERIFY(!gridEnabledDuringMessage);
    QCOMPARE(colourSeen, colourDuringMessage);
    QCOMPARE(form.Controls().tieInEdit->text(), QString("0"));
    // The zero is selected so that the next key typed replaces it.
    QCOMPARE(form.Controls().tieInEdit->selectedText(), QString("0"));
    QCOMPARE(Cell(form, ColStartPressure, 1), QString("0"));
  }
  // Accepted or refused, the edit ends in the same state, with the grid ready and saving enabled.
  QCOMPARE(EditColour(form), kCream);
  QVERIFY(form.Controls().grid->isEnabled());
  QVERIFY(form.Controls().saveAsAction->isEnabled());
  QCOMPARE(window.dialogs->errors.size(), 0);
}

void MainWindowCalculationTest::emptiedTieInPutsBackASelectedZero() {
  Window window = OpenWindow();
  MainWindow& form = *window.form;
  ChooseCategory(form, 0);
  form.Controls().tieInEdit->setText("0,6");
  // Emptying the edit counts as a change of text like any other. The zero put back lies within the
  // limits, so no message appears.
  form.Controls().tieInEdit->setText("");
  QCOMPARE(form.Controls().tieInEdit->text(), QString("0"));
  QCOMPARE(form.Controls().tieInEdit->selectionStart(), 0);
  QCOMPARE(form.Controls().tieInEdit->selectedText(), QString("0"));
  QCOMPARE(Cell(form, ColStartPressure, 1), QString("0"));
  QCOMPARE(window.dialogs->messages.size(), 0);
}

void MainWindowCalculationTest::categoryChangeKeepsTheTieIn() {
  Window window = OpenWindow();
  MainWindow& form = *window.form;
  ChooseCategory(form, 2);
  QCOMPARE(form.Params().Law, PressureLaw::Linear);
  QCOMPARE(form.Controls().tieInCaption->text(), QString("Давление газа в точке врезки, Па"));
  QCOMPARE(Cell(form, ColEndPressure, 0), QString("Pк, Па"));
  form.Controls().tieInEdit->setText("3000");
  // A complete row: the law in force shows in its result.
  TableDoor table = Door(form);
  table.FillSegment(1, "60", "300", "сталь", "80");
  RunPass(form);
  // Under the linear law the drop is subtracted from the pressure itself: 3000 - 2609,96 leaves a
  // loss of 390,04 Pa over this segment.
  QCOMPARE(Cell(form, ColEndPressure, 1), QString("2609,96"));

  // 3000 is far above the 1,2 allowed for category 0, yet no message comes: the limit is checked
  // when the edit's text changes, not when the category does.
  ChooseCategory(form, 0);
  QCOMPARE(window.dialogs->messages.size(), 0);
  QCOMPARE(form.Controls().tieInEdit->text(), QString("3000"));
  QCOMPARE(Cell(form, ColStartPressure, 1), QString("3000"));
  QCOMPARE(Cell(form, ColStartPressure, 0), QString("Pн, МПа"));
  QCOMPARE(form.Params().Law, PressureLaw::Quadratic);
  QCOMPARE(form.Controls().tieInCaption->text(), QString("Давление газа в точке врезки, МПа"));
  QCOMPARE(form.Controls().hintBar->PanelText(0),
           QString("Давление газа в газопроводе выс. давления 1-ой категории P=0,6-1,2 МПа, "
                   "2-ой категории Р=0,3-0,6 МПа"));
  QCOMPARE(ComboColour(form), kCream);
  // The quadratic law takes the loss from the square of the pressure. Against 3000 squared, 9 000
  // 000, it is too small to show in two decimals.
  QCOMPARE(Cell(form, ColEndPressure, 1), QString("3000,00"));  // recalculated, quadratic
}

void MainWindowCalculationTest::pastedTextThatIsNoNumber() {
  Window window = OpenWindow();
  MainWindow& form = *window.form;
  ChooseCategory(form, 1);
  form.Controls().tieInEdit->setText("0,2");
  form.Controls().tieInEdit->setText("0,2abc");
  QCOMPARE(window.dialogs->errors.size(), 1);
  QVERIFY2(window.dialogs->errors[0].contains("0,2abc"), qPrintable(window.dialogs->errors[0]));
  // Text that is no number is treated differently from a number out of range: it stays in the
  // edit, and the table keeps the last good value, 0,2.
  QCOMPARE(form.Controls().tieInEdit->text(), QString("0,2abc"));
  QCOMPARE(Cell(form, ColStartPressure, 1), QString("0,2"));
  QCOMPARE(window.dialogs->messages.size(), 0);
  QVERIFY(form.Controls().saveAsAction->isEnabled());

  // With no category nothing is converted or checked.
  Window none = OpenWindow();
  none.form->Controls().tieInEdit->setText("abc");
  QCOMPARE(none.dialogs->errors.size(), 0);
  // Here the raw text goes straight into the table, since no category gives it a limit or a unit.
  QCOMPARE(Cell(*none.form, ColStartPressure, 1), QString("abc"));
}

void MainWindowCalculationTest::noiseCheckBoxRecalculates() {
  Window window = OpenWindow();
  MainWindow& form = *window.form;
  ChooseCategory(form, 0);
  form.Controls().tieInEdit->setText("0,6");
  TableDoor table = Door(form);
  table.FillSegment(1, "300", "500", "сталь", "50");
  // A simulated click emits clicked() as a user's does, which setChecked() would not.
  QTest::mouseClick(form.Controls().noiseCheckBox, Qt::LeftButton);
  QVERIFY(form.Controls().noiseCheckBox->isChecked());
  // With the check on, the word takes the place of the calculated end pressure in the result cell.
  QCOMPARE(Cell(form, ColEndPressure, 1), QString("шум"));
  // The model leaves out the header row, so its row 0 is the table's row 1. Reading it shows that
  // the views get the new text too.
  QCOMPARE(form.Controls().grid->model()->index(0, ColEndPressure).data().toString(),
           QString("шум"));
  QTest::mouseClick(form.Controls().noiseCheckBox, Qt::LeftButton);
  // With the check off the same inputs give a number again: 0,6 at the start and 0,57 at the end,
  // a loss of about 0,03.
  QCOMPARE(Cell(form, ColEndPressure, 1), QString("0,57"));
}

// A name the file could not hold is refused at once, with the prompt back
// holding it; markup in a name is shown as typed.
void MainWindowCalculationTest::namesTheFileCanHold() {
  Window window = MakeWindow();
  MainWindow& form = *window.form;
  // The first name is refused for its ²; the second, with a plain 2, is accepted, and its tag
  // tests how the labels show markup.
  window.dialogs->promptAnswers << "Участок 5 м²"
                                << "Участок 5 м2<b>";
  form.NewCalculation();
  // The text each prompt opened with: empty at first, then the refused name, so that the user can
  // correct it instead of typing it again.
  QCOMPARE(window.dialogs->promptTexts, QStringList({"", "Участок 5 м²"}));
  QCOMPARE(window.dialogs->warnings.size(), 1);
  QVERIFY2(window.dialogs->warnings[0].contains("«²» (U+00B2)"),
           qPrintable(window.dialogs->warnings[0]));
  QCOMPARE(form.CalcName(), QString("Участок 5 м2<b>"));
  // A QLabel left on automatic format would take the tag for rich text and not show it. Plain text
  // is therefore required here and in every status panel.
  QCOMPARE(form.Controls().titleLabel->textFormat(), Qt::PlainText);
  QCOMPARE(form.Controls().titleLabel->text(), QString("Гидравлический расчет - №Участок 5 м2<b>"));
  for (QLabel* panel : form.Controls().statusBar->findChildren<QLabel*>()) {
    QCOMPARE(panel->textFormat(), Qt::PlainText);
  }
  QCOMPARE(form.Controls().statusBar->PanelText(1), QString("Участок 5 м2<b>"));

  // Cancelled after a refusal: no calculation.
  Window cancelled = MakeWindow();
  // A line break is refused like any character the file cannot hold, and the empty second answer
  // cancels the prompt that comes back.
  cancelled.dialogs->promptAnswers << "a\nb"
                                   << "";
  cancelled.form->NewCalculation();
  QCOMPARE(cancelled.dialogs->warnings.size(), 1);
  QVERIFY(cancelled.dialogs->warnings[0].contains("перевод строки"));
  QCOMPARE(cancelled.form->CalcName(), QString());
}

// A pass that fails inside the edit's runs nested in a reset: each run shows
// its own error box (the emptied edit's run, then the "0" run inside it), and
// the reset goes on to its end.
void MainWindowCalculationTest::failureInANestedRun() {
  Window window = OpenWindow("12");
  MainWindow& form = *window.form;
  ChooseCategory(form, 0);
  form.Controls().tieInEdit->setText("0,6");
  // Row 2 is complete with a start pressure of its own; its flow is no number.
  TableDoor table = Door(form);
  table.SetRowCount(3);
  // The texts stand in the table's column order, from the row number to the end pressure. The last
  // one is empty because the result has not been calculated.
  const char* row2[] = {"2", "2", "3", "abc", "100", "сталь", "50", "0,57", ""};
  for (int col = 0; col < ColCount; ++col) table.SetCell(col, 2, row2[col]);

  window.dialogs->confirmAnswers << true;
  window.dialogs->promptAnswers << "13";
  // The reset empties the tie-in edit while row 2 is still in the table, which is why the passes
  // started by the edit meet "abc".
  form.NewCalculation();

  QCOMPARE(window.dialogs->errors.size(), 2);
  for (const QString& error : window.dialogs->errors) {
    QVERIFY2(error.contains("Строка 2") && error.contains("«abc»"), qPrintable(error));
  }
  QCOMPARE(form.CalcName(), QString("13"));
  // Despite both failures the table is back to its header and one empty segment.
  QCOMPARE(form.Table().RowCount(), 2);
  QCOMPARE(Cell(form, ColFlow, 1), QString());
  QCOMPARE(Cell(form, ColStartPressure, 1), QString("0"));
  QVERIFY(!form.Controls().grid->isHidden());
}

void MainWindowCalculationTest::closeAsks() {
  Window window = MakeWindow();
  MainWindow& form = *window.form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  // One answer for close() and one for the menu's exit, since each way out asks for itself.
  window.dialogs->confirmAnswers << false << false;
  // close() returns false when the window refuses the close event, as it must after No.
  QVERIFY(!form.close());
  form.Controls().exitAction->trigger();
  QVERIFY(form.isVisible());
  QCOMPARE(window.dialogs->questions,
           QStringList({"Вы уверены, что хотите выйти (без сохранения)",
                        "Вы уверены, что хотите выйти (без сохранения)"}));
  window.dialogs->confirmAnswers << true;
  form.Controls().exitAction->trigger();
  QVERIFY(!form.isVisible());
}

}  // namespace gascalc::ui

// Supplies main() with a QApplication and runs the slots. The moc output is included after it
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(gascalc::ui::MainWindowCalculationTest)
#include "MainWindowCalculationTest.moc"
