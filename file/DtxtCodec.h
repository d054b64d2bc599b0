#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "CalcTable.h"
#include "CalcTypes.h"
#include "CalculationSettings.h"

namespace gascalc {

// The longest line a calculation file holds, in bytes. Every character a file
// can hold is one byte in Windows-1251, so it is also the most characters the
// window takes for a text that goes into the file.
inline constexpr int kMaxLineBytes = 4096;

// The pieces a large file is read and written in.
inline constexpr std::size_t kDtxtPieceBytes = std::size_t{1} << 20;

// Lines 1 to 3 of a calculation file.
struct DtxtHeader {
  std::string name;             // line 1, the calculation's name
  std::string category = "-1";  // line 2, the category index as a whole number
  std::string tieIn;            // line 3, the tie-in pressure text as typed

  // The category that line 2 selects; any whole number but 0, 1 and 2 selects none.
  NetworkCategory Category() const;
  // The tie-in pressure with the unit of the category ("3000 Па"); the text
  // alone when it is empty or no category is selected.
  std::string TieInWithUnit() const;
};

// How a file's bytes are read as text. Calculation files are Windows-1251; a
// file re-saved by a text editor may have become UTF-8.
enum class TextEncoding { Cp1251, Utf8 };

// A calculation as a file holds it.
struct DtxtDocument {
  DtxtHeader header;
  CalcTable table;                               // cells, row count and node counter
  TextEncoding encoding = TextEncoding::Cp1251;  // how the file was read
  long long missingCellLines = 0;                // cells the file ended before, left empty
  CalculationSettings settings;                  // the block after the last cell
};

// A file that cannot be read as a calculation, or a calculation that cannot be
// written as one. The message is Russian, ready for the user, and names the
// line and its text (or the character and where it stands); the caller adds
// the file's name.
class DtxtError : public std::runtime_error {
 public:
  explicit DtxtError(const std::string& message, int line = 0)
      : std::runtime_error(message), line_(line) {}
  int Line() const { return line_; }  // 0 when no line is to blame

