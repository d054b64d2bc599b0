#include "UserInput.h"

#include <QAction>
#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QTest>

#include "CalcGrid.h"
#include "StartNodePicker.h"

namespace gascalc::ui {

QModelIndex IndexOf(MainWindow& form, int col, int row) {
  return form.Controls().grid->model()->index(row - 1, col);
}

QRect CellOnScreen(MainWindow& form, int col, int row) {
  const QRect rect = form.Controls().grid->visualRect(IndexOf(form, col, row));
  return {form.Controls().grid->viewport()->mapToGlobal(rect.topLeft()), rect.size()};
}

void Click(MainWindow& form, int col, int row) {
  const QModelIndex index = IndexOf(form, col, row);
  form.Controls().grid->scrollTo(index);
  QTest::mouseClick(form.Controls().grid->viewport(), Qt::LeftButton, {},
                    form.Controls().grid->visualRect(index).center());
  Settle();
}

void Type(const QString& keys) {
  for (QChar c : keys) {
    QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QApplication::processEvents();
  }
}

void Key(Qt::Key key) {
  QTest::keyClick(QApplication::focusWidget(), key);
  Settle();
}

void Settle() {
  for (int i = 0; i < 3; ++i) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible()) window->repaint();
    }
    QApplication::processEvents();
  }
}

QWidget* OpenPopup() {
  return QApplication::activePopupWidget();
}

QStringList Captions(QWidget* popup) {
  QStringList captions;
  if (auto* menu = qobject_cast<QMenu*>(popup)) {
    for (QAction* action : menu->actions()) captions << action->text();
  } else if (auto* picker = qobject_cast<StartNodePicker*>(popup)) {
    captions = picker->Captions();
  }
  return captions;
}

bool Pick(const QString& caption) {
  QWidget* popup = OpenPopup();
  if (auto* menu = qobject_cast<QMenu*>(popup)) {
    for (QAction* action : menu->actions()) {
      if (action->text() == caption) {
        menu->close();
        action->trigger();
        Settle();
        return true;
      }
    }
  } else if (auto* picker = qobject_cast<StartNodePicker*>(popup)) {
    auto* list = picker->findChild<QListView*>();
    const int row = picker->Captions().indexOf(caption);
    if (!list || row < 0) return false;
    const QModelIndex item = list->model()->index(row, 0);
    list->scrollTo(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    Settle();
    return true;
  }
  return false;
}

void ClosePopup() {
  if (QWidget* popup = OpenPopup()) popup->close();
  Settle();
}

}  // namespace gascalc::ui
