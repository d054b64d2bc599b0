/*
 * Loads the Russian qtbase catalogue into the caller's translator, which must stay alive while
 * installed, as Qt keeps only a pointer.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace gascalc {

bool InstallQtRussian(QTranslator& translator) {
  if (!translator.load(QLocale(QLocale::Russian, QLocale::Russia), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return false;
  }
  return QCoreApplication::installTranslator(&translator);
}

}  // namespace gascalc
