#include "DtxtFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace gascalc {
namespace {

std::string FileName(const QString& path) {
  return "«" + QDir::toNativeSeparators(path).toStdString() + "»";
}

}  // namespace

DtxtDocument LoadDtxtFile(const QString& path) {
  if (QFileInfo(path).isDir()) {
    throw FileError("Не удалось открыть файл " + FileName(path) + ": это папка, а не файл.");
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw FileError("Не удалось открыть файл " + FileName(path) + ": " +
                    file.errorString().toStdString());
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    throw FileError("Не удалось прочитать файл " + FileName(path) + ": " +
                    file.errorString().toStdString());
  }
  try {
    return DecodeDtxt(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  } catch (const DtxtError& error) {
    throw FileError("Файл " + FileName(path) +
                    " не загружен, это не файл расчета: " + error.what());
  }
}

void SaveFileSafely(const QString& path, const std::string& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    throw FileError("Не удалось сохранить файл " + FileName(path) + ": " +
                    file.errorString().toStdString());
  }
  const auto size = static_cast<qint64>(bytes.size());
  if (file.write(bytes.data(), size) != size || !file.commit()) {
    const std::string reason = file.errorString().toStdString();
    file.cancelWriting();
    throw FileError("Не удалось сохранить файл " + FileName(path) + ": " + reason);
  }
}

void SaveDtxtFile(const QString& path, const DtxtHeader& header, const CalcTable& table) {
  std::string bytes;
  try {
    bytes = EncodeDtxt(header, table);
  } catch (const DtxtError& error) {
    throw FileError(std::string(error.what()) + " Файл " + FileName(path) + " не изменен.");
  }
  SaveFileSafely(path, bytes);
}

}  // namespace gascalc
