/*
 * Writes prefixed messages to one log file beside the executable. Log adds the level's prefix and
 * passes the line to a single Logger, built on first use. That first use empties the file, then
 * installs a handler that logs converter open failures as warnings. Each Write opens the file for
 * append, writes the line and a newline, and closes it.
 */
#include "logger/Logger.h"

#include <cstdio>
#include <cstring>

#include "platform/CodePages.h"
#include "platform/System.h"
#include "platform/SystemErrorText.h"

namespace {

// A pointer inside a function, so ResetForTesting can delete it and set it to null, and the next
// GetInstance builds a new one.
Logger*& Instance() {
  static Logger* instance = nullptr;
  return instance;
}

const char* Prefix(std::uint8_t level) {
  switch (level) {
    case 1:
      return "[WARNING]";
    case 2:
      return "[ERROR]";
    default:
      return "[TRACE]";
  }
}

}  // namespace

void Log(const AnsiString& text, std::uint8_t level) {
  Logger::GetInstance().Write(AnsiString(Prefix(level)) + " " + text);
}

void LogFileNotRead(const AnsiString& path, int error) {
  Log("Can't read '" + path + "': " + SystemErrorText(error) + "...", 1);
}

Logger::Logger() {
  // The executable's folder, computed here on its own.
  AnsiString exe = GetModuleFileName();
  // Keeps the trailing slash: "/opt/app/run" gives "/opt/app/logs.txt".
  std::size_t slash = exe.rfind('/');
  path_ = (slash == AnsiString::npos ? exe : exe.substr(0, slash + 1)) + "logs.txt";
}

Logger& Logger::GetInstance() {
  Logger*& instance = Instance();
  if (instance == nullptr) {
    // Kept for the whole run: messages can still come while static objects are destroyed.
    instance = new Logger();
    // The file is emptied before the handler is set, because setting it can log waiting faults at
    // once. The instance is already stored, so those nested Log calls reuse it.
    instance->Clear();
    SetConverterFaultHandler([](const ConverterFault& fault) {
      Log("Can't open converter of cp: " + std::to_string(fault.codePage) + " (" + fault.converter +
              "): " + SystemErrorText(fault.error) + "...",
          1);
    });
  }
  return *instance;
}

void Logger::Write(const AnsiString& line) {
  std::FILE* file = OpenRegularFile(path_, "a");
  if (file == nullptr) return;
  // strlen stops at the first NUL, so text after an embedded NUL is dropped.
  std::size_t length = std::strlen(line.c_str());
  std::fwrite(line.data(), 1, length, file);
  std::fputc('\n', file);
  std::fclose(file);
}

void Logger::Clear() {
  std::FILE* file = OpenRegularFile(path_, "w");
  if (file != nullptr) std::fclose(file);
}

void Logger::ResetForTesting() {
  delete Instance();
  Instance() = nullptr;
}
