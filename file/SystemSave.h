#pragma once

#include <QIODevice>
#include <QString>

#include <functional>
#include <string>

#include "SafeSave.h"

namespace gascalc {

// Each system's half of the safe save: the new text made whole, from
// `bytes` or from what `write` streams (one of the two is given), ready to
// be put in place by Commit. SafeSave.cpp builds the saves of SafeSave.h
// on it.
PreparedSave PrepareSystemSave(const QString& path, const std::string* bytes,
                               const std::function<void(QIODevice&)>* write);

}  // namespace gascalc
