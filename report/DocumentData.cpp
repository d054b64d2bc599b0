#include "DocumentData.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace gascalc {
namespace {

// The fields in the file, each under its key.
struct Field {
  const char* key;
  QString DocumentSigners::*value;
};
constexpr Field kFields[] = {
    {"organisation", &DocumentSigners::organisation},
    {"developer", &DocumentSigners::developer},
    {"checker", &DocumentSigners::checker},
    {"normControl", &DocumentSigners::normControl},
    {"chiefEngineer", &DocumentSigners::chiefEngineer},
};
constexpr const char* kGroup = "signers";

}  // namespace

QString DocumentSignersPath() {
  // The generic folder, not the program's own: the window and the batch
  // are two programs with one set of signers.
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         "/gascalc/document.ini";
}

DocumentSigners LoadDocumentSigners() {
  QSettings file(DocumentSignersPath(), QSettings::IniFormat);
  file.beginGroup(kGroup);
  DocumentSigners signers;
  for (const Field& field : kFields) signers.*field.value = file.value(field.key).toString();
  return signers;
}

bool SaveDocumentSigners(const DocumentSigners& signers) {
  const QString path = DocumentSignersPath();
  QDir().mkpath(path.section('/', 0, -2));
  QSettings file(path, QSettings::IniFormat);
  file.beginGroup(kGroup);
  for (const Field& field : kFields) file.setValue(field.key, signers.*field.value);
  file.endGroup();
  file.sync();
  return file.status() == QSettings::NoError;
}

}  // namespace gascalc
