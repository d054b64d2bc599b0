#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "SchemeLayout.h"

namespace gascalc {

// The calculation scheme as an ASCII DXF drawing, for CAD programs.
//
// R12 (AC1009) is the oldest DXF that still carries everything the scheme
// needs and the one every CAD program reads; it needs no handles and no
// object tables. R12 predates Unicode: texts are bytes of the drawing's code
// page, here ANSI_1251 for the Cyrillic, and a character that code page
// lacks is written as AutoCAD's \U+XXXX (UTF-16 units, so one outside the
// first plane takes two). Lines end with CR LF, as AutoCAD writes them.
//
// A text is drawn as it is: what CAD programs read as codes in a TEXT is
// written so that they draw it literally (a backslash as \U+005C, a percent
// sign that another follows as %%%, a caret as "^ "), control characters
// become spaces, and a value longer than R12's 255 bytes is cut at a whole
// character, never inside an escape, and ends with "…".
//
// Circles on layer NODES, one polyline per segment on SEGMENTS, one text per
// label and the title on LABELS; marked items red, others by layer. Units are
// millimetres, y upwards, the drawing from (0, 0).
//
// Written here rather than with a DXF library: the one that would do, dxflib,
// is GPL, which this program's licence cannot take, and the few entities
// drawn are little code.
std::string SchemeDxf(const SchemeLayout& layout, std::string_view title);

// Takes the drawing's bytes a piece at a time.
using DxfSink = std::function<void(std::string_view piece)>;

// The drawing of a plan, the same bytes as SchemeDxf of
// LayOutScheme(plan, texts), handed to `sink` in pieces of some 64 KiB as it
// is written, each label's text asked for as it is drawn: a drawing of
// hundreds of megabytes is never held whole, nor its texts. `progress`
// counts each node and segment twice: its shape, then its labels.
void WriteSchemeDxf(const SchemePlan& plan, const SchemeLabelText& texts, std::string_view title,
                    const DxfSink& sink, const SchemeProgress& progress = {});

// The scale: one em of the layout in drawing millimetres, and the height of
// a label's capitals, which is what DXF calls a text's height (a sans face's
// capitals are about 0.7 em high).
inline constexpr double kSchemeDxfMillimetresPerEm = 3.5;
inline constexpr double kSchemeDxfLabelHeight = 2.5;
inline constexpr double kSchemeDxfTitleHeight = 5.0;

}  // namespace gascalc
