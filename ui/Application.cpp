#include "Application.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFont>
#include <QIcon>

#include "Version.h"

namespace gascalc::ui {

void UseLayoutFonts() {
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
  QFont::insertSubstitution("Times New Roman", "Liberation Serif");
}

void SetUpApplication() {
  QCoreApplication::setApplicationName(kDesktopName);
  QCoreApplication::setApplicationVersion(kVersion);
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QGuiApplication::setDesktopFileName(kDesktopName);
    // Drawn from the SVG where Qt has its SVG support; elsewhere (the
    // Windows build brings none) the windows keep the program's own icon.
    const QIcon icon(":/icons/gascalc.svg");
    if (!icon.pixmap(32).isNull()) QGuiApplication::setWindowIcon(icon);
  }
}

void DescribeArguments(QCommandLineParser& parser) {
  parser.setApplicationDescription(
      "\nГидравлический расчет тупиковых газопроводов высокого, среднего и низкого давления\n"
      "по методике СП 42-101-2003.");
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(
      "файл", "Файл расчета (*.dtxt), который открыть при запуске, как командой «Загрузить».",
      "[файл.dtxt]");
}

bool AsksForInformation(const QStringList& arguments) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == "--") break;
    if (argument == "-h" || argument == "-?" || argument == "--help" || argument == "--help-all" ||
        argument == "-v" || argument == "--version") {
      return true;
    }
  }
  return false;
}

}  // namespace gascalc::ui
