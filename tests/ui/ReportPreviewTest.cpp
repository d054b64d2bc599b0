// The print preview on a long calculation: pages painted as they come into
// view and no more kept, the PDF it saves, stopped or whole, and the scheme's
// DXF, written while the window keeps answering, stopped or whole.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "CalculationScheme.h"
#include "DocumentDataDialog.h"
#include "ReportPreview.h"

namespace gascalc::ui {

class ReportPreviewTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  CalcTable table_;
  const ReportHeader header_{{"Длинная сеть", "0", "0,6"}, false, QDate(2026, 12, 16)};
  // A scheme that takes a while to write: some 80,000 labels.
  CalcTable schemeTable_;

  static QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
  }

 private slots:
  void initTestCase() {
    // A main line with a branch at every tenth node, as long as a few
    // dozen pages.
    constexpr int kRows = 1500;
    table_.ResetToStartUp();
    table_.SetRowCount(kRows + 1);
    for (int row = 1; row <= kRows; ++row) {
      const std::string start = row == 1 ? "1" : std::to_string(row % 10 == 0 ? row - 5 : row);
      const std::string cells[] = {
          std::to_string(row),   start, std::to_string(row + 1), "40", "100", "сталь", "100",
          row == 1 ? "0,6" : "", ""};
      for (int col = 0; col < ColCount; ++col) table_.SetCell(col, row, cells[col]);
    }
    RecalculateLoaded(table_, NetworkCategory::High, false);

    constexpr int kSchemeRows = 20000;
    schemeTable_.ResetToStartUp();
    schemeTable_.SetRowCount(kSchemeRows + 1);
    for (int row = 1; row <= kSchemeRows; ++row) {
      const std::string start = std::to_string(row % 3 == 0 ? row / 2 : row);
      const std::string cells[] = {
          std::to_string(row),   start, std::to_string(row + 1), "40", "100", "сталь", "100",
          row == 1 ? "0,6" : "", ""};
      for (int col = 0; col < ColCount; ++col) schemeTable_.SetCell(col, row, cells[col]);
    }
    RecalculateLoaded(schemeTable_, NetworkCategory::High, false);
  }

  static QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  void pagesArePaintedAsTheyAreShown() {
    ReportPreview preview(header_, table_, nullptr);
    preview.show();
    QTRY_VERIFY(preview.Ready());
    const int pages = preview.PageCount();
    QVERIFY2(pages > 30, qPrintable(QString::number(pages)));
    QTRY_VERIFY(preview.PagesKept() > 0);
    QVERIFY(preview.PagesKept() <= 2);
    for (int page = 2; page <= pages; ++page) {
      preview.ShowPage(page);
      QTRY_COMPARE(preview.CurrentPage(), page);
      QCoreApplication::processEvents();
      QVERIFY(preview.PagesKept() <= 8);
    }
    QCOMPARE(preview.CurrentPage(), pages);
  }

  void savedPdfIsTheWholeDocument() {
    ReportPreview preview(header_, table_, nullptr);
    preview.show();
    QTRY_VERIFY(preview.Ready());
    const QString path = dir_.filePath("preview.pdf");
    QVERIFY(preview.SavePdf(path));
    const auto pages = QRegularExpression("Pages:\\s+(\\d+)").match(Run("pdfinfo", {path}));
    QVERIFY(pages.hasMatch());
    QCOMPARE(pages.captured(1).toInt(), preview.PageCount());
    // The first sheet of the text, after the title sheet, says how many there
    // are; the last one carries its number.
    const QString last = QString::number(preview.PageCount());
    const QString first = Run("pdftotext", {"-layout", "-f", "2", "-l", "2", path, "-"});
    QVERIFY(first.contains("Листов"));
    QVERIFY(QRegularExpression("\\s2\\s+" + last + "\\s").match(first).hasMatch());
    const QString text = Run("pdftotext", {"-f", last, "-l", last, path, "-"});
    QVERIFY(QRegularExpression("\\s" + last + "\\s").match(text).hasMatch());
  }

  // Cancel, pressed as soon as the progress box is there, leaves the old
  // file as it was and nothing beside it.
  void aStoppedSaveLeavesTheOldFile_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("PDF") << "old.pdf";
    QTest::newRow("DXF") << "old.dxf";
  }
  void aStoppedSaveLeavesTheOldFile() {
    QFETCH(QString, name);
    const bool dxf = name.endsWith(".dxf");
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    {
      QFile old(path);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("the old file");
    }
    ReportPreview preview(header_, dxf ? schemeTable_ : table_, nullptr);
    preview.show();
    QTRY_VERIFY(preview.Ready());
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
      if (auto* progress = preview.findChild<QProgressDialog*>()) {
        if (auto* button = progress->findChild<QPushButton*>()) button->click();
      }
    });
    cancel.start(0);
    QVERIFY(!(dxf ? preview.SaveDxf(path) : preview.SavePdf(path)));
    QCOMPARE(FileBytes(path), QByteArray("the old file"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{name});
  }

  // The window goes on answering while the scheme is written, with the
  // progress box there to stop it; the file is the whole drawing.
  void dxfIsWrittenWhileTheWindowAnswers() {
    ReportPreview preview(header_, schemeTable_, nullptr);
    preview.show();
    QTRY_VERIFY(preview.Ready());
    int answered = 0;
    bool boxShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      ++answered;
      if (auto* progress = preview.findChild<QProgressDialog*>()) {
        boxShown = boxShown || progress->maximum() > 0;
      }
    });
    watch.start(0);
    const QString path = dir_.filePath("scheme.dxf");
    QVERIFY(preview.SaveDxf(path));
    watch.stop();
    QVERIFY(answered > 0);
    QVERIFY(boxShown);
    QVERIFY(!preview.findChild<QProgressDialog*>());
    const std::string whole = CalculationSchemeDxf(header_, schemeTable_);
    QCOMPARE(FileBytes(path), QByteArray::fromStdString(whole));
  }

  // The document's data typed in the preview: the calculation's go back to
  // the window with its settings, the signers are remembered for the next
  // document, and the document is laid out again with them.
  void documentDataAreKeptWhereTheyBelong() {
    QStandardPaths::setTestModeEnabled(true);
    QFile::remove(DocumentSignersPath());
    ReportHeader header = header_;
    header.settings.Set("лист", "1");  // a key of a later version
    ReportPreview preview(header, table_, nullptr);
    QTRY_VERIFY(preview.Ready());
    QCOMPARE(preview.EditedSettings(), std::nullopt);
    const int pages = preview.PageCount();

    DocumentData data = DocumentData::Of(header.settings, {});
    data.designation = "ГС-01-2026";
    data.stage = "Р";
    data.date = " 17.12.2026 ";
    data.source = "ТУ № 12\nГРП-3\n";
    data.signers.developer = "Иванов";
    data.signers.organisation = "ООО «Газпроект»";
    preview.ApplyDocumentData(data);
    QVERIFY(preview.Ready());
    QVERIFY(preview.PageCount() >= pages);

    const auto edited = preview.EditedSettings();
    QVERIFY(edited);
    QCOMPARE(edited->Text(kDesignationKey), std::string("ГС-01-2026"));
    QCOMPARE(edited->Text(kStageKey), std::string("Р"));
    QCOMPARE(edited->Text(kDateKey), std::string("17.12.2026"));
    QCOMPARE(edited->Text(kSourceKey), std::string("ТУ № 12\nГРП-3"));  // no last line break
    QCOMPARE(edited->Value("лист"), std::optional<std::string_view>("1"));
    QVERIFY(!edited->Value(kObjectKey));  // empty: no key
    QCOMPARE(LoadDocumentSigners(), data.signers);

    // Emptied again, the calculation's data are as the preview found them.
    preview.ApplyDocumentData(DocumentData::Of(header.settings, data.signers));
    QCOMPARE(preview.EditedSettings(), std::nullopt);
    QFile::remove(DocumentSignersPath());
  }

  void documentDataDialog() {
    DocumentData data;
    data.date = "31.04.2026";
    DocumentDataDialog dialog(data);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.ProblemLabel()->text().startsWith("Дата расчета"));
    dialog.DateEdit()->setText("30.04.2026");
    dialog.StageSelector()->setCurrentIndex(1);
    dialog.SourceEdit()->setPlainText(QString(DocumentDataDialog::kSourceLength + 1, 'x'));
    dialog.accept();
    QVERIFY(dialog.ProblemLabel()->text().startsWith("Исходные данные"));
    dialog.SourceEdit()->setPlainText("a\nb");
    dialog.DeveloperEdit()->setText("Петров");
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Data().stage, QString("П"));
    QCOMPARE(dialog.Data().source, QString("a\nb"));
    QCOMPARE(dialog.Data().signers.developer, QString("Петров"));
    QCOMPARE(dialog.DesignationEdit()->maxLength(), DocumentDataDialog::kFieldLength);
  }
};

}  // namespace gascalc::ui

QTEST_MAIN(gascalc::ui::ReportPreviewTest)
#include "ReportPreviewTest.moc"
