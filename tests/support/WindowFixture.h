#pragma once

#include <QColor>
#include <QString>

#include <memory>
#include <string>

#include "CalcTable.h"
#include "ScriptedDialogs.h"
#include "Unit1.h"

class QLineEdit;
class QWidget;

namespace gascalc::ui {

// A main window with its scripted dialogs.
struct Window {
  ScriptedDialogs* dialogs;
  std::unique_ptr<TForm1> form;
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
  explicit TableDoor(TForm1& form) : form_(form) {}
  void SetCell(int col, int row, std::string text);
  void SetRowCount(int rows);
  // rows rows in all, the data rows numbered 1, 2, … as the table numbers them.
  void SetNumberedRows(int rows);
  std::string_view Cell(int col, int row) const { return form_.Table().Cell(col, row); }
  int RowCount() const { return form_.Table().RowCount(); }

 private:
  TForm1& form_;
};
inline TableDoor Door(TForm1& form) {
  return TableDoor(form);
}

QString Cell(const TForm1& form, int col, int row);

// Chooses a category as the user does.
void ChooseCategory(TForm1& form, int index);

QColor EditColour(const TForm1& form);
QColor ComboColour(const TForm1& form);

// Pastes the clipboard into edit through its context menu, as the mouse
// does; false when the menu or its paste item is missing.
bool PasteByContextMenu(QLineEdit* edit);

// A file in tests/data.
QString TestFile(const QString& name);

}  // namespace gascalc::ui
