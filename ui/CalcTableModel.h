#pragma once

#include <QAbstractTableModel>

#include <type_traits>
#include <utility>

#include "CalcTable.h"

namespace gascalc::ui {

// The grid's view of the one CalcTable, which it holds: the only store of
// cell texts, and the only way to change them. Table row 0 is the horizontal
// header; model row r is table row r + 1. Column 0 holds the row numbers,
// coloured and inert like a fixed column. Only the flow and length columns
// take typing.
//
// Qt's contract holds through every change: the table announces a change of
// its row count before and after it makes it, and the model brackets exactly
// that with beginInsertRows/beginRemoveRows and end…; texts written are told
// with dataChanged and headerDataChanged once the operation is over; a table
// put in place as a whole is a reset.
class CalcTableModel : public QAbstractTableModel, private RowCountObserver {
  Q_OBJECT

 public:
  explicit CalcTableModel(QObject* parent = nullptr);
  ~CalcTableModel() override;

  const CalcTable& Table() const { return table_; }

  // Runs change(table); rows added or removed are told as they come and go,
  // and then the header and the range of rows whose texts differ. The views
  // are told also when the change throws; what it wrote before stays.
  template <typename Body>
  decltype(auto) Change(Body&& change) {
    try {
      if constexpr (std::is_void_v<std::invoke_result_t<Body, CalcTable&>>) {
        std::forward<Body>(change)(table_);
        TellViews();
      } else {
        decltype(auto) result = std::forward<Body>(change)(table_);
        TellViews();
        return result;
      }
    } catch (...) {
      TellViews();
      throw;
    }
  }
  // Puts a whole table in place of this one, a loaded file's: a reset.
  void Replace(CalcTable table);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Typed text: stored at once, as each key changes the editor's text.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  static int TableRow(const QModelIndex& index) { return index.row() + 1; }

 private:
  void RowCountChanging(int from, int to) override;
  void RowCountChanged() override;
  void TellViews();
  bool InTable(const QModelIndex& index) const;

  CalcTable table_;
  int shownDataRows_;       // the data rows the views know of
  bool inserting_ = false;  // between RowCountChanging and RowCountChanged
};

}  // namespace gascalc::ui
