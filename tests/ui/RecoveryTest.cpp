// The recovery copy: written after changes, removed when not needed, and
// offered back after a window went without being closed, as a crash leaves it.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "AppTexts.h"
#include "CalcGrid.h"
#include "CalcTableModel.h"
#include "DtxtCodec.h"
#include "DtxtFile.h"
#include "RecoveryCopy.h"
#include "StatusPanels.h"
#include "SystemErrors.h"
#include "WindowFixture.h"

namespace gascalc::ui {
namespace {

// Ends the test program when what it watches has not returned in time: a
// call that blocks would otherwise hang the suite without a word.
class Watchdog {
 public:
  explicit Watchdog(const char* what, std::chrono::seconds limit = std::chrono::seconds(20))
      : thread_([this, what, limit] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!done_.wait_for(lock, limit, [this] { return finished_; })) {
            qFatal("%s did not return in time", what);
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    done_.notify_one();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread thread_;
};

// Sets an environment variable, or unsets it for a null value, until the
// end of the scope.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const char* value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    value ? qputenv(name, value) : qunsetenv(name);
  }
  ~EnvironmentVariable() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

// The description beside a copy's calculation.
QString Sibling(const QString& calculation) {
  return calculation.chopped(5) + ".json";
}

int ModeOf(const QString& path) {
  struct stat status {};
  return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : -1;
}

}  // namespace

class RecoveryTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void crashedWindowIsOfferedBack();
  void answeredNoDeletesTheCopy();
  void savedLoadedNewOrClosedNeedsNoCopy();
  void aRunningWindowsCopyIsNotOffered();
  void aDamagedCopyIsMovedAside();
  void severalCopiesNewestFirst();
  void aCopyThatCannotBeWrittenIsSaidOnce_data();
  void aCopyThatCannotBeWrittenIsSaidOnce();
  void standardFolderFollowsTheEnvironment_data();
  void standardFolderFollowsTheEnvironment();
  void leftOversAreClearedAtStart();
  void whatIsNoPlainFileIsMovedAsideUnread_data();
  void whatIsNoPlainFileIsMovedAsideUnread();
  void aDescriptionOfTheLargestTableIsRead();
  void twentyThousandBranchesComeBack();
  void onlyAFolderMadeHereIsMadePrivate_data();
  void onlyAFolderMadeHereIsMadePrivate();
  void whatTheCodePageCannotHoldIsKeptToo();

