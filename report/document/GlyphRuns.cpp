#include "GlyphRuns.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>

#include "Style.h"

namespace gascalc::document {

Advances::Advances(const QFont& face, QPaintDevice* device)
    : metrics_(face, device), table_(kTableSize, -1) {}

qreal Advances::Width(const QString& text) const {
  qreal width = 0;
  for (const QChar c : text) {
    const char16_t code = c.unicode();
    if (code >= kTableSize) return metrics_.horizontalAdvance(text);
    width += Advance(code);
  }
  return width;
}

int Advances::Lines(const QString& text, qreal room) const {
  int lines = 1;
  qreal line = 0;  // the width on the current line
  qreal word = 0;  // the width of the word being read
  const auto endWord = [&] {
    if (line > 0 && line + word > room) {
      ++lines;
      line = 0;
    }
    line += word;
    word = 0;
  };
  for (const QChar c : text) {
    const char16_t code = c.unicode();
    const qreal advance = code < kTableSize ? Advance(code) : metrics_.horizontalAdvance(c);
    if (c == ' ') {
      endWord();
      line += advance;
      continue;
    }
    if (word + advance > room) {  // a word longer than a line breaks anywhere
      endWord();
      if (line > 0) {
        ++lines;
        line = 0;
      }
    }
    word += advance;
  }
  endWord();
  return lines;
}

qreal Advances::Advance(char16_t code) const {
  qreal& advance = table_[code];
  if (advance < 0) advance = metrics_.horizontalAdvance(QChar(code));
  return advance;
}

GlyphRow::GlyphRow(const QFont& face, const QPaintDevice& device)
    : raw_(QRawFont::fromFont(face)), glyphs_(kTableSize) {
  raw_.setPixelSize(PointsToPixels(face.pointSizeF(), device.logicalDpiY()));
}

bool GlyphRow::Add(const QString& text, QPointF at) {
  const qsizetype before = indexes_.size();
  for (const QChar c : text) {
    const char16_t code = c.unicode();
    if (code >= kTableSize || Glyph(code).index == 0) {
      indexes_.resize(before);
      positions_.resize(before);
      return false;
    }
    indexes_.push_back(Glyph(code).index);
    positions_.push_back(at);
    at.rx() += Glyph(code).advance;
  }
  return true;
}

void GlyphRow::Draw(QPainter& painter) {
  if (indexes_.isEmpty()) return;
  QGlyphRun run;
  run.setRawFont(raw_);
  run.setGlyphIndexes(indexes_);
  run.setPositions(positions_);
  painter.drawGlyphRun(QPointF(0, 0), run);
  indexes_.clear();
  positions_.clear();
}

const GlyphRow::Entry& GlyphRow::Glyph(char16_t code) {
  Entry& entry = glyphs_[code];
  if (entry.index == kUnknown) {
    const QList<quint32> found = raw_.glyphIndexesForString(QString(QChar(code)));
    entry.index = found.size() == 1 ? found.front() : 0;
    entry.advance = entry.index == 0 ? 0 : raw_.advancesForGlyphIndexes(found).front().x();
  }
  return entry;
}

}  // namespace gascalc::document
