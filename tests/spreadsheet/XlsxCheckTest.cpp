#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "PackageParts.h"
#include "WorkbookOutput.h"
#include "platform/CodePages.h"
#include "platform/automation/ProgIds.h"
#include "platform/spreadsheet/SpreadsheetServer.h"
#include "platform/spreadsheet/XlsxCheck.h"

namespace fs = std::filesystem;
using spreadsheet::CheckXlsxPackage;
using spreadsheet::kSheetPart;
using spreadsheet::PackageFault;
using spreadsheet::SheetContent;

namespace {

// Rows of four short texts, enough that the sheet is read in several stretches side by side.
constexpr int kRows = 3000;
constexpr int kColumns = 4;
// And a row of its own height without a cell, after them.
constexpr int kBareRow = kRows + 2;

// Words of a long text: Cyrillic, blanks and an "&" that XML keeps as "&amp;".
std::string LongText(const std::string& tag) {
  std::string text;
  for (int i = 0; text.size() < 9000; ++i) text += tag + " молоко & проба " + std::to_string(i) + "; ";
  return text;
}

// A workbook as the server writes it, with what a damaged sheet can lose: long texts early in
// the sheet and in its middle, an entity, a number, a bold row, a row height and a column width.
std::string WriteWorkbook() {
  Variant app = CreateObject("Excel.Application");
  app.GetProperty("WorkBooks").CallMethod("add");
  Variant sheet = app.GetProperty("WorkSheets", 1);
  Variant cells = sheet.GetProperty("Cells");
  auto set = [&](int row, int column, const std::string& utf8) {
    cells.GetProperty("Item", row, column).SetProperty("Value", Utf8ToUtf16(utf8));
  };
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column)
      set(row, column, "r" + std::to_string(row) + "c" + std::to_string(column));
  set(5, 2, LongText("A"));
  set(1500, 2, LongText("B"));
  set(7, 4, "молоко & сыр <проба>");
  set(10, 3, "123456");
  sheet.GetProperty("Range", WideString(u"A3:D3")).GetProperty("Font").SetProperty("Bold", true);
  cells.GetProperty("Item", 12, 1).SetProperty("RowHeight", 30);
  cells.GetProperty("Item", kBareRow, 1).SetProperty("RowHeight", 20);
  cells.GetProperty("Item", 1, 2).SetProperty("ColumnWidth", 40);
  app.SetProperty("Visible", true);
  return LastWrittenWorkbookSystemPath();
}

std::size_t Find(const std::string& text, const std::string& what, std::size_t from = 0) {
  const std::size_t at = text.find(what, from);
  EXPECT_NE(at, std::string::npos) << what;
  return at == std::string::npos ? 0 : at;
}

// The text from the start of the first "from" to the start of the first "to" after it, taken out.
std::string WithoutSpan(const std::string& xml, const std::string& from, const std::string& to) {
  const std::size_t begin = Find(xml, from);
  return xml.substr(0, begin) + xml.substr(Find(xml, to, begin));
}

std::string Replaced(std::string text, const std::string& what, const std::string& by) {
  return text.replace(Find(text, what), what.size(), by);
}

// As a full disk cuts a temporary file: one buffer of 4,096 bytes lost at the place given.
std::string WithoutBlock(const std::string& text, std::size_t at, std::size_t bytes = 4096) {
  return text.substr(0, at) + text.substr(at + bytes);
}

// Where a block of 4,096 bytes lost from a long text leaves it well-formed: between two blanks,
// so that it cuts no character and no entity.
std::size_t WellFormedBlock(const std::string& text, std::size_t from) {
  for (std::size_t at = from; at + 4096 < text.size(); ++at)
    if (text[at] == ' ' && text[at + 4096] == ' ') return at;
  ADD_FAILURE() << "no such block";
  return from;
}

// Cut after the end of what is found: the rest of the part is lost.
std::string CutAfter(const std::string& text, const std::string& what) {
  return text.substr(0, Find(text, what) + what.size());
}

// What a workbook that is whole holds, as reading it back finds it.
SheetContent Handed(const std::string& path) {
  const std::optional<PackageFault> found = CheckXlsxPackage(path, {});
  EXPECT_TRUE(found.has_value());
  return found ? found->found : SheetContent{};
}

}  // namespace

