#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace spreadsheet {

// A digest of what a worksheet holds: each column, row and cell as one record, the records'
// hashes added up, so that stretches of the sheet can be read apart and their digests added.
// Every record says where it stands. The writer keeps it as it hands the sheet to
// libxlsxwriter; reading the file back keeps it again from what the file holds, so that a
// stretch of bytes lost inside a text, a digit or an address tells, even where every tag still
// matches. Values go in as the file holds them: styles as the index of the cell format, numbers
// as written (AsWrittenNumber), texts as shown (ShownTextHash).
class SheetDigest {
 public:
  void Column(int first, int last, double width, std::uint32_t style, bool hidden);
  // A hidden row's height is not kept: the file need not say it.
  void Row(int row, double height, std::uint32_t style, bool hidden);
  void Number(int row, int column, std::uint32_t style, double number);
  void Text(int row, int column, std::uint32_t style, std::uint64_t shownTextHash);
  void Boolean(int row, int column, std::uint32_t style, bool value);
  void Blank(int row, int column, std::uint32_t style);
  // Something that no sheet as handed over holds: a value that does not read as its kind.
  void Unreadable();

  std::uint64_t Value() const { return sum_; }

 private:
  enum Kind : std::uint8_t;
  void Add(Kind kind, std::int64_t a, std::int64_t b, std::uint32_t style, std::uint64_t value);

  std::uint64_t sum_ = 0;
};

// The height of a row in points that libxlsxwriter writes for a row without one of its own.
constexpr double kDefaultRowHeight = 15;

// A number as the file holds it: printed as libxlsxwriter prints it, and read back.
double AsWrittenNumber(double number);

// A number as XML holds it ("12", "0.3", "1E+20"), read without regard to the locale; false
// unless the whole text is one.
bool ReadXmlNumber(std::string_view text, double& number);

// The width that the file holds for a column width in characters, as libxlsxwriter stores it:
// whole pixels of a font whose digits are 7 pixels wide, with 5 pixels of padding, in 256ths of
// a digit.
double StoredColumnWidth(double width);

// The hash of the text that a spreadsheet program shows for a cell text as .xlsx keeps it (after
// XML's own decoding): each "_xHHHH_" stands for the UTF-16 unit HHHH. The writer hashes what it
// hands to libxlsxwriter, whose own escapes read back the same. scratch is room to decode in.
std::uint64_t ShownTextHash(std::string_view text, std::string& scratch);

}  // namespace spreadsheet
