#pragma once

class QLineEdit;

namespace gascalc::ui {

// Gives a line edit the menu the classic edit control shows: the standard
// items (a paste from it is how a user pastes here), without the key texts
// beside them, which the edit's key filter would refuse.
void UseMenuWithoutKeyTexts(QLineEdit* edit);

}  // namespace gascalc::ui
