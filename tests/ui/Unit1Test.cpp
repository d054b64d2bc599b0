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
#include "MenuAccelerators.h"
#include "NativePath.h"
#include "Pickers.h"
#include "QtTranslations.h"
#include "Sizing.h"
#include "StatusPanels.h"
#include "Unit1.h"
#include "Unit3.h"
#include "WindowFixture.h"

namespace gascalc::ui {
namespace {

const QColor kCream(255, 251, 240);
const QColor kSilver(192, 192, 192);

}  // namespace

class Unit1Test : public QObject {
  Q_OBJECT

 private slots:
  void startUpState();
  void menuTree();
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

void Unit1Test::startUpState() {
  Window window = MakeWindow();
  TForm1& form = *window.form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));

  QCOMPARE(form.windowTitle(), QString("Расчетная таблица"));
  for (QWidget* hidden : {static_cast<QWidget*>(form.Controls().Label1),
                          static_cast<QWidget*>(form.Controls().Label4),
                          static_cast<QWidget*>(form.Controls().Label5),
                          static_cast<QWidget*>(form.Controls().ComboBox1),
                          static_cast<QWidget*>(form.Controls().Edit1),
                          static_cast<QWidget*>(form.Controls().CheckBox1),
                          static_cast<QWidget*>(form.Controls().StringGrid1),
                          static_cast<QWidget*>(form.Controls().Memo1)}) {
    QVERIFY2(!hidden->isVisible(), qPrintable(hidden->metaObject()->className()));
  }
  QVERIFY(form.Controls().ControlBar1->isVisible());
  QVERIFY(form.Controls().StatusBar1->isVisible());
  QVERIFY(form.Controls().StatusBar2->isVisible());
  QVERIFY(!form.Controls().StringGrid1->isEnabled());
  QVERIFY(!form.Controls().ComboBox1->isEnabled());
  QVERIFY(!form.Controls().Edit1->isEnabled());
  QVERIFY(!form.Controls().N5->isEnabled());
  QCOMPARE(form.Controls().ComboBox1->currentIndex(), -1);
  QCOMPARE(form.Controls().ComboBox1->placeholderText(), QString("Выбирете категорию"));
  QCOMPARE(ComboColour(form), kSilver);
  QCOMPARE(EditColour(form), kSilver);
  QCOMPARE(form.Controls().Edit1->text(), QString());
  QVERIFY(!form.Controls().CheckBox1->isChecked());

  QCOMPARE(form.Controls().StatusBar1->PanelText(0), QString("Гидравлический расчет в.1.0"));
  QCOMPARE(form.Controls().StatusBar2->PanelText(0), QString("Имя (Номер) текущего расчета"));
  QCOMPARE(form.Controls().StatusBar2->PanelText(1), QString("Номер"));
  QCOMPARE(form.Controls().StatusBar2->PanelText(2), QString("Время"));
  QCOMPARE(form.Controls().StatusBar2->PanelText(3), QString("Дата"));

  QCOMPARE(form.Table().RowCount(), 2);
  QCOMPARE(form.Table().NodeCounter(), 2);
  QCOMPARE(Cell(form, ColStartPressure, 0), QString("Pн,Па"));
  QCOMPARE(Cell(form, ColStartNode, 1), QString("1"));
  QCOMPARE(Cell(form, ColEndNode, 1), QString("2"));
  QCOMPARE(Cell(form, ColStartPressure, 1), QString());
  QCOMPARE(form.Controls().StringGrid1->model()->headerData(7, Qt::Horizontal).toString(),
           QString("Pн,Па"));
  QCOMPARE(form.Controls().StringGrid1->size(), QSize(664, 41));
  QCOMPARE(form.WindowWidth(), 705);
  QCOMPARE(form.GridCrowded(), 0);
  QCOMPARE(window.dialogs->questions.size() + window.dialogs->errors.size(), 0);
}

void Unit1Test::menuTree() {
  Window window = MakeWindow();
  TForm1& form = *window.form;
  // Each menu's captions, and the letters its accelerators picked: one for
  // every caption, none twice.
  const auto captions = [](const QList<QAction*>& actions) {
    QStringList shown;
    QSet<QChar> letters;
    for (QAction* action : actions) {
      const QString text = action->text();
      shown << CaptionOf(text);
      const qsizetype mark = text.indexOf('&');
      if (mark >= 0 && mark + 1 < text.size()) letters.insert(text[mark + 1].toLower());
    }
    return shown.size() == letters.size() ? shown : QStringList{"accelerators not distinct"};
  };
  QCOMPARE(captions(form.menuBar()->actions()), QStringList({"Файл", "Помощь", "Убрать легенду"}));
  QCOMPARE(captions(form.Controls().N1->menu()->actions()),
           QStringList({"Новый расчет", "Сохранить как", "Загрузить", "Печать расчетной таблицы",
                        "Выйти из программы (без сохранения)"}));
  QCOMPARE(
      captions(form.Controls().N2->menu()->actions()),
      QStringList({"Сведения о программе", "Методическое пособие", "ЛИЦЕНЗИОННОЕ СОГЛАШЕНИЕ "}));
  form.Controls().N4->trigger();
  QCOMPARE(captions(form.menuBar()->actions()),
           QStringList({"Файл", "Помощь", "Показать Легенду"}));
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
  QTest::newRow("next word's first letter") << QStringList{"Файл", "Помощь", "Показать Легенду"}
                                            << QStringList{"&Файл", "&Помощь", "Показать &Легенду"};
  QTest::newRow("any free letter, case ignored")
      << QStringList{"Файл", "фаза", "Ф"} << QStringList{"&Файл", "ф&аза", "Ф"};
  QTest::newRow("digits and signs are never marked")
      << QStringList{"1 (а)", "- 2"} << QStringList{"1 (&а)", "- 2"};
  QTest::newRow("an ampersand shows as itself")
      << QStringList{"Q & A", "Q&A"} << QStringList{"&Q && A", "Q&&&A"};
}

