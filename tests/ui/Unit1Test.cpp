// The main window driven as a user drives it, with scripted answers to its
// questions.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <memory>

#include "AppTexts.h"
#include "Application.h"
#include "CalcGrid.h"
#include "CalcTableModel.h"
#include "ColumnHints.h"
#include "DamagedFiles.h"
#include "DtxtCodec.h"
#include "LicenceWindow.h"
#include "MainWindow.h"
#include "MenuAccelerators.h"
#include "NativePath.h"
#include "Pickers.h"
#include "QtTranslations.h"
#include "Sizing.h"
#include "StatusPanels.h"
#include "WindowFixture.h"

namespace gascalc::ui {
namespace {

// The two background colours the tests compare EditColour and ComboColour with. Silver is what the
// selector and the tie-in edit show while no category is chosen, cream what they show once one is.
// A refused tie-in value can also turn the edit silver for as long as its message is up.
const QColor kCream(255, 251, 240);
const QColor kSilver(192, 192, 192);

}  // namespace

// Qt Test runs the private slots in the order of their declaration. The tests build their own
// windows with MakeWindow, which has no calculation, or OpenWindow, which has one open, so no
// table or script passes from one test to the next. Answers are queued in window.dialogs before
// the step that needs them, and the questions, messages and errors recorded there are read
// afterwards. Only applicationIdentity and qtSpeaksRussian work on application-wide state, and
// they stand last.
class Unit1Test : public QObject {
  Q_OBJECT

 private slots:
  void startUpState();
  void menuTree();
  // Qt Test pairs a slot with its rows by name: the suffix _data must follow the exact name of the
  // test, or QFETCH finds no columns.
  void menuAccelerators_data();
  void menuAccelerators();
  void newCalculationWhenNoneIsOpen();
  void newCalculationOverAnOpenOne_data();
  void newCalculationOverAnOpenOne();
  void tieInLimits_data();
  void tieInLimits();
  void emptiedTieInPutsBackASelectedZero();
  void categoryChangeKeepsTheTieIn();
  void pastedTextThatIsNoNumber();
  void noiseCheckBoxRecalculates();
  void closeAsks();
  void saveThenLoad();
  void loadEdgeCases_data();
  void loadEdgeCases();
  void loadFromTheCommandLine();
  void damagedFiles();
  void endlessDeviceIsRefused();
  void namesTheFileCanHold();
  void failureInANestedRun();
  void badFileChangesNothing();
  void failedSaveSaysWhy();
  void sizingOfTheWindow();
  void maximising();
  void hintsFitTheirPanel();
  void clockAndMessages();
  void printingChangesNothing();
  void licenceWindow();
  void applicationIdentity();
  void qtSpeaksRussian();
};

// Pins the whole state of a fresh window, which other tests take as known: the empty cells, the
// caption row, the placeholder texts of the panels and the sizes.
void Unit1Test::startUpState() {
  Window window = MakeWindow();
  MainWindow& form = *window.form;
  // isVisible is false for any child of a window that is not shown, so without this step the
  // checks for hidden controls would pass whatever their own state.
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));

  QCOMPARE(form.windowTitle(), QString("Расчетная таблица"));
  for (QWidget* hidden : {static_cast<QWidget*>(form.Controls().titleLabel),
                          static_cast<QWidget*>(form.Controls().categoryCaption),
                          static_cast<QWidget*>(form.Controls().tieInCaption),
                          static_cast<QWidget*>(form.Controls().categorySelector),
                          static_cast<QWidget*>(form.Controls().tieInEdit),
                          static_cast<QWidget*>(form.Controls().noiseCheckBox),
                          static_cast<QWidget*>(form.Controls().grid)}) {
    // The loop checks seven widgets on one line, so the class name in the message tells which one
    // failed.
    QVERIFY2(!hidden->isVisible(), qPrintable(hidden->metaObject()->className()));
  }
  QVERIFY(form.Controls().legendPanel->isVisible());
  QVERIFY(form.Controls().hintBar->isVisible());
  QVERIFY(form.Controls().statusBar->isVisible());
  QVERIFY(!form.Controls().grid->isEnabled());
  QVERIFY(!form.Controls().categorySelector->isEnabled());
  QVERIFY(!form.Controls().tieInEdit->isEnabled());
  QVERIFY(!form.Controls().saveAsAction->isEnabled());
  // Index -1 means that nothing is selected, and only then does the combo box show its placeholder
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

  // Row 0 of the table holds the column captions and row 1 the first pipe section, so a table with
  // one section counts two rows. That section runs from node 1 to node 2, which matches the node
  // counter.
  QCOMPARE(form.Table().RowCount(), 2);
  QCOMPARE(form.Table().NodeCounter(), 2);
  QCOMPARE(Cell(form, ColStartPressure, 0), QString("Pн,Па"));
  QCOMPARE(Cell(form, ColStartNode, 1), QString("1"));
  QCOMPARE(Cell(form, ColEndNode, 1), QString("2"));
  QCOMPARE(Cell(form, ColStartPressure, 1), QString());
  // The grid's model serves the table's row 0 as its horizontal header. Column 7 is
  // ColStartPressure, so this text must equal the cell read from row 0 above.
  QCOMPARE(form.Controls().grid->model()->headerData(7, Qt::Horizontal).toString(),
           QString("Pн,Па"));
  QCOMPARE(form.Controls().grid->size(), QSize(664, 41));
  // The window is 41 wider than the grid: 664 + 41 = 705. sizingOfTheWindow finds the same margin
  // with the wider grid, 686 + 41 = 727.
  QCOMPARE(form.WindowWidth(), 705);
  QCOMPARE(form.GridCrowded(), 0);
  QCOMPARE(window.dialogs->questions.size() + window.dialogs->errors.size(), 0);
}

void Unit1Test::menuTree() {
  Window window = MakeWindow();
  MainWindow& form = *window.form;
  // Each menu's captions, and the letters its accelerators picked: one for
  // every caption, none twice.
  const auto captions = [](const QList<QAction*>& actions) {
    QStringList shown;
    QSet<QChar> letters;
    // The set drops a repeated letter, and a caption without a mark adds none, so either case
    // leaves fewer letters than captions. Marks on ф, п and ф, for example, give a set of two for
    // three captions, and the list returned then fails the comparison with a text that says why.
    for (QAction* action : actions) {
      const QString text = action->text();
      shown << CaptionOf(text);
      const qsizetype mark = text.indexOf('&');
      // Lower case goes into the set because a keyboard accelerator does not tell Ф from ф; the
      // two would clash in one menu.
      if (mark >= 0 && mark + 1 < text.size()) letters.insert(text[mark + 1].toLower());
    }
    return shown.size() == letters.size() ? shown : QStringList{"accelerators not distinct"};
  };
  QCOMPARE(captions(form.menuBar()->actions()), QStringList({"Файл", "Помощь", "Убрать легенду"}));
  QCOMPARE(captions(form.Controls().fileMenu->menu()->actions()),
           QStringList({"Новый расчет", "Сохранить как", "Загрузить", "Печать расчетной таблицы",
                        "Выйти из программы (без сохранения)"}));
  QCOMPARE(
      captions(form.Controls().helpMenu->menu()->actions()),
      QStringList({"Сведения о программе", "Методическое пособие", "ЛИЦЕНЗИОННОЕ СОГЛАШЕНИЕ "}));
  // The new caption begins with П, the letter that "Помощь" already uses, so the marks must be
  // picked anew when the caption changes. The helper would report a clash if the old marks had
  // stayed.
  form.Controls().legendAction->trigger();
  QCOMPARE(captions(form.menuBar()->actions()),
           QStringList({"Файл", "Помощь", "Показать Легенду"}));
  // findChildren searches the whole tree under the window, so the actions inside the menus are
  // checked along with those of the bar.
  for (QAction* action : form.findChildren<QAction*>()) {
    QVERIFY(action->shortcut().isEmpty());
    QVERIFY(!action->isSeparator());
  }
}

