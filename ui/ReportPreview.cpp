#include "ReportPreview.h"

#include <QAbstractScrollArea>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>

#include "AppTexts.h"
#include "Application.h"
#include "CalculationScheme.h"
#include "DocumentDataDialog.h"
#include "NativePath.h"
#include "SafeSave.h"
#include "UserDialogs.h"
#include "VisibleText.h"

namespace gascalc::ui {
namespace {

constexpr int kGap = 16;          // around the pages on the screen, pixels
constexpr std::size_t kKept = 8;  // painted pages kept for scrolling back
// About twice a page's width on a large screen: a page at the document's
// 300 dpi is 3,500 pixels wide, and eight kept pages stay under 150 MB.
constexpr double kLargestScale = 0.6;
const QColor kBackground(0x8a, 0x8a, 0x8a);

}  // namespace

// The pages one under another, each painted when it is in view. The view
// scrolls by its own scroll bars rather than over one tall widget, which Qt
// would cap at 16,777,215 pixels, some 24,000 pages.
class ReportPreview::PageStrip : public QAbstractScrollArea {
 public:
  PageStrip(ReportPreview& preview, QWidget* parent)
      : QAbstractScrollArea(parent), preview_(preview) {
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  }

  QSize PageOnScreen(int page) const {
    if (!preview_.document_) return {1, 1};
    const QSizeF sheet = preview_.document_->SheetSize(page) * preview_.scale_;
    return {std::max(1, qRound(sheet.width())), std::max(1, qRound(sheet.height()))};
  }
  // The pages laid out at the present scale; until Relayout, those of the
  // document before.
  int PagesLaidOut() const { return static_cast<int>(tops_.size()) - 1; }
  qint64 PageTop(int page) const {
    return tops_[static_cast<std::size_t>(std::clamp(page, 0, PagesLaidOut()))];
  }
  // The page that `y` of the strip falls on, the gap under it included.
  int PageAt(qint64 y) const {
    const auto after = std::upper_bound(tops_.begin(), tops_.end() - 1, y);
    return static_cast<int>(std::max<std::ptrdiff_t>(0, after - tops_.begin() - 1));
  }

