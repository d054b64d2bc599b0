/*
 * Keeps the signers in an INI file and turns them, with the calculation's own data, into the texts
 * of a title block. Loading and saving walk the same table of keys and member pointers, so a
 * signer is read back under the key it was written with. Texts bound for the title block go
 * through BlockText, except a date of the expected shape, which is cut to month and year.
 */
#include "DocumentData.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include "Report.h"
#include "VisibleText.h"
#include "document/Texts.h"

namespace gascalc {
namespace {

// The fields in the file, each under its key.
struct Field {
  const char* key;
  QString DocumentSigners::*value;
};
// A new signer needs a row here besides its member in DocumentSigners, or it is neither saved nor
// loaded. Under a renamed key the values already stored are no longer found.
constexpr Field kFields[] = {
    {"organisation", &DocumentSigners::organisation},
    {"developer", &DocumentSigners::developer},
    {"checker", &DocumentSigners::checker},
    {"normControl", &DocumentSigners::normControl},
    {"chiefEngineer", &DocumentSigners::chiefEngineer},
};
constexpr const char* kGroup = "signers";

}  // namespace

QString DocumentSignersPath() {
  // The generic folder, not the program's own: the window and the batch
  // are two programs with one set of signers.
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         "/gascalc/document.ini";
}

DocumentSigners LoadDocumentSigners() {
  QSettings file(DocumentSignersPath(), QSettings::IniFormat);
  file.beginGroup(kGroup);
  DocumentSigners signers;
  for (const Field& field : kFields) signers.*field.value = file.value(field.key).toString();
  return signers;
}

bool SaveDocumentSigners(const DocumentSigners& signers) {
  const QString path = DocumentSignersPath();
  QDir().mkpath(path.section('/', 0, -2));
  QSettings file(path, QSettings::IniFormat);
  file.beginGroup(kGroup);
  for (const Field& field : kFields) file.setValue(field.key, signers.*field.value);
  file.endGroup();
  // QSettings may hold changes back, so they are written out here before status() is asked; a
  // failed write would otherwise not show in the result.
  file.sync();
  return file.status() == QSettings::NoError;
}

}  // namespace gascalc

namespace gascalc {
namespace {

// A text of the document's data as a cell of the title block shows it.
std::string BlockText(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return VisibleWholeText(line);
}

std::string BlockText(const QString& text) {
  return BlockText(text.toStdString());
}

std::string MonthAndYear(std::string_view date) {
  // Only the length and the two dots are checked: "16.06.2026" gives "06." from position 3 and
  // "26" from position 8, hence "06.26", while "6.06.2026" has nine characters and stays whole.
  const bool dated = date.size() == 10 && date[2] == '.' && date[5] == '.';
  return dated ? std::string(date.substr(3, 3)) + std::string(date.substr(8, 2)) : BlockText(date);
}

}  // namespace

TitleBlockTexts TitleBlockTextsOf(const ReportHeader& header) {
  const CalculationSettings& settings = header.settings;
  const DocumentSigners& signers = header.signers;
  return {.designation = BlockText(settings.Text(kDesignationKey)),
          .object = BlockText(settings.Text(kObjectKey)),
          .building = BlockText(header.calculation.name),
          .documentName = BlockText((document::kDocumentTitle).toStdString() +
                                    std::string(header.calculation.name)),
          .stage = BlockText(settings.Text(kStageKey)),
          .organisation = BlockText(signers.organisation),
          .developer = BlockText(signers.developer),
          .checker = BlockText(signers.checker),
          .normControl = BlockText(signers.normControl),
          .chiefEngineer = BlockText(signers.chiefEngineer),
          .developerDate = MonthAndYear(settings.Text(kDateKey))};
}

}  // namespace gascalc
