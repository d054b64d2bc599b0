// DtxtExtent: how much of a file's start holds the calculation.
#include <algorithm>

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
  std::size_t kept = 0;  // of these bytes, those that belong
  std::size_t i = 0;
  while (i < size) {
    if (afterCr_) {
      afterCr_ = false;
      if (data[i] == '\n') {  // the second half of CR LF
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
    // A cell line that is not the last ends with nothing more to do.
    if (part_ == Part::Cells && lines_ >= dtxt::kRowsLine && lines_ + 1 < needed_) {
      ++lines_;
      lineBytes_ = 0;
      continue;
    }
    EndLine();
    if (reached_) return i;
  }
  return kept;
}

void DtxtExtent::EndLine() {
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
    }
  }
  line_.clear();
  if (lines_ < needed_) return;
  // A table of a size the reader takes may have the block after it; a file
  // the reader refuses at its size lines has nothing more to read.
  if (needed_ > dtxt::kHeaderLines) {
    part_ = Part::Marker;
  } else {
    reached_ = true;
  }
}

}  // namespace gascalc
