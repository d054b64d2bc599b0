#pragma once

#include <QBuffer>
#include <QDialog>
#include <QImage>

#include <list>
#include <memory>
#include <utility>

#include "Report.h"

#include <optional>

class QLabel;
class QPdfWriter;
class QSpinBox;
class QToolBar;

namespace gascalc::ui {

struct DocumentData;

// The print preview of the calculation document. The document is laid out
// once; a page is painted only when it comes into view, and only the last
// few painted are kept, so that a document of thousands of pages opens as
// fast as a short one and takes no more memory. Printing and saving as PDF
// paint every page, with a progress box that can stop them.
class ReportPreview : public QDialog {
  Q_OBJECT

 public:
  ReportPreview(const ReportHeader& header, const CalcTable& table, QWidget* parent);
  ~ReportPreview() override;

  // Whether the document is laid out: the preview opens at once and lays it
  // out in its own event loop, painting itself meanwhile.
  bool Ready() const { return document_ != nullptr; }
  int PageCount() const;
  // The page at the top of the view, from 1.
  int CurrentPage() const;
  void ShowPage(int page);
  // How many painted pages are kept now, for the tests and the benchmark.
  int PagesKept() const { return static_cast<int>(kept_.size()); }

  // Writes the document as PDF to path through the safe save, with the
  // progress box; false when it was stopped or failed (after saying why).
  bool SavePdf(const QString& path);
  // Writes the calculation scheme as DXF to path through the safe save, on
  // a thread of its own while the window shows the progress box; false when
  // it was stopped (the old file left as it was) or failed (after saying why).
  bool SaveDxf(const QString& path);

  // The calculation's own document data and who signs it, as the "Данные
  // документа…" dialog gives them: the signers are remembered, and the
  // document is laid out again.
  void ApplyDocumentData(const DocumentData& data);
  // The calculation's settings with the document data changed here; none
  // when nothing of the calculation's changed.
  std::optional<CalculationSettings> EditedSettings() const;

 private:
  class PageStrip;
  friend class PageStrip;

  void LayOut();
  void closeEvent(QCloseEvent* event) override;
  // A page painted at the strip's scale, from the kept ones or fresh.
  const QImage& Page(int page);
  void Zoom(double factor);
  void FitWidth();
  void PageScrolled();
  void AskAndSavePdf();
  void AskAndSaveDxf();
  void EditDocumentData();
  void Print();
  // Paints every page on a device with the progress box; false when stopped.
  bool PaintAll(const CalculationDocument& document, QPagedPaintDevice& device, const QString& what,
                const PageRange& range = {}, const std::function<void()>& stopped = {});

  ReportHeader header_;
  CalculationSettings opened_;  // the settings the preview was opened with
  const CalcTable& table_;
  // The device the document is measured on: never painted on.
  QBuffer nowhere_;
  std::unique_ptr<QPdfWriter> measure_;
  std::unique_ptr<CalculationDocument> document_;
  double scale_ = 0.2;                      // screen pixels per document pixel
  std::list<std::pair<int, QImage>> kept_;  // the latest first
  QToolBar* tools_ = nullptr;
  PageStrip* strip_ = nullptr;
  QSpinBox* pageBox_ = nullptr;
  QLabel* pagesLabel_ = nullptr;
  QLabel* waiting_ = nullptr;  // shown while the document is laid out
  bool layingOut_ = false;
  bool saving_ = false;  // the scheme is being written on its own thread
};

}  // namespace gascalc::ui
