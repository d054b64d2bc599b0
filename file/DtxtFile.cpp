#include "DtxtFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include "SystemErrors.h"
#include "VisibleText.h"

namespace gascalc {
namespace {

// The reason a file operation failed: the system's, when it left one, else
// what Qt knows of the kind of failure.
std::string Reason(const QFileDevice& file, int errorNumber) {
  if (errorNumber != 0) return SystemReason(errorNumber);
  switch (file.error()) {
    case QFileDevice::PermissionsError:
      return SystemReason(EACCES);
    case QFileDevice::ResourceError:
      return "не хватает места на диске или других ресурсов системы";
    case QFileDevice::RenameError:
      return "не удалось заменить старый файл новым";
    default:
      return "неизвестная ошибка (" + file.errorString().toStdString() + ")";
  }
}

// Calls operation with errno cleared, and returns errno as it left it.
template <typename Operation>
int ErrnoAfter(Operation&& operation, bool& ok) {
  errno = 0;
  ok = operation();
  return ok ? 0 : errno;
}

}  // namespace

std::string QuotedFileName(const QString& path) {
  return Quoted(QFileInfo(path).fileName().toStdString());
}

std::string ShortFileMessage(const QString& path, long long missingLines) {
  const long long tens = missingLines % 100;
  const char* lines = missingLines % 10 == 1 && tens != 11 ? "строки" : "строк";
  return "Файл " + QuotedFileName(path) + " оборван: в нем не хватает " +
         std::to_string(missingLines) + " " + lines +
         " таблицы, эти ячейки оставлены пустыми.";
}

DtxtDocument LoadDtxtFile(const QString& path) {
  if (QFileInfo(path).isDir()) {
    throw FileError("Не удалось открыть файл " + QuotedFileName(path) + ": " +
                    SystemReason(EISDIR) + ".");
  }
  QFile file(path);
  bool ok = false;
  int errorNumber = ErrnoAfter([&] { return file.open(QIODevice::ReadOnly); }, ok);
  if (!ok) {
    throw FileError("Не удалось открыть файл " + QuotedFileName(path) + ": " +
                    Reason(file, errorNumber) + ".");
  }
  QByteArray bytes;
  errorNumber = ErrnoAfter(
      [&] {
        bytes = file.readAll();
        return file.error() == QFileDevice::NoError;
      },
      ok);
  if (!ok) {
    throw FileError("Не удалось прочитать файл " + QuotedFileName(path) + ": " +
                    Reason(file, errorNumber) + ".");
  }
  try {
    return DecodeDtxt(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  } catch (const DtxtError& error) {
    throw FileError("Файл " + QuotedFileName(path) +
                    " не загружен, это не файл расчета: " + error.what());
  }
}

void SaveFileSafely(const QString& path, const std::string& bytes) {
  if (QFileInfo(path).isDir()) {
    throw FileError("Не удалось сохранить файл " + QuotedFileName(path) + ": " +
                    SystemReason(EISDIR) + ".");
  }
  QSaveFile file(path);
  // Where the folder forbids the temporary file but the file itself may be
  // written, write it in place rather than not at all.
  file.setDirectWriteFallback(true);
  const auto fail = [&](int errorNumber) {
    const std::string reason = Reason(file, errorNumber);
    file.cancelWriting();
    throw FileError("Не удалось сохранить файл " + QuotedFileName(path) + ": " + reason + ".");
  };
  bool ok = false;
  int errorNumber = ErrnoAfter([&] { return file.open(QIODevice::WriteOnly); }, ok);
  if (!ok) fail(errorNumber);
  const auto size = static_cast<qint64>(bytes.size());
  errorNumber = ErrnoAfter([&] { return file.write(bytes.data(), size) == size; }, ok);
  if (!ok) fail(errorNumber);
  errorNumber = ErrnoAfter([&] { return file.commit(); }, ok);
  if (!ok) fail(errorNumber);
}

void SaveDtxtFile(const QString& path, const DtxtHeader& header, const CalcTable& table) {
  std::string bytes;
  try {
    bytes = EncodeDtxt(header, table);
  } catch (const DtxtError& error) {
    throw FileError(std::string(error.what()) + " Файл " + QuotedFileName(path) + " не изменен.");
  }
  SaveFileSafely(path, bytes);
}

}  // namespace gascalc
