// What the grid's model tells the views after each kind of table change:
// exactly the rows and the header that changed, and nothing when nothing did.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <functional>
#include <stdexcept>
#include <string>

#include "CalcTableModel.h"

namespace gascalc::ui {
namespace {

// The model's signals in the order they came, as "data 2-4" (model rows),
// "header", "inserted 5-5", "removed 1-3".
std::string Record(CalcTableModel& model, const std::function<void()>& action) {
  std::string log;
  const auto add = [&](const std::string& entry) { log += (log.empty() ? "" : ", ") + entry; };
  const auto range = [](int first, int last) {
    return std::to_string(first) + "-" + std::to_string(last);
  };
  QObject context;
  QObject::connect(&model, &QAbstractItemModel::dataChanged, &context,
                   [&](const QModelIndex& from, const QModelIndex& to) {
                     EXPECT_EQ(from.column(), 0);
                     EXPECT_EQ(to.column(), ColCount - 1);
                     add("data " + range(from.row(), to.row()));
                   });
  QObject::connect(&model, &QAbstractItemModel::headerDataChanged, &context,
                   [&] { add("header"); });
  QObject::connect(
      &model, &QAbstractItemModel::rowsInserted, &context,
      [&](const QModelIndex&, int first, int last) { add("inserted " + range(first, last)); });
  QObject::connect(
      &model, &QAbstractItemModel::rowsRemoved, &context,
      [&](const QModelIndex&, int first, int last) { add("removed " + range(first, last)); });
  action();
  return log;
}

// A model of five data rows, numbered, with a text in every flow cell.
void FiveRows(CalcTableModel& model) {
  model.Change([](CalcTable& table) {
    table.ResetToStartUp();
    table.SetRowCount(6);
    for (int row = 1; row < 6; ++row) {
      table.SetCell(ColNo, row, std::to_string(row));
      table.SetCell(ColFlow, row, "10");
    }
  });
}

TEST(CalcTableModel, TellsTheViewsWhatChanged) {
  struct Case {
    const char* name;
    std::function<void(CalcTableModel&)> action;
    std::string told;
  };
  const auto change = [](std::function<void(CalcTable&)> operation) {
    return [operation](CalcTableModel& model) { model.Change(operation); };
  };
  const Case cases[] = {
      {"one cell", change([](CalcTable& t) { t.SetCell(ColLength, 3, "100"); }), "data 2-2"},
      {"the same text again", change([](CalcTable& t) { t.SetCell(ColFlow, 3, "10"); }), ""},
      {"two rows far apart", change([](CalcTable& t) {
         t.SetCell(ColLength, 1, "1");
         t.SetCell(ColLength, 4, "1");
       }),
       "data 0-3"},
      {"the header", change([](CalcTable& t) { t.SetCategoryHeaders(NetworkCategory::Low); }),
       "header"},
      {"a grown row", change([](CalcTable& t) {
         t.SetCell(ColEndPressure, 5, "0,5");
         t.GrowTable();
       }),
       "inserted 5-5, data 4-5"},
      {"cleared", change([](CalcTable& t) { t.ClearTable(); }), "removed 1-4, data 0-0"},
      {"shrunk and grown again in one change", change([](CalcTable& t) {
         t.SetRowCount(3);
         t.SetRowCount(6);
       }),
       "data 2-4"},
      {"typed text", [](CalcTableModel& m) { m.setData(m.index(1, ColFlow), "25", Qt::EditRole); },
       "data 1-1"},
      {"typed into a column that takes no typing",
       [](CalcTableModel& m) { m.setData(m.index(1, ColMaterial), "сталь", Qt::EditRole); }, ""},
      {"a table of the same size put in place",
       [](CalcTableModel& m) {
         CalcTable other = m.Table();
         other.SetCell(ColLength, 2, "7");
         m.Replace(std::move(other));
       },
       "header, data 0-4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CalcTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    FiveRows(model);
    EXPECT_EQ(Record(model, [&] { c.action(model); }), c.told);
  }
}

// A change that fails half way is shown as far as it went.
TEST(CalcTableModel, TellsTheViewsWhenTheChangeThrows) {
  CalcTableModel model;
  FiveRows(model);
  QSignalSpy told(&model, &QAbstractItemModel::dataChanged);
  EXPECT_THROW(model.Change([](CalcTable& t) {
    t.SetCell(ColLength, 2, "5");
    throw std::runtime_error("the pass stopped");
  }),
               std::runtime_error);
  ASSERT_EQ(told.size(), 1);
  EXPECT_EQ(told[0][0].value<QModelIndex>().row(), 1);
  EXPECT_EQ(model.data(model.index(1, ColLength), Qt::DisplayRole).toString(), "5");
}

}  // namespace
}  // namespace gascalc::ui