  void Relayout() {
    // The text's sheets and the scheme's differ in size: each page's top is
    // worked out once for every scale.
    const int pages = preview_.PageCount();
    tops_.assign(1, kGap);
    int widest = 1;
    int last = 1;
    for (int page = 0; page < pages; ++page) {
      const QSize size = PageOnScreen(page);
      widest = std::max(widest, size.width());
      last = size.height() + kGap;
      tops_.push_back(tops_.back() + last);
    }
    // Room under the last page, so that any page can stand at the top.
    const qint64 height = tops_.back() + std::max(0, viewport()->height() - last);
    const int bottom = static_cast<int>(
        std::clamp<qint64>(height - viewport()->height(), 0, std::numeric_limits<int>::max()));
    verticalScrollBar()->setRange(0, bottom);
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(std::max(1, last / 20));
    horizontalScrollBar()->setRange(0, std::max(0, widest + 2 * kGap - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    viewport()->update();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QAbstractScrollArea::resizeEvent(event);
    Relayout();
  }
  void scrollContentsBy(int, int) override { viewport()->update(); }

  void paintEvent(QPaintEvent* event) override {
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    painter.fillRect(exposed, kBackground);
    const int pages = preview_.PageCount();
    if (pages == 0) return;
    const qint64 top = verticalScrollBar()->value();
    for (int page = PageAt(top); page < pages; ++page) {
      const QSize size = PageOnScreen(page);
      // Centred when narrower than the view, else where the scroll bar says.
      const int left = size.width() + 2 * kGap <= viewport()->width()
                           ? (viewport()->width() - size.width()) / 2
                           : kGap - horizontalScrollBar()->value();
      const qint64 y = PageTop(page) - top;
      if (y > exposed.bottom()) break;
      const QRect place(QPoint(left, static_cast<int>(y)), size);
      if (!place.intersects(exposed)) continue;
      painter.fillRect(place.translated(3, 3), QColor(0x50, 0x50, 0x50));
      painter.drawImage(place, preview_.Page(page));
    }
  }

 private:
  ReportPreview& preview_;
  std::vector<qint64> tops_ = {kGap};  // each page's top, then the strip's end
};

ReportPreview::ReportPreview(const ReportHeader& header, const CalcTable& table, QWidget* parent)
    : QDialog(parent), header_(header), opened_(header.settings), table_(table) {
  setWindowTitle(texts::MenuPrint);
  nowhere_.open(QIODevice::WriteOnly);
  measure_ = ReportPdfWriter(header_, nowhere_);

  auto* tools = tools_ = new QToolBar(this);
  tools->addAction("По ширине", this, [this] { FitWidth(); });
  tools->addAction("Уменьшить", this, [this] { Zoom(1 / 1.25); });
  tools->addAction("Увеличить", this, [this] { Zoom(1.25); });
  tools->addSeparator();
  tools->addAction("◀", this, [this] { ShowPage(CurrentPage() - 1); });
  pageBox_ = new QSpinBox(tools);
  pageBox_->setAccessibleName("Страница");
  tools->addWidget(pageBox_);
  pagesLabel_ = new QLabel(tools);
  tools->addWidget(pagesLabel_);
  tools->addAction("▶", this, [this] { ShowPage(CurrentPage() + 1); });
  tools->addSeparator();
  tools->addAction("Данные документа…", this, [this] { EditDocumentData(); });
  tools->addSeparator();
  tools->addAction("Печать…", this, [this] { Print(); });
  tools->addAction(texts::SavePdf, this, [this] { AskAndSavePdf(); });
  tools->addAction(texts::SaveDxf, this, [this] { AskAndSaveDxf(); });

  tools->setEnabled(false);
  strip_ = new PageStrip(*this, this);
  waiting_ = new QLabel("Подготовка документа…", this);
  waiting_->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tools);
  layout->addWidget(waiting_);
  layout->addWidget(strip_);
  strip_->hide();

  // Room for an A3 sheet of the scheme and the whole tool bar.
  if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
    resize(screen->availableGeometry().size() * 0.85);
  }
  QTimer::singleShot(0, this, [this, tools] {
    LayOut();
    tools->setEnabled(true);
  });

