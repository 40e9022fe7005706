#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace spreadsheet {

// What a worksheet holds: the writer's account of what it handed to libxlsxwriter, or what
// reading the file back found there.
struct SheetContent {
  long rows = 0;   // each row with a cell or a height or format of its own
  long cells = 0;
  std::uint64_t digest = 0;  // SheetDigest of its columns, rows and cells
  long styles = 0;  // cell formats in the workbook's styles, the default one included
};

// Why a written package is not whole.
struct PackageFault {
  enum Kind {
    Unreadable,   // no zip archive, or a part that cannot be found or inflated
    Checksum,     // a part inflates to another size or checksum than the archive records
    Cut,          // an XML part that is not well-formed: cut, or glued from two stretches
    Content,      // the worksheet or its styles hold other than was handed over
  };
  Kind kind = Unreadable;
  std::string part;  // the part's name in the archive; empty for the archive itself
  std::string detail;  // what is wrong with it, for the log (English, as the XML parser says it)
  std::uint64_t partBytes = 0;  // what the part inflated to
  SheetContent found;  // what the worksheet holds, as far as it was read
};

// The part that holds the one worksheet.
constexpr const char* kSheetPart = "xl/worksheets/sheet1.xml";

// Reads the package at the system path back as a spreadsheet program would: every part
// inflates to the size and checksum that the archive records, every XML part is well-formed,
// the styles hold as many entries as they say, and the worksheet holds what was handed over,
// cell for cell (its digest) and row for row. libxlsxwriter does not check the writes of its
// temporary files, so a full disk or a file-size limit can leave a sheet without a stretch of
// its bytes inside an archive that is otherwise sound. Empty when the package is whole.
std::optional<PackageFault> CheckXlsxPackage(const std::string& systemPath, const SheetContent& handed);

}  // namespace spreadsheet
