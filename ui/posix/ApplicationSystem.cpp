#include <QCommandLineParser>

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "Application.h"
#include "NativePath.h"

// What the program's start needs of a POSIX system: its character type and
// its arguments' bytes.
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

// Qt's print dialog prints to a PDF file where there is no printer.
bool PrintingNeedsAPrinter() {
  return false;
}

}  // namespace gascalc::ui
