#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

namespace gascalc::ui {

// The calculation grid. It reports a click on a data cell (the current one
// too) and every move of the current cell by keyboard as one CellClicked;
// moves made by code report nothing. It ignores the right button and paints
// cells through CellPainter.
class CalcGrid : public QTableView {
  Q_OBJECT

 public:
  explicit CalcGrid(QWidget* parent);

  // The cell editor while one is open.
  QWidget* OpenEditor() const;
  // Opens the cell editor at once, also when a click on the current cell has
  // just scheduled one: the view would refuse to open it until then.
  bool OpenEditorNow(const QModelIndex& index);

 signals:
  void CellClicked(const QModelIndex& index);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  // Tabbed into with no current cell, the first data cell of the start-node
  // column becomes current, so that the keyboard alone can work the grid.
  void focusInEvent(QFocusEvent* event) override;

 private:
  bool pressing_ = false;
  bool keying_ = false;
  bool movedByPress_ = false;
};

// The fixed header row, drawn as the grid draws a fixed cell: green, the
// text 2 pixels in, then whatever the window paints over it.
class FixedRowHeader : public QHeaderView {
  Q_OBJECT

 public:
  // paintOver(painter, rect, column) runs after the header's own drawing.
  using PaintOver = std::function<void(QPainter*, const QRect&, int)>;
  FixedRowHeader(QWidget* parent, PaintOver paintOver);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  // Right of the last column the header row is the grid's own background, as
  // the rows below it are, not the window's.
  void paintEvent(QPaintEvent* event) override;

 private:
  PaintOver paintOver_;
};

// Paints a cell the grid's way, then the window's colours over it.
class CellPainter : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // paintOver(painter, option, index) runs after the grid's own drawing.
  using PaintOver = std::function<void(QPainter*, const QStyleOptionViewItem&, const QModelIndex&)>;
  CellPainter(QObject* parent, PaintOver paintOver);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  // The editor opens with the cell's text selected, so that typing replaces it.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;

 signals:
  // A cell editor was made for index; the window filters its keys.
  void EditorCreated(QWidget* editor, const QModelIndex& index) const;

 protected:
  // Escape is a character key like any other: it goes to the window's key
  // filter instead of closing the editor.
  bool eventFilter(QObject* editor, QEvent* event) override;

 private:
  PaintOver paintOver_;
};

}  // namespace gascalc::ui
