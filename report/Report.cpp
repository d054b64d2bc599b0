#include "Report.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QRawFont>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>

#include "CalcTypes.h"
#include "CalculationFigures.h"
#include "CalculationScheme.h"
#include "Methods.h"
#include "Numbers.h"
#include "PipeCatalogue.h"
#include "PressureCheck.h"
#include "SegmentConstants.h"
#include "TieInPressure.h"
#include "Version.h"
#include "VisibleText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <numeric>
#include <tuple>
#include <vector>

namespace gascalc {
namespace {

// Every text the document prints, with what would print as a stray glyph or
// nothing (a control character, an invisible one) shown as an escape, as the
// program's messages show it.
QString FromUtf8(std::string_view text) {
  const std::string shown = VisibleWholeText(text);
  return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

// The marks stand out as the window's do: bold on light red.
const QColor kMarkColour(0xff, 0xd6, 0xd6);
const QColor kHeaderColour(0xdb, 0xfe, 0xd6);  // the grid's fixed cells

QString MarkStyle() {
  return "background-color:" + kMarkColour.name() + "; font-weight:bold";
}

// The foot of each page, where its number goes.
QFont FootFace() {
  return QFont("Liberation Serif", 9);
}
qreal FootHeight(QPagedPaintDevice& device) {
  return QFontMetricsF(FootFace(), &device).height() * 2;
}
QRectF Paper(QPagedPaintDevice& device) {
  return device.pageLayout().paintRectPixels(device.logicalDpiX());
}

// A title longer than this many lines is cut, and the whole name follows it.
constexpr int kTitleLines = 2;
// A cell shows at most this many lines, so that a row always fits its page.
constexpr int kCellLines = 6;

const QString kEllipsis = QString::fromUtf8("…");
// In place of a sum beyond the largest number a double holds (about
// 1,8·10³⁰⁸): short enough for the narrowest column.
const QString kOverflow = QString::fromUtf8("> 10³⁰⁸");

// A name as HTML, every space kept.
QString NameHtml(const QString& name) {
  return "<span style=\"white-space:pre-wrap\">" + name.toHtmlEscaped() + "</span>";
}

QString TitleHtml(const QString& shownName) {
  return "<h2 align=\"center\">Гидравлический расчет газопровода - №" + NameHtml(shownName) +
         "</h2>";
}

// The places where a text may be cut without splitting a character.
std::vector<qsizetype> CutPlaces(const QString& text) {
  std::vector<qsizetype> places;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
    places.push_back(at);
  }
  return places;
}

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

QString Html(std::string_view text) {
  return FromUtf8(text).toHtmlEscaped();
}

// A constant of the method as the document prints it: as few digits as give
// its value, a decimal comma.
QString Constant(double value) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return QString::fromLatin1(buffer, result.ptr - buffer).replace('.', ',');
}

// A length or a sum: two decimals at most, no trailing zeros; a sum too
// large for a number says so.
QString Amount(double value) {
  if (!std::isfinite(value)) return kOverflow;
  QString text = QString::fromStdString(FormatFixed(value, 2));
  if (text.endsWith(",00"))
    text.chop(3);
  else if (text.endsWith('0'))
    text.chop(1);
  return text;
}

QString H3(const char* title) {
  return QString("<h3>") + title + "</h3>";
}

bool QuadraticLaw(const PassSettings& settings) {
  return settings.params.Law == PressureLaw::Quadratic;
}

QString PressureHeader(const char* symbol, NetworkCategory category) {
  const std::string_view unit = PressureUnit(category);
  return unit.empty() ? QString(symbol) : QString(symbol) + ", " + FromUtf8(unit);
}

// Said beside the tie-in pressure where the file's tie-in line disagrees
// with row 1, which the calculation starts from.
QString TieInNoteHtml(const DtxtHeader& header, const CalcTable& table) {
  if (!TieInDisagrees(header, table)) return {};
  return " (давление в точке врезки указано как " + Html(header.TieInWithUnit()) +
         ", но расчет выполнен от давления в начале участка 1)";
}

// The first section: the title, what was calculated, and how.
QString IntroHtml(const ReportHeader& header, const CalcTable& table, const QString& titleName) {
  const NetworkCategory category = header.calculation.Category();
  const PassSettings settings = header.Settings();
  const QString name = FromUtf8(header.calculation.name);
  const QString categoryText = category == NetworkCategory::None
                                   ? QString("не выбрана")
                                   : FromUtf8(CategoryItemText(category));
  const QString wholeName =
      titleName == name ? QString() : "<p>Название расчета полностью: " + NameHtml(name) + "</p>";
  const QString law = QuadraticLaw(settings)
                          ? "квадратичный (высокое и среднее давление, давления в МПа)"
                          : "линейный (низкое давление, давления в Па)";
  QString html = TitleHtml(titleName) + wholeName + H3("Исходные данные и методика расчета");
  html +=
      "<p>Система газораспределения: <b>" + categoryText.toHtmlEscaped() + "</b><br>" +
      "Давление газа в точке врезки: <b>" + Html(TieInInForceWithUnit(header.calculation, table)) +
      "</b>" + TieInNoteHtml(header.calculation, table) + "<br>" + "Закон падения давления: <b>" +
      law + "</b><br>" + "Расчет с учетом степени шума: <b>" + (header.noise ? "да" : "нет") +
      "</b><br>" + "Методика: <b>" + Html(MethodName(settings.method)) + "</b><br>" +
      "Дата печати: " + header.printed.toString("dd.MM.yyyy") + "<br>" +
      "Расчет по методике СП 42-101-2003; программа «Гидравлический расчет» " + kVersion + "</p>";

  // The formulas with the constants the calculation uses: those of its method,
  // and the gas the method takes.
  const MethodConstants& method = ConstantsOf(settings.method);
  const bool refined = settings.method == CalcMethod::Refined;
  const GasProperties gas = method.fixedGas.value_or(settings.gas);
  const QString v = Constant(gas.viscosity);
  html += "<p><b>Число Рейнольдса:</b> Re = " +
          (refined ? QString("1/(9π)") : Constant(method.reynoldsCoefficient)) +
          "·Q / (ν·d), где "
          "Q — расход газа, м³/ч; d — внутренний диаметр, см; ν = " +
          v + "·10<sup>−6</sup> м²/с — кинематическая вязкость газа.</p>";
  html +=
      "<p><b>Коэффициент гидравлического трения λ</b> по режиму движения газа:<br>"
      "ламинарный, Re ≤ 2000: λ = " +
      Constant(kLaminarCoefficient) +
      " / Re;<br>"
      "критический, 2000 &lt; Re ≤ 4000: λ = " +
      Constant(kCriticalCoefficient) + "·Re<sup>" + Constant(kCriticalExponent) +
      "</sup>;<br>"
      "турбулентный, Re &gt; 4000, гидравлически гладкая стенка (Re·n/d &lt; " +
      Constant(kRoughnessThreshold) + "): λ = " + Constant(kSmoothCoefficient) + " / Re<sup>" +
      Constant(kSmoothExponent) + "</sup> при Re ≤ 100000, λ = 1 / (" +
      Constant(kSmoothLogCoefficient) + "·lg Re − " + Constant(kSmoothLogOffset) +
      ")<sup>2</sup> при Re &gt; 100000;<br>"
      "турбулентный, шероховатая стенка (Re·n/d &gt; " +
      Constant(kRoughnessThreshold) + "): λ = " + Constant(kRoughCoefficient) + "·(n/d + " +
      Constant(kRoughReynoldsTerm) + "/Re)<sup>" + Constant(kRoughExponent) +
      "</sup>, где n — эквивалентная абсолютная "
      "шероховатость стенки, см.</p>";
  html +=
      "<p><b>Падение давления на участке</b> с надбавкой 10 % на местные сопротивления "
      "(ρ = " +
      Constant(gas.density) +
      " кг/м³ — плотность газа, l — длина участка, м):<br>"
      "низкое давление, линейный закон: Рн − Рк = 626,1·1,1·λ·Q²·ρ·l/d<sup>5</sup> = " +
      Constant(kLinearCoefficient) +
      "·λ·Q²·ρ·l/d<sup>5</sup>, Па;<br>"
      "высокое и среднее давление, квадратичный закон: Рн² − Рк² = "
      "1,2687·10<sup>−4</sup>·1,1·λ·Q²·ρ·l/d<sup>5</sup> = " +
      Constant(kQuadraticCoefficient * 1e4) +
      "·10<sup>−4</sup>·λ·Q²·ρ·l/d<sup>5</sup>, "
      "МПа², где Рн и Рк — абсолютные давления (избыточное давление + " +
      Constant(method.quadraticAtmospheric) + " МПа).</p>";
  html += "<p><b>Скорость газа:</b> v = Q·" + Constant(kVelocityScale) + " / (" +
          Constant(kVelocityFactor) + "·π·d²), м/с, " +
          (refined ? QString("π точное") : "π = " + Constant(method.velocityPi)) + ", d в см.</p>";
  // What sets the method apart, said in words.
  if (refined) {
    html +=
        "<p><b>Уточненная методика:</b> давление в начале участка — неокругленное давление в "
        "конце предыдущего участка; результаты — в МПа с 4 знаками после запятой (в Па — с 1); "
        "проверка по шуму — по скорости при рабочем давлении v = v<sub>0</sub>·" +
        Constant(kStandardAtmosphere) +
        " / Рк<sub>абс</sub>; стальные трубы — по внутреннему диаметру трубы, которую "
        "обозначает условный проход (наружный диаметр − 2·толщина стенки, ГОСТ 3262-75 и "
        "ГОСТ 10704-91).</p>";
  } else {
    html +=
        "<p><b>Упрощения методики программы:</b> давление в начале участка берется из "
        "результата предыдущего участка, округленного до 0,01 МПа (Па); ν = " +
        v +
        "·10<sup>−6</sup> м²/с; проверка по шуму — по скорости газа при нормальных "
        "условиях; стальные трубы — по условному проходу.</p>";
  }

  html +=
      "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr><th>Материал трубы</th>"
      "<th>Шероховатость n, см</th></tr>";
  for (const std::string_view material : MaterialNames) {
    html += "<tr><td>" + Html(material) + "</td><td>" + Constant(Roughness(material).value) +
            "</td></tr>";
  }
  html += "<tr><td>другой (не из списка)</td><td>0 (гладкая труба)</td></tr></table><br>";
  html +=
      "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr><th>Система "
      "газораспределения</th><th>Допустимая скорость газа по шуму, м/с</th></tr>";
  for (const NetworkCategory each :
       {NetworkCategory::High, NetworkCategory::Medium, NetworkCategory::Low}) {
    html += "<tr><td>" + Html(CategoryItemText(each)) + "</td><td>" + Constant(*NoiseLimit(each)) +
            "</td></tr>";
  }
  html += "</table>";
  if (refined) {
    html +=
        "<p>Стальные трубы по условному проходу Dy (графа «Dy, мм» таблицы расчета):</p>"
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr><th>Dy, мм</th>"
        "<th>Наружный диаметр × толщина стенки, мм</th><th>Внутренний диаметр, мм</th>"
        "<th>Стандарт</th></tr>";
    for (const SteelPipe& pipe : SteelPipes) {
      html += "<tr><td>" + QString::number(pipe.nominal) + "</td><td>" + Amount(pipe.outer) + "×" +
              QString::fromStdString(FormatFixed(pipe.wall, 1)) + "</td><td>" +
              QString::fromStdString(FormatFixed(InnerDiameter(pipe), 1)) + "</td><td>" +
              Html(pipe.standard) + "</td></tr>";
    }
    html +=
        "</table><p>Сталь с условным проходом не из таблицы рассчитывается по самому условному "
        "проходу и отмечается.</p>";
  }
  return html;
}

QString MarkSpan(const QString& text) {
  return "<span style=\"" + MarkStyle() + "\">" + text + "</span>";
}

QString LegendHtml(const PassSettings& settings, bool unknownMaterials) {
  QString legend = "<p>Обозначения: " + MarkSpan("шум") +
                   " — скорость газа на участке выше допустимой по шуму; " +
                   MarkSpan("нет давления") +
                   " — давление в конце участка не получено (газа не хватает); ";
  if (const auto limit = NoiseLimit(settings.category)) {
    legend += MarkSpan("v &gt; " + Constant(*limit) + " м/с") +
              " — скорость выше допустимой по шуму, когда расчет шума не включен; ";
  }
  legend += "пустая ячейка — значение не введено или не рассчитано.";
  if (unknownMaterials) {
    legend += "<br>" + MarkSpan("материал") +
              " — материал не из списка программы: участок рассчитан как гладкая труба "
              "(шероховатость 0).";
  }
  return legend + "</p>";
}

QFont BodyFace(bool bold = false, qreal points = 10) {
  QFont face("Liberation Serif");
  face.setPointSizeF(points);
  face.setBold(bold);
  return face;
}

// A text laid out for the device at the page's width.
std::unique_ptr<QTextDocument> TextBlock(const QString& html, QPagedPaintDevice& device,
                                         qreal width) {
  auto block = std::make_unique<QTextDocument>();
  block->documentLayout()->setPaintDevice(&device);
  block->setDefaultFont(BodyFace());
  block->setDocumentMargin(0);
  block->setPageSize(QSizeF(width, -1));
  block->setHtml(html);
  return block;
}

// The name as the title shows it: whole, or cut to the title's lines.
QString TitleName(const QString& name, QPagedPaintDevice& device, qreal width) {
  const auto fits = [&](const QString& shown) {
    const auto title = TextBlock(TitleHtml(shown), device, width);
    title->size();  // lays it out
    return title->firstBlock().layout()->lineCount() <= kTitleLines;
  };
  return fits(name) ? name : CutToFit(name, fits);
}

// A text that runs over pages as it needs, cut only between its lines.
class TextPiece {
 public:
  TextPiece(const QString& html, QPagedPaintDevice& device, qreal width)
      : text_(TextBlock(html, device, width)), width_(width) {
    QAbstractTextDocumentLayout* layout = text_->documentLayout();
    for (QTextBlock block = text_->begin(); block.isValid(); block = block.next()) {
      const QRectF box = layout->blockBoundingRect(block);
      const QTextLayout* lines = block.layout();
      for (int i = 0; i < lines->lineCount(); ++i) {
        const QRectF line = lines->lineAt(i).rect().translated(box.topLeft());
        lines_.push_back({line.top(), line.bottom()});
      }
    }
    height_ = text_->size().height();
  }

