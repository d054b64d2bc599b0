#pragma once

#include "DtxtCodec.h"

namespace gascalc {

// Stops the fuzzer with what failed.
[[noreturn]] void FailProperty(const char* what);

// A calculation read from a file of the given encoding saves, and reads back
// to the same texts and the same settings. A UTF-8 file may hold characters the code page has not
// got; Windows-1251 bytes that happen to be well-formed UTF-8 read back as
// UTF-8, the one way round that cannot be told apart. Aborts when it fails.
void CheckWayRound(const DtxtDocument& document, TextEncoding readAs);

}  // namespace gascalc
