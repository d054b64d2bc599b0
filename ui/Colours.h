#pragma once

#include <QColor>

namespace gascalc::ui {

// The window's colours.
inline const QColor kCream(255, 251, 240);       // the window and accepted inputs
inline const QColor kSilver(192, 192, 192);      // input still missing
inline const QColor kFixedGreen(219, 254, 214);  // fixed cells, the legend panel
inline const QColor kRed(255, 0, 0);             // result still missing
inline const QColor kYellow(255, 255, 0);        // the current cell
inline const QColor kWhite(255, 255, 255);       // an ordinary cell
inline const QColor kGridLine(160, 160, 160);    // the lines between cells

}  // namespace gascalc::ui
