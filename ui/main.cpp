// gascalc: hydraulic calculation of dead-end gas pipelines.
//
//   gascalc [FILE.dtxt]
//
// A file named on the command line (as the desktop's file manager names it)
// is loaded once the window is up, as "Загрузить" loads it.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

#include "Application.h"
#include "BundledFonts.h"
#include "LicenceWindow.h"
#include "MainWindow.h"
#include "QtTranslations.h"
#include "RecoveryCopy.h"

namespace {

// The program's identity, Qt's texts in Russian and its arguments, for
// either kind of application object.
void SetUp(QTranslator& qtTexts, QCommandLineParser& parser) {
  gascalc::ui::SetUpApplication();
  gascalc::InstallQtRussian(qtTexts);
  gascalc::ui::DescribeArguments(parser);
}

// --help and --version need no window system: answered with a plain core
// application, so they work without a display too.
int AnswerInformation(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QTranslator qtTexts;
  QCommandLineParser parser;
  SetUp(qtTexts, parser);
  parser.parse(QCoreApplication::arguments());  // Qt's own switches are no error here
  if (parser.isSet("version")) parser.showVersion();
  parser.showHelp(0);
}

}  // namespace

int main(int argc, char* argv[]) {
  gascalc::ui::UseUtf8CharacterType();
  {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (gascalc::ui::AsksForInformation(arguments)) return AnswerInformation(argc, argv);
  }

  QApplication app(argc, argv);
  gascalc::LoadFontsBesideProgram();
  QTranslator qtTexts;
  QCommandLineParser parser;
  SetUp(qtTexts, parser);
  parser.process(app);
  if (parser.positionalArguments().size() > 1) {
    std::fputs("gascalc: можно открыть только один файл расчета.\n", stderr);
    return 2;
  }

  gascalc::ui::UseLayoutFonts();
  gascalc::ui::MainWindow window;
  gascalc::ui::LicenceWindow licence;
  window.SetLicenceWindow(&licence);
  window.show();
  window.KeepRecoveryCopies(gascalc::ui::RecoveryCopy::StandardFolder());
  // Once the window is up, so that its frame is known and a question has its
  // parent: first the copies a crash left behind, then the file named.
  const QString file = gascalc::ui::FileArgument(parser, argc, argv);
  QTimer::singleShot(0, &window, [&window, file] {
    window.OfferRecovery();
    if (!file.isEmpty()) window.LoadFromCommandLine(file);
  });
  return QApplication::exec();
}
