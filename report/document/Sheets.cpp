#include "Sheets.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include "CalculationScheme.h"
#include "Style.h"

#include <algorithm>
#include <cmath>

namespace gascalc::document {
namespace {

// The frame's and the title block's main lines, and its thin ones (ГОСТ
// 2.303: the main line 0,5 to 1,4 mm, the thin one a third to a half of it).
constexpr qreal kMainLine = 0.5;
constexpr qreal kThinLine = 0.25;
// How far the content keeps from the frame and the title block, mm.
constexpr qreal kContentGap = 5;
// The smallest capitals a cell's text is shrunk to before it is cut, mm.
constexpr qreal kLeastCapitals = 1.5;
// A cell's text keeps this far from its lines, mm.
constexpr qreal kCellPadding = 0.5;

// The face whose capitals are `mm` high on a `dpi` device: the scheme's
// labels' face, which the title block and the title sheet are written in.
QFont FaceForCapitals(qreal mm, int dpi) {
  static const qreal emPerCapital = SchemeEmForCapitals(1);
  QFont face = SchemeFace();
  face.setPixelSize(std::max(1, qRound(MmToPixels(mm * emPerCapital, dpi))));
  return face;
}

// Sheet mm (y downwards) of a point of the title block (mm from its bottom
// right corner, y upwards), which sits in the frame's bottom right corner.
QPointF FromBlock(const SheetFormat& sheet, double x, double y) {
  const SheetFrame frame = FrameOf(sheet);
  return {frame.right + x, sheet.height - frame.bottom - y};
}

class Pixels {
 public:
  explicit Pixels(int dpi) : dpi_(dpi) {}
  qreal operator()(qreal mm) const { return MmToPixels(mm, dpi_); }
  QPointF operator()(QPointF mm) const { return mm * MmToPixels(1, dpi_); }
  QRectF operator()(const QRectF& mm) const {
    return {(*this)(mm.topLeft()), (*this)(mm.bottomRight())};
  }

