// Saving, loading and printing a calculation in the main window, and the
// file dialogs and name prompt they use.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "AppTexts.h"
#include "Application.h"
#include "CalcGrid.h"
#include "DamagedFiles.h"
#include "DtxtCodec.h"
#include "DtxtFile.h"
#include "MainWindow.h"
#include "NativePath.h"
#include "StatusPanels.h"
#include "UserDialogs.h"
#include "UserInput.h"
#include "WindowFixture.h"

namespace gascalc::ui {

class MainWindowFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void saveThenLoad();
  void loadEdgeCases_data();
  void loadEdgeCases();
  void loadFromTheCommandLine();
  void damagedFiles();
  void endlessDeviceIsRefused();
  void badFileChangesNothing();
  void failedSaveSaysWhy();
  void printingChangesNothing();
  void fileDialogs();
  void namePromptHoldsWhatItIsTold_data();
  void namePromptHoldsWhatItIsTold();
  void textsAtAFileLineSaveAndLoadBack();
  void loadKeepsTheNoiseBoxAndSurvivesABadTieIn();
  void loadSaysWhenTheTieInLineAndRow1Disagree();
  void whatTheCodePageCannotHoldIsReplacedOrKeptInUtf8_data();
  void whatTheCodePageCannotHoldIsReplacedOrKeptInUtf8();
  void theFilesSettingsAreKeptAndItsMethodCalculates();
};

