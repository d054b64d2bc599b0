#include "EditMenu.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace gascalc::ui {

void UseMenuWithoutKeyTexts(QLineEdit* edit) {
  edit->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(edit, &QWidget::customContextMenuRequested, edit, [edit](const QPoint& at) {
    QMenu* menu = edit->createStandardContextMenu();
    for (QAction* action : menu->actions()) {
      action->setText(action->text().section('\t', 0, 0));
      action->setShortcut({});
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(edit->mapToGlobal(at));
  });
}

}  // namespace gascalc::ui
