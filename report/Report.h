#pragma once

#include <QDate>
#include <QString>

#include "CalcTable.h"
#include "DtxtCodec.h"

class QPagedPaintDevice;

namespace gascalc {

// What the report says besides the table.
struct ReportHeader {
  DtxtHeader calculation;  // name, category, tie-in pressure as the file holds them
  bool noise = false;      // whether the noise check was on
  QDate printed;           // the date of printing
};

// Paints the calculation report on the device's pages (A4 landscape is what
// it is made for): the title, the category, the tie-in pressure with its
// unit, the noise check, the date, the method and the program, running on
// over pages when a long name needs it (a title longer than two lines is cut
// with "…" and the whole name follows it); then the table exactly as it
// stands, its header row on every page and no row split across pages (a
// blank marker printed as empty, a text longer than six lines of its cell cut
// with "…", the result markers and a material the calculation does not know
// in bold on light red); then a legend of the marks; "Стр. N из M" at each
// foot. Reads the table, changes nothing. For a printer, the print preview
// and a PDF writer alike.
void PaintReport(const ReportHeader& header, const CalcTable& table, QPagedPaintDevice& device);

// The report as PDF bytes: A4 landscape, fonts embedded, text as text.
QByteArray ReportPdf(const ReportHeader& header, const CalcTable& table);

// Sets A4 landscape and the report's margins on a device.
void UseReportPage(QPagedPaintDevice& device);

}  // namespace gascalc
