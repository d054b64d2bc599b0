#include "UserDialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

#include "AppTexts.h"

namespace gascalc::ui {

void QtUserDialogs::Message(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok,
                  parent_);
  box.exec();
}

void QtUserDialogs::Error(const QString& text) {
  QMessageBox::critical(parent_, QCoreApplication::applicationName(), text);
}

bool QtUserDialogs::Confirm(const QString& text) {
  QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), text,
                  QMessageBox::Yes | QMessageBox::No, parent_);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

QString QtUserDialogs::PromptText(const QString& title, const QString& prompt) {
  bool ok = false;
  const QString text = QInputDialog::getText(parent_, title, prompt, QLineEdit::Normal, {}, &ok);
  return ok ? text : QString();
}

QString QtUserDialogs::OpenFileName() {
  return AskFileName(false, lastOpened_);
}
QString QtUserDialogs::SaveFileName() {
  return AskFileName(true, lastSaved_);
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

}  // namespace gascalc::ui
