#include "SafeSave.h"
#include "SystemSave.h"
#include "WideName.h"

#include <QBuffer>
#include <QDir>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <random>
#include <utility>

#include "InPlaceWrite.h"
#include "NativePath.h"
#include "SystemErrors.h"

// Files are named to the system in UTF-16 and opened with its wide calls
// only: the narrow ones go through the ANSI code page, which cannot spell a
// name in another script.
namespace gascalc {
namespace {

[[noreturn]] void ThrowSaveFailed(const QString& path, const std::string& reason) {
  // Backslashes too mark folders here; the message names the file alone.
  throw FileError("Не удалось сохранить файл " + QuotedFileName(QDir::fromNativeSeparators(path)) +
                  ": " + reason + ".");
}

std::string Reason(DWORD error) {
  return SystemReason(static_cast<int>(error));
}

// A handle that is closed when it goes out of scope.
class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    }
    return *this;
  }
  ~Handle() { Reset(); }
  HANDLE Get() const { return handle_; }
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  // Closes now, and says whether the system took every write; GetLastError
  // says why not.
  bool Close() {
    const HANDLE handle = std::exchange(handle_, INVALID_HANDLE_VALUE);
    return CloseHandle(handle) != 0;
  }

 private:
  // Keeps the error of the failure that the handle goes out of scope after.
  void Reset() noexcept {
    if (!Valid()) return;
    const DWORD error = GetLastError();
    CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
    SetLastError(error);
  }

  HANDLE handle_;
};

QString NameOf(const std::wstring& name) {
  return QString::fromWCharArray(name.c_str(), static_cast<qsizetype>(name.size()));
}