  qreal Height() const { return height_; }

  // The lowest place at or above `limit`, below `from`, where no line is cut;
  // `from` when there is none.
  qreal CutAbove(qreal from, qreal limit) const {
    qreal cut = limit;
    for (bool moved = true; moved;) {
      moved = false;
      for (const auto& [top, bottom] : lines_) {
        if (top < cut && cut < bottom) {
          cut = top;
          moved = true;
        }
      }
    }
    return cut > from ? cut : from;
  }

  // Paints the part [from, to) of the text with `from` at `top`.
  void Paint(QPainter& painter, qreal top, qreal from, qreal to) const {
    painter.save();
    painter.translate(0, top - from);
    // A sliver off each edge keeps a line that ends on the edge on its own page.
    text_->drawContents(&painter, QRectF(0, from + 0.5, width_, to - from - 1));
    painter.restore();
  }

 private:
  std::unique_ptr<QTextDocument> text_;
  qreal width_;
  qreal height_ = 0;
  std::vector<std::pair<qreal, qreal>> lines_;
};

// One cell of a table as the document prints it.
struct Cell {
  QString text;
  bool bold = false;
  bool marked = false;  // bold on light red
};

struct Column {
  QString title;
  int weight;  // of the page's width
  Qt::Alignment align = Qt::AlignLeft;
};

bool HasSurrogates(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
}

// Widths of one-line texts from each character's advance, looked up rather
// than shaped: a table measures every cell of every row, and shaping each is
// what made long documents slow. Kerning is left out, so a width near the
// room of its cell is measured exactly.
class Advances {
 public:
  Advances(const QFont& face, QPaintDevice* device)
      : metrics_(face, device), table_(kTableSize, -1) {}

