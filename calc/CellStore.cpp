#include "CellStore.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "ZeroedBlock.h"

namespace gascalc {
namespace {

void PutU32(PackedText& cell, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) cell.bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint32_t GetU32(const PackedText& cell, std::size_t at, int bytes = 4) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= std::uint32_t{cell.bytes[at + i]} << (8 * i);
  return value;
}

// Cells that are all empty.
std::shared_ptr<PackedText[]> EmptyCells(std::size_t count) {
  static_assert(std::is_trivially_copyable_v<PackedText> && sizeof(PackedText) == 8);
  std::shared_ptr<unsigned char[]> block = ZeroedBlock(count * sizeof(PackedText));
  auto* const cells = reinterpret_cast<PackedText*>(block.get());
  return {std::move(block), cells};
}

}  // namespace

TextArena::TextArena(const TextArena& other)
    : blocks_(other.blocks_),
      used_(other.used_),
      bytes_(other.bytes_),
      large_(other.large_),
      interned_(other.interned_),
      recent_(other.recent_),
      nextRecent_(other.nextRecent_) {}

TextArena& TextArena::operator=(const TextArena& other) {
  if (this != &other) *this = TextArena(other);
  return *this;
}

const char* TextArena::At(std::uint32_t offset) const {
  return blocks_[offset / kBlockBytes].get() + offset % kBlockBytes;
}

std::string_view TextArena::ViewOutside(const PackedText& cell) const {
  if (cell.bytes[7] == kLarge) return *large_[GetU32(cell, 0)];
  return {At(GetU32(cell, 0)), GetU32(cell, 4, 3)};
}

std::uint32_t TextArena::Append(std::string_view text) {
  if (blocks_.empty() || !ownsLast_ || used_ + text.size() > kBlockBytes) {
    if ((blocks_.size() + 1) * kBlockBytes > std::size_t{UINT32_MAX}) {
      throw std::length_error("the table's texts outgrew 4 GB");
    }
    blocks_.push_back(std::make_shared_for_overwrite<char[]>(kBlockBytes));
    used_ = 0;
    ownsLast_ = true;
  }
  const auto offset = static_cast<std::uint32_t>((blocks_.size() - 1) * kBlockBytes + used_);
  std::memcpy(blocks_.back().get() + used_, text.data(), text.size());
  used_ += text.size();
  bytes_ += text.size();
  return offset;
}

PackedText TextArena::PackOutside(std::string_view text) {
  PackedText cell;
  if (text.size() > kBlockBytes) {  // its own string; a block-sized length fits 24 bits
    PutU32(cell, 0, static_cast<std::uint32_t>(large_.size()));
    large_.push_back(std::make_shared<const std::string>(text));
    bytes_ += text.size();
    cell.bytes[7] = kLarge;
    return cell;
  }
  std::uint32_t offset = 0;
  const bool internable = text.size() <= kMaxInternedLength;
  const auto recent = internable ? std::ranges::find(recent_, text, &Recent::text) : recent_.end();
  if (recent != recent_.end()) {
    offset = recent->offset;
  } else if (const auto found = internable ? interned_.find(text) : interned_.end();
             found != interned_.end()) {
    offset = found->second;
    recent_[nextRecent_++ % recent_.size()] = {found->first, offset};
  } else {
    offset = Append(text);
    if (internable && interned_.size() < kMaxInterned) {
      const std::string_view kept(At(offset), text.size());
      interned_.emplace(kept, offset);
      recent_[nextRecent_++ % recent_.size()] = {kept, offset};
    }
  }
  PutU32(cell, 0, offset);
  const auto length = static_cast<std::uint32_t>(text.size());
  for (int i = 0; i < 3; ++i) cell.bytes[4 + i] = static_cast<unsigned char>(length >> (8 * i));
  cell.bytes[7] = kInArena;
  return cell;
}

std::size_t TextArena::Capacity() const {
  std::size_t bytes = blocks_.size() * kBlockBytes;
  for (const auto& text : large_) bytes += text->capacity();
  return bytes;
}

SharedColumn& SharedColumn::operator=(SharedColumn&& other) noexcept {
  if (this == &other) return *this;
  chunks_ = std::move(other.chunks_);
  size_ = std::exchange(other.size_, 0);
  lastCapacity_ = std::exchange(other.lastCapacity_, 0);
  other.chunks_.clear();
  return *this;
}

void SharedColumn::Reallocate(std::size_t chunk, std::size_t capacity) {
  std::shared_ptr<PackedText[]> fresh = EmptyCells(capacity);
  // Empty cells at the end are not copied: the fresh chunk's memory is
  // taken only where a text is, and a column that is empty takes none.
  const PackedText* const from = chunks_[chunk].get();
  std::size_t rows = std::min(RowsIn(chunk), capacity);
  while (rows > 0 && from[rows - 1].bytes == PackedText{}.bytes) --rows;
  std::copy_n(from, rows, fresh.get());
  chunks_[chunk] = std::move(fresh);
  if (chunk + 1 == chunks_.size()) lastCapacity_ = capacity;
}

void SharedColumn::Unshare(std::size_t chunk) {
  Reallocate(chunk, Capacity(chunk));
}

void SharedColumn::Resize(std::size_t rows) {
  if (rows < size_) {
    chunks_.resize((rows + kChunkRows - 1) / kChunkRows);
    if (!chunks_.empty()) {
      // The new last chunk may have been a full one.
      const std::size_t last = chunks_.size() - 1;
      if (size_ > (last + 1) * kChunkRows) lastCapacity_ = kChunkRows;
      const std::size_t end = std::min(size_, (last + 1) * kChunkRows);
      for (std::size_t row = rows; row < end; ++row) At(row) = PackedText{};
    } else {
      lastCapacity_ = 0;
    }
    size_ = rows;
    return;
  }
  while (size_ < rows) {
    const std::size_t last = chunks_.empty() ? 0 : chunks_.size() - 1;
    const std::size_t room = chunks_.empty() ? 0 : last * kChunkRows + lastCapacity_;
    if (size_ < room) {
      size_ = std::min(rows, room);
    } else if (!chunks_.empty() && lastCapacity_ < kChunkRows) {
      // The last chunk grows as a vector does, to a full chunk at most.
      const std::size_t wanted = std::min(rows - last * kChunkRows, kChunkRows);
      Reallocate(last, std::min(kChunkRows, std::max(wanted, 2 * lastCapacity_)));
    } else {
      const std::size_t wanted = std::min(rows - chunks_.size() * kChunkRows, kChunkRows);
      chunks_.push_back(EmptyCells(wanted));
      lastCapacity_ = wanted;
    }
  }
}

void SharedColumn::ShrinkToFit() {
  if (!chunks_.empty() && RowsIn(chunks_.size() - 1) < lastCapacity_) {
    Reallocate(chunks_.size() - 1, RowsIn(chunks_.size() - 1));
  }
  chunks_.shrink_to_fit();
}

}  // namespace gascalc
