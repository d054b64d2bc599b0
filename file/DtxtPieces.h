#pragma once

// A file read in pieces that end at a line end, and the lines in them.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ByteWords.h"
#include "DtxtCodec.h"

namespace gascalc::dtxt {

// The lines of a file one after the other, split at CR LF, LF or CR; still
// in the file's encoding. No line end after the last line makes no empty
// line after it.
class LineReader {
 public:
  explicit LineReader(std::string_view bytes) : bytes_(bytes) {}

  // The next line, or nothing past the last. ascii tells whether the line
  // holds only ASCII bytes, which read the same in either encoding.
  std::optional<std::string_view> Next(bool& ascii) {
    if (at_ >= bytes_.size()) return std::nullopt;
    const std::size_t start = at_;
    std::uint64_t seen = 0;  // the line's bytes ORed together, by eights
    std::size_t end = start;
    bool ended = false;
    // Eight bytes at a time up to the word that holds the line end: for most
    // lines of a calculation, the first.
    for (; end + 8 <= bytes_.size(); end += 8) {
      const std::uint64_t word = WordAt(bytes_.data() + end);
      const std::uint64_t ends = ZeroBytes(word ^ Every('\r')) | ZeroBytes(word ^ Every('\n'));
      if (ends != 0) {
        const int before = std::countr_zero(ends) / 8;  // bytes before the line end
        if (before > 0) seen |= word & (~std::uint64_t{0} >> (64 - 8 * before));
        end += static_cast<std::size_t>(before);
        ended = true;
        break;
      }
      seen |= word;
    }
    for (; !ended && end < bytes_.size(); ++end) {
      const auto byte = static_cast<unsigned char>(bytes_[end]);
      if (byte == '\r' || byte == '\n') break;
      seen |= byte;
    }
    ascii = (seen & Every(0x80)) == 0;
    at_ = end + 1;
    if (end < bytes_.size() && bytes_[end] == '\r' && at_ < bytes_.size() && bytes_[at_] == '\n') {
      ++at_;
    }
    return bytes_.substr(start, end - start);
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// A file's bytes in pieces that end with a line end, so that no line and no
// character is cut between two pieces. Only a line longer than a piece is
// cut; a piece holds more than the longest line read, so such a line is
// refused before anything after it is read.
class Pieces {
 public:
  Pieces(std::uint64_t size, const ReadBytesAt& read, std::size_t pieceBytes);

  void Rewind() { Seek(0); }
  // The next piece starts at the file's offset `at`.
  void Seek(std::uint64_t at) {
    start_ = at;
    filled_ = handed_ = 0;
    endsInLine_ = false;
  }

  // The next piece, empty after the last, and the offset of its first byte
  // in `at`. Valid until the next call.
  std::string_view Next(std::uint64_t& at);

  // Whether the last piece ended inside a line, which the next one goes on.
  bool EndsInLine() const { return endsInLine_; }

 private:
  std::size_t Cut();

  std::uint64_t size_;
  const ReadBytesAt& read_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::uint64_t start_ = 0;  // the file's offset of the buffer's first byte
  std::size_t filled_ = 0;   // bytes read into the buffer
  std::size_t handed_ = 0;   // bytes of the buffer handed out as the last piece
  bool endsInLine_ = false;
};

// The lines of the pieces one after the other, from the file's offset
// `from` on, which starts a line.
class PieceLines {
 public:
  PieceLines(Pieces& pieces, std::uint64_t from) : pieces_(pieces) { pieces_.Seek(from); }

  // As LineReader::Next.
  std::optional<std::string_view> Next(bool& ascii) {
    while (true) {
      if (const auto line = reader_.Next(ascii)) return line;
      std::uint64_t at = 0;
      const std::string_view piece = pieces_.Next(at);
      if (piece.empty()) return std::nullopt;
      reader_ = LineReader(piece);
    }
  }

 private:
  Pieces& pieces_;
  LineReader reader_{std::string_view()};
};

// The number of the line that holds the byte at offset, and as much of the
// line as a message quotes.
std::pair<long long, std::string> LineAt(Pieces& pieces, std::uint64_t offset);

}  // namespace gascalc::dtxt
