#pragma once

#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace gascalc {

// A file opened to be read by its name, whatever is there: a plain file, a
// device, a pipe. Failures come back as the system's reason, for
// SystemReason, so that the caller says what it was doing.
class InputFile {
 public:
  InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // 0 once open, else the system's reason why not.
  int Open(const QString& path);
  bool IsDirectory() const;
  bool IsPlain() const;
  std::uint64_t Size() const;  // of a plain file

  // Up to `size` bytes from `offset` of a plain file, or from where the last
  // read ended; 0 at the end, -1 on failure with Error() set. An
  // interrupted read is tried again. ReadAt may be called from two threads
  // at once.
  long long ReadAt(std::uint64_t offset, char* to, std::size_t size);
  long long Read(char* to, std::size_t size);
  int Error() const { return error_; }

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
  std::atomic<int> error_ = 0;
};

}  // namespace gascalc
