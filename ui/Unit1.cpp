// TForm1: the life of a calculation, from the window's creation through a
// new calculation, its category, tie-in pressure and noise test, to closing.
#include "Unit1.h"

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
#include "Numbers.h"
#include "RecoveryCopy.h"
#include "StatusPanels.h"
#include "TieInLimits.h"
#include "Unit3.h"
#include "VisibleText.h"

namespace gascalc::ui {

TForm1::TForm1(std::unique_ptr<UserDialogs> dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(std::move(dialogs)) {
  if (!dialogs_) dialogs_ = std::make_unique<QtUserDialogs>(this);
  model_ = new CalcTableModel(this);
  CreateComponents();
  CreateMenu();
  FormCreate();
}

// A window destroyed while shown is closed on the way: that asks nothing.
// The grid goes first, while the model it shows still exists.
TForm1::~TForm1() {
  destroying_ = true;
  recovery_.reset();  // a copy being written is finished, and left behind
  delete ui_.StringGrid1;
  delete model_;
}

const CalcTable& TForm1::Table() const {
  return model_->Table();
}

void TForm1::Handle(const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& error) {
    const QString message = QString::fromUtf8(error.what());
    if (ui_.StringGrid1->OpenEditor()) {
      // The box would take the focus from the cell editor, which then closes
      // and goes while its own signal is still running: show it right after.
      QMetaObject::invokeMethod(
          this, [this, message] { dialogs_->Error(message); }, Qt::QueuedConnection);
    } else {
      dialogs_->Error(message);
    }
  }
}

NetworkCategory TForm1::Category() const {
  return CategoryFromIndex(ui_.ComboBox1->currentIndex());
}

PassSettings TForm1::Settings() const {
  return {.params = params_, .category = Category(), .noise = ui_.CheckBox1->isChecked()};
}

void TForm1::RecalcTable() {
  model_->Change([&](CalcTable& table) { table.RecalcTable(Settings()); });
}

void TForm1::PropagatePressures() {
  model_->Change([](CalcTable& table) { table.PropagatePressures(); });
}

void TForm1::FormCreate() {
  // The client area is laid out 688 × 479; the menu bar comes on top of it.
  resize(layout::ClientWidth, layout::ClientHeight + menuBar()->sizeHint().height());
  initialSize_ = size();
  SizeChanged();
  ResetWindow();
  ClearTable();
}

void TForm1::ResetWindow() {
  model_->Change([](CalcTable& table) { table.ResetToStartUp(); });
  ui_.ComboBox1->setCurrentIndex(-1);
  FitGrid();
  SetWindowWidth(ui_.StringGrid1->width());
  ui_.Edit1->setText("");
  ui_.Edit1->setEnabled(false);
  ui_.StringGrid1->hide();
  ui_.StringGrid1->setEnabled(false);
  ui_.ComboBox1->setEnabled(false);
  ui_.CheckBox1->hide();
  ui_.Label1->setEnabled(false);
  ui_.Label4->setEnabled(false);
  ui_.Label5->setEnabled(false);
  legendState_ = 0;
  SetEditColour(EditColour::Silver);
  SetComboColour(kSilver);
  model_->Change([](CalcTable& table) { table.SetCell(ColStartPressure, 1, ""); });
  SetWindowHeight(InitialHeight());
  SetWindowWidth(InitialWidth());
  ClearTable();
}

void TForm1::ClearTable() {
  model_->Change([](CalcTable& table) { table.ClearTable(); });
  ui_.ComboBox1->setCurrentIndex(-1);
  SetWindowWidth(ui_.StringGrid1->width());
  ui_.Edit1->setEnabled(false);
  ui_.Edit1->setText("");
  FitGrid();
  calcName_.clear();
}

void TForm1::OpenCalculation() {
  ui_.StringGrid1->setEnabled(true);
  ui_.ComboBox1->setEnabled(true);
  ui_.StatusBar2->SetPanelText(1, calcName_);
  ui_.StringGrid1->show();
  ui_.CheckBox1->show();
  ui_.Label1->setEnabled(true);
  ui_.Label4->setEnabled(true);
  ui_.Label5->setEnabled(true);
  SetCaption(ui_.Label1, texts::Label1Prefix + calcName_);
  LayOutClient();
  ui_.Label1->show();
  ui_.Label4->show();
  ui_.Label5->show();
  ui_.ComboBox1->show();
  ui_.Edit1->show();
}

void TForm1::N3Click() {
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
      if (!calcName_.isEmpty()) {
        OpenCalculation();
      } else {
        ui_.StringGrid1->setEnabled(false);
        ui_.ComboBox1->setEnabled(false);
      }
    };
    if (!calcName_.isEmpty() && dialogs_->Confirm(texts::AskNewCalculation)) {
      ResetWindow();
      SetCaption(ui_.Label1, texts::Label1Prefix);
      LayOutClient();
      askName();
    }
    if (calcName_.isEmpty()) {
      ClearTable();
      askName();
    }
  });
}

