// The writer: a calculation into the file's bytes.
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "Cp1251.h"
#include "DtxtCodec.h"
#include "DtxtFormat.h"
#include "VisibleText.h"

namespace gascalc {
namespace {

constexpr const char* kLineBreak =
    "есть перевод строки, а в файле каждое значение занимает одну строку";
// The reader takes a zero byte for the mark of a write cut short.
constexpr const char* kZeroCharacter =
    "стоит нулевой символ (U+0000), которого в файле быть не может";

std::string MissingCharacter(const UnencodableChar& bad) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(bad.codePoint));
  return "стоит символ " + Quoted(bad.text) + " (" + code +
         "), которого нет в кодировке файла (Windows-1251)";
}

// The reader refuses a longer line, so the writer never makes one.
std::string TooLong() {
  return "текст длиннее " + std::to_string(kMaxLineBytes) +
         " знаков, а строка файла расчета не может быть длиннее";
}

// Why a text cannot be written, and what the user can do about it.
struct Unwritable {
  std::string reason;
  const char* advice;
};

// Printable ASCII is the same bytes in the code page and holds nothing a
// file cannot: the digits of most cells go in as they stand.
bool PrintableAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) - 0x20u >= 0x60u) return false;
  }
  return true;
}

// Appends a text in the file's encoding, or says why it cannot be written.
// The one place that decides what a calculation file can hold.
std::optional<Unwritable> AppendWritable(std::string& out, std::string_view text,
                                         TextEncoding encoding = TextEncoding::Cp1251) {
  if (text.size() <= std::size_t{kMaxLineBytes} && PrintableAscii(text)) {
    out += text;
    return std::nullopt;
  }
  if (std::ranges::any_of(text, [](char c) { return c == '\r' || c == '\n'; })) {
    return Unwritable{kLineBreak, ""};
  }
  if (text.find('\0') != std::string_view::npos) {
    return Unwritable{kZeroCharacter, " Удалите его."};
  }
  const std::size_t start = out.size();
  if (encoding == TextEncoding::Utf8) {
    out += text;  // the window's texts are UTF-8 already
  } else if (const auto bad = AppendEncodedCp1251(out, text)) {
    return Unwritable{MissingCharacter(*bad), " Замените его."};
  }
  if (out.size() - start > std::size_t{kMaxLineBytes})
    return Unwritable{TooLong(), " Сократите его."};
  return std::nullopt;
}

// Appends a text in the code page. where() names the text's place in the
// message, built only when the text cannot be written.
template <typename Where>
void AppendText(std::string& out, std::string_view text, TextEncoding encoding, Where where) {
  if (const auto problem = AppendWritable(out, text, encoding)) {
    throw DtxtError("Расчет не сохранен: " + where() + " " + problem->reason + "." +
                    problem->advice);
  }
}

// Refuses settings that would not read back as they are: a key the reader
// would cut at its "=", or take for none, or a value it would refuse.
void CheckSettings(const CalculationSettings& settings) {
  if (settings.Entries().size() > std::size_t{dtxt::kMaxSettingsLines}) {
    throw DtxtError("Расчет не сохранен: настроек расчета больше " +
                    std::to_string(dtxt::kMaxSettingsLines) + ", столько файл расчета не держит.");
  }
  for (const CalculationSettings::Entry& entry : settings.Entries()) {
    const auto refuse = [&](const std::string& why) {
      throw DtxtError("Расчет не сохранен: настройка " + Quoted(entry.key) + " " + why);
    };
    if (entry.key.empty() || entry.key.find('=') != std::string::npos) {
      refuse("не может быть записана: имя настройки не должно быть пустым или содержать «=».");
    }
    if (const auto problem = SettingProblem(entry.key, entry.value)) {
      refuse("со значением " + Quoted(entry.value) + " не может быть записана: " + *problem);
    }
  }
}

// The block after the last cell, when there are settings to keep.
template <typename Flush>
void AppendSettings(std::string& out, const CalculationSettings& settings, TextEncoding encoding,
                    Flush flush) {
  if (settings.Empty()) return;
  out += "\r\n";
  out += dtxt::kSettingsMarker;
  for (const CalculationSettings::Entry& entry : settings.Entries()) {
    out += "\r\n";
    AppendText(out, entry.key + "=" + entry.value, encoding,
               [&] { return "в настройке расчета " + Quoted(entry.key); });
    if (out.size() >= kDtxtPieceBytes) flush();
  }
}

