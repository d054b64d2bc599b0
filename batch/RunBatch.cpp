#include "RunBatch.h"

#include <QBuffer>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QIODevice>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CalcError.h"
#include "CalculationFigures.h"
#include "CalculationScheme.h"
#include "Console.h"
#include "Cp1251Substitutes.h"
#include "CsvExport.h"
#include "DtxtCodec.h"
#include "DtxtFile.h"
#include "PressureCheck.h"
#include "Report.h"
#include "SafeSave.h"
#include "SystemErrors.h"
#include "TieInPressure.h"
#include "UnknownMaterials.h"
#include "VisibleText.h"

namespace gascalc::batch {
namespace {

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
  PageProgress() : shown_(StandardErrorIsTerminal()) { clock_.start(); }
  ~PageProgress() { End(); }
  // Ends the line, before anything else is said on standard error.
  void End() {
    if (drawn_) WriteText(stderr, "\n");
    drawn_ = false;
  }
  bool operator()(int done, int pages) {
    if (shown_ && (done == pages || clock_.elapsed() >= 250)) {
      WriteText(stderr,
                "\rотчет: страница " + std::to_string(done) + " из " + std::to_string(pages));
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

}  // namespace

int RunBatch(const Options& options) {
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

}  // namespace gascalc::batch
