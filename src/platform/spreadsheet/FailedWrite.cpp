/*
 * Helps the program deal with a failed spreadsheet write. OpenedByWrite takes a snapshot of the
 * descriptors leading into the resolved folder, and CloseLeftOpen later closes any that are not in
 * it. RoomOfWrite estimates how many bytes the write needs and compares that with RLIMIT_FSIZE and
 * the folder's free space; RoomAfterError fills in only the limit, and only for EFBIG.
 */
#include "platform/spreadsheet/FailedWrite.h"

#include <dirent.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace spreadsheet {
namespace {

using Descriptors = std::vector<std::pair<int, std::string>>;

// The open descriptors that lead into a folder (its real path, with a trailing "/").
Descriptors DescriptorsInto(const std::string& realFolder) {
  Descriptors found;
  DIR* list = opendir("/proc/self/fd");
  if (list == nullptr) return found;
  while (const dirent* entry = readdir(list)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    // Skips non-numeric entries such as "." and "..", and the descriptor of the listing itself.
    if (end == entry->d_name || *end != '\0' || fd == dirfd(list)) continue;
    char target[PATH_MAX + 16];
    const std::string link = std::string("/proc/self/fd/") + entry->d_name;
    const ssize_t length = readlink(link.c_str(), target, sizeof target);
    // A failed readlink or a target that fills the buffer, and may be cut, is skipped.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) continue;
    std::string path(target, static_cast<std::size_t>(length));
    // The trailing "/" keeps a folder "/a/b" from matching "/a/bc/x".
    if (path.starts_with(realFolder)) found.emplace_back(static_cast<int>(fd), std::move(path));
  }
  closedir(list);
  return found;
}

}  // namespace

OpenedByWrite::OpenedByWrite(const std::string& folder) {
  char* real = realpath(folder.c_str(), nullptr);
  // realFolder_ stays empty, and CloseLeftOpen then does nothing.
  if (real == nullptr) return;
  realFolder_ = std::string(real) + "/";
  std::free(real);
  before_ = DescriptorsInto(realFolder_);
}

void OpenedByWrite::CloseLeftOpen() const {
  if (realFolder_.empty()) return;
  // A temporary file's name is new with each write, so a descriptor open before, and one
  // that the write opened under a number let go meanwhile, are told apart.
  for (const auto& descriptor : DescriptorsInto(realFolder_))
    if (std::find(before_.begin(), before_.end(), descriptor) == before_.end()) close(descriptor.first);
}

namespace {

std::uint64_t FileSizeLimit() {
  rlimit limit;
  // 0 stands for no limit or one that cannot be read.
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
  return static_cast<std::uint64_t>(limit.rlim_cur);
}

std::uint64_t AvailableRoom(const std::string& folder) {
  struct statvfs disk;
  if (statvfs(folder.c_str(), &disk) != 0) return 0;
  // f_bavail counts the blocks open to unprivileged users, in units of f_frsize.
  return static_cast<std::uint64_t>(disk.f_bavail) * static_cast<std::uint64_t>(disk.f_frsize);
}

}  // namespace

WriteRoom RoomOfWrite(const std::string& folder, const PackageFault& fault, const SheetContent& handed,
                      std::uint64_t packageBytes) {
  WriteRoom room;
  double sheet = static_cast<double>(fault.partBytes);
  if (fault.part == kSheetPart && handed.cells > fault.found.cells)
    sheet *= static_cast<double>(handed.cells) / static_cast<double>(std::max(fault.found.cells, 1L));
  room.largest = static_cast<std::uint64_t>(sheet);
  // E.g. a 4,000,000-byte sheet needs 8,000,000 bytes plus the package.
  room.needed = 2 * room.largest + packageBytes;
  room.limit = FileSizeLimit();
  room.available = AvailableRoom(folder);
  // A file that is too big is reported ahead of a disk that is too full; a limit of 0 never
  // applies.
  if (room.limit != 0 && room.largest >= room.limit) room.error = EFBIG;
  else if (room.available < room.needed) room.error = ENOSPC;
  return room;
}

WriteRoom RoomAfterError(int error) {
  WriteRoom room;
  room.error = error;
  if (error == EFBIG) room.limit = FileSizeLimit();
  return room;
}

}  // namespace spreadsheet
