#pragma once

#include <QFrame>
#include <QList>

class QLabel;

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

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QList<QLabel*> labels_;
};

}  // namespace gascalc::ui
