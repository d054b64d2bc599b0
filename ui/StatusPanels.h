#pragma once

#include <QFrame>
#include <QList>

class QLabel;
class QTimer;

namespace gascalc::ui {

// A status bar of fixed-width text panels, numbered from 0 left to right.
class StatusPanels : public QFrame {
  Q_OBJECT

 public:
  struct Panel {
    int width;
    Qt::Alignment alignment;
    const char* text;
  };
  StatusPanels(const QList<Panel>& panels, QWidget* parent);

  QString PanelText(int panel) const;
  void SetPanelText(int panel, const QString& text);

  // A message over the panels for a while, as a status bar shows one: it
  // interrupts nothing, and the panels are seen again when it goes.
  void ShowMessage(const QString& text, int timeoutMs);
  void ClearMessage();
  // The message shown now, or an empty text.
  QString Message() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QList<QLabel*> labels_;
  QLabel* message_;
  QTimer* messageTimer_;
};

}  // namespace gascalc::ui
