#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;

namespace gascalc::ui {

// The name of the desktop entry, the icon and the program, all one.
inline constexpr const char* kDesktopName = "gascalc";

// Makes the C library's character type UTF-8 when the environment names none
// (no LANG at all, as on a fresh machine). Xlib encodes the window's caption
// through it, and in a "C" character type Cyrillic comes out garbled. Call it
// before the application object exists: Qt reads the environment then.
void UseUtf8CharacterType();

// The windows are laid out for MS Sans Serif and Times New Roman; where a
// system lacks them (Linux, or wine), Arial's metric twin stands in for the
// first and Times New Roman's own twin, Liberation Serif, for the second,
// both of which the program brings on Windows. Call it before the first
// window is made.
void UseLayoutFonts();

// Name, version, desktop entry and window icon of the program.
void SetUpApplication();

// The program's own arguments: --help, --version and a calculation file.
void DescribeArguments(QCommandLineParser& parser);

// True when the arguments ask for the help or the version, which need no
// display and so are answered before the window system is started.
bool AsksForInformation(const QStringList& arguments);

// Whether the system's print dialog can do nothing without a printer: on
// Windows it offers only the printers there are, while Qt's own dialog on
// Linux prints to a PDF file as well.
bool PrintingNeedsAPrinter();

// The calculation file named on the command line, or the empty text; a name
// that is no UTF-8 keeps its bytes (see PathFromNative).
QString FileArgument(const QCommandLineParser& parser, int argc, char* argv[]);

}  // namespace gascalc::ui
