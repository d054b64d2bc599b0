#include "Application.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFont>
#include <QIcon>

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "NativePath.h"
#include "Version.h"

namespace gascalc::ui {
namespace {

bool CharacterTypeIsUtf8() {
  const std::string codeset = nl_langinfo(CODESET);
  return codeset == "UTF-8" || codeset == "utf8";
}

}  // namespace

void UseUtf8CharacterType() {
  std::setlocale(LC_ALL, "");
  if (CharacterTypeIsUtf8()) return;
  // The same language in UTF-8 where the system has it, else C.UTF-8, which
  // every current C library knows.
  std::string name = std::setlocale(LC_CTYPE, nullptr);
  name = name.substr(0, name.find_first_of(".@"));
  std::string utf8 = name + ".UTF-8";
  if (name == "C" || name == "POSIX" || !std::setlocale(LC_CTYPE, utf8.c_str())) utf8 = "C.UTF-8";
  // LC_ALL, when set, outranks LC_CTYPE.
  const char* all = std::getenv("LC_ALL");
  setenv(all && *all ? "LC_ALL" : "LC_CTYPE", utf8.c_str(), 1);
  std::setlocale(LC_ALL, "");
}

void UseLayoutFonts() {
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
}

void SetUpApplication() {
  QCoreApplication::setApplicationName(kDesktopName);
  QCoreApplication::setApplicationVersion(kVersion);
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QGuiApplication::setDesktopFileName(kDesktopName);
    QGuiApplication::setWindowIcon(QIcon(":/icons/gascalc.svg"));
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

QString FileArgument(const QCommandLineParser& parser, int argc, char* argv[]) {
  const QStringList files = parser.positionalArguments();
  if (files.isEmpty()) return QString();
  // The parser has the name as Qt decoded it, which loses the bytes of a
  // name that is no UTF-8: take the argument's own bytes instead.
  for (int i = argc - 1; i > 0; --i) {
    if (QString::fromLocal8Bit(argv[i]) == files.front()) return PathFromNative(argv[i]);
  }
  return files.front();
}

}  // namespace gascalc::ui
