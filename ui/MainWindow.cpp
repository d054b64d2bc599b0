// MainWindow: the life of a calculation, from the window's creation through a
// new calculation, its category, tie-in pressure and noise test, to closing.
#include "MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>

#include <exception>

#include "AppTexts.h"
#include "CalcError.h"
#include "CalcGrid.h"
#include "CalcTableModel.h"
#include "Colours.h"
#include "ColumnHints.h"
#include "DtxtCodec.h"
#include "Layout.h"
#include "LicenceWindow.h"
#include "Numbers.h"
#include "ParametersDialog.h"
#include "RecoveryCopy.h"
#include "StatusPanels.h"
#include "TieInLimits.h"
#include "VerdictLine.h"
#include "VisibleText.h"

namespace gascalc::ui {

MainWindow::MainWindow(std::unique_ptr<UserDialogs> dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(std::move(dialogs)) {
  if (!dialogs_) dialogs_ = std::make_unique<QtUserDialogs>(this);
  model_ = new CalcTableModel(this);
  CreateComponents();
  CreateMenu();
  // The client area is laid out 688 × 479; the menu bar comes on top of it.
  resize(layout::ClientWidth, layout::ClientHeight + menuBar()->sizeHint().height());
  setMinimumSize(size());
  initialSize_ = size();
  SizeChanged();
  ResetWindow();
  ClearTable();
}

// A window destroyed while shown is closed on the way: that asks nothing.
// The grid goes first, while the model it shows still exists.
MainWindow::~MainWindow() {
  destroying_ = true;
  recovery_.reset();  // a copy being written is finished, and left behind
  delete ui_.grid;
  delete model_;
}

const CalcTable& MainWindow::Table() const {
  return model_->Table();
}

void MainWindow::Handle(const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& error) {
    const QString message = QString::fromUtf8(error.what());
    if (ui_.grid->OpenEditor()) {
      // The box would take the focus from the cell editor, which then closes
      // and goes while its own signal is still running: show it right after.
      QMetaObject::invokeMethod(
          this, [this, message] { dialogs_->Error(message); }, Qt::QueuedConnection);
    } else {
      dialogs_->Error(message);
    }
  }
}

NetworkCategory MainWindow::Category() const {
  return CategoryFromIndex(ui_.categorySelector->currentIndex());
}

PassSettings MainWindow::Settings() const {
  return {.params = params_,
          .category = Category(),
          .noise = ui_.noiseCheckBox->isChecked(),
          .method = settings_.Method(),
          .gas = settings_.Gas()};
}

void MainWindow::RecalcTable() {
  model_->Change([&](CalcTable& table) { table.RecalcTable(Settings()); });
  ui_.verdictLine->PassRan();
}

void MainWindow::ShowMethod() {
  const std::string_view name = MethodName(settings_.Method());
  ui_.methodLabel->setText(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

void MainWindow::PropagatePressures() {
  model_->Change([](CalcTable& table) { table.PropagatePressures(); });
}

void MainWindow::ResetWindow() {
  model_->Change([](CalcTable& table) { table.ResetToStartUp(); });
  ui_.categorySelector->setCurrentIndex(-1);
  FitGrid();
  SetWindowWidth(ui_.grid->width());
  ui_.tieInEdit->setText("");
  ui_.tieInEdit->setEnabled(false);
  ui_.grid->hide();
  ui_.grid->setEnabled(false);
  ui_.categorySelector->setEnabled(false);
  ui_.noiseCheckBox->hide();
  ui_.methodLabel->hide();
  ui_.verdictLine->Clear();
  ui_.titleLabel->setEnabled(false);
  ui_.categoryCaption->setEnabled(false);
  ui_.tieInCaption->setEnabled(false);
  legendState_ = 0;
  SetEditColour(EditColour::Silver);
  SetComboColour(kSilver);
  model_->Change([](CalcTable& table) { table.SetCell(ColStartPressure, 1, ""); });
  SetWindowHeight(InitialHeight());
  SetWindowWidth(InitialWidth());
  ClearTable();
}

void MainWindow::ClearTable() {
  model_->Change([](CalcTable& table) { table.ClearTable(); });
  ui_.categorySelector->setCurrentIndex(-1);
  SetWindowWidth(ui_.grid->width());
  ui_.tieInEdit->setEnabled(false);
  ui_.tieInEdit->setText("");
  FitGrid();
  calcName_.clear();
}

void MainWindow::OpenCalculation() {
  ui_.grid->setEnabled(true);
  ui_.categorySelector->setEnabled(true);
  ui_.statusBar->SetPanelText(1, calcName_);
  ui_.grid->show();
  ui_.noiseCheckBox->show();
  ShowMethod();
  ui_.methodLabel->show();
  ui_.titleLabel->setEnabled(true);
  ui_.categoryCaption->setEnabled(true);
  ui_.tieInCaption->setEnabled(true);
  SetCaption(ui_.titleLabel, texts::TitlePrefix + calcName_);
  LayOutClient();
  ui_.titleLabel->show();
  ui_.categoryCaption->show();
  ui_.tieInCaption->show();
  ui_.categorySelector->show();
  ui_.tieInEdit->show();
}

void MainWindow::NewCalculation() {
  Handle([&] {
    const auto askName = [&] {
      // A name the file could not hold is refused at once, and the prompt
      // comes back with it for mending.
      QString typed;
      for (;;) {
        calcName_ =
            dialogs_->PromptText(texts::NamePromptTitle, texts::NamePrompt, typed, kMaxLineBytes);
        const auto problem = UnwritableReason(calcName_.toStdString());
        if (!problem) break;
        dialogs_->Warning(
            QString::fromStdString("В названии расчета " + *problem + ". Исправьте название."));
        typed = calcName_;
      }
      DiscardRecoveryCopy();
      keepUtf8_ = false;
      settings_ = {};
      ShowMethod();
      ui_.verdictLine->Clear();
      if (!calcName_.isEmpty()) {
        OpenCalculation();
      } else {
        ui_.grid->setEnabled(false);
        ui_.categorySelector->setEnabled(false);
      }
    };
    if (!calcName_.isEmpty() && dialogs_->Confirm(texts::AskNewCalculation)) {
      ResetWindow();
      SetCaption(ui_.titleLabel, texts::TitlePrefix);
      LayOutClient();
      askName();
    }
    if (calcName_.isEmpty()) {
      ClearTable();
      askName();
    }
  });
}

void MainWindow::CategoryChosen() {
  Handle([&] {
    const NetworkCategory category = Category();
    if (category != NetworkCategory::None) {
      model_->Change([&](CalcTable& table) { table.SetCategoryHeaders(category); });
      const std::string_view unit = PressureUnit(category);
      SetCaption(ui_.tieInCaption, texts::TieInCaptionPrefix +
                                       QString::fromUtf8(unit.data(), qsizetype(unit.size())));
      ui_.tieInEdit->setEnabled(true);
      SetComboColour(kCream);
      const std::string_view hint = CategoryHint(category);
      ui_.hintBar->SetPanelText(0, QString::fromUtf8(hint.data(), static_cast<int>(hint.size())));
      // A required pressure is in the unit of the category it was set for.
      const bool unitChanges = params_.Law != FactsOf(category)->law;
      if (unitChanges && (settings_.Value(kRequiredKey) || settings_.Value(kAllowedLossKey))) {
        settings_.Remove(kRequiredKey);
        settings_.Remove(kAllowedLossKey);
        ui_.hintBar->SetPanelText(0, texts::RequirementDropped);
      }
      params_.FollowCategory(category);
    }
    RecalcTable();
  });
}

double MainWindow::TieInValue() const {
  const QString text = ui_.tieInEdit->text();
  if (const auto value = ReadNumber(text.toStdString())) return *value;
  throw CalcError(Quoted(text.toStdString()) +
                  " не является числом: введите давление газа в "
                  "точке врезки цифрами, с десятичной запятой.");
}

// The tie-in pressure breaks the category's limit: say so and fall back to
// "0". Emptying the edit runs TieInChanged again, which puts the "0" in and
// enables the grid.
void MainWindow::RejectTieIn() {
  ui_.grid->setEnabled(false);
  dialogs_->Message(texts::BadTieIn);
  ui_.tieInEdit->setText("");
}

void MainWindow::TieInChanged() {
  Handle([&] {
    const NetworkCategory category = Category();
    if (category != NetworkCategory::None && !ui_.tieInEdit->text().isEmpty())
      ui_.saveAsAction->setEnabled(true);
    if (ui_.tieInEdit->text().isEmpty()) {
      ui_.tieInEdit->setText("0");
      ui_.tieInEdit->setSelection(0, 1);  // the next digit typed replaces the "0"
    }
    if (category != NetworkCategory::None) {
      const TieInVerdict verdict = CheckTieIn(category, TieInValue());
      SetEditColour(verdict.colour);
      if (verdict.rejected) RejectTieIn();
    }
    ui_.grid->setEnabled(true);
    model_->Change([&](CalcTable& table) {
      table.SetCell(ColStartPressure, 1, ui_.tieInEdit->text().toStdString());
    });
    RecalcTable();
    PropagatePressures();
  });
}

void MainWindow::NoiseToggled() {
  Handle([&] {
    RecalcTable();
    PropagatePressures();
  });
}

void MainWindow::EditParameters() {
  Handle([&] {
    if (calcName_.isEmpty()) {
      dialogs_->Message(texts::NothingToSet);
      return;
    }
    const CalculationParameters current = CalculationParameters::Of(settings_);
    const auto chosen = dialogs_->EditParameters(current, Category());
    if (!chosen || *chosen == current) return;
    if (const auto problem = chosen->Problem()) {
      dialogs_->Error(*problem);
      return;
    }
    chosen->Normalised().ApplyTo(settings_);
    ShowMethod();
    // The settings are no cell: their change reaches the copy from here.
    if (recovery_) recovery_->Changed();
    RecalcTable();
    PropagatePressures();
  });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (destroying_ || dialogs_->Confirm(texts::AskExit)) {
    // A window destroyed unclosed leaves its copy, as a crash would.
    if (!destroying_) DiscardRecoveryCopy();
    if (licenceWindow_) licenceWindow_->close();
    event->accept();
  } else {
    event->ignore();
  }
}

void MainWindow::Exit() {
  close();
}

}  // namespace gascalc::ui
