// The calculation's parameters: the dialog, the method and the gas that
// recalculate, the required pressure and the verdict line, and all of it
// kept in the file and in the recovery copy.
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "AppTexts.h"
#include "CalcGrid.h"
#include "MainWindow.h"
#include "Numbers.h"
#include "ParametersDialog.h"
#include "RecoveryCopy.h"
#include "StatusPanels.h"
#include "VerdictLine.h"
#include "WindowFixture.h"

namespace gascalc::ui {

class MainWindowParametersTest : public QObject {
  Q_OBJECT

 private slots:
  void methodAndGasRecalculate();
  void cancelledOrRefusedChangesNothing();
  void verdictLine();
  void savedLoadedAndRecovered();
  void categoryWithAnotherUnitDropsTheRequirement();
  void reachedFromTheKeyboard();
  void documentDataComeBackFromThePreview();
  void dialogFields();
  void fieldProblems_data();
  void fieldProblems();

 private:
  // 15 segments of ПЭ 90 SDR 11 in series, 300 m each, 200 m³/h, from
  // 0,3 MPa of the medium category: node 16 is the only dead end.
  static Window ChainWindow() {
    Window window = OpenWindow("Цепочка");
    MainWindow& form = *window.form;
    ChooseCategory(form, 1);
    form.Controls().tieInEdit->setText("0,3");
    TableDoor door = Door(form);
    door.SetNumberedRows(17);
    for (int row = 1; row <= 15; ++row) {
      door.SetCell(ColStartNode, row, std::to_string(row));
      door.SetCell(ColEndNode, row, std::to_string(row + 1));
      door.FillSegment(row, "200", "300", "полиэтилен", "73,64");
    }
    RunPass(form);
    return window;
  }
  static CalculationParameters With(CalcMethod method, QString required = {}) {
    CalculationParameters parameters;
    parameters.method = method;
    parameters.required = std::move(required);
    return parameters;
  }
  // Accepts the dialog with `parameters`, as the menu item opens it.
  static void Choose(Window& window, const CalculationParameters& parameters) {
    window.dialogs->parameterAnswers << parameters;
    window.form->Controls().parametersAction->trigger();
  }
  static bool VerdictSettled(const MainWindow& form) {
    return !form.Controls().verdictLine->Pending();
  }
};

void MainWindowParametersTest::methodAndGasRecalculate() {
  Window window = ChainWindow();
  MainWindow& form = *window.form;
  QCOMPARE(Cell(form, ColEndPressure, 15), QString("0,30"));
  QCOMPARE(form.Controls().methodLabel->text(), QString("Методика программы"));
  QVERIFY(form.Controls().methodLabel->isVisibleTo(&form));

  Choose(window, With(CalcMethod::Refined));
  QCOMPARE(window.dialogs->parametersShown.size(), 1);
  QCOMPARE(window.dialogs->parametersShown[0], CalculationParameters{});
  QCOMPARE(window.dialogs->parameterCategories[0], NetworkCategory::Medium);
  QCOMPARE(Cell(form, ColEndPressure, 15), QString("0,2772"));
  QCOMPARE(form.Controls().methodLabel->text(), QString("Методика СП 42-101-2003 (уточненная)"));
  QCOMPARE(form.CalculationSettingsInForce().Method(), CalcMethod::Refined);

  // The gas of the calculation: with the program's viscosity the loss is less.
  CalculationParameters thinner = With(CalcMethod::Refined);
  thinner.viscosity = "1,4";
  Choose(window, thinner);
  const double end = ReadNumber(Cell(form, ColEndPressure, 15).toStdString()).value_or(0);
  QVERIFY2(end > 0.2772 && end < 0.30, qPrintable(Cell(form, ColEndPressure, 15)));
  QCOMPARE(form.CalculationSettingsInForce().Value(kViscosityKey),
           std::optional<std::string_view>("1,4"));

  // Back to the program's method: its own gas and texts, the gas typed kept
  // for a later return.
  CalculationParameters program = thinner;
  program.method = CalcMethod::Program;
  Choose(window, program);
  QCOMPARE(Cell(form, ColEndPressure, 15), QString("0,30"));
  QCOMPARE(form.CalculationSettingsInForce().Method(), CalcMethod::Program);
  QCOMPARE(form.CalculationSettingsInForce().Value(kViscosityKey),
           std::optional<std::string_view>("1,4"));
  QCOMPARE(window.dialogs->errors, QStringList());
}

void MainWindowParametersTest::cancelledOrRefusedChangesNothing() {
  // No calculation open: nothing to set.
  Window empty = MakeWindow();
  empty.form->Controls().parametersAction->trigger();
  QCOMPARE(empty.dialogs->messages, QStringList{texts::NothingToSet});
  QCOMPARE(empty.dialogs->parametersShown.size(), 0);

  Window window = ChainWindow();
  MainWindow& form = *window.form;
  window.form->Controls().parametersAction->trigger();  // cancelled
  CalculationParameters bad = With(CalcMethod::Refined);
  bad.density = "плотная";
  Choose(window, bad);
  QCOMPARE(window.dialogs->errors.size(), 1);
  QVERIFY2(window.dialogs->errors[0].startsWith("Плотность газа"),
           qPrintable(window.dialogs->errors[0]));
  QCOMPARE(Cell(form, ColEndPressure, 15), QString("0,30"));
  QVERIFY(form.CalculationSettingsInForce().Empty());
}

void MainWindowParametersTest::verdictLine() {
  Window window = ChainWindow();
  MainWindow& form = *window.form;
  VerdictLine* line = form.Controls().verdictLine;
  QTRY_VERIFY(VerdictSettled(form));
  QVERIFY(!line->isVisibleTo(&form));  // no requirement

  Choose(window, With(CalcMethod::Refined, "0,278"));
  QTRY_VERIFY(VerdictSettled(form));
  QVERIFY(line->isVisibleTo(&form));
  QCOMPARE(line->Verdict(),
           QString("Требуемое давление не обеспечено в узле «16» (тупиковых узлов: 1, из них не "
                   "обеспечено: 1)."));
  QVERIFY(!line->Met());

  // A typed change is checked again once the pass has run: less gas through
  // the last segment, and node 16 keeps about node 15's 0,2787 MPa.
  Door(form).SetCell(ColFlow, 15, "20");
  RunPass(form);
  QTRY_VERIFY(VerdictSettled(form));
  QVERIFY(line->Met());
  QVERIFY2(
      line->Verdict().startsWith("Требуемое давление обеспечено в тупиковом узле «16»: запас "),
      qPrintable(line->Verdict()));

  Choose(window, With(CalcMethod::Refined, "0,27"));
  QTRY_VERIFY(VerdictSettled(form));
  QVERIFY(line->Met());

  Choose(window, With(CalcMethod::Refined));  // the requirement removed
  QTRY_VERIFY(VerdictSettled(form));
  QVERIFY(!line->isVisibleTo(&form));
  QVERIFY(line->Verdict().isEmpty());

  // A new calculation starts with the program's method and no requirement.
  Choose(window, With(CalcMethod::Refined, "0,28"));
  QTRY_VERIFY(VerdictSettled(form));
  QVERIFY(line->isVisibleTo(&form));
  window.dialogs->confirmAnswers << true;
  window.dialogs->promptAnswers << "2";
  form.NewCalculation();
  QTRY_VERIFY(VerdictSettled(form));
  QVERIFY(!line->isVisibleTo(&form));
  QCOMPARE(form.Controls().methodLabel->text(), QString("Методика программы"));
  QVERIFY(form.CalculationSettingsInForce().Empty());
}

void MainWindowParametersTest::savedLoadedAndRecovered() {
  QTemporaryDir folder;
  const QString path = folder.filePath("цепочка.dtxt");
  {
    Window window = ChainWindow();
    window.form->KeepRecoveryCopies(folder.filePath("copies"),
                                    {.idleMs = 20, .longestMs = 200, .retryMs = 50});
    CalculationParameters parameters = With(CalcMethod::Refined, "0,27");
    parameters.density = "0,73";
    Choose(window, parameters);
    // The change alone makes a copy due, and the copy holds it.
    QTRY_VERIFY(QFile::exists(window.form->Recovery()->CalculationPath()));
    const auto copyHolds = [&](const QByteArray& text) {
      QFile copy(window.form->Recovery()->CalculationPath());
      return copy.open(QIODevice::ReadOnly) && copy.readAll().contains(text);
    };
    QTRY_VERIFY(copyHolds("method=sp"));
    window.dialogs->saveAnswers << path;
    window.form->SaveAs();
    QCOMPARE(window.dialogs->errors, QStringList());
  }
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  QVERIFY2(bytes.endsWith("[gascalc]\r\nmethod=sp\r\ndensity=0,73\r\nrequired=0,27"),
           bytes.right(80).constData());

  Window window = MakeWindow();
  window.form->LoadCalculation(path);
  MainWindow& form = *window.form;
  QCOMPARE(form.Controls().methodLabel->text(), QString("Методика СП 42-101-2003 (уточненная)"));
  QVERIFY(form.Controls().methodLabel->isVisibleTo(&form));
  // The loaded results are checked as they stand, with no pass.
  QTRY_VERIFY(VerdictSettled(form));
  QVERIFY(form.Controls().verdictLine->Met());
  window.form->Controls().parametersAction->trigger();
  QCOMPARE(window.dialogs->parametersShown.size(), 1);
  CalculationParameters loaded = With(CalcMethod::Refined, "0,27");
  loaded.density = "0,73";
  QCOMPARE(window.dialogs->parametersShown[0], loaded);

  // A file without a requirement loaded over a shown verdict: it goes at once.
  QVERIFY(form.Controls().verdictLine->isVisibleTo(&form));
  form.LoadCalculation(TestFile("network-high.dtxt"));
  QVERIFY(!form.Controls().verdictLine->isVisibleTo(&form));
  QCOMPARE(form.Controls().methodLabel->text(), QString("Методика программы"));
  QTRY_VERIFY(VerdictSettled(form));
  QVERIFY(!form.Controls().verdictLine->isVisibleTo(&form));
}

void MainWindowParametersTest::categoryWithAnotherUnitDropsTheRequirement() {
  Window window = ChainWindow();
  MainWindow& form = *window.form;
  Choose(window, With(CalcMethod::Refined, "0,28"));
  ChooseCategory(form, 0);  // high pressure: MPa as well, kept
  QVERIFY(form.CalculationSettingsInForce().RequiredPressure());
  ChooseCategory(form, 2);  // low pressure: Pa
  QVERIFY(!form.CalculationSettingsInForce().RequiredPressure());
  QCOMPARE(form.Controls().hintBar->PanelText(0), QString(texts::RequirementDropped));
  QCOMPARE(form.CalculationSettingsInForce().Method(), CalcMethod::Refined);
}

void MainWindowParametersTest::reachedFromTheKeyboard() {
  Window window = OpenReadyWindow(1, "0,3");
  MainWindow& form = *window.form;
  // From the grid and from the tie-in pressure's edit, which take keys of their own.
  for (QWidget* focus : {static_cast<QWidget*>(form.Controls().grid),
                         static_cast<QWidget*>(form.Controls().tieInEdit)}) {
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_R, Qt::ControlModifier);
  }
  QCOMPARE(window.dialogs->parametersShown.size(), 2);
  QCOMPARE(form.Controls().tieInEdit->text(), QString("0,3"));
}

