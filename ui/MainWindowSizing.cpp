// MainWindow: the window's size and the grid's. Window heights and widths are
// outer sizes; the arithmetic is in Sizing.h.
#include <QLabel>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>

#include "CalcGrid.h"
#include "Layout.h"
#include "MainWindow.h"
#include "Sizing.h"
#include "StatusPanels.h"

namespace gascalc::ui {

int MainWindow::WindowHeight() const {
  return frameGeometry().height();
}
int MainWindow::WindowWidth() const {
  return frameGeometry().width();
}

int MainWindow::InitialHeight() const {
  return initialSize_.height() + WindowHeight() - height();
}
int MainWindow::InitialWidth() const {
  return initialSize_.width() + WindowWidth() - width();
}

int MainWindow::MaxWindowHeight() const {
  const QScreen* where = screen();
  return where ? where->availableGeometry().height() : WindowHeight();
}

void MainWindow::SetWindowHeight(int outerHeight) {
  // A maximised window's size is the window manager's until it is restored.
  if (isMaximized() || isFullScreen() || windowManagerSizing_) return;
  outerHeight = std::min(outerHeight, MaxWindowHeight());
  const int inner = outerHeight - (WindowHeight() - height());
  if (inner == height()) return;
  // A window growing past the screen's bottom moves up to stay on it.
  if (const QScreen* where = screen(); where && isVisible()) {
    const QRect available = where->availableGeometry();
    const int overflow = frameGeometry().top() + outerHeight - (available.bottom() + 1);
    if (overflow > 0) move(x(), std::max(available.top(), frameGeometry().top() - overflow));
  }
  // The size the program lays the window out to is its least: a drag can
  // only make it larger, never cut off the grid, the legend or the status
  // bars. Set last, after the resizes that this one runs in turn.
  setMinimumHeight(0);
  resize(width(), inner);
  SizeChanged();
  setMinimumHeight(height());
}

void MainWindow::SetWindowWidth(int outerWidth) {
  if (isMaximized() || isFullScreen() || windowManagerSizing_) return;
  if (const QScreen* where = screen()) {
    outerWidth = std::min(outerWidth, where->availableGeometry().width());
  }
  const int inner = outerWidth - (WindowWidth() - width());
  if (inner == width()) return;
  setMinimumWidth(0);
  resize(inner, height());
  SizeChanged();
  setMinimumWidth(width());
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  FrameMaybeChanged();
  if (centredOnce_) return;
  centredOnce_ = true;
  if (const QScreen* where = screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(where->availableGeometry().center());
    move(frame.topLeft());
  }
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  FrameMaybeChanged();
}

// The window manager tells the frame's size only after the window is shown;
// that changes the outer size as any resize does.
void MainWindow::FrameMaybeChanged() {
  const QSize frame = frameGeometry().size() - size();
  if (frame == lastFrame_) return;
  lastFrame_ = frame;
  FitWindowToGrid();
}

// A size the window manager or the user gave (a drag, a maximise, a
// restore, a tiling layout) runs FitWindowToGrid like any other, but the window
// does not size itself back against it: that would fight the manager for
// ever.
void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  windowManagerSizing_ = event->spontaneous();
  SizeChanged();
  windowManagerSizing_ = false;
}

// Every change of the window's size, from code or from the platform, runs
// FitWindowToGrid once, at once.
void MainWindow::SizeChanged() {
  if (size() == lastSize_) return;
  lastSize_ = size();
  LayOutClient();
  FitWindowToGrid();
}

// The client area: the window less its frame and menu bar. Computed rather
// than read from the central widget, whose size the layout sets only once the
// window is shown.
QSize MainWindow::ClientSize() const {
  const QMenuBar* bar = menuBar();
  const int menu =
      bar->hasHeightForWidth() ? bar->heightForWidth(width()) : bar->sizeHint().height();
  return {width(), height() - menu};
}

// Keeps the bottom-anchored controls at the bottom of the client area and
// the title label at its share of the width.
void MainWindow::LayOutClient() {
  const QSize client = ClientSize();
  const auto anchor = [&](QWidget* bar, const LayoutRect& laidOut) {
    bar->setGeometry(0, client.height() - layout::FromBottom(laidOut), client.width(),
                     laidOut.height);
  };
  anchor(ui_.statusBar, layout::StatusBar);
  anchor(ui_.hintBar, layout::HintBar);
  ui_.legendPanel->move(0, client.height() - LegendBottomGap);
  const int centre =
      (layout::TitleLabel.x + layout::TitleLabel.width / 2) * client.width() / layout::ClientWidth;
  ui_.titleLabel->move(centre - ui_.titleLabel->width() / 2, ui_.titleLabel->y());
}

void MainWindow::FitGrid() {
  const int width = FittedGridWidth(gridCrowded_);
  int height = gridCrowded_ ? ui_.grid->height() : FittedGridHeight(Table().RowCount());
  // However tall the table, the grid never reaches past the screen: it scrolls.
  const int nonClient = WindowHeight() - ClientSize().height();
  const int tallest = MaxWindowHeight() - nonClient - GridTop - LegendBottomGap;
  height = std::max(std::min(height, tallest), FittedGridHeight(2));
  ui_.grid->resize(width, height);
}

void MainWindow::FitWindowToGrid() {
  gridCrowded_ = 0;
  if (RoomAllowsFit(GridRoom(WindowHeight(), ui_.grid->height()))) FitGrid();
  SetWindowWidth(WindowWidthForGrid(ui_.grid->width()));
}

// A window that cannot grow to its grid (at the screen's bottom, maximised,
// made shorter by the user, or given its frame by the window manager after
// the grid was fitted) leaves the grid ending where the legend starts: it
// scrolls, and no row lies hidden under the legend.
void MainWindow::KeepGridAboveLegend() {
  const int room = std::max(ui_.legendPanel->y() - GridTop, FittedGridHeight(2));
  if (ui_.grid->height() > room) ui_.grid->resize(ui_.grid->width(), room);
}

}  // namespace gascalc::ui
