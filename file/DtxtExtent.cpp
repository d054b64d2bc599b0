// DtxtExtent: how much of a file's start holds the calculation.
#include <algorithm>

#include "DtxtCodec.h"
#include "DtxtFormat.h"
#include "Numbers.h"

namespace gascalc {

DtxtExtent::DtxtExtent() : needed_(dtxt::kHeaderLines) {}

std::size_t DtxtExtent::Take(std::string_view bytes) {
  if (reached_) return 0;
  const char* const data = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (i < size) {
    if (afterCr_) {
      afterCr_ = false;
      if (data[i] == '\n') {  // the second half of CR LF
        ++i;
        continue;
      }
    }
    // The line's bytes up to its end, or as far as this piece or the
    // longest line read goes.
    const std::size_t room = dtxt::kLongestLineRead + 1 - lineBytes_;
    const std::size_t stop = i + std::min(size - i, room);
    std::size_t end = i;
    while (end < stop && data[end] != '\r' && data[end] != '\n') ++end;
    // The lines that give the table's size are kept.
    if (lines_ + 1 == dtxt::kColumnsLine || lines_ + 1 == dtxt::kRowsLine) {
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
    EndLine();
    if (reached_) return i;
  }
  return size;
}

void DtxtExtent::EndLine() {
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
  lineBytes_ = 0;
  if (lines_ >= needed_) reached_ = true;
}

}  // namespace gascalc
