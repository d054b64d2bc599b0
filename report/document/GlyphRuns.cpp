#include "GlyphRuns.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>

#include "Style.h"

namespace gascalc::document {

FaceTable::FaceTable(const QFont& face, const QPaintDevice& device)
    : metrics_(face, &device), raw_(QRawFont::fromFont(face)), table_(kTableSize) {
  raw_.setPixelSize(PointsToPixels(face.pointSizeF(), device.logicalDpiY()));
}

qreal FaceTable::Width(const QString& text) const {
  qreal width = 0;
  for (const QChar c : text) {
    const char16_t code = c.unicode();
    if (code >= kTableSize) return metrics_.horizontalAdvance(text);
    width += Advance(code);
  }
  return width;
}

int FaceTable::Lines(const QString& text, qreal room) const {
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

qreal FaceTable::Advance(char16_t code) const {
  qreal& advance = table_[code].advance;
  if (advance < 0) advance = metrics_.horizontalAdvance(QChar(code));
  return advance;
}

const FaceTable::Entry& FaceTable::Glyph(char16_t code) const {
  Entry& entry = table_[code];
  if (entry.glyph == kUnknown) {
    const QList<quint32> found = raw_.glyphIndexesForString(QString(QChar(code)));
    entry.glyph = found.size() == 1 ? found.front() : 0;
    entry.glyphAdvance = entry.glyph == 0 ? 0 : raw_.advancesForGlyphIndexes(found).front().x();
  }
  return entry;
}

bool GlyphRow::Add(const QString& text, QPointF at) {
  const qsizetype before = indexes_.size();
  for (const QChar c : text) {
    const char16_t code = c.unicode();
    if (code >= FaceTable::kTableSize || face_->Glyph(code).glyph == 0) {
      indexes_.resize(before);
      positions_.resize(before);
      return false;
    }
    const FaceTable::Entry& entry = face_->Glyph(code);
    indexes_.push_back(entry.glyph);
    positions_.push_back(at);
    at.rx() += entry.glyphAdvance;
  }
  return true;
}

void GlyphRow::Draw(QPainter& painter) {
  if (indexes_.isEmpty()) return;
  QGlyphRun run;
  run.setRawFont(face_->raw_);
  run.setGlyphIndexes(indexes_);
  run.setPositions(positions_);
  painter.drawGlyphRun(QPointF(0, 0), run);
  indexes_.clear();
  positions_.clear();
}

}  // namespace gascalc::document
