#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace gascalc::ui {

// Marks a distinct letter of each caption as its keyboard accelerator, the way
// a menu that assigns them by itself does: the first letter of a word where it
// is still free, else any free letter, else none. Letters are told apart
// without regard to case. The captions' texts stay as they are ("&" in a
// caption is doubled so that it shows as itself).
QStringList WithAccelerators(const QStringList& captions);

// A caption as shown: the text without its accelerator mark.
QString CaptionOf(const QString& markedText);

// Gives the actions of a menu or of the menu bar their accelerators, from
// their captions as they stand now.
void AssignAccelerators(QWidget* menuOrBar);

}  // namespace gascalc::ui
