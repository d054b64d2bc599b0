// gascalc-batch: recalculates a saved calculation without the window.
//
//   gascalc-batch [--noise] [--csv] INPUT.dtxt [OUTPUT]
//
// Loads INPUT with the checks of the window's load, puts the law of its
// category in force, runs the pass and the propagation that ticking the noise
// check box runs, appends the row that the next repaint would, and writes the
// result as a calculation file (or CSV) to OUTPUT or standard output.
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <string>

#include "CalcError.h"
#include "CsvExport.h"
#include "DtxtCodec.h"
#include "DtxtFile.h"

namespace {

constexpr const char* kUsage =
    "Использование: gascalc-batch [--noise] [--csv] ВХОД.dtxt [ВЫХОД]\n"
    "\n"
    "Пересчитывает сохраненный расчет тупикового газопровода без окна программы:\n"
    "загружает файл ВХОД.dtxt с теми же проверками, что и команда «Загрузить»,\n"
    "рассчитывает давления по категории из файла и записывает расчет в ВЫХОД\n"
    "(или на стандартный вывод, если ВЫХОД не задан или равен «-»).\n"
    "\n"
    "  --noise   вести расчет с учетом степени шума\n"
    "  --csv     записать таблицу в CSV (UTF-8, разделитель «;») вместо файла расчета\n"
    "  --help    показать эту справку\n"
    "\n"
    "Код возврата: 0 — расчет записан; 1 — файл не прочитан, не прошел проверки\n"
    "или расчет не выполнен (ВЫХОД при этом не создается и не меняется);\n"
    "2 — неверные аргументы.\n";

struct Options {
  bool noise = false;
  bool csv = false;
  QString input;
  QString output;  // empty or "-": standard output
};

void PrintError(const std::string& message) {
  std::fprintf(stderr, "gascalc-batch: %s\n", message.c_str());
}

// Returns the exit status to stop with, or -1 to go on.
int ParseArguments(const QStringList& arguments, Options& options) {
  QStringList files;
  bool onlyFiles = false;
  for (int i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (onlyFiles || argument == "-" || !argument.startsWith('-')) {
      files << argument;
    } else if (argument == "--") {
      onlyFiles = true;
    } else if (argument == "--help" || argument == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (argument == "--noise") {
      options.noise = true;
    } else if (argument == "--csv") {
      options.csv = true;
    } else {
      PrintError("неизвестный параметр «" + argument.toStdString() + "».");
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (files.isEmpty() || files.size() > 2) {
    PrintError(files.isEmpty() ? "не задан входной файл." : "лишние аргументы.");
    std::fputs(kUsage, stderr);
    return 2;
  }
  options.input = files[0];
  if (files.size() == 2) options.output = files[1];
  return -1;
}

bool WriteOutput(const QString& output, const std::string& bytes) {
  if (output.isEmpty() || output == "-") {
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    if (!written || std::fflush(stdout) != 0) {
      PrintError("не удалось записать результат на стандартный вывод.");
      return false;
    }
    return true;
  }
  try {
    gascalc::SaveFileSafely(output, bytes);
  } catch (const gascalc::FileError& error) {
    PrintError(error.what());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  Options options;
  if (const int status = ParseArguments(QCoreApplication::arguments(), options); status >= 0) {
    return status;
  }

  try {
    gascalc::DtxtDocument document = gascalc::LoadDtxtFile(options.input);
    const gascalc::NetworkCategory category = document.header.Category();
    gascalc::CalcParams params;
    params.FollowCategory(category);
    gascalc::CalcTable& table = document.table;
    try {
      table.RecalcTable(params, category, options.noise);
    } catch (const gascalc::CalcError& error) {
      PrintError("файл «" + options.input.toStdString() + "»: расчет не выполнен. " + error.what());
      return 1;
    }
    table.PropagatePressures();
    table.GrowTable();

    const std::string bytes =
        options.csv ? gascalc::TableToCsv(table) : gascalc::EncodeDtxt(document.header, table);
    return WriteOutput(options.output, bytes) ? 0 : 1;
  } catch (const gascalc::FileError& error) {
    PrintError(error.what());
    return 1;
  } catch (const gascalc::DtxtError& error) {
    PrintError(error.what());
    return 1;
  }
}
