/*
 * Tests loading a results CSV into ReportData, with settings written to a temporary program
 * folder. They cover how lines group into samples keyed by time and id, and what malformed, empty,
 * over-long or Ctrl-Z-ended files give. They also check how the data-set id comes from the file
 * name, how code pages decode lines, and that a file that cannot be opened or fails part-way
 * leaves nothing loaded. Most tests compare the log text exactly or search it, so the wording and
 * order of log messages are part of what is tested.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>

#include "data/ReportData.h"
#include "support/FailingReads.h"
#include "support/ProgramFixture.h"

using namespace std::string_literals;

namespace {

// cp=65001 selects UTF-8 input. The last line maps each field placeholder to a column, id 0
// through value 7, in the same order as kHeader.
const char* const kSettings =
    "cp=65001\n"
    "Positive,Позитив\n"
    "Negative,Негатив\n"
    "{num},N,60\n"
    "{id},0,{provider},1,{time},2,{notes},3,{lot},4,{ename},5,{eresult},6,{evalue},7\n";

// The first line of each file; tests with only this line load zero records.
const char* const kHeader = "id,provider,time,notes,lot,element,result,value\n";

// Overlapping matches count too, because each search resumes one byte after the previous match.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

class ReportDataTest : public ProgramFixture {
 protected:
  // Every test starts with kSettings; UseSettings can replace them partway through a test.
  ReportDataTest() { UseSettings(kSettings); }

  // Writes settings.txt, sets the command-line arguments and loads a fresh Settings, so later
  // LoadBytes calls use the new configuration.
  void UseSettings(const std::string& text, const std::vector<std::string>& arguments = {}) {
    dir.Write("settings.txt", text);
    SetArguments(arguments);
    settings = Settings();
    settings.Load();
  }

  // Loads a results file of these bytes, named name in the program folder.
  ReportData LoadBytes(const std::string& bytes, const std::string& name = "results.csv") {
    dir.Write(name, bytes);
    ReportData data(settings);
    // The result of Load goes into loaded and the data set is returned either way, so failed loads
    // can still be inspected.
    loaded = data.Load(dir.Path(name));
    return data;
  }

  Settings settings;
  bool loaded = false;
};

TEST_F(ReportDataTest, LinesGroupIntoSamplesByTheirTimeAndId) {
  ReportData data = LoadBytes(std::string(kHeader) +
                              "0012,P1,2026.12.09 10:15:00,first,20261208,TCS,Negative,0.1\n"
                              "0013,P2,2026.12.09 9:05:00,,20261208,TCS,Positive,0.9\n"
                              "0012,P9,2026.12.09 10:15:00,second,20261209,B,Negative,0.2\n"
                              "0012,P1,2026.12.09 10:15:00,third,20261208,TCS,Positive,0.3\n");
  ASSERT_TRUE(loaded);
  // Four lines make two samples: the three 0012 lines at 10:15:00 share one key and the 0013 line
  // has its own.
  ASSERT_EQ(data.records.size(), 2u);
  // Byte order: "1" sorts before "9", so 10:15 comes before 9:05.
  EXPECT_EQ(data.records.begin()->first, RecordKey("2026.12.09 10:15:00", "0012"));
  const ItemData& sample = data.records.at(RecordKey("2026.12.09 10:15:00", "0012"));
  EXPECT_EQ(sample.notes, "third") << "the sample's fields come from its last line in the file";
  EXPECT_EQ(sample.provider, "P1");
  // 0012's lines name TCS, B and TCS again; the repeated element is kept, not merged.
  ASSERT_EQ(sample.meds.size(), 3u);
  EXPECT_EQ(sample.meds[0].result, "Positive") << "results stand in reverse file order";
  // Element names are stored lower-cased inside braces, as the element placeholders are written.
  EXPECT_EQ(sample.meds[1].name, "{b}");
  EXPECT_EQ(sample.meds[2].result, "Negative");
  EXPECT_EQ(sample.GetMedsResult("{tcs}"), "Positive") << "the later line answers";

  // raw keeps every line, newest first: row 0 is the file's last line and row 3 its first.
  ASSERT_EQ(data.raw.rows.size(), 4u);
  EXPECT_EQ(data.raw.rows[0].notes, "third");
  EXPECT_EQ(data.raw.rows[3].notes, "first");
  // The id is the file name without its extension, and the caption is the full path.
  EXPECT_EQ(data.id, "results");
  EXPECT_EQ(data.path, dir.Path("results.csv"));
  EXPECT_EQ(data.GetCaption(), data.path);
  EXPECT_EQ(LogText(), "[TRACE] readed: 4 records...\n");
}

TEST_F(ReportDataTest, TwoSamplesTestedInTheSameSecondStayTwoSamples) {
  ReportData data = LoadBytes(std::string(kHeader) +
                              "0012,P1,2026.12.09 10:15:00,,b,TCS,Positive,0.9\n"
                              "0013,P2,2026.12.09 10:15:00,,b,TCS,Negative,0.1\n"
                              "0011,P3,2026.12.09 10:15:00,,b,TCS,Negative,0.2\n"
                              "0010,P4,2026.12.09 10:14:59,,b,TCS,Negative,0.3\n");
  std::vector<std::pair<AnsiString, AnsiString>> samples;
  // Iterating records gives the samples in key order.
  for (const auto& [key, sample] : data.records) samples.emplace_back(sample.id, sample.GetMedsResult("{tcs}"));
  // By time, then by id.
  EXPECT_EQ(samples, (std::vector<std::pair<AnsiString, AnsiString>>{
                         {"0010", "Negative"}, {"0011", "Negative"}, {"0012", "Positive"}, {"0013", "Negative"}}));
  EXPECT_LT(RecordKey("2026.12.09 10:15:00", "9"), RecordKey("2026.12.09 10:15:001", ""))
      << "a time that is the start of another sorts first, whatever the ids";
}

TEST_F(ReportDataTest, WhatEachKindOfLineGives) {
  ReportData data = LoadBytes(std::string(kHeader) +
                              "1,P1,t1,,b,SULF,Negative,0.1\n"           // no group key: raw row only
                              "\n"                                       // blank: counted, raw row, warning
                              "2,P1,t2,,b,TCS,Negative\n"                // a field fewer
                              "3,P1,t3,,b,CAP,Negative,0.2,extra,more\n"  // fields more
                              "\0hidden\n"s +                            // starts with NUL: nothing
                              "lonely\n"                                 // no ",": raw row and warning
                              "\t 4,P1,t4,,b,B,Negative,0.4 \r\n");      // trimmed before decoding
  // Only lines with an element name in column 5 become samples, which here are t2, t3 and t4.
  ASSERT_TRUE(loaded);
  std::vector<AnsiString> keys;
  for (const auto& [key, sample] : data.records) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<AnsiString>{RecordKey("t2", "2"), RecordKey("t3", "3"), RecordKey("t4", "4")}));
  EXPECT_EQ(data.records.at(RecordKey("t2", "2")).GetMedsValue("{tcs}"), "");
  EXPECT_EQ(data.records.at(RecordKey("t4", "4")).id, "4");
  EXPECT_EQ(data.records.at(RecordKey("t4", "4")).GetMedsValue("{b}"), "0.4");
  // Six raw rows, one for every line except the one starting with NUL. Rows run newest first, so
  // the SULF line, first in the file, is row 5 and the blank line is row 4.
  ASSERT_EQ(data.raw.rows.size(), 6u);
  EXPECT_EQ(data.raw.rows[5].ename, "SULF");
  EXPECT_EQ(data.raw.rows[4].id, "\n") << "the blank line keeps its line feed";
  EXPECT_EQ(LogText(),
            "[WARNING] wrong split: 'lonely' to 'lonely'...\n"
            "[WARNING] wrong split: '' to ''...\n"
            "[WARNING] wrong split: '\n' to '\n'...\n"
            "[TRACE] readed: 6 records...\n");
}

// An empty file, a header alone, a header without a line feed and a lone Ctrl-Z all load with no
// samples and no rows. The logger is reset on each pass, so each check sees only its own load's
// log.
TEST_F(ReportDataTest, EmptyAndHeaderOnlyFiles) {
  for (std::string bytes : {""s, std::string(kHeader), "header without line feed"s, "\x1A"s}) {
    Logger::ResetForTesting();
    ReportData data = LoadBytes(bytes);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(data.records.empty());
    EXPECT_TRUE(data.raw.rows.empty());
    EXPECT_EQ(LogText(), "[TRACE] readed: 0 records...\n");
  }
}

// Bytes after the 0x1A are never read, so only the first data line counts.
TEST_F(ReportDataTest, CtrlZEndsTheFile) {
  ReportData data = LoadBytes(std::string(kHeader) + "1,P1,t1,,b,TCS,Negative,0.1\n\x1A" + "2,P1,t2,,b,TCS,Negative\n");
  EXPECT_EQ(data.records.size(), 1u);
  EXPECT_EQ(data.raw.rows.size(), 1u);
}

TEST_F(ReportDataTest, OverLongLinesArriveInPieces) {
  std::string longHeader(3000, 'h');
  std::string longNotes(2100, 'n');
  ReportData data = LoadBytes(longHeader + "\n" + "1,P1,t1," + longNotes + ",b,TCS,Negative,0.1\n");
  ASSERT_TRUE(loaded);
  // The rest of the header is a data line; the data line is two pieces of its own.
  ASSERT_EQ(data.raw.rows.size(), 3u);
  // The pieces in this test hold 2047 bytes. The 3000-byte header leaves 953 bytes, which come
  // back as a data line holding only an id, and rows[2] is the earliest piece.
  EXPECT_EQ(data.raw.rows[2].id, std::string(3000 - 2047, 'h'));
  // The data line's first piece is 2047 bytes; its prefix "1,P1,t1," takes 8, so the notes field
  // gets 2039 n's.
  EXPECT_EQ(data.raw.rows[1].notes, std::string(2047 - 8, 'n'));
  // The second piece starts with the other 61 n's, which land in column 0, and the following ",b"
  // puts b in the provider column.
  EXPECT_EQ(data.raw.rows[0].id, std::string(2100 - (2047 - 8), 'n'));
  EXPECT_EQ(data.raw.rows[0].provider, "b");
  EXPECT_TRUE(data.records.empty()) << "no piece has an element name in its column";
  EXPECT_NE(LogText().find("readed: 3 records..."), std::string::npos);
}

// The cases cover dots in folder names, no extension, a backslash that does not count as a
// separator, and a name that is only an extension.
TEST_F(ReportDataTest, TheDataSetIdIsTheFileNameBetweenTheLastSlashAndTheLastPoint) {
  struct Case {
    std::string name, id;
  } cases[] = {
      {"results.csv", "results"},   {"a.b.csv", "a.b"},         {"noext", ""},
      {"dir.x/noext", ""},          {"dir.x/r.csv", "r"},       {"back\\slash.csv", "back\\slash"},
      {".csv", ""},                 {"trailing.", "trailing"},
  };
  for (const auto& c : cases) {
    ReportData data = LoadBytes(kHeader, c.name);
    ASSERT_TRUE(loaded) << c.name;
    EXPECT_EQ(data.id, c.id) << c.name;
  }
}

TEST_F(ReportDataTest, FieldMapsThatLackFieldsOrReachBeyondTheLine) {
  const std::string lines = std::string(kHeader) + "1,P1,t1,,b,TCS,Negative,0.1\n2,P2,t2,,b,B,Negative,0.1\n";
  // These settings have no {time}, so the key's time part is empty and both id-1 lines fall into
  // one sample with two results.
  UseSettings("cp=65001\nP,Q\nN,M\n{num},N\n{id},0,{ename},5\n");
  ReportData noTime = LoadBytes(lines + "1,P1,t9,,b,B,Negative,0.1\n");
  ASSERT_EQ(noTime.records.size(), 2u) << "without a time the lines group by their id alone";
  EXPECT_EQ(noTime.records.begin()->first, RecordKey("", "1"));
  EXPECT_EQ(noTime.records.begin()->second.meds.size(), 2u);

  UseSettings("cp=65001\nP,Q\nN,M\n{num},N\n{id},0,{time},2\n");
  EXPECT_TRUE(LoadBytes(lines).records.empty()) << "without {ename} no line is a sample";

  // {evalue} points at column 40, beyond each line's eight fields; the sample is still made and
  // the value reads as empty.
  UseSettings("cp=65001\nP,Q\nN,M\n{num},N\n{id},0,{time},2,{ename},5,{evalue},40\n");
  ReportData beyond = LoadBytes(lines);
  EXPECT_EQ(beyond.records.size(), 2u);
  EXPECT_EQ(beyond.records.at(RecordKey("t1", "1")).GetMedsValue("{tcs}"), "");
  EXPECT_EQ(beyond.raw.rows[0].GetField("{evalue}"), "");
}

TEST_F(ReportDataTest, ALineNoCodePageDecodesIsKeptAsRead) {
  // 4242 is a code page the converter does not know, so the line is used undecoded and a warning
  // quotes it.
  UseSettings("cp=4242\nP,Q\nN,M\n{num},N\n{id},0,{time},2,{ename},5,{evalue},7\n");
  ReportData data = LoadBytes(std::string(kHeader) + "1,P1,t1,,b,TCS,Negative,\xCC\xEE\n");
  ASSERT_EQ(data.records.size(), 1u);
  EXPECT_EQ(data.records.at(RecordKey("t1", "1")).GetMedsValue("{tcs}"), "\xCC\xEE") << "the bytes as read, line end cut by the split";
  EXPECT_EQ(data.raw.rows[0].evalue, "\xCC\xEE");
  EXPECT_EQ(LogText(),
            "[WARNING] MultiByteToWideChar error: ERROR_INVALID_PARAMETER with cp: 4242 for "
            "'1,P1,t1,,b,TCS,Negative,\xCC\xEE'...\n"
            "[TRACE] readed: 1 records...\n");
}

TEST_F(ReportDataTest, TheCommandLineCodePageDecodesTheInput) {
  // The argument 1251 decodes the input even though settings.txt says cp=65001.
  UseSettings(kSettings, {"1251"});
  ReportData data = LoadBytes(std::string(kHeader) + "1,P1,t1,,b,TCS,\xCD\xE5\xE3\xE0\xF2\xE8\xE2,0.1\n");
  ASSERT_EQ(data.records.size(), 1u);
  EXPECT_EQ(data.records.at(RecordKey("t1", "1")).GetMedsResult("{tcs}"), Cp("Негатив"));
  EXPECT_EQ(data.settings.GetResultMark(data.records.at(RecordKey("t1", "1")).GetMedsResult("{tcs}")), "-");
  EXPECT_EQ(LogText(), "[TRACE] readed: 1 records...\n") << "1251 was announced as the code page already";
}

TEST_F(ReportDataTest, A1251FileReadsWholeUnderTheUtf8And1251List) {
  // Keeps kSettings but replaces its first line, so only the code-page list changes.
  UseSettings(std::string("cp=65001,1251\n") + (kSettings + std::string(kSettings).find('\n') + 1));
  // "Негатив", "Позитив" and the notes "повтор" in 1251; the second line is ASCII.
  ReportData data = LoadBytes(std::string(kHeader) +
                              "1,P1,t1,\xEF\xEE\xE2\xF2\xEE\xF0,b,TCS,\xCD\xE5\xE3\xE0\xF2\xE8\xE2,0.1\n"
                              "2,P1,t2,,b,TCS,Negative,0.2\n"
                              "3,P1,t3,,b,TCS,\xCF\xEE\xE7\xE8\xF2\xE8\xE2,0.9\n");
  ASSERT_EQ(data.records.size(), 3u);
  const ItemData& first = data.records.begin()->second;
  EXPECT_EQ(first.notes, Cp("повтор"));
  EXPECT_EQ(data.settings.GetResultMark(first.GetMedsResult("{tcs}")), "-");
  EXPECT_EQ(data.settings.GetResultMark(data.records.rbegin()->second.GetMedsResult("{tcs}")), Cp("ПОЗ"));
  EXPECT_EQ(LogText(), "[WARNING] cp is: 1251...\n[TRACE] readed: 3 records...\n")
      << "no warning per line, and the ASCII line does not flip the announcement";
}

TEST_F(ReportDataTest, ReplacedBytesAreLoggedOncePerFileWithTheirLine) {
  // A 1251 file under UTF-8 alone: its words cannot be read, and the log says so once.
  // Its lines end in CR LF; the quoted line holds neither.
  ReportData data = LoadBytes(std::string(kHeader) + "1,P1,t1,,b,TCS,Negative,0.1\r\n" +
                              "2,P1,t2,,b,TCS,\xCD\xE5\xE3\xE0\xF2\xE8\xE2,0.1\r\n" +
                              "3,P1,t3,,b,TCS,\xCF\xEE\xE7\xE8\xF2\xE8\xE2,0.9\r\n");
  ASSERT_EQ(data.records.size(), 3u);
  // Each of the seven bytes that are not valid UTF-8 becomes one "?", since U+FFFD has no byte in
  // 1251.
  EXPECT_EQ(data.records.rbegin()->second.GetMedsResult("{tcs}"), "???????");
  EXPECT_EQ(LogText(),
            "[WARNING] invalid bytes replaced in line 3 with cp: 65001 for "
            "'2,P1,t2,,b,TCS,\xCD\xE5\xE3\xE0\xF2\xE8\xE2,0.1'...\n"
            "[TRACE] readed: 3 records...\n");
}

TEST_F(ReportDataTest, TheProbeLogsEveryDifferingCodePageForTheFirstDataLineOnly) {
  // cp_detect sets detectCodePages, which the data set copies into probeCodePages. The first data
  // line is then also tried under other code pages, and the flag is cleared afterwards.
  UseSettings("cp=4242,65001\nP,Q\nN,M\n{num},N\n{id},0,{time},2,{ename},5\n", {"cp_detect"});
  ASSERT_TRUE(settings.detectCodePages);
  ReportData data(settings);
  EXPECT_TRUE(data.probeCodePages);
  dir.Write("r.csv", std::string(kHeader) + "0012,\xD0\x9C\xD0\xBE\xD0\xBB\n" + "0013,\xD0\x9C\xD0\xBE\xD0\xBB\n");
  ASSERT_TRUE(data.Load(dir.Path("r.csv")));
  EXPECT_FALSE(data.probeCodePages);
  std::string log = LogText();
  // Decoding comes first, then the probe of the untrimmed line, whose messages span two lines.
  std::size_t error = log.find("MultiByteToWideChar error: ERROR_INVALID_PARAMETER with cp: 4242 for '0012,");
  std::size_t cpIs = log.find("[WARNING] cp is: 65001...\n");
  std::size_t probe = log.find("[WARNING] cp founded[");
  ASSERT_NE(probe, std::string::npos);
  EXPECT_LT(error, cpIs);
  EXPECT_LT(cpIs, probe);
  EXPECT_NE(log.find("[WARNING] cp founded[65001]: '0012," + Cp("Мол") + "\n'...\n"), std::string::npos);
  EXPECT_NE(log.find("[WARNING] cp founded[866]: '0012,"), std::string::npos);
  EXPECT_EQ(log.find("cp founded[1251]"), std::string::npos) << "the same text gives no message";
  // The second line appears once, in its own decoding error only, because it is not probed.
  EXPECT_EQ(Count(log, "for '0013,"), 1u);
  EXPECT_LT(log.rfind("cp founded["), log.find("for '0013,")) << "the second line is not probed";
}

// A first data piece starting with NUL is skipped, yet it still clears probeCodePages, so no later
// line is probed.
TEST_F(ReportDataTest, AFirstDataPieceStartingWithANulUsesUpTheProbe) {
  UseSettings(kSettings, {"cp_detect"});
  ReportData data(settings);
  dir.Write("r.csv", std::string(kHeader) + "\0x\n"s + "0012,\xD0\x9C\n");
  ASSERT_TRUE(data.Load(dir.Path("r.csv")));
  EXPECT_FALSE(data.probeCodePages);
  EXPECT_EQ(LogText().find("cp founded["), std::string::npos);
}

TEST_F(ReportDataTest, WhatCannotBeOpenedFailsWithItsCauseLogged) {
  dir.MakeDir("folder.csv");
  // A named pipe, which the loader refuses with ENXIO.
  ASSERT_EQ(mkfifo(dir.Path("pipe.csv").c_str(), 0600), 0);
  const struct {
    const char* name;
    int error;
    const char* cause;
  } cases[] = {
      {"missing.csv", ENOENT, "нет такого файла или папки"},
      {"folder.csv", EISDIR, "это папка, а не файл"},
      {"pipe.csv", ENXIO, "это не обычный файл, а устройство или канал"},
  };
  for (const auto& c : cases) {
    Logger::ResetForTesting();
    ReportData data(settings);
    EXPECT_FALSE(data.Load(dir.Path(c.name))) << c.name;
    EXPECT_EQ(data.ReadError(), c.error) << c.name;
    // A failed open leaves both id and path empty.
    EXPECT_TRUE(data.id.empty());
    EXPECT_TRUE(data.path.empty());
    EXPECT_EQ(LogText(), "[WARNING] Can't read '" + dir.Path(c.name) + "': " + Cp(c.cause) + "...\n");
  }
}

TEST_F(ReportDataTest, AFileWhoseReadingFailsPartWayKeepsNothing) {
  // More than three blocks of the line reader, so that its third read can fail.
  std::string bytes = kHeader;
  for (int i = 0; i < 5000; ++i)
    bytes += std::to_string(i) + ",P1,2026.12.09 10:" + std::to_string(i) + ",,b,TCS,Negative,0.1\n";
  // Data of at least three 64 KiB blocks, so a failure after two blocks still lands partway
  // through the file.
  ASSERT_GT(bytes.size(), 3u * 65536);
  ReportData whole = LoadBytes(bytes);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(whole.records.size(), 5000u);
  EXPECT_EQ(whole.ReadError(), 0);

  // Fail points run from the very first byte to ten bytes before the end; at each one, everything
  // parsed so far is discarded.
  for (std::size_t failAfter : {std::size_t{0}, std::size_t{100}, std::size_t{2 * 65536}, bytes.size() - 10}) {
    Logger::ResetForTesting();
    FailingReads failing(dir.Path("results.csv"), failAfter, EIO);
    ReportData data = LoadBytes(bytes);
    EXPECT_FALSE(loaded) << failAfter;
    EXPECT_EQ(data.ReadError(), EIO);
    EXPECT_TRUE(data.records.empty()) << failAfter;
    EXPECT_TRUE(data.raw.rows.empty()) << failAfter;
    EXPECT_TRUE(data.id.empty());
    EXPECT_EQ(LogText(), "[WARNING] Can't read '" + dir.Path("results.csv") + "': " +
                             Cp("ошибка ввода-вывода на диске") + "...\n")
        << "no count of lines read, as if they were the file";
  }
}

// ReportData keeps its own copy of the settings. Changing the fixture's settings after
// construction, or changing a copy's, leaves it unaffected, and an unknown provider comes back as
// given.
TEST_F(ReportDataTest, EachDataSetCarriesItsOwnSettings) {
  settings.dictionary["P1"] = "Farm";
  ReportData data(settings);
  settings.dictionary["P1"] = "Changed";
  EXPECT_EQ(data.GetProviderName("P1"), "Farm");
  EXPECT_EQ(data.GetProviderName("P2"), "P2");
  ReportData copy = data;
  copy.settings.dictionary.clear();
  EXPECT_EQ(data.GetProviderName("P1"), "Farm");
}
