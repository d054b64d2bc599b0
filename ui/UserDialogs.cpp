#include "UserDialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <functional>
#include <string>

#include "AppTexts.h"
#include "DtxtFile.h"
#include "LengthLimit.h"
#include "ParametersDialog.h"
#include "Report.h"
#include "ReportPreview.h"

namespace gascalc::ui {

namespace {

// Every box shows its text as it stands: a name or a file's text holding
// markup must not be drawn as rich text.
int ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
            QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, QCoreApplication::applicationName(), text, buttons, parent);
  box.setTextFormat(Qt::PlainText);
  if (buttons & QMessageBox::No) box.setEscapeButton(QMessageBox::No);
  return box.exec();
}

}  // namespace

void QtUserDialogs::Message(const QString& text) {
  ShowBox(parent_, QMessageBox::NoIcon, text, QMessageBox::Ok);
}

void QtUserDialogs::Error(const QString& text) {
  ShowBox(parent_, QMessageBox::Critical, text, QMessageBox::Ok);
}

void QtUserDialogs::Warning(const QString& text) {
  ShowBox(parent_, QMessageBox::Warning, text, QMessageBox::Ok);
}

bool QtUserDialogs::Confirm(const QString& text) {
  return ShowBox(parent_, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

int QtUserDialogs::Choose(const QString& text, const QStringList& buttons) {
  QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), text,
                  QMessageBox::Cancel, parent_);
  box.setTextFormat(Qt::PlainText);
  QList<QAbstractButton*> added;
  for (const QString& button : buttons) added << box.addButton(button, QMessageBox::AcceptRole);
  box.setEscapeButton(QMessageBox::Cancel);
  box.exec();
  return static_cast<int>(added.indexOf(box.clickedButton()));
}

QString QtUserDialogs::PromptText(const QString& title, const QString& prompt, const QString& text,
                                  int maxLength) {
  // Not QInputDialog::getText, whose line edit takes 32,767 characters;
  // setTextValue makes the line edit found below.
  QInputDialog dialog(parent_);
  dialog.setWindowTitle(title);
  dialog.setLabelText(prompt);
  dialog.setTextValue(text);
  LimitLength(dialog.findChild<QLineEdit*>(), maxLength,
              [this](const QString& message) { Warning(message); });
  return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

QString QtUserDialogs::OpenFileName() {
  return AskFileName(false, lastOpened_);
}
QString QtUserDialogs::SaveFileName() {
  return AskFileName(true, lastSaved_);
}

std::optional<CalculationSettings> QtUserDialogs::ShowReport(const ReportHeader& header,
                                                             const CalcTable& table) {
  ReportPreview preview(header, table, parent_);
  preview.exec();
  return preview.EditedSettings();
}

QString QtUserDialogs::AskFileName(bool save, QString& last) {
  QFileDialog dialog(parent_);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Opening a name that does not exist is reported by the load itself.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(texts::FileSuffix);
  dialog.setNameFilter(texts::FileFilter);  // one entry, the mask in brackets
  // Replacing a file asks nothing: the save keeps the old one until the new is whole.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // Qt's own dialog, so that it speaks the program's language everywhere.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (!last.isEmpty()) {
    dialog.setDirectory(QFileInfo(last).absolutePath());
    dialog.selectFile(QFileInfo(last).fileName());
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  last = dialog.selectedFiles().constFirst();
  return last;
}

std::optional<CalculationParameters> QtUserDialogs::EditParameters(
    const CalculationParameters& current, NetworkCategory category) {
  ParametersDialog dialog(current, category, parent_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Parameters();
}

}  // namespace gascalc::ui
