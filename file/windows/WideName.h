#pragma once

#include <QDir>
#include <QString>

#include <string>

namespace gascalc {

// A name as Windows's wide calls take it: UTF-16, with its own separators.
inline std::wstring WideName(const QString& path) {
  const QString native = QDir::toNativeSeparators(path);
  return std::wstring(reinterpret_cast<const wchar_t*>(native.utf16()),
                      static_cast<std::size_t>(native.size()));
}

}  // namespace gascalc