void MainWindowParametersTest::documentDataComeBackFromThePreview() {
  QStandardPaths::setTestModeEnabled(true);
  const DocumentSigners signers{.organisation = "ООО «Газпроект»", .developer = "Иванов"};
  QVERIFY(SaveDocumentSigners(signers));
  Window window = ChainWindow();
  MainWindow& form = *window.form;
  Choose(window, With(CalcMethod::Refined));
  CalculationSettings edited = form.CalculationSettingsInForce();
  edited.SetText(kDesignationKey, "ГС-01-2026");
  window.dialogs->reportAnswers << edited << std::nullopt;
  form.PrintReport();
  // The preview shows the remembered signers and the calculation's settings.
  QCOMPARE(window.dialogs->reportHeaders.size(), 1);
  QCOMPARE(window.dialogs->reportHeaders[0].signers, signers);
  QCOMPARE(window.dialogs->reportHeaders[0].settings.Method(), CalcMethod::Refined);
  QCOMPARE(form.CalculationSettingsInForce(), edited);
  // A preview closed with nothing changed changes nothing.
  form.PrintReport();
  QCOMPARE(form.CalculationSettingsInForce(), edited);
  QFile::remove(DocumentSignersPath());
}

void MainWindowParametersTest::dialogFields() {
  CalculationParameters typed = With(CalcMethod::Program, "0,25");
  typed.viscosity = "13";
  ParametersDialog dialog(typed, NetworkCategory::Medium);
  // The program's method shows its own gas, not to be edited.
  QVERIFY(!dialog.ViscosityEdit()->isEnabled());
  QCOMPARE(dialog.ViscosityEdit()->text(), QString("1,4"));
  QCOMPARE(dialog.DensityEdit()->text(), QString("0,78"));
  QCOMPARE(dialog.Parameters(), typed);
  // The refined method shows what was typed, the defaults as placeholders.
  dialog.MethodSelector()->setCurrentIndex(1);
  QVERIFY(dialog.ViscosityEdit()->isEnabled());
  QCOMPARE(dialog.ViscosityEdit()->text(), QString("13"));
  QCOMPARE(dialog.DensityEdit()->placeholderText(), QString("0,78"));
  QCOMPARE(dialog.ViscosityEdit()->placeholderText(), QString("14,3"));
  dialog.DensityEdit()->setText(" 0.73 ");
  QCOMPARE(dialog.Parameters().density, QString("0,73"));
  QCOMPARE(dialog.Parameters().method, CalcMethod::Refined);
  QVERIFY(dialog.AllowedLossEdit()->isHidden());

  // A field that holds no number keeps the dialog open and says why.
  dialog.RequiredEdit()->setText("0,2,5");
  dialog.accept();
  QCOMPARE(dialog.result(), int(QDialog::Rejected));
  QVERIFY(!dialog.ProblemLabel()->isHidden());
  QVERIFY(dialog.ProblemLabel()->text().startsWith("Требуемое давление"));
  dialog.RequiredEdit()->setText("");
  dialog.accept();
  QCOMPARE(dialog.result(), int(QDialog::Accepted));

  // Low pressure takes the loss from the tie-in too; with no category the
  // requirement waits for one.
  const ParametersDialog low(typed, NetworkCategory::Low);
  QVERIFY(!low.AllowedLossEdit()->isHidden());
  const ParametersDialog none(typed, NetworkCategory::None);
  QVERIFY(!none.RequiredEdit()->isEnabled());
}

void MainWindowParametersTest::fieldProblems_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("empty: not set") << "" << true;
  QTest::newRow("decimal comma") << "0,25" << true;
  QTest::newRow("full stop") << "0.25" << true;
  QTest::newRow("blanks around") << " 14,3 " << true;
  QTest::newRow("zero") << "0" << false;
  QTest::newRow("sign") << "-1" << false;
  QTest::newRow("letters") << "abc" << false;
  QTest::newRow("two commas") << "1,2,3" << false;
  QTest::newRow("exponent") << "1e3" << false;
}

void MainWindowParametersTest::fieldProblems() {
  QFETCH(QString, text);
  QFETCH(bool, accepted);
  for (QString CalculationParameters::*field :
       {&CalculationParameters::density, &CalculationParameters::viscosity,
        &CalculationParameters::required, &CalculationParameters::allowedLoss}) {
    CalculationParameters parameters;
    parameters.*field = text;
    QCOMPARE(!parameters.Problem().has_value(), accepted);
  }
}

}  // namespace gascalc::ui

QTEST_MAIN(gascalc::ui::MainWindowParametersTest)
#include "MainWindowParametersTest.moc"