// The check reads a package as a spreadsheet program would. Each part below lost or changed
// bytes while the archive stays sound (its checksums are those of what it holds now), as a
// write does whose temporary files lost bytes: only what the parts hold tells that it is not
// whole. Every damage is refused, also where every tag still matches.
TEST(XlsxCheck, RefusesAPartThatIsNotWholeInAnArchiveThatIsSound) {
  WorkbookOutput output;
  const std::string written = WriteWorkbook();
  const SheetContent handed = Handed(written);
  ASSERT_EQ(CheckXlsxPackage(written, handed), std::nullopt);
  EXPECT_EQ(handed.rows, kRows + 1);
  EXPECT_EQ(handed.cells, kRows * kColumns);
  EXPECT_GT(handed.styles, 1);

  const PackageParts parts = ReadPackageParts(written);
  const std::string sheet = PartOf(parts, kSheetPart);
  ASSERT_GT(sheet.size(), 600u * 1024u) << "the sheet is read in one stretch";
  const std::string styles = PartOf(parts, "xl/styles.xml");
  ASSERT_FALSE(styles.empty());
  const std::size_t textA = Find(sheet, "A молоко"), textB = Find(sheet, "B молоко");
  const std::size_t entity = Find(sheet, "&amp;", textB);
  // A Cyrillic letter's first byte, cut from the rest of the long text: the text goes on with
  // a blank, no continuation byte.
  const std::size_t letter = Find(sheet, "молоко", textB + 100);
  const std::size_t blank = Find(sheet, " ", letter + 4096);
  const std::string bold = sheet.substr(Find(sheet, "<c r=\"A3\" s=\""), 14);
  ASSERT_NE(bold.back(), '"') << "one digit of a style index: " << bold;

  struct Case {
    const char* what;
    std::string part;  // the part changed
    std::string bytes;  // what it holds now; empty: the part is left out
    std::optional<PackageFault::Kind> fault;
  };
  const Case cases[] = {
      {"the package as written", kSheetPart, sheet, std::nullopt},
      {"a block out of a long text in the sheet's middle, the tags whole", kSheetPart,
       WithoutBlock(sheet, WellFormedBlock(sheet, textB + 500)), PackageFault::Content},
      {"a block out of a long text near the sheet's start", kSheetPart, WithoutBlock(sheet, WellFormedBlock(sheet, textA + 100)),
       PackageFault::Content},
      {"a block that cuts an entity", kSheetPart, WithoutBlock(sheet, entity + 3), PackageFault::Cut},
      {"a block that splits a UTF-8 character", kSheetPart, WithoutBlock(sheet, letter + 1, blank - letter - 1),
       PackageFault::Cut},
      {"one digit out of a number", kSheetPart, Replaced(sheet, "<v>123456</v>", "<v>12346</v>"),
       PackageFault::Content},
      {"a cell's address C10 made C1", kSheetPart, Replaced(sheet, "r=\"C10\"", "r=\"C1\""), PackageFault::Content},
      {"a style index changed", kSheetPart, Replaced(sheet, bold, bold.substr(0, 13) + "0"), PackageFault::Content},
      {"a row's height without a digit", kSheetPart, Replaced(sheet, "ht=\"30\"", "ht=\"3\""), PackageFault::Content},
      {"a column's width without a digit", kSheetPart, Replaced(sheet, "width=\"40.7109375\"", "width=\"4.7109375\""),
       PackageFault::Content},
      {"rows 4 to 6 taken out, the rest well-formed", kSheetPart, WithoutSpan(sheet, "<row r=\"4\"", "<row r=\"7\""),
       PackageFault::Content},
      {"one cell taken out of a row", kSheetPart, WithoutSpan(sheet, "<c r=\"B9\"", "<c r=\"C9\""),
       PackageFault::Content},
      {"the row without cells taken out", kSheetPart,
       WithoutSpan(sheet, "<row r=\"" + std::to_string(kBareRow) + "\"", "</sheetData>"), PackageFault::Content},
      {"the sheet cut right after its rows' end", kSheetPart, CutAfter(sheet, "</sheetData>"), PackageFault::Cut},
      {"the sheet cut from row 3 to row 8, its end whole", kSheetPart,
       sheet.substr(0, Find(sheet, "<row r=\"3\"") + 17) + sheet.substr(Find(sheet, "<row r=\"8\"") + 11),
       PackageFault::Cut},
      {"the sheet cut in its middle", kSheetPart, sheet.substr(0, sheet.size() * 3 / 5), PackageFault::Cut},
      {"the sheet without the last byte of its end", kSheetPart, sheet.substr(0, sheet.size() - 1), PackageFault::Cut},
      {"a tag cut inside an attribute value", kSheetPart,
       sheet.substr(0, Find(sheet, "<c r=\"A6\"") + 7) + sheet.substr(Find(sheet, "<c r=\"B6\"")), PackageFault::Cut},
      {"a row closed by another name", kSheetPart, Replaced(sheet, "</row>", "</rox>"), PackageFault::Cut},
      {"text after the end", kSheetPart, sheet + "x", PackageFault::Cut},
      {"the styles cut right after their fonts", "xl/styles.xml", CutAfter(styles, "</fonts>"), PackageFault::Cut},
      {"the styles cut at their end", "xl/styles.xml", styles.substr(0, styles.size() - 20), PackageFault::Cut},
      {"a cell format fewer than the styles say", "xl/styles.xml",
       WithoutSpan(styles, "<xf numFmtId=\"0\" fontId=\"1\"", "</cellXfs>"), PackageFault::Content},
      {"the sheet left out", kSheetPart, "", PackageFault::Unreadable},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackageParts changed;
    for (const auto& [name, bytes] : parts)
      if (name != c.part) changed.emplace_back(name, bytes);
      else if (!c.bytes.empty()) changed.emplace_back(name, c.bytes);
    const std::string path = output.Folder() + "changed" + std::to_string(++n) + ".xlsx";
    WritePackageParts(path, changed);
    const std::optional<PackageFault> fault = CheckXlsxPackage(path, handed);
    EXPECT_EQ(fault.has_value(), c.fault.has_value()) << (fault ? fault->part + ": " + fault->detail : "");
    if (!fault || !c.fault) continue;
    EXPECT_EQ(fault->kind, *c.fault) << fault->detail;
    EXPECT_EQ(fault->part, c.part);
    EXPECT_FALSE(fault->detail.empty());
    if (fault->kind == PackageFault::Content && c.part == kSheetPart) {
      EXPECT_EQ(fault->partBytes, c.bytes.size());
    }
  }
}

