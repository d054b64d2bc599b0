#pragma once

#include <QDate>
#include <QString>

#include <memory>

#include "CalcTable.h"
#include "DtxtCodec.h"

class QPagedPaintDevice;
class QTextDocument;

namespace gascalc {

// What the report says besides the table.
struct ReportHeader {
  DtxtHeader calculation;  // name, category, tie-in pressure as the file holds them
  bool noise = false;      // whether the noise check was on
  QDate printed;           // the date of printing
};

// The calculation report as a document laid out for the device's pages: the
// title, the category, the tie-in pressure with its unit, the noise check,
// the date, the method and the program; then the table exactly as it stands
// (the header row repeated on every page, a blank marker printed as empty,
// the result markers in bold on light red); then a legend of the marks.
// Reads the table, changes nothing.
std::unique_ptr<QTextDocument> MakeReport(const ReportHeader& header, const CalcTable& table,
                                          QPagedPaintDevice& device);

// Paints a report made for the device on its pages, "Стр. N из M" at the
// foot of each. For a printer, the print preview and a PDF writer alike.
void PaintReport(QTextDocument& report, QPagedPaintDevice& device);

// The report as PDF bytes: A4 landscape, fonts embedded, text as text.
QByteArray ReportPdf(const ReportHeader& header, const CalcTable& table);

// Sets A4 landscape and the report's margins on a device.
void UseReportPage(QPagedPaintDevice& device);

}  // namespace gascalc
