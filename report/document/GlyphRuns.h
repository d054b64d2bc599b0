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

// Widths of one-line texts from each character's advance, looked up rather
// than shaped: a table measures every cell of every row, and shaping each is
// what made long documents slow. Kerning is left out, so a width near the
// room of its cell is measured exactly.
class Advances {
 public:
  Advances(const QFont& face, QPaintDevice* device);

  const QFontMetricsF& Metrics() const { return metrics_; }

  qreal Width(const QString& text) const;

  // The lines a text takes in `room`, broken at spaces where it can and
  // anywhere in a word longer than a line.
  int Lines(const QString& text, qreal room) const;

 private:
  // Latin, Cyrillic, the dashes, "…" and the arrows.
  static constexpr char16_t kTableSize = 0x2200;

  qreal Advance(char16_t code) const;

  QFontMetricsF metrics_;
  mutable std::vector<qreal> table_;
};

// The one-line texts of a table row as one run of glyphs of a face: looked up
// rather than shaped, and drawn at once rather than cell by cell, which is
// where long documents spent their time and most of their PDF. A text with
// a character the face has no glyph for is left to the painter, which
// finds another face for it.
class GlyphRow {
 public:
  GlyphRow(const QFont& face, const QPaintDevice& device);

  // Adds a text whose baseline starts at `at`; false, adding nothing, when
  // one of its characters is not in the face.
  bool Add(const QString& text, QPointF at);

  // Draws what was added and starts again.
  void Draw(QPainter& painter);

 private:
  static constexpr char16_t kTableSize = 0x2200;  // as the advances
  static constexpr quint32 kUnknown = ~quint32{0};
  struct Entry {
    quint32 index = kUnknown;
    qreal advance = 0;
  };

  const Entry& Glyph(char16_t code);

  QRawFont raw_;
  std::vector<Entry> glyphs_;
  QList<quint32> indexes_;
  QList<QPointF> positions_;
};

}  // namespace gascalc::document