void Unit1Test::menuAccelerators() {
  QFETCH(QStringList, captions);
  QFETCH(QStringList, marked);
  QCOMPARE(WithAccelerators(captions), marked);
  QStringList back;
  for (const QString& text : marked) back << CaptionOf(text);
  QCOMPARE(back, captions);
}

void Unit1Test::newCalculationWhenNoneIsOpen() {
  Window window = MakeWindow();
  window.dialogs->promptAnswers << "Заречный-7";
  TForm1& form = *window.form;
  form.N3Click();

  QCOMPARE(window.dialogs->questions.size(), 0);
  QCOMPARE(window.dialogs->prompts, QStringList{"Имя (Номер) нового расчета"});
  QCOMPARE(form.CalcName(), QString("Заречный-7"));
  QCOMPARE(form.Controls().Label1->text(), QString("Гидравлический расчет - №Заречный-7"));
  QCOMPARE(form.Controls().StatusBar2->PanelText(1), QString("Заречный-7"));
  for (QWidget* shown : {static_cast<QWidget*>(form.Controls().Label1),
                         static_cast<QWidget*>(form.Controls().Label4),
                         static_cast<QWidget*>(form.Controls().Label5),
                         static_cast<QWidget*>(form.Controls().ComboBox1),
                         static_cast<QWidget*>(form.Controls().Edit1),
                         static_cast<QWidget*>(form.Controls().CheckBox1),
                         static_cast<QWidget*>(form.Controls().StringGrid1)}) {
    QVERIFY(!shown->isHidden());
  }
  QVERIFY(form.Controls().StringGrid1->isEnabled());
  QVERIFY(form.Controls().ComboBox1->isEnabled());
  QVERIFY(form.Controls().Label1->isEnabled());
  QVERIFY2(!form.Controls().Edit1->isEnabled(), "the edit waits for a category");
  QVERIFY(!form.Controls().N5->isEnabled());

  // Cancelling the prompt opens nothing.
  Window cancelled = MakeWindow();
  cancelled.form->N3Click();
  QCOMPARE(cancelled.dialogs->prompts.size(), 1);
  QVERIFY(cancelled.form->CalcName().isEmpty());
  QVERIFY(cancelled.form->Controls().StringGrid1->isHidden());
  QVERIFY(!cancelled.form->Controls().StringGrid1->isEnabled());
  QVERIFY(!cancelled.form->Controls().ComboBox1->isEnabled());
}

void Unit1Test::newCalculationOverAnOpenOne_data() {
  QTest::addColumn<QList<bool>>("confirm");
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<int>("prompts");
  QTest::addColumn<QString>("calcName");
  QTest::addColumn<bool>("reset");

  QTest::newRow("No keeps everything") << QList<bool>{false} << QStringList{} << 0 << "12" << false;
  QTest::newRow("Yes and a name") << QList<bool>{true} << QStringList{"13"} << 1 << "13" << true;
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
  TForm1& form = *window.form;
  ChooseCategory(form, 2);
  form.Controls().Edit1->setText("3000");
  form.Controls().CheckBox1->setChecked(true);
  Door(form).SetCell(ColFlow, 1, "10");
  QVERIFY(form.Controls().N5->isEnabled());

  window.dialogs->prompts.clear();
  window.dialogs->confirmAnswers = confirm;
  window.dialogs->promptAnswers = names;
  form.N3Click();

  QCOMPARE(window.dialogs->questions,
           QStringList{"Вы уверены, что хотите начать новый расчет? (данные предыдущего "
                       "расчета, не будут сохранены)"});
  QCOMPARE(window.dialogs->prompts.size(), prompts);
  QCOMPARE(window.dialogs->unexpected, 0);
  QCOMPARE(form.CalcName(), calcName);
  QVERIFY2(form.Controls().CheckBox1->isChecked(), "the check mark survives");
  QVERIFY2(form.Controls().N5->isEnabled(), "never disabled again");
  if (!reset) {
    QCOMPARE(Cell(form, ColFlow, 1), QString("10"));
    QCOMPARE(form.Controls().Edit1->text(), QString("3000"));
    QCOMPARE(form.Controls().ComboBox1->currentIndex(), 2);
    return;
  }
  QCOMPARE(Cell(form, ColFlow, 1), QString());
  QCOMPARE(Cell(form, ColStartPressure, 0), QString("Pн,Па"));
  QCOMPARE(Cell(form, ColStartPressure, 1), QString("0"));
  QCOMPARE(form.Controls().Edit1->text(), QString("0"));
  QVERIFY(!form.Controls().Edit1->isEnabled());
  QCOMPARE(EditColour(form), kSilver);
  QCOMPARE(ComboColour(form), kSilver);
  QCOMPARE(form.Controls().ComboBox1->currentIndex(), -1);
  QCOMPARE(form.LegendState(), 0);
  if (calcName.isEmpty()) {
    QCOMPARE(form.Controls().StatusBar2->PanelText(1),
             QString("12"));  // the old name stays in the panel
    QCOMPARE(form.Controls().Label1->text(), QString("Гидравлический расчет - №"));
    QVERIFY(!form.Controls().StringGrid1->isEnabled());
    QVERIFY(!form.Controls().ComboBox1->isEnabled());
    QVERIFY(form.Controls().StringGrid1->isHidden());
    QVERIFY(form.Controls().CheckBox1->isHidden());
    QVERIFY2(!form.Controls().ComboBox1->isHidden(), "the labels and the selector stay in view");
  } else {
    QCOMPARE(form.Controls().StatusBar2->PanelText(1), calcName);
    QVERIFY(form.Controls().StringGrid1->isEnabled());
    QVERIFY(!form.Controls().CheckBox1->isHidden());
  }
}

