#pragma once

#include <QModelIndex>
#include <QRect>
#include <QString>
#include <QStringList>

#include "MainWindow.h"

class QWidget;

namespace gascalc::ui {

// What a user does to a shown window: click a cell, type, press keys, pick
// from a popup. Each waits until the window has done what the input asks,
// as far as a paint and the queued work after it go.

// The grid's index of a table cell (row 1 is the grid's first row).
QModelIndex IndexOf(MainWindow& form, int col, int row);
QRect CellOnScreen(MainWindow& form, int col, int row);
// Clicks a cell with the mouse, scrolled into sight first.
void Click(MainWindow& form, int col, int row);
// Types keys, one character event each, into the widget with the focus.
void Type(const QString& keys);
void Key(Qt::Key key);
// Paints the shown windows now, as the screen's next frame would, and runs
// what each paint queued: the growth and the window following the grid.
// It never waits for the clock; what takes longer is awaited with QTRY_*.
void Settle();
// The picker open now: a menu, or the start-node list.
QWidget* OpenPopup();
QStringList Captions(QWidget* popup);
// Picks an item with the mouse, as the user does; false when it is not there.
bool Pick(const QString& caption);
void ClosePopup();

}  // namespace gascalc::ui
