/*
 * Carries file names between raw bytes and QString so that bytes which are not UTF-8 survive the
 * round trip. PathFromNative gives each undecodable byte a lone low surrogate, and NativePath
 * turns it back into that byte. QuotedFileName goes through NativePath first, so Quoted gets the
 * name's bytes, not the surrogates.
 */
#include "NativePath.h"

#include "Utf8.h"
#include "VisibleText.h"

namespace gascalc {
namespace {

constexpr char16_t kStrayByteBase = 0xDC00;  // U+DC80..U+DCFF carry the bytes 0x80..0xFF

void AppendUtf8(QByteArray& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

QString PathFromNative(std::string_view bytes) {
  QString path;
  path.reserve(static_cast<qsizetype>(bytes.size()));
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Char decoded = DecodeUtf8At(bytes, i);
    // Steps over one byte only, so decoding resumes at the very next: a stray 0xE9 becomes U+DCE9.
    if (decoded.length == 0) {
      path += QChar(static_cast<char16_t>(kStrayByteBase + static_cast<unsigned char>(bytes[i])));
      ++i;
      continue;
    }
    const char32_t code = decoded.code;
    path += QString::fromUcs4(&code, 1);
    i += decoded.length;
  }
  return path;
}

QByteArray NativePath(const QString& path) {
  QByteArray out;
  out.reserve(path.size() * 2);
  const qsizetype size = path.size();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t unit = path[i].unicode();
    // A pair is taken whole, since its low half may lie in the stray range: U+1F480 is D83D DC80,
    // and that DC80 must not turn into the byte 0x80.
    if (QChar::isHighSurrogate(unit) && i + 1 < size && path[i + 1].isLowSurrogate()) {
      AppendUtf8(out, QChar::surrogateToUcs4(unit, path[i + 1].unicode()));
      ++i;
    } else if (unit >= kStrayByteBase + 0x80 && unit <= kStrayByteBase + 0xFF) {
      out += static_cast<char>(unit - kStrayByteBase);
    } else if (QChar::isSurrogate(unit)) {
      // Other lone surrogates stand for no byte and have no UTF-8 form.
      AppendUtf8(out, QChar::ReplacementCharacter);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::string QuotedFileName(const QString& path) {
  QByteArray bytes = NativePath(path);
  while (bytes.size() > 1 && bytes.endsWith('/')) bytes.chop(1);
  // With no slash this is -1, so the name starts at 0.
  const qsizetype slash = bytes.lastIndexOf('/');
  const std::string_view name(bytes.constData() + slash + 1,
                              static_cast<std::size_t>(bytes.size() - slash - 1));
  return Quoted(name);
}

}  // namespace gascalc
