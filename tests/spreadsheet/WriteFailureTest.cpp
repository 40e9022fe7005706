#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "PackageParts.h"
#include "ReadBack.h"
#include "WorkbookOutput.h"
#include "automation/FailureOf.h"
#include "data/ReportData.h"
#include "excel/ExcelHelper.h"
#include "platform/CodePages.h"
#include "platform/System.h"
#include "platform/SystemErrorText.h"
#include "platform/automation/ProgIds.h"
#include "platform/spreadsheet/SpreadsheetServer.h"
#include "platform/spreadsheet/WorkbookMessages.h"
#include "platform/spreadsheet/XlsxCheck.h"
#include "report/Template.h"
#include "report/TemplateReport.h"
#include "support/ChildProcess.h"
#include "support/ProgramFixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 2000;
constexpr int kColumns = 12;

// A workbook a seventh the size of a day's journal: rows of texts that differ as a journal's
// do, so that it packs as one does. Made visible, it is written.
Variant JournalLikeWorkbook() {
  Variant app = CreateObject("Excel.Application");
  app.GetProperty("WorkBooks").CallMethod("add");
  Variant cells = app.GetProperty("WorkSheets", 1).GetProperty("Cells");
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column) {
      const std::string text = std::to_string(row * 7919 % 10007) + " проба " + std::to_string(column);
      cells.GetProperty("Item", row, column).SetProperty("Value", Utf8ToUtf16(text));
    }
  return app;
}

// What came of making a workbook visible: the file written, or the message of its failure.
struct Outcome {
  bool written = false;
  std::string path;     // system path
  std::string message;  // UTF-8
};

Outcome Show(const Variant& app) {
  Outcome outcome;
  const AnsiString failure = FailureOf([&] { app.SetProperty("Visible", true); });
  outcome.written = failure == "no failure";
  if (outcome.written) {
    outcome.path = LastWrittenWorkbookSystemPath();
  } else {
    // The file that the message names.
    outcome.message = AnsiToUtf8(failure);
    const std::size_t open = outcome.message.find("«"), close = outcome.message.find("»");
    if (open != std::string::npos && close != std::string::npos)
      outcome.path = outcome.message.substr(open + 2, close - open - 2);
  }
  return outcome;
}

// An outcome through the pipe of a child process.
std::string Encoded(const Outcome& outcome) {
  return std::string(outcome.written ? "1" : "0") + outcome.path + '\n' + outcome.message;
}
Outcome Decoded(const std::string& text) {
  Outcome outcome;
  const std::size_t line = text.find('\n');
  if (text.empty() || line == std::string::npos) return outcome;
  outcome.written = text[0] == '1';
  outcome.path = text.substr(1, line - 1);
  outcome.message = text.substr(line + 1);
  return outcome;
}

// What making the workbook visible comes to under a file-size limit.
Outcome ShowUnderFileSizeLimit(const Variant& app, unsigned long long bytes) {
  const FileSizeLimit limit(bytes);
  return Show(app);
}

// The open descriptors of this process, each with what it leads to.
std::map<int, std::string> OpenDescriptors() {
  std::map<int, std::string> open;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const fs::path target = fs::read_symlink(entry.path(), ec);
    // But for the listing's own.
    if (!ec && !target.string().starts_with("/proc/")) open[std::stoi(entry.path().filename().string())] = target.string();
  }
  return open;
}

std::string Listed(const std::map<int, std::string>& descriptors) {
  std::string text;
  for (const auto& [fd, target] : descriptors) text += std::to_string(fd) + " " + target + "\n";
  return text;
}

// What a test needs to know of the package that the workbook makes where nothing limits it.
struct Sizes {
  std::uint64_t package = 0;  // the file
  std::uint64_t sheet = 0;    // the sheet's XML
};

Sizes WriteOnceUnlimited(const Variant& app) {
  Sizes sizes;
  const Outcome outcome = Show(app);
  EXPECT_TRUE(outcome.written) << outcome.message;
  sizes.package = fs::file_size(outcome.path);
  sizes.sheet = PartOf(ReadPackageParts(outcome.path), spreadsheet::kSheetPart).size();
  fs::remove(outcome.path);
  return sizes;
}

