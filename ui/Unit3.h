#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace gascalc::ui {

// The licence-agreement window: created hidden at start-up, shown modeless by
// the menu, hidden again by its close button. Its size never changes.
class TForm3 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm3(QWidget* parent = nullptr);

  QPlainTextEdit* Memo1;

 private:
  void FormCreate();
};

}  // namespace gascalc::ui
