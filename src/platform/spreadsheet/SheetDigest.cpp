#include "platform/spreadsheet/SheetDigest.h"

#include <xlsxwriter.h>
#include <xxhash.h>

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/CodePages.h"

namespace spreadsheet {

enum SheetDigest::Kind : std::uint8_t { ColumnKind = 1, RowKind, NumberKind, TextKind, BooleanKind, BlankKind, BadKind };

namespace {

// kind, two numbers, a style and a value.
constexpr std::size_t kRecordSize = 1 + 8 + 8 + 4 + 8;

std::uint64_t Bits(double number) {
  std::uint64_t bits;
  std::memcpy(&bits, &number, sizeof bits);
  return bits;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

void SheetDigest::Add(Kind kind, std::int64_t a, std::int64_t b, std::uint32_t style, std::uint64_t value) {
  unsigned char record[kRecordSize];
  record[0] = kind;
  std::memcpy(record + 1, &a, 8);
  std::memcpy(record + 9, &b, 8);
  std::memcpy(record + 17, &style, 4);
  std::memcpy(record + 21, &value, 8);
  sum_ += XXH3_64bits(record, sizeof record);
}

void SheetDigest::Column(int first, int last, double width, std::uint32_t style, bool hidden) {
  Add(ColumnKind, first, last * 2 + hidden, style, Bits(width));
}

void SheetDigest::Row(int row, double height, std::uint32_t style, bool hidden) {
  Add(RowKind, row, hidden, style, Bits(hidden ? 0 : height));
}

void SheetDigest::Number(int row, int column, std::uint32_t style, double number) {
  Add(NumberKind, row, column, style, Bits(number));
}

void SheetDigest::Text(int row, int column, std::uint32_t style, std::uint64_t shownTextHash) {
  Add(TextKind, row, column, style, shownTextHash);
}

void SheetDigest::Boolean(int row, int column, std::uint32_t style, bool value) {
  Add(BooleanKind, row, column, style, value);
}

void SheetDigest::Blank(int row, int column, std::uint32_t style) { Add(BlankKind, row, column, style, 0); }

void SheetDigest::Unreadable() { Add(BadKind, 0, 0, 0, 0); }

double AsWrittenNumber(double number) {
  // A whole number of up to 15 digits prints as its digits and reads back as itself; most of a
  // report's numbers are, and printing costs more than all else of a cell.
  if (std::fabs(number) < 1e15 && number == std::trunc(number)) return number;
  // The rest mostly repeat, as the height of every row of a table does.
  thread_local double last = 0, lastWritten = 0;
  if (Bits(number) == Bits(last)) return lastWritten;
  char printed[LXW_ATTR_32];
  lxw_sprintf_dbl(printed, number);
  double read = 0;
  // A number that does not read back is none that the check can find either.
  last = number;
  lastWritten = ReadXmlNumber(printed, read) ? read : std::nan("");
  return lastWritten;
}

bool ReadXmlNumber(std::string_view text, double& number) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  return error == std::errc() && stop == end;
}

double StoredColumnWidth(double width) {
  constexpr double kDigit = 7;
  constexpr double kPadding = 5;
  if (width <= 0) return 0;
  const double pixels = width < 1 ? std::floor(width * (kDigit + kPadding) + 0.5)
                                  : std::floor(width * kDigit + 0.5) + kPadding;
  return std::floor(pixels / kDigit * 256) / 256;
}

std::uint64_t ShownTextHash(std::string_view text, std::string& scratch) {
  std::size_t at = text.find("_x");
  if (at == std::string_view::npos) return XXH3_64bits(text.data(), text.size());
  scratch.clear();
  std::size_t from = 0;
  for (; at != std::string_view::npos; at = text.find("_x", at + 1)) {
    if (at < from || at + 7 > text.size() || text[at + 6] != '_') continue;
    unsigned unit = 0;
    bool escape = true;
    for (std::size_t i = at + 2; i < at + 6 && escape; ++i) {
      escape = IsHexDigit(text[i]);
      unit = unit * 16 + static_cast<unsigned>(text[i] <= '9' ? text[i] - '0' : (text[i] | 0x20) - 'a' + 10);
    }
    if (!escape) continue;
    scratch.append(text, from, at - from);
    // A half of a surrogate pair, which no escape of a sound text pairs, takes three bytes as
    // any other unit of its range.
    AppendUtf8(scratch, unit);
    from = at + 7;
  }
  scratch.append(text, from);
  return XXH3_64bits(scratch.data(), scratch.size());
}

}  // namespace spreadsheet
