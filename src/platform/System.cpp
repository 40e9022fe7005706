/*
 * Converts paths between ANSI text and the system's UTF-8 bytes, keeps process-wide state in
 * function-local statics, and opens files. FromSystemPath and ToSystemBytes are inverses: a byte
 * that 1251 cannot show travels through an ANSI path as kEscape plus two hex digits, and every
 * other character goes through the 1251 table. OpenRegularFile opens without blocking, refuses
 * anything but a regular file, then restores blocking reads. For reading, it wraps the descriptor
 * in a failing stream when a test has registered that exact UTF-8 path.
 */
#include "platform/System.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <map>
#include <string_view>
#include <optional>

#include "platform/CodePages.h"

namespace {

std::optional<std::string>& ModulePathOverride() {
  static std::optional<std::string> path;
  return path;
}

std::vector<WideString>& Arguments() {
  static std::vector<WideString> arguments;
  return arguments;
}

// FromSystemPath writes it followed by two uppercase hex digits; ToSystemBytes also accepts
// lowercase ones.
constexpr char kEscape = '\x98';

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The system's bytes of an ANSI text; false at a 0x98 that starts no escape, which a lenient
// reading shows as U+FFFD instead.
bool ToSystemBytes(const AnsiString& text, std::string& out, bool lenient) {
  out.clear();
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == kEscape) {
      // Both digits must lie inside the text, e.g. the three bytes 0x98 'C' '3' give i = 0, 2 < 3,
      // high 12, low 3, and the raw byte 0xC3.
      const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
      const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
      if (low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
      // A lenient reading falls through, so the 0x98 itself goes through the table and comes out
      // as U+FFFD.
      if (!lenient) return false;
    }
    AppendUtf8(out, AnsiByteToWide(static_cast<unsigned char>(c)));
  }
  return true;
}

// Files whose reads fail, for tests: the failure and how many bytes come before it.
struct ReadFailure {
  // Bytes still allowed before the failure; each stream decrements its own copy.
  std::size_t afterBytes;
  int error;
};

std::map<std::string, ReadFailure>& ReadFailures() {
  static std::map<std::string, ReadFailure> failures;
  return failures;
}

// Owns a copy of the registered failure, so streams opened on the same path each count from the
// start.
struct FailingCookie {
  int fd;
  ReadFailure failure;
};

ssize_t ReadUntilFailure(void* cookie, char* buffer, size_t size) {
  auto* reader = static_cast<FailingCookie*>(cookie);
  // Once the allowance is used up, every further read fails with the registered errno.
  if (reader->failure.afterBytes == 0) {
    errno = reader->failure.error;
    return -1;
  }
  // A read is clipped to the allowance, e.g. 10 left and 4096 asked reads 10, and the next call
  // fails; a true end of file before that returns 0 as usual.
  const ssize_t n = ::read(reader->fd, buffer, std::min(size, reader->failure.afterBytes));
  if (n > 0) reader->failure.afterBytes -= static_cast<std::size_t>(n);
  return n;
}

int CloseFailingReader(void* cookie) {
  auto* reader = static_cast<FailingCookie*>(cookie);
  const int result = ::close(reader->fd);
  delete reader;
  return result;
}

// The file over fd as a stream whose reads fail as a test asked, or null.
std::FILE* FailingReader(const std::string& systemPath, int fd) {
  auto found = ReadFailures().find(systemPath);
  if (found == ReadFailures().end()) return nullptr;
  auto* cookie = new FailingCookie{fd, found->second};
  // Reads only; the close callback closes fd and frees the cookie.
  std::FILE* file = fopencookie(cookie, "r", {ReadUntilFailure, nullptr, nullptr, CloseFailingReader});
  // The caller still owns fd here and falls back to fdopen.
  if (file == nullptr) delete cookie;
  return file;
}

}  // namespace

AnsiString GetModuleFileName() {
  // The override is a UTF-8 system path, so it is converted like the real one.
  if (ModulePathOverride()) return FromSystemPath(*ModulePathOverride());
  char buffer[PATH_MAX + 1];
  // readlink does not NUL-terminate, so only n bytes are used; a failure gives an empty path.
  ssize_t n = readlink("/proc/self/exe", buffer, PATH_MAX);
  if (n <= 0) return AnsiString();
  return FromSystemPath(std::string(buffer, static_cast<size_t>(n)));
}

