/*
 * Registers each .ttf file from the folder "fonts" beside the executable with Qt, in name order;
 * without that folder nothing happens.
 */
#include "BundledFonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

namespace gascalc {

void LoadFontsBesideProgram() {
  const QDir fonts(QCoreApplication::applicationDirPath() + "/fonts");
  if (!fonts.exists()) return;
  for (const QString& name : fonts.entryList({"*.ttf"}, QDir::Files, QDir::Name)) {
    QFontDatabase::addApplicationFont(fonts.filePath(name));
  }
}

}  // namespace gascalc