void Unit1Test::menuAccelerators_data() {
  QTest::addColumn<QStringList>("captions");
  QTest::addColumn<QStringList>("marked");
  QTest::newRow("first letters") << QStringList{"Файл", "Помощь", "Убрать легенду"}
                                 << QStringList{"&Файл", "&Помощь", "&Убрать легенду"};
  // П is taken by "Помощь". The о after it is still free, yet Л is marked: the first letters of
  // the later words come before letters inside a word.
  QTest::newRow("next word's first letter") << QStringList{"Файл", "Помощь", "Показать Легенду"}
                                            << QStringList{"&Файл", "&Помощь", "Показать &Легенду"};
  // Only marked letters count as taken. "Файл" uses ф, so "фаза" falls back to its а, which "Файл"
  // contains but does not mark. "Ф" has no other letter left and stays without a mark.
  QTest::newRow("any free letter, case ignored")
      << QStringList{"Файл", "фаза", "Ф"} << QStringList{"&Файл", "ф&аза", "Ф"};
  QTest::newRow("digits and signs are never marked")
      << QStringList{"1 (а)", "- 2"} << QStringList{"1 (&а)", "- 2"};
  // A single ampersand marks the next letter and a doubled one shows as a sign. In "Q&A" the Q is
  // already taken, so the sign becomes "&&" and the mark on A adds one more, which gives "Q&&&A".
  QTest::newRow("an ampersand shows as itself")
      << QStringList{"Q & A", "Q&A"} << QStringList{"&Q && A", "Q&&&A"};
}

// Checks both directions: WithAccelerators must give the expected marks for the list as a whole,
// and CaptionOf must turn each marked text back into the caption it came from, doubled ampersands
// included.
void Unit1Test::menuAccelerators() {
  QFETCH(QStringList, captions);
  QFETCH(QStringList, marked);
  QCOMPARE(WithAccelerators(captions), marked);
  QStringList back;
  for (const QString& text : marked) back << CaptionOf(text);
  QCOMPARE(back, captions);
}

// With nothing open there is nothing to lose, so the only dialog is the prompt for a name. Its
// answer must reach the title, the status panel and CalcName.
void Unit1Test::newCalculationWhenNoneIsOpen() {
  Window window = MakeWindow();
  window.dialogs->promptAnswers << "Заречный-7";
  MainWindow& form = *window.form;
  form.NewCalculation();

  QCOMPARE(window.dialogs->questions.size(), 0);
  QCOMPARE(window.dialogs->prompts, QStringList{"Имя (Номер) нового расчета"});
  QCOMPARE(form.CalcName(), QString("Заречный-7"));
  QCOMPARE(form.Controls().titleLabel->text(), QString("Гидравлический расчет - №Заречный-7"));
  QCOMPARE(form.Controls().statusBar->PanelText(1), QString("Заречный-7"));
  for (QWidget* shown : {static_cast<QWidget*>(form.Controls().titleLabel),
                         static_cast<QWidget*>(form.Controls().categoryCaption),
                         static_cast<QWidget*>(form.Controls().tieInCaption),
                         static_cast<QWidget*>(form.Controls().categorySelector),
                         static_cast<QWidget*>(form.Controls().tieInEdit),
                         static_cast<QWidget*>(form.Controls().noiseCheckBox),
                         static_cast<QWidget*>(form.Controls().grid)}) {
    // The form is never shown in this test, so isVisible would be false for all of them. isHidden
    // looks at the widget's own state and works without a shown window.
    QVERIFY(!shown->isHidden());
  }
  QVERIFY(form.Controls().grid->isEnabled());
  QVERIFY(form.Controls().categorySelector->isEnabled());
  QVERIFY(form.Controls().titleLabel->isEnabled());
  QVERIFY2(!form.Controls().tieInEdit->isEnabled(), "the edit waits for a category");
  // A name alone does not make the calculation ready to save. Saving is enabled by the later
  // steps, as tieInLimits shows after a category and a tie-in value.
  QVERIFY(!form.Controls().saveAsAction->isEnabled());

  // Cancelling the prompt opens nothing.
  Window cancelled = MakeWindow();
  cancelled.form->NewCalculation();
  // One cancelled prompt ends the matter here. Over an open calculation the prompt comes back once
  // more, as the row "Yes, Cancel, Cancel" of the next test shows.
  QCOMPARE(cancelled.dialogs->prompts.size(), 1);
  QVERIFY(cancelled.form->CalcName().isEmpty());
  QVERIFY(cancelled.form->Controls().grid->isHidden());
  QVERIFY(!cancelled.form->Controls().grid->isEnabled());
  QVERIFY(!cancelled.form->Controls().categorySelector->isEnabled());
}

// An empty name in the script stands for a cancelled prompt. The column reset tells whether the
// old data must be gone, which depends on the confirmation alone: after a Yes the data is cleared
// even when both prompts are cancelled.
void Unit1Test::newCalculationOverAnOpenOne_data() {
  QTest::addColumn<QList<bool>>("confirm");
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<int>("prompts");
  QTest::addColumn<QString>("calcName");
  QTest::addColumn<bool>("reset");

  QTest::newRow("No keeps everything") << QList<bool>{false} << QStringList{} << 0 << "12" << false;
  QTest::newRow("Yes and a name") << QList<bool>{true} << QStringList{"13"} << 1 << "13" << true;
  // The first Cancel brings the prompt up a second time and the second one is final. The window is
  // then left reset, with no name and no calculation open.
  QTest::newRow("Yes, Cancel, Cancel")
      << QList<bool>{true} << QStringList{"", ""} << 2 << "" << true;
  QTest::newRow("Yes, Cancel, a name")
      << QList<bool>{true} << QStringList{"", "14"} << 2 << "14" << true;
}