 private:
  // A window that keeps its copies in this test's folder (or the one
  // given), written quickly.
  Window KeepingWindow(const QString& folder = {}) {
    Window window = MakeWindow();
    window.form->KeepRecoveryCopies(folder.isNull() ? folder_->path() : folder,
                                    {.idleMs = 20, .longestMs = 200, .retryMs = 50});
    return window;
  }
  // A calculation "1" with a two-row network, the noise check on.
  static void TypeNetwork(MainWindow& form) {
    TableDoor door = Door(form);
    door.SetRowCount(3);
    const char* rows[2][7] = {{"1", "1", "2", "300", "500", "сталь", "50"},
                              {"2", "2", "3", "250", "400", "полиэтилен", "63"}};
    for (int row = 1; row <= 2; ++row) {
      for (int col = 0; col < 7; ++col) door.SetCell(col, row, rows[row - 1][col]);
    }
    form.Controls().noiseCheckBox->setChecked(true);
    RunPass(form);
  }
  QStringList Files() const {
    // Pipes and links too, which Files alone leaves out.
    return QDir(folder_->path())
        .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                   QDir::Name);
  }
  static std::string Saved(const MainWindow& form) {
    const DtxtHeader header{
        .name = form.CalcName().toStdString(),
        .category = std::to_string(form.Controls().categorySelector->currentIndex()),
        .tieIn = form.Controls().tieInEdit->text().toStdString()};
    return EncodeDtxt(header, form.Table());
  }
  // Waits until the window's copy holds what a save would write now.
  static bool CopyIsCurrent(const MainWindow& form) {
    QFile copy(form.Recovery()->CalculationPath());
    return copy.open(QIODevice::ReadOnly) && copy.readAll().toStdString() == Saved(form);
  }
  // A window typed into and then destroyed unclosed; returns what a save
  // before the crash would have written.
  std::string CrashedWindow(const QString& name = "1", CalcTable* cells = nullptr,
                            const std::function<void(MainWindow&)>& type = TypeNetwork) {
    Window window = KeepingWindow();
    window.dialogs->promptAnswers << name;
    window.form->NewCalculation();
    ChooseCategory(*window.form, 0);
    window.form->Controls().tieInEdit->setText("0,6");
    type(*window.form);
    // Shown, as the user sees it: the paint grows the table as it does then.
    window.form->show();
    if (!QTest::qWaitForWindowExposed(window.form.get())) return {};
    // The paint and the growth that follows it, before the copy is waited for.
    window.form->Controls().grid->viewport()->repaint();
    QCoreApplication::processEvents();
    // Generous: on a loaded machine the copy's thread may wait long for its turn.
    if (!QTest::qWaitFor([&] { return CopyIsCurrent(*window.form); }, 30000)) return {};
    if (cells) *cells = window.form->Table();
    return Saved(*window.form);
  }

  // The one copy in the folder, by its name without extension.
  QString CopyBase() const {
    const QStringList copies = Files().filter(QRegularExpression(R"(^\d+-\d+-\d+\.dtxt$)"));
    return copies.size() == 1 ? folder_->filePath(copies.front().chopped(5)) : QString();
  }

  std::unique_ptr<QTemporaryDir> folder_;
};

void RecoveryTest::init() {
  folder_ = std::make_unique<QTemporaryDir>();
}

void RecoveryTest::crashedWindowIsOfferedBack() {
  CalcTable cells;
  const std::string before = CrashedWindow("1", &cells);
  QVERIFY(!before.empty());
  QCOMPARE(Files().filter(".dtxt").size(), 1);

  Window window = KeepingWindow();
  window.dialogs->confirmAnswers << true;
  window.form->OfferRecovery();
  const QString today = QDate::currentDate().toString("dd.MM.yyyy");
  QCOMPARE(window.dialogs->questions.size(), 1);
  QVERIFY2(
      window.dialogs->questions[0].startsWith("Найден несохраненный расчет «1» от " + today + " "),
      qPrintable(window.dialogs->questions[0]));
  QVERIFY(window.dialogs->questions[0].endsWith(". Восстановить его?"));
  QCOMPARE(window.dialogs->errors, QStringList());

  // The same calculation, cell for cell (an empty cell empty, not the file's
  // blank), and the noise check box as it was.
  MainWindow& form = *window.form;
  QCOMPARE(Saved(form), before);
  QCOMPARE(form.Table().RowCount(), cells.RowCount());
  QCOMPARE(form.Table().NodeCounter(), cells.NodeCounter());
  for (int col = 0; col < ColCount; ++col) {
    for (int row = 0; row < cells.RowCount(); ++row) {
      QVERIFY2(form.Table().Cell(col, row) == cells.Cell(col, row),
               qPrintable(QString("column %1, row %2").arg(col).arg(row)));
    }
  }
  // Shown, it grows no row that the crashed window did not have.
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QTest::qWait(50);
  QCOMPARE(form.Table().RowCount(), cells.RowCount());
  QCOMPARE(form.CalcName(), QString("1"));
  QCOMPARE(form.Controls().categorySelector->currentIndex(), 0);
  QCOMPARE(form.Controls().tieInEdit->text(), QString("0,6"));
  QVERIFY(form.Controls().noiseCheckBox->isChecked());
  QVERIFY(!form.Controls().noiseCheckBox->isHidden());
  QCOMPARE(form.Controls().titleLabel->text(), QString("Гидравлический расчет - №1"));

  // Unsaved still: kept in this window's own copy, the old one gone.
  form.Recovery()->Flush();
  QVERIFY(CopyIsCurrent(form));
  QCOMPARE(Files().filter(".dtxt").size(), 1);

  // The save that follows writes what a save before the crash would have.
  const QString saved = folder_->filePath("saved.dtxt");
  window.dialogs->saveAnswers << saved;
  form.SaveAs();
  QFile file(saved);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll().toStdString(), before);
}

