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
#include <QBuffer>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QtGlobal>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CalcError.h"
#include "CalculationFigures.h"
#include "CalculationScheme.h"
#include "Cp1251Substitutes.h"
#include "CsvExport.h"
#include "DtxtCodec.h"
#include "DtxtFile.h"
#include "PressureCheck.h"
#include "QtTranslations.h"
#include "Report.h"
#include "SafeSave.h"
#include "SystemErrors.h"
#include "TieInPressure.h"
#include "UnknownMaterials.h"
#include "Version.h"
#include "VisibleText.h"

namespace {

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

struct Options {
  bool noise = false;
  bool csv = false;
  bool allowShort = false;
  bool check = false;  // the exit status tells whether the required pressure is kept
  std::optional<gascalc::CalcMethod> method;  // over the one the file names
  QString pdf;                                // the report's file, when one is asked for
  QString dxf;                                // the scheme's file, when one is asked for
  QString input;
  QString output;  // empty or "-": standard output
};

void PrintError(const std::string& message) {
  std::fprintf(stderr, "gascalc-batch: %s\n", message.c_str());
}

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
    std::fputs(parser.helpText().toUtf8().constData(), stdout);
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
    std::fputs(parser.helpText().toUtf8().constData(), stderr);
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

// Whether two names lead to one file: the same name, or links to it.
bool SameFile(const QString& first, const QString& second) {
  struct stat a {};
  struct stat b {};
  return ::stat(gascalc::NativePath(first).constData(), &a) == 0 &&
         ::stat(gascalc::NativePath(second).constData(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

bool ToStandardOutput(const QString& output) {
  return output.isEmpty() || output == "-";
}

// An output of the batch: where it goes and what streams into it.
struct Output {
  QString path;  // empty or "-": standard output
  std::function<void(QIODevice&)> write;
  // Onto standard output as it is made (the report, which may be large);
  // else made whole first, so that a text that cannot be written stops the
  // batch before anything is written.
  bool streamed = false;
};

bool WriteStandardOutput(const Output& output) {
  if (output.streamed) {
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly) || (output.write(out), !out.flush()) ||
        out.error() != QFileDevice::NoError) {
      PrintError("не удалось записать результат на стандартный вывод.");
      return false;
    }
    return true;
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  output.write(buffer);
  errno = 0;
  const auto size = static_cast<std::size_t>(bytes.size());
  const bool written = std::fwrite(bytes.constData(), 1, size, stdout) == size;
  if (!written || std::fflush(stdout) != 0) {
    PrintError("не удалось записать результат на стандартный вывод: " +
               gascalc::SystemReason(errno) + ".");
    return false;
  }
  return true;
}

// Writes every output, or, where one cannot be written, changes none of the
// files: each is made whole in its temporary file first, and they are put
// in place only once all are made. A file that must be written in place
// (its folder allows no new file) is written last, so that only a failure
// there can leave the others written. False after saying why; what a writer
// throws goes on, and the files stay as they were.
bool WriteOutputs(const std::vector<Output>& outputs) {
  try {
    std::vector<gascalc::PreparedSave> saves;
    for (const Output& output : outputs) {
      if (!ToStandardOutput(output.path)) {
        saves.push_back(gascalc::PrepareSave(output.path, output.write));
      }
    }
    for (const Output& output : outputs) {
      if (ToStandardOutput(output.path) && !WriteStandardOutput(output)) return false;
    }
    std::stable_partition(saves.begin(), saves.end(),
                          [](const gascalc::PreparedSave& save) { return !save.WritesInPlace(); });
    for (gascalc::PreparedSave& save : saves) save.Commit();
  } catch (const gascalc::FileError& error) {
    PrintError(error.what());
    return false;
  }
  return true;
}

// The pages done so far on standard error, when a person watches it: a line
// that rewrites itself a few times a second, and ends when the report does.
class PageProgress {
 public:
  PageProgress() : shown_(::isatty(STDERR_FILENO) == 1) { clock_.start(); }
  ~PageProgress() { End(); }
  // Ends the line, before anything else is said on standard error.
  void End() {
    if (drawn_) std::fputs("\n", stderr);
    drawn_ = false;
  }
  bool operator()(int done, int pages) {
    if (shown_ && (done == pages || clock_.elapsed() >= 250)) {
      std::fprintf(stderr, "\rотчет: страница %d из %d", done, pages);
      std::fflush(stderr);
      drawn_ = true;
      clock_.restart();
    }
    return true;
  }

 private:
  bool shown_;
  bool drawn_ = false;
  QElapsedTimer clock_;
};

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

// A signal that ends the batch (Ctrl-C, a kill, the terminal closed) while
// it saves takes its temporary files with it, the half-written one and those
// that wait to be put in place, then ends the batch as it would have.
void EndBySignal(int signal) {
  gascalc::RemovePendingTemporaryFiles();
  std::raise(signal);  // the handler was reset: the signal's own ending
}

void EndSavesBySignal() {
  gascalc::TrackTemporaryFiles();  // the batch saves on its one thread
  struct sigaction action {};
  action.sa_handler = EndBySignal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

}  // namespace

int main(int argc, char* argv[]) {
  EndSavesBySignal();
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
  } else {
    app = std::make_unique<QCoreApplication>(qtArgc, qtArgv);
  }
  QCoreApplication::setApplicationName("gascalc-batch");
  QCoreApplication::setApplicationVersion(gascalc::kVersion);
  QTranslator qtTexts;  // Qt's own words of the help, in Russian
  gascalc::InstallQtRussian(qtTexts);
  // Names are bytes: each argument keeps its bytes, UTF-8 or not.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << gascalc::PathFromNative(argv[i]);
  Options options;
  if (const int status = ParseArguments(arguments, options); status >= 0) {
    return status;
  }
  // A report or a table written over the calculation it comes from would
  // destroy it; a calculation file written over its own input is a save.
  QStringList reports = {options.pdf, options.dxf};
  if (options.csv) reports << options.output;
  for (const QString& report : reports) {
    if (!report.isEmpty() && report != "-" && SameFile(report, options.input)) {
      PrintError("файл " + gascalc::QuotedFileName(report) +
                 " — это входной файл расчета; запись в него уничтожила бы расчет. Задайте "
                 "другое имя.");
      return 2;
    }
  }
  // Two outputs that are one file would leave only the one written last.
  if (!options.pdf.isEmpty() && !options.dxf.isEmpty() && options.pdf != "-" &&
      options.dxf != "-" && gascalc::SavesToOneFile(options.pdf, options.dxf)) {
    PrintError("отчет " + gascalc::QuotedFileName(options.pdf) + " и схема " +
               gascalc::QuotedFileName(options.dxf) +
               " — один и тот же файл; записать их в один файл нельзя. Задайте другие имена.");
    return 2;
  }

  try {
    gascalc::DtxtDocument document = gascalc::LoadDtxtFile(options.input);
    const std::string file = gascalc::QuotedFileName(options.input);
    // A calculation read from UTF-8 that the file's code page cannot hold
    // is written back in UTF-8, as it came, rather than not at all.
    gascalc::TextEncoding outputEncoding = gascalc::TextEncoding::Cp1251;
    if (document.encoding == gascalc::TextEncoding::Utf8) {
      PrintError(gascalc::Utf8FileMessage(options.input));
      const gascalc::UnwritableCharacters unwritable =
          gascalc::FindUnwritableCharacters(document.header, document.table, document.settings);
      if (!unwritable.found.empty()) {
        outputEncoding = gascalc::TextEncoding::Utf8;
        if (!options.csv && options.pdf.isEmpty() && options.dxf.isEmpty()) {
          PrintError("файл " + file + ": символов " + unwritable.List() +
                     " нет в кодировке Windows-1251; расчет записан в UTF-8, как был прочитан.");
        }
      }
    }
    if (const auto disagreement =
            gascalc::TieInDisagreementMessage(file, document.header, document.table)) {
      PrintError(*disagreement);
    }
    if (document.missingCellLines > 0) {
      const std::string message =
          gascalc::ShortFileMessage(options.input, document.missingCellLines);
      if (!options.allowShort) {
        PrintError(
            message +
            " Расчет не выполнен; чтобы все же пересчитать такой файл, задайте --allow-short.");
        return 1;
      }
      PrintError(message);
    }
    // The method given over the file's is written into what is saved.
    if (options.method) document.settings.SetMethod(*options.method);
    const gascalc::PassSettings pass =
        document.settings.ForPass(document.header.Category(), options.noise);
    if (pass.method != gascalc::CalcMethod::Program) {
      PrintError("методика: " + gascalc::Quoted(gascalc::MethodName(pass.method)));
    }
    try {
      gascalc::RecalculateLoaded(document.table, pass);
    } catch (const gascalc::CalcError& error) {
      PrintError("файл " + file + ": расчет не выполнен. " + error.what());
      return 1;
    }
    if (const auto note = gascalc::UnknownMaterialNote(document.table)) {
      PrintError("файл " + file + ": " + *note);
    }
    const gascalc::ReportHeader report{document.header, options.noise, QDate::currentDate(),
                                       document.settings, gascalc::LoadDocumentSigners()};
    bool checkFailed = false;
    if (const gascalc::PressureRequirement requirement = report.Requirement();
        requirement.Any() || options.check) {
      const gascalc::CalculationFigures figures(document.table, pass);
      const gascalc::PressureVerdict verdict = gascalc::CheckPressures(figures, requirement);
      PrintError("проверка: " + gascalc::VerdictText(verdict, figures));
      checkFailed = !verdict.Met();
    }
    PageProgress progress;
    std::vector<Output> outputs;
    // The scheme before the report, whose writing is the longer: a scheme
    // that cannot be written stops the batch before it.
    if (!options.dxf.isEmpty()) {
      // Streamed, so that a scheme of hundreds of megabytes is never held whole.
      outputs.push_back({options.dxf, [&](QIODevice& out) {
                           gascalc::WriteCalculationSchemeDxf(report, document.table, out);
                         }});
    }
    if (!options.pdf.isEmpty()) {
      outputs.push_back({options.pdf,
                         [&](QIODevice& out) {
                           gascalc::WriteReportPdf(report, document.table, out, std::ref(progress));
                           progress.End();
                         },
                         true});
    }
    if (outputs.empty()) {
      outputs.push_back({options.output, [&](QIODevice& out) {
                           if (options.csv) {
                             const std::string csv = gascalc::CalculationToCsv(
                                 document.header, document.table, document.settings);
                             out.write(csv.data(), static_cast<qint64>(csv.size()));
                             return;
                           }
                           // Streamed into the file, so that the calculation is not held twice.
                           gascalc::EncodeDtxt(
                               document.header, document.table,
                               [&](std::string_view piece) {
                                 out.write(piece.data(), static_cast<qint64>(piece.size()));
                               },
                               outputEncoding, document.settings);
                         }});
    }
    const bool written = WriteOutputs(outputs);
    progress.End();
    if (!written) return 1;
    return options.check && checkFailed ? 3 : 0;
  } catch (const gascalc::FileError& error) {
    PrintError(error.what());
    return 1;
  } catch (const gascalc::DtxtError& error) {
    PrintError(error.what());
    return 1;
  }
}