// Opens what is there under the name, the links of the name followed, with
// no access to its text: enough to ask what it is, and no bar to a program
// that has it open.
Handle OpenToAsk(const std::wstring& name) {
  return Handle(CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// Writes every byte where the file stands, in pieces that any file system
// takes in one call.
bool WriteAll(HANDLE file, const char* data, std::size_t size) {
  constexpr std::size_t kPiece = std::size_t{1} << 24;
  while (size > 0) {
    DWORD written = 0;
    const auto piece = static_cast<DWORD>(std::min(size, kPiece));
    if (!WriteFile(file, data, piece, &written, nullptr)) return false;
    if (written == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

bool Seek(HANDLE file, std::uint64_t offset) {
  LARGE_INTEGER position{};
  position.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) != 0;
}

// The name made absolute, with no "." or "..", as the system itself would
// read it; the name as it is where the system cannot say.
std::wstring FullName(const std::wstring& name) {
  const DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (size == 0) return name;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return name;
  full.resize(length);
  return full;
}

// The long form of a full name, \\?\C:\… or \\?\UNC\server\share\…, which
// no length limits: a folder deep enough takes a name longer than the
// everyday form may have. The full name is already what the system would
// read the given one as, so the long form, read as it is, names the same file.
std::wstring LongName(const std::wstring& full) {
  if (full.rfind(L"\\\\", 0) != 0) {
    const bool drive = full.size() >= 3 && full[1] == L':' && full[2] == L'\\';
    return drive ? L"\\\\?\\" + full : full;
  }
  // \\?\… and \\.\… are the long form, or a device, already.
  if (full.size() >= 4 && (full[2] == L'?' || full[2] == L'.') && full[3] == L'\\') return full;
  return L"\\\\?\\UNC\\" + full.substr(2);
}

// The name that what is there under the name is known by at last, its links
// (symbolic links, junctions) followed, in the long form \\?\C:\… that no
// length limits; empty where nothing is there or the system cannot say.
std::wstring FinalName(const std::wstring& name) {
  const Handle file = OpenToAsk(name);
  if (!file.Valid()) return {};
  constexpr DWORD kHow = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
  const DWORD size = GetFinalPathNameByHandleW(file.Get(), nullptr, 0, kHow);
  if (size == 0) return {};
  std::wstring final(size, L'\0');
  const DWORD length = GetFinalPathNameByHandleW(file.Get(), final.data(), size, kHow);
  if (length == 0 || length >= size) return {};
  final.resize(length);
  return final;
}

// A name in the system's space of devices (NUL, CON, COM1, a named pipe),
// rather than a file on a disk; \\.\C:\… is a file all the same.
bool IsDevice(const std::wstring& full) {
  return full.rfind(L"\\\\.\\", 0) == 0 && !(full.size() > 5 && full[5] == L':');
}

// Names here are full names, with backslashes only: in the long form a
// slash is no separator.
std::size_t LastSeparator(const std::wstring& name) {
  return name.find_last_of(L'\\');
}

std::wstring FolderOf(const std::wstring& name) {
  const std::size_t slash = LastSeparator(name);
  return slash == std::wstring::npos ? std::wstring(L".") : name.substr(0, slash);
}

// The file a save writes, named as one name only names it: absolute, no "."
// or "..", and where the name or its folder is a link, the link's final
// target, so that the link stays a link and the target's folder is the
// folder that counts.
std::wstring SaveTargetName(const QString& path) {
  const std::wstring full = LongName(FullName(WideName(path)));
  if (IsDevice(full)) return full;
  if (std::wstring final = FinalName(full); !final.empty()) return final;
  // Not there yet: its folder's final name and its own.
  const std::size_t slash = LastSeparator(full);
  if (slash == std::wstring::npos || slash + 1 == full.size()) return full;
  // A drive's root keeps its backslash: "C:" alone is the drive's current folder.
  std::wstring folder =
      FinalName(full.substr(0, slash == 0 || full[slash - 1] == L':' ? slash + 1 : slash));
  // A folder that is not there (the save will say so): the full name alone.
  if (folder.empty()) return full;
  if (folder.back() != L'\\') folder += L'\\';
  return folder + full.substr(slash + 1);
}

}  // namespace

bool SavesToOneFile(const QString& first, const QString& second) {
  // Files that are there are one by identity, a second name (a hard link) too.
  const Handle a = OpenToAsk(WideName(first));
  const Handle b = OpenToAsk(WideName(second));
  BY_HANDLE_FILE_INFORMATION aInfo{};
  BY_HANDLE_FILE_INFORMATION bInfo{};
  if (a.Valid() && b.Valid() && GetFileInformationByHandle(a.Get(), &aInfo) &&
      GetFileInformationByHandle(b.Get(), &bInfo)) {
    return aInfo.dwVolumeSerialNumber == bInfo.dwVolumeSerialNumber &&
           aInfo.nFileIndexHigh == bInfo.nFileIndexHigh &&
           aInfo.nFileIndexLow == bInfo.nFileIndexLow;
  }
  // Names on Windows disks are one name whatever the letters' case.
  const std::wstring x = SaveTargetName(first);
  const std::wstring y = SaveTargetName(second);
  return CompareStringOrdinal(x.c_str(), static_cast<int>(x.size()), y.c_str(),
                              static_cast<int>(y.size()), TRUE) == CSTR_EQUAL;
}

namespace {

// The temporary files of saves under way, for a console event (Ctrl+C, the
// window closed) that ends the program meanwhile. The system runs the
// console's handler on a thread of its own, so the names are kept in fixed
// storage that it reads without allocating, and each slot's state says who
// may touch its name: a slot the handler has taken is never written again.
// Kept only where the program saves on one thread.
std::atomic<bool> trackingTemporary{false};

enum SlotState : int { kFree, kFilling, kSet, kRemoving };
static_assert(std::atomic<int>::is_always_lock_free);

constexpr std::size_t kLongestName = 32767;  // the most the wide calls take
struct PendingTemporary {
  std::atomic<int> state{kFree};
  wchar_t name[kLongestName + 1];
};
constexpr int kPendingTemporaries = 8;  // more than any program here prepares at once
PendingTemporary pendingTemporaries[kPendingTemporaries];

// Keeps the name where RemovePendingTemporaryFiles finds it; returns where,
// or -1 where it is not kept.
int SetPendingTemporary(const std::wstring& name) {
  if (!trackingTemporary.load(std::memory_order_relaxed) || name.size() > kLongestName) return -1;
  for (int slot = 0; slot < kPendingTemporaries; ++slot) {
    PendingTemporary& pending = pendingTemporaries[slot];
    int free = kFree;
    if (!pending.state.compare_exchange_strong(free, kFilling, std::memory_order_acquire)) {
      continue;
    }
    std::memcpy(pending.name, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
    pending.state.store(kSet, std::memory_order_release);
    return slot;
  }
  return -1;
}

// Frees the slot, unless the handler has taken it: then the program is ending.
void ClearPendingTemporary(int slot) {
  if (slot < 0) return;
  int set = kSet;
  pendingTemporaries[slot].state.compare_exchange_strong(set, kFree, std::memory_order_acq_rel);
}

}  // namespace

void TrackTemporaryFiles() {
  trackingTemporary = true;
}

void RemovePendingTemporaryFiles() noexcept {
  for (PendingTemporary& pending : pendingTemporaries) {
    int set = kSet;
    if (pending.state.compare_exchange_strong(set, kRemoving, std::memory_order_acquire)) {
      DeleteFileW(pending.name);
    }
  }
}

namespace {

// Creates a new, hidden file beside target for the new text, one that the
// console's handler may still delete while it is open. Returns an invalid
// handle, GetLastError saying why, when the folder allows none.
Handle CreateTemporary(const std::wstring& target, std::wstring& temporary, int& slot) {
  const std::wstring folder = FolderOf(target);
  // Short enough that the suffix never makes the name too long.
  const std::wstring base = target.substr(LastSeparator(target) + 1, 200);
  static constexpr wchar_t kLetters[] =
      L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  constexpr std::size_t kLetterCount = sizeof kLetters / sizeof kLetters[0] - 1;
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring suffix(8, L'x');
    for (wchar_t& c : suffix) c = kLetters[random() % kLetterCount];
    temporary = folder + L"\\." + base + L"." + suffix;
    Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                            CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr));
    if (file.Valid()) {
      slot = SetPendingTemporary(temporary);
      return file;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return file;
  }
  return Handle();
}

// Whether the disk has room to write bytes over the open file in place: the
// clusters the new text needs beyond those the file holds now, against the
// space free to this user (quotas counted). Throws where the system cannot
// say; a disk that counts no space at all is left to the writes.
bool RoomToWrite(const QString& path, HANDLE file, const std::wstring& target,
                 std::uint64_t newSize, const std::string& untouched) {
  FILE_STANDARD_INFO held{};
  ULARGE_INTEGER available{};
  ULARGE_INTEGER total{};
  DWORD sectorsPerCluster = 0;
  DWORD bytesPerSector = 0;
  DWORD freeClusters = 0;
  DWORD clusters = 0;
  std::wstring volume(target.size() + 1, L'\0');
  if (!GetFileInformationByHandleEx(file, FileStandardInfo, &held, sizeof held) ||
      !GetDiskFreeSpaceExW((FolderOf(target) + L'\\').c_str(), &available, &total, nullptr) ||
      !GetVolumePathNameW(target.c_str(), volume.data(), static_cast<DWORD>(volume.size())) ||
      !GetDiskFreeSpaceW(volume.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters,
                         &clusters)) {
    ThrowSaveFailed(path, "не удалось узнать, хватит ли места на диске" + untouched);
  }
  if (total.QuadPart == 0) return true;
  return RoomToWriteInPlace(newSize, static_cast<std::uint64_t>(held.AllocationSize.QuadPart),
                            available.QuadPart, std::uint64_t{sectorsPerCluster} * bytesPerSector);
}

// Writes a file where the folder allows no new file beside it, following
// InPlaceWritePlan. Windows cannot reserve space ahead without making the
// file longer, so the room is checked before the old text is touched; a
// write cut short after that leaves a file the reader refuses, and the
// message says that the file is damaged.
void WriteInPlace(const QString& path, const std::wstring& target, std::string_view bytes) {
  Handle file(CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) ThrowSaveFailed(path, Reason(GetLastError()));
  const std::string untouched = "; старый файл не изменен";
  if (!RoomToWrite(path, file.Get(), target, bytes.size(), untouched)) {
    ThrowSaveFailed(path, Reason(ERROR_DISK_FULL) + untouched);
  }
  bool changed = false;
  for (const WriteStep& step : InPlaceWritePlan(bytes)) {
    bool done = false;
    switch (step.kind) {
      case WriteStep::Kind::Write:
        done = Seek(file.Get(), step.offset) &&
               WriteAll(file.Get(), step.bytes.data(), step.bytes.size());
        break;
      case WriteStep::Kind::Truncate:
        done = Seek(file.Get(), step.offset) && SetEndOfFile(file.Get()) != 0;
        break;
      case WriteStep::Kind::Sync:
        done = FlushFileBuffers(file.Get()) != 0;
        break;
    }
    if (!done) {
      ThrowSaveFailed(path, Reason(GetLastError()) +
                                (changed ? "; файл записан не полностью и поврежден, сохраните "
                                           "расчет еще раз"
                                         : untouched));
    }
    changed = changed || step.kind != WriteStep::Kind::Sync;
  }
  if (!file.Close()) {
    ThrowSaveFailed(path, Reason(GetLastError()) + "; файл, возможно, поврежден");
  }
}

// Writes to what is no file on a disk (NUL, a port, a pipe) as it is: a file
// moved over its name would not go to the device.
void WriteToDevice(const QString& path, const std::wstring& target, std::string_view bytes) {
  Handle device(CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr));
  if (!device.Valid() || !WriteAll(device.Get(), bytes.data(), bytes.size()) || !device.Close()) {
    ThrowSaveFailed(path, Reason(GetLastError()));
  }
}

// A write-only device over an open file's handle; remembers the first
// failure's Windows error. Ours rather than a QFile over a C runtime
// descriptor from _open_osfhandle: QFile keeps only its own text for a
// failure, not the system's code that the message's reason comes from, and
// the descriptor would own the handle, closed by the C runtime rather than
// where the save checks the close.
class HandleDevice : public QIODevice {
 public:
  explicit HandleDevice(HANDLE handle) : handle_(handle) { open(QIODevice::WriteOnly); }
  DWORD Error() const { return error_; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    if (error_ != ERROR_SUCCESS) return -1;
    if (!WriteAll(handle_, data, static_cast<std::size_t>(size))) {
      error_ = GetLastError();
      if (error_ == ERROR_SUCCESS) error_ = ERROR_WRITE_FAULT;
      return -1;
    }
    return size;
  }

 private:
  HANDLE handle_;
  DWORD error_ = ERROR_SUCCESS;
};

}  // namespace

struct PreparedSave::Parts {
  enum class Way {
    Rename,   // the temporary file takes the old one's place
    InPlace,  // the folder allows no new file, or the old file may not be replaced
    Device,   // no file on a disk: NUL, a port, a pipe
  };
  QString path;
  std::wstring target;
  bool exists = false;
  DWORD attributes = 0;  // the old file's
  Way way = Way::Rename;
  std::wstring temporary;  // while there is one
  int slot = -1;           // where the console's handler finds its name
  std::string gathered;    // what the writer wrote, where there is no temporary file
  std::string_view bytes;

  ~Parts() { Abandon(); }

  void Abandon() noexcept {
    if (temporary.empty()) return;
    ClearPendingTemporary(slot);
    DeleteFileW(temporary.c_str());
    temporary.clear();
  }

  // Lets the temporary file be: it has taken the target's name, or holds
  // the only copy of the text.
  void Forget() noexcept {
    ClearPendingTemporary(slot);
    temporary.clear();
  }
};

namespace {

// Refuses, before anything is written, a file that may not be written: one
// its owner made read-only, or whose rights refuse this user, is not
// replaced behind the owner's back, though the folder would allow it; nor
// one that another program holds open without leaving it to be written.
// Says whether the file may be replaced: the replace asks for the rights to
// read and delete it, and a file that this user may only write is written
// in place.
bool Replaceable(const QString& path, const std::wstring& target, DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    ThrowSaveFailed(path, Reason(ERROR_ACCESS_DENIED));
  }
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  if (!Handle(CreateFileW(target.c_str(), FILE_WRITE_DATA, kShareAll, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr))
           .Valid()) {
    ThrowSaveFailed(path, Reason(GetLastError()));
  }
  if (Handle(CreateFileW(target.c_str(), GENERIC_READ | DELETE | SYNCHRONIZE, kShareAll, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
          .Valid()) {
    return true;
  }
  const DWORD error = GetLastError();
  if (error != ERROR_ACCESS_DENIED) ThrowSaveFailed(path, Reason(error));
  return false;
}

// Everything of a save but putting the new text in place: the text written
// whole to a hidden temporary file beside the target, and on the disk; or,
// where there can be no such file, the text kept for the commit. Either
// `bytes` or `write` gives the text. What cannot be saved at all fails
// before the text is made; a failure, or what the writer throws, leaves no
// temporary file.
std::unique_ptr<PreparedSave::Parts> Prepare(const QString& path, const std::string* bytes,
                                             const std::function<void(QIODevice&)>* write) {
  using Way = PreparedSave::Parts::Way;
  auto parts = std::make_unique<PreparedSave::Parts>();
  parts->path = path;
  // A name with a zero in it would name to the system only what comes before.
  if (path.contains(QChar(u'\0'))) ThrowSaveFailed(path, Reason(ERROR_INVALID_NAME));
  parts->target = SaveTargetName(path);
  const std::wstring& target = parts->target;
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
  if (IsDevice(target)) return keep(Way::Device);

  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (!exists) {
    // Not there, or its folder not there (which the new file says below);
    // anything else (a name no file may have) is said now.
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
      ThrowSaveFailed(path, Reason(error));
    }
  }
  parts->exists = exists;
  parts->attributes = exists ? attributes : 0;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    ThrowSaveFailed(path, Reason(ERROR_DIRECTORY));
  }
  if (exists && !Replaceable(path, target, attributes)) return keep(Way::InPlace);

  std::wstring temporary;
  int slot = -1;
  Handle file = CreateTemporary(target, temporary, slot);
  if (!file.Valid()) {
    const DWORD error = GetLastError();
    // The folder forbids a new file, but the file itself may be written: it
    // is written in place rather than not at all.
    if (exists && error == ERROR_ACCESS_DENIED) return keep(Way::InPlace);
    ThrowSaveFailed(path, Reason(error));
  }
  parts->temporary = temporary;
  parts->slot = slot;

  DWORD error = ERROR_SUCCESS;
  if (bytes != nullptr) {
    if (!WriteAll(file.Get(), bytes->data(), bytes->size())) error = GetLastError();
  } else {
    HandleDevice device(file.Get());
    (*write)(device);
    error = device.Error();
  }
  if (error != ERROR_SUCCESS) ThrowSaveFailed(path, Reason(error));
  if (!FlushFileBuffers(file.Get())) ThrowSaveFailed(path, Reason(GetLastError()));
  if (!file.Close()) ThrowSaveFailed(path, Reason(GetLastError()));
  return parts;
}

// What a failed ReplaceFileW leaves to a plain move: the new file could not
// take the name, the old one gone already (ERROR_UNABLE_TO_MOVE_REPLACEMENT
// without a backup); the old file went before the commit; or a file system
// that cannot replace (some network shares) says it cannot.
bool MoveMayDo(DWORD error) {
  switch (error) {
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED:
    case ERROR_CALL_NOT_IMPLEMENTED:
      return true;
    default:
      return false;
  }
}

// Puts the temporary file in the old one's place. ReplaceFileW gives it the
// old file's security, creation time and streams; the attributes are set
// here, as the temporary file's own (hidden) must not stay.
void PutInPlace(PreparedSave::Parts& parts) {
  constexpr DWORD kKept =
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  // Changed since the last backup, as any file written.
  const DWORD attributes = (parts.attributes & kKept) | FILE_ATTRIBUTE_ARCHIVE;
  if (!SetFileAttributesW(parts.temporary.c_str(), attributes)) {
    ThrowSaveFailed(parts.path, Reason(GetLastError()));
  }
  if (parts.exists) {
    if (ReplaceFileW(parts.target.c_str(), parts.temporary.c_str(), nullptr, 0, nullptr, nullptr)) {
      parts.Forget();
      return;
    }
    const DWORD error = GetLastError();
    if (!MoveMayDo(error)) ThrowSaveFailed(parts.path, Reason(error));
  }
  if (MoveFileExW(parts.temporary.c_str(), parts.target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    parts.Forget();
    return;
  }
  const DWORD error = GetLastError();
  // A replace that took the old file away and could not put the new one in
  // its name: the text is only in the temporary file now, which stays.
  if (parts.exists && GetFileAttributesW(parts.target.c_str()) == INVALID_FILE_ATTRIBUTES &&
      GetFileAttributesW(parts.temporary.c_str()) != INVALID_FILE_ATTRIBUTES) {
    const QString kept = NameOf(parts.temporary);
    parts.Forget();
    ThrowSaveFailed(parts.path, Reason(error) +
                                    "; старый файл удален, новый текст остался в файле " +
                                    QuotedFileName(QDir::fromNativeSeparators(kept)));
  }
  ThrowSaveFailed(parts.path, Reason(error));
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
      return PutInPlace(*parts);
    case Parts::Way::InPlace:
      return WriteInPlace(parts->path, parts->target, parts->bytes);
    case Parts::Way::Device:
      return WriteToDevice(parts->path, parts->target, parts->bytes);
  }
}

void PreparedSave::Abandon() noexcept {
  parts_.reset();
}

PreparedSave PrepareSystemSave(const QString& path, const std::string* bytes,
                               const std::function<void(QIODevice&)>* write) {
  return PreparedSave(Prepare(path, bytes, write));
}

}  // namespace gascalc
