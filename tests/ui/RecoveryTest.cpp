// The recovery copy: written after changes, removed when not needed, and
// offered back after a window went without being closed, as a crash leaves it.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <string>

#include "DtxtCodec.h"
#include "DtxtFile.h"
#include "RecoveryCopy.h"
#include "WindowFixture.h"

namespace gascalc::ui {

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

 private:
  // A window that keeps its copies in this test's folder, written quickly.
  Window KeepingWindow() {
    Window window = MakeWindow();
    window.form->KeepRecoveryCopies(folder_->path(), {.idleMs = 20, .longestMs = 200});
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
    return QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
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
  std::string CrashedWindow(const QString& name = "1", CalcTable* cells = nullptr) {
    Window window = KeepingWindow();
    window.dialogs->promptAnswers << name;
    window.form->NewCalculation();
    ChooseCategory(*window.form, 0);
    window.form->Controls().tieInEdit->setText("0,6");
    TypeNetwork(*window.form);
    // Shown, as the user sees it: the paint grows the table as it does then.
    window.form->show();
    if (!QTest::qWaitForWindowExposed(window.form.get())) return {};
    if (!QTest::qWaitFor([&] { return CopyIsCurrent(*window.form); })) return {};
    if (cells) *cells = window.form->Table();
    return Saved(*window.form);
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
    QFile file(copy);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\0damaged", 8));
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

}  // namespace gascalc::ui

QTEST_MAIN(gascalc::ui::RecoveryTest)
#include "RecoveryTest.moc"
