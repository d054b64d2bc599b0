#pragma once

#include <QString>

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

}  // namespace gascalc
