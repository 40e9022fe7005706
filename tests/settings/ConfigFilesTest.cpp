/*
 * Checks how Settings::Load uses settings.txt, localization.txt, dictionary.txt and name.txt from
 * the fixture's directory. A file whose reading fails part way yields the same settings as a
 * missing file, is listed in UnreadFiles and gets one log warning; a failure beyond what the
 * reader takes is ignored. Localization keeps the last entry of a key, with its line feed, and the
 * dictionary keeps the first. The name is the first line, up to 2047 bytes. Describe flattens
 * every field the files can change, so two loads compare as one string.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <sstream>

#include "settings/Settings.h"
#include "support/FailingReads.h"
#include "support/ProgramFixture.h"

using namespace std::string_literals;

class ConfigFilesTest : public ProgramFixture {
 protected:
  // A fresh Settings for every load, so nothing from an earlier load carries over.
  Settings LoadAll() {
    Settings settings;
    settings.Load();
    return settings;
  }
};

namespace {

// Everything the files can change, as one text, so that two loads compare whole.
std::string Describe(const Settings& s) {
  std::ostringstream out;
  auto list = [&out](const auto& items) {
    for (const auto& item : items) out << item << '|';
    // Each list ends with a line feed, so neighbouring lists cannot run together in the text.
    out << '\n';
  };
  list(s.negatives);
  list(s.positives);
  list(s.codePages);
  out << s.name << '\n' << s.codePage << ' ' << s.lastCodePage << '\n';
  for (const auto& [key, text] : s.dictionary) out << key << '=' << text << '|';
  for (const auto& [key, text] : s.localization) out << key << '=' << text << '|';
  for (const auto& [key, text] : s.displayNames) out << key << '=' << text << '|';
  for (const auto& [key, index] : s.fieldIndexes) out << key << '=' << index << '|';
  for (const auto& [key, names] : s.aliases) out << key << '=', list(names);
  for (const auto& column : s.gridColumns) out << column.key << ',' << column.caption << ',' << column.width << ';';
  return out.str();
}

}  // namespace

TEST_F(ConfigFilesTest, AFileWhoseReadingFailsPartWayIsUsedAsIfItWereMissing) {
  const struct {
    const char* name;
    std::string bytes;
    std::size_t failAfter;  // within the file, after lines that a reader would take
  } cases[] = {
      {"settings.txt",
       "codepages=1251\nPos1,Pos2\nNeg1,Neg2\n{num},N,60;{tcs},T,80\n{id},0,{time},2,{ename},5\nTCS,{tcs}=Tet\n", 40},
      {"localization.txt", Cp("menu.file=Файл\nmenu.help=Помощь\n"), 15},
      {"dictionary.txt", Cp("P01,Ферма\nP02,Хозяйство\n"), 10},
      {"name.txt", Cp("Лаборатория входного контроля\n"), 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the file first, so the baseline is the file missing.
    std::remove(dir.Path(c.name).c_str());
    const std::string missing = Describe(LoadAll());
    dir.Write(c.name, c.bytes);
    // Guards the case itself: had these bytes changed nothing, matching the missing baseline below
    // would prove nothing.
    ASSERT_NE(Describe(LoadAll()), missing) << "read whole, the file changes the settings";

    Logger::ResetForTesting();
    // For settings.txt, 40 lies past the first three lines (15 + 10 + 10 bytes), yet nothing of
    // them may be kept.
    FailingReads failing(dir.Path(c.name), c.failAfter, EIO);
    const Settings settings = LoadAll();
    EXPECT_EQ(Describe(settings), missing);
    EXPECT_EQ(settings.UnreadFiles(), (std::vector<UnreadFile>{{dir.Path(c.name), EIO}}));
    EXPECT_EQ(LogText(), "[WARNING] Can't read '" + dir.Path(c.name) + "': " + Cp("ошибка ввода-вывода на диске") +
                             "...\n");
    // Removes the file, so that later cases load without it.
    std::remove(dir.Path(c.name).c_str());
  }
}

TEST_F(ConfigFilesTest, OnlyWhatAReaderReadsCanFail) {
  // The name is the first line; a failure after it costs nothing.
  dir.Write("name.txt", Cp("Лаборатория\nвторая строка\n"));
  // The 11 single-byte letters and the line feed make 12 bytes, so the failure lands just after
  // the only line the reader takes.
  FailingReads failing(dir.Path("name.txt"), 12, EIO);
  const Settings settings = LoadAll();
  EXPECT_EQ(settings.GetName(), Cp("Лаборатория\n"));
  EXPECT_TRUE(settings.UnreadFiles().empty());
  EXPECT_EQ(LogText(), "");
}

TEST_F(ConfigFilesTest, LocalizationKeepsTheLineFeedAndTheLastEntry) {
  // Lines with an empty key, with no '=' or that are blank give no entry. A line splits at its
  // first '=', a carriage return drops out, and a NUL ends the value.
  dir.Write("localization.txt", Cp("menu.file=Файл\n") +
                                    "=x\n"
                                    "abc\n"
                                    "\n"
                                    "a=b=c\n"
                                    "dup=first\n"
                                    "dup=second\n"
                                    "crlf=text\r\n"
                                    "empty=\n"
                                    "nul=ab\0cd\n"s +
                                    "last=no line feed");
  Settings settings = LoadAll();
  std::map<AnsiString, AnsiString> expected = {
      {"menu.file", Cp("Файл\n")}, {"a", "b=c\n"},  {"dup", "second\n"}, {"crlf", "text\n"},
      {"empty", "\n"},             {"nul", "ab"},   {"last", "no line feed"},
  };
  EXPECT_EQ(settings.localization, expected);
  // The stored text, with its line feed, wins over the default, and an absent key returns the
  // default.
  EXPECT_EQ(settings.GetLocalizedText("menu.file", "&File"), Cp("Файл\n"));
  EXPECT_EQ(settings.GetLocalizedText("menu.help", Cp("&Помощь")), Cp("&Помощь"));
}

TEST_F(ConfigFilesTest, DictionaryKeepsTheFirstEntryOfAWord) {
  // A line with no comma gives no entry, while "P3," gives an empty value. The value ends at the
  // next comma, with spaces kept in both key and value. The final "P7," without a line feed gives
  // no entry.
  dir.Write("dictionary.txt",
            "P1,First\n"
            "P1,Second\n"
            "P2\n"
            "P3,\n"
            "P4, Spaced ,extra\n"
            " P5,x\n" +
                Cp("П6,Ферма\n") +
                "P7,");
  Settings settings = LoadAll();
  std::map<AnsiString, AnsiString> expected = {
      {"P1", "First"}, {"P3", ""}, {"P4", " Spaced "}, {" P5", "x"}, {Cp("П6"), Cp("Ферма")},
  };
  EXPECT_EQ(settings.dictionary, expected);
  EXPECT_EQ(settings.Translate("P1"), "First");
  // An unknown word translates to itself, whereas a known empty translation stays empty.
  EXPECT_EQ(settings.Translate("P9"), "P9");
  EXPECT_EQ(settings.Translate("P3"), "");
}

TEST_F(ConfigFilesTest, NameIsTheFirstLineAsRead) {
  struct Case {
    std::string bytes;
    std::string name;
  } cases[] = {
      {Cp("Лаборатория\nвторая строка\n"), Cp("Лаборатория\n")},
      {"Lab", "Lab"},
      {"Lab\r\n", "Lab\n"},
      {"", ""},
      {"\x1A" "Lab\n", ""},
      {std::string(3000, 'n') + "\n", std::string(2047, 'n')},
  };
  for (const auto& c : cases) {
    dir.Write("name.txt", c.bytes);
    EXPECT_EQ(LoadAll().GetName(), c.name) << c.bytes.substr(0, 20);
  }
}

TEST_F(ConfigFilesTest, MissingOrUnusableFilesAreSkippedSilently) {
  // Directories stand where the files would be, so opening them fails.
  dir.MakeDir("localization.txt");
  dir.MakeDir("name.txt");
  Settings settings = LoadAll();
  EXPECT_TRUE(settings.localization.empty());
  EXPECT_TRUE(settings.dictionary.empty());
  EXPECT_EQ(settings.name, "");
  EXPECT_EQ(settings.gridColumns.size(), 11u);
  EXPECT_TRUE(settings.UnreadFiles().empty()) << "a file that cannot be opened counts as missing";
  EXPECT_EQ(LogText(), "") << "the readers log nothing";
}

TEST_F(ConfigFilesTest, OverLongLinesArriveInPieces) {
  // 2047 bytes of the first line make one entry; the rest is a line of its own.
  std::string longText(2100, 't');
  dir.Write("localization.txt", "k=" + longText + "\nrest=" + "x\n");
  Settings settings = LoadAll();
  ASSERT_EQ(settings.localization.count("k"), 1u);
  // "k=" plus 2045 letters fill the first 2047-byte read with no line feed; the remaining 55
  // letters and the line feed form a line with no '=' and are dropped.
  EXPECT_EQ(settings.localization["k"], std::string(2045, 't'));
  EXPECT_EQ(settings.localization.size(), 2u) << "the tail of the long line has no '='";
  EXPECT_EQ(settings.localization["rest"], "x\n");
}