void RecoveryTest::answeredNoDeletesTheCopy() {
  QVERIFY(!CrashedWindow().empty());
  {
    Window window = KeepingWindow();
    window.dialogs->confirmAnswers << false;
    window.form->OfferRecovery();
    QCOMPARE(window.dialogs->questions.size(), 1);
    QCOMPARE(window.form->CalcName(), QString());
  }
  QCOMPARE(Files().filter(".dtxt"), QStringList());
  Window next = KeepingWindow();
  next.form->OfferRecovery();
  QCOMPARE(next.dialogs->questions, QStringList());
}

void RecoveryTest::savedLoadedNewOrClosedNeedsNoCopy() {
  enum Action { Save, Load, New, Close };
  for (const Action action : {Save, Load, New, Close}) {
    Window window = KeepingWindow();
    MainWindow& form = *window.form;
    window.dialogs->promptAnswers << "1";
    form.NewCalculation();
    ChooseCategory(form, 0);
    form.Controls().tieInEdit->setText("0,6");
    TypeNetwork(form);
    QTRY_VERIFY(CopyIsCurrent(form));
    switch (action) {
      case Save:
        window.dialogs->saveAnswers << folder_->filePath("saved.dtxt");
        form.SaveAs();
        break;
      case Load:
        window.dialogs->confirmAnswers << true;
        window.dialogs->openAnswers << TestFile("network-high.dtxt");
        form.Load();
        break;
      case New:
        window.dialogs->confirmAnswers << true;
        window.dialogs->promptAnswers << "2";
        form.NewCalculation();
        break;
      case Close:
        window.dialogs->confirmAnswers << true;
        form.show();
        QVERIFY(form.close());
        break;
    }
    form.Recovery()->Flush();
    QVERIFY2(!QFile::exists(form.Recovery()->CalculationPath()),
             qPrintable(QString::number(action)));
    // A load and the growth after its first paint are no change: no copy.
    if (action == Load) {
      form.show();
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      QTest::qWait(100);
      form.Recovery()->Flush();
      QVERIFY(!QFile::exists(form.Recovery()->CalculationPath()));
    }
  }
}

void RecoveryTest::aRunningWindowsCopyIsNotOffered() {
  Window running = KeepingWindow();
  running.dialogs->promptAnswers << "1";
  running.form->NewCalculation();
  TypeNetwork(*running.form);
  QTRY_VERIFY(CopyIsCurrent(*running.form));

  Window second = KeepingWindow();
  second.form->OfferRecovery();
  QCOMPARE(second.dialogs->questions, QStringList());
  QVERIFY(QFile::exists(running.form->Recovery()->CalculationPath()));
}

void RecoveryTest::aDamagedCopyIsMovedAside() {
  QVERIFY(!CrashedWindow().empty());
  const QString copy = folder_->filePath(Files().filter(".dtxt").front());
  {
    // Damaged where it lies: the size and the time its description holds
    // stay, so that it is offered and found damaged only on reading.
    struct stat before {};
    QVERIFY(::stat(QFile::encodeName(copy).constData(), &before) == 0);
    QFile file(copy);
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.write(QByteArray("\0damaged", 8));
    file.close();
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(copy).constData(), times, 0) == 0);
  }
  {
    Window window = KeepingWindow();
    window.dialogs->confirmAnswers << true;
    window.form->OfferRecovery();
    QCOMPARE(window.dialogs->errors.size(), 1);
    QVERIFY2(window.dialogs->errors[0].contains("нулевой байт"),
             qPrintable(window.dialogs->errors[0]));
    QVERIFY(window.dialogs->errors[0].size() < 512);
    QCOMPARE(window.form->CalcName(), QString());
  }
  QCOMPARE(Files().filter(".dtxt"), QStringList());
  QCOMPARE(Files().filter(".damaged").size(), 1);
  Window next = KeepingWindow();
  next.form->OfferRecovery();
  QCOMPARE(next.dialogs->questions, QStringList());
}

