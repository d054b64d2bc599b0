// Shows whether Qt for Windows works for the program: a window with a table of
// Cyrillic text on the Windows platform plugin, the Windows printer support (in
// Qt 6 part of Qt6PrintSupport.dll, no plugin) in place, and a PDF with
// Cyrillic text written by QPdfWriter as the report is.
//   gascalc-smoke.exe OUT.pdf
// Prints what it found and exits 0 when the window showed, the printer support
// was there and the PDF was written; the PDF's text is checked by the caller.
#include <qpa/qplatformprintplugin.h>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QHeaderView>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

namespace {

const QString kTitle = QStringLiteral("Гидравлический расчет тупиковых газопроводов");

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QTextStream out(stdout);
  if (argc != 2) {
    out << "usage: gascalc-smoke OUT.pdf\n";
    return 2;
  }
  const QString pdf_path = QString::fromLocal8Bit(argv[1]);

  QTableWidget table(2, 3);
  table.setWindowTitle(kTitle);
  table.setHorizontalHeaderLabels(
      {QStringLiteral("Участок"), QStringLiteral("Длина, м"), QStringLiteral("Давление, МПа")});
  const QStringList cells = {QStringLiteral("ГРП — узел 1"), QStringLiteral("120"),
                             QStringLiteral("0,285"),        QStringLiteral("узел 1 — узел 2"),
                             QStringLiteral("45,5"),         QStringLiteral("0,281")};
  for (int i = 0; i < cells.size(); ++i) {
    table.setItem(i / 3, i % 3, new QTableWidgetItem(cells[i]));
  }
  table.horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table.resize(640, 160);
  table.show();

  int status = 1;
  // Once the window has been shown and painted.
  QTimer::singleShot(1000, &app, [&] {
    const bool exposed = table.windowHandle() != nullptr && table.windowHandle()->isExposed();
    out << "platform: " << QGuiApplication::platformName() << "\n"
        << "style: " << QApplication::style()->name() << "\n"
        << "window shown: " << (exposed ? "yes" : "no") << "\n"
        << "window font: " << QFontInfo(table.font()).family() << "\n";

    const bool printing = QPlatformPrinterSupportPlugin::get() != nullptr;
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    out << "printer support: " << (printing ? "yes" : "NONE") << "\n"
        << "printers: " << (printers.isEmpty() ? QStringLiteral("none") : printers.join(", "))
        << "\n";

    QPdfWriter writer(pdf_path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    writer.setTitle(kTitle);
    QPainter painter(&writer);
    const QFont face(QStringLiteral("Liberation Serif"), 14);
    painter.setFont(face);
    out << "PDF font: " << QFontInfo(painter.font()).family() << "\n";
    painter.drawText(QPointF(200, 300), kTitle);
    // The table drawn as vectors, its text searchable in the PDF.
    painter.translate(200, 450);
    painter.scale(3, 3);
    table.render(&painter);
    const bool written = painter.end();
    out << "PDF written: " << (written ? "yes" : "no") << " (" << QFile(pdf_path).size()
        << " bytes)\n";
    out.flush();
    status = exposed && printing && written ? 0 : 1;
    QApplication::quit();
  });
  QApplication::exec();
  return status;
}