void Unit1Test::tieInLimits_data() {
  QTest::addColumn<int>("category");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<QColor>("colourDuringMessage");

  QTest::newRow("high 1,2") << 0 << "1,2" << true << QColor();
  QTest::newRow("high 1,21") << 0 << "1,21" << false << kSilver;
  QTest::newRow("medium 0,3") << 1 << "0,3" << true << QColor();
  QTest::newRow("medium 0,31") << 1 << "0,31" << false << kCream;
  QTest::newRow("medium 1,5") << 1 << "1,5" << false << kSilver;
  QTest::newRow("low 5000") << 2 << "5000" << true << QColor();
  QTest::newRow("low 5001") << 2 << "5001" << false << kSilver;
  QTest::newRow("low 5000,0001") << 2 << "5000,0001" << false << kSilver;
  QTest::newRow("lone comma") << 0 << "," << true << QColor();
}

void Unit1Test::tieInLimits() {
  QFETCH(int, category);
  QFETCH(QString, text);
  QFETCH(bool, accepted);
  QFETCH(QColor, colourDuringMessage);

  Window window = OpenWindow();
  TForm1& form = *window.form;
  ChooseCategory(form, category);
  QVERIFY(form.Controls().Edit1->isEnabled());
  bool gridEnabledDuringMessage = true;
  QColor colourSeen;
  window.dialogs->duringMessage = [&] {
    gridEnabledDuringMessage = form.Controls().StringGrid1->isEnabled();
    colourSeen = EditColour(form);
  };
  form.Controls().Edit1->setText(text);

  if (accepted) {
    QCOMPARE(window.dialogs->messages.size(), 0);
    QCOMPARE(form.Controls().Edit1->text(), text);
    QCOMPARE(Cell(form, ColStartPressure, 1), text);
  } else {
    QCOMPARE(window.dialogs->messages,
             QStringList{"Введите корректное давление газа в точке врезки для газопровода "
                         "данной категории (см. справку в нижней части панели)"});
    QVERIFY(!gridEnabledDuringMessage);
    QCOMPARE(colourSeen, colourDuringMessage);
    QCOMPARE(form.Controls().Edit1->text(), QString("0"));
    QCOMPARE(form.Controls().Edit1->selectedText(), QString("0"));
    QCOMPARE(Cell(form, ColStartPressure, 1), QString("0"));
  }
  QCOMPARE(EditColour(form), kCream);
  QVERIFY(form.Controls().StringGrid1->isEnabled());
  QVERIFY(form.Controls().N5->isEnabled());
  QCOMPARE(window.dialogs->errors.size(), 0);
}

void Unit1Test::emptiedTieInPutsBackASelectedZero() {
  Window window = OpenWindow();
  TForm1& form = *window.form;
  ChooseCategory(form, 0);
  form.Controls().Edit1->setText("0,6");
  form.Controls().Edit1->setText("");
  QCOMPARE(form.Controls().Edit1->text(), QString("0"));
  QCOMPARE(form.Controls().Edit1->selectionStart(), 0);
  QCOMPARE(form.Controls().Edit1->selectedText(), QString("0"));
  QCOMPARE(Cell(form, ColStartPressure, 1), QString("0"));
  QCOMPARE(window.dialogs->messages.size(), 0);
}