void RecoveryTest::severalCopiesNewestFirst() {
  QVERIFY(!CrashedWindow("старый").empty());
  QTest::qWait(1100);  // a later time in the copy
  QVERIFY(!CrashedWindow("новый").empty());
  {
    Window window = KeepingWindow();
    window.dialogs->confirmAnswers << true;
    window.form->OfferRecovery();
    QCOMPARE(window.dialogs->questions.size(), 1);
    const QString question = window.dialogs->questions[0];
    QVERIFY2(question.startsWith("Найдены несохраненные расчеты: «новый» от "),
             qPrintable(question));
    QVERIFY2(question.contains("; «старый» от "), qPrintable(question));
    QVERIFY2(question.contains("Восстановить последний из них, «новый»"), qPrintable(question));
    QCOMPARE(window.form->CalcName(), QString("новый"));
    window.form->Recovery()->Flush();
  }
  // The one not restored is offered to the next window.
  Window next = KeepingWindow();
  next.dialogs->confirmAnswers << true;
  next.form->OfferRecovery();
  QCOMPARE(next.dialogs->questions.size(), 1);
  QVERIFY2(next.dialogs->questions[0].contains("«"), qPrintable(next.dialogs->questions[0]));
}

// A copy that cannot be written is said once in the hint bar, with the
// system's reason, and tried again until it can be; then that it is written
// again. A failed copy leaves no description of a calculation not written.
void RecoveryTest::aCopyThatCannotBeWrittenIsSaidOnce_data() {
  QTest::addColumn<int>("cause");
  QTest::addColumn<QString>("reason");
  QTest::newRow("a file where the folder goes") << 0 << QString("Не удалось создать папку «");
  QTest::newRow("a folder where the calculation goes")
      << 1 << QString("Не удалось сохранить файл «");
  QTest::newRow("no folder at all") << 2 << QString("Не задана папка для копий");
}

void RecoveryTest::aCopyThatCannotBeWrittenIsSaidOnce() {
  QFETCH(int, cause);
  QFETCH(QString, reason);
  const QString blocker = folder_->filePath("blocker");
  QString folder = folder_->filePath("state");
  if (cause == 0) {
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    folder = blocker + "/gascalc";
  }
  if (cause == 2) folder = "";
  Window window = KeepingWindow(folder);
  MainWindow& form = *window.form;
  QSignalSpy lost(form.Recovery(), &RecoveryCopy::Unprotected);
  QSignalSpy back(form.Recovery(), &RecoveryCopy::ProtectedAgain);
  if (cause == 1) QVERIFY(QDir().mkpath(form.Recovery()->CalculationPath()));
  window.dialogs->promptAnswers << "1";
  form.NewCalculation();
  TypeNetwork(form);
  const QString message = texts::RecoveryUnprotected + QString(reason);
  QTRY_VERIFY2(form.Controls().hintBar->Message().startsWith(message),
               qPrintable(form.Controls().hintBar->Message()));
  if (cause != 2) {
    const int error = cause == 0 ? ENOTDIR : EISDIR;
    QVERIFY2(form.Controls().hintBar->Message().endsWith(
                 QString::fromStdString(": " + SystemReason(error) + ".")),
             qPrintable(form.Controls().hintBar->Message()));
  }
  // Typing goes on: tried again each time, said no more.
  for (const char* flow : {"301", "302", "303"}) {
    Door(form).SetCell(ColFlow, 1, flow);
    form.Recovery()->WriteNow();
    form.Recovery()->Flush();
  }
  QCoreApplication::processEvents();
  QCOMPARE(lost.size(), 1);
  QCOMPARE(window.dialogs->errors, QStringList());
  QVERIFY(!QFile::exists(Sibling(form.Recovery()->CalculationPath())));
  if (cause == 2) return;

  // The cause goes: the next try writes the copy, without a change.
  QVERIFY(cause == 0 ? QFile::remove(blocker)
                     : QDir(form.Recovery()->CalculationPath()).removeRecursively());
  QTRY_COMPARE(form.Controls().hintBar->Message(), QString(texts::RecoveryWorksAgain));
  QCOMPARE(lost.size(), 1);
  QCOMPARE(back.size(), 1);
  form.Recovery()->Flush();
  QVERIFY(CopyIsCurrent(form));
  QVERIFY(form.Recovery()->HasCopy());
}

