// MainWindow: what the grid and the legend show: the cells' colours, the row
// the table grows by after a paint, and the legend panel.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include "CalcGrid.h"
#include "CalcTableModel.h"
#include "CellColours.h"
#include "Colours.h"
#include "MainWindow.h"
#include "MenuAccelerators.h"
#include "RecoveryCopy.h"
#include "Sizing.h"
#include "TieInLimits.h"

namespace gascalc::ui {

bool MainWindow::PaintCellColour(QPainter* painter, const QRect& rect, std::string_view text,
                                 int col, bool current, const QFont& font,
                                 const QColor& textColour) {
  const CellFill fill = CellColour(text, col, current);
  if (fill == CellFill::None) return false;
  static const QColor colours[] = {QColor(), kSilver, kRed, kYellow};
  painter->save();
  painter->fillRect(rect, colours[static_cast<int>(fill)]);
  // The text in the colour the grid chose, 2 pixels in, not clipped.
  painter->setPen(textColour);
  painter->setFont(font);
  painter->drawText(QRect(rect.topLeft() + QPoint(2, 2), QSize(1000, 100)),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::fromUtf8(text));
  painter->restore();
  return true;
}

void MainWindow::DrawCell(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) {
  const int col = index.column();
  const int row = CalcTableModel::TableRow(index);
  if (row >= Table().RowCount()) return;
  const std::string_view text = Table().Cell(col, row);
  const bool current = index == ui_.grid->currentIndex();
  const bool highlighted = (option.state & QStyle::State_Selected) && !current;
  const QColor textColour =
      option.palette.color(highlighted ? QPalette::HighlightedText : QPalette::Text);
  if (PaintCellColour(painter, option.rect, text, col, current, option.font, textColour) &&
      (option.state & QStyle::State_HasFocus)) {
    QStyleOptionFocusRect focus;
    focus.rect = option.rect;
    focus.palette = option.palette;
    ui_.grid->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, ui_.grid);
  }
  // The model never changes inside a paint: the growth this paint calls for,
  // and the window following the grid, run right after it.
  if (row == Table().RowCount() - 1 && !Table().Cell(ColEndPressure, row).empty()) {
    lastRowPaintedWithResult_ = row;
  }
  if (!afterPaintQueued_) {
    afterPaintQueued_ = true;
    QMetaObject::invokeMethod(
        this, [this] { AfterGridPaint(); }, Qt::QueuedConnection);
  }
}

void MainWindow::AfterGridPaint() {
  afterPaintQueued_ = false;
  GrowAfterPaint();
  FollowGrid();
}

// One row for each last row that has received an end-pressure text.
void MainWindow::GrowAfterPaint() {
  const int row = lastRowPaintedWithResult_;
  lastRowPaintedWithResult_ = 0;
  if (row == 0 || row != Table().RowCount() - 1 || Table().Cell(ColEndPressure, row).empty()) {
    return;
  }
  const int gridHeight = ui_.grid->height();
  // The row a paint appends is no change of the calculation for its copy.
  const auto grow = [&] { model_->Change([](CalcTable& table) { table.GrowTable(); }); };
  if (recovery_) {
    recovery_->Quietly(grow);
  } else {
    grow();
  }
  gridCrowded_ = RoomAllowsFit(GridRoom(WindowHeight(), gridHeight)) ? 0 : 1;
  FitGrid();
}

// The window grows until the legend starts below the grid; where it cannot
// grow that far, the grid ends at the legend. A grid whose scroll bar shows
// is as wide as a crowded one, so that the bar covers no cell, until the next
// fit.
void MainWindow::FollowGrid() {
  const int growth = WindowGrowthForGrid(ui_.grid->height(), ui_.legendPanel->y());
  if (growth > 0) SetWindowHeight(WindowHeight() + growth);
  KeepGridAboveLegend();
  if (ui_.grid->verticalScrollBar()->isVisible() && ui_.grid->width() < FittedGridWidth(1)) {
    ui_.grid->resize(FittedGridWidth(1), ui_.grid->height());
    SetWindowWidth(WindowWidthForGrid(ui_.grid->width()));
  }
}

void MainWindow::PaintLegend(QPainter& painter) {
  struct Entry {
    QRect box;
    QColor colour;
    QPoint textAt;
    const char* text;
  };
  static const Entry entries[] = {
      {QRect(QPoint(5, 8), QPoint(45, 23)), kYellow, QPoint(50, 10),
       " - Выделенная ячейка расчетной таблицы"},
      {QRect(QPoint(280, 8), QPoint(320, 23)), kSilver, QPoint(325, 10),
       " - Необходимо ввести данные"},
      {QRect(QPoint(5, 32), QPoint(45, 47)), kRed, QPoint(50, 34),
       " - Данные рассчитываются программой"},
      {QRect(QPoint(280, 32), QPoint(320, 47)), kWhite, QPoint(325, 34),
       " - Данные задаются программой или уже введены"},
  };
  painter.setPen(palette().color(QPalette::WindowText));
  for (const Entry& entry : entries) {
    painter.drawText(QRect(entry.textAt, QSize(400, 20)), Qt::AlignLeft | Qt::AlignTop,
                     QString::fromUtf8(entry.text));
  }
  for (const Entry& entry : entries) {
    DrawLegendSwatch(painter, entry.box.left(), entry.box.top(), entry.box.right(),
                     entry.box.bottom(), entry.colour);
  }
}

// Fills x1 <= x < x2, y1 <= y < y2, outline included, in the one colour.
void MainWindow::DrawLegendSwatch(QPainter& painter, int x1, int y1, int x2, int y2,
                                  const QColor& colour) {
  painter.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), colour);
}

void MainWindow::ToggleLegend() {
  if (legendState_ == 0) {
    ui_.legendPanel->hide();
    ui_.legendAction->setText("Показать Легенду");
  } else {
    ui_.legendPanel->show();
    ui_.legendAction->setText("Убрать Легенду");
  }
  AssignAccelerators(menuBar());
  legendState_ = (legendState_ + 1) % 2;
}

void MainWindow::SetEditColour(EditColour colour) {
  if (colour == EditColour::Keep) return;
  QPalette colours = ui_.tieInEdit->palette();
  colours.setColor(QPalette::Base, colour == EditColour::Silver ? kSilver : kCream);
  ui_.tieInEdit->setPalette(colours);
}

void MainWindow::SetComboColour(const QColor& colour) {
  QPalette colours = ui_.categorySelector->palette();
  colours.setColor(QPalette::Button, colour);
  colours.setColor(QPalette::Base, colour);
  ui_.categorySelector->setPalette(colours);
}

}  // namespace gascalc::ui
