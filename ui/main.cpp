// gascalc: hydraulic calculation of dead-end gas pipelines.
#include <QApplication>
#include <QTranslator>

#include "QtTranslations.h"
#include "Unit1.h"
#include "Unit3.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("gascalc");
  QTranslator qtTexts;
  gascalc::ui::InstallQtRussian(qtTexts);

  gascalc::ui::TForm1 form1;
  gascalc::ui::TForm3 form3;
  form1.SetLicenceWindow(&form3);
  form1.show();
  return QApplication::exec();
}