void RecoveryTest::standardFolderFollowsTheEnvironment_data() {
  QTest::addColumn<QByteArray>("state");
  QTest::addColumn<QByteArray>("home");
  QTest::addColumn<QString>("folder");
  QTest::newRow("state home") << QByteArray("/s") << QByteArray("/h") << QString("/s/gascalc");
  QTest::newRow("a relative state home is none")
      << QByteArray("s") << QByteArray("/h") << QString("/h/.local/state/gascalc");
  QTest::newRow("home") << QByteArray() << QByteArray("/h") << QString("/h/.local/state/gascalc");
  // Not the root folder's .local, which is no one's.
  QTest::newRow("neither") << QByteArray() << QByteArray() << QString();
}

void RecoveryTest::standardFolderFollowsTheEnvironment() {
  QFETCH(QByteArray, state);
  QFETCH(QByteArray, home);
  QFETCH(QString, folder);
  EnvironmentVariable stateHome("XDG_STATE_HOME", state.isNull() ? nullptr : state.constData());
  EnvironmentVariable homeFolder("HOME", home.isNull() ? nullptr : home.constData());
  QCOMPARE(RecoveryCopy::StandardFolder(), folder);
}

// What no running window holds and is no whole copy goes at start: a
// calculation without its description, a description without its
// calculation, a save's temporary file; a calculation changed after its
// description was written is moved aside. A running window's files stay.
void RecoveryTest::leftOversAreClearedAtStart() {
  QVERIFY(!CrashedWindow().empty());
  const QString base = CopyBase();
  QVERIFY(!base.isEmpty());
  const auto copyTo = [&](const char* extension, const QString& id) {
    return QFile::copy(base + extension, folder_->filePath(id + extension));
  };
  QVERIFY(copyTo(".dtxt", "7-1-1"));  // no description
  QVERIFY(copyTo(".json", "7-1-2"));  // no calculation
  QVERIFY(QFile::copy(base + ".dtxt", folder_->filePath(".7-1-3.dtxt.Ab12Cd34")));
  QVERIFY(copyTo(".json", "7-1-4"));  // a calculation that is not the one described
  {
    QFile changed(folder_->filePath("7-1-4.dtxt"));
    QVERIFY(changed.open(QIODevice::WriteOnly));
    changed.write(Saved(MainWindow()).c_str());
  }
  Window running = KeepingWindow();
  running.dialogs->promptAnswers << "идет";
  running.form->NewCalculation();
  TypeNetwork(*running.form);
  QTRY_VERIFY(CopyIsCurrent(*running.form));
  const QString runningBase = running.form->Recovery()->CalculationPath().chopped(5);
  const QString runningTemporary =
      folder_->filePath("." + QFileInfo(runningBase).fileName() + ".json.Zz98Yy76");
  QVERIFY(QFile::copy(runningBase + ".json", runningTemporary));

  Window window = KeepingWindow();
  window.dialogs->confirmAnswers << false;
  window.form->OfferRecovery();
  QCOMPARE(window.dialogs->questions.size(), 1);
  QVERIFY2(window.dialogs->questions[0].startsWith("Найден несохраненный расчет «1» от "),
           qPrintable(window.dialogs->questions[0]));
  const QStringList left = Files();
  for (const char* gone : {"7-1-1.dtxt", "7-1-2.json", ".7-1-3.dtxt.Ab12Cd34", "7-1-4.dtxt",
                           "7-1-4.json", "7-1-1.lock", "7-1-2.lock"}) {
    QVERIFY2(!left.contains(gone), qPrintable(gone + QString(" in ") + left.join(", ")));
  }
  QCOMPARE(left.filter(QRegularExpression("^7-1-4\\.damaged-")).size(), 1);
  QVERIFY(running.form->Recovery()->HasCopy());
  QVERIFY(CopyIsCurrent(*running.form));
  QVERIFY(QFile::exists(runningTemporary));
  QVERIFY(QFile::exists(runningBase + ".lock"));
}

