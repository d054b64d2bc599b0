// TForm1: saving, loading and printing a calculation.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>

#include "AppTexts.h"
#include "CalcGrid.h"
#include "CalcTableModel.h"
#include "DtxtFile.h"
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
