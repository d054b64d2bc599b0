// MainWindow: saving, loading and printing a calculation.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringList>

#include "AppTexts.h"
#include "CalcGrid.h"
#include "CalcTableModel.h"
#include "Cp1251Substitutes.h"
#include "DtxtFile.h"
#include "MainWindow.h"
#include "RecoveryCopy.h"
#include "Report.h"
#include "StateFolder.h"
#include "StatusPanels.h"
#include "TieInPressure.h"
#include "UnknownMaterials.h"
#include "VerdictLine.h"

namespace gascalc::ui {

void MainWindow::SaveAs() {
  Handle([&] {
    const QString path = dialogs_->SaveFileName();
    if (path.isEmpty()) return;
    TextEncoding encoding = TextEncoding::Cp1251;
    if (!ChooseFileEncoding(encoding)) return;
    SaveDtxtFile(path, CurrentHeader(), Table(), encoding, settings_);
    sourcePath_ = path;
    DiscardRecoveryCopy();
  });
}

DtxtHeader MainWindow::CurrentHeader() const {
  return {.name = calcName_.toStdString(),
          .category = std::to_string(ui_.categorySelector->currentIndex()),
          .tieIn = ui_.tieInEdit->text().toStdString()};
}

bool MainWindow::ChooseFileEncoding(TextEncoding& encoding) {
  const UnwritableCharacters unwritable =
      FindUnwritableCharacters(CurrentHeader(), Table(), settings_);
  if (unwritable.found.empty()) return true;
  if (keepUtf8_) {
    encoding = TextEncoding::Utf8;
    return true;
  }
  const QString question =
      QString(texts::AskUnwritable).arg(QString::fromStdString(unwritable.List(true)));
  switch (dialogs_->Choose(question, {texts::ReplaceUnwritable, texts::KeepUtf8})) {
    case 0:
      ReplaceUnwritable();
      return true;
    case 1:
      keepUtf8_ = true;
      encoding = TextEncoding::Utf8;
      return true;
    default:
      return false;
  }
}

// The texts change as a load would change them: nothing is recalculated.
void MainWindow::ReplaceUnwritable() {
  calcName_ = QString::fromStdString(WithSubstitutes(calcName_.toStdString()));
  ui_.statusBar->SetPanelText(1, calcName_);
  SetCaption(ui_.titleLabel, texts::TitlePrefix + calcName_);
  const std::string tieIn = ui_.tieInEdit->text().toStdString();
  if (const std::string replaced = WithSubstitutes(tieIn); replaced != tieIn) {
    // Not a number to start with, so nothing to run the tie-in's checks on.
    const QSignalBlocker quiet(ui_.tieInEdit);
    ui_.tieInEdit->setText(QString::fromStdString(replaced));
  }
  model_->Change([](CalcTable& table) { SubstituteInCells(table); });
  // The name is no cell: its change reaches the copy from here.
  if (recovery_) recovery_->Changed();
}

void MainWindow::Load() {
  Handle([&] {
    if (!calcName_.isEmpty() && !dialogs_->Confirm(texts::AskLoad)) return;
    const QString path = dialogs_->OpenFileName();
    if (path.isEmpty()) return;
    LoadFile(path);
  });
}

void MainWindow::LoadCalculation(const QString& path) {
  Handle([&] { LoadFile(path); });
}

void MainWindow::LoadFromCommandLine(const QString& path) {
  Handle([&] {
    if (!calcName_.isEmpty() && !dialogs_->Confirm(texts::AskLoad)) return;
    LoadFile(path);
  });
}

void MainWindow::LoadFile(const QString& path) {
  // The whole file is read and checked before anything of the open
  // calculation changes: a bad file leaves everything as it was.
  DtxtDocument document = LoadDtxtFile(path);
  const long long missingCellLines = document.missingCellLines;
  const bool readAsUtf8 = document.encoding == TextEncoding::Utf8;
  const auto tieInDisagreement =
      TieInDisagreementMessage(QuotedFileName(path), document.header, document.table);
  const UnwritableCharacters unwritable =
      readAsUtf8 ? FindUnwritableCharacters(document.header, document.table, document.settings)
                 : UnwritableCharacters{};

  ClearTable();
  // The file's method and gas, for every pass from here on.
  settings_ = std::move(document.settings);
  model_->Change([&](CalcTable& table) { table.SetRowCount(document.table.RowCount()); });
  calcName_ = QString::fromStdString(document.header.name);
  const NetworkCategory category = document.header.Category();
  ui_.categorySelector->setCurrentIndex(static_cast<int>(category));  // runs no handler
  params_.FollowCategory(category);
  ui_.tieInEdit->setText(QString::fromStdString(document.header.tieIn));  // may run TieInChanged
  // The file's cells, its node counter with them, replace every cell.
  model_->Replace(std::move(document.table));
  ui_.categorySelector->setEnabled(true);
  FitGrid();
  ui_.saveAsAction->setEnabled(true);
  ui_.statusBar->SetPanelText(1, calcName_);
  ui_.grid->show();
  ui_.titleLabel->setEnabled(true);
  ui_.categoryCaption->setEnabled(true);
  ui_.tieInCaption->setEnabled(true);
  ui_.categorySelector->show();
  ui_.tieInEdit->show();
  ShowMethod();
  ui_.methodLabel->show();
  // The file holds the results it was saved with: they are checked as they
  // stand, and the last calculation's verdict goes at once.
  ui_.verdictLine->Clear();
  ui_.verdictLine->PassRan();
  ui_.titleLabel->show();
  ui_.categoryCaption->show();
  ui_.tieInCaption->show();
  SetCaption(ui_.titleLabel, texts::TitlePrefix + calcName_);
  LayOutClient();
  sourcePath_ = path;
  keepUtf8_ = false;
  DiscardRecoveryCopy();
  // Whatever a load leaves to check is said in one box.
  QStringList notes;
  if (missingCellLines > 0)
    notes << QString::fromStdString(ShortFileMessage(path, missingCellLines));
  if (readAsUtf8) notes << QString::fromStdString(Utf8FileMessage(path));
  if (!unwritable.found.empty()) {
    notes << QString(texts::LoadedUnwritable).arg(QString::fromStdString(unwritable.List()));
  }
  if (tieInDisagreement) {
    notes << QString::fromStdString(*tieInDisagreement) + texts::TieInDisagreementHint;
  }
  if (const auto note = UnknownMaterialNote(Table())) {
    notes << QString::fromStdString("Файл " + QuotedFileName(path) + ": " + *note);
  }
  if (!notes.isEmpty()) dialogs_->Warning(notes.join("\n\n"));
}

void MainWindow::KeepRecoveryCopies(const QString& folder, RecoveryTiming timing) {
  recovery_ = std::make_unique<RecoveryCopy>(
      folder, [this] { return Snapshot(); }, timing);
  RecoveryCopy* copy = recovery_.get();
  const auto changed = [copy] { copy->Changed(); };
  connect(model_, &QAbstractItemModel::dataChanged, copy, changed);
  connect(model_, &QAbstractItemModel::headerDataChanged, copy, changed);
  connect(model_, &QAbstractItemModel::rowsInserted, copy, changed);
  connect(model_, &QAbstractItemModel::rowsRemoved, copy, changed);
  connect(model_, &QAbstractItemModel::modelReset, copy, changed);
  connect(ui_.tieInEdit, &QLineEdit::textChanged, copy, changed);
  connect(ui_.categorySelector, &QComboBox::currentIndexChanged, copy, changed);
  connect(ui_.noiseCheckBox, &QCheckBox::toggled, copy, changed);
  // Said where typing goes on undisturbed, for long enough to be read.
  connect(copy, &RecoveryCopy::Unprotected, this, [this](const QString& reason) {
    ui_.hintBar->ShowMessage(texts::RecoveryUnprotected + reason, 60000);
  });
  connect(copy, &RecoveryCopy::ProtectedAgain, this,
          [this] { ui_.hintBar->ShowMessage(texts::RecoveryWorksAgain, 15000); });
}

std::optional<RecoverySnapshot> MainWindow::Snapshot() const {
  if (calcName_.isEmpty()) return std::nullopt;
  return RecoverySnapshot{.header = CurrentHeader(),
                          .table = Table().Snapshot(),
                          .source = sourcePath_,
                          .settings = settings_,
                          .noiseChecked = ui_.noiseCheckBox->isChecked(),
                          .noiseShown = !ui_.noiseCheckBox->isHidden()};
}

void MainWindow::DiscardRecoveryCopy() {
  if (recovery_) recovery_->Discard();
}

void MainWindow::OfferRecovery() {
  if (!recovery_) return;
  std::vector<LeftBehindCopy> copies = recovery_->TakeLeftBehind();
  if (copies.empty()) return;
  if (!dialogs_->Confirm(RecoveryQuestion(copies))) {
    for (const LeftBehindCopy& copy : copies) copy.Remove();
    return;
  }
  const LeftBehindCopy& chosen = copies.front();
  // Taken for a plain file; a pipe put in its place meanwhile is not waited for.
  if (EntryAt(chosen.calculation).kind != StateEntry::Kind::PlainFile) {
    chosen.MoveAside();
    return;
  }
  try {
    LoadFile(chosen.calculation);
  } catch (const std::exception& error) {
    dialogs_->Error(QString::fromUtf8(error.what()));
    chosen.MoveAside();
    return;
  }
  // What the file format does not hold, as the window had it.
  model_->Change([&](CalcTable& table) { chosen.RestoreEmptyCells(table); });
  ui_.noiseCheckBox->setChecked(chosen.noiseChecked);  // runs no pass
  ui_.noiseCheckBox->setVisible(chosen.noiseShown);
  sourcePath_ = chosen.source;
  // Unsaved again: kept in this window's own copy before the old one goes;
  // where that copy could not be written, the old one stays to be offered.
  recovery_->WriteNow();
  recovery_->Flush();
  if (recovery_->HasCopy()) chosen.Remove();
}

// Printing changes nothing and recalculates nothing: it shows what the
// table holds.
void MainWindow::PrintReport() {
  if (calcName_.isEmpty()) {
    dialogs_->Message(texts::NothingToPrint);
    return;
  }
  const ReportHeader header{.calculation = CurrentHeader(),
                            .noise = ui_.noiseCheckBox->isChecked(),
                            .printed = QDate::currentDate(),
                            .settings = settings_,
                            .signers = LoadDocumentSigners()};
  if (const auto edited = dialogs_->ShowReport(header, Table())) {
    // The document's data typed in the preview belong to the calculation.
    settings_ = *edited;
    if (recovery_) recovery_->Changed();
  }
}

}  // namespace gascalc::ui