// A workbook either is whole, every cell in it, or is not there, and the user reads why (the
// texts told). Its path begins as given.
void ExpectWholeOrTold(const Outcome& outcome, const std::string& under, const std::vector<std::string>& told) {
  EXPECT_TRUE(outcome.path.starts_with(under)) << outcome.path;
  if (outcome.written) {
    const ReadBack read = ReadXlsx(outcome.path);
    ASSERT_TRUE(read.ok) << read.output.substr(0, 2000);
    EXPECT_EQ(read.cells.size(), static_cast<std::size_t>(kRows * kColumns));
    EXPECT_EQ(read.Cell("L2000").type, "str");
    return;
  }
  EXPECT_NE(outcome.message.find("Не удалось записать отчёт в файл"), std::string::npos) << outcome.message;
  for (const std::string& part : told) EXPECT_NE(outcome.message.find(part), std::string::npos) << part << "\n" << outcome.message;
  EXPECT_EQ(outcome.message.find(".)."), std::string::npos) << outcome.message;
  EXPECT_FALSE(fs::exists(outcome.path));
  EXPECT_FALSE(fs::exists(outcome.path + ".part"));
}

// A tmpfs of that size mounted on a folder; needs the right to mount.
class SmallDisk {
 public:
  SmallDisk(const std::string& folder, std::uint64_t bytes) : folder_(folder) {
    fs::create_directories(folder);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    error_ = errno;
  }
  ~SmallDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  int Error() const { return error_; }
  // Bytes that files take on it.
  std::uint64_t Used() const {
    struct statvfs disk;
    if (statvfs(folder_.c_str(), &disk) != 0) return ~std::uint64_t{0};
    return static_cast<std::uint64_t>(disk.f_blocks - disk.f_bfree) * disk.f_frsize;
  }

 private:
  std::string folder_;
  bool mounted_ = false;
  int error_ = 0;
};

}  // namespace

// Under a file-size limit each file that the write makes is cut where the limit stands: the
// package (its write fails, and libxlsxwriter says so), or one of its temporary files (it does
// not say so, and the package is sound but for what it holds). From a limit that cuts only the
// last byte of the sheet to one far below the package, no write is a success unless its file
// is whole; the user reads that the file was too large.
TEST(WriteFailure, UnderAFileSizeLimitAWorkbookIsWholeOrTheUserIsToldItWasNot) {
  WorkbookOutput output;
  const Variant app = JournalLikeWorkbook();
  const Sizes sizes = WriteOnceUnlimited(app);
  ASSERT_GT(sizes.sheet, 4 * sizes.package);
  const std::uint64_t limits[] = {4096,
                                  sizes.package / 2,
                                  sizes.package + (sizes.sheet - sizes.package) / 3,
                                  (sizes.package + sizes.sheet) / 2,
                                  sizes.sheet - 1,
                                  sizes.sheet};
  int written = 0;
  for (const std::uint64_t limit : limits) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    const ChildResult child = RunInChild([&] {
      signal(SIGXFSZ, SIG_IGN);
      return Encoded(ShowUnderFileSizeLimit(app, limit));
    });
    ASSERT_TRUE(child.Exited()) << child.How();
    const Outcome outcome = Decoded(child.output);
    ExpectWholeOrTold(outcome, output.Folder(),
                      {"файл больше допустимого размера", "ограничение размера: не больше ", "ulimit -f"});
    written += outcome.written;
  }
  // Only the limit that the sheet fits leaves a workbook.
  EXPECT_EQ(written, 1);
}

// The file-size limit as the program found it: SIGXFSZ would end the process at the first
// write past the limit. Set up as start-up does, the write fails and the program goes on.
TEST(WriteFailure, AFileSizeLimitNeverEndsTheProgram) {
  WorkbookOutput output;
  const Variant app = JournalLikeWorkbook();
  const ChildResult child = RunInChild([&] {
    signal(SIGXFSZ, SIG_DFL);
    SetUpProcessSignals();
    const Outcome outcome = ShowUnderFileSizeLimit(app, 64 * 1024);
    // And it goes on: the next workbook, with room for it, is written.
    app.GetProperty("WorkBooks").CallMethod("add");
    return Encoded(outcome) + "\n---\n" + Encoded(Show(app));
  });
  ASSERT_TRUE(child.Exited()) << child.How();
  const std::size_t split = child.output.find("\n---\n");
  ASSERT_NE(split, std::string::npos) << child.output;
  const Outcome limited = Decoded(child.output.substr(0, split));
  EXPECT_FALSE(limited.written);
  ExpectWholeOrTold(limited, output.Folder(), {"файл больше допустимого размера"});
  EXPECT_TRUE(Decoded(child.output.substr(split + 5)).written);
}

