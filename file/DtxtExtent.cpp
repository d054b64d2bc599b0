// DtxtExtent: how much of a file's start holds the calculation.
#include <algorithm>
#include <utility>

#include "ByteWords.h"
#include "DtxtCodec.h"
#include "DtxtFormat.h"
#include "Numbers.h"

namespace gascalc {

DtxtExtent::DtxtExtent() : needed_(dtxt::kHeaderLines) {}

std::size_t DtxtExtent::Take(std::string_view bytes) {
  if (reached_) return 0;
  const char* const data = bytes.data();
  const std::size_t size = bytes.size();
  const std::uint64_t base = taken_;  // the file's offset of data[0]
  taken_ += size;
  std::size_t kept = 0;  // of these bytes, those that belong
  std::size_t i = 0;
  while (i < size) {
    if (afterCr_) {
      afterCr_ = false;
      const bool startAfterCr = std::exchange(startAfterCr_, false);
      if (data[i] == '\n') {  // the second half of CR LF
        if (startAfterCr) ++columnStarts_[static_cast<std::size_t>(columnsFound_ - 1)];
        ++i;
        if (part_ != Part::Marker) kept = i;
        continue;
      }
    }
    if (part_ == Part::Marker) {
      const std::string_view marker = dtxt::kSettingsMarker;
      const bool lineEnd = data[i] == '\r' || data[i] == '\n';
      if (lineEnd && markerBytes_ == marker.size()) {
        afterCr_ = data[i] == '\r';
        kept = ++i;
        part_ = Part::Block;
        continue;
      }
      if (lineEnd || markerBytes_ == marker.size() || data[i] != marker[markerBytes_]) {
        reached_ = true;
        return kept;
      }
      ++markerBytes_;
      kept = ++i;
      continue;
    }
    // The line's bytes up to its end, or as far as this piece or the
    // longest line read goes.
    const std::size_t room = dtxt::kLongestLineRead + 1 - lineBytes_;
    const std::size_t stop = i + std::min(size - i, room);
    const std::size_t end = dtxt::FindLineEnd(data, i, stop);
    // A cell line that neither ends a column nor is the last ends with
    // nothing more to do; the LF of its CR LF is passed over at once.
    if (end < stop && lines_ + 1 < plainUntil_) {
      ++lines_;
      lineBytes_ = 0;
      const bool crLf = data[end] == '\r' && end + 1 < size && data[end + 1] == '\n';
      afterCr_ = !crLf && data[end] == '\r';
      i = kept = end + (crLf ? 2 : 1);
      continue;
    }
    // The lines that give the table's size are kept.
    if (part_ == Part::Cells &&
        (lines_ + 1 == dtxt::kColumnsLine || lines_ + 1 == dtxt::kRowsLine)) {
      line_.append(data + i, end - i);
    }
    lineBytes_ += end - i;
    if (lineBytes_ > dtxt::kLongestLineRead) {
      reached_ = true;
      return end;
    }
    if (end == size) return size;
    afterCr_ = data[end] == '\r';
    i = end + 1;
    kept = i;
    EndLine(base + i);
    if (reached_) return i;
  }
  return kept;
}

void DtxtExtent::EndLine(std::uint64_t next) {
  lineBytes_ = 0;
  if (part_ == Part::Block) {
    // The line past the most the block holds is kept, for the reader to
    // refuse it by its text.
    if (++blockLines_ > dtxt::kMaxSettingsLines) reached_ = true;
    return;
  }
  ++lines_;
  if (lines_ == dtxt::kColumnsLine) columns_ = line_;
  if (lines_ == dtxt::kRowsLine && dtxt::IsWholeNumber(columns_) && dtxt::IsWholeNumber(line_)) {
    const auto columns = ReadWholeNumber(columns_);
    const auto rows = ReadWholeNumber(line_);
    if (columns == ColCount && rows && dtxt::RowCountFits(*rows)) {
      needed_ = dtxt::kHeaderLines + ColCount * *rows;
      rows_ = *rows;
    }
  }
  line_.clear();
  if (rows_ > 0) {
    if (columnsFound_ <= ColCount && lines_ == dtxt::kHeaderLines + columnsFound_ * rows_) {
      columnStarts_[static_cast<std::size_t>(columnsFound_++)] = next;
      startAfterCr_ = afterCr_;  // the start moves past the LF of a CR LF
    }
    plainUntil_ = dtxt::kHeaderLines + std::min(columnsFound_, ColCount) * rows_;
  }
  if (lines_ < needed_) return;
  // A table of a size the reader takes may have the block after it; a file
  // the reader refuses at its size lines has nothing more to read.
  if (needed_ > dtxt::kHeaderLines) {
    part_ = Part::Marker;
  } else {
    reached_ = true;
  }
}

std::optional<DtxtExtent::ColumnStarts> DtxtExtent::CellColumnStarts() const {
  if (columnsFound_ < ColCount) return std::nullopt;
  ColumnStarts starts{};
  std::copy_n(columnStarts_.begin(), ColCount, starts.begin());
  return starts;
}

}  // namespace gascalc