void Unit1Test::newCalculationOverAnOpenOne() {
  QFETCH(QList<bool>, confirm);
  QFETCH(QStringList, names);
  QFETCH(int, prompts);
  QFETCH(QString, calcName);
  QFETCH(bool, reset);

  Window window = OpenWindow("12");
  MainWindow& form = *window.form;
  // The category comes first because it sets the limit for the tie-in: 3000 fits category 2, which
  // takes values up to 5000, while category 0 would refuse anything above 1,2.
  ChooseCategory(form, 2);
  form.Controls().tieInEdit->setText("3000");
  form.Controls().noiseCheckBox->setChecked(true);
  Door(form).SetCell(ColFlow, 1, "10");
  QVERIFY(form.Controls().saveAsAction->isEnabled());

  // Emptied so that the count below covers only the prompts of this one call, whatever opening the
  // window has recorded.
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
  // After a No the reset must not have begun, so one value each from the table, the edit and the
  // selector is enough to show that they were left alone.
  if (!reset) {
    QCOMPARE(Cell(form, ColFlow, 1), QString("10"));
    QCOMPARE(form.Controls().tieInEdit->text(), QString("3000"));
    QCOMPARE(form.Controls().categorySelector->currentIndex(), 2);
    return;
  }
  QCOMPARE(Cell(form, ColFlow, 1), QString());
  QCOMPARE(Cell(form, ColStartPressure, 0), QString("Pн,Па"));
  // Not the empty cell of a fresh window. Emptying the tie-in edit puts "0" back into it, and the
  // edit's text goes on into this cell, so a reset leaves "0" in both places.
  QCOMPARE(Cell(form, ColStartPressure, 1), QString("0"));
  QCOMPARE(form.Controls().tieInEdit->text(), QString("0"));
  QVERIFY(!form.Controls().tieInEdit->isEnabled());
  QCOMPARE(EditColour(form), kSilver);
  QCOMPARE(ComboColour(form), kSilver);
  QCOMPARE(form.Controls().categorySelector->currentIndex(), -1);
  QCOMPARE(form.LegendState(), 0);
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

// The limits belong to the category and are inclusive: 1,2 for high, 0,3 for medium and 5000 for
// low. The rows sit on the limit and just above it, so a change from "greater" to "greater or
// equal", or a rounding such as 5000,0001 to 5000, makes one of them fail.
void Unit1Test::tieInLimits_data() {
  QTest::addColumn<int>("category");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<QColor>("colourDuringMessage");

  // Accepted rows carry an invalid QColor because no message appears and the test never reads the
  // column for them.
  QTest::newRow("high 1,2") << 0 << "1,2" << true << QColor();
  QTest::newRow("high 1,21") << 0 << "1,21" << false << kSilver;
  QTest::newRow("medium 0,3") << 1 << "0,3" << true << QColor();
  // The two refused medium values differ in colour: the edit is still cream during the message for
  // 0,31 but silver for 1,5. Both rows are needed to hold that difference.
  QTest::newRow("medium 0,31") << 1 << "0,31" << false << kCream;
  QTest::newRow("medium 1,5") << 1 << "1,5" << false << kSilver;
  QTest::newRow("low 5000") << 2 << "5000" << true << QColor();
  QTest::newRow("low 5001") << 2 << "5001" << false << kSilver;
  QTest::newRow("low 5000,0001") << 2 << "5000,0001" << false << kSilver;
  // A comma on its own is what the edit holds when a user starts a fraction with it. It raises
  // neither a message nor a conversion error, and it goes to the cell as it stands.
  QTest::newRow("lone comma") << 0 << "," << true << QColor();
}

void Unit1Test::tieInLimits() {
  QFETCH(int, category);
  QFETCH(QString, text);
  QFETCH(bool, accepted);
  QFETCH(QColor, colourDuringMessage);

  Window window = OpenWindow();
  MainWindow& form = *window.form;
  ChooseCategory(form, category);
  QVERIFY(form.Controls().tieInEdit->isEnabled());
  // Starts as true, the opposite of what is expected, so that a callback that never runs fails the
  // test. The invalid colour below serves the same end.
  bool gridEnabledDuringMessage = true;
  QColor colourSeen;
  // The disabled grid and the changed colour last only while the message is up; by the time
  // setText returns, the grid is enabled and the edit is cream again. This callback is the one
  // place where the test can see them.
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
    // The zero put back is selected, so the next key typed replaces it instead of adding to it.
    QCOMPARE(form.Controls().tieInEdit->selectedText(), QString("0"));
    QCOMPARE(Cell(form, ColStartPressure, 1), QString("0"));
  }
  // These hold for both outcomes. A refused value is followed by a valid "0", so the window ends
  // in the same working state as after an accepted one.
  QCOMPARE(EditColour(form), kCream);
  QVERIFY(form.Controls().grid->isEnabled());
  QVERIFY(form.Controls().saveAsAction->isEnabled());
  QCOMPARE(window.dialogs->errors.size(), 0);
}

void Unit1Test::emptiedTieInPutsBackASelectedZero() {
  Window window = OpenWindow();
  MainWindow& form = *window.form;
  ChooseCategory(form, 0);
  form.Controls().tieInEdit->setText("0,6");
  // The first text matters: setText signals a change only when the text differs, and an edit that
  // was already empty would run nothing. The zero comes back without a message, unlike a value
  // over the limit.
  form.Controls().tieInEdit->setText("");
  QCOMPARE(form.Controls().tieInEdit->text(), QString("0"));
  QCOMPARE(form.Controls().tieInEdit->selectionStart(), 0);
  QCOMPARE(form.Controls().tieInEdit->selectedText(), QString("0"));
  QCOMPARE(Cell(form, ColStartPressure, 1), QString("0"));
  QCOMPARE(window.dialogs->messages.size(), 0);
}

// A change of category swaps the law, the units in the captions and the hint, and recalculates the
// table, but it leaves the typed number as it is. The test goes from low to high because 3000 is
// valid for the first and far above the limit of the second.
void Unit1Test::categoryChangeKeepsTheTieIn() {
  Window window = OpenWindow();
  MainWindow& form = *window.form;
  ChooseCategory(form, 2);
  QCOMPARE(form.Params().Law, PressureLaw::Linear);
  QCOMPARE(form.Controls().tieInCaption->text(), QString("Давление газа в точке врезки, Па"));
  QCOMPARE(Cell(form, ColEndPressure, 0), QString("Pк, Па"));
  form.Controls().tieInEdit->setText("3000");
  // A complete row: the law in force shows in its result.
  TableDoor table = Door(form);
  table.SetCell(ColFlow, 1, "60");
  table.SetCell(ColLength, 1, "300");
  table.SetCell(ColMaterial, 1, "сталь");
  table.SetCell(ColDiameter, 1, "80");
  RunPass(form);
  // Under the linear law the section loses 3000 - 2609,96 = 390,04 Pa, a drop large enough to tell
  // this result from the quadratic one below.
  QCOMPARE(Cell(form, ColEndPressure, 1), QString("2609,96"));

  ChooseCategory(form, 0);
  // The limit is checked when the tie-in text changes, not when the category does. So 3000 stays
  // without a message although the high category takes at most 1,2.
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
  // The same 3000 now counts as MPa. Against a pressure of that size the loss in this section
  // vanishes in two decimals, so the cell shows the start value. No RunPass is called here: the
  // category change has to run the calculation itself.
  QCOMPARE(Cell(form, ColEndPressure, 1), QString("3000,00"));  // recalculated, quadratic
}

