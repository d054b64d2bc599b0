// TForm1: the clock in the status bar and the help menu.
#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include "AppTexts.h"
#include "StatusPanels.h"
#include "Unit1.h"
#include "Unit3.h"

namespace gascalc::ui {

void TForm1::Timer1Timer() {
  // The locale's long time format, less its time zone.
  QString pattern = QLocale().timeFormat(QLocale::LongFormat);
  pattern.remove(QRegularExpression("\\s*t+\\s*"));
  ui_.StatusBar2->SetPanelText(2, QLocale().toString(QTime::currentTime(), pattern.trimmed()));
  ui_.StatusBar2->SetPanelText(3, QDate::currentDate().toString("dd.MM.yyyy"));
}

void TForm1::N6Click() {
  dialogs_->Message(texts::AboutMessagePrefix + QString(texts::SiteUrl));
}

void TForm1::N9Click() {
  dialogs_->Message(texts::MethodMessage);
}

void TForm1::N11Click() {
  if (!Form3) return;
  Form3->show();
  Form3->raise();
  Form3->activateWindow();
}

}  // namespace gascalc::ui
