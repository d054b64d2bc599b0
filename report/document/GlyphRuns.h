#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <vector>

class QPaintDevice;
class QPainter;

namespace gascalc::document {

// One face's characters looked up rather than shaped, in one table: their
// advances, to measure one-line texts, and their glyphs, to draw them. A
// table measures every cell of every row, and shaping each is what made long
// documents slow. Kerning is left out, so a width near the room of its cell
// is measured exactly.
class FaceTable {
 public:
  FaceTable(const QFont& face, const QPaintDevice& device);

  const QFontMetricsF& Metrics() const { return metrics_; }

  qreal Width(const QString& text) const;

  // The lines a text takes in `room`, broken at spaces where it can and
  // anywhere in a word longer than a line.
  int Lines(const QString& text, qreal room) const;

 private:
  friend class GlyphRow;

  // Latin, Cyrillic, the dashes, "…" and the arrows.
  static constexpr char16_t kTableSize = 0x2200;
  static constexpr quint32 kUnknown = ~quint32{0};
  struct Entry {
    qreal advance = -1;        // as the face's metrics give it; -1 until asked for
    quint32 glyph = kUnknown;  // 0 when the face has none
    qreal glyphAdvance = 0;    // of the glyph in the raw face
  };

  qreal Advance(char16_t code) const;
  const Entry& Glyph(char16_t code) const;

  QFontMetricsF metrics_;
  QRawFont raw_;  // at the face's size on the device
  mutable std::vector<Entry> table_;
};

// The one-line texts of a table row as one run of glyphs of a face: looked up
// rather than shaped, and drawn at once rather than cell by cell, which is
// where long documents spent their time and most of their PDF. A text with
// a character the face has no glyph for is left to the painter, which
// finds another face for it.
class GlyphRow {
 public:
  explicit GlyphRow(const FaceTable& face) : face_(&face) {}

  // Adds a text whose baseline starts at `at`; false, adding nothing, when
  // one of its characters is not in the face.
  bool Add(const QString& text, QPointF at);

  // Draws what was added and starts again.
  void Draw(QPainter& painter);

 private:
  const FaceTable* face_;
  QList<quint32> indexes_;
  QList<QPointF> positions_;
};

}  // namespace gascalc::document