void Unit1Test::categoryChangeKeepsTheTieIn() {
  Window window = OpenWindow();
  TForm1& form = *window.form;
  ChooseCategory(form, 2);
  QCOMPARE(form.Params().Law, PressureLaw::Linear);
  QCOMPARE(form.Controls().Label5->text(), QString("Давление газа в точке врезки, Па"));
  QCOMPARE(Cell(form, ColEndPressure, 0), QString("Pк, Па"));
  form.Controls().Edit1->setText("3000");
  // A complete row: the law in force shows in its result.
  TableDoor table = Door(form);
  table.SetCell(ColFlow, 1, "60");
  table.SetCell(ColLength, 1, "300");
  table.SetCell(ColMaterial, 1, "сталь");
  table.SetCell(ColDiameter, 1, "80");
  form.CheckBox1Click();
  QCOMPARE(Cell(form, ColEndPressure, 1), QString("2609,96"));

  ChooseCategory(form, 0);
  QCOMPARE(window.dialogs->messages.size(), 0);
  QCOMPARE(form.Controls().Edit1->text(), QString("3000"));
  QCOMPARE(Cell(form, ColStartPressure, 1), QString("3000"));
  QCOMPARE(Cell(form, ColStartPressure, 0), QString("Pн, МПа"));
  QCOMPARE(form.Params().Law, PressureLaw::Quadratic);
  QCOMPARE(form.Controls().Label5->text(), QString("Давление газа в точке врезки, МПа"));
  QCOMPARE(form.Controls().StatusBar1->PanelText(0),
           QString("Давление газа в газопроводе выс. давления 1-ой категории P=0,6-1,2 МПа, "
                   "2-ой категории Р=0,3-0,6 МПа"));
  QCOMPARE(ComboColour(form), kCream);
  QCOMPARE(Cell(form, ColEndPressure, 1), QString("3000,00"));  // recalculated, quadratic
}

void Unit1Test::pastedTextThatIsNoNumber() {
  Window window = OpenWindow();
  TForm1& form = *window.form;
  ChooseCategory(form, 1);
  form.Controls().Edit1->setText("0,2");
  form.Controls().Edit1->setText("0,2abc");
  QCOMPARE(window.dialogs->errors.size(), 1);
  QVERIFY2(window.dialogs->errors[0].contains("0,2abc"), qPrintable(window.dialogs->errors[0]));
  QCOMPARE(form.Controls().Edit1->text(), QString("0,2abc"));
  QCOMPARE(Cell(form, ColStartPressure, 1), QString("0,2"));
  QCOMPARE(window.dialogs->messages.size(), 0);
  QVERIFY(form.Controls().N5->isEnabled());

  // With no category nothing is converted or checked.
  Window none = OpenWindow();
  none.form->Controls().Edit1->setText("abc");
  QCOMPARE(none.dialogs->errors.size(), 0);
  QCOMPARE(Cell(*none.form, ColStartPressure, 1), QString("abc"));
}

void Unit1Test::noiseCheckBoxRecalculates() {
  Window window = OpenWindow();
  TForm1& form = *window.form;
  ChooseCategory(form, 0);
  form.Controls().Edit1->setText("0,6");
  TableDoor table = Door(form);
  table.SetCell(ColFlow, 1, "300");
  table.SetCell(ColLength, 1, "500");
  table.SetCell(ColMaterial, 1, "сталь");
  table.SetCell(ColDiameter, 1, "50");
  QTest::mouseClick(form.Controls().CheckBox1, Qt::LeftButton);
  QVERIFY(form.Controls().CheckBox1->isChecked());
  QCOMPARE(Cell(form, ColEndPressure, 1), QString("шум"));
  QCOMPARE(form.Controls().StringGrid1->model()->index(0, ColEndPressure).data().toString(),
           QString("шум"));
  QTest::mouseClick(form.Controls().CheckBox1, Qt::LeftButton);
  QCOMPARE(Cell(form, ColEndPressure, 1), QString("0,57"));
}

void Unit1Test::closeAsks() {
  Window window = MakeWindow();
  TForm1& form = *window.form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  window.dialogs->confirmAnswers << false << false;
  QVERIFY(!form.close());
  form.N8Click();
  QVERIFY(form.isVisible());
  QCOMPARE(window.dialogs->questions,
           QStringList({"Вы уверены, что хотите выйти (без сохранения)",
                        "Вы уверены, что хотите выйти (без сохранения)"}));
  window.dialogs->confirmAnswers << true;
  form.N8Click();
  QVERIFY(!form.isVisible());
}

