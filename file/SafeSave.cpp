#include "SafeSave.h"

#include <QBuffer>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <random>

#include "Descriptor.h"
#include "InPlaceWrite.h"
#include "NativePath.h"
#include "SystemErrors.h"
#include "VisibleText.h"

// Files are opened by their names' bytes with the system's own calls: Qt's
// file classes take names as text and cannot open a name that is no UTF-8.
namespace gascalc {
namespace {

[[noreturn]] void ThrowSaveFailed(const QString& path, const std::string& reason) {
  throw FileError("Не удалось сохранить файл " + QuotedFileName(path) + ": " + reason + ".");
}

// Writes every byte: at offset, or where the file stands when offset is
// negative (a new file, a pipe, a device).
bool WriteAll(int fd, const char* data, std::size_t size, off_t offset = -1) {
  while (size > 0) {
    const ssize_t n = offset < 0 ? ::write(fd, data, size) : ::pwrite(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
    if (offset >= 0) offset += n;
  }
  return true;
}

// The file a save writes: where the name is a symbolic link, the link's final
// target, so that the link stays a link and the target's folder is the
// folder that counts. A loop of links is left for the open to report.
QByteArray FollowLinks(QByteArray name) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0 || !S_ISLNK(status.st_mode)) return name;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(name.constData(), target, sizeof target);
    if (length <= 0) return name;
    QByteArray next(target, length);
    if (!next.startsWith('/')) next.prepend(name.left(name.lastIndexOf('/') + 1));
    name = next;
  }
  return name;
}

QByteArray FolderOf(const QByteArray& name) {
  const qsizetype slash = name.lastIndexOf('/');
  if (slash < 0) return ".";
  return slash == 0 ? QByteArray("/") : name.left(slash);
}

// The temporary file a save is writing, for a signal that ends the program
// meanwhile: its name in a fixed buffer, which a signal handler may read.
// Kept only where the program saves on one thread.
std::atomic<bool> trackingTemporary{false};
char pendingTemporary[PATH_MAX + 1];
volatile std::sig_atomic_t pendingSet = 0;

