#include "DtxtEncoding.h"

#include <algorithm>

#include "ByteWords.h"
#include "DtxtFormat.h"
#include "Utf8.h"

namespace gascalc {
namespace dtxt {

void ScanEncoding(std::string_view bytes, std::uint64_t at, EncodingScan& scan) {
  for (std::size_t i = 0; i < bytes.size();) {
    if (i + 8 <= bytes.size() && (WordAt(bytes.data() + i) & Every(0x80)) == 0) {
      i += 8;
      continue;
    }
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    // Every sequence goes on with a continuation byte; Russian in
    // Windows-1251 mostly does not.
    const bool goesOn =
        i + 1 < bytes.size() && (static_cast<unsigned char>(bytes[i + 1]) & 0xC0) == 0x80;
    const std::size_t length = goesOn ? DecodeUtf8At(bytes, i).length : 0;
    if (length == 0) {
      if (scan.strayBytes++ == 0) scan.firstStray = at + i;
      ++i;
    } else {
      ++scan.multiByte;
      i += length;
    }
  }
}

TextEncoding EncodingOf(bool marked, const EncodingScan& scan) {
  if (scan.strayBytes > 0) return TextEncoding::Cp1251;  // no UTF-8, mark or not
  return marked || scan.multiByte > 0 ? TextEncoding::Utf8 : TextEncoding::Cp1251;
}

// Text in Windows-1251 reads as UTF-8 only by accident: a capital letter
// before "ё", "№" or a quotation mark. Russian text in it breaks UTF-8 at
// nearly every letter. A file with more well-formed UTF-8 sequences than
// stray bytes is UTF-8 with something broken in it, and reading it as
// Windows-1251 would turn every name in it, the materials too, into others.
bool MostlyUtf8(const EncodingScan& scan) {
  return scan.strayBytes > 0 && scan.multiByte > scan.strayBytes;
}

// UTF-16 by its byte-order mark, or by its zero bytes: the high half of
// every digit and line end, all on even or all on odd places. A damaged file
// has its zero bytes anywhere.
bool LooksLikeUtf16(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
  const std::size_t size = std::min(bytes.size(), kUtf16Sample);
  std::size_t zeros[2] = {0, 0};
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] == 0) ++zeros[i % 2];
  }
  const std::size_t most = std::max(zeros[0], zeros[1]);
  const std::size_t fewest = std::min(zeros[0], zeros[1]);
  return most >= 8 && fewest * 20 <= most;
}

}  // namespace dtxt

TextEncoding DetectEncoding(std::string_view bytes) {
  dtxt::EncodingScan scan;
  dtxt::ScanEncoding(bytes, 0, scan);
  return dtxt::EncodingOf(bytes.starts_with(dtxt::kUtf8Mark), scan);
}

}  // namespace gascalc
