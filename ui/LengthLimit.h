#pragma once

#include <QString>

#include <functional>

class QLineEdit;

namespace gascalc::ui {

// Holds edit to maxLength characters. Typing stops at the limit without a
// word; a paste that does not fit (the paste keys, the context menu, the
// middle button or a drop) is cut to it, and warn gets the message once for
// each cut, after the cut text is in the edit.
void LimitLength(QLineEdit* edit, int maxLength, std::function<void(const QString&)> warn);

}  // namespace gascalc::ui