 private:
  int line_;
};

// The file's bytes: Windows-1251, lines separated by CR LF, no line end after
// the last line; an empty cell written as " ". Throws DtxtError, naming the
// character, when a text holds a character the code page has no byte for or a
// line break, which would shift every line after it.
//
// Settings that are not empty follow the last cell as a block: the line
// "[gascalc]", then one "key=value" line each, in the same encoding. A key
// that is empty or holds "=", or a known key's value that the reader would
// refuse, throws DtxtError too.
//
// With TextEncoding::Utf8 the texts are written as they stand in UTF-8 after
// its byte-order mark, for a calculation that came from a UTF-8 file and
// holds what Windows-1251 cannot; the same checks apply but the code page's.
std::string EncodeDtxt(const DtxtHeader& header, const CalcTable& table,
                       TextEncoding encoding = TextEncoding::Cp1251,
                       const CalculationSettings& settings = {});

// The same bytes handed to `write` in pieces of about kDtxtPieceBytes, so that
// a large calculation is never held whole. A text that cannot be written
// throws DtxtError before the piece that would hold it is handed on.
void EncodeDtxt(const DtxtHeader& header, const CalcTable& table,
                const std::function<void(std::string_view)>& write,
                TextEncoding encoding = TextEncoding::Cp1251,
                const CalculationSettings& settings = {});

// Why a text could not be written to a calculation file ("стоит символ «²»
// (U+00B2), которого нет в кодировке файла (Windows-1251)"), or nothing when
// it can be.
std::optional<std::string> UnwritableReason(std::string_view text);

// The encoding a file's bytes are read in: UTF-8 when they are well-formed
// UTF-8 and begin with its byte-order mark or hold at least one multi-byte
// character (Cyrillic in Windows-1251 never is); else Windows-1251.
TextEncoding DetectEncoding(std::string_view bytes);

// Reads a file's bytes, in the encoding DetectEncoding finds for the bytes of
// the calculation (up to the end of its last cell, as DtxtExtent finds it:
// what follows is read by nothing and decides nothing). Lines may end in
// CR LF, LF or CR; a line the file does not have reads as empty (and is
// counted in missingCellLines); lines past the last cell are ignored unless
// the first of them is "[gascalc]", which opens the settings' block that
// runs to the file's end; every text comes back as it stands (" " stays " ").
// Checks everything first: lines 2, 4, 5 and 6 are whole numbers that fit, 9
// columns, 2 to MaxRowCount rows, no text longer than kMaxLineBytes, no
// byte-order mark before text that is no UTF-8; in the block, at most
// kMaxSettingsLines lines, each "key=value" with a key not empty and not
// given before, and a value the key takes; throws DtxtError for the first
// line, in reading order, that fails.
DtxtDocument DecodeDtxt(std::string_view bytes);

// Reads up to `size` bytes of a file from `offset` on into `to` and returns
// how many it read: fewer only at the file's end. May throw.
using ReadBytesAt = std::function<std::size_t(std::uint64_t offset, char* to, std::size_t size)>;

// The bytes a reader reads, in pieces of about kDtxtPieceBytes: the same
// checks and the same calculation as DecodeDtxt, from a file of `size`
// bytes that is never held whole. It is read twice: once for its encoding,
// once for its lines.
DtxtDocument DecodeDtxt(std::uint64_t size, const ReadBytesAt& read,
                        std::size_t pieceBytes = kDtxtPieceBytes);

// How much of a file's start holds the calculation, found as the bytes come
// in: up to the end of its last cell line and the settings' block after it,
// or into the first line too long for a calculation, or into the line past
// the most the block holds. Nothing past that point changes what DecodeDtxt
// makes of the file, so a reader stops there, and its memory stays bounded
// whatever it reads (a device that never ends, a file of any size).
//
// The line after the last cell is kept while it reads as the block's
// marker: once it is not, nothing more is, and the bytes kept of it are
// ASCII that DecodeDtxt ignores. The LF of a CR LF before it is kept only
// with the marker's first byte: the CR alone ends the line as well.
class DtxtExtent {
 public:
  DtxtExtent();
  // Takes the next bytes of the file and returns how many of them belong to
  // the calculation: all of them until its end is found, then fewer, and
  // none after that.
  std::size_t Take(std::string_view bytes);
  bool Reached() const { return reached_; }

  // Where the first line of each column of cells starts, as offsets from
  // the first byte taken, once the bytes taken hold the start of every
  // column; nothing before, or when the size lines give no table.
  using ColumnStarts = std::array<std::uint64_t, ColCount>;
  std::optional<ColumnStarts> CellColumnStarts() const;

 private:
  // Ends a line; `next` is the offset where the next line starts (before
  // the LF of a CR LF).
  void EndLine(std::uint64_t next);

  enum class Part { Cells, Marker, Block };
  Part part_ = Part::Cells;
  std::size_t markerBytes_ = 0;  // of the marker, matched by the line after the cells
  long long blockLines_ = 0;     // lines of the block ended so far
  long long lines_ = 0;          // lines ended so far
  std::size_t lineBytes_ = 0;    // bytes of the line being read
  bool afterCr_ = false;         // the last line ended with CR, maybe of a CR LF
  std::string line_;             // the line being read, while it is line 4 or 5
  std::string columns_;          // line 4
  long long needed_;             // the lines the calculation takes, known once line 5 is read
  long long rows_ = 0;           // of the table, once line 5 is read
  // Lines up to this count end with nothing to note: no size line, no
  // column's end, not the last cell.
  long long plainUntil_ = 0;
  std::uint64_t taken_ = 0;  // bytes taken so far
  // Where each column and the line after the last cell start, as far as found.
  std::array<std::uint64_t, ColCount + 1> columnStarts_{};
  int columnsFound_ = 0;
  bool startAfterCr_ = false;  // the last start found may be moved past an LF
  bool reached_ = false;
};

}  // namespace gascalc