  const QFontMetricsF& Metrics() const { return metrics_; }

  qreal Width(const QString& text) const {
    qreal width = 0;
    for (const QChar c : text) {
      const char16_t code = c.unicode();
      if (code >= kTableSize) return metrics_.horizontalAdvance(text);
      width += Advance(code);
    }
    return width;
  }

  // The lines a text takes in `room`, broken at spaces where it can and
  // anywhere in a word longer than a line.
  int Lines(const QString& text, qreal room) const {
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

 private:
  // Latin, Cyrillic, the dashes, "…" and the arrows.
  static constexpr char16_t kTableSize = 0x2200;

  qreal Advance(char16_t code) const {
    qreal& advance = table_[code];
    if (advance < 0) advance = metrics_.horizontalAdvance(QChar(code));
    return advance;
  }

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
  GlyphRow(const QFont& face, const QPaintDevice& device)
      : raw_(QRawFont::fromFont(face)), glyphs_(kTableSize) {
    raw_.setPixelSize(face.pointSizeF() * device.logicalDpiY() / 72.0);
  }

  // Adds a text whose baseline starts at `at`; false, adding nothing, when
  // one of its characters is not in the face.
  bool Add(const QString& text, QPointF at) {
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

  // Draws what was added and starts again.
  void Draw(QPainter& painter) {
    if (indexes_.isEmpty()) return;
    QGlyphRun run;
    run.setRawFont(raw_);
    run.setGlyphIndexes(indexes_);
    run.setPositions(positions_);
    painter.drawGlyphRun(QPointF(0, 0), run);
    indexes_.clear();
    positions_.clear();
  }

 private:
  static constexpr char16_t kTableSize = 0x2200;  // as the advances
  static constexpr quint32 kUnknown = ~quint32{0};
  struct Entry {
    quint32 index = kUnknown;
    qreal advance = 0;
  };

  const Entry& Glyph(char16_t code) {
    Entry& entry = glyphs_[code];
    if (entry.index == kUnknown) {
      const QList<quint32> found = raw_.glyphIndexesForString(QString(QChar(code)));
      entry.index = found.size() == 1 ? found.front() : 0;
      entry.advance = entry.index == 0 ? 0 : raw_.advancesForGlyphIndexes(found).front().x();
    }
    return entry;
  }

  QRawFont raw_;
  std::vector<Entry> glyphs_;
  QList<quint32> indexes_;
  QList<QPointF> positions_;
};

// A table drawn cell by cell: its header on every page, no row split.
class TablePiece {
 public:
  using Rows = std::function<std::vector<Cell>(int)>;

  TablePiece(std::vector<Column> columns, int rowCount, Rows rows, QPagedPaintDevice& device,
             qreal width, qreal points, const std::function<void()>& breathe)
      : columns_(std::move(columns)),
        rows_(std::move(rows)),
        points_(points),
        plain_(BodyFace(false, points), &device),
        bold_(BodyFace(true, points), &device),
        plainRow_(BodyFace(false, points), device),
        boldRow_(BodyFace(true, points), device) {
    const int total =
        std::accumulate(columns_.begin(), columns_.end(), 0,
                        [](int sum, const Column& column) { return sum + column.weight; });
    qreal left = 0;
    for (const Column& column : columns_) {
      lefts_.push_back(left);
      widths_.push_back(width * column.weight / total);
      left += widths_.back();
    }
    lefts_.push_back(left);
    pad_ = 3.0 * device.logicalDpiY() / 96.0;
    const QString lines = QString("x\n").repeated(kCellLines - 1) + "x";
    maxTextHeight_ = plain_.Metrics().boundingRect(QRectF(0, 0, 1e9, 1e9), kWrap, lines).height() +
                     plain_.Metrics().height() / 2;
    std::vector<Cell> header;
    for (const Column& column : columns_) header.push_back({column.title, true, false});
    header_ = Shown(header, kHeaderWrap);
    headerHeight_ = Height(header_);
    heights_.reserve(static_cast<std::size_t>(rowCount));
    for (int row = 0; row < rowCount; ++row) {
      heights_.push_back(static_cast<float>(Height(Shown(rows_(row), kWrap))));
      if (breathe && row % 1024 == 1023) breathe();
    }
  }

  int RowCount() const { return static_cast<int>(heights_.size()); }
  qreal HeaderHeight() const { return headerHeight_; }
  qreal RowHeight(int row) const { return heights_[static_cast<std::size_t>(row)]; }

  // The header at `top`, then rows [first, end).
  void Paint(QPainter& painter, qreal top, int first, int end) const {
    const qreal tableTop = top;
    std::vector<QLineF> lines;
    painter.fillRect(QRectF(0, top, lefts_.back(), headerHeight_), kHeaderColour);
    painter.setFont(BodyFace(true, points_));
    bool boldFace = true;
    DrawRow(painter, header_, top, headerHeight_, true, boldFace);
    lines.emplace_back(0, top, lefts_.back(), top);
    top += headerHeight_;
    for (int row = first; row < end; ++row) {
      lines.emplace_back(0, top, lefts_.back(), top);
      DrawRow(painter, Shown(rows_(row), kWrap), top, RowHeight(row), false, boldFace);
      top += RowHeight(row);
    }
    lines.emplace_back(0, top, lefts_.back(), top);
    for (const qreal x : lefts_) lines.emplace_back(x, tableTop, x, top);
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
  }

 private:
  static constexpr int kWrap = Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere;
  // The titles are the program's own, made to break between words.
  static constexpr int kHeaderWrap = Qt::AlignTop | Qt::TextWordWrap;

  struct ShownCell {
    Cell cell;
    qreal height = 0;
    qreal width = -1;  // of a text on one line; -1 for a text that wraps
  };

  // The cells as printed: a text longer than kCellLines lines cut with "…".
  std::vector<ShownCell> Shown(const std::vector<Cell>& cells, int wrap) const {
    std::vector<ShownCell> shown;
    shown.reserve(cells.size());
    for (std::size_t col = 0; col < cells.size() && col < columns_.size(); ++col) {
      const Cell& cell = cells[col];
      const Advances& face = cell.bold || cell.marked ? bold_ : plain_;
      const QFontMetricsF& metrics = face.Metrics();
      const qreal room = widths_[col] - 2 * pad_;
      // The height of a text, and its width when it stands on one line.
      const auto measure = [&](const QString& text) -> std::pair<qreal, qreal> {
        if (!text.contains('\n')) {
          const qreal estimate = face.Width(text);
          if (estimate <= room * 0.97) return {metrics.height(), estimate};
          if (estimate <= room * 1.03) {
            const qreal exact = metrics.horizontalAdvance(text);
            if (exact <= room) return {metrics.height(), exact};
          } else if (wrap == kWrap && !HasSurrogates(text)) {
            // Lines counted as if breaking only at spaces, with a little to
            // spare: never fewer than the painter makes, and much cheaper
            // than laying the text out.
            const int lines = face.Lines(text, room / 1.03);
            return {metrics.height() + (lines - 1) * metrics.lineSpacing(), -1};
          }
        }
        return {metrics.boundingRect(QRectF(0, 0, room, 1e9), wrap, text).height(), -1};
      };
      ShownCell each{cell, 0, -1};
      std::tie(each.height, each.width) = measure(cell.text);
      if (each.height > maxTextHeight_) {
        each.cell.text = CutToFit(
            cell.text, [&](const QString& text) { return measure(text).first <= maxTextHeight_; });
        std::tie(each.height, each.width) = measure(each.cell.text);
      }
      shown.push_back(std::move(each));
    }
    return shown;
  }

  qreal Height(const std::vector<ShownCell>& cells) const {
    qreal height = plain_.Metrics().height();
    for (const ShownCell& cell : cells) height = std::max(height, cell.height);
    return height + 2 * pad_;
  }

  // boldFace: whether the painter's face is the bold one, kept from row to row.
  void DrawRow(QPainter& painter, const std::vector<ShownCell>& cells, qreal top, qreal height,
               bool header, bool& boldFace) const {
    for (std::size_t col = 0; col < cells.size(); ++col) {
      const ShownCell& shown = cells[col];
      const Cell& cell = shown.cell;
      const QRectF box(lefts_[col], top, widths_[col], height);
      if (cell.marked) painter.fillRect(box, kMarkColour);
      if (cell.text.isEmpty()) continue;
      const bool bold = cell.bold || cell.marked;
      if (bold != boldFace) {
        painter.setFont(BodyFace(bold, points_));
        boldFace = bold;
      }
      const Qt::Alignment align = header ? Qt::AlignLeft : columns_[col].align;
      if (shown.width >= 0) {
        // One line: placed directly, which is far cheaper than laying it out.
        const qreal x =
            align & Qt::AlignRight ? box.right() - pad_ - shown.width : box.left() + pad_;
        const qreal baseline = top + pad_ + (bold ? bold_ : plain_).Metrics().ascent();
        if (!(bold ? boldRow_ : plainRow_).Add(cell.text, QPointF(x, baseline))) {
          painter.drawText(QPointF(x, baseline), cell.text);
        }
      } else {
        const int flags = header ? kHeaderWrap : kWrap | align;
        painter.drawText(box.adjusted(pad_, pad_, -pad_, -pad_), flags, cell.text);
      }
    }
    plainRow_.Draw(painter);
    boldRow_.Draw(painter);
  }

  std::vector<Column> columns_;
  Rows rows_;
  qreal points_;
  Advances plain_;
  Advances bold_;
  mutable GlyphRow plainRow_;
  mutable GlyphRow boldRow_;
  std::vector<qreal> lefts_;  // and the table's right edge after them
  std::vector<qreal> widths_;
  qreal pad_ = 3;
  qreal maxTextHeight_ = 0;  // kCellLines lines and a little
  std::vector<ShownCell> header_;
  qreal headerHeight_ = 0;
  std::vector<float> heights_;  // by row; a float is exact enough and half the memory
};

QString CellText(std::string_view text) {
  return FromUtf8(WithoutBlank(text));
}

// What the document says in place of "нет давления" where the pass stopped at
// a noisy segment up the network: the gas may well be enough there.
const QString kBelowNoise = QString::fromUtf8("не рассчитано (выше по сети участок «шум»)");

// A row's end pressure as the document prints it, and whether it is marked.
Cell EndPressureCell(const CalculationFigures& figures, int row) {
  if (figures.BelowNoise(row)) return {kBelowNoise, false, true};
  const std::string_view end = figures.Table().Cell(ColEndPressure, row);
  return {CellText(end), false, IsPressureMarker(end)};
}

// The hydraulic table: the grid's columns with the figures of the calculation.
std::unique_ptr<TablePiece> HydraulicTable(const CalculationFigures& figures,
                                           QPagedPaintDevice& device, qreal width,
                                           const std::function<void()>& breathe) {
  const PassSettings& settings = figures.Settings();
  const NetworkCategory category = settings.category;
  const FigureUnits units = UnitsOfFigures(settings.params.Law);
  const auto right = Qt::AlignRight;
  std::vector<Column> columns = {
      {"№ уч.", 5},
      {"Нач. узел", 6},
      {"Кон. узел", 6},
      {"Q, м³/ч", 7, right},
      {"L, м", 7, right},
      {"Материал", 9},
      {"Dy, мм", 6, right},
      {"dвн, мм", 6, right},
      {PressureHeader("Рн", category), 9, right},
      {PressureHeader("Рк", category), 9, right},
      {"ΔP, " + FromUtf8(units.loss), 7, right},
      {"ΔP/L,\n" + FromUtf8(units.specificLoss), 8, right},
      {FromUtf8(figures.VelocityTitle()), 6, right},
      {"Отметка", 11},
  };
  const std::vector<int>& rows = figures.Rows();
  const int count = static_cast<int>(rows.size());
  const CalcTable& table = figures.Table();
  auto rowAt = [&figures, &table, &rows, count, settings](int index) {
    std::vector<Cell> cells;
    if (index == count) {  // the totals
      cells.resize(14);
      cells[0] = {"Итого", true};
      cells[4] = {Amount(figures.TotalLength()), true};
      cells[5] = {QString("участков: %1").arg(count), true};
      return cells;
    }
    const int row = rows[static_cast<std::size_t>(index)];
    for (const int col : {int(ColNo), int(ColStartNode), int(ColEndNode), int(ColFlow),
                          int(ColLength), int(ColMaterial), int(ColDiameter)}) {
      cells.push_back({CellText(table.Cell(col, row))});
    }
    cells[5].marked = figures.UnknownMaterial(row);
    const auto details = figures.Details(row);
    const CalculationFigures::FigureTexts texts = figures.Texts(details, row);
    cells.push_back({QString::fromStdString(texts.innerDiameter)});
    cells.push_back({CellText(table.Cell(ColStartPressure, row))});
    const std::string_view end = table.Cell(ColEndPressure, row);
    cells.push_back(EndPressureCell(figures, row));
    QStringList marks;
    if (details) {
      if (end == NoiseMarker) marks << "шум";
      if (end == NoPressureMarker && !figures.BelowNoise(row)) marks << "нет давления";
      if (end != NoiseMarker && figures.OverVelocityLimit(*details)) {
        marks << "v > " + Constant(*NoiseLimit(settings.category)) + " м/с";
      }
      if (details->diameterNotInTable) marks << "Dy не из таблицы стальных труб";
    } else if (!table.IsRowComplete(row)) {
      marks << "нет данных";
    } else {
      marks << "не рассчитан";
    }
    if (figures.UnknownMaterial(row)) marks << "материал не из списка";
    cells.push_back({QString::fromStdString(texts.loss)});
    cells.push_back({QString::fromStdString(texts.specificLoss)});
    cells.push_back({QString::fromStdString(texts.velocity)});
    const bool warn = !marks.isEmpty() && !(marks.size() == 1 && marks[0] == "нет данных");
    cells.push_back({marks.join("; "), false, warn});
    return cells;
  };
  return std::make_unique<TablePiece>(std::move(columns), count + 1, rowAt, device, width, 9,
                                      breathe);
}

std::unique_ptr<TablePiece> PipeListTable(const CalculationFigures& figures,
                                          QPagedPaintDevice& device, qreal width,
                                          const std::function<void()>& breathe) {
  // The list's lines: each group, a total after each material, a grand total.
  auto lines = std::make_shared<std::vector<std::vector<Cell>>>();
  const auto list = figures.PipeList();
  int allSegments = 0;
  double allLength = 0;
  int materialSegments = 0;  // of the material so far
  double materialLength = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& group = list[i];
    lines->push_back({{FromUtf8(group.material)},
                      {CellText(group.diameter)},
                      {QString::number(group.segments)},
                      {Amount(group.length)}});
    allSegments += group.segments;
    allLength += group.length;
    materialSegments += group.segments;
    materialLength += group.length;
    const bool lastOfMaterial = i + 1 == list.size() || list[i + 1].material != group.material;
    if (!lastOfMaterial) continue;
    lines->push_back({{"Итого: " + FromUtf8(group.material), true},
                      {},
                      {QString::number(materialSegments), true},
                      {Amount(materialLength), true}});
    materialSegments = 0;
    materialLength = 0;
  }
  lines->push_back(
      {{"Всего", true}, {}, {QString::number(allSegments), true}, {Amount(allLength), true}});
  const auto right = Qt::AlignRight;
  std::vector<Column> columns = {{"Материал трубы", 30},
                                 {"Dy, мм", 15, right},
                                 {"Участков", 15, right},
                                 {"Длина, м", 20, right}};
  const int count = static_cast<int>(lines->size());
  return std::make_unique<TablePiece>(
      std::move(columns), count,
      [lines](int index) { return (*lines)[static_cast<std::size_t>(index)]; }, device, width * 0.6,
      10, breathe);
}

// A route as a chain of nodes: the start of its first segment, then the end
// of each; a long one with its middle left out.
QString RouteText(const CalculationFigures& figures, int row) {
  const CalcTable& table = figures.Table();
  const CalculationFigures::Route route = figures.RouteTo(row);
  QStringList nodes = {CellText(table.Cell(ColStartNode, route.first.front()))};
  for (const int each : route.first) nodes << CellText(table.Cell(ColEndNode, each));
  if (!route.last.empty()) {
    const auto left = route.segments - static_cast<int>(route.first.size() + route.last.size());
    nodes << QString("… (еще участков: %1) …").arg(left);
    for (const int each : route.last) nodes << CellText(table.Cell(ColEndNode, each));
  }
  return nodes.join(" → ");
}

// A required pressure: as few decimals as give it, at least those of the
// end pressures' texts under the program's method, at most those of the
// refined one's.
QString RequiredText(double value, PressureLaw law) {
  const bool quadratic = law == PressureLaw::Quadratic;
  QString text = QString::fromStdString(FormatFixed(value, quadratic ? 4 : 1));
  const int least = quadratic ? 2 : 0;
  while (text.section(',', 1).size() > least && text.endsWith('0')) text.chop(1);
  if (text.endsWith(',')) text.chop(1);
  return text;
}

std::unique_ptr<TablePiece> DeadEndTable(const CalculationFigures& figures,
                                         const PressureRequirement& requirement,
                                         QPagedPaintDevice& device, qreal width,
                                         const std::function<void()>& breathe) {
  const PassSettings& settings = figures.Settings();
  const PressureLaw law = settings.params.Law;
  const bool checked = requirement.Any();
  // Only the order and the marks are kept; the figures of a line are worked
  // out again when it is measured and when it is painted.
  auto deadEnds =
      std::make_shared<std::vector<CalculationFigures::DeadEndMark>>(figures.DeadEndMarks(breathe));
  if (breathe) breathe();
  const auto right = Qt::AlignRight;
  const QString lossUnit = FromUtf8(UnitsOfFigures(law).loss);
  std::vector<Column> columns = {
      {"Узел", 7},
      {"Участок", 7},
      {"Маршрут (узлы)", checked ? 27 : 40},
      {"Длина маршрута, м", checked ? 9 : 10, right},
      {PressureHeader("Давление в конце", settings.category), checked ? 10 : 11, right},
      {"Потери на маршруте, " + lossUnit, checked ? 9 : 11, right},
  };
  if (checked) {
    columns.push_back({PressureHeader("Требуемое давление", settings.category), 9, right});
    columns.push_back({"Запас, " + lossUnit, 8, right});
  }
  columns.push_back({"Отметка", 14});
  const CalcTable& table = figures.Table();
  auto rowAt = [&figures, &table, deadEnds, settings, requirement, law, checked](int index) {
    const CalculationFigures::DeadEndMark& mark = (*deadEnds)[static_cast<std::size_t>(index)];
    CalculationFigures::DeadEnd deadEnd;
    deadEnd.row = mark.row;
    deadEnd.start = figures.RouteStart(mark.row);
    deadEnd.length = figures.RouteLength(mark.row);
    const auto details = figures.Details(mark.row);
    const bool reached = details && details->end;
    if (reached) deadEnd.end = details->end->value;
    QString loss;
    if (deadEnd.start && reached) {
      const double inUnit = (*deadEnd.start - *deadEnd.end) * UnitsOfFigures(law).lossScale;
      if (std::isfinite(inUnit)) loss = QString::fromStdString(FormatFixed(inUnit, 2));
    }
    QStringList marks;
    if (mark.lowest) {
      marks << (reached                        ? "наименьшее давление"
                : figures.BelowNoise(mark.row) ? "не рассчитано"
                                               : "нет давления");
    }
    // A route from a node that no segment reaches starts where that node is,
    // not at the tie-in.
    const int first = figures.RouteTo(mark.row).first.front();
    if (figures.Parent(first) != CalculationFigures::kFromTieIn) {
      marks << "маршрут не от точки врезки: начало в узле " +
                   CellText(table.Cell(ColStartNode, first)) +
                   ", к которому не подходит ни один участок";
    }
    std::vector<Cell> cells = {
        {CellText(table.Cell(ColEndNode, mark.row)), mark.lowest},
        {CellText(table.Cell(ColNo, mark.row))},
        {RouteText(figures, mark.row)},
        {deadEnd.length ? Amount(*deadEnd.length) : QString()},
        EndPressureCell(figures, mark.row),
        {loss},
    };
    if (checked) {
      const DeadEndCheck check =
          CheckDeadEnd(deadEnd, EndStateOf(figures, mark.row), requirement, law);
      if (check.outcome == DeadEndCheck::Outcome::NotMet) {
        marks << "требуемое давление не обеспечено";
      } else if (check.outcome == DeadEndCheck::Outcome::Unchecked) {
        marks << "требуемое давление не проверено: давление не рассчитано";
      }
      cells.push_back({check.required ? RequiredText(*check.required, law) : QString()});
      cells.push_back(
          {check.margin ? QString::fromStdString(FormatFixed(*check.margin, 2)) : QString(), false,
           !check.Met()});
    }
    const QString text = marks.join("; ");
    cells.push_back({text, false, !text.isEmpty()});
    return cells;
  };
  return std::make_unique<TablePiece>(std::move(columns), static_cast<int>(deadEnds->size()), rowAt,
                                      device, width, 9, breathe);
}

// Above the dead-end table: how routes are taken, and what the ends are
// checked against.
QString DeadEndIntroHtml(const PressureRequirement& requirement, const PassSettings& settings) {
  QString html = H3("Тупиковые узлы") +
                 "<p>Маршрут к каждому тупиковому узлу ведется от точки врезки; маршрут, который "
                 "начинается в другом узле, отмечен.";
  const PressureLaw law = settings.params.Law;
  const QString unit = FromUtf8(PressureUnit(settings.category));
  if (requirement.least) {
    html += " Требуемое давление в тупиковых узлах — не менее " +
            RequiredText(*requirement.least, law) + " " + unit + ".";
  }
  if (requirement.allowedLoss) {
    html += " Допустимые потери давления от точки врезки до тупикового узла — " +
            RequiredText(*requirement.allowedLoss, law) + " " + unit +
            "; требуемое давление в узле — давление в начале маршрута за вычетом их.";
  }
  if (requirement.Any()) {
    html += " Запас — давление в конце за вычетом требуемого.";
  }
  return html + "</p>";
}

}  // namespace

PassSettings ReportHeader::Settings() const {
  return settings.ForPass(calculation.Category(), noise);
}

PressureRequirement ReportHeader::Requirement() const {
  return settings.Requirement(calculation.Category());
}

// What one page shows: pieces of texts and tables, each where it starts.
struct CalculationDocument::Layout {
  struct Part {
    const TextPiece* text = nullptr;
    const TablePiece* table = nullptr;
    qreal top = 0;
    qreal from = 0;  // of a text: the part's span; of a table: its rows
    qreal to = 0;
    QRectF schemeTile;  // of the scheme, in em; empty for none
  };
  struct Page {
    std::vector<Part> parts;
  };

