#include "InputFile.h"

#include "WideName.h"

#include <windows.h>

#include <algorithm>

namespace gascalc {
// Opened by the name as UTF-16, so that a name in any script is found,
// shared for reading and writing alike: a file another program has open is
// still read, as on other systems.
struct InputFile::Handle {
  HANDLE file = INVALID_HANDLE_VALUE;
  bool directory = false;
  bool plain = false;
  std::uint64_t size = 0;
  ~Handle() {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
};

InputFile::InputFile() = default;
InputFile::~InputFile() = default;

int InputFile::Open(const QString& path) {
  auto handle = std::make_unique<Handle>();
  const std::wstring name = WideName(path);
  // A folder opens only with backup semantics; without them it is refused
  // as "access denied", which would say the wrong thing.
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    handle->directory = true;
    handle_ = std::move(handle);
    return 0;
  }
  handle->file = CreateFileW(name.c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle->file == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
  handle->plain = GetFileType(handle->file) == FILE_TYPE_DISK;
  if (handle->plain) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle->file, &size)) return static_cast<int>(GetLastError());
    handle->size = static_cast<std::uint64_t>(size.QuadPart);
  }
  handle_ = std::move(handle);
  return 0;
}

bool InputFile::IsDirectory() const {
  return handle_->directory;
}

bool InputFile::IsPlain() const {
  return handle_->plain;
}

std::uint64_t InputFile::Size() const {
  return handle_->size;
}

long long InputFile::ReadAt(std::uint64_t offset, char* to, std::size_t size) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (!ReadFile(handle_->file, to, wanted, &got, &at)) {
    const DWORD error = GetLastError();
    if (error == ERROR_HANDLE_EOF) return 0;
    error_ = static_cast<int>(error);
    return -1;
  }
  return got;
}

long long InputFile::Read(char* to, std::size_t size) {
  DWORD got = 0;
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (!ReadFile(handle_->file, to, wanted, &got, nullptr)) {
    const DWORD error = GetLastError();
    // A pipe whose writer has gone is at its end.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
    error_ = static_cast<int>(error);
    return -1;
  }
  return got;
}

}  // namespace gascalc
