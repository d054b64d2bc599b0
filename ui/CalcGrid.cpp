#include "CalcGrid.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "CalcTypes.h"
#include "Colours.h"

namespace gascalc::ui {

CalcGrid::CalcGrid(QWidget* parent) : QTableView(parent) {}

QWidget* CalcGrid::OpenEditor() const {
  return state() == EditingState ? indexWidget(currentIndex()) : nullptr;
}

bool CalcGrid::OpenEditorNow(const QModelIndex& index) {
  // Opening as a double click does cancels the editor that a click on the
  // current cell schedules for later.
  return edit(index, DoubleClicked, nullptr) && OpenEditor();
}

void CalcGrid::mousePressEvent(QMouseEvent* event) {
  // Only the left button picks a cell; a right click shows nothing.
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  const QModelIndex before = currentIndex();
  pressing_ = true;
  movedByPress_ = false;
  QTableView::mousePressEvent(event);
  pressing_ = false;
  // A click on the cell that was already current moves nothing, but counts.
  const QModelIndex hit = indexAt(event->position().toPoint());
  if (!movedByPress_ && hit.isValid() && hit == before && (hit.flags() & Qt::ItemIsSelectable)) {
    emit CellClicked(hit);
  }
}

// Dragging extends the selection; the current cell stays where the press put it.
void CalcGrid::mouseMoveEvent(QMouseEvent* event) {
  const QModelIndex before = currentIndex();
  QTableView::mouseMoveEvent(event);
  if (before.isValid() && currentIndex() != before) {
    selectionModel()->setCurrentIndex(before, QItemSelectionModel::NoUpdate);
  }
}

void CalcGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  QTableView::mouseReleaseEvent(event);
}

void CalcGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  QTableView::mouseDoubleClickEvent(event);
}

void CalcGrid::keyPressEvent(QKeyEvent* event) {
  keying_ = true;
  QTableView::keyPressEvent(event);
  keying_ = false;
}

// Tab in an open editor closes it and moves on: a keyboard move too.
void CalcGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  const bool moves = hint == QAbstractItemDelegate::EditNextItem ||
                     hint == QAbstractItemDelegate::EditPreviousItem;
  const bool wasKeying = keying_;
  keying_ = wasKeying || moves;
  QTableView::closeEditor(editor, hint);
  keying_ = wasKeying;
}

void CalcGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (!pressing_ && !keying_) return;
  if (pressing_) movedByPress_ = true;
  if (current.isValid()) emit CellClicked(current);
}

void CalcGrid::focusInEvent(QFocusEvent* event) {
  const bool tabbed =
      event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
  if (tabbed && !currentIndex().isValid() && model() && model()->rowCount() > 0) {
    // A move by code: it reports no click.
    setCurrentIndex(model()->index(0, ColStartNode));
  }
  QTableView::focusInEvent(event);
}

FixedRowHeader::FixedRowHeader(QWidget* parent, PaintOver paintOver)
    : QHeaderView(Qt::Horizontal, parent), paintOver_(std::move(paintOver)) {}

void FixedRowHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  painter->save();
  painter->fillRect(rect, kFixedGreen);
  painter->setPen(kGridLine);
  painter->drawLine(rect.topRight(), rect.bottomRight());
  painter->drawLine(rect.bottomLeft(), rect.bottomRight());
  painter->setPen(palette().color(QPalette::WindowText));
  painter->setFont(font());
  painter->setClipRect(rect);
  painter->drawText(
      rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
      model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString());
  painter->restore();
  paintOver_(painter, rect.adjusted(0, 0, -1, -1), logicalIndex);  // the lines stay
}

void FixedRowHeader::paintEvent(QPaintEvent* event) {
  QHeaderView::paintEvent(event);
  const int last = logicalIndex(count() - 1);
  const int end = count() > 0 ? sectionViewportPosition(last) + sectionSize(last) : 0;
  if (end >= viewport()->width()) return;
  QPainter painter(viewport());
  const QWidget* grid = parentWidget();
  painter.fillRect(QRect(end, 0, viewport()->width() - end, viewport()->height()),
                   (grid ? grid->palette() : palette()).color(QPalette::Base));
}

CellPainter::CellPainter(QObject* parent, PaintOver paintOver)
    : QStyledItemDelegate(parent), paintOver_(std::move(paintOver)) {}

void CellPainter::paint(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  paintOver_(painter, option, index);
}

QWidget* CellPainter::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  emit EditorCreated(editor, index);
  return editor;
}

bool CellPainter::eventFilter(QObject* editor, QEvent* event) {
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    return false;
  }
  return QStyledItemDelegate::eventFilter(editor, event);
}

void CellPainter::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* line = qobject_cast<QLineEdit*>(editor);
  if (!line) {
    QStyledItemDelegate::setEditorData(editor, index);
    return;
  }
  // The table stores every change of the editor at once, so a refresh of the
  // views finds the editor holding the cell's text already: leave the caret.
  const QString text = index.data(Qt::EditRole).toString();
  if (line->text() == text) return;
  line->setText(text);
  line->selectAll();
}

}  // namespace gascalc::ui
