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
using document::FootFace;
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

// The foot of each page, where its number goes.
qreal FootHeight(QPagedPaintDevice& device) {
  return QFontMetricsF(FootFace(), &device).height() * 2;
}
QRectF Paper(QPagedPaintDevice& device) {
  return device.pageLayout().paintRectPixels(device.logicalDpiX());
}

}  // namespace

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
  const TextPiece& deadEndsTitle =
      layout.Text(DeadEndIntroHtml(requirement, figures.Settings()), device);
  const TablePiece& deadEnds =
      layout.Table(DeadEndTable(figures, requirement, device, width, breathe));
  layout.AddTitled(deadEndsTitle, deadEnds);
  layout.Gap(gap / 2);
  const PressureVerdict verdict = CheckPressures(figures, requirement, breathe);
  layout.Add(layout.Text(ConclusionHtml(verdict, figures), device));

  layout.AddScheme(figures, device);
}

CalculationDocument::~CalculationDocument() = default;

int CalculationDocument::PageCount() const {
  return static_cast<int>(layout_->pages.size());
}

void CalculationDocument::PaintPage(QPainter& painter, int page) const {
  const Layout& layout = *layout_;
  layout.Paint(painter, page);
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

}  // namespace gascalc
