#pragma once

#include <QColor>
#include <QFont>

// How the document looks: its faces, its colours, and how many pixels of the
// device it is laid out for a point takes.
namespace gascalc::document {

// The pixels that `points` take on a device of `dpi` dots per inch.
inline qreal PointsToPixels(qreal points, int dpi) {
  return points * dpi / 72.0;
}

// The document's texts and tables.
inline QFont BodyFace(bool bold = false, qreal points = 10) {
  QFont face("Liberation Serif");
  face.setPointSizeF(points);
  face.setBold(bold);
  return face;
}

// The scheme's labels, and the title blocks and the title sheet written in
// the same face; each sets its own size.
inline QFont SchemeFace() {
  return QFont("Liberation Sans");
}

// The marks stand out as the window's do: bold on light red.
inline const QColor kMarkColour(0xff, 0xd6, 0xd6);
inline const QColor kHeaderColour(0xdb, 0xfe, 0xd6);  // the grid's fixed cells

}  // namespace gascalc::document
