/*
 * Checks that Template::Load reads a file through the text reader and turns it into a header and
 * commands. The first line splits at commas into code and title, and each later line that parses
 * as a Command is kept in order. Tables of bytes are compared through Describe, and those bytes
 * cover carriage returns, Ctrl-Z, NUL bytes and lines longer than one read. Further tests cover
 * open failures, a read that fails part way (nothing is kept and one warning is logged), bytes
 * kept as read, and the Command and Argument parsers and accessors with their default values.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include <ostream>
#include <string>
#include <vector>

#include "ReportTestData.h"
#include "report/Template.h"
#include "support/FailingReads.h"
#include "support/ProgramFixture.h"
#include "support/TempProgramDir.h"

namespace {

// A command as "name arg=v1:v2 arg=v3", so a table can state what a file loads as.
std::string Describe(const Command& command) {
  // The name comes first, then " arg=" for each argument, so a command without arguments describes
  // as its bare name, as the "wc|" case expects.
  std::string text = command.name;
  for (const Argument& argument : command.arguments) {
    text += " " + argument.name + "=";
    // Values are joined by ':' with no leading separator, so values 1 and 1 give "border=1:1".
    for (std::size_t i = 0; i < argument.values.size(); ++i) text += (i ? ":" : "") + argument.values[i];
  }
  return text;
}

std::vector<std::string> Describe(const Template& tmpl) {
  std::vector<std::string> commands;
  for (const Command& command : tmpl.commands) commands.push_back(Describe(command));
  return commands;
}

// When loads is false, only the result of Load is checked and the remaining fields are ignored.
struct LoadCase {
  const char* what;
  std::string bytes;
  bool loads;
  std::string code;
  std::string title;
  std::vector<std::string> commands;
};

// 4086 letters plus the 9 bytes of "wc|value:" make 4095 bytes, the most one read returns, so
// whatever follows on that line starts a line of its own.
const std::string kLong(4095 - 9, 'a');  // fills a read together with "wc|value:"

const LoadCase kLoadCases[] = {
    {"two header fields", "A,B\nwc|x:1|y:0|value:{name}|bold:1\n", true, "A", "B",
     {"wc x=1 y=0 value={name} bold=1"}},
    {"header without a comma keeps its line end in code", "A\nsw|coord:1\n", true, "A\n", "", {"sw coord=1"}},
    {"three header fields", "A,B,C\n", true, "A", "B", {}},
    {"header starting with a comma", ",T\n", true, "", "T", {}},
    {"zero bytes", "", true, "", "", {}},
    {"header only, no line end", "A,B", true, "A", "B", {}},
    {"CR LF ends", "A,B\r\nwc|x:1\r\nsw|coord:2|value:30\r\n", true, "A", "B", {"wc x=1", "sw coord=2 value=30"}},
    {"CR inside a line disappears", "A,B\nwc|va\rlue:x\rx\n", true, "A", "B", {"wc value=xx"}},
    {"Ctrl-Z ends the file", "A,B\nwc|x:1\n\x1Awc|x:2\n", true, "A", "B", {"wc x=1"}},
    {"NUL ends the line's text", std::string("A,B\nwc|x:1\0|y:5\nsh|coord:1\n", 27), true, "A", "B",
     {"wc x=1", "sh coord=1"}},
    {"NUL at the start of the header", std::string("\0A,B\nwc|x:1\n", 12), false, "", "", {}},
    {"a line over 4095 bytes is read as two lines",
     "A,B\nwc|value:" + kLong + "sw|coord:3|value:7\n", true, "A", "B",
     {"wc value=" + kLong, "sw coord=3 value=7"}},
    {"a line of exactly 4095 bytes, then its line feed alone", "A,B\nwc|value:" + kLong + "\nsh|value:1\n", true,
     "A", "B", {"wc value=" + kLong, "sh value=1"}},
    {"names compare exactly", "A,B\nWC|x:1\nwc |x:1\n wc|x:1\nWt|x:1\nwx|x:1\nwt|x:1\n", true, "A", "B",
     {"wt x=1"}},
    {"every known name", "A,B\nwc|x:1\nsh|x:1\nsw|x:1\nwt|x:1\nwft|x:1\n", true, "A", "B",
     {"wc x=1", "sh x=1", "sw x=1", "wt x=1", "wft x=1"}},
    {"a name alone keeps its line feed and is no command", "A,B\nwc\nsw\n", true, "A", "B", {}},
    {"a name alone on the last line without line end", "A,B\nsw|coord:1\nwc", true, "A", "B",
     {"sw coord=1", "wc"}},
    {"a name and a bar", "A,B\nwc|\n", true, "A", "B", {"wc"}},
    {"empty and blank lines", "A,B\n\n \nwc|x:1\n", true, "A", "B", {"wc x=1"}},
    {"arguments without a value are dropped", "A,B\nwc|x:|y::2|bold\n", true, "A", "B", {"wc y=2"}},
    {"empty values hold no position", "A,B\nwc|border:1::1\nwt|value::{id}\n", true, "A", "B",
     {"wc border=1:1", "wt value={id}"}},
    {"an argument with an empty name", "A,B\nwc|:5\n", true, "A", "B", {"wc =5"}},
    {"repeated arguments are kept in order", "A,B\nwt|value:a|x:1|value:b\n", true, "A", "B",
     {"wt value=a x=1 value=b"}},
};

// Lets gtest name a failing row by its description instead of dumping its bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.what; }

class TemplateLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(TemplateLoad, ReadsTheFileAsStated) {
  const LoadCase& c = GetParam();
  SCOPED_TRACE(c.what);
  TempProgramDir dir;
  dir.Write("t.txt", c.bytes);
  Template tmpl;
  EXPECT_EQ(tmpl.Load(dir.Path("t.txt")), c.loads);
  // A file that fails to load is not inspected any further.
  if (!c.loads) return;
  EXPECT_EQ(tmpl.code, c.code);
  EXPECT_EQ(tmpl.title, c.title);
  EXPECT_EQ(Describe(tmpl), c.commands);
}

INSTANTIATE_TEST_SUITE_P(Files, TemplateLoad, ::testing::ValuesIn(kLoadCases));

TEST(TemplateLoad, FailsOnWhatCannotBeOpened) {
  TempProgramDir dir;
  dir.MakeDir("folder.txt");
  Template tmpl;
  EXPECT_FALSE(tmpl.Load(dir.Path("missing.txt")));
  EXPECT_FALSE(tmpl.Load(dir.Path("folder.txt")));
  EXPECT_TRUE(tmpl.code.empty());
  EXPECT_TRUE(tmpl.commands.empty());
  // An open failure leaves ReadError at 0; only a read that fails after opening sets it, as the
  // next test shows.
  EXPECT_EQ(tmpl.ReadError(), 0) << "a template that cannot be opened counts as missing";
}

class TemplateReadFailure : public ProgramFixture {};

TEST_F(TemplateReadFailure, ATemplateWhoseReadingFailsPartWayLoadsNothing) {
  std::string bytes = "code,Journal\n";
  // Each row is about 23 bytes, so the 200 rows run past 4600 bytes and every failAfter value
  // falls inside the file.
  for (int row = 0; row < 200; ++row) bytes += "wc|x:0|y:" + std::to_string(row) + "|value:{id}\n";
  dir.Write("t.txt", bytes);
  Template whole;
  // The same file loads whole when nothing fails, so any later failure comes only from the
  // injected read error.
  ASSERT_TRUE(whole.Load(dir.Path("t.txt")));
  ASSERT_EQ(whole.commands.size(), 200u);

  for (std::size_t failAfter : {0, 5, 100, 4000}) {
    // Clears the log so that LogText holds just this iteration's warning.
    Logger::ResetForTesting();
    FailingReads failing(dir.Path("t.txt"), failAfter, EIO);
    Template tmpl;
    EXPECT_FALSE(tmpl.Load(dir.Path("t.txt"))) << failAfter;
    EXPECT_EQ(tmpl.ReadError(), EIO);
    // This holds even for failAfter 100, where the 13-byte header "code,Journal\n" had already
    // been read.
    EXPECT_TRUE(tmpl.code.empty()) << failAfter;
    EXPECT_TRUE(tmpl.title.empty()) << failAfter;
    EXPECT_TRUE(tmpl.commands.empty()) << failAfter;
    // The warning names the path and the system's text for EIO in the program's code page, and it
    // appears once per load.
    EXPECT_EQ(LogText(), "[WARNING] Can't read '" + dir.Path("t.txt") + "': " + Cp("ошибка ввода-вывода на диске") +
                             "...\n");
  }
}

TEST(TemplateLoad, KeepsBytesAsRead) {
  TempProgramDir dir;
  // The bytes are stored without conversion, and "{eof}" stays literal text.
  dir.Write("t.txt", Cp("код,Журнал\nwc|value:Поставщик{eof}\n"));
  Template tmpl;
  ASSERT_TRUE(tmpl.Load(dir.Path("t.txt")));
  EXPECT_EQ(tmpl.title, Cp("Журнал"));
  ASSERT_EQ(tmpl.commands.size(), 1u);
  EXPECT_EQ(tmpl.commands[0].arguments[0].values[0], Cp("Поставщик{eof}"));
}

TEST(CommandParse, RefusesWhatIsNoCommand) {
  // These are, in order: an empty line, a bare line feed, an empty name, a name in the wrong case,
  // a name with no bar, a space inside the name, and an unknown name.
  for (const char* line : {"", "\n", "|x:1", "WC|x:1", "wc\n", "w c|x:1", "wct|x:1"}) {
    Command command;
    EXPECT_FALSE(command.Parse(line)) << '"' << line << '"';
  }
  EXPECT_TRUE(Command::IsKnownName("wft"));
  EXPECT_FALSE(Command::IsKnownName("Wft"));
  EXPECT_FALSE(Command::IsKnownName(""));
}

TEST(CommandArguments, FirstOfANameCounts) {
  // x gives 1 because the first x wins over the later 5, X gives 7 because names are
  // case-sensitive, and y falls back because "abc" is no integer.
  Command command = MakeCommand("wc|x:1|x:5|X:7|y:abc|z:1:2");
  EXPECT_EQ(command.GetIntArgument("x", 9), 1);
  EXPECT_EQ(command.GetIntArgument("X", 9), 7);
  EXPECT_EQ(command.GetIntArgument("y", 9), 9);     // no integer
  EXPECT_EQ(command.GetIntArgument("dimy", -1), -1);  // absent
  EXPECT_EQ(command.FindArgument("x"), &command.arguments[0]);
  EXPECT_EQ(command.FindArgument("value"), nullptr);
}

TEST(ArgumentAccessors, ReadValuesWithDefaults) {
  Argument argument;
  // Fifteen values sit at indices 0 to 14, so index 15 is absent.
  ASSERT_TRUE(argument.Parse("v:0:false:1:true:yes:FALSE:00:-3:12ab: 7:7 :$1F:0x10:99999999999:2147483647"));
  EXPECT_EQ(argument.name, "v");
  struct BoolCase {
    unsigned index;
    bool expected;
  };
  // Each default is the opposite of the expected value, so the result must come from the value
  // itself; only "0" and "false" read as false, and "FALSE" and "00" read as true.
  for (BoolCase c : {BoolCase{0, false}, {1, false}, {2, true}, {3, true}, {4, true}, {5, true}, {6, true}})
    EXPECT_EQ(argument.GetBool(!c.expected, c.index), c.expected) << "index " << c.index;
  EXPECT_TRUE(argument.GetBool(true, 99));
  EXPECT_FALSE(argument.GetBool(false, 99));

  struct IntCase {
    unsigned index;
    int expected;
  };
  // "-3" parses, and " 7" parses despite its leading space. "12ab" and "7 " fall back to 42
  // because of trailing characters. "$1F" reads as hex 31 and "0x10" as 16. The overflowing
  // 99999999999 falls back, while 2147483647 fits.
  for (IntCase c : {IntCase{7, -3}, {8, 42}, {9, 7}, {10, 42}, {11, 31}, {12, 16}, {13, 42}, {14, 2147483647},
                    {15, 42}, {2, 1}})
    EXPECT_EQ(argument.GetInt(42, c.index), c.expected) << "index " << c.index;

  // GetString returns the raw text at the index, or the default when the index is absent.
  EXPECT_EQ(argument.GetString("d", 4), "yes");
  EXPECT_EQ(argument.GetString("d", 15), "d");
}

TEST(ArgumentParse, RefusesAFieldWithoutValues) {
  // A field needs at least one non-empty value after its name.
  for (const char* field : {"", "x", "x:", "x::", ":"}) {
    Argument argument;
    EXPECT_FALSE(argument.Parse(field)) << '"' << field << '"';
  }
}

}  // namespace