bool ToSystemPath(const AnsiString& path, std::string& systemPath) { return ToSystemBytes(path, systemPath, false); }

AnsiString FromSystemPath(const std::string& systemPath) {
  static const char kHex[] = "0123456789ABCDEF";
  AnsiString path;
  path.reserve(systemPath.size());
  for (std::size_t i = 0; i < systemPath.size();) {
    char32_t character = 0;
    std::size_t length = Utf8Sequence(systemPath, i, character);
    char byte;
    // Only a whole UTF-8 sequence that 1251 can show becomes one ANSI byte.
    if (length > 0 && WideToAnsiByte(character, byte)) {
      path += byte;
      i += length;
      continue;
    }
    // Otherwise every byte of the sequence is escaped, or a single byte when it is no UTF-8, e.g.
    // a lone 0xFF becomes 0x98 'F' 'F'.
    for (std::size_t end = i + std::max<std::size_t>(length, 1); i < end; ++i) {
      const unsigned char raw = static_cast<unsigned char>(systemPath[i]);
      path += kEscape;
      path += kHex[raw >> 4];
      path += kHex[raw & 0xF];
    }
  }
  return path;
}

std::string DisplayText(const AnsiString& text) {
  std::string shown;
  // The result is ignored: a lenient conversion never returns false.
  ToSystemBytes(text, shown, true);
  return shown;
}

std::FILE* OpenRegularFile(const AnsiString& path, const char* mode) {
  std::string systemPath;
  if (path.empty() || !ToSystemPath(path, systemPath)) {
    errno = ENOENT;  // no name of the system
    return nullptr;
  }
  // Only the first letter of mode decides between reading and writing.
  bool writing = mode[0] == 'w' || mode[0] == 'a';
  int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  if (!writing) {
    flags |= O_RDONLY;
  } else {
    flags |= O_WRONLY | O_CREAT;
    if (mode[0] == 'w') flags |= O_TRUNC;
    if (mode[0] == 'a') flags |= O_APPEND;
  }
  int fd = ::open(systemPath.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    // errno is saved because close may overwrite it.
    const int error = errno;
    ::close(fd);
    errno = error;
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
    return nullptr;
  }
  // Opened without blocking so that a pipe cannot hang the open; reads block as usual.
  int fl = fcntl(fd, F_GETFL);
  if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  // The lookup uses the converted UTF-8 path, exactly as FailReadsForTesting received it.
  std::FILE* file = writing ? nullptr : FailingReader(systemPath, fd);
  if (file == nullptr) file = fdopen(fd, mode);
  if (file == nullptr) {
    // On failure the descriptor is closed here and the errno of fdopen kept.
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return file;
}

// Returns a copy of the stored arguments.
std::vector<WideString> GetCommandLineArguments() { return Arguments(); }

void SetCommandLine(int argc, char** argv) {
  std::vector<WideString> arguments;
  // A null entry becomes an empty argument.
  for (int i = 0; i < argc; ++i) arguments.push_back(Utf8ToUtf16(argv[i] ? argv[i] : ""));
  Arguments() = std::move(arguments);
}

void SetUpProcessSignals() {
  signal(SIGCHLD, SIG_DFL);
  signal(SIGXFSZ, SIG_IGN);
}

void SetModuleFileNameForTesting(const std::string& systemPath) {
  if (systemPath.empty())
    ModulePathOverride().reset();
  else
    ModulePathOverride() = systemPath;
}

void SetCommandLineForTesting(const std::vector<std::string>& utf8Arguments) {
  std::vector<WideString> arguments;
  for (const auto& argument : utf8Arguments) arguments.push_back(Utf8ToUtf16(argument));
  Arguments() = std::move(arguments);
}

void FailReadsForTesting(const std::string& systemPath, std::size_t afterBytes, int error) {
  // A second call for the same path replaces the earlier failure; only files opened afterwards see
  // it.
  ReadFailures()[systemPath] = {afterBytes, error};
}

void StopFailingReadsForTesting() { ReadFailures().clear(); }
