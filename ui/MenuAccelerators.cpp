#include "MenuAccelerators.h"

#include <QAction>
#include <QSet>
#include <QWidget>

namespace gascalc::ui {
namespace {

// Where to mark caption: the index of its accelerator letter, or -1.
qsizetype PickLetter(const QString& caption, const QSet<QChar>& used) {
  const auto isFree = [&](qsizetype i) {
    return caption[i].isLetter() && !used.contains(caption[i].toLower());
  };
  for (qsizetype i = 0; i < caption.size(); ++i) {
    const bool wordStart = i == 0 || !caption[i - 1].isLetterOrNumber();
    if (wordStart && isFree(i)) return i;
  }
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (isFree(i)) return i;
  }
  return -1;
}

}  // namespace

QStringList WithAccelerators(const QStringList& captions) {
  QSet<QChar> used;
  QStringList marked;
  for (const QString& caption : captions) {
    const qsizetype letter = PickLetter(caption, used);
    if (letter >= 0) used.insert(caption[letter].toLower());
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
      if (i == letter) text += '&';
      text += caption[i];
      if (caption[i] == '&') text += '&';
    }
    marked << text;
  }
  return marked;
}

QString CaptionOf(const QString& markedText) {
  QString caption;
  for (qsizetype i = 0; i < markedText.size(); ++i) {
    if (markedText[i] == '&' && i + 1 < markedText.size()) ++i;
    caption += markedText[i];
  }
  return caption;
}

void AssignAccelerators(QWidget* menuOrBar) {
  const QList<QAction*> actions = menuOrBar->actions();
  QStringList captions;
  for (const QAction* action : actions) captions << CaptionOf(action->text());
  const QStringList marked = WithAccelerators(captions);
  for (qsizetype i = 0; i < actions.size(); ++i) actions[i]->setText(marked[i]);
}

}  // namespace gascalc::ui
