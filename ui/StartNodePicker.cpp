/*
 * Shows a popup list of node numbers and reports the one chosen. The captions are worked out from
 * a row count each time the view asks, so the count is the only state behind the list. The count
 * has to be set before the popup is opened, because the opening code sizes the window from it.
 * Mouse clicks and the Return and Enter keys all end in PickRow, which closes the popup and emits
 * the caption.
 */
#include "StartNodePicker.h"

#include <QKeyEvent>
#include <QListView>
#include <QScreen>
#include <QVBoxLayout>

#include "Pickers.h"

namespace gascalc::ui {

// A valid parent is itself a row, and the rows of a flat list have no children.
int StartNodePicker::NodeList::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count_;
}

// Rows count from 0 and captions from 1, so row 4 reads "5". Other roles and rows past the count
// give an empty QVariant.
QVariant StartNodePicker::NodeList::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= count_) return {};
  return QString::number(index.row() + 1);
}

// The reset pair tells the attached view to drop what it knows of the old rows, its current index
// included.
void StartNodePicker::NodeList::SetCount(int count) {
  beginResetModel();
  count_ = count;
  endResetModel();
}

StartNodePicker::StartNodePicker(QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint) {
  setFrameShape(QFrame::StyledPanel);
  list_ = new QListView(this);
  list_->setModel(&nodes_);
  list_->setUniformItemSizes(true);  // no measuring of every item
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setMinimumSize(0, 0);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(list_);
  connect(list_, &QListView::clicked, this,
          [this](const QModelIndex& index) { PickRow(index.row()); });
}

void StartNodePicker::SetNodeCount(int count) {
  // A negative count becomes 0, which makes PopupAt return without opening.
  nodes_.SetCount(std::max(count, 0));
}

int StartNodePicker::NodeCount() const {
  return nodes_.rowCount();
}

QStringList StartNodePicker::Captions() const {
  QStringList captions;
  for (int row = 0; row < nodes_.rowCount(); ++row) {
    captions << nodes_.data(nodes_.index(row), Qt::DisplayRole).toString();
  }
  return captions;
}

void StartNodePicker::PopupAt(const QPoint& position, const QRect& cell) {
  if (IsEmpty()) return;
  const int rowHeight = std::max(list_->sizeHintForRow(0), 1);
  // As wide as the longest caption, the last one: measured once, not per item.
  const int captionWidth = list_->fontMetrics().horizontalAdvance(QString::number(NodeCount()));
  const int width = std::max(captionWidth + 40, 60);
  // Twelve nodes in rows of 16 pixels ask for a height of 196. This rectangle stands as it is when
  // the widget has no screen.
  ScreenRect placed{position.x(), position.y(), width, rowHeight * NodeCount() + 4};
  if (const QScreen* where = screen()) {
    const QRect available = where->availableGeometry();
    placed = PlacePopup(position.x(), position.y(), width, placed.height,
                        {cell.x(), cell.y(), cell.width(), cell.height()},
                        {available.x(), available.y(), available.width(), available.height()});
  }
  setFixedSize(placed.width, placed.height);
  move(placed.x, placed.y);
  show();
  // The nodes nearest the clicked row are the last ones.
  list_->setCurrentIndex(nodes_.index(NodeCount() - 1));
  list_->scrollToBottom();
  list_->setFocus();
}

void StartNodePicker::PickRow(int row) {
  const QString caption = nodes_.data(nodes_.index(row), Qt::DisplayRole).toString();
  // The popup is gone before the signal goes out, so whatever a receiver opens does not compete
  // with it.
  hide();
  emit Picked(caption);
}

void StartNodePicker::keyPressEvent(QKeyEvent* event) {
  // The key is consumed even when no row is current. Other keys go to the base class, where Escape
  // closes a popup.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (list_->currentIndex().isValid()) PickRow(list_->currentIndex().row());
    return;
  }
  QFrame::keyPressEvent(event);
}

}  // namespace gascalc::ui