  std::unique_ptr<CalculationFigures> figures;
  std::vector<std::unique_ptr<TextPiece>> texts;
  std::vector<std::unique_ptr<TablePiece>> tables;
  std::vector<Page> pages;
  std::unique_ptr<SchemeLayout> scheme;
  QSizeF sheet;
  QRectF paper;
  qreal foot = 0;
  qreal pageHeight = 0;
  qreal y = 0;  // where the next piece goes on the last page

  void NewPage() {
    pages.emplace_back();
    y = 0;
  }
  // Starts a new page unless `height` still fits on this one.
  void KeepTogether(qreal height) {
    if (y > 0 && y + height > pageHeight) NewPage();
  }
  void Gap(qreal height) { y = std::min(pageHeight, y + height); }

  void Add(const TextPiece& text) {
    for (qreal from = 0; from < text.Height();) {
      const qreal room = pageHeight - y;
      if (text.Height() - from <= room) {
        pages.back().parts.push_back({&text, nullptr, y, from, text.Height(), {}});
        y += text.Height() - from;
        return;
      }
      qreal cut = text.CutAbove(from, from + room);
      if (cut <= from) {
        if (y > 0) {
          NewPage();
          continue;
        }
        cut = from + room;  // a line taller than a page
      }
      pages.back().parts.push_back({&text, nullptr, y, from, cut, {}});
      NewPage();
      from = cut;
    }
  }

