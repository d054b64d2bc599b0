#pragma once

class QTranslator;

namespace gascalc {

// Loads Qt's own Russian texts into translator and installs it, so that the
// standard boxes say "Да", "Нет", "Отмена" and the file dialogs speak Russian.
// Returns false when the translation is not installed.
bool InstallQtRussian(QTranslator& translator);

}  // namespace gascalc
