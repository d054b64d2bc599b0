/*
 * Finds and creates the program's state folder under LOCALAPPDATA, and looks up, reads, renames
 * and removes single entries by path. MakeStateFolder turns slashes to backslashes first, since
 * MakeFolders splits a path only at those. A folder that cannot be made throws FileError, while
 * the entry functions report failure in what they return.
 */
#include "StateFolder.h"

#include <QDir>

#include <windows.h>

#include "FileError.h"
#include "SystemErrors.h"
#include "VisibleText.h"
#include "WideName.h"

namespace gascalc {
namespace {

[[noreturn]] void ThrowFolderFailed(const QString& path, DWORD error) {
  throw FileError("Не удалось создать папку " + Quoted(path.toStdString()) + ": " +
                  SystemReason(static_cast<int>(error)) + ".");
}

// Makes a folder and what is missing above it. The folder is made with the
// rights it inherits: under %LOCALAPPDATA% they are the user's alone.
void MakeFolders(const QString& path) {
  const DWORD attributes = GetFileAttributesW(WideName(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    // A file where the folder should be.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) ThrowFolderFailed(path, ERROR_ALREADY_EXISTS);
    return;
  }
  // Either code lets the folder still be made: a missing parent gives ERROR_PATH_NOT_FOUND. Any
  // other, such as denied access, stops here.
  const DWORD missing = GetLastError();
  if (missing != ERROR_FILE_NOT_FOUND && missing != ERROR_PATH_NOT_FOUND) {
    ThrowFolderFailed(path, missing);
  }
  // The parent is made first, as CreateDirectoryW makes one level only. C:\a\b has its last
  // backslash at 4, so C:\a is tried next; there it is at 2, and the climb stops.
  const qsizetype slash = path.lastIndexOf('\\');
  // Not above a drive's root ("C:") or a share's name ("\\server\share").
  if (slash > 2 && !(path.startsWith("\\\\") && path.indexOf('\\', 2) >= slash)) {
    MakeFolders(path.left(slash));
  }
  if (CreateDirectoryW(WideName(path).c_str(), nullptr)) return;
  // Read before the next call, which may set an error of its own.
  const DWORD error = GetLastError();
  const DWORD now = GetFileAttributesW(WideName(path).c_str());
  if (error == ERROR_ALREADY_EXISTS && now != INVALID_FILE_ATTRIBUTES &&
      (now & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return;  // another window made it meanwhile
  }
  ThrowFolderFailed(path, error);
}

// 100-ns ticks from 1601 to 1970.
constexpr qint64 kEpochTicks = 116444736000000000LL;

}  // namespace

QString StandardStateFolder() {
  const QString local = qEnvironmentVariable("LOCALAPPDATA");
  // An unset variable gives an empty string, which is not an absolute path, so it and a relative
  // value alike return a null string.
  if (!QDir::isAbsolutePath(local)) return {};
  return QDir::fromNativeSeparators(local) + "/gascalc";
}

std::string NoStateFolderReason() {
  return "не задана переменная окружения LOCALAPPDATA";
}

void MakeStateFolder(const QString& path) {
  QString native = QDir::toNativeSeparators(path);
  while (native.size() > 3 && native.endsWith('\\')) native.chop(1);
  MakeFolders(native);
}

StateEntry EntryAt(const QString& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(WideName(path).c_str(), GetFileExInfoStandard, &data)) {
    return {};
  }
  // A link (a reparse point) is an entry of its own, as on other systems.
  const bool plain =
      (data.dwFileAttributes &
       (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) == 0;
  const qint64 ticks = (static_cast<qint64>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                       data.ftLastWriteTime.dwLowDateTime;
  // Ticks are 100 ns long: 10,000,000 of them past kEpochTicks give 1,000,000,000 ns, one second
  // into 1970.
  return {.kind = plain ? StateEntry::Kind::PlainFile : StateEntry::Kind::Other,
          .size = (static_cast<qint64>(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
          .modifiedNs = (ticks - kEpochTicks) * 100};
}

StateFileRead ReadStateFile(const QString& path, qint64 maxBytes) {
  using Status = StateFileRead::Status;
  // The entry itself, never what a link names.
  const HANDLE file = CreateFileW(WideName(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      return {Status::Missing, {}};
    return {Status::Failed, {}};
  }
  StateFileRead result;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info)) {
    result.status = Status::Failed;
  } else if (GetFileType(file) != FILE_TYPE_DISK ||
             (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) !=
                 0) {
    result.status = Status::NotPlain;
  } else {
    const qint64 size = (static_cast<qint64>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > maxBytes) {
      result.status = Status::TooLarge;
    } else {
      // Read to one byte past the bound, in case the file grew since.
      result.bytes.resize(size + 1);
      qint64 got = 0;
      // ReadFile may return less than asked, so it is repeated until the buffer is full or a read
      // of 0 bytes marks the end. With size and maxBytes both 100 the buffer holds 101, and a
      // 101st byte makes the file TooLarge.
      while (got < result.bytes.size()) {
        DWORD n = 0;
        if (!ReadFile(file, result.bytes.data() + got,
                      static_cast<DWORD>(result.bytes.size() - got), &n, nullptr)) {
          got = -1;
          break;
        }
        if (n == 0) break;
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
      if (result.status != Status::Read) result.bytes.clear();
    }
  }
  CloseHandle(file);
  return result;
}

// An existing file under the new name is replaced. Without MOVEFILE_COPY_ALLOWED a move to another
// volume fails.
bool RenameStateEntry(const QString& from, const QString& to) {
  return MoveFileExW(WideName(from).c_str(), WideName(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

// A link to a file is removed itself and its target kept; a folder makes this return false.
bool RemoveStateEntry(const QString& path) {
  return DeleteFileW(WideName(path).c_str()) != 0;
}

}  // namespace gascalc
