// The main menu and the help: captions and accelerators, the clock, the
// messages, the licence window, and what the desktop sees of the program.
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include "AppTexts.h"
#include "Application.h"
#include "LicenceWindow.h"
#include "MainWindow.h"
#include "MenuAccelerators.h"
#include "QtTranslations.h"
#include "StatusPanels.h"
#include "TestData.h"
#include "WindowFixture.h"

namespace gascalc::ui {

// Checks what a user meets around the calculation itself: menu captions and their accelerator
// letters, the status bar clock, message boxes, the licence window, and the application-wide
// identity and Russian texts. The window tests build a fresh window with MakeWindow, trigger its
// actions directly and then read the outcome from its controls or from the texts its dialogs
// object has recorded. Accelerators are tested twice, once on the live menus and once as plain
// caption lists given to WithAccelerators. The last two tests work on the application object, not
// on a window.
class MainWindowMenusTest : public QObject {
  Q_OBJECT

 private slots:
  void menuTree();
  // Not a test of its own: Qt Test calls it to fill the table, then runs menuAccelerators once for
  // each row.
  void menuAccelerators_data();
  void menuAccelerators();
  void clockAndMessages();
  void licenceWindow();
  void applicationIdentity();
  void qtSpeaksRussian();
};

void MainWindowMenusTest::menuTree() {
  Window window = MakeWindow();
  MainWindow& form = *window.form;
  // Each menu's captions, and the letters its accelerators picked: one for
  // every caption, none twice.
  const auto captions = [](const QList<QAction*>& actions) {
    QStringList shown;
    QSet<QChar> letters;
    for (QAction* action : actions) {
      const QString text = action->text();
      shown << CaptionOf(text);
      const qsizetype mark = text.indexOf('&');
      // Lower case makes "Ф" and "ф" one letter, as an accelerator ignores case.
      if (mark >= 0 && mark + 1 < text.size()) letters.insert(text[mark + 1].toLower());
    }
    // The set drops repeats, so a caption without a mark or with a letter already used leaves
    // fewer letters than captions. The one-entry list returned then fails the caller's comparison.
    return shown.size() == letters.size() ? shown : QStringList{"accelerators not distinct"};
  };
  QCOMPARE(captions(form.menuBar()->actions()), QStringList({"Файл", "Помощь", "Убрать легенду"}));
  QCOMPARE(captions(form.Controls().fileMenu->menu()->actions()),
           QStringList({"Новый расчет", "Сохранить как", "Загрузить", "Печать расчетной таблицы",
                        "Параметры расчета…", "Выйти из программы (без сохранения)"}));
  // The parameters come after the file's commands, which keep their letters.
  QCOMPARE(form.Controls().printAction->text(), QString("&Печать расчетной таблицы"));
  QCOMPARE(form.Controls().exitAction->text(), QString("&Выйти из программы (без сохранения)"));
  QCOMPARE(
      captions(form.Controls().helpMenu->menu()->actions()),
      QStringList({"Сведения о программе", "Методическое пособие", "ЛИЦЕНЗИОННОЕ СОГЛАШЕНИЕ "}));
  // The new caption starts with "П", which "Помощь" already uses, so the letters have to be picked
  // again when the caption changes, not only when the menu is built.
  form.Controls().legendAction->trigger();
  QCOMPARE(captions(form.menuBar()->actions()),
           QStringList({"Файл", "Помощь", "Показать Легенду"}));
  // The one shortcut: the parameters dialog's.
  for (QAction* action : form.findChildren<QAction*>()) {
    QCOMPARE(action->shortcut(),
             action == form.Controls().parametersAction ? QKeySequence("Ctrl+R") : QKeySequence());
    QVERIFY(!action->isSeparator());
  }
}

void MainWindowMenusTest::menuAccelerators_data() {
  QTest::addColumn<QStringList>("captions");
  QTest::addColumn<QStringList>("marked");
  QTest::newRow("first letters") << QStringList{"Файл", "Помощь", "Убрать легенду"}
                                 << QStringList{"&Файл", "&Помощь", "&Убрать легенду"};
  QTest::newRow("next word's first letter") << QStringList{"Файл", "Помощь", "Показать Легенду"}
                                            << QStringList{"&Файл", "&Помощь", "Показать &Легенду"};
  // "Файл" takes "ф", so "фаза" falls back to its "а". "Ф" has no other letter to offer and stays
  // unmarked.
  QTest::newRow("any free letter, case ignored")
      << QStringList{"Файл", "фаза", "Ф"} << QStringList{"&Файл", "ф&аза", "Ф"};
  QTest::newRow("digits and signs are never marked")
      << QStringList{"1 (а)", "- 2"} << QStringList{"1 (&а)", "- 2"};
  // A literal ampersand is doubled, since a single one marks a letter. "Q&A" finds "Q" taken and
  // becomes "Q&&&A": two signs for the shown ampersand, the third marking "A".
  QTest::newRow("an ampersand shows as itself")
      << QStringList{"Q & A", "Q&A"} << QStringList{"&Q && A", "Q&&&A"};
}

void MainWindowMenusTest::menuAccelerators() {
  QFETCH(QStringList, captions);
  QFETCH(QStringList, marked);
  QCOMPARE(WithAccelerators(captions), marked);
  QStringList back;
  // Removing the marks must give the caption back exactly, doubled ampersands included: "Q&&&A"
  // returns to "Q&A".
  for (const QString& text : marked) back << CaptionOf(text);
  QCOMPARE(back, captions);
}

void MainWindowMenusTest::clockAndMessages() {
  Window window = MakeWindow();
  MainWindow& form = *window.form;
  QVERIFY(form.Controls().clockTimer->isActive());
  QCOMPARE(form.Controls().clockTimer->interval(), 1000);
  // Taken before the wait, so that a run passing midnight still matches: the panel may show this
  // date or the one current at the check.
  const QDate before = QDate::currentDate();
  QTRY_VERIFY(form.Controls().statusBar->PanelText(3) != "Дата");  // the clock's first tick
  const QString date = form.Controls().statusBar->PanelText(3);
  QVERIFY2(
      date == before.toString("dd.MM.yyyy") || date == QDate::currentDate().toString("dd.MM.yyyy"),
      qPrintable(date));
  // The locale's long format less its time zone: hours, minutes, seconds.
  const QString time = form.Controls().statusBar->PanelText(2);
  // Separators are left to the locale and the hour may have one digit, so "9:05:07" and "09.05.07"
  // both match. Anything after the seconds fails.
  QVERIFY2(QRegularExpression("^\\d{1,2}\\D\\d{2}\\D\\d{2}$").match(time).hasMatch(),
           qPrintable(time));

  // No calculation is open, so printing gives a message and no report. The order of these three
  // calls fixes the message indexes below.
  form.PrintReport();
  form.Controls().methodNoteAction->trigger();
  form.Controls().aboutAction->trigger();
  QCOMPARE(window.dialogs->messages.size(), 3);
  QCOMPARE(window.dialogs->messages[0],
           QString("Нет открытого расчета: печатать нечего. Начните новый расчет или загрузите "
                   "сохраненный."));
  QCOMPARE(window.dialogs->reports, QStringList());
  QCOMPARE(window.dialogs->messages[1],
           QString("Программа написана на базе методики СП 42-101-2003 с незначительными "
                   "изменениями"));
  QVERIFY(window.dialogs->messages[2].endsWith(texts::SiteUrl));
}

void MainWindowMenusTest::licenceWindow() {
  Window window = MakeWindow();
  MainWindow& form = *window.form;
  LicenceWindow form3;
  form.SetLicenceWindow(&form3);
  QVERIFY(form3.isHidden());
  QCOMPARE(form3.windowTitle(), QString("ЛИЦЕНЗИОННОЕ СОГЛАШЕНИЕ КОНЕЧНОГО ПОЛЬЗОВАТЕЛЯ"));
  // split keeps empty parts, so blank lines count towards the 28 and the indexes follow the text
  // as laid out.
  const QStringList lines = form3.LicenceText()->toPlainText().split('\n');
  QCOMPARE(lines.size(), 28);
  QCOMPARE(lines[0], QString());
  QCOMPARE(lines[1], QString("ЛИЦЕНЗИОННОЕ СОГЛАШЕНИЕ КОНЕЧНОГО ПОЛЬЗОВАТЕЛЯ"));
  QCOMPARE(lines[3], QString("Лицензионное соглашение на Программное обеспечение."));
  QCOMPARE(lines[5], QString("Лицензия на использование и дистрибуцию."));
  int withText = 0;
  for (const QString& line : lines) withText += !line.isEmpty();
  QCOMPARE(withText, 14);
  // These numbers count from 1, hence the line - 1 below; 28 is the last line.
  for (int line : {8, 20, 22, 27, 28}) {
    QVERIFY2(lines[line - 1].contains(".example.org"), qPrintable(lines[line - 1]));
  }
  QVERIFY(!lines[15].endsWith('.'));
  // The installer's licence page says the same.
  {
    QFile installer(QString::fromStdString(testing::TestDataFolder()) +
                    "/../../dist/windows/licence.txt");
    QVERIFY(installer.open(QIODevice::ReadOnly));
    // The file is opened without text mode, so its bytes are compared as they are: a CRLF line end
    // or a missing final newline fails.
    QCOMPARE(QString::fromUtf8(installer.readAll()), LicenceAgreementText() + "\n");
  }

  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  form.Controls().licenceAction->trigger();
  QVERIFY(form3.isVisible());
  QVERIFY(!form3.isModal());
  // A note typed into the text shows whether reopening brings back the same window. It must
  // survive the close, and the heading must still occur once, so showing the window does not fill
  // the text again.
  form3.LicenceText()->appendPlainText("заметка");
  form3.close();
  QVERIFY(form3.isHidden());
  QVERIFY(form.isVisible());  // closing it leaves the main window alone
  QCOMPARE(window.dialogs->questions.size(), 0);
  form.Controls().licenceAction->trigger();
  QVERIFY(form3.isVisible());
  QVERIFY(form3.LicenceText()->toPlainText().endsWith("заметка"));
  QCOMPARE(
      form3.LicenceText()->toPlainText().count("ЛИЦЕНЗИОННОЕ СОГЛАШЕНИЕ КОНЕЧНОГО ПОЛЬЗОВАТЕЛЯ"),
      1);
  QCOMPARE(form3.size(), QSize(650, 600));
  // Maximizing must not change the size. The text field keeps its own height of 1000, more than
  // the window's 600.
  form3.showMaximized();
  QCOMPARE(form3.size(), QSize(650, 600));
  QCOMPARE(form3.LicenceText()->size(), QSize(650, 1000));
}

// What the desktop sees of the program, and the face its menus and dialogs
// get on a machine with only the project's fonts.
void MainWindowMenusTest::applicationIdentity() {
  // QTEST_MAIN creates a bare QApplication, so the program's version, desktop name, icon and font
  // have to be set up here first.
  SetUpApplication();
  QCOMPARE(QCoreApplication::applicationVersion(), QString("1.0.0"));
  QCOMPARE(QGuiApplication::desktopFileName(), QString("gascalc"));
  const QPixmap icon = QGuiApplication::windowIcon().pixmap(32, 32);
  QVERIFY2(!icon.isNull(), "the SVG icon is not drawn: is the SVG image plugin there?");
  // One pixel near the top, halfway across, shows that the icon was really painted and not left
  // blank.
  QCOMPARE(icon.toImage().pixelColor(16, 3), QColor("#1f4e79"));

  // QFontInfo describes the face actually found, not the one asked for, so a fallback to a
  // fixed-pitch font is noticed.
  const QFontInfo interfaceFace(QApplication::font());
  QVERIFY2(!interfaceFace.fixedPitch(), qPrintable(interfaceFace.family()));
}

void MainWindowMenusTest::qtSpeaksRussian() {
  QTranslator translator;
  QVERIFY(InstallQtRussian(translator));
  // translate returns the source text when it finds no translation, so a wrong context or a
  // missing "&" would show up here as English.
  QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString("&Да"));
  QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&No"), QString("&Нет"));
  QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Отмена"));
  // An installed translator serves the whole application, so it is taken out before the local
  // object goes.
  QCoreApplication::removeTranslator(&translator);
}

}  // namespace gascalc::ui

// The Q_OBJECT class is defined in a .cpp file, so the moc output is included after it, where the
// class is already known.
QTEST_MAIN(gascalc::ui::MainWindowMenusTest)
#include "MainWindowMenusTest.moc"