void Unit1Test::saveThenLoad() {
  QTemporaryDir dir;
  const QString path = dir.filePath("12.dtxt");
  Window window = OpenWindow("12");
  TForm1& form = *window.form;
  ChooseCategory(form, 2);
  form.Controls().Edit1->setText("3000");
  window.dialogs->saveAnswers << path;
  form.N5Click();
  QCOMPARE(form.Controls().Memo1->toPlainText(), QString("12"));
  QFile saved(path);
  QVERIFY(saved.open(QIODevice::ReadOnly));
  QFile golden(TestFile("new-low-12.dtxt"));
  QVERIFY(golden.open(QIODevice::ReadOnly));
  QCOMPARE(saved.readAll(), golden.readAll());

  // Over another calculation, high pressure and noisy.
  window.dialogs->confirmAnswers << true;
  window.dialogs->promptAnswers << "другой";
  form.N3Click();
  ChooseCategory(form, 0);
  form.Controls().Edit1->setText("0,6");

  window.dialogs->confirmAnswers << true;
  window.dialogs->openAnswers << path;
  form.N7Click();
  QCOMPARE(window.dialogs->questions.last(),
           QString("Вы уверены, что хотите загрузить данные другого расчета? (данные "
                   "настоящего расчета, не будут сохранены)"));
  QCOMPARE(window.dialogs->errors, QStringList());
  QCOMPARE(form.CalcName(), QString("12"));
  QCOMPARE(form.Controls().ComboBox1->currentIndex(), 2);
  QCOMPARE(form.Params().Law, PressureLaw::Linear);
  QCOMPARE(form.Controls().Edit1->text(), QString("3000"));
  QVERIFY2(!form.Controls().Edit1->isEnabled(), "until a category is chosen again");
  QVERIFY(form.Controls().ComboBox1->isEnabled());
  QCOMPARE(form.Controls().Label5->text(),
           QString("Давление газа в точке врезки, МПа"));  // the load runs no category handler
  QCOMPARE(form.Table().RowCount(), 2);
  QCOMPARE(form.Table().NodeCounter(), 2);
  QCOMPARE(Cell(form, ColStartPressure, 0), QString("Pн, Па"));
  QCOMPARE(Cell(form, ColStartPressure, 1), QString("3000"));
  QCOMPARE(Cell(form, ColFlow, 1), QString(" "));
  QCOMPARE(Cell(form, ColEndPressure, 1), QString(" "));  // no recalculation after a load
  QCOMPARE(form.Controls().StringGrid1->model()->headerData(7, Qt::Horizontal).toString(),
           QString("Pн, Па"));
  QCOMPARE(form.Controls().Label1->text(), QString("Гидравлический расчет - №12"));
  QCOMPARE(form.Controls().StatusBar2->PanelText(1), QString("12"));
  QVERIFY(form.Controls().N5->isEnabled());
  QVERIFY(!form.Controls().StringGrid1->isHidden());
  QVERIFY(form.Controls().StringGrid1->isEnabled());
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

  QTest::newRow("tie-in over its category's limit") << true << "1"
                                                    << "0,5" << 1 << 1 << "0" << true;
  QTest::newRow("category 7 selects none") << true << "7"
                                           << "0,5" << -1 << 0 << "0,5" << true;
  QTest::newRow("tie-in as the edit holds it") << true << "0"
                                               << "0" << 0 << 0 << "0" << true;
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
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray bytes = "hand\r\n" + category.toLatin1() + "\r\n" + tieIn.toLatin1() +
                       "\r\n9\r\n2\r\n2\r\n№\r\n1\r\n";
    file.write(bytes);
  }
  Window window = openFirst ? OpenWindow("old") : MakeWindow();
  TForm1& form = *window.form;
  if (openFirst) {
    ChooseCategory(form, 0);
    form.Controls().Edit1->setText("0,6");
    // A reset leaves "0" in the edit with no category and the grid off.
    window.dialogs->confirmAnswers << true;
    window.dialogs->promptAnswers << "";  // twice cancelled: nothing open
    window.dialogs->promptAnswers << "";
    form.N3Click();
    QCOMPARE(form.Controls().Edit1->text(), QString("0"));
  }
  QVERIFY(!form.Controls().StringGrid1->isEnabled());
  window.dialogs->openAnswers << path;
  form.N7Click();

  QCOMPARE(window.dialogs->errors, QStringList());
  QCOMPARE(form.CalcName(), QString("hand"));
  QCOMPARE(form.Controls().ComboBox1->currentIndex(), index);
  QCOMPARE(window.dialogs->messages.size(), messages);
  QCOMPARE(form.Controls().Edit1->text(), edit);
  QCOMPARE(form.Controls().StringGrid1->isEnabled(), gridEnabled);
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
  Window window = MakeWindow();
  TForm1& form = *window.form;
  form.LoadCalculation(TestFile("network-high.dtxt"));
  QCOMPARE(window.dialogs->errors, QStringList());
  QCOMPARE(window.dialogs->questions, QStringList());
  QCOMPARE(window.dialogs->unexpected, 0);
  QCOMPARE(form.CalcName(), QString("Поселок Заречный"));
  QCOMPARE(form.Controls().ComboBox1->currentIndex(), 0);
  QCOMPARE(form.Controls().Edit1->text(), QString("0,6"));
  QCOMPARE(form.Table().RowCount(), 4);
  QCOMPARE(form.Controls().Label1->text(), QString("Гидравлический расчет - №Поселок Заречный"));
  QVERIFY(form.Controls().N5->isEnabled());
  QVERIFY(!form.Controls().StringGrid1->isHidden());

  Window fresh = MakeWindow();
  fresh.form->LoadCalculation(TestFile("malformed/rows-1.dtxt"));
  QCOMPARE(fresh.dialogs->errors.size(), 1);
  QVERIFY2(fresh.dialogs->errors[0].contains("rows-1.dtxt"), qPrintable(fresh.dialogs->errors[0]));
  QCOMPARE(fresh.form->CalcName(), QString());
  QVERIFY(fresh.form->Controls().StringGrid1->isHidden());
  QVERIFY(fresh.form->Controls().Label1->isHidden());
  QVERIFY(!fresh.form->Controls().N5->isEnabled());
  QCOMPARE(fresh.form->Table().RowCount(), 2);
  QCOMPARE(fresh.form->Controls().StatusBar2->PanelText(1), QString("Номер"));

  // A name in Windows-1251 bytes, as a file manager of such a system passes
  // it, keeps its bytes.
  char program[] = "gascalc";
  char name[] = "/tmp/\xD0\xE0\xF1\xF7\xE5\xF2.dtxt";
  char* argv[] = {program, name};
  QStringList arguments;
  for (char* argument : argv) arguments << QString::fromLocal8Bit(argument);
  QCommandLineParser parser;
  DescribeArguments(parser);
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
      file.write(damaged.bytes.data(), static_cast<qint64>(damaged.bytes.size()));
    }
    Window window = MakeWindow();
    TForm1& form = *window.form;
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
        QVERIFY2(window.dialogs->errors[0].size() < 512, name);
        for (const QChar c : window.dialogs->errors[0]) QVERIFY2(c.unicode() >= 0x20, name);
        QCOMPARE(form.CalcName(), QString());
        QVERIFY(form.Controls().StringGrid1->isHidden());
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
  QVERIFY(window.dialogs->errors[0].size() < 512);
  QCOMPARE(window.form->CalcName(), QString());
}