void SetPendingTemporary(const QByteArray& name) {
  if (!trackingTemporary.load(std::memory_order_relaxed)) return;
  pendingSet = 0;
  if (name.size() > PATH_MAX) return;
  std::memcpy(pendingTemporary, name.constData(), static_cast<std::size_t>(name.size()) + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  pendingSet = 1;
}

void ClearPendingTemporary() {
  pendingSet = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

// Creates a new, hidden file beside target for the new text; the umask
// applies to it as to any new file. Returns -1 with errno set when the
// folder allows none.
int CreateTemporary(const QByteArray& target, QByteArray& temporary) {
  const QByteArray folder = FolderOf(target);
  // Short enough that the suffix never makes the name too long.
  const QByteArray base = target.mid(target.lastIndexOf('/') + 1).left(200);
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    QByteArray suffix(8, 'x');
    for (char& c : suffix) c = kLetters[random() % (sizeof kLetters - 1)];
    temporary = folder + "/." + base + "." + suffix;
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) SetPendingTemporary(temporary);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Writes a file where the folder allows no new file beside it, following
// InPlaceWritePlan. The space is reserved, or its being there checked, before
// the old text is touched; a write cut short after that leaves a file the
// reader refuses, and the message says that the file is damaged.
void WriteInPlace(const QString& path, const QByteArray& target, const struct stat& old,
                  const std::string& bytes) {
  Descriptor file(::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
  if (!file.Valid()) ThrowSaveFailed(path, SystemReason(errno));
  const std::string untouched = "; старый файл не изменен";
  const auto size = static_cast<off_t>(bytes.size());
  if (size > 0 && ::fallocate(file.Get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0) {
    if (errno != EOPNOTSUPP && errno != ENOSYS)
      ThrowSaveFailed(path, SystemReason(errno) + untouched);
    // A file system that reserves nothing ahead: count its free blocks.
    struct statvfs disk {};
    if (::fstatvfs(file.Get(), &disk) != 0) {
      ThrowSaveFailed(path, "не удалось узнать, хватит ли места на диске" + untouched);
    }
    // One that counts no blocks at all (a system folder) is left to the writes.
    if (disk.f_blocks != 0 &&
        !RoomToWriteInPlace(bytes.size(), static_cast<std::uint64_t>(old.st_blocks) * 512,
                            static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize,
                            disk.f_frsize)) {
      ThrowSaveFailed(path, SystemReason(ENOSPC) + untouched);
    }
  }
  bool changed = false;
  for (const WriteStep& step : InPlaceWritePlan(bytes)) {
    bool done = false;
    switch (step.kind) {
      case WriteStep::Kind::Write:
        done = WriteAll(file.Get(), step.bytes.data(), step.bytes.size(),
                        static_cast<off_t>(step.offset));
        break;
      case WriteStep::Kind::Truncate:
        done = ::ftruncate(file.Get(), static_cast<off_t>(step.offset)) == 0;
        break;
      case WriteStep::Kind::Sync:
        done = ::fsync(file.Get()) == 0;
        break;
    }
    if (!done) {
      ThrowSaveFailed(path, SystemReason(errno) +
                                (changed ? "; файл записан не полностью и поврежден, сохраните "
                                           "расчет еще раз"
                                         : untouched));
    }
    changed = changed || step.kind != WriteStep::Kind::Sync;
  }
  if (!file.Close()) {
    ThrowSaveFailed(path, SystemReason(errno) + "; файл, возможно, поврежден");
  }
}

// Writes to what is no plain file (a device, a pipe) as it is: a file
// renamed over it would replace it with a plain file.
void WriteToDevice(const QString& path, const QByteArray& target, const std::string& bytes) {
  Descriptor device(::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
  if (!device.Valid() || !WriteAll(device.Get(), bytes.data(), bytes.size()) || !device.Close()) {
    ThrowSaveFailed(path, SystemReason(errno));
  }
}

}  // namespace

void TrackTemporaryFiles() {
  trackingTemporary = true;
}

void RemovePendingTemporaryFile() noexcept {
  if (pendingSet != 0) ::unlink(pendingTemporary);
}

namespace {

// A write-only device over an open file descriptor; remembers the first
// failure's errno.
class DescriptorDevice : public QIODevice {
 public:
  explicit DescriptorDevice(int descriptor) : descriptor_(descriptor) {
    open(QIODevice::WriteOnly);
  }
  int Error() const { return error_; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    if (error_ != 0) return -1;
    if (!WriteAll(descriptor_, data, static_cast<std::size_t>(size))) {
      error_ = errno != 0 ? errno : EIO;
      return -1;
    }
    return size;
  }

 private:
  int descriptor_;
  int error_ = 0;
};

// Writes through the temporary file `file` (named `temporary`) and puts it in
// the target's place, with the old file's mode. `write` returns 0
// or the errno of its failure; what it throws leaves the old file as it was.
void ReplaceThroughTemporary(const QString& path, const QByteArray& target, bool exists,
                             const struct stat& old, Descriptor& file, const QByteArray& temporary,
                             const std::function<int(int)>& write) {
  const auto discard = [&](int error) {
    ClearPendingTemporary();
    ::unlink(temporary.constData());
    ThrowSaveFailed(path, SystemReason(error));
  };
  int error = 0;
  try {
    error = write(file.Get());
  } catch (...) {
    ClearPendingTemporary();
    ::unlink(temporary.constData());
    throw;
  }
  if (error != 0) discard(error);
  // The new file takes the old one's place and mode; its owner it was given
  // when it was made. The mode after the owner: a change of owner may clear
  // the set-user-ID bit.
  if (exists && ::fchmod(file.Get(), old.st_mode & 07777) != 0) discard(errno);
  if (::fsync(file.Get()) != 0) discard(errno);
  if (!file.Close()) discard(errno);
  if (::rename(temporary.constData(), target.constData()) != 0) discard(errno);
  ClearPendingTemporary();
  // The rename itself on the disk, where the folder lets itself be opened.
  Descriptor folder(::open(FolderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Valid()) ::fsync(folder.Get());
}

// Refuses a file that may not be written: a file its owner made read-only
// is not replaced behind the owner's back, though the folder would allow it.
void RefuseReadOnly(const QString& path, const QByteArray& target) {
  if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) {
    ThrowSaveFailed(path, SystemReason(errno));
  }
}

// Makes a temporary file for a save over `old`, owned as the old file is.
// Where the owner cannot be kept (only root may give a file away), there is
// no temporary file, and the old file is written in place, which keeps it.
int CreateTemporaryFor(const QByteArray& target, bool exists, const struct stat& old,
                       QByteArray& temporary) {
  const int fd = CreateTemporary(target, temporary);
  if (fd < 0 || !exists || ::fchown(fd, old.st_uid, old.st_gid) == 0) return fd;
  ClearPendingTemporary();
  ::unlink(temporary.constData());
  ::close(fd);
  errno = EPERM;
  return -1;
}

}  // namespace

void SaveFileSafely(const QString& path, const std::string& bytes) {
  const QByteArray target = FollowLinks(NativePath(path));
  struct stat old {};
  const bool exists = ::stat(target.constData(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) ThrowSaveFailed(path, SystemReason(EISDIR));
  if (exists && !S_ISREG(old.st_mode)) return WriteToDevice(path, target, bytes);
  if (exists) RefuseReadOnly(path, target);

  QByteArray temporary;
  Descriptor file(CreateTemporaryFor(target, exists, old, temporary));
  if (!file.Valid()) {
    if (!exists) ThrowSaveFailed(path, SystemReason(errno));
    // The folder forbids a new file, or the owner could not be kept, but the
    // file itself may be written: write it in place rather than not at all.
    return WriteInPlace(path, target, old, bytes);
  }
  ReplaceThroughTemporary(path, target, exists, old, file, temporary, [&](int descriptor) {
    return WriteAll(descriptor, bytes.data(), bytes.size()) ? 0 : errno;
  });
}

void SaveFileSafely(const QString& path, const std::function<void(QIODevice&)>& write) {
  const QByteArray target = FollowLinks(NativePath(path));
  struct stat old {};
  const bool exists = ::stat(target.constData(), &old) == 0;
  // Where no temporary file can take the old one's place, the bytes are
  // gathered and saved as any other.
  const auto gathered = [&] {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    buffer.close();
    SaveFileSafely(path, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  };
  // What cannot be saved at all fails before anything is written.
  if (exists && S_ISDIR(old.st_mode)) ThrowSaveFailed(path, SystemReason(EISDIR));
  if (exists && !S_ISREG(old.st_mode)) return gathered();
  if (exists) RefuseReadOnly(path, target);
  QByteArray temporary;
  Descriptor file(CreateTemporaryFor(target, exists, old, temporary));
  if (!file.Valid()) {
    if (!exists) ThrowSaveFailed(path, SystemReason(errno));
    return gathered();
  }
  ReplaceThroughTemporary(path, target, exists, old, file, temporary, [&](int descriptor) {
    DescriptorDevice device(descriptor);
    write(device);
    return device.Error();
  });
}

}  // namespace gascalc
