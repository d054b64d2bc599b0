#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "SchemeLayout.h"
#include "TitleBlock.h"

namespace gascalc {

// The calculation scheme as an ASCII DXF drawing, for CAD programs.
//
// The version is R12 (AC1009), with the drawing's code page ANSI_1251: R12
// is what every CAD program and viewer reads, and it needs no handles,
// owners nor OBJECTS section. Its texts are bytes of the code page, and
// Windows-1251 holds every Cyrillic letter, «№» and «…», nearly all the
// scheme writes; the few characters it lacks have plain substitutes. Of the
// later versions, R13 to R2004 would carry those characters only as
// \U+XXXX escapes, which several programs (LibreCAD among them) draw as
// they stand, and R2007 and later, which take UTF-8, need handles, owners
// and an OBJECTS section done right, and some readers take no DXF that new.
// So no text holds an escape: a character Windows-1251 lacks is written as
// what an engineer writes for it (Cp1251SubstituteFor: «³» as "3", «×» as
// "x", «Ø» as "d", anything else "?"). What a CAD program would read as a
// code in a TEXT is written in a form that every one of them draws as it
// stands, rather than in AutoCAD's own escapes (\U+005C, "%%%"), which
// others draw as text or read otherwise: a backslash, which starts \U+, \P
// and the like, as "/"; a percent sign that another follows with a space
// after it ("%%d", which would draw «°», as "% %d"); a caret with a space
// after it (^J would break the line; "^ " is AutoCAD's caret). Control
// characters become spaces, and a value longer than R12's 255 bytes is cut
// at a whole character, never between a caret and its space, and ends with
// "…". Lines end with CR LF, as AutoCAD writes them.
//
// Model space is the sheet at 1:1 in millimetres, y upwards: the frame of
// the smallest ГОСТ 2.301 format that holds the scheme (SheetFor), the main
// title block of form 3 of ГОСТ Р 21.101 in its bottom right corner, the
// format's name under the frame, the image's name over the scheme, and the
// scheme with its labels' capitals 2.5 mm high (an em is 3.5 mm).
//
// Layers (R12 takes ASCII names only) with their colours and line types:
// a segment on the layer of its material, GAS_PE (orange, dashed),
// GAS_STEEL (blue, continuous), GAS_USED_STEEL (magenta, dash-dot),
// GAS_OTHER (grey, dash-dot-dot); node circles on NODES, numbers on
// NODE_NUMBERS (dark green), pressures on PRESSURES (dark blue), segment
// labels on SEGMENT_LABELS (dark grey), the frame on FRAME and the title
// block on TITLE_BLOCK. A marked segment (its end pressure «шум» or «нет
// давления») is red and drawn 0.5 mm wide, so that a black-and-white plot
// keeps the mark; a marked node and its labels are red.
//
// Every text is placed by its alignment point (groups 72 and 73 with 11),
// a node's number in the middle of its circle, the others on the side that
// faces their node or line: a node's pressure ends at the gap before its
// circle, a segment's labels start after its start node's, the
// label over a line stands on its foot, the one under it hangs from its
// capitals. A face wider than the one a label was measured in then makes it
// longer away from what it names, into the room the layout left for it
// (SchemeDxfRoom), never over it.
//
// Written here rather than with a DXF library: the one that would do, dxflib,
// is GPL, which this program's licence cannot take, and the few entities
// drawn are little code.

// The room a label is given, em, from the width `measure` gives for it:
// CAD programs draw it in faces of their own, the widest common ones some
// 1.3 times as wide, and the ГОСТ 2.304 faces nearly as wide for a narrow
// character as for any, so 1.3 times the larger of its width and half an
// em a character, of the text as the drawing writes it.
MeasureText SchemeDxfRoom(MeasureText measure);

// A text as the drawing writes it, UTF-8: what Windows-1251 lacks by its
// substitute, a backslash as "/", "%%" as "% %", a caret as "^ ", a control
// character as a space.
std::string SchemeDxfDrawnText(std::string_view utf8);

// The drawing of a layout laid out with SchemeDxfRoom, the title block's
// texts fitted to their cells with `measure`.
std::string SchemeDxf(const SchemeLayout& layout, const TitleBlockTexts& block,
                      const MeasureText& measure);

// Takes the drawing's bytes a piece at a time.
using DxfSink = std::function<void(std::string_view piece)>;

// The drawing of a plan, the same bytes as SchemeDxf of
// LayOutScheme(plan, texts), handed to `sink` in pieces of some 64 KiB as it
// is written, each label's text asked for as it is drawn: a drawing of
// hundreds of megabytes is never held whole, nor its texts. `progress`
// counts each node and segment twice: its shape, then its labels.
void WriteSchemeDxf(const SchemePlan& plan, const SchemeLabelText& texts,
                    const TitleBlockTexts& block, const MeasureText& measure, const DxfSink& sink,
                    const SchemeProgress& progress = {});

// The scale: one em of the layout in drawing millimetres, and the height of
// a label's capitals, which is what DXF calls a text's height (a sans face's
// capitals are about 0.7 em high).
inline constexpr double kSchemeDxfMillimetresPerEm = 3.5;
inline constexpr double kSchemeDxfLabelHeight = 2.5;
inline constexpr double kSchemeDxfTitleHeight = 5.0;
// The gap between the frame and what is drawn inside it, mm.
inline constexpr double kSchemeDxfPadding = 5.0;
// The width of a marked segment's line, mm.
inline constexpr double kSchemeDxfMarkedWidth = 0.5;

}  // namespace gascalc