// A name the file could not hold is refused at once, with the prompt back
// holding it; markup in a name is shown as typed.
void Unit1Test::namesTheFileCanHold() {
  Window window = MakeWindow();
  TForm1& form = *window.form;
  window.dialogs->promptAnswers << "Участок 5 м²"
                                << "Участок 5 м2<b>";
  form.N3Click();
  QCOMPARE(window.dialogs->promptTexts, QStringList({"", "Участок 5 м²"}));
  QCOMPARE(window.dialogs->warnings.size(), 1);
  QVERIFY2(window.dialogs->warnings[0].contains("«²» (U+00B2)"),
           qPrintable(window.dialogs->warnings[0]));
  QCOMPARE(form.CalcName(), QString("Участок 5 м2<b>"));
  QCOMPARE(form.Controls().Label1->textFormat(), Qt::PlainText);
  QCOMPARE(form.Controls().Label1->text(), QString("Гидравлический расчет - №Участок 5 м2<b>"));
  for (QLabel* panel : form.Controls().StatusBar2->findChildren<QLabel*>()) {
    QCOMPARE(panel->textFormat(), Qt::PlainText);
  }
  QCOMPARE(form.Controls().StatusBar2->PanelText(1), QString("Участок 5 м2<b>"));

  // Cancelled after a refusal: no calculation.
  Window cancelled = MakeWindow();
  cancelled.dialogs->promptAnswers << "a\nb"
                                   << "";
  cancelled.form->N3Click();
  QCOMPARE(cancelled.dialogs->warnings.size(), 1);
  QVERIFY(cancelled.dialogs->warnings[0].contains("перевод строки"));
  QCOMPARE(cancelled.form->CalcName(), QString());
}

void Unit1Test::failureInANestedRun() {
  Window window = OpenWindow("12");
  TForm1& form = *window.form;
  ChooseCategory(form, 0);
  form.Controls().Edit1->setText("0,6");
  // Row 2 is complete with a start pressure of its own; its flow is no number.
  TableDoor table = Door(form);
  table.SetRowCount(3);
  const char* row2[] = {"2", "2", "3", "abc", "100", "сталь", "50", "0,57", ""};
  for (int col = 0; col < ColCount; ++col) table.SetCell(col, 2, row2[col]);

  window.dialogs->confirmAnswers << true;
  window.dialogs->promptAnswers << "13";
  form.N3Click();

  QCOMPARE(window.dialogs->errors.size(), 2);
  for (const QString& error : window.dialogs->errors) {
    QVERIFY2(error.contains("Строка 2") && error.contains("«abc»"), qPrintable(error));
  }
  QCOMPARE(form.CalcName(), QString("13"));
  QCOMPARE(form.Table().RowCount(), 2);
  QCOMPARE(Cell(form, ColFlow, 1), QString());
  QCOMPARE(Cell(form, ColStartPressure, 1), QString("0"));
  QVERIFY(!form.Controls().StringGrid1->isHidden());
}