void MainWindowFilesTest::saveThenLoad() {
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
  QCOMPARE(saved.readAll(), golden.readAll());

  // Over another calculation, high pressure and noisy.
  window.dialogs->confirmAnswers << true;
  window.dialogs->promptAnswers << "другой";
  form.NewCalculation();
  ChooseCategory(form, 0);
  form.Controls().tieInEdit->setText("0,6");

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
  QCOMPARE(Cell(form, ColStartPressure, 0), QString("Pн, Па"));
  QCOMPARE(Cell(form, ColStartPressure, 1), QString("3000"));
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
void MainWindowFilesTest::loadEdgeCases_data() {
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

void MainWindowFilesTest::loadEdgeCases() {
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

// A file named on the command line: loaded into the fresh window with the
// load's checks and steps, and no question; a bad one leaves the window as it
// started, with the load's message.
void MainWindowFilesTest::loadFromTheCommandLine() {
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
void MainWindowFilesTest::damagedFiles() {
  QTemporaryDir dir;
  for (const testing::DamagedFile& damaged : testing::DamagedFiles()) {
    const QString path = dir.filePath(QString::fromStdString(damaged.name));
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(damaged.bytes.data(), static_cast<qint64>(damaged.bytes.size()));
    }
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
void MainWindowFilesTest::endlessDeviceIsRefused() {
  Window window = MakeWindow();
  window.form->LoadCalculation("/dev/zero");
  QCOMPARE(window.dialogs->errors.size(), 1);
  QVERIFY2(window.dialogs->errors[0].contains("«zero» не загружен"),
           qPrintable(window.dialogs->errors[0]));
  QVERIFY(window.dialogs->errors[0].size() < 512);
  QCOMPARE(window.form->CalcName(), QString());
}

void MainWindowFilesTest::badFileChangesNothing() {
  Window window = OpenWindow("12");
  MainWindow& form = *window.form;
  ChooseCategory(form, 0);
  form.Controls().tieInEdit->setText("0,6");
  Door(form).SetCell(ColFlow, 1, "40");
  const QString bad = TestFile("malformed/rows-1.dtxt");

  window.dialogs->confirmAnswers << true << true;
  window.dialogs->openAnswers << bad << TestFile("нет такого.dtxt");
  form.Load();
  form.Load();

  QCOMPARE(window.dialogs->errors.size(), 2);
  QVERIFY2(window.dialogs->errors[0].contains("rows-1.dtxt") &&
               window.dialogs->errors[0].contains("строка 5 «1»"),
           qPrintable(window.dialogs->errors[0]));
  QVERIFY2(window.dialogs->errors[1].contains("нет такого.dtxt"),
           qPrintable(window.dialogs->errors[1]));
  QCOMPARE(form.CalcName(), QString("12"));
  QCOMPARE(form.Controls().categorySelector->currentIndex(), 0);
  QCOMPARE(form.Controls().tieInEdit->text(), QString("0,6"));
  QVERIFY(form.Controls().tieInEdit->isEnabled());
  QCOMPARE(Cell(form, ColFlow, 1), QString("40"));
  QCOMPARE(Cell(form, ColStartPressure, 1), QString("0,6"));
  QCOMPARE(Cell(form, ColStartPressure, 0), QString("Pн, МПа"));
  QCOMPARE(form.Controls().titleLabel->text(), QString("Гидравлический расчет - №12"));
}

void MainWindowFilesTest::failedSaveSaysWhy() {
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkdir("папка.dtxt"));
  Window window = OpenWindow("12");
  MainWindow& form = *window.form;
  window.dialogs->saveAnswers << dir.filePath("папка.dtxt") << QString();
  form.SaveAs();
  QCOMPARE(window.dialogs->errors.size(), 1);
  QVERIFY2(window.dialogs->errors[0].contains("папка.dtxt"), qPrintable(window.dialogs->errors[0]));
  QVERIFY(QFileInfo(dir.filePath("папка.dtxt")).isDir());

  form.SaveAs();  // cancelled: no file
  QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
           QStringList{"папка.dtxt"});
  QCOMPARE(window.dialogs->errors.size(), 1);
}

// Printing shows the report of what the table holds and changes nothing.
void MainWindowFilesTest::printingChangesNothing() {
  Window window = MakeWindow();
  MainWindow& form = *window.form;
  form.LoadCalculation(TestFile("network-high.dtxt"));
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

// The real file dialogs offer ".dtxt" files and add the suffix.
void MainWindowFilesTest::fileDialogs() {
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
void MainWindowFilesTest::namePromptHoldsWhatItIsTold_data() {
  QTest::addColumn<bool>("byMenu");  // else Ctrl+V
  QTest::addColumn<int>("length");
  QTest::addColumn<bool>("cut");
  QTest::newRow("menu, over") << true << 5000 << true;
  QTest::newRow("keys, one over") << false << kMaxLineBytes + 1 << true;
  QTest::newRow("keys, fits") << false << kMaxLineBytes << false;
}

void MainWindowFilesTest::namePromptHoldsWhatItIsTold() {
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
void MainWindowFilesTest::textsAtAFileLineSaveAndLoadBack() {
  QTemporaryDir dir;
  const QString path = dir.filePath("long.dtxt");
  Window window = MakeWindow();
  MainWindow& form = *window.form;
  window.dialogs->promptAnswers << QString(5000, QChar(u'Я'));  // one byte each in the file
  form.NewCalculation();
  ChooseCategory(form, 0);
  form.show();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  QApplication::clipboard()->setText("0," + QString(4998, '0'));
  form.Controls().tieInEdit->setFocus();
  form.Controls().tieInEdit->selectAll();
  QVERIFY(PasteByContextMenu(form.Controls().tieInEdit));
  Click(form, ColFlow, 1);
  QVERIFY(form.Controls().grid->OpenEditorNow(IndexOf(form, ColFlow, 1)));
  QVERIFY(PasteByContextMenu(qobject_cast<QLineEdit*>(form.Controls().grid->OpenEditor())));
  QTRY_COMPARE(Cell(form, ColFlow, 1).size(), kMaxLineBytes);
  QCOMPARE(form.CalcName().size(), kMaxLineBytes);
  QCOMPARE(form.Controls().tieInEdit->text().size(), kMaxLineBytes);
  window.dialogs->saveAnswers << path;
  form.SaveAs();

  Window loaded = MakeWindow();
  loaded.dialogs->openAnswers << path;
  loaded.form->Load();
  QCOMPARE(loaded.dialogs->errors, QStringList());
  QCOMPARE(loaded.form->CalcName(), form.CalcName());
  QCOMPARE(loaded.form->Controls().tieInEdit->text(), form.Controls().tieInEdit->text());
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
void MainWindowFilesTest::loadKeepsTheNoiseBoxAndSurvivesABadTieIn() {
  QTemporaryDir dir;
  const QString path = SaveNetworkWith(dir.filePath("bad-tie-in.dtxt"), [](DtxtDocument& document) {
    document.header.tieIn = "0,6abc";
  });
  Window window = OpenReadyWindow();
  MainWindow& form = *window.form;
  form.Controls().noiseCheckBox->click();
  QVERIFY(form.Controls().noiseCheckBox->isChecked());
  window.dialogs->confirmAnswers << true;
  window.dialogs->openAnswers << path;
  form.Load();
  QCOMPARE(window.dialogs->errors.size(), 1);
  QVERIFY2(window.dialogs->errors[0].contains("«0,6abc»"), qPrintable(window.dialogs->errors[0]));
  QCOMPARE(form.CalcName(), QString("Поселок Заречный"));
  QCOMPARE(form.Controls().tieInEdit->text(), QString("0,6abc"));
  QCOMPARE(Cell(form, ColFlow, 1), QString("300"));
  QVERIFY(form.Controls().noiseCheckBox->isChecked());
  QVERIFY(form.Controls().noiseCheckBox->isVisible());
}

// Row 1's start pressure is what every pass starts from; a tie-in line that
// says another pressure is announced, and the figures keep following row 1.
void MainWindowFilesTest::loadSaysWhenTheTieInLineAndRow1Disagree() {
  QTemporaryDir dir;
  const QString path =
      SaveNetworkWith(dir.filePath("two-pressures.dtxt"),
                      [](DtxtDocument& document) { document.header.tieIn = "0,3"; });
  Window window = MakeWindow();
  window.dialogs->openAnswers << path;
  window.form->Load();
  QCOMPARE(window.dialogs->errors, QStringList());
  QCOMPARE(window.dialogs->warnings.size(), 1);
  const QString& warning = window.dialogs->warnings[0];
  QVERIFY2(warning.contains("давление в точке врезки «0,3» не совпадает с давлением в начале "
                            "участка 1 «0,6»") &&
               warning.contains(texts::TieInDisagreementHint),
           qPrintable(warning));
  QCOMPARE(window.form->Controls().tieInEdit->text(), QString("0,3"));
  QCOMPARE(Cell(*window.form, ColStartPressure, 1), QString("0,6"));

  // A file whose two agree says nothing of it.
  Window agreeing = MakeWindow();
  agreeing.dialogs->openAnswers << TestFile("network-high.dtxt");
  agreeing.form->Load();
  QCOMPARE(agreeing.dialogs->warnings, QStringList());
}

// A calculation read from a UTF-8 file may hold what Windows-1251 cannot;
// it stays saveable: its characters are replaced as shown, or the file is
// kept in UTF-8.
void MainWindowFilesTest::whatTheCodePageCannotHoldIsReplacedOrKeptInUtf8_data() {
  QTest::addColumn<int>("choice");  // the button, -1 for Cancel
  QTest::addColumn<bool>("saved");
  QTest::addColumn<QString>("name");        // in the window and the file after the save
  QTest::addColumn<QString>("flowHeader");  // the same
  QTest::addColumn<bool>("utf8");           // the file saved reads as UTF-8
  QTest::newRow("cancelled") << -1 << false << "Газопровод Ø100 ул. Мира"
                             << "Q,м³/ч" << false;
  QTest::newRow("replaced") << 0 << true << "Газопровод d100 ул. Мира"
                            << "Q,м3/ч" << false;
  QTest::newRow("kept in UTF-8") << 1 << true << "Газопровод Ø100 ул. Мира"
                                 << "Q,м³/ч" << true;
}

void MainWindowFilesTest::whatTheCodePageCannotHoldIsReplacedOrKeptInUtf8() {
  QFETCH(int, choice);
  QFETCH(bool, saved);
  QFETCH(QString, name);
  QFETCH(QString, flowHeader);
  QFETCH(bool, utf8);
  QTemporaryDir dir;
  const QString source = SaveNetworkWith(
      dir.filePath("utf8.dtxt"),
      [](DtxtDocument& document) {
        document.header.name = "Газопровод Ø100 ул. Мира";
        document.table.SetCell(ColFlow, 0, "Q,м³/ч");
      },
      TextEncoding::Utf8);
  Window window = MakeWindow();
  MainWindow& form = *window.form;
  window.dialogs->openAnswers << source;
  form.Load();
  QCOMPARE(window.dialogs->warnings.size(), 1);
  QVERIFY2(window.dialogs->warnings[0].contains("(Windows-1251): «Ø», «³»"),
           qPrintable(window.dialogs->warnings[0]));

  const QString target = dir.filePath("saved.dtxt");
  window.dialogs->saveAnswers << target;
  window.dialogs->choiceAnswers << choice;
  form.SaveAs();
  QCOMPARE(window.dialogs->errors, QStringList());
  QCOMPARE(window.dialogs->questions.size(), 1);
  QVERIFY2(window.dialogs->questions[0].contains("«Ø» → «d», «³» → «3»"),
           qPrintable(window.dialogs->questions[0]));
  QCOMPARE(form.CalcName(), name);
  QCOMPARE(Cell(form, ColFlow, 0), flowHeader);
  QCOMPARE(QFileInfo::exists(target), saved);
  if (!saved) return;
  const DtxtDocument back = LoadDtxtFile(target);
  QCOMPARE(back.encoding == TextEncoding::Utf8, utf8);
  QCOMPARE(QString::fromStdString(back.header.name), name);
  QCOMPARE(QString::fromStdString(std::string(back.table.Cell(ColFlow, 0))), flowHeader);
  QCOMPARE(back.table.Cell(ColEndPressure, 2), form.Table().Cell(ColEndPressure, 2));

  // The choice holds for the calculation: the next save asks nothing.
  window.dialogs->saveAnswers << target;
  form.SaveAs();
  QCOMPARE(window.dialogs->questions.size(), 1);
  QCOMPARE(window.dialogs->unexpected, 0);
}

// The block after the cells: its method calculates in the window, and it is
// saved again with the keys the program does not know.
void MainWindowFilesTest::theFilesSettingsAreKeptAndItsMethodCalculates() {
  QTemporaryDir dir;
  const QString path = SaveNetworkWith(dir.filePath("sp.dtxt"), [](DtxtDocument& document) {
    document.settings.SetMethod(CalcMethod::Refined);
    document.settings.Set("later", "kept as it is");
  });
  Window window = MakeWindow();
  MainWindow& form = *window.form;
  window.dialogs->openAnswers << path;
  form.Load();
  QCOMPARE(window.dialogs->errors, QStringList());
  Door(form).SetCell(ColFlow, 1, "310");
  RunPass(form);
  // Four decimals: the refined method's texts, not the program's two.
  const QString end = Cell(form, ColEndPressure, 1);
  QVERIFY2(end.size() == 6 && end[1] == ',', qPrintable(end));

  const QString saved = dir.filePath("saved.dtxt");
  window.dialogs->saveAnswers << saved;
  form.SaveAs();
  QCOMPARE(window.dialogs->errors, QStringList());
  const DtxtDocument back = LoadDtxtFile(saved);
  QCOMPARE(back.settings.Method(), CalcMethod::Refined);
  QCOMPARE(back.settings.Value("later"), std::optional<std::string_view>("kept as it is"));
}

}  // namespace gascalc::ui

QTEST_MAIN(gascalc::ui::MainWindowFilesTest)
#include "MainWindowFilesTest.moc"