// Appends the file's bytes to out, calling flush() whenever out has grown to
// a piece.
template <typename Flush>
void EncodeInto(std::string& out, const DtxtHeader& header, const CalcTable& table,
                TextEncoding encoding, const CalculationSettings& settings, Flush flush) {
  // Before any byte is handed on: a save of settings that cannot be written
  // leaves the file as it was.
  CheckSettings(settings);
  const int rows = table.RowCount();
  const auto newLine = [&] { out += "\r\n"; };

  // The mark that tells every reader, and a text editor, what the bytes are.
  if (encoding == TextEncoding::Utf8) out += "\xEF\xBB\xBF";
  AppendText(out, header.name, encoding, [] { return std::string("в названии расчета"); });
  newLine();
  AppendText(out, header.category, encoding, [] { return std::string("в номере категории"); });
  newLine();
  AppendText(out, header.tieIn, encoding, [] { return std::string("в давлении в точке врезки"); });
  newLine();
  out += std::to_string(ColCount);
  newLine();
  out += std::to_string(rows);
  newLine();
  out += std::to_string(table.NodeCounter());
  // The texts that were not printable ASCII written last, and their bytes:
  // a column of materials repeats a few, and the table keeps one copy of
  // each, so the same place is the same text.
  struct Recoded {
    std::string_view text;
    std::string bytes;
  };
  std::array<Recoded, 4> recent;
  std::size_t nextRecent = 0;
  // Most cells are a few printable ASCII characters, which go into a small
  // buffer through a pointer and from it into out many lines at a time.
  constexpr std::size_t kBufferBytes = std::size_t{64} << 10;
  constexpr std::size_t kShortText = 64;
  const auto buffer = std::make_unique_for_overwrite<char[]>(kBufferBytes);
  char* at = buffer.get();
  const auto drain = [&] {
    out.append(buffer.get(), static_cast<std::size_t>(at - buffer.get()));
    at = buffer.get();
  };
  for (int col = 0; col < ColCount; ++col) {
    for (int row = 0; row < rows; ++row) {
      const std::string_view text = table.Cell(col, row);
      if (static_cast<std::size_t>(buffer.get() + kBufferBytes - at) < kShortText + 2) drain();
      *at++ = '\r';
      *at++ = '\n';
      if (text.empty()) {
        *at++ = BlankMarker[0];
      } else if (text.size() <= kShortText && PrintableAscii(text)) {
        // Byte by byte: a call to copy a few bytes costs more than they do.
        for (const char c : text) *at++ = c;
      } else if (const auto found = std::ranges::find_if(recent,
                                                         [&](const Recoded& r) {
                                                           return r.text.data() == text.data() &&
                                                                  r.text.size() == text.size();
                                                         });
                 found != recent.end()) {
        drain();
        out += found->bytes;
      } else {
        drain();
        const std::size_t before = out.size();
        AppendText(out, text, encoding, [&] {
          return "в ячейке таблицы (столбец " + std::to_string(col + 1) + ", строка " +
                 std::to_string(row) + ")";
        });
        if (!PrintableAscii(text)) {
          Recoded& kept = recent[nextRecent++ % recent.size()];
          kept.text = text;
          kept.bytes.assign(out, before);
        }
      }
      if (out.size() + static_cast<std::size_t>(at - buffer.get()) >= kDtxtPieceBytes) {
        drain();
        flush();
      }
    }
  }
  drain();
  AppendSettings(out, settings, encoding, flush);
}

}  // namespace

std::optional<std::string> UnwritableReason(std::string_view text) {
  std::string scratch;
  if (const auto problem = AppendWritable(scratch, text)) return problem->reason;
  return std::nullopt;
}

std::string EncodeDtxt(const DtxtHeader& header, const CalcTable& table, TextEncoding encoding,
                       const CalculationSettings& settings) {
  const int rows = table.RowCount();
  // A character takes no more bytes in the code page than in UTF-8.
  std::size_t size = 64 + header.name.size() + header.category.size() + header.tieIn.size();
  for (int col = 0; col < ColCount; ++col) {
    for (int row = 0; row < rows; ++row) size += table.Cell(col, row).size() + 3;
  }
  std::string out;
  out.reserve(size);
  EncodeInto(out, header, table, encoding, settings, [] {});
  return out;
}

void EncodeDtxt(const DtxtHeader& header, const CalcTable& table,
                const std::function<void(std::string_view)>& write, TextEncoding encoding,
                const CalculationSettings& settings) {
  std::string out;
  // A piece, the longest text and its line end.
  out.reserve(kDtxtPieceBytes + kMaxLineBytes + 8);
  EncodeInto(out, header, table, encoding, settings, [&] {
    write(out);
    out.clear();
  });
  if (!out.empty()) write(out);
}

}  // namespace gascalc
