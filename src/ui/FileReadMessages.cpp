/*
 * Builds the Russian warning texts, in the ANSI code page, that are shown when files cannot be
 * read. Each entry is the file name in guillemets, a colon, and the system's description of its
 * errno. The results-file message holds one entry. The start-up message joins any number of
 * entries and picks singular or plural wording from the count.
 */
#include "ui/FileReadMessages.h"

#include "platform/ProgramText.h"
#include "platform/SystemErrorText.h"

namespace {

// «path», as Russian quotes a name.
AnsiString Quoted(const AnsiString& path) { return AnsiText("«") + path + AnsiText("»"); }

AnsiString NameAndCause(const UnreadFile& file) { return Quoted(file.path) + ": " + SystemErrorText(file.error); }

}  // namespace

AnsiString ResultsFileNotReadMessage(const AnsiString& path, int error) {
  return AnsiText("Не удалось прочитать файл результатов\n") + NameAndCause({path, error}) +
         AnsiText(".\nФайл не открыт: проверьте его и откройте снова.");
}

AnsiString FilesNotReadMessage(const std::vector<UnreadFile>& files) {
  const bool one = files.size() == 1;
  AnsiString message = one ? AnsiText("Не удалось прочитать файл") : AnsiText("Не удалось прочитать файлы");
  // The first entry follows the heading on a new line and each later one follows ";" and a new
  // line. An empty list still gives the plural heading and ending with no entries, so the caller
  // shows the message only when the list is not empty.
  for (std::size_t i = 0; i < files.size(); ++i) message += (i == 0 ? "\n" : ";\n") + NameAndCause(files[i]);
  return message + (one ? AnsiText(".\nПрограмма работает так, как будто этого файла нет; проверьте его и "
                                   "запустите программу снова.")
                        : AnsiText(".\nПрограмма работает так, как будто этих файлов нет; проверьте их и "
                                   "запустите программу снова."));
}
