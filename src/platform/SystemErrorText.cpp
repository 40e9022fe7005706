/*
 * Turns an errno into text in the ANSI code page: the errors met when reading or writing files get
 * fixed Russian wording through AnsiText, and any other error gets the system's strerror text
 * converted from UTF-8, where characters 1251 lacks become "?".
 */
#include "platform/SystemErrorText.h"

#include <cerrno>
#include <cstring>

#include "platform/CodePages.h"
#include "platform/ProgramText.h"

AnsiString SystemErrorText(int error) {
  switch (error) {
    case ENOENT: return AnsiText("нет такого файла или папки");
    // Both errors share one wording.
    case EACCES:
    case EPERM: return AnsiText("нет прав доступа");
    case ENOSPC: return AnsiText("на диске нет свободного места");
    case EDQUOT: return AnsiText("исчерпана дисковая квота");
    case EFBIG: return AnsiText("файл больше допустимого размера");
    case EROFS: return AnsiText("диск доступен только для чтения");
    case ENOTDIR: return AnsiText("часть пути не является папкой");
    case ENAMETOOLONG: return AnsiText("слишком длинный путь");
    case EIO: return AnsiText("ошибка ввода-вывода на диске");
    case EISDIR: return AnsiText("это папка, а не файл");
    case ENXIO: return AnsiText("это не обычный файл, а устройство или канал");
    // The system's words follow the user's locale, whose texts are UTF-8.
    default: return Utf8ToAnsi(std::strerror(error));
  }
}
