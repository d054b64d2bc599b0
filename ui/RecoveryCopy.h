#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "CalcTable.h"
#include "CalcTypes.h"
#include "DtxtCodec.h"
#include "RecoveryTiming.h"

class QLockFile;

namespace gascalc::ui {

// An open calculation as its recovery copy keeps it: what a save writes, and
// what the window needs to go on that the file does not hold.
struct RecoverySnapshot {
  DtxtHeader header;
  CalcTable table;               // the window's table's Snapshot, read on the copy's thread
  QString source;                // the file it was loaded from or saved to, if any
  CalculationSettings settings;  // the block the file keeps after its cells
  bool noiseChecked = false;
  bool noiseShown = false;
};

// A copy that a window left behind (it crashed, was killed, or the session
// ended), taken by this process: no other window offers it meanwhile.
struct LeftBehindCopy {
  QString calculation;  // the copy's ".dtxt" file
  QString name;         // the calculation's name
  QString source;
  QDateTime written;
  bool noiseChecked = false;
  bool noiseShown = false;
  // The cells that were empty, where the file writes a blank " ": one bit a
  // cell, in the file's order of cells, for a table of rows rows.
  QByteArray emptyCells;
  long long rows = 0;
  // The ".dtxt" file that the description was written for.
  qint64 calculationSize = -1;
  qint64 calculationModifiedNs = -1;
  std::shared_ptr<QLockFile> lock;  // held while this process has the copy

  // Empties the cells of a table read back from the copy that were empty
  // in the window, where the file holds a blank: a blank end pressure in
  // the last row would make the table grow.
  void RestoreEmptyCells(CalcTable& table) const;

  // Deletes the copy; its lock goes with the last holder.
  void Remove() const;
  // Moves a copy that cannot be read out of the way, so that it is not
  // offered again.
  void MoveAside() const;
};

// The description of a copy, ID.json: what the file format does not hold,
// and which ".dtxt" file it describes (its size and time), so that a
// description left from an earlier copy is never taken for this one's.
// Bounded: the name and the source are cut to what the window takes, and the
// empty cells are one bit each, so kMaxDescriptionBytes holds the
// description of the largest table; the reader reads no more.
QByteArray DescribeCopy(const RecoverySnapshot& snapshot, const QDateTime& written,
                        qint64 calculationSize, qint64 calculationModifiedNs);
// Fills copy from a description; false when it is none.
bool ReadDescription(const QByteArray& description, LeftBehindCopy& copy);
inline constexpr qsizetype kMaxSourceChars = 4096;
inline constexpr qint64 kMaxDescriptionBytes =
    4 * ((qint64{MaxRowCount} * ColCount + 7) / 8 + 2) / 3 +
    6 * (qint64{kMaxLineBytes} + kMaxSourceChars) + 1024;

// The recovery copy of one window's calculation, in a folder that all the
// user's windows share: ID.dtxt the calculation in the file format, ID.json
// its description, ID.lock held while the window lives, so that no other
// window takes the copy while its owner runs. The description is written
// last and removed first: a copy is there when its description is, whole.
//
// A change makes a copy due (see NextCopyDelay). The window's thread only
// takes the snapshot; encoding and writing run on a thread of its own, one
// copy or removal after the other in the order they were asked for. A copy
// that cannot be written is said once (Unprotected) and tried again, after
// the next change or retryMs, until one is written (ProtectedAgain).
class RecoveryCopy : public QObject {
  Q_OBJECT

 public:
  // The snapshot of the calculation, or nothing when none is open.
  using Snapshot = std::function<std::optional<RecoverySnapshot>()>;

  // An empty folder is none: no copy can be written.
  RecoveryCopy(const QString& folder, Snapshot snapshot, RecoveryTiming timing,
               QObject* parent = nullptr);
  // Waits for the copy being written and leaves the files: a window that
  // goes without being closed leaves its copy behind to be offered back.
  ~RecoveryCopy() override;

  // $XDG_STATE_HOME/gascalc, or ~/.local/state/gascalc; empty where neither
  // is set.
  static QString StandardFolder();

  // The calculation changed: a copy is due.
  void Changed();
  // Runs body without counting its changes: the table's growth after a
  // paint is no change of the calculation.
  template <typename Body>
  void Quietly(Body&& body) {
    const bool was = quiet_;
    quiet_ = true;
    try {
      body();
    } catch (...) {
      quiet_ = was;
      throw;
    }
    quiet_ = was;
  }
  // Writes a copy now, when the calculation must be kept at once.
  void WriteNow();
  // The calculation was saved, loaded, begun anew or closed: no copy is
  // needed, and the one on the disk goes.
  void Discard();
  // Waits until every copy and removal asked for is done.
  void Flush();

  // The copies that no running window owns, newest first, each taken for
  // this process. On the way, what no running window holds and is no whole
  // copy goes: a calculation without its description or the other way
  // round, a temporary file a save left; what is no plain file is moved
  // aside unread, as a damaged copy is.
  std::vector<LeftBehindCopy> TakeLeftBehind() const;

  QString CalculationPath() const;
  // Whether this window's copy is on the disk, whole.
  bool HasCopy() const;

 signals:
  // A copy could not be written: why, in Russian.
  void Unprotected(const QString& reason);
  // A copy was written again after one that could not be.
  void ProtectedAgain();

 private:
  void Write();
  // The folder and the lock, made where they are missing; why not, or an
  // empty text.
  QString Prepare();
  void Finished(const QString& failure);
  void Failed(const QString& reason);
  QString PathOf(const QString& extension) const;

  QString folder_;
  QString id_;
  std::unique_ptr<QLockFile> lock_;
  Snapshot snapshot_;
  RecoveryTiming timing_;
  QTimer due_;
  QElapsedTimer firstChange_;  // the first change no copy holds
  bool quiet_ = false;
  bool needed_ = false;       // changed since the last save, load or discard
  bool unprotected_ = false;  // the last copy tried could not be written
  std::shared_ptr<std::atomic<bool>> writing_;
  QThreadPool worker_;
};

// The question asked at start-up about the copies left behind, newest first:
// "Найден несохраненный расчет «12» от 16.12.2026 14:05. Восстановить его?"
QString RecoveryQuestion(const std::vector<LeftBehindCopy>& copies);

}  // namespace gascalc::ui
