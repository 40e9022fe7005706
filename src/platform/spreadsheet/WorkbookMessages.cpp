/*
 * Builds the Russian, ANSI-coded messages a user reads when a workbook's folder cannot be made,
 * its file cannot be written or read back whole, or no program opens it. The public functions
 * share two opening sentences, NotWritten and NotOpened, and attach a cause: an errno turned into
 * system text, libxlsxwriter's reason, or a wait status. Advice then picks a remedy from the
 * WriteRoom's errno and sizes, which Size prints in kilobytes or megabytes.
 */
#include "platform/spreadsheet/WorkbookMessages.h"

#include <sys/wait.h>

#include <cerrno>

#include "platform/ProgramText.h"
#include "platform/System.h"
#include "platform/SystemErrorText.h"

namespace spreadsheet {
namespace {

// «text», as Russian quotes a name.
AnsiString Quoted(const std::string& systemText) { return AnsiText("«") + FromSystemPath(systemText) + AnsiText("»"); }

// The file exists, so the message names it and appends why, a clause that callers build from the
// opener and its failure, before telling the user to open it by hand.
AnsiString NotOpened(const std::string& path, const AnsiString& why) {
  return AnsiText("Отчёт записан в файл\n") + Quoted(path) + AnsiText(",\nно ни одна программа его не открыла: ") + why +
         AnsiText(".\nОткройте этот файл в программе для таблиц вручную или назначьте такую программу для файлов .xlsx.");
}

AnsiString NotWritten(const std::string& path) { return AnsiText("Не удалось записать отчёт в файл\n") + Quoted(path); }

// A size as a user reads it: whole kilobytes, or megabytes to a tenth, rounded up.
AnsiString Size(std::uint64_t bytes) {
  constexpr std::uint64_t kKilo = 1024, kMega = 1024 * 1024;
  // Below one megabyte it prints whole kilobytes, rounded up: 1536 bytes gives (1536 + 1023) /
  // 1024 = 2 КБ, and 0 bytes gives 0 КБ.
  if (bytes < kMega) return std::to_string((bytes + kKilo - 1) / kKilo) + AnsiText(" КБ");
  // Rounds up to a tenth of a megabyte and prints it with a decimal comma: 1,572,864 bytes gives
  // (15,728,640 + 1,048,575) / 1,048,576 = 15 tenths, shown as "1,5 МБ".
  const std::uint64_t tenths = (bytes * 10 + kMega - 1) / kMega;
  return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + AnsiText(" МБ");
}

// What the user can do about the cause.
AnsiString Advice(const WriteRoom& room, bool incomplete) {
  const AnsiString again = AnsiText(" и напечатайте отчёт снова.");
  switch (room.error) {
    case ENOSPC:
      // The byte counts appear only when the needed size is known. Otherwise the advice is just to
      // free space.
      if (room.needed != 0)
        return AnsiText("Отчёту нужно на диске около ") + Size(room.needed) + AnsiText(", а свободно ") +
               Size(room.available) + AnsiText(": освободите место") + again;
      return AnsiText("Освободите место на диске") + again;
    case EDQUOT:
      return AnsiText("Освободите место в пределах своей дисковой квоты или попросите администратора увеличить её") +
             again;
    case EFBIG: {
      AnsiString limit = AnsiText("Для файлов программы действует ограничение размера");
      // The limit and the report's likely size are each added only when non-zero, so an EFBIG with
      // neither still names the limit and gives the ulimit advice.
      if (room.limit != 0) limit += AnsiText(": не больше ") + Size(room.limit);
      if (room.largest != 0) limit += AnsiText(", а отчёт занял бы около ") + Size(room.largest);
      return limit + AnsiText(". Запустите программу без этого ограничения (ulimit -f unlimited) или напечатайте "
                              "отчёт по меньшему числу проб.");
    }
    case EIO: return AnsiText("Диск, возможно, неисправен или отключён: проверьте его") + again;
    case EACCES:
    case EPERM:
    case EROFS: return AnsiText("Проверьте, что в папку разрешена запись,") + again;
    // An errno of 0 gets the disk, quota and temporary-folder advice only for an incomplete file.
    // A plain write failure with no errno breaks out to the generic advice below.
    case 0:
      if (incomplete)
        return AnsiText("Освободите место на диске с папкой временных файлов, проверьте дисковую квоту и "
                        "исправность диска") +
               again;
      break;
    default: break;
  }
  return AnsiText("Проверьте, что на диске есть свободное место и в папку разрешена запись,") + again;
}

// libxlsxwriter's texts end with a full stop of their own.
std::string WithoutFullStop(std::string text) {
  while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

AnsiString FolderNotMadeMessage(const std::string& fileName, const std::string& temporaryFolder, bool fromTmpdir,
                                int error) {
  return AnsiText("Не удалось записать отчёт ") + Quoted(fileName) + AnsiText(": в папке временных файлов ") +
         Quoted(temporaryFolder) + (fromTmpdir ? " (TMPDIR)" : "") + AnsiText(" не создаётся папка для отчётов (") +
         SystemErrorText(error) + AnsiText(").\nПроверьте эту папку") +
         (fromTmpdir ? AnsiText(" или назовите другую в TMPDIR") : AnsiString()) +
         AnsiText(": в неё должна быть разрешена запись, а на её диске должно быть свободное место.");
}

AnsiString WorkbookNotWrittenMessage(const std::string& path, const std::string& reason, const WriteRoom& room) {
  AnsiString message = NotWritten(path);
  // The system text is given only for a known errno. The library's reason has its trailing full
  // stops and spaces removed before it is bracketed, since ".\n" follows it.
  if (room.error != 0) message += ": " + SystemErrorText(room.error);
  const std::string library = WithoutFullStop(reason);
  if (!library.empty()) message += " (" + library + ")";
  return message + ".\n" + Advice(room, false);
}

AnsiString WorkbookIncompleteMessage(const std::string& path, const WriteRoom& room) {
  const AnsiString incomplete = AnsiText("записанный файл оказался неполным и не сохранён");
  // When the errno is known, its text replaces the list of likely causes given below.
  if (room.error != 0)
    return NotWritten(path) + ": " + SystemErrorText(room.error) + AnsiText(", и ") + incomplete + ".\n" +
           Advice(room, true);
  return NotWritten(path) + AnsiText(": диск перестал принимать отчёт, и ") + incomplete +
         AnsiText(". Вероятные причины: на диске или в папке временных файлов нет свободного места, исчерпана "
                  "дисковая квота или диск неисправен.\n") +
         Advice(room, true);
}

AnsiString OpenerNotStartedMessage(const std::string& path, const std::string& opener, int error) {
  return NotOpened(path,
                   AnsiText("программа ") + Quoted(opener) + AnsiText(" не запускается (") + SystemErrorText(error) + ")");
}

AnsiString OpenerFailedMessage(const std::string& path, const std::string& opener, int waitStatus) {
  // A wait status ended by a signal reports the signal number. Otherwise it reports the exit code,
  // so an exit of 1 reads "завершилась с кодом 1".
  const AnsiString how = WIFSIGNALED(waitStatus)
                             ? AnsiText(" прервана сигналом ") + std::to_string(WTERMSIG(waitStatus))
                             : AnsiText(" завершилась с кодом ") + std::to_string(WEXITSTATUS(waitStatus));
  return NotOpened(path, AnsiText("программа ") + Quoted(opener) + how);
}

}  // namespace spreadsheet
