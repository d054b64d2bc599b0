#pragma once

#include <QString>

#include <string>

// What the batch needs of the system it runs on, one implementation a
// system: its messages, its console, its interruption and its files' names.
namespace gascalc::batch {

// A message on standard error, after the program's name, on a line of its own.
void PrintError(const std::string& message);

// Whether standard error is a terminal a person watches.
bool StandardErrorIsTerminal();

// An interruption that ends the batch (Ctrl-C, a kill, the terminal
// closed) while it saves takes its temporary files with it, the
// half-written one and those that wait to be put in place, then ends the
// batch as it would have. Set up once, before anything is saved.
void EndSavesOnInterrupt();

// Whether two names lead to one file: the same name, or links to it.
bool SameFile(const QString& first, const QString& second);

}  // namespace gascalc::batch
