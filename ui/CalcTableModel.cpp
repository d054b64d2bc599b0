#include "CalcTableModel.h"

#include <QColor>
#include <QString>

#include <algorithm>

#include "Colours.h"

namespace gascalc::ui {

CalcTableModel::CalcTableModel(QObject* parent)
    : QAbstractTableModel(parent), shownDataRows_(table_.RowCount() - 1) {
  // The window runs a pass on every key: each calculates only what changed.
  table_.RememberResults();
  table_.SetRowCountObserver(this);
}

CalcTableModel::~CalcTableModel() {
  table_.SetRowCountObserver(nullptr);
}

int CalcTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shownDataRows_;
}

int CalcTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColCount;
}

bool CalcTableModel::InTable(const QModelIndex& index) const {
  return index.isValid() && index.row() < shownDataRows_;
}

QVariant CalcTableModel::data(const QModelIndex& index, int role) const {
  if (!InTable(index)) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return QString::fromUtf8(table_.Cell(index.column(), TableRow(index)));
    case Qt::BackgroundRole:
      if (index.column() == ColNo) return kFixedGreen;
      return {};
    case Qt::ForegroundRole:
      // The fixed column is inert, not greyed.
      if (index.column() == ColNo) return QColor(Qt::black);
      return {};
    default:
      return {};
  }
}

QVariant CalcTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= ColCount) {
    return {};
  }
  return QString::fromUtf8(table_.Cell(section, 0));
}

Qt::ItemFlags CalcTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // The row numbers are fixed: never current, selected or typed into.
  if (index.column() == ColNo) return Qt::NoItemFlags;
  const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const bool typed = index.column() == ColFlow || index.column() == ColLength;
  return typed ? flags | Qt::ItemIsEditable : flags;
}

bool CalcTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!InTable(index) || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) {
    return false;
  }
  std::string text = value.toString().toStdString();
  if (text == table_.Cell(index.column(), TableRow(index))) return false;
  Change(
      [&](CalcTable& table) { table.SetCell(index.column(), TableRow(index), std::move(text)); });
  return true;
}

void CalcTableModel::Replace(CalcTable table) {
  beginResetModel();
  table_ = std::move(table);
  table_.TakeChangedRows();  // the reset tells all
  table_.RememberResults();
  shownDataRows_ = table_.RowCount() - 1;
  endResetModel();
}

// Table rows are model rows + 1; the header row is no model row.
void CalcTableModel::RowCountChanging(int from, int to) {
  inserting_ = to > from;
  if (inserting_) {
    beginInsertRows({}, from - 1, to - 2);
  } else {
    beginRemoveRows({}, to - 1, from - 2);
  }
}

void CalcTableModel::RowCountChanged() {
  shownDataRows_ = table_.RowCount() - 1;
  if (inserting_) {
    endInsertRows();
  } else {
    endRemoveRows();
  }
}

void CalcTableModel::TellViews() {
  const CalcTable::RowRange changed = table_.TakeChangedRows();
  if (changed.Empty()) return;
  if (changed.first == 0) emit headerDataChanged(Qt::Horizontal, 0, ColCount - 1);
  // Table rows first..last are model rows first - 1..last - 1.
  const int first = std::max(changed.first, 1) - 1;
  const int last = std::min(changed.last, shownDataRows_) - 1;
  if (first <= last) {
    emit dataChanged(index(first, 0), index(last, ColCount - 1), {Qt::DisplayRole, Qt::EditRole});
  }
}

}  // namespace gascalc::ui
