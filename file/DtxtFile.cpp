/*
 * Moves a calculation between disk and memory, leaving the format itself to DecodeDtxt and
 * EncodeDtxt. A load opens the file, then either lets the decoder fetch pieces by offset or first
 * gathers the needed bytes through DtxtExtent. A save streams the encoder's pieces into the device
 * that SaveFileSafely supplies. Format errors from either direction are rethrown as FileError with
 * the file's name in the text.
 */
#include "DtxtFile.h"

#include "InputFile.h"
#include "NativePath.h"
#include "SafeSave.h"
#include "SystemErrors.h"
#include "VisibleText.h"

namespace gascalc {

std::string ShortFileMessage(const QString& path, long long missingLines) {
  // The last two digits decide the word's form: 21 ends in 1 and takes "строки", while 111 leaves
  // 11 here and takes "строк".
  const long long tens = missingLines % 100;
  const char* lines = missingLines % 10 == 1 && tens != 11 ? "строки" : "строк";
  return "Файл " + QuotedFileName(path) + " оборван: в нем не хватает " +
         std::to_string(missingLines) + " " + lines + " таблицы, эти ячейки оставлены пустыми.";
}

std::string Utf8FileMessage(const QString& path) {
  return "Файл " + QuotedFileName(path) +
         " прочитан в кодировке UTF-8 (а не Windows-1251). Проверьте, верно ли прочитаны "
         "название расчета и тексты таблицы.";
}

DtxtDocument LoadDtxtFile(const QString& path) {
  // Always throws, so the code after a call to it runs only on success.
  const auto fail = [&](const char* what, int error) {
    throw FileError(std::string("Не удалось ") + what + " файл " + QuotedFileName(path) + ": " +
                    SystemReason(error) + ".");
  };
  InputFile file;
  if (const int error = file.Open(path)) fail("открыть", error);
  if (file.IsDirectory()) fail("открыть", kIsDirectoryReason);

  // Generic, so that both DecodeDtxt overloads share one translation of DtxtError.
  const auto decode = [&](auto&&... bytes) {
    try {
      return DecodeDtxt(bytes...);
    } catch (const DtxtError& error) {
      throw FileError("Файл " + QuotedFileName(path) +
                      " не загружен, это не файл расчета: " + error.what());
    }
  };
  // A plain file of a size that a calculation may have is read as it stands,
  // in pieces, so that it is never held whole; anything else (a device that
  // never ends, a huge file) only as far as the calculation in it reaches, so
  // that memory stays bounded whatever it is.
  constexpr std::size_t kPiece = kDtxtPieceBytes;
  constexpr std::uint64_t kWholeFile = 64 * std::uint64_t{kPiece};
  if (file.IsPlain() && file.Size() <= kWholeFile) {
    // The decoder goes over the file more than once, and for a table of 8192 rows or more may call
    // this from two threads at once, hence reads by explicit offset.
    return decode(file.Size(), ReadBytesAt([&](std::uint64_t offset, char* to, std::size_t size) {
                    const long long n = file.ReadAt(offset, to, size);
                    if (n < 0) fail("прочитать", file.Error());
                    return static_cast<std::size_t>(n);
                  }));
  }
  std::string bytes;
  DtxtExtent extent;
  while (!extent.Reached()) {
    const std::size_t old = bytes.size();
    bytes.resize(old + kPiece);
    const long long n = file.Read(bytes.data() + old, kPiece);
    if (n < 0) fail("прочитать", file.Error());
    // Take tells how many of the new bytes belong to the calculation; the rest of the piece is cut
    // off again.
    bytes.resize(old +
                 extent.Take(std::string_view(bytes.data() + old, static_cast<std::size_t>(n))));
    // The file ended before the extent was reached; the decoder then judges what there is and
    // counts missing cell lines.
    if (n == 0) break;
  }
  return decode(std::string_view(bytes));
}

void SaveDtxtFile(const QString& path, const DtxtHeader& header, const CalcTable& table,
                  TextEncoding encoding, const CalculationSettings& settings) {
  try {
    SaveFileSafely(path, [&](QIODevice& device) {
      EncodeDtxt(
          header, table,
          [&](std::string_view piece) {
            device.write(piece.data(), static_cast<qint64>(piece.size()));
          },
          encoding, settings);
    });
  } catch (const DtxtError& error) {
    throw FileError(std::string(error.what()) + " Файл " + QuotedFileName(path) + " не изменен.");
  }
}

}  // namespace gascalc
