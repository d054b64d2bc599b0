/*
 * Draws a row of fixed-width sunken labels and one more label that can cover them all with a
 * temporary message. Widths are settled in the constructor, while heights follow the bar through
 * resizeEvent. A message goes when its single-shot timer runs out or ClearMessage is called, and
 * the panels keep their texts underneath.
 */
#include "StatusPanels.h"

#include <QFontMetrics>
#include <QLabel>
#include <QResizeEvent>
#include <QTimer>

namespace gascalc::ui {

StatusPanels::StatusPanels(const QList<Panel>& panels, QWidget* parent) : QFrame(parent) {
  setAutoFillBackground(true);
  QFont small = font();  // the status-bar font: the size of 8-point MS Sans Serif
  small.setPixelSize(11);
  setFont(small);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(180, 180, 180));  // the active border's grey
  setPalette(colours);
  int left = 0;
  for (const Panel& panel : panels) {
    auto* label = new QLabel(QString::fromUtf8(panel.text), this);
    label->setTextFormat(Qt::PlainText);  // names and file texts as they stand
    label->setAlignment(panel.alignment | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // The 2 pixels taken off leave a gap between neighbours: widths 170 and 220 give labels at 0
    // and 170 that are 168 and 218 wide. The height stays 0 until resizeEvent sets it.
    label->setGeometry(left, 1, panel.width - 2, 0);
    label->setContentsMargins(2, 0, 2, 0);
    labels_.append(label);
    left += panel.width;
  }
  message_ = new QLabel(this);
  message_->setTextFormat(Qt::PlainText);
  message_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  message_->setWordWrap(true);
  message_->setFrameShape(QFrame::Panel);
  message_->setFrameShadow(QFrame::Sunken);
  message_->setContentsMargins(2, 0, 2, 0);
  // Without its own background the panel texts would show through the message.
  message_->setAutoFillBackground(true);
  message_->hide();
  messageTimer_ = new QTimer(this);
  messageTimer_->setSingleShot(true);
  connect(messageTimer_, &QTimer::timeout, this, &StatusPanels::ClearMessage);
}

void StatusPanels::ShowMessage(const QString& text, int timeoutMs) {
  message_->setText(text);
  message_->setToolTip(text);
  message_->setGeometry(0, 1, width(), height() - 2);
  message_->raise();
  message_->show();
  // Starting a running timer restarts it, so a second message gets its full time.
  messageTimer_->start(timeoutMs);
}

void StatusPanels::ClearMessage() {
  messageTimer_->stop();
  message_->hide();
  message_->clear();
}

QString StatusPanels::Message() const {
  // isHidden looks at the label's own state, so a message also counts while the window around it
  // is not on screen.
  return message_->isHidden() ? QString() : message_->text();
}

void StatusPanels::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  for (QLabel* label : labels_) label->resize(label->width(), height() - 2);
  message_->setGeometry(0, 1, width(), height() - 2);
}

QString StatusPanels::PanelText(int panel) const {
  return labels_.at(panel)->text();
}

void StatusPanels::SetPanelText(int panel, const QString& text) {
  QLabel* label = labels_.at(panel);
  label->setText(text);
  // A text wider than its panel is drawn a little narrower rather than cut.
  QFont face = font();
  const int room = label->contentsRect().width();
  // The stretch falls 100, 98 and so on to 72. A text still too wide at 72 keeps that stretch and
  // is cut.
  for (int stretch = 100; stretch > 70; stretch -= 2) {
    face.setStretch(stretch);
    if (QFontMetrics(face).horizontalAdvance(text) <= room) break;
  }
  label->setFont(face);
}

}  // namespace gascalc::ui