// Whatever stands in a copy's place that is no plain file (a pipe, a link to
// a device or to a pipe, a description larger than any the program writes)
// is moved aside unread, and nothing waits for it.
void RecoveryTest::whatIsNoPlainFileIsMovedAsideUnread_data() {
  QTest::addColumn<QString>("extension");
  QTest::addColumn<int>("kind");  // 0 a pipe, 1 a link to /dev/zero, 2 a link to a pipe, 3 huge
  QTest::addColumn<bool>("offered");
  QTest::newRow("description, a pipe") << ".json" << 0 << false;
  QTest::newRow("description, a link to /dev/zero") << ".json" << 1 << false;
  QTest::newRow("description, too large") << ".json" << 3 << false;
  QTest::newRow("calculation, a pipe") << ".dtxt" << 0 << false;
  QTest::newRow("calculation, a link to a pipe") << ".dtxt" << 2 << false;
  QTest::newRow("calculation, a link to /dev/zero") << ".dtxt" << 1 << false;
  // The lock is made anew, and the copy itself is whole.
  QTest::newRow("lock, a pipe") << ".lock" << 0 << true;
  QTest::newRow("lock, a link to /dev/zero") << ".lock" << 1 << true;
}

void RecoveryTest::whatIsNoPlainFileIsMovedAsideUnread() {
  QFETCH(QString, extension);
  QFETCH(int, kind);
  QFETCH(bool, offered);
  QVERIFY(!CrashedWindow().empty());
  const QString base = CopyBase();
  QVERIFY(!base.isEmpty());
  const QString path = base + extension;
  QFile::remove(path);
  const QByteArray native = QFile::encodeName(path);
  const QByteArray pipe = QFile::encodeName(folder_->filePath("pipe"));
  switch (kind) {
    case 0:
      QVERIFY(::mkfifo(native.constData(), 0600) == 0);
      break;
    case 1:
      QVERIFY(::symlink("/dev/zero", native.constData()) == 0);
      break;
    case 2:
      QVERIFY(::mkfifo(pipe.constData(), 0600) == 0);
      QVERIFY(::symlink(pipe.constData(), native.constData()) == 0);
      break;
    case 3: {
      QFile huge(path);
      QVERIFY(huge.open(QIODevice::WriteOnly));
      QVERIFY(huge.resize(kMaxDescriptionBytes + 1));
      break;
    }
  }
  {
    Window window = KeepingWindow();
    window.dialogs->confirmAnswers << false;  // deletes what is offered
    Watchdog watchdog("the offer of left copies");
    window.form->OfferRecovery();
    QCOMPARE(window.dialogs->questions.size(), offered ? 1 : 0);
    QCOMPARE(window.dialogs->errors, QStringList());
    window.form->Recovery()->Flush();
  }
  const QStringList left = Files();
  QVERIFY2(!left.contains(QFileInfo(path).fileName()), qPrintable(left.join(", ")));
  QCOMPARE(left.filter(".damaged-").size(), 1);
  // Nothing of it is offered again.
  Window next = KeepingWindow();
  Watchdog watchdog("the second offer");
  next.form->OfferRecovery();
  QCOMPARE(next.dialogs->questions, QStringList());
}

