#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/spreadsheet/XlsxCheck.h"

namespace spreadsheet {

// What a write opens in its folder (a system path) and leaves open. libxlsxwriter's error
// paths leave a temporary file open, whose space stays taken until the program ends: made
// before the write, this closes afterwards what the write opened there and did not close.
class OpenedByWrite {
 public:
  explicit OpenedByWrite(const std::string& folder);
  // Only once the writer has let go of everything it made.
  void CloseLeftOpen() const;

 private:
  std::string realFolder_;  // with a trailing "/"; empty when the folder cannot be resolved
  std::vector<std::pair<int, std::string>> before_;  // descriptor and what it leads to
};

// Why a write had no room and what room it would take, as far as the process's file-size limit
// and the folder's file system tell. Sizes are bytes; 0 where not known.
struct WriteRoom {
  int error = 0;  // EFBIG, ENOSPC, or 0 when neither tells
  std::uint64_t largest = 0;    // the largest file of the write: the sheet, whole
  std::uint64_t needed = 0;     // what the write takes on the disk at once
  std::uint64_t available = 0;  // what the disk has free for the program now
  std::uint64_t limit = 0;      // the process's file-size limit
};

// For a write found not whole. The write takes the sheet twice (its rows, then the sheet
// assembled, both in temporary files) and the package; the sheet's size is told by the share of
// its cells that reached the file. Only words the message: asking the disk for that room would
// fill it for everyone else meanwhile.
WriteRoom RoomOfWrite(const std::string& folder, const PackageFault& fault, const SheetContent& handed,
                      std::uint64_t packageBytes);

// For a write that failed with an error of the system (an errno, or 0): the file-size limit
// that the advice names where the error is about it.
WriteRoom RoomAfterError(int error);

}  // namespace spreadsheet
