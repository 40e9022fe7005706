#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>

#include <random>

#include <string>
#include <vector>

#include "platform/System.h"
#include "platform/TextFile.h"
#include "support/TempProgramDir.h"

namespace {

std::vector<std::string> ReadAll(const TempProgramDir& dir, const std::string& bytes, size_t buffer) {
  dir.Write("f.txt", bytes);
  TextFile file;
  EXPECT_TRUE(file.Open(dir.Path("f.txt")));
  std::vector<std::string> lines;
  AnsiString line;
  while (file.ReadLine(line, buffer)) lines.push_back(line);
  return lines;
}

using Lines = std::vector<std::string>;
using namespace std::string_literals;

}  // namespace

TEST(TextFile, ReadsLikeWindowsTextModeFgets) {
  TempProgramDir dir;
  struct Case {
    std::string bytes;
    size_t buffer;
    Lines expected;
  } cases[] = {
      {"", 8, {}},
      {"a\nb\n", 8, {"a\n", "b\n"}},
      {"a\r\nb", 8, {"a\n", "b"}},
      {"a\rb\r\r\n", 8, {"ab\n"}},
      {"abcdefghij\n", 5, {"abcd", "efgh", "ij\n"}},
      // Exactly size - 1 bytes before the line feed: the line feed comes as a read of its own.
      {"abcd\nx", 5, {"abcd", "\n", "x"}},
      // Carriage returns do not count toward the buffer.
      {"ab\r\rcd\n", 5, {"abcd", "\n"}},
      {"a\nb\x1A" "c\nd\n", 8, {"a\n", "b"}},
      {"\x1A" "abc", 8, {}},
      // A NUL ends the text of the read; the bytes after it still count.
      {"ab\0cd\nef\n"s, 8, {"ab", "ef\n"}},
      {"ab\0cdefgh\n"s, 5, {"ab", "defg", "h\n"}},
      {"\0x\n"s, 8, {""}},
      {"\n\n", 8, {"\n", "\n"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadAll(dir, c.bytes, c.buffer), c.expected) << c.bytes;
}

TEST(TextFile, OpensRegularFilesOnly) {
  TempProgramDir dir;
  TextFile file;
  EXPECT_FALSE(file.Open(dir.Path("missing.txt")));
  EXPECT_EQ(file.Error(), ENOENT);
  dir.MakeDir("folder.txt");
  EXPECT_FALSE(file.Open(dir.Path("folder.txt")));
  EXPECT_EQ(file.Error(), EISDIR);
  ASSERT_EQ(mkfifo(dir.Path("pipe.txt").c_str(), 0600), 0);
  EXPECT_FALSE(file.Open(dir.Path("pipe.txt"))) << "a pipe must neither open nor block";
  EXPECT_EQ(file.Error(), ENXIO);
  EXPECT_FALSE(file.Open("/dev/null"));
  EXPECT_EQ(file.Error(), ENXIO);
  EXPECT_FALSE(file.Open(""));
  EXPECT_EQ(file.Error(), ENOENT);
  AnsiString line;
  EXPECT_FALSE(file.ReadLine(line, 8));
  dir.Write("f.txt", "x\n");
  ASSERT_TRUE(file.Open(dir.Path("f.txt")));
  EXPECT_EQ(file.Error(), 0) << "a new open forgets the last failure";
}

namespace {

// Lines of 100 bytes each, numbered.
std::string NumberedLines(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    std::string line = "line " + std::to_string(i);
    bytes += line + std::string(99 - line.size(), '.') + "\n";
  }
  return bytes;
}

}  // namespace

TEST(TextFile, AReadThatFailsIsNoEndOfTheFile) {
  TempProgramDir dir;
  const std::string bytes = NumberedLines(2000);  // three blocks and more
  dir.Write("f.txt", bytes);
  struct Case {
    std::size_t failAfter;
    int error;
  } cases[] = {
      {0, EIO},  {50, EIO}, {1000, ESTALE},  // right after the line feed of line 9
      {65536 + 30, EIO},   {131072, EIO},    // at the start of the third block
  };
  for (const auto& c : cases) {
    FailReadsForTesting(dir.Path("f.txt"), c.failAfter, c.error);
    TextFile file;
    ASSERT_TRUE(file.Open(dir.Path("f.txt")));
    std::size_t whole = 0;
    AnsiString line;
    while (file.ReadLine(line, 2048)) {
      ASSERT_EQ(line, bytes.substr(whole * 100, 100)) << c.failAfter;
      ++whole;
    }
    // Every line read before the failure, whole; the one it cut is not given.
    EXPECT_EQ(whole, c.failAfter / 100) << c.failAfter;
    EXPECT_EQ(line, "");
    EXPECT_EQ(file.Error(), c.error) << c.failAfter;
    EXPECT_FALSE(file.ReadLine(line, 2048)) << "it stays failed";

    std::vector<AnsiString> lines = {"left over"};
    ASSERT_TRUE(file.Open(dir.Path("f.txt")));
    EXPECT_FALSE(file.ReadAll(2048, lines));
    EXPECT_EQ(file.Error(), c.error);
    EXPECT_TRUE(lines.empty()) << "nothing of a file read in part";
  }
  StopFailingReadsForTesting();

  TextFile file;
  std::vector<AnsiString> lines;
  ASSERT_TRUE(file.Open(dir.Path("f.txt")));
  ASSERT_TRUE(file.ReadAll(2048, lines));
  EXPECT_EQ(file.Error(), 0);
  EXPECT_EQ(lines.size(), 2000u);
}

TEST(TextFile, AFailureAfterACtrlZIsNoneOfTheText) {
  TempProgramDir dir;
  FailReadsForTesting(dir.Path("f.txt"), 4, EIO);
  TextFile file;
  dir.Write("f.txt", "a\nb\x1A" "what text mode never reads\n");
  ASSERT_TRUE(file.Open(dir.Path("f.txt")));
  Lines lines;
  AnsiString line;
  while (file.ReadLine(line, 8)) lines.push_back(line);
  EXPECT_EQ(lines, (Lines{"a\n", "b"}));
  EXPECT_EQ(file.Error(), 0) << "the input ended at the Ctrl-Z";
  StopFailingReadsForTesting();
}

TEST(TextFile, PathsAreAnsiTextConvertedForTheSystem) {
  TempProgramDir dir;
  dir.Write("Отчёт.csv", "x\n");
  TextFile file;
  ASSERT_TRUE(file.Open(Cp(dir.Path("Отчёт.csv").c_str())));
  AnsiString line;
  ASSERT_TRUE(file.ReadLine(line, 2048));
  EXPECT_EQ(line, "x\n");
  // The UTF-8 bytes of the name are no 1251 name of that file.
  EXPECT_FALSE(file.Open(dir.Path("Отчёт.csv")));
  // 0x98 is no character in 1251, so no name on the system.
  EXPECT_FALSE(file.Open(dir.Dir() + "\x98.csv"));
}

namespace {

// Text-mode fgets one byte at a time, as the C runtime reads: the reference for any input.
Lines ByteByByte(const std::string& bytes, size_t buffer) {
  Lines lines;
  size_t at = 0;
  bool ended = false;
  auto next = [&]() -> int {
    while (!ended && at < bytes.size()) {
      char c = bytes[at++];
      if (c == '\x1A') break;
      if (c != '\r') return static_cast<unsigned char>(c);
    }
    ended = true;
    return -1;
  };
  while (true) {
    std::string line;
    size_t count = 0;
    bool nul = false, any = false;
    while (count < buffer - 1) {
      int c = next();
      if (c < 0) break;
      any = true;
      ++count;
      if (c == 0) nul = true;
      if (!nul) line += static_cast<char>(c);
      if (c == '\n') break;
    }
    if (!any) return lines;
    lines.push_back(line);
  }
}

}  // namespace

TEST(TextFile, ReadsAnyBytesAsTheByteByByteReaderDoes) {
  TempProgramDir dir;
  std::mt19937 random(3);
  const char pool[] = {'a', 'b', '\n', '\r', '\0', '\x1A', ',', '\xCC'};
  for (int run = 0; run < 400; ++run) {
    std::string bytes;
    const size_t length = run % 10 == 0 ? 70000 + random() % 70000 : random() % 40;  // past a block, too
    for (size_t i = 0; i < length; ++i) bytes += pool[random() % (run % 2 ? 8 : 5)];
    const size_t buffer = run % 3 == 0 ? 2048 : 2 + random() % 6;
    ASSERT_EQ(ReadAll(dir, bytes, buffer), ByteByByte(bytes, buffer)) << "run " << run;
  }
}