// The description of the largest table, every other cell empty, under the
// longest name and source, fits the reader's bound and reads back whole.
void RecoveryTest::aDescriptionOfTheLargestTableIsRead() {
  RecoverySnapshot snapshot;
  snapshot.table.SetRowCount(MaxRowCount);
  for (int col = 0; col < ColCount; ++col) {
    for (int row = (col + 1) % 2; row < MaxRowCount; row += 2)
      snapshot.table.SetCell(col, row, "1");
  }
  snapshot.header.name = std::string(kMaxLineBytes + 10, '\x01');
  snapshot.source = QString(kMaxSourceChars, QChar(0x02));
  snapshot.noiseChecked = true;
  const QDateTime written(QDate(2026, 12, 16), QTime(14, 5));
  const QByteArray description = DescribeCopy(snapshot, written, 123456789, 1766000000123456789);
  QVERIFY2(description.size() <= kMaxDescriptionBytes,
           qPrintable(QString::number(description.size())));
  LeftBehindCopy copy;
  QVERIFY(ReadDescription(description, copy));
  QCOMPARE(copy.rows, MaxRowCount);
  QCOMPARE(copy.name, QString(kMaxLineBytes, QChar(0x01)));
  QCOMPARE(copy.source, snapshot.source);
  QCOMPARE(copy.written, written);
  QCOMPARE(copy.calculationSize, 123456789);
  QCOMPARE(copy.calculationModifiedNs, 1766000000123456789);
  QVERIFY(copy.noiseChecked);
  // The blanks that were empty cells are empty again; the others stay.
  CalcTable loaded;
  loaded.SetRowCount(MaxRowCount);
  for (int col = 0; col < ColCount; ++col) {
    for (int row = 0; row < MaxRowCount; ++row) {
      loaded.SetCell(col, row, snapshot.table.Cell(col, row).empty() ? BlankMarker : "1");
    }
  }
  copy.RestoreEmptyCells(loaded);
  for (int col = 0; col < ColCount; ++col) {
    for (int row = 0; row < MaxRowCount; ++row) {
      if (loaded.Cell(col, row) != snapshot.table.Cell(col, row)) {
        QFAIL(qPrintable(QString("column %1, row %2").arg(col).arg(row)));
      }
    }
  }
}

// A calculation of 20,000 branches, every other flow empty, comes back with
// its name, its noise check box and its empty cells.
void RecoveryTest::twentyThousandBranchesComeBack() {
  constexpr int kRows = 20001;
  const auto type = [](MainWindow& form) {
    form.TableModel().Change([](CalcTable& table) {
      table.SetRowCount(kRows);
      for (int row = 1; row < kRows; ++row) {
        table.SetCell(ColNo, row, std::to_string(row));
        table.SetCell(ColStartNode, row, std::to_string(row));
        table.SetCell(ColEndNode, row, std::to_string(row + 1));
        if (row % 2 == 1) table.SetCell(ColFlow, row, "10");
        table.SetCell(ColLength, row, "5");
        table.SetCell(ColMaterial, row, "сталь");
        table.SetCell(ColDiameter, row, "50");
      }
    });
    form.Controls().noiseCheckBox->setChecked(true);
    RunPass(form);
  };
  CalcTable cells;
  const std::string before = CrashedWindow("большая сеть", &cells, type);
  QVERIFY(!before.empty());
  QVERIFY(QFileInfo(CopyBase() + ".json").size() > 0);

  Window window = KeepingWindow();
  window.dialogs->confirmAnswers << true;
  window.form->OfferRecovery();
  QCOMPARE(window.dialogs->questions.size(), 1);
  QVERIFY2(
      window.dialogs->questions[0].startsWith("Найден несохраненный расчет «большая сеть» от "),
      qPrintable(window.dialogs->questions[0]));
  MainWindow& form = *window.form;
  QVERIFY(form.Controls().noiseCheckBox->isChecked());
  QCOMPARE(form.Table().RowCount(), cells.RowCount());
  for (int col = 0; col < ColCount; ++col) {
    for (int row = 0; row < cells.RowCount(); ++row) {
      if (form.Table().Cell(col, row) != cells.Cell(col, row)) {
        QFAIL(qPrintable(QString("column %1, row %2").arg(col).arg(row)));
      }
    }
  }
  QCOMPARE(Saved(form), before);
}

