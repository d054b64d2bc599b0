#pragma once

#include <QString>

#include "TitleBlock.h"

namespace gascalc {

// Who makes and signs the calculation document: the same for every
// calculation, so the program remembers it, not the calculation file.
// An empty field prints as an empty cell of the title block.
struct DocumentSigners {
  QString organisation = {};
  QString developer = {};      // Разраб.
  QString checker = {};        // Пров.
  QString normControl = {};    // Н. контр.
  QString chiefEngineer = {};  // ГИП

  bool operator==(const DocumentSigners&) const = default;
};

// Where the window and the batch keep them: "gascalc/document.ini" in the
// user's configuration folder (~/.config on Linux, %APPDATA% on Windows).
QString DocumentSignersPath();
// Empty fields where nothing is kept yet or the file cannot be read.
DocumentSigners LoadDocumentSigners();
// False when the file could not be written.
bool SaveDocumentSigners(const DocumentSigners& signers);

struct ReportHeader;

// What the title blocks of a calculation's sheets have in common: its
// designation, object, name, stage and date from the calculation, the
// organisation and the names from the signers. Line breaks show as spaces,
// control and invisible characters as the program's messages show them;
// the date as the title block's narrow column takes it, month and year
// ("06.26" of "16.06.2026"). The sheet's number and its images are each
// sheet's own.
TitleBlockTexts TitleBlockTextsOf(const ReportHeader& header);

}  // namespace gascalc