void Unit1Test::badFileChangesNothing() {
  Window window = OpenWindow("12");
  TForm1& form = *window.form;
  ChooseCategory(form, 0);
  form.Controls().Edit1->setText("0,6");
  Door(form).SetCell(ColFlow, 1, "40");
  const QString bad = TestFile("malformed/rows-1.dtxt");

  window.dialogs->confirmAnswers << true << true;
  window.dialogs->openAnswers << bad << TestFile("нет такого.dtxt");
  form.N7Click();
  form.N7Click();

  QCOMPARE(window.dialogs->errors.size(), 2);
  QVERIFY2(window.dialogs->errors[0].contains("rows-1.dtxt") &&
               window.dialogs->errors[0].contains("строка 5 «1»"),
           qPrintable(window.dialogs->errors[0]));
  QVERIFY2(window.dialogs->errors[1].contains("нет такого.dtxt"),
           qPrintable(window.dialogs->errors[1]));
  QCOMPARE(form.CalcName(), QString("12"));
  QCOMPARE(form.Controls().ComboBox1->currentIndex(), 0);
  QCOMPARE(form.Controls().Edit1->text(), QString("0,6"));
  QVERIFY(form.Controls().Edit1->isEnabled());
  QCOMPARE(Cell(form, ColFlow, 1), QString("40"));
  QCOMPARE(Cell(form, ColStartPressure, 1), QString("0,6"));
  QCOMPARE(Cell(form, ColStartPressure, 0), QString("Pн, МПа"));
  QCOMPARE(form.Controls().Label1->text(), QString("Гидравлический расчет - №12"));
}

void Unit1Test::failedSaveSaysWhy() {
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkdir("папка.dtxt"));
  Window window = OpenWindow("12");
  TForm1& form = *window.form;
  window.dialogs->saveAnswers << dir.filePath("папка.dtxt") << QString();
  form.N5Click();
  QCOMPARE(window.dialogs->errors.size(), 1);
  QVERIFY2(window.dialogs->errors[0].contains("папка.dtxt"), qPrintable(window.dialogs->errors[0]));
  QVERIFY(QFileInfo(dir.filePath("папка.dtxt")).isDir());

  form.N5Click();  // cancelled: no file, the buffer back to the name
  QCOMPARE(form.Controls().Memo1->toPlainText(), QString("12"));
  QCOMPARE(window.dialogs->errors.size(), 1);
}

void Unit1Test::sizingOfTheWindow() {
  Window window = OpenWindow();
  TForm1& form = *window.form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QCOMPARE(form.Controls().StringGrid1->geometry(), QRect(16, 152, 664, 41));
  QCOMPARE(form.WindowWidth(), 705);
  QCOMPARE(form.Controls().ControlBar1->y(), form.centralWidget()->height() - 105);
  QCOMPARE(form.Controls().StatusBar2->geometry().bottom(), form.centralWidget()->height() - 1);

  // A window 371 high leaves a grid of 41 room 10. A row grown then finds no
  // room: the grid is crowded, widens for its scroll bar and keeps its height.
  form.SetWindowHeight(371);
  QCOMPARE(form.WindowHeight(), 371);
  Door(form).SetCell(ColEndPressure, 1, "0,57");
  QTRY_COMPARE(form.Table().RowCount(), 3);
  QCOMPARE(form.GridCrowded(), 1);
  QCOMPARE(form.Controls().StringGrid1->size(), QSize(686, 41));
  QCOMPARE(form.WindowWidth(), 705);
  // The next size change clears the flag, fits nothing and sets the width
  // after the grid.
  form.SetWindowHeight(372);
  QCOMPARE(form.GridCrowded(), 0);
  QCOMPARE(form.Controls().StringGrid1->size(), QSize(686, 41));
  QCOMPARE(form.WindowWidth(), 727);
  // At 392 the room is 31: the grid gets all six rows and the window its width.
  Door(form).SetRowCount(6);
  form.SetWindowHeight(392);
  QCOMPARE(form.Controls().StringGrid1->size(), QSize(664, FittedGridHeight(6)));
  QCOMPARE(form.WindowWidth(), 705);

  // However many rows, the grid stays on the screen and scrolls.
  Door(form).SetRowCount(5000);
  form.FitGrid();
  QVERIFY(form.Controls().StringGrid1->height() < form.screen()->availableGeometry().height());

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
  TForm1& form = *window.form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QVERIFY(form.minimumSize() != form.maximumSize());
  const QSize before = form.size();
  form.showMaximized();
  const QRect screen = form.screen()->availableGeometry();
  QTRY_COMPARE(form.frameGeometry().size(), screen.size());
  QCOMPARE(form.Controls().StatusBar2->geometry().bottom(), form.centralWidget()->height() - 1);
  QCOMPARE(form.Controls().ControlBar1->y(), form.centralWidget()->height() - 105);
  form.showNormal();
  QTRY_COMPARE(form.size(), before);
}