// The folder is made private only where it was made here: one the user made,
// or a link to one, keeps its mode.
void RecoveryTest::onlyAFolderMadeHereIsMadePrivate_data() {
  QTest::addColumn<int>("given");  // 0 none, 1 a folder, 2 a link to a folder
  QTest::addColumn<int>("mode");
  QTest::newRow("made here") << 0 << 0700;
  QTest::newRow("the user's folder") << 1 << 0755;
  QTest::newRow("a link to the user's folder") << 2 << 0755;
}

void RecoveryTest::onlyAFolderMadeHereIsMadePrivate() {
  QFETCH(int, given);
  QFETCH(int, mode);
  const QString target = folder_->filePath("target");
  const QString folder = given == 2 ? folder_->filePath("link") : target;
  if (given > 0) {
    QVERIFY(QDir().mkpath(target));
    QVERIFY(::chmod(QFile::encodeName(target).constData(), 0755) == 0);
  }
  if (given == 2) QVERIFY(QFile::link(target, folder));
  Window window = KeepingWindow(folder + "/");
  window.dialogs->promptAnswers << "1";
  window.form->NewCalculation();
  TypeNetwork(*window.form);
  QTRY_VERIFY(CopyIsCurrent(*window.form));
  QCOMPARE(ModeOf(target), mode);
  if (given == 2) QVERIFY(QFileInfo(folder).isSymLink());
}

// A calculation read from UTF-8 with what Windows-1251 cannot hold is kept
// all the same, in UTF-8, and comes back whole.
void RecoveryTest::whatTheCodePageCannotHoldIsKeptToo() {
  const QString source = SaveNetworkWith(
      folder_->filePath("utf8.dtxt"),
      [](DtxtDocument& document) { document.header.name = "Газопровод Ø100 ул. Мира"; },
      TextEncoding::Utf8);
  {
    Window window = KeepingWindow();
    window.dialogs->openAnswers << source;
    window.form->Load();
    Door(*window.form).SetCell(ColFlow, 1, "310");
    QVERIFY(QTest::qWaitFor(
        [&] { return !CopyBase().isEmpty() && QFile::exists(CopyBase() + ".json"); }));
    window.form->Recovery()->Flush();
    const DtxtDocument copy = LoadDtxtFile(window.form->Recovery()->CalculationPath());
    QCOMPARE(copy.encoding, TextEncoding::Utf8);
    QCOMPARE(copy.header.name, std::string("Газопровод Ø100 ул. Мира"));
    QCOMPARE(copy.table.Cell(ColFlow, 1), std::string_view("310"));
  }
  Window window = KeepingWindow();
  window.dialogs->confirmAnswers << true;
  window.form->OfferRecovery();
  QCOMPARE(window.dialogs->errors, QStringList());
  QCOMPARE(window.form->CalcName(), QString("Газопровод Ø100 ул. Мира"));
  QCOMPARE(window.form->Table().Cell(ColFlow, 1), std::string_view("310"));
}

}  // namespace gascalc::ui

QTEST_MAIN(gascalc::ui::RecoveryTest)
#include "RecoveryTest.moc"
