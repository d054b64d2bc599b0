#include "RecoveryCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <utility>

#include "DtxtCodec.h"
#include "DtxtFile.h"
#include "NativePath.h"
#include "SafeSave.h"
#include "StateFolder.h"
#include "SystemErrors.h"
#include "VisibleText.h"

namespace gascalc::ui {
namespace {

constexpr const char* kTimeFormat = "yyyy-MM-ddTHH:mm:ss";
// Qt writes a lock's process, program and host: far less than this.
constexpr qint64 kMaxLockBytes = 64 * 1024;

qint64 CellCount(long long rows) {
  return static_cast<qint64>(rows) * ColCount;
}

// One bit a cell, set where the cell is empty, in the file's order of cells.
QByteArray EmptyCells(const CalcTable& table) {
  const int rows = table.RowCount();
  QByteArray bits((CellCount(rows) + 7) / 8, '\0');
  qint64 index = 0;
  for (int col = 0; col < ColCount; ++col) {
    for (int row = 0; row < rows; ++row, ++index) {
      if (table.Cell(col, row).empty())
        bits[index / 8] = char(bits[index / 8] | (1 << (index % 8)));
    }
  }
  return bits;
}

// Where an entry that is no copy is moved aside to: a name no copy has.
QString AsideName(const QString& path) {
  return path + ".damaged-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
}

// The file beside path that differs from it in its extension only.
QString Sibling(const QString& path, const char* extension, const QString& from = ".dtxt") {
  return path.left(path.size() - from.size()) + extension;
}

// The one process-wide number that tells this process's windows apart.
int NextWindowNumber() {
  static std::atomic<int> number{0};
  return ++number;
}

// Writes the calculation, then its description: the copy is whole once the
// description is there. A description left from the last copy goes when the
// calculation was replaced but its own description could not be written.
void WriteCopy(const RecoverySnapshot& snapshot, const QString& calculation,
               const QString& description) {
  const auto save = [&](TextEncoding encoding) {
    SaveFileSafely(calculation, [&](QIODevice& device) {
      EncodeDtxt(
          snapshot.header, snapshot.table,
          [&](std::string_view piece) {
            device.write(piece.data(), static_cast<qint64>(piece.size()));
          },
          encoding, snapshot.settings);
    });
  };
  try {
    save(TextEncoding::Cp1251);
  } catch (const DtxtError&) {
    // What the code page cannot hold (a calculation read from UTF-8) is
    // kept all the same: the copy is there to lose nothing.
    try {
      save(TextEncoding::Utf8);
    } catch (const DtxtError& error) {
      throw FileError(error.what());
    }
  }
  try {
    const StateEntry written = EntryAt(calculation);
    const QByteArray info =
        DescribeCopy(snapshot, QDateTime::currentDateTime(), written.size, written.modifiedNs);
    SaveFileSafely(description, info.toStdString());
  } catch (...) {
    RemoveStateEntry(description);
    throw;
  }
}

}  // namespace

QByteArray DescribeCopy(const RecoverySnapshot& snapshot, const QDateTime& written,
                        qint64 calculationSize, qint64 calculationModifiedNs) {
  QJsonObject info;
  info["rows"] = snapshot.table.RowCount();
  info["emptyCells"] = QString::fromLatin1(EmptyCells(snapshot.table).toBase64());
  // The name as the window takes it; the file holds it whole in any case.
  info["name"] = QString::fromStdString(snapshot.header.name).left(kMaxLineBytes);
  info["source"] = snapshot.source.size() <= kMaxSourceChars ? snapshot.source : QString();
  info["written"] = written.toString(kTimeFormat);
  info["noiseChecked"] = snapshot.noiseChecked;
  info["noiseShown"] = snapshot.noiseShown;
  info["calculationSize"] = calculationSize;
  // Nanoseconds need more digits than a JSON number keeps.
  info["calculationModified"] = QString::number(calculationModifiedNs);
  return QJsonDocument(info).toJson(QJsonDocument::Compact);
}

bool ReadDescription(const QByteArray& description, LeftBehindCopy& copy) {
  const QJsonObject info = QJsonDocument::fromJson(description).object();
  const long long rows = info["rows"].toInteger(-1);
  const QByteArray empty = QByteArray::fromBase64(info["emptyCells"].toString().toLatin1());
  bool modifiedRead = false;
  const qint64 modified = info["calculationModified"].toString().toLongLong(&modifiedRead);
  if (rows < 2 || rows > MaxRowCount || empty.size() != (CellCount(rows) + 7) / 8 ||
      !modifiedRead || !info["calculationSize"].isDouble()) {
    return false;
  }
  copy.rows = rows;
  copy.emptyCells = empty;
  copy.calculationSize = info["calculationSize"].toInteger(-1);
  copy.calculationModifiedNs = modified;
  copy.name = info["name"].toString();
  copy.source = info["source"].toString();
  const QDateTime written = QDateTime::fromString(info["written"].toString(), kTimeFormat);
  if (written.isValid()) copy.written = written;
  copy.noiseChecked = info["noiseChecked"].toBool();
  copy.noiseShown = info["noiseShown"].toBool();
  return true;
}

void LeftBehindCopy::RestoreEmptyCells(CalcTable& table) const {
  const long long rowCount = table.RowCount();
  if (rows != rowCount || emptyCells.size() != (CellCount(rows) + 7) / 8) return;
  for (qint64 byte = 0; byte < emptyCells.size(); ++byte) {
    const auto bits = static_cast<unsigned char>(emptyCells[byte]);
    if (bits == 0) continue;
    for (int bit = 0; bit < 8; ++bit) {
      const qint64 index = byte * 8 + bit;
      if (!(bits & (1 << bit)) || index >= CellCount(rows)) continue;
      const int col = static_cast<int>(index / rowCount);
      const int row = static_cast<int>(index % rowCount);
      if (table.Cell(col, row) == BlankMarker) table.SetCell(col, row, "");
    }
  }
}

void LeftBehindCopy::Remove() const {
  RemoveStateEntry(Sibling(calculation, ".json"));
  RemoveStateEntry(calculation);
}

void LeftBehindCopy::MoveAside() const {
  const QString stamp = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
  RemoveStateEntry(Sibling(calculation, ".json"));
  RenameStateEntry(calculation, Sibling(calculation, ".damaged-") + stamp);
}

RecoveryCopy::RecoveryCopy(const QString& folder, Snapshot snapshot, RecoveryTiming timing,
                           QObject* parent)
    : QObject(parent),
      folder_(folder),
      id_(QString("%1-%2-%3")
              .arg(QCoreApplication::applicationPid())
              .arg(QDateTime::currentMSecsSinceEpoch())
              .arg(NextWindowNumber())),
      snapshot_(std::move(snapshot)),
      timing_(timing),
      writing_(std::make_shared<std::atomic<bool>>(false)) {
  if (!folder_.isEmpty()) {
    lock_ = std::make_unique<QLockFile>(PathOf(".lock"));
    lock_->setStaleLockTime(0);
    Prepare();  // so that a copy of this window's is never taken for a left one
  }
  worker_.setMaxThreadCount(1);
  worker_.setExpiryTimeout(-1);
  due_.setSingleShot(true);
  connect(&due_, &QTimer::timeout, this, [this] { Write(); });
}

RecoveryCopy::~RecoveryCopy() {
  worker_.waitForDone();
}

QString RecoveryCopy::StandardFolder() {
  return StandardStateFolder();
}

QString RecoveryCopy::PathOf(const QString& extension) const {
  return folder_ + "/" + id_ + extension;
}

QString RecoveryCopy::CalculationPath() const {
  return PathOf(".dtxt");
}

bool RecoveryCopy::HasCopy() const {
  return !folder_.isEmpty() && EntryAt(PathOf(".json")).kind == StateEntry::Kind::PlainFile &&
         EntryAt(PathOf(".dtxt")).kind == StateEntry::Kind::PlainFile;
}

void RecoveryCopy::Changed() {
  if (quiet_) return;
  needed_ = true;
  if (!firstChange_.isValid()) firstChange_.start();
  due_.start(NextCopyDelay(firstChange_.elapsed(), timing_));
}

void RecoveryCopy::WriteNow() {
  needed_ = true;
  if (!firstChange_.isValid()) firstChange_.start();
  Write();
}

QString RecoveryCopy::Prepare() {
  if (folder_.isEmpty()) {
    return QString::fromStdString("Не задана папка для копий: " + NoStateFolderReason() + ".");
  }
  try {
    MakeStateFolder(folder_);
  } catch (const FileError& error) {
    return QString::fromUtf8(error.what());
  }
  if (lock_->isLocked() || lock_->tryLock(0)) return {};
  const int reason = lock_->error() == QLockFile::PermissionError ? EACCES : EIO;
  return QString::fromStdString("Не удалось создать файл " + QuotedFileName(PathOf(".lock")) +
                                ": " + SystemReason(reason) + ".");
}

void RecoveryCopy::Write() {
  if (writing_->load()) {
    // The last copy is still being written: this one a little later.
    due_.start(timing_.idleMs / 4 + 1);
    return;
  }
  firstChange_.invalidate();
  std::optional<RecoverySnapshot> snapshot = snapshot_();
  if (!snapshot) return Discard();
  if (const QString problem = Prepare(); !problem.isEmpty()) return Failed(problem);
  writing_->store(true);
  auto shared = std::make_shared<RecoverySnapshot>(std::move(*snapshot));
  worker_.start([this, shared, writing = writing_, calculation = PathOf(".dtxt"),
                 info = PathOf(".json")]() mutable {
    QString failure;
    try {
      WriteCopy(*shared, calculation, info);
    } catch (const std::exception& error) {
      failure = QString::fromUtf8(error.what());
    }
    shared.reset();  // the table's chunks are the window's own again
    writing->store(false);
    // This object waits for the thread before it goes, so it is there to
    // post to; the call is dropped if it goes before the call is made.
    QMetaObject::invokeMethod(
        this, [this, failure] { Finished(failure); }, Qt::QueuedConnection);
  });
}

void RecoveryCopy::Finished(const QString& failure) {
  if (!failure.isEmpty()) return Failed(failure);
  if (unprotected_) {
    unprotected_ = false;
    emit ProtectedAgain();
  }
}

void RecoveryCopy::Failed(const QString& reason) {
  if (!unprotected_) {
    unprotected_ = true;
    emit Unprotected(reason);
  }
  if (needed_ && !due_.isActive()) due_.start(timing_.retryMs);
}

void RecoveryCopy::Discard() {
  due_.stop();
  firstChange_.invalidate();
  needed_ = false;
  if (folder_.isEmpty()) return;
  // The description first: what is left after a cut is no copy.
  worker_.start([calculation = PathOf(".dtxt"), info = PathOf(".json")] {
    RemoveStateEntry(info);
    RemoveStateEntry(calculation);
  });
}

void RecoveryCopy::Flush() {
  worker_.waitForDone();
}

std::vector<LeftBehindCopy> RecoveryCopy::TakeLeftBehind() const {
  if (folder_.isEmpty()) return {};
  using Kind = StateEntry::Kind;
  // ID.dtxt, ID.json, ID.lock, and the hidden .ID.dtxt.XXXXXXXX of a save.
  static const QRegularExpression kEntry(
      R"(^(\.?)(\d+-\d+-\d+)\.(dtxt|json|lock)(\.[A-Za-z0-9]{8})?$)");
  std::map<QString, QStringList> temporaries;  // by copy; every copy seen has a key
  const QStringList names = QDir(folder_).entryList(
      QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
  for (const QString& name : names) {
    const QRegularExpressionMatch match = kEntry.match(name);
    if (!match.hasMatch() || match.captured(2) == id_) continue;
    const bool hidden = !match.captured(1).isEmpty();
    const bool temporary = !match.captured(4).isEmpty();
    if (hidden != temporary || (temporary && match.captured(3) == "lock")) continue;
    QStringList& list = temporaries[match.captured(2)];
    if (temporary) list << folder_ + "/" + name;
  }
  const auto moveAside = [](const QString& path) { RenameStateEntry(path, AsideName(path)); };

  std::vector<LeftBehindCopy> copies;
  for (const auto& [id, left] : temporaries) {
    const QString base = folder_ + "/" + id;
    const StateEntry lockEntry = EntryAt(base + ".lock");
    // QLockFile reads a lock it finds, to the end of its lines.
    if (lockEntry.kind == Kind::Other ||
        (lockEntry.kind == Kind::PlainFile && lockEntry.size > kMaxLockBytes)) {
      moveAside(base + ".lock");
    }
    auto lock = std::make_shared<QLockFile>(base + ".lock");
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) continue;  // its window runs
    for (const QString& temporary : left) {
      if (EntryAt(temporary).kind == Kind::PlainFile) {
        RemoveStateEntry(temporary);
      } else {
        moveAside(temporary);
      }
    }
    LeftBehindCopy copy;
    copy.calculation = base + ".dtxt";
    copy.lock = lock;
    const QString description = base + ".json";
    StateEntry calculation = EntryAt(copy.calculation);
    StateEntry info = EntryAt(description);
    const auto unlessPlain = [&](const QString& path, StateEntry& entry) {
      if (entry.kind != Kind::Other) return;
      moveAside(path);
      entry.kind = Kind::Missing;
    };
    unlessPlain(copy.calculation, calculation);
    unlessPlain(description, info);
    if (calculation.kind == Kind::Missing || info.kind == Kind::Missing) {
      // Half a copy: a calculation its description never followed, or a
      // description whose calculation went.
      copy.Remove();
      continue;
    }
    copy.written = QDateTime::fromMSecsSinceEpoch(calculation.modifiedNs / 1'000'000);
    const StateFileRead read = ReadStateFile(description, kMaxDescriptionBytes);
    if (read.status != StateFileRead::Status::Read || !ReadDescription(read.bytes, copy) ||
        copy.calculationSize != calculation.size ||
        copy.calculationModifiedNs != calculation.modifiedNs) {
      copy.MoveAside();
      continue;
    }
    copies.push_back(std::move(copy));
  }
  std::sort(copies.begin(), copies.end(),
            [](const auto& a, const auto& b) { return a.written > b.written; });
  return copies;
}

QString RecoveryQuestion(const std::vector<LeftBehindCopy>& copies) {
  const auto described = [](const LeftBehindCopy& copy) {
    return "«" + QString::fromStdString(VisibleText(copy.name.toStdString())) + "» от " +
           copy.written.toString("dd.MM.yyyy HH:mm");
  };
  if (copies.size() == 1) {
    return "Найден несохраненный расчет " + described(copies.front()) + ". Восстановить его?";
  }
  QString question = "Найдены несохраненные расчеты: ";
  for (std::size_t i = 0; i < copies.size() && i < 5; ++i) {
    question += (i > 0 ? "; " : "") + described(copies[i]);
  }
  if (copies.size() > 5) question += QString("; и еще %1").arg(copies.size() - 5);
  return question + ". Восстановить последний из них, " + described(copies.front()) +
         "? Остальные будут предложены при следующем запуске программы. «Нет» удалит их все.";
}

}  // namespace gascalc::ui