  void Add(const TablePiece& table) {
    KeepTogether(table.HeaderHeight() + (table.RowCount() > 0 ? table.RowHeight(0) : 0));
    pages.back().parts.push_back({nullptr, &table, y, 0, 0, {}});
    y += table.HeaderHeight();
    for (int row = 0; row < table.RowCount(); ++row) {
      const qreal height = table.RowHeight(row);
      Part* part = &pages.back().parts.back();
      if (row > part->from && y + height > pageHeight) {
        NewPage();
        pages.back().parts.push_back({nullptr, &table, 0, qreal(row), qreal(row), {}});
        part = &pages.back().parts.back();
        y = table.HeaderHeight();
      }
      part->to = row + 1;
      y += height;
    }
  }

  void AddScheme(const CalculationFigures& figures, QPagedPaintDevice& device);

  const TextPiece& Text(const QString& html, QPagedPaintDevice& device) {
    texts.push_back(std::make_unique<TextPiece>(html, device, paper.width()));
    return *texts.back();
  }
  const TablePiece& Table(std::unique_ptr<TablePiece> table) {
    tables.push_back(std::move(table));
    return *tables.back();
  }
};

namespace {

// Stretches of [0, total] no longer than `size`, ending at cuts where they can.
std::vector<std::pair<double, double>> Spans(const std::vector<double>& cuts, double total,
                                             double size) {
  std::vector<std::pair<double, double>> spans;
  for (double start = 0; start < total;) {
    double end = std::min(total, start + size);
    const auto after = std::upper_bound(cuts.begin(), cuts.end(), start + size);
    if (after != cuts.begin() && *std::prev(after) > start) end = *std::prev(after);
    spans.emplace_back(start, end);
    start = end;
  }
  return spans;
}

bool Meets(const QRectF& tile, double left, double top, double right, double bottom) {
  return left <= tile.right() && right >= tile.left() && top <= tile.bottom() &&
         bottom >= tile.top();
}

// Whether anything of the scheme is drawn in a tile.
bool HasDrawing(const SchemeLayout& scheme, const QRectF& tile) {
  for (const auto& label : scheme.labels) {
    if (Meets(tile, label.left, label.top, label.left + label.width, label.top + label.height)) {
      return true;
    }
  }
  for (const auto& circle : scheme.circles) {
    const auto [x, y] = circle.centre;
    if (Meets(tile, x - circle.radius, y - circle.radius, x + circle.radius, y + circle.radius)) {
      return true;
    }
  }
  for (const auto& line : scheme.lines) {
    for (std::size_t i = 1; i < line.points.size(); ++i) {
      const auto& [x0, y0] = line.points[i - 1];
      const auto& [x1, y1] = line.points[i];
      if (Meets(tile, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1))) {
        return true;
      }
    }
  }
  return false;
}

// Each sheet says where it lies in the whole drawing, so that the sheets can
// be laid side by side.
QString SchemeCaption(int sheet, int sheets, int row, int rows, int column, int columns,
                      NetworkCategory category) {
  const std::string_view unit = PressureUnit(category);
  return H3(sheet == 1 ? "Расчетная схема" : "Расчетная схема (продолжение)") +
         QString(
             "<p>Лист %1 из %2 (ряд %3 из %4, колонка %5 из %6). Слева от кружка узла — его "
             "номер (над линией) и давление%7 (под линией); над участком — его номер и "
             "диаметр, под ним — длина L и расход Q; красным — участки и узлы с отметкой "
             "«шум» или «нет давления».</p>")
             .arg(sheet)
             .arg(sheets)
             .arg(row)
             .arg(rows)
             .arg(column)
             .arg(columns)
             .arg(unit.empty() ? QString() : ", " + FromUtf8(unit));
}

}  // namespace

