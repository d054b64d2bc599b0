#include "DtxtPieces.h"

#include <algorithm>
#include <cstring>

#include "DtxtFormat.h"
#include "VisibleText.h"

namespace gascalc::dtxt {

Pieces::Pieces(std::uint64_t size, const ReadBytesAt& read, std::size_t pieceBytes)
    : size_(size),
      read_(read),
      capacity_(std::max(pieceBytes, kLongestLineRead + 8)),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

std::string_view Pieces::Next(std::uint64_t& at) {
  std::memmove(buffer_.get(), buffer_.get() + handed_, filled_ - handed_);
  start_ += handed_;
  filled_ -= handed_;
  while (filled_ < capacity_ && start_ + filled_ < size_) {
    const auto room = std::min<std::uint64_t>(capacity_ - filled_, size_ - start_ - filled_);
    const std::size_t got =
        read_(start_ + filled_, buffer_.get() + filled_, static_cast<std::size_t>(room));
    if (got == 0) {  // the file is shorter than it was
      size_ = start_ + filled_;
      break;
    }
    filled_ += got;
  }
  handed_ = start_ + filled_ < size_ ? Cut() : filled_;
  at = start_;
  return {buffer_.get(), handed_};
}

// Where a full buffer ends its piece: after its last line end that is
// whole (a CR at the very end may be half of a CR LF), or, in a line
// longer than the buffer, before a character the next bytes may go on.
std::size_t Pieces::Cut() {
  const char* const data = buffer_.get();
  const std::size_t end = data[filled_ - 1] == '\r' ? filled_ - 1 : filled_;
  endsInLine_ = false;
  for (std::size_t i = end; i > 0; --i) {
    if (data[i - 1] == '\n' || data[i - 1] == '\r') return i;
  }
  endsInLine_ = true;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(data[i]); };
  std::size_t cut = filled_;
  for (int back = 0; back < 3 && cut > 1 && (byte(cut - 1) & 0xC0) == 0x80; ++back) --cut;
  if (cut > 1 && byte(cut - 1) >= 0xC0) --cut;
  return cut;
}

namespace {

// As much of a line as a message quotes, kept past the piece it was read in.
std::string QuotePart(std::string_view line) {
  return std::string(line.substr(0, (kQuotedChars + 1) * 4));
}

}  // namespace

std::pair<long long, std::string> LineAt(Pieces& pieces, std::uint64_t offset) {
  pieces.Rewind();
  long long number = 0;
  std::string last;
  std::uint64_t at = 0;
  bool goesOn = false;  // the piece begins inside the last line
  for (std::string_view piece; !(piece = pieces.Next(at)).empty();) {
    LineReader reader(piece);
    bool ascii = true;
    while (const auto line = reader.Next(ascii)) {
      if (!std::exchange(goesOn, false)) {
        ++number;
        last = QuotePart(*line);
      }
      const std::uint64_t start = at + static_cast<std::uint64_t>(line->data() - piece.data());
      if (offset <= start + line->size()) return {number, last};
    }
    goesOn = pieces.EndsInLine();
  }
  return {number, last};
}

}  // namespace gascalc::dtxt
