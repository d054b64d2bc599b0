#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gascalc {

// One cell's text in 8 bytes: a text of up to 7 bytes is held in the cell
// itself, a longer one is a reference into the table's TextArena. All zero
// bytes are the empty text, so that a column of fresh cells costs no more
// than zeroed memory.
struct PackedText {
  std::array<unsigned char, 8> bytes{};
};

// The longer cell texts of one table, in blocks that never move, so that a
// view of a text stays valid while the arena grows. Nothing is taken back: a
// table moves the texts its cells still hold to a fresh arena when the old
// one has grown well past them. A text that is written often (a material, a
// marker) is kept once.
class TextArena {
 public:
  TextArena() = default;
  TextArena(const TextArena& other);
  TextArena& operator=(const TextArena& other);
  TextArena(TextArena&&) noexcept = default;
  TextArena& operator=(TextArena&&) noexcept = default;

  std::string_view View(const PackedText& cell) const {
    const unsigned char kind = cell.bytes[7];
    if (kind < 8) return {reinterpret_cast<const char*>(cell.bytes.data()), kind};
    return ViewOutside(cell);
  }
  PackedText Pack(std::string_view text);

  // Bytes held: the blocks and the texts longer than a block.
  std::size_t Capacity() const;
  // Bytes of the texts written to it: what Capacity holds, less the free end
  // of the last block. Texts that are kept once count once.
  std::size_t Bytes() const { return bytes_; }

  static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

 private:
  static constexpr unsigned char kInArena = 0xFF;
  static constexpr unsigned char kLarge = 0xFE;  // a text longer than a block
  static constexpr std::size_t kMaxInterned = std::size_t{1} << 16;
  static constexpr std::size_t kMaxInternedLength = 64;

  std::string_view ViewOutside(const PackedText& cell) const;
  std::uint32_t Append(std::string_view text);
  const char* At(std::uint32_t offset) const;

  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t used_ = 0;  // bytes used in the last block
  std::size_t bytes_ = 0;
  std::vector<std::string> large_;
  std::unordered_map<std::string_view, std::uint32_t> interned_;
  // The interned texts packed last, looked at before the map: a column
  // repeats its few materials row after row.
  struct Recent {
    std::string_view text;
    std::uint32_t offset = 0;
  };
  std::array<Recent, 4> recent_{};
  std::size_t nextRecent_ = 0;
};

}  // namespace gascalc