 private:
  int dpi_;
};

// Writes `text` in `cell` (device pixels) at capitals of `capitals` mm, or
// smaller down to kLeastCapitals where it does not fit; what still does not
// fit is cut with "…".
void CellText(QPainter& painter, const QRectF& cell, const QString& text, qreal capitals,
              bool centred, bool lines, int dpi) {
  if (text.isEmpty()) return;
  const Pixels px(dpi);
  const QRectF room = cell.adjusted(px(kCellPadding), px(kCellPadding / 2), -px(kCellPadding),
                                    -px(kCellPadding / 2));
  const int align = (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
  const int flags = align | (lines ? Qt::TextWordWrap : Qt::TextSingleLine);
  for (qreal size = capitals; size >= kLeastCapitals - 1e-9; size -= 0.1) {
    const QFont face = FaceForCapitals(size, dpi);
    const QFontMetricsF metrics(face, painter.device());
    const QRectF needs = metrics.boundingRect(room, flags, text);
    if (needs.width() <= room.width() + 0.5 && needs.height() <= room.height() + 0.5) {
      painter.setFont(face);
      painter.drawText(room, flags, text);
      return;
    }
  }
  const QFont face = FaceForCapitals(kLeastCapitals, dpi);
  const QFontMetricsF metrics(face, painter.device());
  painter.setFont(face);
  if (!lines) {
    painter.drawText(room, align | Qt::TextSingleLine,
                     metrics.elidedText(text, Qt::ElideRight, room.width()));
    return;
  }
  // As many whole lines as the cell holds, the last one cut.
  const auto rows = std::max(1, static_cast<int>(room.height() / metrics.lineSpacing()));
  QString shown;
  QString rest = text;
  for (int row = 0; row < rows && !rest.isEmpty(); ++row) {
    if (row + 1 == rows) {
      shown += metrics.elidedText(rest, Qt::ElideRight, room.width());
      break;
    }
    qsizetype end = rest.size();
    while (end > 0 && metrics.horizontalAdvance(rest.left(end)) > room.width()) {
      const qsizetype space = rest.lastIndexOf(' ', end - 1);
      end = space > 0 ? space : end - 1;
    }
    end = std::max<qsizetype>(end, 1);
    shown += rest.left(end) + '\n';
    rest = rest.mid(end).trimmed();
  }
  painter.drawText(room, align, shown.trimmed());
}

void PaintTitleBlock(QPainter& painter, const SheetFormat& sheet, TitleBlockForm form,
                     const TitleBlockTexts& texts, int dpi) {
  const Pixels px(dpi);
  const TitleBlockLayout& block = TitleBlockOf(form);
  for (const TitleBlockLine& line : block.lines) {
    painter.setPen(
        QPen(Qt::black, px(line.thick ? kMainLine : kThinLine), Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(px(FromBlock(sheet, line.x0, line.y0)),
                     px(FromBlock(sheet, line.x1, line.y1)));
  }
  painter.setPen(Qt::black);
  for (const TitleBlockCell& cell : block.cells) {
    const std::string_view text = texts.Of(cell);
    const QRectF rect(px(FromBlock(sheet, cell.left, cell.top)),
                      px(FromBlock(sheet, cell.right, cell.bottom)));
    CellText(painter, rect, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
             cell.textHeight, cell.centred, cell.lines, dpi);
  }
}

}  // namespace

SheetFormat A4Upright() {
  return {"А4", 210, 297};
}
SheetFormat A3Across() {
  return {"А3", 420, 297};
}
SheetFormat A3Upright() {
  return {"А3", 297, 420};
}

TitleBlockForm FormOf(SheetKind kind) {
  switch (kind) {
    case SheetKind::TextFirst:
      return TitleBlockForm::TextFirst;
    case SheetKind::Drawing:
      return TitleBlockForm::Drawing;
    case SheetKind::Title:
    case SheetKind::TextNext:
    case SheetKind::DrawingNext:
      break;
  }
  return TitleBlockForm::TextNext;
}

QRectF ContentMm(const SheetFormat& sheet, SheetKind kind) {
  const SheetFrame frame = FrameOf(sheet);
  const qreal block = kind == SheetKind::Title ? 0 : TitleBlockOf(FormOf(kind)).height;
  const qreal top = sheet.height - frame.top;
  const qreal bottom = sheet.height - frame.bottom - block;
  return QRectF(QPointF(frame.left + kContentGap, top + kContentGap),
                QPointF(frame.right - kContentGap, bottom - kContentGap));
}

void PaintSheet(QPainter& painter, const SheetFormat& sheet, SheetKind kind,
                const TitleBlockTexts& texts, int dpi) {
  const Pixels px(dpi);
  const SheetFrame frame = FrameOf(sheet);
  painter.save();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, px(kMainLine), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.drawRect(px(QRectF(QPointF(frame.left, sheet.height - frame.top),
                             QPointF(frame.right, sheet.height - frame.bottom))));
  if (kind != SheetKind::Title) PaintTitleBlock(painter, sheet, FormOf(kind), texts, dpi);
  painter.restore();
}

void PaintTitleSheet(QPainter& painter, const SheetFormat& sheet, const TitleSheetTexts& texts,
                     int dpi) {
  const Pixels px(dpi);
  const QRectF inside = px(ContentMm(sheet, SheetKind::Title).adjusted(5, 10, -5, -10));
  painter.save();
  painter.setPen(Qt::black);
  // Each text in its band, from the top; the bands of empty texts stay empty.
  const auto write = [&](const QString& text, qreal topMm, qreal heightMm, qreal capitals,
                         bool bold = false) {
    if (text.isEmpty()) return;
    QFont face = FaceForCapitals(capitals, dpi);
    face.setBold(bold);
    painter.setFont(face);
    painter.drawText(QRectF(inside.left(), inside.top() + px(topMm), inside.width(), px(heightMm)),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
  };
  write(texts.organisation, 0, 30, 3.5);
  write(texts.object, 60, 30, 3.5);
  write(texts.documentName, 100, 15, 5, true);
  write(texts.calculation, 115, 25, 3.5);
  write(texts.designation, 145, 12, 5);
  write(texts.stage, 160, 10, 3.5);
  // The signatures: the role on the left, a line to sign on, the name.
  QFont face = FaceForCapitals(2.5, dpi);
  painter.setFont(face);
  const QFontMetricsF metrics(face, painter.device());
  qreal y = inside.top() + px(200);
  const auto sign = [&](const QString& role, const QString& name) {
    if (name.isEmpty()) return;
    const qreal left = inside.left() + px(15);
    painter.drawText(QPointF(left, y), role);
    const qreal line = left + px(70);
    painter.setPen(QPen(Qt::black, px(kThinLine)));
    painter.drawLine(QPointF(line, y + px(1)), QPointF(line + px(35), y + px(1)));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(line + px(40), y), name);
    y += metrics.lineSpacing() * 2.5;
  };
  sign(QString::fromUtf8("Главный инженер проекта"), texts.chiefEngineer);
  sign(QString::fromUtf8("Разработал"), texts.developer);
  write(texts.year, (inside.height() / px(1)) - 10, 10, 3.5);
  painter.restore();
}

}  // namespace gascalc::document
