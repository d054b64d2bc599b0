// MainWindow: the clock in the status bar and the help menu.
#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include "AppTexts.h"
#include "LicenceWindow.h"
#include "MainWindow.h"
#include "StatusPanels.h"

namespace gascalc::ui {

void MainWindow::ClockTick() {
  // The locale's long time format, less its time zone.
  QString pattern = QLocale().timeFormat(QLocale::LongFormat);
  pattern.remove(QRegularExpression("\\s*t+\\s*"));
  ui_.statusBar->SetPanelText(2, QLocale().toString(QTime::currentTime(), pattern.trimmed()));
  ui_.statusBar->SetPanelText(3, QDate::currentDate().toString("dd.MM.yyyy"));
}

void MainWindow::ShowAbout() {
  dialogs_->Message(texts::AboutMessagePrefix + QString(texts::SiteUrl));
}

void MainWindow::ShowMethodNote() {
  dialogs_->Message(texts::MethodMessage);
}

void MainWindow::ShowLicence() {
  if (!licenceWindow_) return;
  licenceWindow_->show();
  licenceWindow_->raise();
  licenceWindow_->activateWindow();
}

}  // namespace gascalc::ui