// What reading back finds of a sheet that lost rows is told as it stands in the sheet: the
// rows and cells that it still holds, also when the fault is elsewhere.
TEST(XlsxCheck, TellsWhatTheSheetHolds) {
  WorkbookOutput output;
  const std::string written = WriteWorkbook();
  const SheetContent handed = Handed(written);
  PackageParts parts = ReadPackageParts(written);
  for (auto& [name, bytes] : parts)
    if (name == kSheetPart) bytes = WithoutSpan(bytes, "<row r=\"4\"", "<row r=\"7\"");
  const std::string path = output.Folder() + "rows.xlsx";
  WritePackageParts(path, parts);
  const std::optional<PackageFault> fault = CheckXlsxPackage(path, handed);
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->found.rows, handed.rows - 3);
  EXPECT_EQ(fault->found.cells, handed.cells - 3 * kColumns);
  EXPECT_EQ(fault->found.styles, handed.styles);
}

// Damage to the archive itself: what a part holds no longer matches its checksum, or the
// archive ends early, or it is none.
TEST(XlsxCheck, RefusesAnArchiveThatIsDamaged) {
  WorkbookOutput output;
  const std::string written = WriteWorkbook();
  const SheetContent handed = Handed(written);
  // Stored parts stand in the file as they are, so a byte of the sheet's can be changed there.
  const std::string stored = output.Folder() + "stored.xlsx";
  WritePackageParts(stored, ReadPackageParts(written), true);
  ASSERT_EQ(CheckXlsxPackage(stored, handed), std::nullopt);
  std::string bytes;
  {
    std::ifstream in(stored, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  struct Case {
    const char* what;
    std::function<std::string(std::string)> change;
    PackageFault::Kind fault;
    std::string part;
  };
  const Case cases[] = {
      {"a byte of the sheet changed", [](std::string b) { return Replaced(b, ">r5c3<", ">r5c4<"); },
       PackageFault::Checksum, kSheetPart},
      {"the archive cut in its middle", [](std::string b) { return b.substr(0, b.size() / 2); },
       PackageFault::Unreadable, ""},
      {"the archive without its last bytes", [](std::string b) { return b.substr(0, b.size() - 10); },
       PackageFault::Unreadable, ""},
      {"no archive", [](std::string) { return std::string("<?xml version=\"1.0\"?><worksheet/>"); },
       PackageFault::Unreadable, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = output.Folder() + "damaged" + std::to_string(++n) + ".xlsx";
    std::ofstream(path, std::ios::binary) << c.change(bytes);
    const std::optional<PackageFault> fault = CheckXlsxPackage(path, handed);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->kind, c.fault);
    EXPECT_EQ(fault->part, c.part);
  }
  EXPECT_EQ(CheckXlsxPackage(output.Folder() + "none.xlsx", handed)->kind, PackageFault::Unreadable);
}
