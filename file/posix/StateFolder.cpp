/*
 * Finds and makes the folder of state, and examines, reads, renames and removes entries in it.
 * Nothing is remembered between calls, so what EntryAt reported may have changed by the time
 * ReadStateFile opens the name; the read therefore checks the open descriptor itself. Making the
 * folder reports failure by throwing, the entry functions by what they return.
 */
#include "StateFolder.h"

#include <QDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "DtxtFile.h"
#include "NativePath.h"
#include "SystemErrors.h"
#include "VisibleText.h"

namespace gascalc {
namespace {

[[noreturn]] void ThrowFolderFailed(const QByteArray& path, int error) {
  throw FileError("Не удалось создать папку " + Quoted(path.toStdString()) + ": " +
                  SystemReason(error) + ".");
}

// Makes a folder and what is missing above it; returns whether it made the
// last one itself.
bool MakeFolders(const QByteArray& path) {
  struct stat status {};
  if (::stat(path.constData(), &status) == 0) {
    if (!S_ISDIR(status.st_mode)) ThrowFolderFailed(path, ENOTDIR);
    return false;
  }
  // Only a missing name is worth making; any other reason, such as a folder that may not be
  // searched, ends the attempt here.
  if (errno != ENOENT) ThrowFolderFailed(path, errno);
  const qsizetype slash = path.lastIndexOf('/');
  // Parents come first: for /a/b the call makes /a, then b. The recursion ends at a folder that
  // exists, or where the slash is leading or absent. The parents' result is dropped, since only
  // the last folder's making decides the mode change.
  if (slash > 0) MakeFolders(path.left(slash));
  if (::mkdir(path.constData(), 0700) == 0) return true;
  if (errno == EEXIST && ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode)) {
    return false;  // another window made it meanwhile
  }
  ThrowFolderFailed(path, errno);
}

}  // namespace

QString StandardStateFolder() {
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  // An unset, empty or relative value fails this test alike, and HOME is tried instead.
  if (!QDir::isAbsolutePath(state)) {
    // Not QDir::homePath, which falls back on the root folder.
    const QString home = qEnvironmentVariable("HOME");
    if (!QDir::isAbsolutePath(home)) return {};
    state = home + "/.local/state";
  }
  return state + "/gascalc";
}

std::string NoStateFolderReason() {
  return "не заданы переменные окружения HOME и XDG_STATE_HOME";
}

void MakeStateFolder(const QString& path) {
  QByteArray native = NativePath(path);
  while (native.size() > 1 && native.endsWith('/')) native.chop(1);
  // A umask that leaves the owner less than all three is the umask's
  // business for every folder but this one, which must be usable.
  if (MakeFolders(native)) ::chmod(native.constData(), 0700);
}

StateEntry EntryAt(const QString& path) {
  struct stat status {};
  // Any failure of lstat, not only a missing name, gives the default entry, whose kind is Missing.
  if (::lstat(NativePath(path).constData(), &status) != 0) return {};
  return {.kind = S_ISREG(status.st_mode) ? StateEntry::Kind::PlainFile : StateEntry::Kind::Other,
          .size = static_cast<qint64>(status.st_size),
          .modifiedNs =
              static_cast<qint64>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

StateFileRead ReadStateFile(const QString& path, qint64 maxBytes) {
  using Status = StateFileRead::Status;
  // O_NONBLOCK keeps the open from waiting on a pipe that has no writer, and O_NOFOLLOW makes it
  // fail with ELOOP where the name is a link.
  const int fd = ::open(NativePath(path).constData(),
                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {Status::Missing, {}};
    return {errno == ELOOP ? Status::NotPlain : Status::Failed, {}};
  }
  StateFileRead result;
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    result.status = Status::Failed;
  } else if (!S_ISREG(status.st_mode)) {
    result.status = Status::NotPlain;
  } else if (status.st_size > maxBytes) {
    result.status = Status::TooLarge;
  } else {
    // Read to one byte past the bound, in case the file grew since.
    result.bytes.resize(status.st_size + 1);
    qint64 got = 0;
    // With maxBytes 10 and a file of 10 bytes the buffer holds 11: the read ends at 10 and is
    // accepted, but if the file has grown, got reaches 11 and the result is TooLarge.
    while (got < result.bytes.size()) {
      const ssize_t n = ::read(fd, result.bytes.data() + got,
                               static_cast<std::size_t>(result.bytes.size() - got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n < 0) got = -1;
        break;
      }
      got += n;
    }
    if (got < 0) {
      result.status = Status::Failed;
    } else if (got > maxBytes) {
      result.status = Status::TooLarge;
    } else {
      result.bytes.resize(got);
      result.status = Status::Read;
    }
    // Bytes are handed out only with the status Read, never a partial text.
    if (result.status != Status::Read) result.bytes.clear();
  }
  ::close(fd);
  return result;
}

bool RenameStateEntry(const QString& from, const QString& to) {
  // A file already at the new name is replaced in one step.
  return ::rename(NativePath(from).constData(), NativePath(to).constData()) == 0;
}

bool RemoveStateEntry(const QString& path) {
  // unlink does not remove folders, so for one the answer is false.
  return ::unlink(NativePath(path).constData()) == 0;
}

}  // namespace gascalc
