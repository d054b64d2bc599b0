#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
//
// A copy shares the blocks, since a text never changes once written: only
// the arena that made a block writes on into its free end, and a copy
// starts a block of its own for its first new text. A copy may so be read
// on another thread while the original goes on writing.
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
  // Whether a cell's text is kept in the arena rather than in the cell.
  static bool IsOutside(const PackedText& cell) { return cell.bytes[7] >= 8; }

  PackedText Pack(std::string_view text) {
    if (text.size() >= 8) return PackOutside(text);
    // Put together in a register: bytes stored one by one and read back as
    // a whole would stall the store of the cell.
    static_assert(std::endian::native == std::endian::little);
    std::uint64_t word = std::uint64_t{text.size()} << 56;
    for (std::size_t i = 0; i < text.size(); ++i) {
      word |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    }
    PackedText cell;
    std::memcpy(cell.bytes.data(), &word, sizeof word);
    return cell;
  }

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
  PackedText PackOutside(std::string_view text);
  std::uint32_t Append(std::string_view text);
  const char* At(std::uint32_t offset) const;

  std::vector<std::shared_ptr<char[]>> blocks_;
  std::size_t used_ = 0;   // bytes used in the last block
  bool ownsLast_ = false;  // this arena made the last block and may write on in it
  std::size_t bytes_ = 0;
  std::vector<std::shared_ptr<const std::string>> large_;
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

// One column of a table's cells, in chunks of kChunkRows. Copies share the
// chunks until one of them writes, and then copy only the chunk written to,
// so a copy of a table costs nothing like its size and a write after it
// little more than a write. A column moved from is empty.
class SharedColumn {
 public:
  // A chunk is one large page of the system's (2 MB).
  static constexpr int kChunkShift = 18;
  static constexpr std::size_t kChunkRows = std::size_t{1} << kChunkShift;

  SharedColumn() = default;
  SharedColumn(const SharedColumn&) = default;
  SharedColumn& operator=(const SharedColumn&) = default;
  SharedColumn(SharedColumn&& other) noexcept { *this = std::move(other); }
  SharedColumn& operator=(SharedColumn&& other) noexcept;
  ~SharedColumn() = default;

  std::size_t Size() const { return size_; }
  const PackedText& operator[](std::size_t row) const {
    return chunks_[row >> kChunkShift][row & (kChunkRows - 1)];
  }
  // The cell to write to, in a chunk of this column's own.
  PackedText& At(std::size_t row) {
    std::shared_ptr<PackedText[]>& chunk = chunks_[row >> kChunkShift];
    if (chunk.use_count() > 1) {
      Unshare(row >> kChunkShift);
    } else {
      // The last other holder, on another thread perhaps, let go: what it
      // read comes before what is written now.
      std::atomic_thread_fence(std::memory_order_acquire);
    }
    return chunk[row & (kChunkRows - 1)];
  }
  // Keeps the first rows; rows added are empty.
  void Resize(std::size_t rows);
  // Gives back what the column holds past its rows.
  void ShrinkToFit();

 private:
  std::size_t Capacity(std::size_t chunk) const {
    return chunk + 1 == chunks_.size() ? lastCapacity_ : kChunkRows;
  }
  std::size_t RowsIn(std::size_t chunk) const {
    return std::min(kChunkRows, size_ - chunk * kChunkRows);
  }
  void Unshare(std::size_t chunk);
  // The chunk in a fresh one of the given capacity, its rows copied.
  void Reallocate(std::size_t chunk, std::size_t capacity);

  // Every cell past size_ in a chunk is empty, so that rows added are.
  std::vector<std::shared_ptr<PackedText[]>> chunks_;
  std::size_t size_ = 0;
  std::size_t lastCapacity_ = 0;  // of the last chunk; the others hold kChunkRows
};

}  // namespace gascalc