void Unit1Test::pastedTextThatIsNoNumber() {
  Window window = OpenWindow();
  MainWindow& form = *window.form;
  ChooseCategory(form, 1);
  form.Controls().tieInEdit->setText("0,2");
  // The failed conversion stops the text before it reaches the table. The edit keeps what was
  // pasted so that the user can correct it, the cell keeps the last good "0,2", and one error
  // quotes the text. The message about limits does not appear, since there is no number to
  // compare.
  form.Controls().tieInEdit->setText("0,2abc");
  QCOMPARE(window.dialogs->errors.size(), 1);
  QVERIFY2(window.dialogs->errors[0].contains("0,2abc"), qPrintable(window.dialogs->errors[0]));
  QCOMPARE(form.Controls().tieInEdit->text(), QString("0,2abc"));
  QCOMPARE(Cell(form, ColStartPressure, 1), QString("0,2"));
  QCOMPARE(window.dialogs->messages.size(), 0);
  QVERIFY(form.Controls().saveAsAction->isEnabled());

  // With no category nothing is converted or checked.
  Window none = OpenWindow();
  none.form->Controls().tieInEdit->setText("abc");
  QCOMPARE(none.dialogs->errors.size(), 0);
  // Without a category the raw text goes straight into the cell, letters and all.
  QCOMPARE(Cell(*none.form, ColStartPressure, 1), QString("abc"));
}

void Unit1Test::noiseCheckBoxRecalculates() {
  Window window = OpenWindow();
  MainWindow& form = *window.form;
  ChooseCategory(form, 0);
  form.Controls().tieInEdit->setText("0,6");
  TableDoor table = Door(form);
  table.SetCell(ColFlow, 1, "300");
  table.SetCell(ColLength, 1, "500");
  table.SetCell(ColMaterial, 1, "сталь");
  table.SetCell(ColDiameter, 1, "50");
  // The row is complete, but nothing in this test runs the calculation by hand: the click alone
  // must do it. With the box checked, the end pressure of this section gives way to the word
  // "шум"; a second click brings the number back.
  QTest::mouseClick(form.Controls().noiseCheckBox, Qt::LeftButton);
  QVERIFY(form.Controls().noiseCheckBox->isChecked());
  QCOMPARE(Cell(form, ColEndPressure, 1), QString("шум"));
  // The model leaves out the caption row, so its row 0 is the table's row 1. This check proves
  // that the grid shows the new value and not only that the table holds it.
  QCOMPARE(form.Controls().grid->model()->index(0, ColEndPressure).data().toString(),
           QString("шум"));
  QTest::mouseClick(form.Controls().noiseCheckBox, Qt::LeftButton);
  QCOMPARE(Cell(form, ColEndPressure, 1), QString("0,57"));
}