void CalculationDocument::Layout::AddScheme(const CalculationFigures& figures,
                                            QPagedPaintDevice& device) {
  const auto segments = static_cast<int>(figures.Rows().size());
  if (segments == 0 || segments > kMaxSchemeSegmentsOnPaper) {
    const QString tooLarge =
        "<p>Участков в сети: %1 — схема такого размера на листах не читается. Схема "
        "сохраняется в DXF для программ САПР: кнопкой «Сохранить схему в DXF…» в окне печати "
        "или командой gascalc-batch --dxf СХЕМА.dxf РАСЧЕТ.dtxt.</p>";
    const QString note = segments == 0 ? QString("<p>Участков нет.</p>") : tooLarge.arg(segments);
    const TextPiece& text = Text(H3("Расчетная схема") + note, device);
    KeepTogether(text.Height());
    Add(text);
    return;
  }
  scheme = std::make_unique<SchemeLayout>(LayOutCalculationScheme(figures));
  const qreal em = kSchemeLabelPoints * device.logicalDpiY() / 72.0;
  const NetworkCategory category = figures.Settings().category;
  // Every sheet's caption takes as much room as the first's; the rest is drawing.
  const qreal caption =
      TextPiece(SchemeCaption(99999, 99999, 999, 999, 999, 999, category), device, paper.width())
          .Height();
  const qreal gap = em / 2;
  const auto columns = Spans(scheme->columnCuts, scheme->width, paper.width() / em);
  const auto rows = Spans(scheme->rowCuts, scheme->height, (pageHeight - caption - gap) / em);
  struct Tile {
    QRectF area;
    int row;
    int column;
  };
  std::vector<Tile> tiles;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (std::size_t column = 0; column < columns.size(); ++column) {
      const QRectF area(QPointF(columns[column].first, rows[row].first),
                        QPointF(columns[column].second, rows[row].second));
      if (HasDrawing(*scheme, area)) {
        tiles.push_back({area, static_cast<int>(row) + 1, static_cast<int>(column) + 1});
      }
    }
  }
  const int sheets = static_cast<int>(tiles.size());
  for (int sheet = 1; sheet <= sheets; ++sheet) {
    const Tile& tile = tiles[static_cast<std::size_t>(sheet - 1)];
    NewPage();
    Add(Text(SchemeCaption(sheet, sheets, tile.row, static_cast<int>(rows.size()), tile.column,
                           static_cast<int>(columns.size()), category),
             device));
    Part part;
    part.top = std::max(y, caption) + gap;
    part.schemeTile = tile.area;
    pages.back().parts.push_back(part);
  }
}

