#include "DtxtFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Descriptor.h"
#include "NativePath.h"
#include "SafeSave.h"
#include "SystemErrors.h"
#include "VisibleText.h"

// Files are opened by their names' bytes with the system's own calls: Qt's
// file classes take names as text and cannot open a name that is no UTF-8.
namespace gascalc {

std::string ShortFileMessage(const QString& path, long long missingLines) {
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
  const auto fail = [&](const char* what, int error) {
    throw FileError(std::string("Не удалось ") + what + " файл " + QuotedFileName(path) + ": " +
                    SystemReason(error) + ".");
  };
  Descriptor file(::open(NativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!file.Valid()) fail("открыть", errno);
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) fail("открыть", errno);
  if (S_ISDIR(status.st_mode)) fail("открыть", EISDIR);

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
  constexpr off_t kWholeFile = 64 * off_t{kPiece};
  if (S_ISREG(status.st_mode) && status.st_size <= kWholeFile) {
    return decode(static_cast<std::uint64_t>(status.st_size),
                  ReadBytesAt([&](std::uint64_t offset, char* to, std::size_t size) {
                    while (true) {
                      const ssize_t n = ::pread(file.Get(), to, size, static_cast<off_t>(offset));
                      if (n >= 0) return static_cast<std::size_t>(n);
                      if (errno != EINTR) fail("прочитать", errno);
                    }
                  }));
  }
  std::string bytes;
  DtxtExtent extent;
  while (!extent.Reached()) {
    const std::size_t old = bytes.size();
    bytes.resize(old + kPiece);
    const ssize_t n = ::read(file.Get(), bytes.data() + old, kPiece);
    if (n < 0 && errno == EINTR) {
      bytes.resize(old);
      continue;
    }
    if (n < 0) fail("прочитать", errno);
    bytes.resize(old +
                 extent.Take(std::string_view(bytes.data() + old, static_cast<std::size_t>(n))));
    if (n == 0) break;
  }
  file.Close();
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