void Unit1Test::closeAsks() {
  Window window = MakeWindow();
  MainWindow& form = *window.form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  // One refusal for close() and one for the menu action. Both ways out must ask the same question,
  // and a No to either must leave the window on the screen.
  window.dialogs->confirmAnswers << false << false;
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

void Unit1Test::saveThenLoad() {
  QTemporaryDir dir;
  const QString path = dir.filePath("12.dtxt");
  Window window = OpenWindow("12");
  MainWindow& form = *window.form;
  ChooseCategory(form, 2);
  form.Controls().tieInEdit->setText("3000");
  window.dialogs->saveAnswers << path;
  form.SaveAs();
  QCOMPARE(window.dialogs->errors, QStringList());
  QFile saved(path);
  QVERIFY(saved.open(QIODevice::ReadOnly));
  QFile golden(TestFile("new-low-12.dtxt"));
  QVERIFY(golden.open(QIODevice::ReadOnly));
  // The comparison is byte for byte, so it fixes the encoding, the line ends and the order of the
  // fields as well as the values. A change to the file format shows up here even if the program
  // could still read its own files.
  QCOMPARE(saved.readAll(), golden.readAll());

  // Over another calculation, high pressure and noisy.
  window.dialogs->confirmAnswers << true;
  window.dialogs->promptAnswers << "другой";
  form.NewCalculation();
  ChooseCategory(form, 0);
  form.Controls().tieInEdit->setText("0,6");

  // Load asks before it replaces an open calculation. LoadCalculation, used for the command line,
  // asks nothing.
  window.dialogs->confirmAnswers << true;
  window.dialogs->openAnswers << path;
  form.Load();
  QCOMPARE(window.dialogs->questions.last(),
           QString("Вы уверены, что хотите загрузить данные другого расчета? (данные "
                   "настоящего расчета, не будут сохранены)"));
  QCOMPARE(window.dialogs->errors, QStringList());
  QCOMPARE(form.CalcName(), QString("12"));
  QCOMPARE(form.Controls().categorySelector->currentIndex(), 2);
  QCOMPARE(form.Params().Law, PressureLaw::Linear);
  QCOMPARE(form.Controls().tieInEdit->text(), QString("3000"));
  QVERIFY2(!form.Controls().tieInEdit->isEnabled(), "until a category is chosen again");
  QVERIFY(form.Controls().categorySelector->isEnabled());
  QCOMPARE(form.Controls().tieInCaption->text(),
           QString("Давление газа в точке врезки, МПа"));  // the load runs no category handler
  QCOMPARE(form.Table().RowCount(), 2);
  QCOMPARE(form.Table().NodeCounter(), 2);
  // The caption row comes from the file, with the space it had when it was saved under the low
  // category. A fresh table has "Pн,Па" without the space.
  QCOMPARE(Cell(form, ColStartPressure, 0), QString("Pн, Па"));
  QCOMPARE(Cell(form, ColStartPressure, 1), QString("3000"));
  // A cell that was never filled comes back from the file as one space, not as an empty text. Code
  // that looks for empty cells meets both forms.
  QCOMPARE(Cell(form, ColFlow, 1), QString(" "));
  QCOMPARE(Cell(form, ColEndPressure, 1), QString(" "));  // no recalculation after a load
  QCOMPARE(form.Controls().grid->model()->headerData(7, Qt::Horizontal).toString(),
           QString("Pн, Па"));
  QCOMPARE(form.Controls().titleLabel->text(), QString("Гидравлический расчет - №12"));
  QCOMPARE(form.Controls().statusBar->PanelText(1), QString("12"));
  QVERIFY(form.Controls().saveAsAction->isEnabled());
  QVERIFY(!form.Controls().grid->isHidden());
  QVERIFY(form.Controls().grid->isEnabled());
}

// Files written by hand: what the load does with their header lines.
void Unit1Test::loadEdgeCases_data() {
  QTest::addColumn<bool>("openFirst");  // a calculation open, its edit holding "0,6"
  QTest::addColumn<QString>("category");
  QTest::addColumn<QString>("tieIn");
  QTest::addColumn<int>("index");
  QTest::addColumn<int>("messages");
  QTest::addColumn<QString>("edit");
  QTest::addColumn<bool>("gridEnabled");

  // Category 1 takes at most 0,3, so 0,5 is refused just as if it had been typed: one message,
  // then "0" in the edit.
  QTest::newRow("tie-in over its category's limit") << true << "1"
                                                    << "0,5" << 1 << 1 << "0" << true;
  QTest::newRow("category 7 selects none") << true << "7"
                                           << "0,5" << -1 << 0 << "0,5" << true;
  // The edit already holds "0", and setText with the same text signals no change. The grid must be
  // enabled all the same, so the load cannot rely on that signal coming from the file's text
  // alone.
  QTest::newRow("tie-in as the edit holds it") << true << "0"
                                               << "0" << 0 << 0 << "0" << true;
  // Here nothing was opened before, and the edit and the file's tie-in are both empty. The file is
  // loaded, name and category included, but the grid stays disabled.
  QTest::newRow("empty tie-in at start-up") << false << "2"
                                            << "" << 2 << 0 << "" << false;
}

void Unit1Test::loadEdgeCases() {
  QFETCH(bool, openFirst);
  QFETCH(QString, category);
  QFETCH(QString, tieIn);
  QFETCH(int, index);
  QFETCH(int, messages);
  QFETCH(QString, edit);
  QFETCH(bool, gridEnabled);

  QTemporaryDir dir;
  const QString path = dir.filePath("hand.dtxt");
  {
    // The inner block closes the file before the load. Otherwise the bytes could still be in the
    // buffer of QFile when the window reads the path.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One value a line: the name, the category, the tie-in, three numbers that describe the table,
    // then the cells column after column. "№" and "1" are therefore rows 0 and 1 of the first
    // column, and the lines of the other cells are left out on purpose.
    QByteArray bytes = "hand\r\n" + category.toLatin1() + "\r\n" + tieIn.toLatin1() +
                       "\r\n9\r\n2\r\n2\r\n№\r\n1\r\n";
    file.write(bytes);
  }
  Window window = openFirst ? OpenWindow("old") : MakeWindow();
  MainWindow& form = *window.form;
  if (openFirst) {
    ChooseCategory(form, 0);
    form.Controls().tieInEdit->setText("0,6");
    // A reset leaves "0" in the edit with no category and the grid off.
    window.dialogs->confirmAnswers << true;
    window.dialogs->promptAnswers << "";  // twice cancelled: nothing open
    window.dialogs->promptAnswers << "";
    form.NewCalculation();
    QCOMPARE(form.Controls().tieInEdit->text(), QString("0"));
  }
  // Both ways of setting up must end with the grid off, or the column gridEnabled would say
  // nothing about the load.
  QVERIFY(!form.Controls().grid->isEnabled());
  window.dialogs->openAnswers << path;
  form.Load();

  QCOMPARE(window.dialogs->errors, QStringList());
  QCOMPARE(form.CalcName(), QString("hand"));
  QCOMPARE(form.Controls().categorySelector->currentIndex(), index);
  QCOMPARE(window.dialogs->messages.size(), messages);
  QCOMPARE(form.Controls().tieInEdit->text(), edit);
  QCOMPARE(form.Controls().grid->isEnabled(), gridEnabled);
  QCOMPARE(Cell(form, ColStartPressure, 1), QString());  // the file's cell: a missing line
  QCOMPARE(Cell(form, ColNo, 1), QString("1"));
}

// A pass that fails inside the edit's runs nested in a reset: each run shows
// its own error box (the emptied edit's run, then the "0" run inside it), and
// the reset goes on to its end.
// A file named on the command line: loaded into the fresh window with the
// load's checks and steps, and no question; a bad one leaves the window as it
// started, with the load's message.
void Unit1Test::loadFromTheCommandLine() {
  // LoadCalculation takes the path directly, so no dialog is scripted, and any question or error
  // would show up in the lists checked next.
  Window window = MakeWindow();
  MainWindow& form = *window.form;
  form.LoadCalculation(TestFile("network-high.dtxt"));
  QCOMPARE(window.dialogs->errors, QStringList());
  QCOMPARE(window.dialogs->questions, QStringList());
  QCOMPARE(window.dialogs->unexpected, 0);
  QCOMPARE(form.CalcName(), QString("Поселок Заречный"));
  QCOMPARE(form.Controls().categorySelector->currentIndex(), 0);
  QCOMPARE(form.Controls().tieInEdit->text(), QString("0,6"));
  QCOMPARE(form.Table().RowCount(), 4);
  QCOMPARE(form.Controls().titleLabel->text(),
           QString("Гидравлический расчет - №Поселок Заречный"));
  QVERIFY(form.Controls().saveAsAction->isEnabled());
  QVERIFY(!form.Controls().grid->isHidden());

  Window fresh = MakeWindow();
  // A refused file must leave nothing half done: the name, the hidden controls, the disabled save
  // action, the two rows and the placeholder in the panel are those that startUpState finds.
  fresh.form->LoadCalculation(TestFile("malformed/rows-1.dtxt"));
  QCOMPARE(fresh.dialogs->errors.size(), 1);
  QVERIFY2(fresh.dialogs->errors[0].contains("rows-1.dtxt"), qPrintable(fresh.dialogs->errors[0]));
  QCOMPARE(fresh.form->CalcName(), QString());
  QVERIFY(fresh.form->Controls().grid->isHidden());
  QVERIFY(fresh.form->Controls().titleLabel->isHidden());
  QVERIFY(!fresh.form->Controls().saveAsAction->isEnabled());
  QCOMPARE(fresh.form->Table().RowCount(), 2);
  QCOMPARE(fresh.form->Controls().statusBar->PanelText(1), QString("Номер"));

  // A name in Windows-1251 bytes, as a file manager of such a system passes
  // it, keeps its bytes.
  char program[] = "gascalc";
  // In a UTF-8 locale these bytes are no valid text, so fromLocal8Bit loses them and the path
  // could not be found from the QString alone. That is why FileArgument takes the raw argv as well
  // and why the result is compared as bytes. The arrays are not const because argv holds char
  // pointers.
  char name[] = "/tmp/\xD0\xE0\xF1\xF7\xE5\xF2.dtxt";
  char* argv[] = {program, name};
  QStringList arguments;
  for (char* argument : argv) arguments << QString::fromLocal8Bit(argument);
  QCommandLineParser parser;
  DescribeArguments(parser);
  // parse reports a bad command line through its result, while process would end the whole test
  // program.
  QVERIFY(parser.parse(arguments));
  QCOMPARE(NativePath(FileArgument(parser, 2, argv)), QByteArray(name));
}

// Damaged files in the window: each is loaded, loaded with one warning, or
// refused with one message that shows the file's text bounded and visible.
void Unit1Test::damagedFiles() {
  QTemporaryDir dir;
  for (const testing::DamagedFile& damaged : testing::DamagedFiles()) {
    const QString path = dir.filePath(QString::fromStdString(damaged.name));
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      // The length is passed explicitly because the damage may include zero bytes, where a plain C
      // string would end.
      file.write(damaged.bytes.data(), static_cast<qint64>(damaged.bytes.size()));
    }
    // A fresh window for each file, so that an empty CalcName after a refusal means that nothing
    // was loaded and not that an earlier name was cleared.
    Window window = MakeWindow();
    MainWindow& form = *window.form;
    form.LoadCalculation(path);
    const QString says = QString::fromStdString(damaged.says);
    const char* name = damaged.name.c_str();
    switch (damaged.load) {
      case testing::LoadOutcome::Loaded:
        QVERIFY2(window.dialogs->errors.isEmpty() && window.dialogs->warnings.isEmpty(), name);
        QCOMPARE(form.CalcName(), QString::fromStdString(damaged.calcName));
        QCOMPARE(Cell(form, ColMaterial, 0), QString("Мат.трубы"));
        break;
      case testing::LoadOutcome::Warned:
        QVERIFY2(window.dialogs->errors.isEmpty(), name);
        QCOMPARE(window.dialogs->warnings.size(), 1);
        QVERIFY2(window.dialogs->warnings[0].contains(says),
                 qPrintable(window.dialogs->warnings[0]));
        QVERIFY2(window.dialogs->warnings[0].contains(QString::fromStdString(damaged.name)), name);
        QCOMPARE(form.CalcName(), QString::fromStdString(damaged.calcName));
        break;
      case testing::LoadOutcome::Refused:
        QCOMPARE(window.dialogs->errors.size(), 1);
        QVERIFY2(window.dialogs->errors[0].contains(says), qPrintable(window.dialogs->errors[0]));
        // The message quotes the damaged file, so its length must not grow with the file's. The
        // loop below also rules out control characters, line breaks included, which could hide or
        // break up the text in the box.
        QVERIFY2(window.dialogs->errors[0].size() < 512, name);
        for (const QChar c : window.dialogs->errors[0]) QVERIFY2(c.unicode() >= 0x20, name);
        QCOMPARE(form.CalcName(), QString());
        QVERIFY(form.Controls().grid->isHidden());
        break;
    }
  }
}

