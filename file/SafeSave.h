#pragma once

#include <QIODevice>
#include <QString>

#include <functional>
#include <string>

#include "FileError.h"

namespace gascalc {

// Writes bytes to path through a temporary file that replaces the old one only
// once it is complete, with the old one's mode and owner, or in place where
// the folder allows no new file or the owner cannot be kept; throws FileError
// with the system's reason in Russian. A file the user may not write is
// refused, even where the folder would let it be replaced.
void SaveFileSafely(const QString& path, const std::string& bytes);

// For a program that saves on one thread only: from now on a save keeps the
// name of its temporary file where RemovePendingTemporaryFile finds it.
void TrackTemporaryFiles();

// Removes the temporary file of a save under way, if there is one. Safe in a
// signal handler: a program that a signal ends calls it, so that a save cut
// short leaves no hidden half-written file beside the one it was saving.
void RemovePendingTemporaryFile() noexcept;

// Thrown by a writer given to the streamed SaveFileSafely to stop the save;
// the old file stays as it was.
struct SaveCancelled {};

// The same save for a writer that streams what it writes to the device it is
// given, so that a large file is never held whole: into the temporary file,
// or, where the file must be written in place or is no plain file, gathered
// first. What the writer throws (SaveCancelled among it) leaves the old file
// as it was and is thrown on.
void SaveFileSafely(const QString& path, const std::function<void(QIODevice&)>& write);

}  // namespace gascalc
