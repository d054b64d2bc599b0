#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace gascalc::ui {

// The licence agreement, its lines joined by line ends: the window shows it,
// and the Windows installer's licence page shows the same text, kept in
// dist/windows/licence.txt.
QString LicenceAgreementText();

// The licence-agreement window: created hidden at start-up, shown modeless by
// the menu, hidden again by its close button. Its size never changes.
class LicenceWindow : public QWidget {
  Q_OBJECT

 public:
  explicit LicenceWindow(QWidget* parent = nullptr);

  // The agreement's text, shown whole, its size held for good.
  QPlainTextEdit* LicenceText() const { return licenceText_; }

 private:
  QPlainTextEdit* licenceText_;
};

}  // namespace gascalc::ui
