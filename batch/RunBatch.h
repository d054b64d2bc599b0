#pragma once

#include <QString>

#include <optional>

#include "Methods.h"

namespace gascalc::batch {

// What the command line asks of the batch.
struct Options {
  bool noise = false;
  bool csv = false;
  bool allowShort = false;
  bool check = false;                // the exit status tells whether the required pressure is kept
  std::optional<CalcMethod> method;  // over the one the file names
  QString pdf;                       // the report's file, when one is asked for
  QString dxf;                       // the scheme's file, when one is asked for
  QString input;
  QString output;  // empty or "-": standard output
};

// Loads the input, recalculates it and writes what the options ask for,
// saying on standard error what went wrong; returns the exit status. The
// Qt application (a GUI one where a report or a scheme is asked for) is
// made by the caller.
int RunBatch(const Options& options);

}  // namespace gascalc::batch
