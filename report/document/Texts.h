#pragma once

#include <QString>

#include <cstddef>
#include <string_view>
#include <vector>

#include "Categories.h"

namespace gascalc {
class CalcTable;
class CalculationFigures;
struct PassSettings;
struct PressureRequirement;
struct PressureVerdict;
struct ReportHeader;
}  // namespace gascalc

// The document's words: its HTML, the numbers as it prints them, and every
// outside text as it shows it.
namespace gascalc::document {

// Every text the document prints, with what would print as a stray glyph or
// nothing (a control character, an invisible one) shown as an escape, as the
// program's messages show it.
QString FromUtf8(std::string_view text);
// The same, escaped for HTML.
QString Html(std::string_view text);
// A cell of the table as the document prints it.
QString CellText(std::string_view text);

// What the document is called, before the calculation's name: the first
// page's heading and the PDF's title.
inline const QString kDocumentTitle = QString::fromUtf8("Гидравлический расчет газопровода - №");

// The heading of the first page with the name as it is shown there.
QString TitleHtml(const QString& shownName);

inline const QString kEllipsis = QString::fromUtf8("…");

// The places where a text may be cut without splitting a character.
std::vector<qsizetype> CutPlaces(const QString& text);

// The longest start of a text that, followed by "…", still fits; "…" alone
// when none does. Fitting grows with the text, so the cut is searched for.
template <typename Fits>
QString CutToFit(const QString& text, const Fits& fits) {
  const std::vector<qsizetype> places = CutPlaces(text);
  auto cut = [&](std::size_t count) {
    return count == 0 ? kEllipsis : text.left(places[count - 1]).trimmed() + kEllipsis;
  };
  std::size_t low = 0;  // cut(low) fits, or low is 0
  std::size_t high = places.size();
  while (low < high) {
    const std::size_t middle = (low + high + 1) / 2;
    if (fits(cut(middle))) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return cut(low);
}

// A constant of the method as the document prints it: as few digits as give
// its value, a decimal comma.
QString Constant(double value);
// A length or a sum: two decimals at most, no trailing zeros; a sum too
// large for a number says so.
QString Amount(double value);
// A required pressure: as few decimals as give it, at least two in MPa, at
// most as many as either method's end pressures carry (4 in MPa, 2 in Pa).
QString RequiredText(double value, PressureLaw law);

// A column title of a pressure, with the unit of the category's pressures.
QString PressureHeader(const char* symbol, NetworkCategory category);
// A section's heading.
QString H3(const char* title);

// The first section: the title, what was calculated, and how.
QString IntroHtml(const ReportHeader& header, const CalcTable& table, const QString& titleName);
// Below the hydraulic table: what its marks say.
QString LegendHtml(const PassSettings& settings, bool unknownMaterials);
// Above the dead-end table: how routes are taken, and what the ends are
// checked against.
QString DeadEndIntroHtml(const PressureRequirement& requirement, const PassSettings& settings);
// Below the dead-end table: whether the required pressure is met, in words.
QString ConclusionHtml(const PressureVerdict& verdict, const CalculationFigures& figures);

// The caption of each sheet of the scheme; where the scheme takes more than
// one sheet, where the sheet's part lies in the whole drawing, so that the
// sheets can be laid side by side. The legend beside the title block says
// what the drawing shows. A folded drawing's caption says how its bands
// run on.
QString SchemeCaptionHtml(int part, int parts, int row, int rows, int column, int columns,
                          bool folded);
// In place of the scheme of a network with no segments, or with too many to
// be read on paper.
QString SchemeNoteHtml(int segments);

}  // namespace gascalc::document
