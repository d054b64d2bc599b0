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
}

int CalcTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shownDataRows_;
}

int CalcTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColCount;
}

// A row the views still know of may have left the table already: the views
// hear of removed rows after the table has shrunk.
bool CalcTableModel::InTable(const QModelIndex& index) const {
  return index.isValid() && index.row() < shownDataRows_ && TableRow(index) < table_.RowCount();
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
  Change([&](CalcTable& mine) {
    mine = std::move(table);
    mine.MarkAllChanged();
    mine.RememberResults();
  });
}

void CalcTableModel::TellViews() {
  const int dataRows = table_.RowCount() - 1;
  if (dataRows > shownDataRows_) {
    beginInsertRows({}, shownDataRows_, dataRows - 1);
    shownDataRows_ = dataRows;
    endInsertRows();
  } else if (dataRows < shownDataRows_) {
    beginRemoveRows({}, dataRows, shownDataRows_ - 1);
    shownDataRows_ = dataRows;
    endRemoveRows();
  }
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
