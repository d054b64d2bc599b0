#pragma once

#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>

namespace gascalc {

// Names on Linux are bytes, not text. A name that is no UTF-8 (one made on a
// Windows-1251 system, say) travels in a QString with each stray byte as a
// lone surrogate U+DC80..U+DCFF, so that it is opened and written under
// exactly the name it had; a name typed or picked in a dialog is plain text
// and stands for its UTF-8 bytes. Qt's own QFile::encodeName would turn the
// stray bytes into U+FFFD and lose them.
QString PathFromNative(std::string_view bytes);
QByteArray NativePath(const QString& path);

// A file's name as a message quotes it: the name without its folders, made
// visible and bounded like every outside text (a stray byte shown as \xNN).
std::string QuotedFileName(const QString& path);

}  // namespace gascalc
