#include "RecoveryCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>

#include <algorithm>
#include <atomic>

#include "DtxtCodec.h"
#include "SafeSave.h"
#include "VisibleText.h"

namespace gascalc::ui {
namespace {

constexpr const char* kTimeFormat = "yyyy-MM-ddTHH:mm:ss";

// The runs of empty cells, in the file's order of cells.
QJsonArray EmptyCells(const CalcTable& table) {
  QJsonArray runs;
  const long long rows = table.RowCount();
  long long first = -1;
  long long index = 0;
  const auto close = [&] {
    if (first >= 0) runs.append(QJsonArray{first, index - first});
    first = -1;
  };
  for (int col = 0; col < ColCount; ++col) {
    for (int row = 0; row < rows; ++row, ++index) {
      if (!table.Cell(col, row).empty()) {
        close();
      } else if (first < 0) {
        first = index;
      }
    }
  }
  close();
  return runs;
}

QByteArray InfoJson(const RecoverySnapshot& snapshot, const QDateTime& written) {
  QJsonObject info;
  info["rows"] = snapshot.table.RowCount();
  info["emptyCells"] = EmptyCells(snapshot.table);
  info["name"] = QString::fromStdString(snapshot.header.name);
  info["source"] = snapshot.source;
  info["written"] = written.toString(kTimeFormat);
  info["noiseChecked"] = snapshot.noiseChecked;
  info["noiseShown"] = snapshot.noiseShown;
  return QJsonDocument(info).toJson(QJsonDocument::Compact);
}

// What ID.json says of a copy; what it lacks comes from the copy itself.
void ReadInfo(const QString& path, LeftBehindCopy& copy) {
  copy.written = QFileInfo(copy.calculation).lastModified();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024) return;
  const QJsonObject info = QJsonDocument::fromJson(file.readAll()).object();
  copy.name = info["name"].toString();
  copy.source = info["source"].toString();
  const QDateTime written = QDateTime::fromString(info["written"].toString(), kTimeFormat);
  if (written.isValid()) copy.written = written;
  copy.noiseChecked = info["noiseChecked"].toBool();
  copy.noiseShown = info["noiseShown"].toBool();
  copy.rows = info["rows"].toInteger();
  for (const QJsonValue run : info["emptyCells"].toArray()) {
    copy.emptyCells.emplace_back(run.toArray()[0].toInteger(), run.toArray()[1].toInteger());
  }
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

}  // namespace

void LeftBehindCopy::RestoreEmptyCells(CalcTable& table) const {
  const long long rowCount = table.RowCount();
  if (rows != rowCount) return;  // the note is of another copy
  for (const auto& [first, count] : emptyCells) {
    for (long long index = std::max(0LL, first);
         index < first + count && index < rowCount * ColCount; ++index) {
      const int col = static_cast<int>(index / rowCount);
      const int row = static_cast<int>(index % rowCount);
      if (table.Cell(col, row) == BlankMarker) table.SetCell(col, row, "");
    }
  }
}

void LeftBehindCopy::Remove() const {
  QFile::remove(Sibling(calculation, ".json"));
  QFile::remove(calculation);
}

void LeftBehindCopy::MoveAside() const {
  const QString stamp = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
  QFile::rename(calculation, Sibling(calculation, ".damaged-") + stamp);
  QFile::remove(Sibling(calculation, ".json"));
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
  QDir().mkpath(folder_);
  QFile::setPermissions(folder_,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  lock_ = std::make_unique<QLockFile>(PathOf(".lock"));
  lock_->setStaleLockTime(0);
  lock_->tryLock(0);
  worker_.setMaxThreadCount(1);
  worker_.setExpiryTimeout(-1);
  due_.setSingleShot(true);
  connect(&due_, &QTimer::timeout, this, [this] { Write(); });
}

RecoveryCopy::~RecoveryCopy() {
  worker_.waitForDone();
}

QString RecoveryCopy::StandardFolder() {
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  if (!QDir::isAbsolutePath(state)) state = QDir::homePath() + "/.local/state";
  return state + "/gascalc";
}

QString RecoveryCopy::PathOf(const QString& extension) const {
  return folder_ + "/" + id_ + extension;
}

QString RecoveryCopy::CalculationPath() const {
  return PathOf(".dtxt");
}

void RecoveryCopy::Changed() {
  if (quiet_) return;
  if (!firstChange_.isValid()) firstChange_.start();
  due_.start(NextCopyDelay(firstChange_.elapsed(), timing_));
}

void RecoveryCopy::WriteNow() {
  if (!firstChange_.isValid()) firstChange_.start();
  Write();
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
  writing_->store(true);
  auto shared = std::make_shared<RecoverySnapshot>(std::move(*snapshot));
  worker_.start(
      [shared, writing = writing_, calculation = PathOf(".dtxt"), info = PathOf(".json")] {
        try {
          const QByteArray json = InfoJson(*shared, QDateTime::currentDateTime());
          SaveFileSafely(info, json.toStdString());
          SaveFileSafely(calculation, EncodeDtxt(shared->header, shared->table));
        } catch (const std::exception&) {
          // A copy that cannot be written (a full disk, a text the file format
          // cannot hold) leaves the last one; the next change tries again.
        }
        writing->store(false);
      });
}

void RecoveryCopy::Discard() {
  due_.stop();
  firstChange_.invalidate();
  worker_.start([calculation = PathOf(".dtxt"), info = PathOf(".json")] {
    QFile::remove(info);
    QFile::remove(calculation);
  });
}

void RecoveryCopy::Flush() {
  worker_.waitForDone();
}

std::vector<LeftBehindCopy> RecoveryCopy::TakeLeftBehind() const {
  // A lock whose window went after its copy did is cleared on the way:
  // taken, it goes when its holder does.
  for (const QFileInfo& file :
       QDir(folder_).entryInfoList({"*.lock"}, QDir::Files | QDir::Hidden, QDir::NoSort)) {
    if (QFileInfo::exists(Sibling(file.absoluteFilePath(), ".dtxt", ".lock"))) continue;
    QLockFile stale(file.absoluteFilePath());
    stale.setStaleLockTime(0);
    stale.tryLock(0);
  }
  std::vector<LeftBehindCopy> copies;
  const QFileInfoList files =
      QDir(folder_).entryInfoList({"*.dtxt"}, QDir::Files | QDir::Hidden, QDir::NoSort);
  for (const QFileInfo& file : files) {
    const QString calculation = file.absoluteFilePath();
    if (calculation == QFileInfo(CalculationPath()).absoluteFilePath()) continue;
    auto lock = std::make_shared<QLockFile>(Sibling(calculation, ".lock"));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) continue;  // its window runs
    LeftBehindCopy copy;
    copy.calculation = calculation;
    copy.lock = lock;
    ReadInfo(Sibling(calculation, ".json"), copy);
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
