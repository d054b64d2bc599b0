// TForm1: saving, loading and printing a calculation.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>

#include "AppTexts.h"
#include "CalcGrid.h"
#include "CalcTableModel.h"
#include "DtxtFile.h"
#include "RecoveryCopy.h"
#include "Report.h"
#include "StatusPanels.h"
#include "Unit1.h"
#include "UnknownMaterials.h"

namespace gascalc::ui {

void TForm1::N5Click() {
  Handle([&] {
    ui_.Memo1->clear();
    const QString path = dialogs_->SaveFileName();
    if (!path.isEmpty()) {
      const DtxtHeader header{.name = calcName_.toStdString(),
                              .category = std::to_string(ui_.ComboBox1->currentIndex()),
                              .tieIn = ui_.Edit1->text().toStdString()};
      SaveDtxtFile(path, header, Table());  // a failure leaves the buffer as it is
      sourcePath_ = path;
      DiscardRecoveryCopy();
    }
    ui_.Memo1->setPlainText(calcName_);
  });
}

void TForm1::N7Click() {
  Handle([&] {
    if (!calcName_.isEmpty() && !dialogs_->Confirm(texts::AskLoad)) return;
    ui_.Memo1->clear();
    const QString path = dialogs_->OpenFileName();
    if (path.isEmpty()) return;
    LoadFile(path);
  });
}

void TForm1::LoadCalculation(const QString& path) {
  Handle([&] { LoadFile(path); });
}

void TForm1::LoadFromCommandLine(const QString& path) {
  Handle([&] {
    if (!calcName_.isEmpty() && !dialogs_->Confirm(texts::AskLoad)) return;
    LoadFile(path);
  });
}

void TForm1::LoadFile(const QString& path) {
  // The whole file is read and checked before anything of the open
  // calculation changes: a bad file leaves everything as it was.
  DtxtDocument document = LoadDtxtFile(path);
  const long long missingCellLines = document.missingCellLines;
  const bool readAsUtf8 = document.encoding == TextEncoding::Utf8;

  ClearTable();
  model_->Change([&](CalcTable& table) { table.SetRowCount(document.table.RowCount()); });
  calcName_ = QString::fromStdString(document.header.name);
  const NetworkCategory category = document.header.Category();
  ui_.ComboBox1->setCurrentIndex(static_cast<int>(category));  // runs no handler
  params_.FollowCategory(category);
  ui_.Edit1->setText(QString::fromStdString(document.header.tieIn));  // may run Edit1Change
  // The file's cells, its node counter with them, replace every cell.
  model_->Replace(std::move(document.table));
  ui_.ComboBox1->setEnabled(true);
  FitGrid();
  ui_.N5->setEnabled(true);
  ui_.StatusBar2->SetPanelText(1, calcName_);
  ui_.StringGrid1->show();
  ui_.Label1->setEnabled(true);
  ui_.Label4->setEnabled(true);
  ui_.Label5->setEnabled(true);
  ui_.ComboBox1->show();
  ui_.Edit1->show();
  ui_.Label1->show();
  ui_.Label4->show();
  ui_.Label5->show();
  SetCaption(ui_.Label1, texts::Label1Prefix + calcName_);
  LayOutClient();
  sourcePath_ = path;
  DiscardRecoveryCopy();
  // Whatever a load leaves to check is said in one box.
  QStringList notes;
  if (missingCellLines > 0)
    notes << QString::fromStdString(ShortFileMessage(path, missingCellLines));
  if (readAsUtf8) notes << QString::fromStdString(Utf8FileMessage(path));
  if (const auto note = UnknownMaterialNote(Table())) {
    notes << QString::fromStdString("Файл " + QuotedFileName(path) + ": " + *note);
  }
  if (!notes.isEmpty()) dialogs_->Warning(notes.join("\n\n"));
}

void TForm1::KeepRecoveryCopies(const QString& folder, RecoveryTiming timing) {
  recovery_ = std::make_unique<RecoveryCopy>(
      folder, [this] { return Snapshot(); }, timing);
  RecoveryCopy* copy = recovery_.get();
  const auto changed = [copy] { copy->Changed(); };
  connect(model_, &QAbstractItemModel::dataChanged, copy, changed);
  connect(model_, &QAbstractItemModel::headerDataChanged, copy, changed);
  connect(model_, &QAbstractItemModel::rowsInserted, copy, changed);
  connect(model_, &QAbstractItemModel::rowsRemoved, copy, changed);
  connect(model_, &QAbstractItemModel::modelReset, copy, changed);
  connect(ui_.Edit1, &QLineEdit::textChanged, copy, changed);
  connect(ui_.ComboBox1, &QComboBox::currentIndexChanged, copy, changed);
  connect(ui_.CheckBox1, &QCheckBox::toggled, copy, changed);
}

std::optional<RecoverySnapshot> TForm1::Snapshot() const {
  if (calcName_.isEmpty()) return std::nullopt;
  return RecoverySnapshot{.header = {.name = calcName_.toStdString(),
                                     .category = std::to_string(ui_.ComboBox1->currentIndex()),
                                     .tieIn = ui_.Edit1->text().toStdString()},
                          .table = Table(),
                          .source = sourcePath_,
                          .noiseChecked = ui_.CheckBox1->isChecked(),
                          .noiseShown = !ui_.CheckBox1->isHidden()};
}

void TForm1::DiscardRecoveryCopy() {
  if (recovery_) recovery_->Discard();
}

void TForm1::OfferRecovery() {
  if (!recovery_) return;
  std::vector<LeftBehindCopy> copies = recovery_->TakeLeftBehind();
  if (copies.empty()) return;
  if (!dialogs_->Confirm(RecoveryQuestion(copies))) {
    for (const LeftBehindCopy& copy : copies) copy.Remove();
    return;
  }
  const LeftBehindCopy& chosen = copies.front();
  try {
    LoadFile(chosen.calculation);
  } catch (const std::exception& error) {
    dialogs_->Error(QString::fromUtf8(error.what()));
    chosen.MoveAside();
    return;
  }
  // What the file format does not hold, as the window had it.
  model_->Change([&](CalcTable& table) { chosen.RestoreEmptyCells(table); });
  ui_.CheckBox1->setChecked(chosen.noiseChecked);  // runs no pass
  ui_.CheckBox1->setVisible(chosen.noiseShown);
  sourcePath_ = chosen.source;
  // Unsaved again: kept in this window's own copy before the old one goes;
  // where that copy could not be written, the old one stays to be offered.
  recovery_->WriteNow();
  recovery_->Flush();
  if (QFileInfo(recovery_->CalculationPath()).size() > 0) chosen.Remove();
}

// Printing changes nothing and recalculates nothing: it shows what the
// table holds.
void TForm1::N10Click() {
  if (calcName_.isEmpty()) {
    dialogs_->Message(texts::NothingToPrint);
    return;
  }
  const ReportHeader header{
      .calculation = {.name = calcName_.toStdString(),
                      .category = std::to_string(ui_.ComboBox1->currentIndex()),
                      .tieIn = ui_.Edit1->text().toStdString()},
      .noise = ui_.CheckBox1->isChecked(),
      .printed = QDate::currentDate()};
  dialogs_->ShowReport(header, Table());
}

}  // namespace gascalc::ui
