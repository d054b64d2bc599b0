#pragma once

#include <QAbstractTableModel>

#include "CalcTable.h"

namespace gascalc::ui {

// The grid's view of the one CalcTable, which stays the only store of cell
// texts. Table row 0 is the horizontal header; model row r is table row r + 1.
// Column 0 holds the row numbers, coloured and inert like a fixed column.
// Only the flow and length columns take typing.
class CalcTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit CalcTableModel(CalcTable& table, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // The cell editor's text, stored into the table when the editor closes.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Tells the views what the table operations changed since the last call:
  // rows added or removed, then every text.
  void SyncWithTable();

  static int TableRow(const QModelIndex& index) { return index.row() + 1; }

 private:
  CalcTable& table_;
  int shownDataRows_;  // the data rows the views know of
};

}  // namespace gascalc::ui
