/*
 * Sends a laid-out document to a paged device, sheet by sheet, and builds PDF output on top of
 * that. ReportPdf wraps WriteReportPdf with a memory buffer, and that one makes the writer, lays
 * the document out at the writer's resolution and hands both to PaintDocument. The page's layout
 * has to reach the device before the page begins, which sets the order of calls in the loop.
 */
#include <QBuffer>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include "Report.h"
#include "Version.h"
#include "document/Texts.h"

#include <algorithm>

// The document on paper and in PDF.
namespace gascalc {

bool PaintDocument(const CalculationDocument& document, QPagedPaintDevice& device,
                   const ReportProgress& progress, const PageRange& range,
                   const std::function<void()>& stopped) {
  const int first = std::max(range.first, 1);
  // With 10 pages, 3 to 0 means 3 to 10 and 8 to 20 means 8 to 10. A range starting past the end
  // paints nothing, reports no progress and still returns true.
  const int last =
      range.last > 0 ? std::min(range.last, document.PageCount()) : document.PageCount();
  // The painter opens the first page itself, so that page's layout is set before it is made; later
  // pages get theirs just before newPage().
  if (first <= last) device.setPageLayout(document.PageLayout(first - 1));
  QPainter painter(&device);
  for (int page = first; page <= last; ++page) {
    if (page > first) {
      device.setPageLayout(document.PageLayout(page - 1));
      device.newPage();
    }
    // A device that keeps its own paper (a printer with one tray) gets the
    // sheet scaled down to what it prints on.
    const QSizeF sheet = document.SheetSize(page - 1);
    const QRectF paper = device.pageLayout().paintRectPixels(device.logicalDpiX());
    // A sheet of 420 by 297 mm on paper of 297 by 210 is painted at about 0.71 of its size; the
    // 1.0 keeps a smaller sheet from being enlarged.
    const qreal fit =
        std::min({1.0, paper.width() / sheet.width(), paper.height() / sheet.height()});
    painter.save();
    painter.scale(fit, fit);
    document.PaintPage(painter, page - 1);
    painter.restore();
    // Counts within the range, not the document: for pages 3 to 5 the first call gets 1 and 3.
    if (progress && !progress(page - first + 1, last - first + 1)) {
      // Before the painter ends: a printer sends what it has at the end.
      if (stopped) stopped();
      return false;
    }
  }
  return true;
}

void UseReportPage(QPagedPaintDevice& device) {
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                   QPageLayout::Millimeter));
}

std::unique_ptr<QPdfWriter> ReportPdfWriter(const ReportHeader& header, QIODevice& out) {
  auto writer = std::make_unique<QPdfWriter>(&out);
  writer->setResolution(kReportDpi);
  writer->setCreator(QString("gascalc ") + kVersion);
  writer->setTitle(document::kDocumentTitle + document::FromUtf8(header.calculation.name));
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
