#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "CalcTable.h"
#include "DtxtCodec.h"
#include "MainWindow.h"
#include "ScriptedDialogs.h"

class QLineEdit;
class QWidget;

namespace gascalc::ui {

// A main window with its scripted dialogs.
struct Window {
  ScriptedDialogs* dialogs;
  std::unique_ptr<MainWindow> form;
};

// A fresh window, not shown.
Window MakeWindow();
// A window with a calculation of the given name open, not shown.
Window OpenWindow(const QString& name = "12");
// A shown, active window with calculation "1" open, the category chosen and
// the tie-in pressure typed: ready for typing into the grid.
Window OpenReadyWindow(int category = 0, const QString& tieIn = "0,6");

// The table seen through the window's one door: every change goes through
// the model's Change, so the grid is told as the window's handlers tell it.
class TableDoor {
 public:
  explicit TableDoor(MainWindow& form) : form_(form) {}
  void SetCell(int col, int row, std::string text);
  void SetRowCount(int rows);
  // rows rows in all, the data rows numbered 1, 2, … as the table numbers them.
  void SetNumberedRows(int rows);
  // A complete segment's four inputs, in the order a user fills them.
  void FillSegment(int row, std::string flow, std::string length, std::string material,
                   std::string diameter);
  std::string_view Cell(int col, int row) const { return form_.Table().Cell(col, row); }
  int RowCount() const { return form_.Table().RowCount(); }

 private:
  MainWindow& form_;
};
inline TableDoor Door(MainWindow& form) {
  return TableDoor(form);
}

QString Cell(const MainWindow& form, int col, int row);

// Chooses a category as the user does.
void ChooseCategory(MainWindow& form, int index);
// Runs the window's pass as a click on the noise check box runs it, leaving
// the box as it is: the grid shows what the pass wrote.
void RunPass(MainWindow& form);

QColor EditColour(const MainWindow& form);
QColor ComboColour(const MainWindow& form);

// Pastes the clipboard into edit through its context menu, as the mouse
// does; false when the menu or its paste item is missing.
bool PasteByContextMenu(QLineEdit* edit);

// A file in tests/data.
QString TestFile(const QString& name);

// Saves the three-row network of tests/data with what `change` makes of it
// at `path`, in the encoding given; returns the path.
QString SaveNetworkWith(const QString& path, const std::function<void(DtxtDocument&)>& change,
                        TextEncoding encoding = TextEncoding::Cp1251);

}  // namespace gascalc::ui