// A device that never ends is read only as far as a calculation reaches and
// refused, without filling the memory.
void Unit1Test::endlessDeviceIsRefused() {
  Window window = MakeWindow();
  window.form->LoadCalculation("/dev/zero");
  QCOMPARE(window.dialogs->errors.size(), 1);
  QVERIFY2(window.dialogs->errors[0].contains("«zero» не загружен"),
           qPrintable(window.dialogs->errors[0]));
  // The device yields zero bytes without end. The bound shows that neither its length nor its
  // bytes spill over into the message.
  QVERIFY(window.dialogs->errors[0].size() < 512);
  QCOMPARE(window.form->CalcName(), QString());
}

// A name the file could not hold is refused at once, with the prompt back
// holding it; markup in a name is shown as typed.
void Unit1Test::namesTheFileCanHold() {
  Window window = MakeWindow();
  MainWindow& form = *window.form;
  // The first answer is refused because of "²" and the second is accepted. The recorded prompt
  // texts show the order: an empty prompt first, then one that holds the refused name, so the user
  // corrects it rather than types it again.
  window.dialogs->promptAnswers << "Участок 5 м²"
                                << "Участок 5 м2<b>";
  form.NewCalculation();
  QCOMPARE(window.dialogs->promptTexts, QStringList({"", "Участок 5 м²"}));
  QCOMPARE(window.dialogs->warnings.size(), 1);
  QVERIFY2(window.dialogs->warnings[0].contains("«²» (U+00B2)"),
           qPrintable(window.dialogs->warnings[0]));
  QCOMPARE(form.CalcName(), QString("Участок 5 м2<b>"));
  // By default a QLabel guesses whether its text is markup, and "<b>" would vanish from the title.
  // The plain text format shows it, and the panels of the status bar need it for the same reason.
  QCOMPARE(form.Controls().titleLabel->textFormat(), Qt::PlainText);
  QCOMPARE(form.Controls().titleLabel->text(), QString("Гидравлический расчет - №Участок 5 м2<b>"));
  for (QLabel* panel : form.Controls().statusBar->findChildren<QLabel*>()) {
    QCOMPARE(panel->textFormat(), Qt::PlainText);
  }
  QCOMPARE(form.Controls().statusBar->PanelText(1), QString("Участок 5 м2<b>"));

  // Cancelled after a refusal: no calculation.
  Window cancelled = MakeWindow();
  // The file keeps the name on its first line. With a line break in it, "b" would land on the line
  // of the category and shift what follows.
  cancelled.dialogs->promptAnswers << "a\nb"
                                   << "";
  cancelled.form->NewCalculation();
  QCOMPARE(cancelled.dialogs->warnings.size(), 1);
  QVERIFY(cancelled.dialogs->warnings[0].contains("перевод строки"));
  QCOMPARE(cancelled.form->CalcName(), QString());
}

// The reset changes the tie-in edit while the old rows are still in the table, so both passes meet
// the bad flow in row 2. The errors must not break off the reset: the new name, the two rows and
// the "0" of the tie-in show that it ran to its end.
void Unit1Test::failureInANestedRun() {
  Window window = OpenWindow("12");
  MainWindow& form = *window.form;
  ChooseCategory(form, 0);
  form.Controls().tieInEdit->setText("0,6");
  // Row 2 is complete with a start pressure of its own; its flow is no number.
  TableDoor table = Door(form);
  table.SetRowCount(3);
  // Nine cells in column order, one for each of the ColCount columns. The end pressure is left
  // empty, as it is the result. The row has a start pressure of its own, so the pass reaches its
  // flow "abc" without a result from row 1, which has no flow yet.
  const char* row2[] = {"2", "2", "3", "abc", "100", "сталь", "50", "0,57", ""};
  for (int col = 0; col < ColCount; ++col) table.SetCell(col, 2, row2[col]);

  window.dialogs->confirmAnswers << true;
  window.dialogs->promptAnswers << "13";
  form.NewCalculation();

  QCOMPARE(window.dialogs->errors.size(), 2);
  for (const QString& error : window.dialogs->errors) {
    QVERIFY2(error.contains("Строка 2") && error.contains("«abc»"), qPrintable(error));
  }
  QCOMPARE(form.CalcName(), QString("13"));
  QCOMPARE(form.Table().RowCount(), 2);
  QCOMPARE(Cell(form, ColFlow, 1), QString());
  QCOMPARE(Cell(form, ColStartPressure, 1), QString("0"));
  QVERIFY(!form.Controls().grid->isHidden());
}

void Unit1Test::badFileChangesNothing() {
  Window window = OpenWindow("12");
  MainWindow& form = *window.form;
  ChooseCategory(form, 0);
  form.Controls().tieInEdit->setText("0,6");
  Door(form).SetCell(ColFlow, 1, "40");
  const QString bad = TestFile("malformed/rows-1.dtxt");

  // Two loads, each confirmed: the first file exists but is malformed, the second does not exist.
  // Both must fail before anything in the window changes.
  window.dialogs->confirmAnswers << true << true;
  window.dialogs->openAnswers << bad << TestFile("нет такого.dtxt");
  form.Load();
  form.Load();

  QCOMPARE(window.dialogs->errors.size(), 2);
  // The message names the file, the number of the line and the text found on it, so that a file
  // can be mended by hand.
  QVERIFY2(window.dialogs->errors[0].contains("rows-1.dtxt") &&
               window.dialogs->errors[0].contains("строка 5 «1»"),
           qPrintable(window.dialogs->errors[0]));
  QVERIFY2(window.dialogs->errors[1].contains("нет такого.dtxt"),
           qPrintable(window.dialogs->errors[1]));
  QCOMPARE(form.CalcName(), QString("12"));
  QCOMPARE(form.Controls().categorySelector->currentIndex(), 0);
  QCOMPARE(form.Controls().tieInEdit->text(), QString("0,6"));
  // A load that succeeds leaves the edit disabled, as saveThenLoad shows. An edit that is still
  // enabled proves that the failed load did not get that far.
  QVERIFY(form.Controls().tieInEdit->isEnabled());
  QCOMPARE(Cell(form, ColFlow, 1), QString("40"));
  QCOMPARE(Cell(form, ColStartPressure, 1), QString("0,6"));
  QCOMPARE(Cell(form, ColStartPressure, 0), QString("Pн, МПа"));
  QCOMPARE(form.Controls().titleLabel->text(), QString("Гидравлический расчет - №12"));
}

