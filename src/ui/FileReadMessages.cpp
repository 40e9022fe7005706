#include "ui/FileReadMessages.h"

#include "platform/ProgramText.h"
#include "platform/SystemErrorText.h"

namespace {

// «path», as Russian quotes a name.
AnsiString Quoted(const AnsiString& path) { return AnsiText("«") + path + AnsiText("»"); }

}  // namespace

AnsiString ResultsFileNotReadMessage(const AnsiString& path, int error) {
  return AnsiText("Не удалось прочитать файл результатов\n") + Quoted(path) + ": " + SystemErrorText(error) +
         AnsiText(".\nФайл не открыт: проверьте его и откройте снова.");
}
