#pragma once

#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "FileError.h"

namespace gascalc {

// Writes bytes to path through a temporary file that replaces the old one only
// once it is complete, with the old one's mode and owner, or in place where
// the folder allows no new file or the owner cannot be kept; throws FileError
// with the system's reason in Russian. A file the user may not write is
// refused, even where the folder would let it be replaced.
void SaveFileSafely(const QString& path, const std::string& bytes);

// Thrown by a writer given to the streamed SaveFileSafely to stop the save;
// the old file stays as it was.
struct SaveCancelled {};

// The same save for a writer that streams what it writes to the device it is
// given, so that a large file is never held whole: into the temporary file,
// or, where the file must be written in place or is no plain file, gathered
// first. What the writer throws (SaveCancelled among it) leaves the old file
// as it was and is thrown on.
void SaveFileSafely(const QString& path, const std::function<void(QIODevice&)>& write);

// A save in two steps, so that a program that writes several files changes
// none of them unless every one could be written: PrepareSave makes the new
// text whole, on the disk, and Commit puts it in place. A prepared save not
// committed is abandoned when it goes: its temporary file removed, the old
// file as it was.
class PreparedSave {
 public:
  PreparedSave(PreparedSave&&) noexcept;
  PreparedSave& operator=(PreparedSave&&) noexcept;
  ~PreparedSave();

  // Whether the commit writes the file itself rather than renaming a new one
  // over it (the folder allows no new file, the owner cannot be kept, or it
  // is no plain file): such a commit can fail once it has begun, so it goes
  // after the others.
  bool WritesInPlace() const;

  // Puts the new text in place; throws FileError as SaveFileSafely does, and
  // a save that fails here leaves the old file as it was unless it was
  // written in place. Once only.
  void Commit();

  // Removes the temporary file; the old file stays as it was.
  void Abandon() noexcept;

  struct Parts;
  explicit PreparedSave(std::unique_ptr<Parts> parts);

 private:
  std::unique_ptr<Parts> parts_;
};

// SaveFileSafely for a writer, all but its last step: the writer is run, and
// what it writes made whole in the temporary file (or, where there can be
// none, gathered). What cannot be saved at all fails before the writer runs.
// A failure, or what the writer throws, leaves nothing behind and the old
// file as it was.
PreparedSave PrepareSave(const QString& path, const std::function<void(QIODevice&)>& write);

// Whether saves to the two names would write one file: the same file by
// identity where both are there (a link, a second name), else the same
// final target, the links of its name and folders followed.
bool SavesToOneFile(const QString& first, const QString& second);

// For a program that saves on one thread only: from now on a save keeps the
// name of its temporary file, while it has one, where
// RemovePendingTemporaryFiles finds it, for up to eight saves prepared at once.
void TrackTemporaryFiles();

// Removes the temporary files of the saves under way or prepared, if there
// are any. Safe in a signal handler: a program that a signal ends calls it,
// so that a save cut short leaves no hidden half-written file beside the one
// it was saving.
void RemovePendingTemporaryFiles() noexcept;

}  // namespace gascalc
