#pragma once

#include <QByteArray>
#include <QString>

#include <string>

namespace gascalc {

// The program's folder of state where the system keeps a user's: on Linux
// $XDG_STATE_HOME/gascalc, or ~/.local/state/gascalc; on Windows
// %LOCALAPPDATA%\gascalc. Empty where the environment names no such place,
// and then NoStateFolderReason says which settings are missing.
QString StandardStateFolder();
std::string NoStateFolderReason();

// The program's own folder of state (the recovery copies) and the files in
// it. Whatever else may have been put there (a link, a pipe, a device, a file
// of any size) is never opened for reading and never waited for.

// Makes the folder, and the folders above it that are missing. Only the
// folder made here is given mode 0700, as it keeps the user's unsaved work:
// one that is there already, or a link to one, is the user's and stays as it
// is. Throws FileError: "Не удалось создать папку «…»: причина.".
void MakeStateFolder(const QString& path);

// What is at a name, the name itself where it is a link.
struct StateEntry {
  enum class Kind { Missing, PlainFile, Other } kind = Kind::Missing;
  qint64 size = 0;
  qint64 modifiedNs = 0;  // since the epoch
};
StateEntry EntryAt(const QString& path);

// A plain file's bytes, when it has at most maxBytes: opened without
// following a link and without waiting, and checked to be a plain file once
// open.
struct StateFileRead {
  enum class Status { Read, Missing, NotPlain, TooLarge, Failed } status = Status::Failed;
  QByteArray bytes;
};
StateFileRead ReadStateFile(const QString& path, qint64 maxBytes);

// Renames and removes an entry of whatever kind, the entry itself and never
// what a link names; false when the system refuses.
bool RenameStateEntry(const QString& from, const QString& to);
bool RemoveStateEntry(const QString& path);

}  // namespace gascalc
