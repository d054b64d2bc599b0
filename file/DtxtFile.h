#pragma once

#include <QIODevice>
#include <QString>

#include <functional>

#include <stdexcept>
#include <string>

#include "DtxtCodec.h"
#include "NativePath.h"

namespace gascalc {

// A calculation file that could not be read or written. The message is
// Russian, names the file and says why: the system's reason, or the line that
// fails the checks.
class FileError : public std::runtime_error {
 public:
  explicit FileError(const std::string& message) : std::runtime_error(message) {}
};

// What the window shows and the batch says about a file that ends before its
// last cell: its name and how many cell lines were missing.
std::string ShortFileMessage(const QString& path, long long missingLines);

// What the window shows and the batch says about a file read as UTF-8.
std::string Utf8FileMessage(const QString& path);

// Reads the file, as far as the calculation in it reaches, and decodes it. Nothing outside is
// changed, so a caller that applies the result only after this returns never half-loads.
DtxtDocument LoadDtxtFile(const QString& path);

// Writes bytes to path through a temporary file that replaces the old one only
// once it is complete, or in place where the folder allows no new file;
// throws FileError with the system's reason in Russian.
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

// Writes the calculation through a temporary file that replaces the old one
// only once it is complete, streamed, so that a large table is never held
// twice: a failed save, a text that cannot be written among the causes,
// leaves an existing file as it was.
void SaveDtxtFile(const QString& path, const DtxtHeader& header, const CalcTable& table);

}  // namespace gascalc