// Every hint reads whole in its panel at the design width.
void Unit1Test::hintsFitTheirPanel() {
  Window window = MakeWindow();
  TForm1& form = *window.form;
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
  QLabel* panel = form.Controls().StatusBar1->findChildren<QLabel*>().front();
  for (const QString& hint : hints) {
    form.Controls().StatusBar1->SetPanelText(0, hint);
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
  TForm1& form = *window.form;
  QVERIFY(form.Controls().Timer1->isActive());
  QCOMPARE(form.Controls().Timer1->interval(), 1000);
  const QDate before = QDate::currentDate();
  form.Timer1Timer();
  const QString date = form.Controls().StatusBar2->PanelText(3);
  QVERIFY2(
      date == before.toString("dd.MM.yyyy") || date == QDate::currentDate().toString("dd.MM.yyyy"),
      qPrintable(date));
  // The locale's long format less its time zone: hours, minutes, seconds.
  const QString time = form.Controls().StatusBar2->PanelText(2);
  QVERIFY2(QRegularExpression("^\\d{1,2}\\D\\d{2}\\D\\d{2}$").match(time).hasMatch(),
           qPrintable(time));

  form.N10Click();
  form.N9Click();
  form.N6Click();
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
  TForm1& form = *window.form;
  form.LoadCalculation(TestFile("network-high.dtxt"));
  const auto state = [&] {
    return EncodeDtxt({form.CalcName().toStdString(),
                       std::to_string(form.Controls().ComboBox1->currentIndex()),
                       form.Controls().Edit1->text().toStdString()},
                      form.Table()) +
           (form.Controls().N5->isEnabled() ? "+" : "-") +
           (form.Controls().CheckBox1->isChecked() ? "+" : "-");
  };
  const std::string before = state();
  form.N10Click();
  QCOMPARE(window.dialogs->reports, QStringList{"Поселок Заречный"});
  QCOMPARE(window.dialogs->messages, QStringList());
  QVERIFY(state() == before);
}

void Unit1Test::licenceWindow() {
  Window window = MakeWindow();
  TForm1& form = *window.form;
  TForm3 form3;
  form.SetLicenceWindow(&form3);
  QVERIFY(form3.isHidden());
  QCOMPARE(form3.windowTitle(), QString("ЛИЦЕНЗИОННОЕ СОГЛАШЕНИЕ КОНЕЧНОГО ПОЛЬЗОВАТЕЛЯ"));
  const QStringList lines = form3.Memo1->toPlainText().split('\n');
  QCOMPARE(lines.size(), 28);
  QCOMPARE(lines[0], QString());
  QCOMPARE(lines[1], QString("ЛИЦЕНЗИОННОЕ СОГЛАШЕНИЕ КОНЕЧНОГО ПОЛЬЗОВАТЕЛЯ"));
  QCOMPARE(lines[3], QString("Лицензионное соглашение на Программное обеспечение."));
  QCOMPARE(lines[5], QString("Лицензия на использование и дистрибуцию."));
  int withText = 0;
  for (const QString& line : lines) withText += !line.isEmpty();
  QCOMPARE(withText, 14);
  for (int line : {8, 20, 22, 27, 28}) {
    QVERIFY2(lines[line - 1].contains(".example.org"), qPrintable(lines[line - 1]));
  }
  QVERIFY(!lines[15].endsWith('.'));

  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  form.N11Click();
  QVERIFY(form3.isVisible());
  QVERIFY(!form3.isModal());
  form3.Memo1->appendPlainText("заметка");
  form3.close();
  QVERIFY(form3.isHidden());
  QVERIFY(form.isVisible());  // closing it leaves the main window alone
  QCOMPARE(window.dialogs->questions.size(), 0);
  form.N11Click();
  QVERIFY(form3.isVisible());
  QVERIFY(form3.Memo1->toPlainText().endsWith("заметка"));
  QCOMPARE(form3.Memo1->toPlainText().count("ЛИЦЕНЗИОННОЕ СОГЛАШЕНИЕ КОНЕЧНОГО ПОЛЬЗОВАТЕЛЯ"), 1);
  QCOMPARE(form3.size(), QSize(650, 600));
  form3.showMaximized();
  QCOMPARE(form3.size(), QSize(650, 600));
  QCOMPARE(form3.Memo1->size(), QSize(650, 1000));
}

// What the desktop sees of the program, and the face its menus and dialogs
// get on a machine with only the project's fonts.
void Unit1Test::applicationIdentity() {
  SetUpApplication();
  QCOMPARE(QCoreApplication::applicationVersion(), QString("1.0.0"));
  QCOMPARE(QGuiApplication::desktopFileName(), QString("gascalc"));
  const QPixmap icon = QGuiApplication::windowIcon().pixmap(32, 32);
  QVERIFY2(!icon.isNull(), "the SVG icon is not drawn: is the SVG image plugin there?");
  QCOMPARE(icon.toImage().pixelColor(16, 3), QColor("#1f4e79"));

  const QFontInfo interfaceFace(QApplication::font());
  QVERIFY2(!interfaceFace.fixedPitch(), qPrintable(interfaceFace.family()));
}

void Unit1Test::qtSpeaksRussian() {
  QTranslator translator;
  QVERIFY(InstallQtRussian(translator));
  QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString("&Да"));
  QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&No"), QString("&Нет"));
  QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Отмена"));
  QCoreApplication::removeTranslator(&translator);
}

}  // namespace gascalc::ui

QTEST_MAIN(gascalc::ui::Unit1Test)
#include "Unit1Test.moc"
