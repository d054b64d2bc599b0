#include <QCommandLineParser>

#include "Application.h"

// What the program's start needs of Windows: nothing of the character type,
// since Windows's own calls take UTF-16; the arguments as Qt read them from
// the UTF-16 command line.
namespace gascalc::ui {

void UseUtf8CharacterType() {}

QString FileArgument(const QCommandLineParser& parser, int, char*[]) {
  const QStringList files = parser.positionalArguments();
  return files.isEmpty() ? QString() : files.front();
}

// Windows's print dialog offers only the printers there are.
bool PrintingNeedsAPrinter() {
  return true;
}

}  // namespace gascalc::ui
