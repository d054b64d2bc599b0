#include "CellStore.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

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

}  // namespace

TextArena::TextArena(const TextArena& other) : bytes_(other.bytes_), large_(other.large_) {
  blocks_.reserve(other.blocks_.size());
  for (std::size_t i = 0; i < other.blocks_.size(); ++i) {
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockBytes));
    const std::size_t bytes = i + 1 == other.blocks_.size() ? other.used_ : kBlockBytes;
    std::memcpy(blocks_[i].get(), other.blocks_[i].get(), bytes);
  }
  used_ = other.used_;
  // The interned texts at the same offsets in the copied blocks.
  for (const auto& [text, offset] : other.interned_) {
    interned_.emplace(std::string_view(At(offset), text.size()), offset);
  }
}

TextArena& TextArena::operator=(const TextArena& other) {
  if (this != &other) *this = TextArena(other);
  return *this;
}

const char* TextArena::At(std::uint32_t offset) const {
  return blocks_[offset / kBlockBytes].get() + offset % kBlockBytes;
}

std::string_view TextArena::ViewOutside(const PackedText& cell) const {
  if (cell.bytes[7] == kLarge) return large_[GetU32(cell, 0)];
  return {At(GetU32(cell, 0)), GetU32(cell, 4, 3)};
}

std::uint32_t TextArena::Append(std::string_view text) {
  if (blocks_.empty() || used_ + text.size() > kBlockBytes) {
    if ((blocks_.size() + 1) * kBlockBytes > std::size_t{UINT32_MAX}) {
      throw std::length_error("the table's texts outgrew 4 GB");
    }
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockBytes));
    used_ = 0;
  }
  const auto offset = static_cast<std::uint32_t>((blocks_.size() - 1) * kBlockBytes + used_);
  std::memcpy(blocks_.back().get() + used_, text.data(), text.size());
  used_ += text.size();
  bytes_ += text.size();
  return offset;
}

PackedText TextArena::Pack(std::string_view text) {
  PackedText cell;
  if (text.size() < 8) {
    // Put together in a register: bytes stored one by one and read back as
    // a whole would stall the store of the cell.
    static_assert(std::endian::native == std::endian::little);
    std::uint64_t word = std::uint64_t{text.size()} << 56;
    for (std::size_t i = 0; i < text.size(); ++i) {
      word |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    }
    std::memcpy(cell.bytes.data(), &word, sizeof word);
    return cell;
  }
  if (text.size() > kBlockBytes) {  // its own string; a block-sized length fits 24 bits
    PutU32(cell, 0, static_cast<std::uint32_t>(large_.size()));
    large_.emplace_back(text);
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
  for (const std::string& text : large_) bytes += text.capacity();
  return bytes;
}

}  // namespace gascalc
