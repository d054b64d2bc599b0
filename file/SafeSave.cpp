/*
 * Forwards every save to PrepareSystemSave, passing either the bytes or the writer and null for
 * the other.
 */
#include "SafeSave.h"

#include "SystemSave.h"

namespace gascalc {

PreparedSave PrepareSave(const QString& path, const std::function<void(QIODevice&)>& write) {
  return PrepareSystemSave(path, nullptr, &write);
}

void SaveFileSafely(const QString& path, const std::string& bytes) {
  PrepareSystemSave(path, &bytes, nullptr).Commit();
}

void SaveFileSafely(const QString& path, const std::function<void(QIODevice&)>& write) {
  // If the writer throws inside PrepareSave, Commit is never reached.
  PrepareSave(path, write).Commit();
}

}  // namespace gascalc