  connect(pageBox_, &QSpinBox::valueChanged, this, [this](int page) {
    if (page != CurrentPage()) ShowPage(page);
  });
  connect(strip_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PageScrolled(); });
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::LayOut() {
  // The window keeps itself painted while a long document is laid out;
  // what the user does waits until it is.
  layingOut_ = true;
  QElapsedTimer sinceBreath;
  sinceBreath.start();
  int rows = 0;
  document_ = std::make_unique<CalculationDocument>(header_, table_, *measure_, [&] {
    rows += 1024;
    if (sinceBreath.elapsed() < 40) return;
    waiting_->setText(QString("Подготовка документа… (строк: %1)").arg(rows));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sinceBreath.restart();
  });
  layingOut_ = false;
  // The view is not laid out yet: its width is the dialog's, less a scroll bar.
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  scale_ = std::min(kLargestScale,
                    (width() - 2 * kGap - scrollBar - 4) / document_->SheetSize(0).width());
  // The strip first: the page box tells of the page shown as its range changes.
  waiting_->hide();
  strip_->show();
  strip_->Relayout();
  pageBox_->setRange(1, std::max(1, PageCount()));
  pagesLabel_->setText(QString(" из %1 ").arg(PageCount()));
}

void ReportPreview::EditDocumentData() {
  DocumentDataDialog dialog(DocumentData::Of(header_.settings, header_.signers), this);
  if (dialog.exec() != QDialog::Accepted) return;
  ApplyDocumentData(dialog.Data());
}

void ReportPreview::ApplyDocumentData(const DocumentData& data) {
  data.ApplyTo(header_.settings);
  if (data.signers != header_.signers) {
    header_.signers = data.signers;
    if (!SaveDocumentSigners(header_.signers)) {
      QMessageBox::warning(this, QCoreApplication::applicationName(),
                           "Не удалось запомнить организацию и подписи: файл " +
                               QString::fromStdString(QuotedFileName(DocumentSignersPath())) +
                               " не записан. В этом документе они напечатаны.");
    }
  }
  const int page = CurrentPage();
  kept_.clear();
  document_.reset();
  tools_->setEnabled(false);
  strip_->hide();
  waiting_->show();
  LayOut();
  tools_->setEnabled(true);
  ShowPage(std::min(page, PageCount()));
}

std::optional<CalculationSettings> ReportPreview::EditedSettings() const {
  if (header_.settings == opened_) return std::nullopt;
  return header_.settings;
}

void ReportPreview::closeEvent(QCloseEvent* event) {
  if (layingOut_ || saving_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

int ReportPreview::PageCount() const {
  return document_ ? document_->PageCount() : 0;
}

int ReportPreview::CurrentPage() const {
  if (!document_) return 1;
  const int value = strip_->verticalScrollBar()->value();
  const int page = strip_->PageAt(value);
  // A page a third gone from the top of the view gives way to the next.
  const int shown =
      page + 1 < strip_->PagesLaidOut() &&
              strip_->PageTop(page + 1) <= value + strip_->PageOnScreen(page).height() / 3
          ? page + 1
          : page;
  return std::clamp(shown + 1, 1, std::max(1, PageCount()));
}

void ReportPreview::ShowPage(int page) {
  if (!document_) return;
  page = std::clamp(page, 1, std::max(1, PageCount()));
  strip_->verticalScrollBar()->setValue(static_cast<int>(
      std::min<qint64>(strip_->PageTop(page - 1) - kGap / 2, std::numeric_limits<int>::max())));
  PageScrolled();
}

void ReportPreview::PageScrolled() {
  if (!document_) return;
  const QSignalBlocker quiet(pageBox_);
  pageBox_->setValue(CurrentPage());
}

const QImage& ReportPreview::Page(int page) {
  const auto found = std::find_if(kept_.begin(), kept_.end(),
                                  [page](const auto& kept) { return kept.first == page; });
  if (found != kept_.end()) {
    kept_.splice(kept_.begin(), kept_, found);
    return kept_.front().second;
  }
  const qreal ratio = devicePixelRatioF();
  QImage image(strip_->PageOnScreen(page) * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  // The document's own resolution, so that its fonts take the sizes they
  // were measured at; the painter scales the page down to the screen.
  const int dotsPerMetre = qRound(kReportDpi / 0.0254);
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  {
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(scale_, scale_);
    document_->PaintPage(painter, page);
  }
  kept_.emplace_front(page, std::move(image));
  if (kept_.size() > kKept) kept_.pop_back();
  return kept_.front().second;
}

void ReportPreview::Zoom(double factor) {
  const int page = CurrentPage();
  scale_ = std::clamp(scale_ * factor, 0.05, kLargestScale);
  kept_.clear();
  strip_->Relayout();
  ShowPage(page);
}

void ReportPreview::FitWidth() {
  const int room = strip_->viewport()->width() - 2 * kGap;
  Zoom(room / document_->SheetSize(CurrentPage() - 1).width() / scale_);
}

bool ReportPreview::PaintAll(const CalculationDocument& document, QPagedPaintDevice& device,
                             const QString& what, const PageRange& range,
                             const std::function<void()>& stopped) {
  // Nothing else starts from the tool bar while the pages are painted.
  tools_->setEnabled(false);
  const auto enable = qScopeGuard([this] { tools_->setEnabled(true); });
  QProgressDialog progress(what, "Отмена", 0, document.PageCount(), this);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(300);
  progress.setAutoClose(false);
  QElapsedTimer sinceBreath;
  sinceBreath.start();
  return PaintDocument(
      document, device,
      [&](int done, int pages) {
        progress.setLabelText(QString("%1: страница %2 из %3").arg(what).arg(done).arg(pages));
        progress.setValue(done);
        // The window keeps answering before the box shows, and the box can stop it.
        if (sinceBreath.elapsed() >= 40) {
          QCoreApplication::processEvents();
          sinceBreath.restart();
        }
        return !progress.wasCanceled();
      },
      range, stopped);
}

bool ReportPreview::SavePdf(const QString& path) {
  try {
    SaveFileSafely(path, [&](QIODevice& out) {
      const auto writer = ReportPdfWriter(header_, out);
      if (!PaintAll(*document_, *writer, "Запись PDF")) throw SaveCancelled{};
    });
  } catch (const SaveCancelled&) {
    return false;
  } catch (const FileError& error) {
    QtUserDialogs(this).Error(QString::fromUtf8(error.what()));
    return false;
  }
  return true;
}

namespace {

QString AskSaveName(QWidget* parent, const char* suffix, const char* filter) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(suffix);
  dialog.setNameFilter(filter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace

void ReportPreview::AskAndSavePdf() {
  const QString path = AskSaveName(this, "pdf", texts::PdfFilter);
  if (!path.isEmpty()) SavePdf(path);
}

void ReportPreview::AskAndSaveDxf() {
  const QString path = AskSaveName(this, "dxf", texts::DxfFilter);
  if (!path.isEmpty()) SaveDxf(path);
}

bool ReportPreview::SaveDxf(const QString& path) {
  tools_->setEnabled(false);
  saving_ = true;
  const auto enable = qScopeGuard([this] {
    tools_->setEnabled(true);
    saving_ = false;
  });
  constexpr int kSteps = 1000;
  QProgressDialog progress("Запись DXF", "Отмена", 0, kSteps, this);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(300);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  // The scheme is laid out and written on a thread of its own, so that the
  // window keeps painting; the box stops it at its next step. The table
  // stays as it is meanwhile: the preview is modal.
  std::atomic<int> done{0};
  std::atomic<bool> stop{false};
  std::exception_ptr failure;
  const std::unique_ptr<QThread> worker(QThread::create([&] {
    try {
      SaveFileSafely(path, [&](QIODevice& out) {
        WriteCalculationSchemeDxf(header_, table_, out, [&](std::size_t part, std::size_t whole) {
          if (stop) throw SaveCancelled{};
          done = whole == 0 ? kSteps : static_cast<int>(part * kSteps / whole);
        });
      });
    } catch (...) {
      failure = std::current_exception();
    }
  }));
  QEventLoop waiting;
  connect(worker.get(), &QThread::finished, &waiting, &QEventLoop::quit);
  connect(&progress, &QProgressDialog::canceled, &waiting, [&] { stop = true; });
  QTimer tick;
  connect(&tick, &QTimer::timeout, &progress, [&] {
    progress.setValue(done);
    if (progress.wasCanceled()) stop = true;  // a cancel() from code emits nothing
  });
  tick.start(40);
  worker->start();
  waiting.exec();
  worker->wait();
  tick.stop();
  if (!failure) return true;
  try {
    std::rethrow_exception(failure);
  } catch (const SaveCancelled&) {
    return false;
  } catch (const FileError& error) {
    QtUserDialogs(this).Error(QString::fromUtf8(error.what()));
    return false;
  }
}

void ReportPreview::Print() {
  // Where the system's dialog would not open without a printer, the user
  // hears why, rather than nothing.
  if (PrintingNeedsAPrinter() && QPrinterInfo::availablePrinters().isEmpty()) {
    QtUserDialogs(this).Message(QString::fromUtf8(texts::NoPrinter));
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setResolution(kReportDpi);
  printer.setDocName(QString::fromStdString("Гидравлический расчет - №" +
                                            VisibleWholeText(header_.calculation.name)));
  UseReportPage(printer);
  // The document draws its own frames from the paper's edge.
  printer.setFullPage(true);
  QPrintDialog dialog(&printer, this);
  dialog.setMinMax(1, std::max(1, PageCount()));
  if (dialog.exec() != QDialog::Accepted) return;
  // A printer left at another resolution gets a document laid out for it;
  // each sheet asks for its own format, and one the printer does not take
  // is scaled down to its paper.
  std::unique_ptr<CalculationDocument> own;
  if (printer.resolution() != kReportDpi) {
    own = std::make_unique<CalculationDocument>(header_, table_, printer);
  }
  const PageRange range = printer.printRange() == QPrinter::PageRange
                              ? PageRange{printer.fromPage(), printer.toPage()}
                              : PageRange{};
  PaintAll(own ? *own : *document_, printer, "Печать", range, [&] { printer.abort(); });
}

}  // namespace gascalc::ui
