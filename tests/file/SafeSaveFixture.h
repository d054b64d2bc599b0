// A folder of the test's own for the safe save's tests on every system.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <utility>

#include "SafeSave.h"

namespace gascalc {

class SafeSaveTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  QString PathOf(const QString& name) const { return dir_.filePath(name); }

  QStringList Entries() const {
    return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  static QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  void WriteFile(const QString& name, const QByteArray& bytes) const {
    QFile file(PathOf(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  QTemporaryDir dir_;
};

// Both forms of the save: the bytes at once, and a writer that streams them.
inline const std::pair<const char*, std::function<void(const QString&, const std::string&)>>
    kSaves[] = {
        {"bytes",
         [](const QString& path, const std::string& bytes) { SaveFileSafely(path, bytes); }},
        {"streamed",
         [](const QString& path, const std::string& bytes) {
           SaveFileSafely(path, [&](QIODevice& device) {
             device.write(bytes.data(), static_cast<qint64>(bytes.size()));
           });
         }},
};

}  // namespace gascalc
