#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/AnsiString.h"

// A file read in the C runtime's Windows text mode, through a buffer of a fixed size:
// carriage returns are dropped before counting, a read returns at most size - 1 bytes up to
// and including its line feed, and a Ctrl-Z ends the input. The text of a read ends at its
// first NUL byte, though the bytes after it still count toward the read. A read that fails is
// no end of the file: Error() then tells why.
class TextFile {
 public:
  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Opens a regular file for reading (mode "r"); a folder, pipe or device counts as a
  // file that cannot be opened, as does a name that has no UTF-8 form. False with Error() set.
  bool Open(const AnsiString& path);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  // The size of the open file in bytes; 0 when none is open.
  std::size_t Size() const;

  // The next read, as fgets with a buffer of bufferSize bytes gives it. False at the end and
  // when reading fails; a read cut short by the failure is not given.
  bool ReadLine(AnsiString& line, std::size_t bufferSize);

  // Every read left, as ReadLine gives them; false, with no line, when one fails: nothing of a
  // file that is not read whole.
  bool ReadAll(std::size_t bufferSize, std::vector<AnsiString>& lines);

  // The errno of the open or the read that failed; 0 while none has.
  int Error() const { return error_; }

 private:
  // Reads the next block; false at the end of the file or on a failure.
  bool Fill();

  std::FILE* file_ = nullptr;
  bool ended_ = false;  // a Ctrl-Z or the end of the file was met
  int error_ = 0;
  int pendingError_ = 0;  // met while filling the block at hand, told once it is used up
  std::unique_ptr<char[]> buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
};

// A file that was there but could not be read whole, and why (an errno).
struct UnreadFile {
  AnsiString path;
  int error = 0;

  bool operator==(const UnreadFile&) const = default;
};
