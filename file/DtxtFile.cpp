#include "DtxtFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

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
      return "неизвестная ошибка (" + VisibleText(file.errorString().toStdString()) + ")";
  }
}

[[noreturn]] void ThrowSaveFailed(const QString& path, const std::string& reason) {
  throw FileError("Не удалось сохранить файл " + QuotedFileName(path) + ": " + reason + ".");
}

// Writes a file where the folder allows no temporary file beside it. The
// space is reserved first, so that a full disk is found before the old text
// is touched; only a failure after that point can leave the file damaged,
// and the message then says so.
void WriteInPlace(const QString& path, const std::string& bytes) {
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) ThrowSaveFailed(path, SystemReason(errno));
  const auto size = static_cast<off_t>(bytes.size());
  if (size > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
      errno != ENOSYS) {
    const int error = errno;
    ::close(fd);
    ThrowSaveFailed(path, SystemReason(error) + "; старый файл не изменен");
  }
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n =
        ::pwrite(fd, bytes.data() + written, bytes.size() - written, static_cast<off_t>(written));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  const bool ok = written == bytes.size() && ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
  const int error = errno;
  if (::close(fd) != 0 || !ok) {
    ThrowSaveFailed(path, SystemReason(ok ? errno : error) +
                              "; файл записан не полностью и, возможно, поврежден");
  }
}

// Writes to what is no plain file (a device, a pipe) as it is: a temporary
// file renamed over it would replace it with a plain file.
void WriteToDevice(const QString& path, const std::string& bytes) {
  QFile file(path);
  errno = 0;
  if (!file.open(QIODevice::WriteOnly)) ThrowSaveFailed(path, Reason(file, errno));
  const auto size = static_cast<qint64>(bytes.size());
  errno = 0;
  if (file.write(bytes.data(), size) != size || !file.flush()) {
    ThrowSaveFailed(path, Reason(file, errno));
  }
}

}  // namespace

std::string QuotedFileName(const QString& path) {
  return Quoted(QFileInfo(path).fileName().toStdString());
}

std::string ShortFileMessage(const QString& path, long long missingLines) {
  const long long tens = missingLines % 100;
  const char* lines = missingLines % 10 == 1 && tens != 11 ? "строки" : "строк";
  return "Файл " + QuotedFileName(path) + " оборван: в нем не хватает " +
         std::to_string(missingLines) + " " + lines + " таблицы, эти ячейки оставлены пустыми.";
}

DtxtDocument LoadDtxtFile(const QString& path) {
  if (QFileInfo(path).isDir()) {
    throw FileError("Не удалось открыть файл " + QuotedFileName(path) + ": " +
                    SystemReason(EISDIR) + ".");
  }
  QFile file(path);
  errno = 0;
  if (!file.open(QIODevice::ReadOnly)) {
    throw FileError("Не удалось открыть файл " + QuotedFileName(path) + ": " + Reason(file, errno) +
                    ".");
  }
  errno = 0;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    throw FileError("Не удалось прочитать файл " + QuotedFileName(path) + ": " +
                    Reason(file, errno) + ".");
  }
  try {
    return DecodeDtxt(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  } catch (const DtxtError& error) {
    throw FileError("Файл " + QuotedFileName(path) +
                    " не загружен, это не файл расчета: " + error.what());
  }
}

void SaveFileSafely(const QString& path, const std::string& bytes) {
  const QFileInfo target(path);
  if (target.isDir()) ThrowSaveFailed(path, SystemReason(EISDIR));
  if (target.exists() && !target.isFile()) return WriteToDevice(path, bytes);
  QSaveFile file(path);
  errno = 0;
  if (!file.open(QIODevice::WriteOnly)) {
    const int error = errno;
    // The folder forbids the temporary file, but the file itself may be
    // written: write it in place rather than not at all.
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    const QByteArray name = QFile::encodeName(path);
    if (target.isFile() && ::access(name.constData(), W_OK) == 0 &&
        ::access(folder.constData(), W_OK) != 0) {
      return WriteInPlace(path, bytes);
    }
    ThrowSaveFailed(path, Reason(file, error));
  }
  const auto size = static_cast<qint64>(bytes.size());
  errno = 0;
  if (file.write(bytes.data(), size) != size || !file.commit()) {
    const std::string reason = Reason(file, errno);
    file.cancelWriting();
    ThrowSaveFailed(path, reason);
  }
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
