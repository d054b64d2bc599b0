/*
 * Opens a file by its name's bytes and reads it at a given offset or onward from the current
 * position. Open takes one fstat snapshot, from which the kind and the size are answered, so it
 * must have succeeded before any other call. A failed read returns -1 and leaves its errno in
 * error_.
 */
#include "InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Descriptor.h"
#include "NativePath.h"

// Opened by the name's bytes with the system's own calls: Qt's file classes
// take names as text and cannot open a name that is no UTF-8.
namespace gascalc {

struct InputFile::Handle {
  explicit Handle(int fd) : file(fd) {}
  Descriptor file;
  struct stat status {};
};

InputFile::InputFile() = default;
InputFile::~InputFile() = default;

int InputFile::Open(const QString& path) {
  auto handle = std::make_unique<Handle>(
      ::open(NativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!handle->file.Valid()) return errno;
  if (::fstat(handle->file.Get(), &handle->status) != 0) return errno;
  // Kept only after both calls succeed: a failed Open leaves the handle held before it in place,
  // and the new descriptor is closed with its Handle.
  handle_ = std::move(handle);
  return 0;
}

bool InputFile::IsDirectory() const {
  return S_ISDIR(handle_->status.st_mode);
}

bool InputFile::IsPlain() const {
  return S_ISREG(handle_->status.st_mode);
}

std::uint64_t InputFile::Size() const {
  return static_cast<std::uint64_t>(handle_->status.st_size);
}

long long InputFile::ReadAt(std::uint64_t offset, char* to, std::size_t size) {
  while (true) {
    // pread does not move the file's position, so ReadAt can be mixed with a run of Read calls.
    const ssize_t n = ::pread(handle_->file.Get(), to, size, static_cast<off_t>(offset));
    if (n >= 0) return n;
    if (errno != EINTR) {
      error_ = errno;
      return -1;
    }
  }
}

long long InputFile::Read(char* to, std::size_t size) {
  while (true) {
    const ssize_t n = ::read(handle_->file.Get(), to, size);
    if (n >= 0) return n;
    if (errno != EINTR) {
      error_ = errno;
      return -1;
    }
  }
}

}  // namespace gascalc
