#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>
#include <string>
#include <string_view>

// What the batch needs of the system it runs on, one implementation a
// system: its console, its arguments, its interruption and its files' names.
namespace gascalc::batch {

// Text for a person on standard output or standard error, given in UTF-8:
// as it is on a system whose terminals take UTF-8; on Windows in the
// console's own way (UTF-16 to a console window, its code page to a file or
// a pipe).
void WriteText(std::FILE* stream, std::string_view utf8);

// A message on standard error, after the program's name, on a line of its own.
inline void PrintError(const std::string& message) {
  WriteText(stderr, "gascalc-batch: " + message + "\n");
}

// Whether standard error is a terminal a person watches.
bool StandardErrorIsTerminal();

// Standard output carries the calculation's bytes as they are: no line ends
// changed on the way.
void UseBinaryStandardOutput();

// The arguments as the user typed them, each name keeping what it names: on
// Linux each argument's bytes (see PathFromNative), on Windows the UTF-16
// command line.
QStringList CommandLineArguments(int argc, char* argv[]);

// An interruption that ends the batch (Ctrl-C, a kill, the terminal or the
// console closed) while it saves takes its temporary files with it, the
// half-written one and those that wait to be put in place, then ends the
// batch as it would have. Set up once, before anything is saved.
void EndSavesOnInterrupt();

// Whether two names lead to one file: the same name, or links to it.
bool SameFile(const QString& first, const QString& second);

}  // namespace gascalc::batch
