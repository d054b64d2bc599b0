#include "SafeSave.h"
#include "SystemSave.h"

#include <QBuffer>
#include <QDir>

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

// The temporary files of saves under way, for a signal that ends the program
// meanwhile: their names in fixed buffers, which a signal handler may read.
// Kept only where the program saves on one thread.
std::atomic<bool> trackingTemporary{false};
struct PendingTemporary {
  char name[PATH_MAX + 1];
  volatile std::sig_atomic_t set = 0;
};
constexpr int kPendingTemporaries = 8;  // more than any program here prepares at once
PendingTemporary pendingTemporaries[kPendingTemporaries];

// Keeps the name where RemovePendingTemporaryFiles finds it; returns where,
// or -1 where it is not kept.
int SetPendingTemporary(const QByteArray& name) {
  if (!trackingTemporary.load(std::memory_order_relaxed) || name.size() > PATH_MAX) return -1;
  for (int slot = 0; slot < kPendingTemporaries; ++slot) {
    PendingTemporary& pending = pendingTemporaries[slot];
    if (pending.set != 0) continue;
    std::memcpy(pending.name, name.constData(), static_cast<std::size_t>(name.size()) + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    pending.set = 1;
    return slot;
  }
  return -1;
}

void ClearPendingTemporary(int slot) {
  if (slot < 0) return;
  pendingTemporaries[slot].set = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

// Creates a new, hidden file beside target for the new text; the umask
// applies to it as to any new file. Returns -1 with errno set when the
// folder allows none.
int CreateTemporary(const QByteArray& target, QByteArray& temporary, int& slot) {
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
    if (fd >= 0) slot = SetPendingTemporary(temporary);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Writes a file where the folder allows no new file beside it, following
// InPlaceWritePlan. The space is reserved, or its being there checked, before
// the old text is touched; a write cut short after that leaves a file the
// reader refuses, and the message says that the file is damaged.
void WriteInPlace(const QString& path, const QByteArray& target, const struct stat& old,
                  std::string_view bytes) {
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
void WriteToDevice(const QString& path, const QByteArray& target, std::string_view bytes) {
  Descriptor device(::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
  if (!device.Valid() || !WriteAll(device.Get(), bytes.data(), bytes.size()) || !device.Close()) {
    ThrowSaveFailed(path, SystemReason(errno));
  }
}

}  // namespace

namespace {

// The file a save writes, named as one name only names it: absolute, the
// links of the existing folders followed, no "." or "..".
QByteArray SaveTargetName(const QString& path) {
  const QByteArray target = FollowLinks(NativePath(path));
  const QByteArray name = target.mid(target.lastIndexOf('/') + 1);
  char folder[PATH_MAX];
  if (name != "." && name != ".." && ::realpath(FolderOf(target).constData(), folder) != nullptr) {
    return QByteArray(folder) + (std::strcmp(folder, "/") == 0 ? "" : "/") + name;
  }
  // A folder that is not there (the save will say so): its name alone.
  const QString given =
      PathFromNative(std::string_view(target.constData(), static_cast<std::size_t>(target.size())));
  return NativePath(QDir::cleanPath(QDir::current().absoluteFilePath(given)));
}

}  // namespace

bool SavesToOneFile(const QString& first, const QString& second) {
  // Files that are there are one by identity, a second name (a hard link) too.
  struct stat a {};
  struct stat b {};
  if (::stat(NativePath(first).constData(), &a) == 0 &&
      ::stat(NativePath(second).constData(), &b) == 0) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
  }
  return SaveTargetName(first) == SaveTargetName(second);
}

void TrackTemporaryFiles() {
  trackingTemporary = true;
}

void RemovePendingTemporaryFiles() noexcept {
  for (const PendingTemporary& pending : pendingTemporaries) {
    if (pending.set != 0) ::unlink(pending.name);
  }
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

}  // namespace

struct PreparedSave::Parts {
  enum class Way {
    Rename,   // the temporary file takes the old one's place
    InPlace,  // the folder allows no new file, or the owner cannot be kept
    Device,   // no plain file: a device, a pipe
  };
  QString path;
  QByteArray target;
  struct stat old {};
  Way way = Way::Rename;
  QByteArray temporary;  // while there is one
  int slot = -1;         // where a signal finds its name
  std::string gathered;  // what the writer wrote, where there is no temporary file
  std::string_view bytes;

  ~Parts() { Abandon(); }

  void Abandon() noexcept {
    if (temporary.isEmpty()) return;
    ClearPendingTemporary(slot);
    ::unlink(temporary.constData());
    temporary.clear();
  }
};

namespace {

// Refuses a file that may not be written: a file its owner made read-only
// is not replaced behind the owner's back, though the folder would allow it.
void RefuseReadOnly(const QString& path, const QByteArray& target) {
  if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) {
    ThrowSaveFailed(path, SystemReason(errno));
  }
}

// Everything of a save but putting the new text in place: the text written
// whole to a temporary file beside the target, with the old file's owner
// and mode, and on the disk; or, where there can be no such file, the text
// kept for the commit. Either `bytes` or `write` gives the text. What cannot
// be saved at all fails before the text is made; a failure, or what the
// writer throws, leaves no temporary file.
std::unique_ptr<PreparedSave::Parts> Prepare(const QString& path, const std::string* bytes,
                                             const std::function<void(QIODevice&)>* write) {
  using Way = PreparedSave::Parts::Way;
  auto parts = std::make_unique<PreparedSave::Parts>();
  parts->path = path;
  parts->target = FollowLinks(NativePath(path));
  const QByteArray& target = parts->target;
  const struct stat& old = parts->old;
  const bool exists = ::stat(target.constData(), &parts->old) == 0;
  const auto keep = [&](Way way) {
    parts->way = way;
    if (bytes != nullptr) {
      parts->bytes = *bytes;
      return std::move(parts);
    }
    QByteArray gathered;
    QBuffer buffer(&gathered);
    buffer.open(QIODevice::WriteOnly);
    (*write)(buffer);
    buffer.close();
    parts->gathered.assign(gathered.constData(), static_cast<std::size_t>(gathered.size()));
    parts->bytes = parts->gathered;
    return std::move(parts);
  };
  if (exists && S_ISDIR(old.st_mode)) ThrowSaveFailed(path, SystemReason(EISDIR));
  if (exists && !S_ISREG(old.st_mode)) return keep(Way::Device);
  if (exists) RefuseReadOnly(path, target);

  QByteArray temporary;
  int slot = -1;
  Descriptor file(CreateTemporary(target, temporary, slot));
  if (!file.Valid() && !exists) ThrowSaveFailed(path, SystemReason(errno));
  if (file.Valid()) {
    parts->temporary = temporary;
    parts->slot = slot;
  }
  // Only root may give a file away: the temporary file takes the old one's
  // owner, or there is none.
  if (file.Valid() && exists && ::fchown(file.Get(), old.st_uid, old.st_gid) != 0) {
    parts->Abandon();
    file.Close();
  }
  // The folder forbids a new file, or the owner cannot be kept, but the file
  // itself may be written: it is written in place rather than not at all.
  if (!file.Valid()) return keep(Way::InPlace);

  int error = 0;
  if (bytes != nullptr) {
    if (!WriteAll(file.Get(), bytes->data(), bytes->size())) error = errno;
  } else {
    DescriptorDevice device(file.Get());
    (*write)(device);
    error = device.Error();
  }
  if (error != 0) ThrowSaveFailed(path, SystemReason(error));
  // The mode after the owner: a change of owner may clear the set-user-ID bit.
  if (exists && ::fchmod(file.Get(), old.st_mode & 07777) != 0) {
    ThrowSaveFailed(path, SystemReason(errno));
  }
  if (::fsync(file.Get()) != 0) ThrowSaveFailed(path, SystemReason(errno));
  if (!file.Close()) ThrowSaveFailed(path, SystemReason(errno));
  return parts;
}

}  // namespace

PreparedSave::PreparedSave(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
PreparedSave::PreparedSave(PreparedSave&&) noexcept = default;
PreparedSave& PreparedSave::operator=(PreparedSave&&) noexcept = default;
PreparedSave::~PreparedSave() = default;

bool PreparedSave::WritesInPlace() const {
  return parts_ != nullptr && parts_->way != Parts::Way::Rename;
}

void PreparedSave::Commit() {
  if (parts_ == nullptr) return;
  const std::unique_ptr<Parts> parts = std::move(parts_);
  switch (parts->way) {
    case Parts::Way::Rename:
      if (::rename(parts->temporary.constData(), parts->target.constData()) != 0) {
        ThrowSaveFailed(parts->path, SystemReason(errno));
      }
      ClearPendingTemporary(parts->slot);
      parts->temporary.clear();
      break;
    case Parts::Way::InPlace:
      return WriteInPlace(parts->path, parts->target, parts->old, parts->bytes);
    case Parts::Way::Device:
      return WriteToDevice(parts->path, parts->target, parts->bytes);
  }
  // The rename itself on the disk, where the folder lets itself be opened.
  Descriptor folder(
      ::open(FolderOf(parts->target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Valid()) ::fsync(folder.Get());
}

void PreparedSave::Abandon() noexcept {
  parts_.reset();
}

PreparedSave PrepareSystemSave(const QString& path, const std::string* bytes,
                               const std::function<void(QIODevice&)>* write) {
  return PreparedSave(Prepare(path, bytes, write));
}

}  // namespace gascalc