CalculationDocument::CalculationDocument(const ReportHeader& header, const CalcTable& table,
                                         QPagedPaintDevice& device,
                                         const std::function<void()>& breathe)
    : layout_(std::make_unique<Layout>()) {
  Layout& layout = *layout_;
  layout.paper = Paper(device);
  layout.sheet = device.pageLayout().fullRectPixels(device.logicalDpiX()).size();
  layout.foot = FootHeight(device);
  layout.pageHeight = layout.paper.height() - layout.foot;
  layout.figures = std::make_unique<CalculationFigures>(table, header.Settings());
  if (breathe) breathe();
  const CalculationFigures& figures = *layout.figures;
  const qreal width = layout.paper.width();
  const qreal gap = QFontMetricsF(BodyFace(), &device).height();
  const auto heading = [&](const char* title) -> const TextPiece& {
    return layout.Text(H3(title), device);
  };

  layout.NewPage();
  const QString titleName = TitleName(FromUtf8(header.calculation.name), device, width);
  layout.Add(layout.Text(IntroHtml(header, table, titleName), device));
  layout.Gap(gap);

  bool unknownMaterials = false;
  for (const int row : figures.Rows())
    unknownMaterials = unknownMaterials || figures.UnknownMaterial(row);
  const TextPiece& tableTitle = heading("Таблица гидравлического расчета");
  const TablePiece& hydraulic = layout.Table(HydraulicTable(figures, device, width, breathe));
  layout.KeepTogether(tableTitle.Height() + hydraulic.HeaderHeight() + hydraulic.RowHeight(0));
  layout.Add(tableTitle);
  layout.Add(hydraulic);
  layout.Gap(gap / 2);
  layout.Add(layout.Text(LegendHtml(figures.Settings(), unknownMaterials), device));
  layout.Gap(gap);

  if (breathe) breathe();
  const TextPiece& pipesTitle = heading("Ведомость труб");
  const TablePiece& pipes = layout.Table(PipeListTable(figures, device, width, breathe));
  layout.KeepTogether(pipesTitle.Height() + pipes.HeaderHeight() + pipes.RowHeight(0));
  layout.Add(pipesTitle);
  layout.Add(pipes);
  layout.Gap(gap);

  const PressureRequirement requirement = header.Requirement();
  const TextPiece& deadEndsTitle =
      layout.Text(DeadEndIntroHtml(requirement, figures.Settings()), device);
  const TablePiece& deadEnds =
      layout.Table(DeadEndTable(figures, requirement, device, width, breathe));
  layout.KeepTogether(deadEndsTitle.Height() + deadEnds.HeaderHeight() +
                      (deadEnds.RowCount() > 0 ? deadEnds.RowHeight(0) : 0));
  layout.Add(deadEndsTitle);
  layout.Add(deadEnds);
  layout.Gap(gap / 2);
  const PressureVerdict verdict = CheckPressures(figures, requirement, breathe);
  layout.Add(
      layout.Text("<p><b>Вывод:</b> " + Html(VerdictText(verdict, figures)) + "</p>", device));

  layout.AddScheme(figures, device);
}

