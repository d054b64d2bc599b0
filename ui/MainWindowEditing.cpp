// MainWindow: the keyboard and the mouse in the grid and the tie-in edit, and the
// pickers a click opens.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>

#include <optional>

#include "CalcGrid.h"
#include "CalcTableModel.h"
#include "ColumnHints.h"
#include "KeyFilters.h"
#include "MainWindow.h"
#include "MaterialCycle.h"
#include "Pickers.h"
#include "StartNodePicker.h"
#include "StatusPanels.h"

namespace gascalc::ui {
namespace {

// The character a key event types, as a character-key event carries it:
// backspace 8, Enter 13 (Ctrl+Enter 10), Escape 27, Ctrl+letter 1 to 26 and
// Ctrl+[ \ ] 27 to 29, or the typed character (0x7f for any other than
// ASCII, which every filter refuses). Nothing for keys that type no
// character: arrows, Tab (which moves the current cell), Delete, function
// keys, and Alt combinations, which belong to the menu.
std::optional<char> CharacterKey(const QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  if (modifiers & (Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
  const bool control = modifiers & Qt::ControlModifier;
  const int key = event->key();
  switch (key) {
    case Qt::Key_Backspace:
      return kBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return control ? '\n' : kEnter;
    case Qt::Key_Escape:
      return '\x1b';
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
      return std::nullopt;
    default:
      break;
  }
  if (control) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<char>(key - Qt::Key_A + 1);
    if (key >= Qt::Key_BracketLeft && key <= Qt::Key_BracketRight) {
      return static_cast<char>(key - Qt::Key_BracketLeft + 27);
    }
    return std::nullopt;
  }
  const QString text = event->text();
  if (text.size() != 1) return std::nullopt;
  const QChar c = text.front();
  if (c.unicode() < 0x80) return static_cast<char>(c.unicode());
  return '\x7f';  // some other character: the filters refuse it
}

}  // namespace

void MainWindow::ShowPopup(QMenu* menu, int x, int y) {
  popupPosition_ = QPoint(x, y);
  if (menu->isEmpty()) return;
  QPoint at = popupPosition_;
  if (const QScreen* where = screen()) {
    const QRect available = where->availableGeometry();
    const QSize size = menu->sizeHint();
    const ScreenRect placed =
        PlacePopup(x, y, size.width(), size.height(),
                   {popupCell_.x(), popupCell_.y(), popupCell_.width(), popupCell_.height()},
                   {available.x(), available.y(), available.width(), available.height()});
    at = QPoint(placed.x, placed.y);
    menu->setMaximumHeight(placed.height);
  }
  menu->popup(at);
}

QRect MainWindow::CellOnScreen(const QModelIndex& index) const {
  const QRect rect = ui_.grid->visualRect(index);
  return {ui_.grid->viewport()->mapToGlobal(rect.topLeft()), rect.size()};
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && !replayingKey_ && !destroying_) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == ui_.tieInEdit) return TieInKeyPress(key);
    // With the editor open the keys are the editor's; one the editor passes
    // on to the grid (Enter) has been handled already.
    QWidget* editor = ui_.grid->OpenEditor();
    if (watched == editor || (watched == ui_.grid && !editor)) {
      return GridKeyPress(key, watched);
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Hands a filtered key on to target in place of the one typed (a comma for a
// full stop), past the filters.
bool MainWindow::SendReplacementKey(QObject* target, QKeyEvent* original, char key) {
  const QString text = key == kBackspace ? QString("\b") : QString(QChar(key));
  QKeyEvent replacement(QEvent::KeyPress, key == ',' ? Qt::Key_Comma : original->key(),
                        original->modifiers(), text);
  replayingKey_ = true;
  QCoreApplication::sendEvent(target, &replacement);
  replayingKey_ = false;
  return true;
}

bool MainWindow::TieInKeyPress(QKeyEvent* event) {
  const auto key = CharacterKey(event);
  if (!key) return false;
  const FilteredKey filtered = FilterEditKey(*key, ui_.tieInEdit->text().toStdString());
  if (filtered.key == '\0') return true;
  if (filtered.key != *key) return SendReplacementKey(ui_.tieInEdit, event, filtered.key);
  return false;
}

bool MainWindow::GridKeyPress(QKeyEvent* event, QObject* target) {
  const auto key = CharacterKey(event);
  const QModelIndex index = ui_.grid->currentIndex();
  if (!key || !index.isValid()) return false;
  const int col = index.column();
  const int row = CalcTableModel::TableRow(index);
  FilteredKey filtered{'\0'};
  Handle([&] {
    filtered = FilterGridKey(*key, Table().Cell(col, row));
    if (filtered.emptyCell) {
      model_->Change([&](CalcTable& table) { table.SetCell(col, row, ""); });
      if (auto* editor = qobject_cast<QLineEdit*>(ui_.grid->OpenEditor())) editor->clear();
    }
    // Before the key reaches the cell, refused or not.
    RecalcTable();
  });
  // A pass that fails does not keep the key from the cell: the text it makes
  // may be the one that mends the row.
  if (filtered.key == '\0') return true;
  // Only the flow and length columns take typing; elsewhere a key does nothing.
  if (!(index.flags() & Qt::ItemIsEditable)) return true;
  QWidget* editor = ui_.grid->OpenEditor();
  if (filtered.key == kEnter) {
    if (editor) return false;  // the editor closes on Enter
    ui_.grid->OpenEditorNow(index);
    return true;
  }
  if (!editor) {
    // The key opens the editor and goes into it, without passing here again.
    if (!ui_.grid->OpenEditorNow(index)) return true;
    return SendReplacementKey(ui_.grid->OpenEditor(), event, filtered.key);
  }
  if (filtered.key != *key) return SendReplacementKey(target, event, filtered.key);
  return false;
}

void MainWindow::CellTextEdited(const QModelIndex& index, const QString& text) {
  if (!index.isValid()) return;
  Handle([&] {
    model_->setData(index, text, Qt::EditRole);
    RecalcTable();
  });
}

void MainWindow::CellClicked(const QModelIndex& index) {
  if (!index.isValid()) return;
  Handle([&] {
    const int col = index.column();
    const int row = CalcTableModel::TableRow(index);
    if (const std::string_view hint = ColumnHint(col, Category()); !hint.empty()) {
      ui_.hintBar->SetPanelText(0, QString::fromUtf8(hint.data(), static_cast<int>(hint.size())));
    }
    ui_.startNodePicker->SetNodeCount(0);
    if (col == ColStartNode && row > 1) ui_.startNodePicker->SetNodeCount(row);
    const QPoint corner = frameGeometry().topLeft();
    popupCell_ = CellOnScreen(index);
    if (col == ColStartNode) {
      popupRow_ = row;
      const PopupPosition at = StartNodePopupPosition(corner.x(), corner.y(), row);
      popupPosition_ = QPoint(at.x, at.y);
      ui_.startNodePicker->PopupAt(popupPosition_, popupCell_);
    }
    const MaterialClick material = ClickMaterialCycle(materialStep_, col);
    materialStep_ = material.step;
    model_->Change([&](CalcTable& table) {
      if (material.emptiesDiameter) table.SetCell(ColDiameter, row, "");
      if (material.stamp) table.SetCell(ColMaterial, row, std::string(*material.stamp));
    });
    if (col == ColDiameter) {
      const PopupPosition at = DiameterPopupPosition(corner.x(), corner.y(), row);
      popupRow_ = row;
      switch (PickerForMaterial(Table().Cell(ColMaterial, row))) {
        case DiameterPicker::Steel:
          ShowPopup(ui_.steelDiameterMenu, at.x, at.y);
          break;
        case DiameterPicker::PolyethyleneSdr:
          ShowPopup(ui_.sdrMenu, at.x, at.y);
          break;
        case DiameterPicker::None:
          break;
      }
    }
    RecalcTable();
    PropagatePressures();
  });
}

void MainWindow::StartNodePicked(const QString& node) {
  if (popupRow_ < 1 || popupRow_ >= Table().RowCount()) return;
  Handle([&] {
    model_->Change(
        [&](CalcTable& table) { table.SetStartNode(popupRow_, node.toStdString(), Settings()); });
  });
}

void MainWindow::SteelDiameterPicked(const QString& diameter) {
  if (popupRow_ < 1 || popupRow_ >= Table().RowCount()) return;
  Handle([&] {
    model_->Change(
        [&](CalcTable& table) { table.SetCell(ColDiameter, popupRow_, diameter.toStdString()); });
    RecalcTable();
  });
}

void MainWindow::SdrPicked(const SdrChoice& choice) {
  pe_.ChooseSdr(choice);
  ShowPopup(ui_.peDiameterMenu, popupPosition_.x(), popupPosition_.y());
}

void MainWindow::PeDiameterPicked(int outerMm) {
  if (popupRow_ < 1 || popupRow_ >= Table().RowCount()) return;
  Handle([&] {
    model_->Change([&](CalcTable& table) {
      table.SetCell(ColDiameter, popupRow_, pe_.InnerDiameter(outerMm));
    });
    RecalcTable();
  });
}

}  // namespace gascalc::ui
