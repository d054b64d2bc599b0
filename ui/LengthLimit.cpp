#include "LengthLimit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "AppTexts.h"

namespace gascalc::ui {
namespace {

// Qt cuts whatever is inserted past the edit's maximum length and says so
// with inputRejected, for a typed key at the limit as well as for a paste.
// Which of the two it was is told by the last input event the edit got: a
// context-menu paste comes after the menu's event, with no key in between.
class PasteWatch : public QObject {
 public:
  PasteWatch(QLineEdit* edit, std::function<void(const QString&)> warn)
      : QObject(edit), warn_(std::move(warn)) {
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::inputRejected, this, [this, edit] {
      if (typing_ || warnQueued_) return;
      warnQueued_ = true;
      // Not from inside the edit's own change: the box runs an event loop.
      QMetaObject::invokeMethod(
          this,
          [this, limit = edit->maxLength()] {
            warnQueued_ = false;
            warn_(QString::fromUtf8(texts::PasteCut).arg(limit));
          },
          Qt::QueuedConnection);
    });
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        typing_ = !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste);
        break;
      case QEvent::InputMethod:
        typing_ = true;
        break;
      case QEvent::ContextMenu:
      case QEvent::MouseButtonRelease:
      case QEvent::Drop:
        typing_ = false;
        break;
      default:
        break;
    }
    return false;
  }

 private:
  std::function<void(const QString&)> warn_;
  bool typing_ = false;
  bool warnQueued_ = false;
};

}  // namespace

void LimitLength(QLineEdit* edit, int maxLength, std::function<void(const QString&)> warn) {
  edit->setMaxLength(maxLength);
  new PasteWatch(edit, std::move(warn));
}

}  // namespace gascalc::ui
