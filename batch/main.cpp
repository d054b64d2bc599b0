// gascalc-batch: recalculates a saved calculation without the window.
//
//   gascalc-batch [--noise] [--method program|sp] [--check] [--csv] INPUT.dtxt [OUTPUT]
//   gascalc-batch [--noise] [--method program|sp] [--check] [--pdf REPORT.pdf]
//                 [--dxf SCHEME.dxf] INPUT.dtxt
//
// Loads INPUT with the checks of the window's load, puts the law of its
// category in force, runs the pass (by the method its settings name, or the
// one --method gives) and the propagation that ticking the noise check box
// runs, appends the row that the next repaint would, and writes the result as
// a calculation file (or CSV) to OUTPUT or standard output. Where the file
// sets a pressure the dead ends must keep, the verdict goes to standard error.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QtGlobal>

#include <memory>
#include <string>
#include <string_view>

#include "BundledFonts.h"
#include "CalculationSettings.h"
#include "Console.h"
#include "NativePath.h"
#include "QtTranslations.h"
#include "RunBatch.h"
#include "Version.h"
#include "VisibleText.h"

namespace {

using gascalc::batch::Options;
using gascalc::batch::PrintError;

constexpr const char* kDescription =
    "\nПересчитывает сохраненный расчет тупикового газопровода без окна программы:\n"
    "загружает файл ВХОД.dtxt с теми же проверками, что и команда «Загрузить»,\n"
    "рассчитывает давления по категории из файла и записывает расчет в ВЫХОД\n"
    "(или на стандартный вывод, если ВЫХОД не задан или равен «-»).\n"
    "\n"
    "Методика расчета и свойства газа берутся из настроек расчета в конце файла\n"
    "(блок «[gascalc]»); без них расчет ведется по методике программы. --method\n"
    "задает методику вместо указанной в файле, и она записывается в ВЫХОД.\n"
    "Если в настройках расчета задано требуемое давление в тупиковых узлах,\n"
    "вывод проверки пишется в стандартный поток ошибок.\n"
    "\n"
    "С --pdf пишется отчет о расчете для печати (PDF, листы А4 и А3), с --dxf —\n"
    "расчетная схема для программ САПР (DXF); дисплей для них не нужен.\n"
    "\n"
    "Код возврата: 0 — расчет записан; 1 — файл не прочитан, не прошел проверки,\n"
    "расчет не выполнен или результат не записан (выходные файлы при этом\n"
    "не создаются и не меняются); 2 — неверные аргументы; 3 — с --check: требуемое\n"
    "давление не обеспечено или не задано (расчет при этом записан).";

// The values of --method: the texts the file's settings name a method by.
const QString kProgramMethodArgument = QString::fromUtf8(gascalc::kProgramMethodText);
const QString kRefinedMethodArgument = QString::fromUtf8(gascalc::kRefinedMethodText);

// Returns the exit status to stop with, or -1 to go on.
int ParseArguments(const QStringList& arguments, Options& options) {
  QCommandLineParser parser;
  parser.setApplicationDescription(kDescription);
  // The help of our own options only: Qt's options do not reach the batch.
  const QCommandLineOption help(QStringList{"h", "help"}, "Показать эту справку.");
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption noise("noise", "Вести расчет с учетом степени шума.");
  const QCommandLineOption csv(
      "csv", "Записать таблицу в CSV (UTF-8, разделитель «;») вместо файла расчета.");
  const QCommandLineOption allowShort(
      "allow-short",
      "Пересчитать и оборванный файл, в котором не хватает строк таблицы (их ячейки пусты).");
  const QCommandLineOption pdf(
      "pdf",
      "Записать вместо файла расчета отчет о расчете в PDF (листы А4 и А3) в файл ОТЧЕТ.pdf.",
      "ОТЧЕТ.pdf");
  const QCommandLineOption dxf(
      "dxf", "Записать вместо файла расчета расчетную схему в DXF (R12) в файл СХЕМА.dxf.",
      "СХЕМА.dxf");
  const QCommandLineOption method(
      "method",
      "Вести расчет по методике МЕТОДИКА вместо указанной в файле: program — методика "
      "программы, sp — методика СП 42-101-2003 (уточненная).",
      "МЕТОДИКА");
  const QCommandLineOption check(
      "check",
      "Завершиться с кодом 3, если требуемое давление в тупиковых узлах не обеспечено или "
      "не задано в настройках расчета.");
  parser.addOptions({help, noise, method, check, csv, allowShort, pdf, dxf});
  parser.addPositionalArgument("ВХОД.dtxt", "Файл расчета, который пересчитать.");
  parser.addPositionalArgument("ВЫХОД", "Куда записать расчет; «-» — стандартный вывод.",
                               "[ВЫХОД]");

  QString error;
  const bool parsed = parser.parse(arguments);
  const QStringList given = parser.optionNames();
  QString repeated;
  for (const QString& name : given) {
    if (given.count(name) > 1) repeated = name;
  }
  if (!parsed) {
    // An argument is outside input: quoted like any other.
    const QStringList unknown = parser.unknownOptionNames();
    error = unknown.isEmpty()
                ? parser.errorText()
                : QString::fromStdString(
                      "неизвестный параметр " +
                      gascalc::Quoted(gascalc::NativePath(unknown.front()).toStdString()) + ".");
  } else if (parser.isSet(help)) {
    gascalc::batch::WriteText(stdout, parser.helpText().toStdString());
    return 0;
  } else if (parser.isSet(version)) {
    parser.showVersion();
  } else if (!repeated.isEmpty()) {
    error = QString::fromStdString("параметр " + gascalc::Quoted(repeated.toStdString()) +
                                   " задан больше одного раза.");
  } else if (parser.positionalArguments().isEmpty()) {
    error = "не задан входной файл.";
  } else if (parser.positionalArguments().size() >
             (parser.isSet(pdf) || parser.isSet(dxf) ? 1 : 2)) {
    error = "лишние аргументы.";
  } else if (parser.isSet(pdf) && parser.value(pdf).isEmpty()) {
    error = "после --pdf нужно имя файла отчета.";
  } else if (parser.isSet(dxf) && parser.value(dxf).isEmpty()) {
    error = "после --dxf нужно имя файла схемы.";
  } else if (parser.isSet(pdf) && parser.isSet(dxf) && parser.value(pdf) == parser.value(dxf)) {
    error = "отчет и схема не могут быть записаны в один файл.";
  } else if (parser.isSet(method) && parser.value(method) != kProgramMethodArgument &&
             parser.value(method) != kRefinedMethodArgument) {
    error = QString::fromStdString(
        "после --method нужна методика «program» или «sp», а задано " +
        gascalc::Quoted(gascalc::NativePath(parser.value(method)).toStdString()) + ".");
  } else if ((parser.isSet(pdf) || parser.isSet(dxf)) && parser.isSet(csv)) {
    error = QString(parser.isSet(pdf) ? "--pdf" : "--dxf") + " и --csv вместе не задаются.";
  }
  if (!error.isEmpty()) {
    PrintError(error.toStdString());
    gascalc::batch::WriteText(stderr, parser.helpText().toStdString());
    return 2;
  }
  options.noise = parser.isSet(noise);
  options.csv = parser.isSet(csv);
  options.allowShort = parser.isSet(allowShort);
  options.check = parser.isSet(check);
  if (parser.isSet(method)) {
    options.method = parser.value(method) == kRefinedMethodArgument ? gascalc::CalcMethod::Refined
                                                                    : gascalc::CalcMethod::Program;
  }
  options.pdf = parser.value(pdf);
  options.dxf = parser.value(dxf);
  const QStringList files = parser.positionalArguments();
  options.input = files[0];
  if (files.size() == 2) options.output = files[1];
  return -1;
}

// A report or a scheme needs fonts, and so the GUI library, though never a
// display.
bool AsksForReport(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") break;
    for (const std::string_view option : {"--pdf", "--dxf"}) {
      if (argument == option || (argument.starts_with(option) && argument[option.size()] == '=')) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  gascalc::batch::EndSavesOnInterrupt();
  gascalc::batch::UseBinaryStandardOutput();
  // Qt is made from a fixed argument list: the user's arguments are the
  // batch's alone, and no Qt option (-platform, -reverse) is taken from them.
  static int qtArgc = 1;
  static char qtName[] = "gascalc-batch";
  static char* qtArgv[] = {qtName, nullptr};
  // The batch's standard error carries its own messages only.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  std::unique_ptr<QCoreApplication> app;
  if (AsksForReport(argc, argv)) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
    gascalc::LoadFontsBesideProgram();
  } else {
    app = std::make_unique<QCoreApplication>(qtArgc, qtArgv);
  }
  QCoreApplication::setApplicationName("gascalc-batch");
  QCoreApplication::setApplicationVersion(gascalc::kVersion);
  QTranslator qtTexts;  // Qt's own words of the help, in Russian
  gascalc::InstallQtRussian(qtTexts);
  const QStringList arguments = gascalc::batch::CommandLineArguments(argc, argv);
  Options options;
  if (const int status = ParseArguments(arguments, options); status >= 0) {
    return status;
  }
  return gascalc::batch::RunBatch(options);
}