void Unit1Test::failedSaveSaysWhy() {
  QTemporaryDir dir;
  // A folder with the name of the target makes the save fail whatever rights the test runs with; a
  // read-only folder would not stop an administrator.
  QVERIFY(QDir(dir.path()).mkdir("папка.dtxt"));
  Window window = OpenWindow("12");
  MainWindow& form = *window.form;
  // The first answer is the path that cannot be written, the second an empty one, which stands for
  // a cancelled dialog.
  window.dialogs->saveAnswers << dir.filePath("папка.dtxt") << QString();
  form.SaveAs();
  QCOMPARE(window.dialogs->errors.size(), 1);
  QVERIFY2(window.dialogs->errors[0].contains("папка.dtxt"), qPrintable(window.dialogs->errors[0]));
  QVERIFY(QFileInfo(dir.filePath("папка.dtxt")).isDir());

  form.SaveAs();  // cancelled: no file
  // The listing covers the whole folder, so it would also show a file that one of the two calls
  // had left under another name.
  QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
           QStringList{"папка.dtxt"});
  QCOMPARE(window.dialogs->errors.size(), 1);
}

void Unit1Test::sizingOfTheWindow() {
  Window window = OpenWindow();
  MainWindow& form = *window.form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QCOMPARE(form.Controls().grid->geometry(), QRect(16, 152, 664, 41));
  QCOMPARE(form.WindowWidth(), 705);
  // The legend and the status bar hang from the bottom edge, so they are checked against the
  // height of the central widget and not as fixed positions. QRect::bottom is the last row inside
  // the rectangle, hence the - 1.
  QCOMPARE(form.Controls().legendPanel->y(), form.centralWidget()->height() - 105);
  QCOMPARE(form.Controls().statusBar->geometry().bottom(), form.centralWidget()->height() - 1);

  // A window 371 high leaves a grid of 41 room 10. A row grown then finds no
  // room: the grid is crowded, widens for its scroll bar and keeps its height.
  form.SetWindowHeight(371);
  QCOMPARE(form.WindowHeight(), 371);
  Door(form).SetCell(ColEndPressure, 1, "0,57");
  // QTRY_COMPARE keeps the event loop running until the third row is there, so the test does not
  // depend on the row being added at once.
  QTRY_COMPARE(form.Table().RowCount(), 3);
  QCOMPARE(form.GridCrowded(), 1);
  // The grid widens by 22, from 664 to 686, while the window stays at 705 until its next size
  // change.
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
  // The return from 686 to 664 shows that the extra width for the scroll bar goes once all rows
  // fit; the window follows with 664 + 41 = 705.
  QCOMPARE(form.Controls().grid->size(), QSize(664, FittedGridHeight(6)));
  QCOMPARE(form.WindowWidth(), 705);

  // However many rows, the grid stays on the screen and scrolls.
  Door(form).SetRowCount(5000);
  // The new row count alone is not followed by a size change in this test, so the fit is asked for
  // directly.
  form.FitGrid();
  QVERIFY(form.Controls().grid->height() < form.screen()->availableGeometry().height());

  // A reset brings back the size the window was created with.
  form.SetWindowHeight(form.InitialHeight() + 40);
  form.ResetWindow();
  QCOMPARE(form.WindowHeight(), form.InitialHeight());
  QCOMPARE(form.WindowWidth(), 705);
}

// The window maximises like any other: no fixed size keeps the window
// manager from it, the bottom controls follow, and it comes back as it was.
void Unit1Test::maximising() {
  Window window = OpenWindow("12");
  MainWindow& form = *window.form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  // Equal minimum and maximum sizes are how Qt makes a window fixed, and a window manager may then
  // refuse to maximise it.
  QVERIFY(form.minimumSize() != form.maximumSize());
  const QSize before = form.size();
  form.showMaximized();
  const QRect screen = form.screen()->availableGeometry();
  // The window manager carries out the change in its own time, so the test waits for it. The frame
  // counts as well: the window with its title bar fills the available area, not its contents
  // alone.
  QTRY_COMPARE(form.frameGeometry().size(), screen.size());
  QCOMPARE(form.Controls().statusBar->geometry().bottom(), form.centralWidget()->height() - 1);
  QCOMPARE(form.Controls().legendPanel->y(), form.centralWidget()->height() - 105);
  form.showNormal();
  QTRY_COMPARE(form.size(), before);
}

// Every hint reads whole in its panel at the design width.
void Unit1Test::hintsFitTheirPanel() {
  Window window = MakeWindow();
  MainWindow& form = *window.form;
  QStringList hints;
  for (const auto category :
       {NetworkCategory::High, NetworkCategory::Medium, NetworkCategory::Low}) {
    const std::string_view hint = CategoryHint(category);
    // A string_view need not end with a zero, so its length goes along with the pointer.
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
    // The width is measured with the panel's own font and compared with the room inside its
    // margins. A hint that is too long, a wider font and a narrower panel all fail here, and the
    // message gives both widths and the text.
    const int needed = QFontMetrics(panel->font()).horizontalAdvance(hint);
    QVERIFY2(needed <= panel->contentsRect().width(),
             qPrintable(QString("%1 px for %2 px: %3")
                            .arg(needed)
                            .arg(panel->contentsRect().width())
                            .arg(hint)));
  }
}

