/*
 * Lays out the calculation document once, in the constructor, and afterwards answers for its pages
 * from that layout. The calculation's figures are computed first from the table and the header's
 * settings; the sections then take what they show from them and are added in reading order, the
 * scheme last. Page count, painting and sheet sizes read the finished list of pages, so they agree
 * with each other for as long as the document lives.
 */
#include "Report.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include "CalculationFigures.h"
#include "PressureCheck.h"
#include "document/Blocks.h"
#include "document/Pages.h"
#include "document/Sections.h"
#include "document/Style.h"
#include "document/Texts.h"

// The document: its sections in order, laid out on pages.
namespace gascalc {

using document::BodyFace;
using document::ConclusionHtml;
using document::DeadEndIntroHtml;
using document::DeadEndTable;
using document::FromUtf8;
using document::H3;
using document::HydraulicTable;
using document::IntroHtml;
using document::LegendHtml;
using document::PipeListTable;
using document::TablePiece;
using document::TextPiece;
using document::TitleName;

namespace {

// What the title sheet says: the document's data, its name and who signs.
document::TitleSheetTexts TitleSheetOf(const ReportHeader& header) {
  const TitleBlockTexts block = TitleBlockTextsOf(header);
  const auto text = [](const std::string& utf8) { return QString::fromStdString(utf8); };
  const QString stage = text(block.stage);
  // Read from the settings again because the title block's date has already been shortened and
  // holds only two digits of the year.
  const QString date = QString::fromStdString(header.settings.Text(kDateKey));
  // A date that is missing, of another form or not in the calendar, such as "31.02.2026", gives an
  // invalid QDate, and the year of printing stands on the title sheet instead.
  const QDate dated = QDate::fromString(date, "dd.MM.yyyy");
  return {.organisation = text(block.organisation),
          .object = text(block.object),
          .documentName = QString::fromUtf8("Гидравлический расчет газопровода"),
          .calculation = "№" + text(block.building),
          .designation = text(block.designation),
          .stage = stage.isEmpty() ? QString() : QString::fromUtf8("Стадия ") + stage,
          .chiefEngineer = text(block.chiefEngineer),
          .developer = text(block.developer),
          .year = QString::number(dated.isValid() ? dated.year() : header.printed.year())};
}

}  // namespace

// The category and the noise check are kept outside the calculation settings, so they are joined
// here; the constructor computes its figures with the result.
PassSettings ReportHeader::Settings() const {
  return settings.ForPass(calculation.Category(), noise);
}

PressureRequirement ReportHeader::Requirement() const {
  return settings.Requirement(calculation.Category());
}

CalculationDocument::CalculationDocument(const ReportHeader& header, const CalcTable& table,
                                         QPagedPaintDevice& device,
                                         const std::function<void()>& breathe)
    : layout_(std::make_unique<Layout>()) {
  Layout& layout = *layout_;
  layout.dpi = device.logicalDpiY();
  layout.titleBlock = TitleBlockTextsOf(header);
  layout.titleSheet = TitleSheetOf(header);
  // The title sheet goes in before anything else, so it is page 0 and its format is the one a
  // device starts with.
  layout.pages.push_back({.kind = document::SheetKind::Title});
  layout.figures = std::make_unique<CalculationFigures>(table, header.Settings());
  if (breathe) breathe();
  const CalculationFigures& figures = *layout.figures;
  layout.width = layout.Content({.kind = document::SheetKind::TextNext}).width();
  const qreal width = layout.width;
  const qreal gap = QFontMetricsF(BodyFace(), &device).height();
  // Hands out a reference to a piece the layout owns. It is used only after the section's table
  // has been laid out too, so the layout must not move its pieces when it gains another.
  const auto heading = [&](const char* title) -> const TextPiece& {
    return layout.Text(H3(title), device);
  };

  layout.NewPage();
  const QString titleName = TitleName(FromUtf8(header.calculation.name), device, width);
  layout.Add(layout.Text(IntroHtml(header, table, titleName), device));
  layout.Gap(gap);

  // Gathered over all the rows before the table is laid out, for the legend below it; one row of
  // unknown material is enough to set it.
  bool unknownMaterials = false;
  for (const int row : figures.Rows())
    unknownMaterials = unknownMaterials || figures.UnknownMaterial(row);
  const TextPiece& tableTitle = heading("Таблица гидравлического расчета");
  const TablePiece& hydraulic = layout.Table(HydraulicTable(figures, device, width, breathe));
  layout.AddTitled(tableTitle, hydraulic);
  layout.Gap(gap / 2);
  layout.Add(layout.Text(LegendHtml(figures.Settings(), unknownMaterials), device));
  layout.Gap(gap);

  if (breathe) breathe();
  const TextPiece& pipesTitle = heading("Ведомость труб");
  const TablePiece& pipes = layout.Table(PipeListTable(figures, device, width, breathe));
  layout.AddTitled(pipesTitle, pipes);
  layout.Gap(gap);

  const PressureRequirement requirement = header.Requirement();
  // This introduction takes the place of a heading: it is added together with the table, as the
  // titles of the other two tables are.
  const TextPiece& deadEndsTitle =
      layout.Text(DeadEndIntroHtml(requirement, figures.Settings()), device);
  const TablePiece& deadEnds =
      layout.Table(DeadEndTable(figures, requirement, device, width, breathe));
  layout.AddTitled(deadEndsTitle, deadEnds);
  layout.Gap(gap / 2);
  // Checked against the same requirement as the table of dead ends above, so that the conclusion
  // in words rests on the same limits as the margins listed there.
  const PressureVerdict verdict = CheckPressures(figures, requirement, breathe);
  layout.Add(layout.Text(ConclusionHtml(verdict, figures), device));

  layout.AddScheme(figures, device);
}

// Defined here, where Layout is a complete type: the header only declares it, and unique_ptr
// cannot delete an incomplete type.
CalculationDocument::~CalculationDocument() = default;

int CalculationDocument::PageCount() const {
  return static_cast<int>(layout_->pages.size());
}

void CalculationDocument::PaintPage(QPainter& painter, int page) const {
  layout_->Paint(painter, page);
}

// QPageLayout wants the page size upright and the turn given apart. A sheet 420 mm wide and 297
// high is passed as 297 by 420 with Landscape; passed as it is, it would be turned twice. The page
// counts from 0 and must be below PageCount().
QPageLayout CalculationDocument::PageLayout(int page) const {
  const SheetFormat& sheet = layout_->pages[static_cast<std::size_t>(page)].format;
  const bool across = sheet.width > sheet.height;
  const QSizeF upright =
      across ? QSizeF(sheet.height, sheet.width) : QSizeF(sheet.width, sheet.height);
  return QPageLayout(QPageSize(upright, QPageSize::Millimeter),
                     across ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                     QPageLayout::Millimeter);
}

QSizeF CalculationDocument::SheetSize(int page) const {
  const SheetFormat& sheet = layout_->pages[static_cast<std::size_t>(page)].format;
  // The factor is the pixels in one millimetre at the layout's resolution: at 300 dpi a sheet 210
  // mm wide comes to about 2480 pixels.
  return QSizeF(sheet.width, sheet.height) * document::MmToPixels(1, layout_->dpi);
}

}  // namespace gascalc