void TForm1::ComboBox1Change() {
  Handle([&] {
    const NetworkCategory category = Category();
    if (category != NetworkCategory::None) {
      model_->Change([&](CalcTable& table) { table.SetCategoryHeaders(category); });
      SetCaption(ui_.Label5, category == NetworkCategory::Low ? texts::Label5Pa : texts::Label5Mpa);
      ui_.Edit1->setEnabled(true);
      SetComboColour(kCream);
      const std::string_view hint = CategoryHint(category);
      ui_.StatusBar1->SetPanelText(0,
                                   QString::fromUtf8(hint.data(), static_cast<int>(hint.size())));
      params_.FollowCategory(category);
    }
    RecalcTable();
  });
}

double TForm1::TieInValue() const {
  const QString text = ui_.Edit1->text();
  if (const auto value = ReadNumber(text.toStdString())) return *value;
  throw CalcError(Quoted(text.toStdString()) +
                  " не является числом: введите давление газа в "
                  "точке врезки цифрами, с десятичной запятой.");
}

// The tie-in pressure breaks the category's limit: say so and fall back to
// "0". Emptying the edit runs Edit1Change again, which puts the "0" in and
// enables the grid.
void TForm1::RejectTieIn() {
  ui_.StringGrid1->setEnabled(false);
  dialogs_->Message(texts::BadTieIn);
  ui_.Edit1->setText("");
}

void TForm1::Edit1Change() {
  Handle([&] {
    const NetworkCategory category = Category();
    if (category != NetworkCategory::None && !ui_.Edit1->text().isEmpty()) ui_.N5->setEnabled(true);
    if (ui_.Edit1->text().isEmpty()) {
      ui_.Edit1->setText("0");
      ui_.Edit1->setSelection(0, 1);  // the next digit typed replaces the "0"
    }
    if (category != NetworkCategory::None) {
      const TieInVerdict verdict = CheckTieIn(category, TieInValue());
      SetEditColour(verdict.colour);
      if (verdict.rejected) RejectTieIn();
    }
    ui_.StringGrid1->setEnabled(true);
    model_->Change([&](CalcTable& table) {
      table.SetCell(ColStartPressure, 1, ui_.Edit1->text().toStdString());
    });
    RecalcTable();
    PropagatePressures();
  });
}

void TForm1::CheckBox1Click() {
  Handle([&] {
    RecalcTable();
    PropagatePressures();
  });
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (destroying_ || dialogs_->Confirm(texts::AskExit)) {
    // A window destroyed unclosed leaves its copy, as a crash would.
    if (!destroying_) DiscardRecoveryCopy();
    if (Form3) Form3->close();
    event->accept();
  } else {
    event->ignore();
  }
}

void TForm1::N8Click() {
  close();
}

}  // namespace gascalc::ui