CalculationDocument::~CalculationDocument() = default;

int CalculationDocument::PageCount() const {
  return static_cast<int>(layout_->pages.size());
}

void CalculationDocument::PaintPage(QPainter& painter, int page) const {
  const Layout& layout = *layout_;
  painter.setPen(QPen(Qt::black, 0));
  for (const Layout::Part& part : layout.pages[static_cast<std::size_t>(page)].parts) {
    if (part.text) part.text->Paint(painter, part.top, part.from, part.to);
    if (part.table) {
      part.table->Paint(painter, part.top, static_cast<int>(part.from), static_cast<int>(part.to));
    }
    if (!part.schemeTile.isEmpty()) {
      PaintScheme(painter, *layout.scheme, part.schemeTile, QPointF(0, part.top));
      painter.setPen(QPen(Qt::black, 0));
    }
  }
  painter.setFont(FootFace());
  painter.drawText(
      QRectF(0, layout.paper.height() - layout.foot, layout.paper.width(), layout.foot),
      Qt::AlignRight | Qt::AlignBottom, QString("Стр. %1 из %2").arg(page + 1).arg(PageCount()));
}

QSizeF CalculationDocument::SheetSize() const {
  return layout_->sheet;
}

QRectF CalculationDocument::PrintableArea() const {
  return layout_->paper;
}

bool PaintDocument(const CalculationDocument& document, QPagedPaintDevice& device,
                   const ReportProgress& progress, const PageRange& range,
                   const std::function<void()>& stopped) {
  QPainter painter(&device);
  const int first = std::max(range.first, 1);
  const int last =
      range.last > 0 ? std::min(range.last, document.PageCount()) : document.PageCount();
  for (int page = first; page <= last; ++page) {
    if (page > first) device.newPage();
    document.PaintPage(painter, page - 1);
    if (progress && !progress(page - first + 1, last - first + 1)) {
      // Before the painter ends: a printer sends what it has at the end.
      if (stopped) stopped();
      return false;
    }
  }
  return true;
}

void UseReportPage(QPagedPaintDevice& device) {
  // A wider margin on the left, for filing.
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                   QMarginsF(25, 12, 12, 12), QPageLayout::Millimeter));
}

std::unique_ptr<QPdfWriter> ReportPdfWriter(const ReportHeader& header, QIODevice& out) {
  auto writer = std::make_unique<QPdfWriter>(&out);
  writer->setResolution(kReportDpi);
  writer->setCreator(QString("gascalc ") + kVersion);
  writer->setTitle("Гидравлический расчет газопровода - №" + FromUtf8(header.calculation.name));
  UseReportPage(*writer);
  return writer;
}

bool WriteReportPdf(const ReportHeader& header, const CalcTable& table, QIODevice& out,
                    const ReportProgress& progress) {
  const auto writer = ReportPdfWriter(header, out);
  const CalculationDocument document(header, table, *writer);
  return PaintDocument(document, *writer, progress);
}

QByteArray ReportPdf(const ReportHeader& header, const CalcTable& table) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  WriteReportPdf(header, table, buffer);
  buffer.close();
  return bytes;
}

}  // namespace gascalc