void Unit1Test::clockAndMessages() {
  Window window = MakeWindow();
  MainWindow& form = *window.form;
  QVERIFY(form.Controls().clockTimer->isActive());
  QCOMPARE(form.Controls().clockTimer->interval(), 1000);
  // Taken before the wait so that a run over midnight passes: the panel may show the day before
  // the tick or the day after it.
  const QDate before = QDate::currentDate();
  QTRY_VERIFY(form.Controls().statusBar->PanelText(3) != "Дата");  // the clock's first tick
  const QString date = form.Controls().statusBar->PanelText(3);
  QVERIFY2(
      date == before.toString("dd.MM.yyyy") || date == QDate::currentDate().toString("dd.MM.yyyy"),
      qPrintable(date));
  // The locale's long format less its time zone: hours, minutes, seconds.
  const QString time = form.Controls().statusBar->PanelText(2);
  // The anchors matter: without them a text with a time zone after the seconds would match too.
  // The separators may be any character that is not a digit, since they depend on the locale.
  QVERIFY2(QRegularExpression("^\\d{1,2}\\D\\d{2}\\D\\d{2}$").match(time).hasMatch(),
           qPrintable(time));

  // Three actions, three messages, read below by their position, so the order of the calls must
  // stay. Printing comes first and, with nothing open, gives a message instead of a report.
  form.PrintReport();
  form.Controls().methodNoteAction->trigger();
  form.Controls().aboutAction->trigger();
  QCOMPARE(window.dialogs->messages.size(), 3);
  QCOMPARE(window.dialogs->messages[0],
           QString("Нет открытого расчета: печатать нечего. Начните новый расчет или загрузите "
                   "сохраненный."));
  QCOMPARE(window.dialogs->reports, QStringList());
  QCOMPARE(window.dialogs->messages[1],
           QString("Программа написана на базе методики СП 42-101-2003 с незначительными "
                   "изменениями"));
  QVERIFY(window.dialogs->messages[2].endsWith(texts::SiteUrl));
}

// Printing shows the report of what the table holds and changes nothing.
void Unit1Test::printingChangesNothing() {
  Window window = MakeWindow();
  MainWindow& form = *window.form;
  form.LoadCalculation(TestFile("network-high.dtxt"));
  // Packs the state into one string: the name, category, tie-in and table as a save would encode
  // them, then a plus or minus each for the save action and the noise box, which the encoding does
  // not cover. Since it reads the window anew on each call, the two results can be compared
  // directly.
  const auto state = [&] {
    return EncodeDtxt({form.CalcName().toStdString(),
                       std::to_string(form.Controls().categorySelector->currentIndex()),
                       form.Controls().tieInEdit->text().toStdString()},
                      form.Table()) +
           (form.Controls().saveAsAction->isEnabled() ? "+" : "-") +
           (form.Controls().noiseCheckBox->isChecked() ? "+" : "-");
  };
  const std::string before = state();
  form.PrintReport();
  QCOMPARE(window.dialogs->reports, QStringList{"Поселок Заречный"});
  QCOMPARE(window.dialogs->messages, QStringList());
  QVERIFY(state() == before);
}

void Unit1Test::licenceWindow() {
  Window window = MakeWindow();
  MainWindow& form = *window.form;
  // The window lives on the stack of the test and the form only gets a pointer to it, so the form
  // must not delete it. It is declared after the main window and is therefore destroyed first.
  LicenceWindow form3;
  form.SetLicenceWindow(&form3);
  QVERIFY(form3.isHidden());
  QCOMPARE(form3.windowTitle(), QString("ЛИЦЕНЗИОННОЕ СОГЛАШЕНИЕ КОНЕЧНОГО ПОЛЬЗОВАТЕЛЯ"));
  const QStringList lines = form3.LicenceText()->toPlainText().split('\n');
  QCOMPARE(lines.size(), 28);
  QCOMPARE(lines[0], QString());
  QCOMPARE(lines[1], QString("ЛИЦЕНЗИОННОЕ СОГЛАШЕНИЕ КОНЕЧНОГО ПОЛЬЗОВАТЕЛЯ"));
  QCOMPARE(lines[3], QString("Лицензионное соглашение на Программное обеспечение."));
  QCOMPARE(lines[5], QString("Лицензия на использование и дистрибуцию."));
  int withText = 0;
  // The bool adds 1 for each line with text. Together with the count of 28 this pins the blank
  // lines too: 28 - 14 = 14.
  for (const QString& line : lines) withText += !line.isEmpty();
  QCOMPARE(withText, 14);
  // The numbers count lines from 1, as an editor does, hence the - 1 for the index.
  for (int line : {8, 20, 22, 27, 28}) {
    QVERIFY2(lines[line - 1].contains(".example.org"), qPrintable(lines[line - 1]));
  }
  QVERIFY(!lines[15].endsWith('.'));

  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  form.Controls().licenceAction->trigger();
  QVERIFY(form3.isVisible());
  QVERIFY(!form3.isModal());
  // The added word tells a window that was hidden and shown again from one that was filled anew.
  // It must still be at the end after reopening, and the heading must appear once, so the text is
  // not loaded a second time.
  form3.LicenceText()->appendPlainText("заметка");
  form3.close();
  QVERIFY(form3.isHidden());
  QVERIFY(form.isVisible());  // closing it leaves the main window alone
  QCOMPARE(window.dialogs->questions.size(), 0);
  form.Controls().licenceAction->trigger();
  QVERIFY(form3.isVisible());
  QVERIFY(form3.LicenceText()->toPlainText().endsWith("заметка"));
  QCOMPARE(
      form3.LicenceText()->toPlainText().count("ЛИЦЕНЗИОННОЕ СОГЛАШЕНИЕ КОНЕЧНОГО ПОЛЬЗОВАТЕЛЯ"),
      1);
  QCOMPARE(form3.size(), QSize(650, 600));
  form3.showMaximized();
  // The size stays as it was even when the window is asked to maximise, unlike the main window.
  // The text field inside is 1000 high, more than the 600 of the window.
  QCOMPARE(form3.size(), QSize(650, 600));
  QCOMPARE(form3.LicenceText()->size(), QSize(650, 1000));
}

// What the desktop sees of the program, and the face its menus and dialogs
// get on a machine with only the project's fonts.
void Unit1Test::applicationIdentity() {
  // Changes the settings of the running application object, not of one window, so they stay in
  // force for the tests after this one.
  SetUpApplication();
  QCOMPARE(QCoreApplication::applicationVersion(), QString("1.0.0"));
  QCOMPARE(QGuiApplication::desktopFileName(), QString("gascalc"));
  const QPixmap icon = QGuiApplication::windowIcon().pixmap(32, 32);
  QVERIFY2(!icon.isNull(), "the SVG icon is not drawn: is the SVG image plugin there?");
  // A pixmap that is not null could still be blank. The colour of one known point proves that the
  // picture was really drawn.
  QCOMPARE(icon.toImage().pixelColor(16, 3), QColor("#1f4e79"));

  // QFont holds what was asked for, QFontInfo the face that was really found on this machine. Only
  // the latter can tell that a fixed-width fallback was taken.
  const QFontInfo interfaceFace(QApplication::font());
  QVERIFY2(!interfaceFace.fixedPitch(), qPrintable(interfaceFace.family()));
}

void Unit1Test::qtSpeaksRussian() {
  QTranslator translator;
  QVERIFY(InstallQtRussian(translator));
  // Qt looks up the texts of its standard dialog buttons in this context. The translations carry
  // their own accelerator marks.
  QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString("&Да"));
  QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&No"), QString("&Нет"));
  QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Отмена"));
  // The translator is a local object, so it is taken out of the application before it goes out of
  // scope.
  QCoreApplication::removeTranslator(&translator);
}

}  // namespace gascalc::ui

// Supplies main, which creates the application object that the widgets need before it runs the
// tests. The class with Q_OBJECT is defined in a .cpp file, so the output of moc has to be
// included below it, or the program does not link.
QTEST_MAIN(gascalc::ui::Unit1Test)
#include "Unit1Test.moc"
