#pragma once

#include <QString>

#include <string>

#include "DtxtCodec.h"
#include "FileError.h"
#include "NativePath.h"

namespace gascalc {

// What the window shows and the batch says about a file that ends before its
// last cell: its name and how many cell lines were missing.
std::string ShortFileMessage(const QString& path, long long missingLines);

// What the window shows and the batch says about a file read as UTF-8.
std::string Utf8FileMessage(const QString& path);

// Reads the file, as far as the calculation in it reaches, and decodes it. Nothing outside is
// changed, so a caller that applies the result only after this returns never half-loads.
DtxtDocument LoadDtxtFile(const QString& path);

// Writes the calculation through a temporary file that replaces the old one
// only once it is complete, streamed, so that a large table is never held
// twice: a failed save, a text that cannot be written among the causes,
// leaves an existing file as it was. In Windows-1251 unless told otherwise;
// settings that are not empty go in the block after the last cell.
void SaveDtxtFile(const QString& path, const DtxtHeader& header, const CalcTable& table,
                  TextEncoding encoding = TextEncoding::Cp1251,
                  const CalculationSettings& settings = {});

}  // namespace gascalc
