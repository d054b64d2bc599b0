// What the grid's model tells the views for each kind of table change:
// exactly the rows and the header that changed, and nothing when nothing did;
// rows announced before they come or go, so that whoever reads the model in
// between finds it as it was.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSortFilterProxyModel>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CalcTableModel.h"

namespace gascalc::ui {
namespace {

// The model's signals in the order they came, as "data 2-4" (model rows),
// "header", "inserted 5-5", "removed 1-3", "reset".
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
  QObject::connect(&model, &QAbstractItemModel::modelReset, &context, [&] { add("reset"); });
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
       "removed 2-4, inserted 2-4, data 2-4"},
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
       "reset"},
      {"a longer table put in place",
       [](CalcTableModel& m) {
         CalcTable other = m.Table();
         other.SetRowCount(9);
         m.Replace(std::move(other));
       },
       "reset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CalcTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    FiveRows(model);
    EXPECT_EQ(Record(model, [&] { c.action(model); }), c.told);
  }
}

// A proxy or a second view may read the model while rows come and go: up to
// the end of the announcement it must find the rows as they were, and after
// it the rows as they are, every row it is told of with its texts.
TEST(CalcTableModel, ListenersReadAConsistentModelWhileRowsComeAndGo) {
  struct Case {
    const char* name;
    std::function<void(CalcTable&)> operation;
  };
  const Case cases[] = {
      {"a grown row",
       [](CalcTable& t) {
         t.SetCell(ColEndPressure, 5, "0,5");
         t.GrowTable();
       }},
      {"cleared", [](CalcTable& t) { t.ClearTable(); }},
      {"shrunk", [](CalcTable& t) { t.SetRowCount(3); }},
      {"grown by many", [](CalcTable& t) { t.SetRowCount(40); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CalcTableModel model;
    FiveRows(model);
    // Each row the model counts is a row of the table, with its number.
    std::vector<std::string> seen;
    const auto read = [&](const char* when) {
      seen.push_back(when);
      EXPECT_EQ(model.rowCount(), model.Table().RowCount() - 1) << when;
      for (int row = 0; row < model.rowCount(); ++row) {
        EXPECT_TRUE(model.data(model.index(row, ColNo), Qt::DisplayRole).isValid())
            << when << ", model row " << row;
      }
    };
    QObject context;
    QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, &context,
                     [&] { read("before insert"); });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, &context,
                     [&] { read("after insert"); });
    QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, &context,
                     [&] { read("before removal"); });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &context,
                     [&] { read("after removal"); });
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.Change(c.operation);
    EXPECT_EQ(seen.size(), 2u) << "one announcement, before and after";
    EXPECT_EQ(proxy.rowCount(), model.Table().RowCount() - 1);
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