// libxlsxwriter's error path leaves its temporary file open, holding its space until the
// program ends. After a failed write the process holds what it held before, nothing more.
TEST(WriteFailure, AFailedWriteLeavesNoDescriptorOpen) {
  WorkbookOutput output;
  const Variant app = JournalLikeWorkbook();
  const ChildResult child = RunInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    const std::map<int, std::string> before = OpenDescriptors();
    // The package's write fails as the sheet goes into it: the error path that leaves the
    // sheet's temporary file open.
    const Outcome outcome = ShowUnderFileSizeLimit(app, 400);
    const std::map<int, std::string> after = OpenDescriptors();
    return Encoded(outcome) + "\n---\n" + Listed(before) + "---\n" + Listed(after);
  });
  ASSERT_TRUE(child.Exited()) << child.How();
  const std::size_t first = child.output.find("\n---\n");
  const std::size_t second = child.output.find("---\n", first + 5);
  ASSERT_NE(second, std::string::npos) << child.output;
  EXPECT_FALSE(Decoded(child.output.substr(0, first)).written);
  const std::string before = child.output.substr(first + 5, second - first - 5);
  const std::string after = child.output.substr(second + 4);
  EXPECT_EQ(after, before);
}

// On a nearly full disk the write's temporary files are cut wherever the room ends: the
// package, or the sheet assembled from its rows (cut in its middle, for its rows' file is let
// go while its end is written, and the package is then sound but for what the sheet holds).
// At every size no write is a success unless its file is whole, the user reads that the disk
// is full, and nothing of a failed write stays on the disk. The disk is the one TMPDIR names,
// where the run makes its folder. Needs the right to mount a tmpfs.
TEST(WriteFailure, OnANearlyFullDiskAWorkbookIsWholeOrTheUserIsToldItWasNot) {
  WorkbookOutput output;
  const Variant app = JournalLikeWorkbook();
  const Sizes sizes = WriteOnceUnlimited(app);
  const std::string disk = output.Folder() + "disk";
  {
    SmallDisk probe(disk, 1 << 20);
    if (!probe.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(probe.Error());
  }
  SetWorkbookFolderForTesting("");
  setenv("TMPDIR", disk.c_str(), 1);
  const std::uint64_t sheet = sizes.sheet, package = sizes.package;
  const std::uint64_t room[] = {package / 2,         package + sheet / 3,     package + sheet,
                                package + sheet * 3 / 2, package + sheet * 9 / 5, 2 * sheet + 2 * package + (256 << 10)};
  int written = 0, incomplete = 0;
  for (const std::uint64_t bytes : room) {
    SCOPED_TRACE("room " + std::to_string(bytes));
    SmallDisk small(disk, bytes);
    ASSERT_TRUE(small.Mounted());
    const Outcome outcome = Show(app);
    ExpectWholeOrTold(outcome, disk + "/kelvarn-", {"на диске нет свободного места", "свободите место"});
    if (outcome.written) {
      ++written;
      fs::remove(outcome.path);
    }
    incomplete += outcome.message.find("оказался неполным") != std::string::npos;
    // Nothing of the write holds room any longer: no file and no descriptor.
    EXPECT_EQ(small.Used(), 0u);
  }
  unsetenv("TMPDIR");
  SetWorkbookFolderForTesting(output.Folder());
  EXPECT_EQ(written, 1);
  // The sheet cut in its middle came about, and only reading the package back found it.
  EXPECT_GE(incomplete, 1);
}

// A day's journal whose legend is a long text, printed onto a disk that fills while the sheet
// is written: libxlsxwriter drops a write of its temporary files a buffer at a time and goes on
// once it has let go of its rows' file, so a stretch can go from the middle of the legend with
// every tag of the sheet whole, or a character be split, as the day's number of lines has it.
// At every size of the disk the print is the whole journal, part for part as where nothing
// limits it, or the user is told that it was not written and nothing of it stays. The disk is
// the one TMPDIR names. Needs the right to mount a tmpfs.
class FullDiskJournalTest : public ProgramFixture {};

TEST_F(FullDiskJournalTest, ALongTextIsNeverCutUnseen) {
  dir.LayOutShippedConfig();
  // The shipped journal with a legend of 4,060 characters.
  std::string journal = dir.Read("templates/1-journal.txt");
  const std::size_t legend = journal.find("wc|x:0|dimy:1|value:\"-\"");
  ASSERT_NE(legend, std::string::npos);
  std::string text;
  for (int i = 0; text.size() < 4060; ++i) text += Utf8ToAnsi("Легенда результатов " + std::to_string(i) + "; ");
  text.resize(4060);
  journal.replace(legend, journal.find('\n', legend) - legend, "wc|x:0|dimy:1|value:" + text + "|fsize:9");
  dir.Write("templates/1-journal.txt", journal);
  Settings settings;
  settings.Load();
  Template longLegend;
  ASSERT_TRUE(longLegend.Load(dir.Path("templates/1-journal.txt")));
  // Days of about a thousand lines: where the disk fills, in the legend or elsewhere, moves with
  // the length of the sheet.
  std::vector<ReportData> days;
  for (int lines = 1021; lines <= 1050; lines += 3) {
    const char* elements[] = {"TCS", "CAP", "STREP", "B", "LIN", "TYL", "QNS"};
    std::string results = "id,provider,time,notes,lot,element,result,value\n";
    for (int line = 0; line < lines; ++line)
      results += std::to_string(1000 + line / 7) + ",P0" + std::to_string(line % 5) + ",2026.12.09 " +
                 std::to_string(10 + line / 7 / 60) + ":" + std::to_string(10 + line / 7 % 50) + ":00,," +
                 "20261209-01," + elements[line % 7] + ",Negative,0." + std::to_string(line % 10) + "\n";
    dir.Write("day.csv", results);
    ASSERT_TRUE(days.emplace_back(settings).Load(dir.Path("day.csv")));
  }

  WorkbookOutput output;
  const std::string disk = output.Folder() + "disk";
  {
    SmallDisk probe(disk, 1 << 20);
    if (!probe.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(probe.Error());
  }
  int written = 0, incomplete = 0;
  for (ReportData& day : days) {
    SCOPED_TRACE("lines " + std::to_string(day.raw.rows.size()));
    auto print = [&] {
      ExcelHelper excel;
      if (!excel.Open()) return Outcome();
      TemplateReport(&longLegend, &day, {}, false).Build(&excel, nullptr);
      return Show(excel.App());
    };
    const Outcome unlimited = print();
    ASSERT_TRUE(unlimited.written) << unlimited.message;
    const PackageParts whole = ReadPackageParts(unlimited.path);
    const std::uint64_t sheet = PartOf(whole, spreadsheet::kSheetPart).size();
    ASSERT_NE(PartOf(whole, spreadsheet::kSheetPart).find(AnsiToUtf8(text.substr(0, 40))), std::string::npos);
    const std::uint64_t package = fs::file_size(unlimited.path);

    SetWorkbookFolderForTesting("");
    setenv("TMPDIR", disk.c_str(), 1);
    // A page at a time, from a disk that takes the sheet once to one that takes it all.
    for (std::uint64_t room = sheet + package; room <= 2 * sheet + package + (16 << 10); room += 4096) {
      SCOPED_TRACE("room " + std::to_string(room));
      SmallDisk small(disk, room);
      ASSERT_TRUE(small.Mounted());
      const Outcome outcome = print();
      if (outcome.written) {
        ++written;
        // Part for part but for the time it was made.
        const PackageParts parts = ReadPackageParts(outcome.path);
        ASSERT_EQ(parts.size(), whole.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
          if (parts[i].first == "docProps/core.xml") continue;
          EXPECT_TRUE(parts[i] == whole[i]) << parts[i].first;
        }
        fs::remove(outcome.path);
      } else {
        EXPECT_NE(outcome.message.find("Не удалось записать отчёт в файл"), std::string::npos) << outcome.message;
        incomplete += outcome.message.find("оказался неполным") != std::string::npos;
      }
      EXPECT_EQ(small.Used(), 0u);
    }
    unsetenv("TMPDIR");
    SetWorkbookFolderForTesting(output.Folder());
  }
  EXPECT_GE(written, 1);
  // Only reading the package back found some of them; the log names what it found, which the
  // user does not read.
  EXPECT_GE(incomplete, 1);
  EXPECT_NE(LogText().find("' not whole: part 'xl/worksheets/sheet1.xml': "), std::string::npos) << LogText();
}

// The user reads the cause of a failure in their words, and advice that fits it: the system's
// error as Russian words for what they can mend, libxlsxwriter's text at most in brackets, with
// one full stop; never a part of the package. Where the write cannot know why the disk stopped
// taking the report, the likely causes are named.
TEST(WriteFailure, TheCauseIsToldInTheUsersWordsWithAdviceThatFitsIt) {
  using spreadsheet::WriteRoom;
  const std::string zip = "Zip generic error ZIP_ERRNO while creating the xlsx file.";
  auto notWritten = [](const std::string& reason, WriteRoom room) {
    return AnsiToUtf8(spreadsheet::WorkbookNotWrittenMessage("/tmp/kelvarn-a/Book1.xlsx", reason, room));
  };
  auto incomplete = [](WriteRoom room) {
    return AnsiToUtf8(spreadsheet::WorkbookIncompleteMessage("/tmp/kelvarn-a/Book1.xlsx", room));
  };
  const std::string anyRoom = "Проверьте, что на диске есть свободное место и в папку разрешена запись, и напечатайте";
  const struct {
    const char* what;
    std::string message;
    std::vector<std::string> told;
    std::vector<std::string> notTold;
  } cases[] = {
      {"a full disk", notWritten(zip, {ENOSPC}),
       {"«/tmp/kelvarn-a/Book1.xlsx»: на диске нет свободного места (" + zip.substr(0, zip.size() - 1) + ").\n",
        "Освободите место на диске и напечатайте отчёт снова."},
       {"квот", "запись"}},
      {"a quota", notWritten(zip, {EDQUOT}),
       {": исчерпана дисковая квота (", "в пределах своей дисковой квоты или попросите администратора"},
       {"свободное место"}},
      {"a disk error", notWritten(zip, {EIO}), {": ошибка ввода-вывода", "неисправен или отключён"}, {"квот"}},
      {"a file-size limit", notWritten(zip, {EFBIG, 0, 0, 0, 64 * 1024}),
       {": файл больше допустимого размера (", "ограничение размера: не больше 64 КБ.", "ulimit -f"},
       {"свободное место", "запись"}},
      {"no write access", notWritten(zip, {EACCES}), {": нет прав доступа (", "в папку разрешена запись"}, {"квот"}},
      {"a read-only disk", notWritten(zip, {EROFS}), {": диск доступен только для чтения (", "разрешена запись"}, {}},
      {"no such folder", notWritten(zip, {ENOENT}), {": нет такого файла или папки (", anyRoom}, {}},
      {"libxlsxwriter's text alone", notWritten("Memory error.", {}), {"«/tmp/kelvarn-a/Book1.xlsx» (Memory error).\n"}, {}},
      {"not whole, the cause not known", incomplete({}),
       {": диск перестал принимать отчёт, и записанный файл оказался неполным и не сохранён.",
        "нет свободного места, исчерпана дисковая квота или диск неисправен.\n",
        "Освободите место на диске с папкой временных файлов, проверьте дисковую квоту и исправность диска"},
       {"ограничение"}},
      {"not whole on a full disk", incomplete({ENOSPC, 1200000, 3500000, 1024 * 1024, 0}),
       {": на диске нет свободного места, и записанный файл оказался неполным и не сохранён.\n",
        "Отчёту нужно на диске около 3,4 МБ, а свободно 1,0 МБ: освободите место и напечатайте отчёт снова."},
       {"квот", "ограничение"}},
      {"not whole under a file-size limit", incomplete({EFBIG, 1200000, 3500000, 0, 64 * 1024}),
       {": файл больше допустимого размера, и записанный файл оказался неполным",
        "ограничение размера: не больше 64 КБ, а отчёт занял бы около 1,2 МБ."},
       {"свободн", "квот"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& told : c.told) EXPECT_NE(c.message.find(told), std::string::npos) << told << "\n" << c.message;
    for (const std::string& notTold : c.notTold)
      EXPECT_EQ(c.message.find(notTold), std::string::npos) << notTold << "\n" << c.message;
    // Nothing of the package's inside, and one full stop.
    for (const char* inside : {"xl/", ".xml", "sheet", ".)."}) EXPECT_EQ(c.message.find(inside), std::string::npos) << c.message;
    EXPECT_TRUE(c.message.starts_with("Не удалось записать отчёт в файл\n«/tmp/kelvarn-a/Book1.xlsx»")) << c.message;
  }

  // The folder that cannot be made is named as the user can mend it.
  const std::string tmp = AnsiToUtf8(spreadsheet::FolderNotMadeMessage("Book1.xlsx", "/tmp", false, EACCES));
  EXPECT_NE(tmp.find("в папке временных файлов «/tmp» не создаётся папка для отчётов (нет прав доступа).\n"),
            std::string::npos)
      << tmp;
  EXPECT_EQ(tmp.find("TMPDIR"), std::string::npos) << tmp;
  const std::string named = AnsiToUtf8(spreadsheet::FolderNotMadeMessage("Book1.xlsx", "/srv/tmp", true, ENOSPC));
  EXPECT_NE(named.find("«/srv/tmp» (TMPDIR) не создаётся папка для отчётов (на диске нет свободного места)"),
            std::string::npos)
      << named;
  EXPECT_NE(named.find("назовите другую в TMPDIR"), std::string::npos) << named;
}
