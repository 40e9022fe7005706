// Code pages whose iconv converters cannot be opened, as on a system where their modules are
// missing or unreadable. A program of its own: iconv reads its list of modules once, when it
// opens its first converter, and here that list names a module that is not there for CP1251,
// CP866 and KOI8-R.

#include <gtest/gtest.h>
#include <iconv.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "data/ReportData.h"
#include "platform/CodePages.h"
#include "platform/ProgramText.h"
#include "platform/System.h"
#include "strings/Strings.h"
#include "support/ProgramFixture.h"

namespace fs = std::filesystem;

namespace {

class MissingModules : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kelvarn-gconv-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::ofstream list(folder_ / "gconv-modules");
    for (const char* name : {"CP1251//", "CP866//", "KOI8-R//"})
      list << "module " << name << " INTERNAL missing-module 1\n"
           << "module INTERNAL " << name << " missing-module 1\n";
    ASSERT_TRUE(list.good());
    setenv("GCONV_PATH", folder_.c_str(), 1);
  }
  void TearDown() override { fs::remove_all(folder_); }

 private:
  fs::path folder_;
};

const auto* const kMissingModules = ::testing::AddGlobalTestEnvironment(new MissingModules);

// True when iconv itself cannot open the converter: the test stands on that.
bool Unavailable(const char* name) {
  iconv_t cd = iconv_open("UTF-16LE", name);
  if (cd == reinterpret_cast<iconv_t>(-1)) return true;
  iconv_close(cd);
  return false;
}

}  // namespace

TEST(ConverterFault, TheProgramsOwnCodePageNeedsNoModule) {
  ASSERT_TRUE(Unavailable("CP1251"));
  // Every text of the program goes through 1251: its words, the paths and the log.
  EXPECT_EQ(Utf8ToAnsi("Позитив"), "\xCF\xEE\xE7\xE8\xF2\xE8\xE2");
  EXPECT_EQ(AnsiText("Файл"), "\xD4\xE0\xE9\xEB");
  EXPECT_EQ(AnsiToUtf8("\xCF\xEE\xE7\xE8\xF2\xE8\xE2"), "Позитив");
  EXPECT_EQ(FromSystemPath("/tmp/Отчёт.csv"), "/tmp/\xCE\xF2\xF7\xB8\xF2.csv");
  EXPECT_EQ(WideToAnsi(u"№ ё"), "\xB9 \xB8");
}

TEST(ConverterFault, ACodePageWithoutItsConverterConvertsAsOneTheTableLacksAndIsToldOnce) {
  ASSERT_TRUE(Unavailable("CP866"));
  std::vector<ConverterFault> told;
  SetConverterFaultHandler([&told](const ConverterFault& fault) {
    told.push_back(fault);
    SetLastError(ERROR_SUCCESS);  // as a handler that converts the text it logs would
  });
  for (unsigned cp : {866u, 1251u, 4242u}) {
    char16_t wide[8];
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(cp, 0, "abc", 3, wide, 8), 0) << cp;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << cp;
    EXPECT_EQ(ToWide("abc", static_cast<int>(cp)), u"") << cp;
    EXPECT_FALSE(IsCodePageKnown(cp)) << cp;
    EXPECT_FALSE(SingleByteToAnsi(cp, 0, "abc")) << cp;
    char bytes[8];
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(cp, 0, u"abc", 3, bytes, 8), 0) << cp;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << cp;
  }
  SetConverterFaultHandler({});
  ASSERT_EQ(told.size(), 2u) << "one for each converter, whichever way and however often it is asked for";
  EXPECT_EQ(told[0].codePage, 866u);
  EXPECT_EQ(told[0].converter, "CP866");
  EXPECT_NE(told[0].error, 0);
  EXPECT_EQ(told[1].converter, "CP1251");
  EXPECT_EQ(Utf8ToUtf16("ok"), u"ok") << "UTF-8 has no module to miss";
}

class ConverterFaultLog : public ProgramFixture {};

TEST_F(ConverterFaultLog, AResultsFileInACodePageWithoutItsConverterIsReadAndTheLogNamesItOnce) {
  ASSERT_TRUE(Unavailable("KOI8-R"));
  dir.Write("settings.txt", "cp=20866,65001\nPositive\nNegative\n{num},N,60\n{id},0,{provider},1,{time},2,{ename},5\n");
  Settings settings;
  settings.Load();
  dir.Write("results.csv", "header\n"
                           "1,Ферма,10:00,,,TCS,Negative,0.1\n"
                           "2,Ферма,11:00,,,TCS,Negative,0.1\n");
  for (int load = 0; load < 2; ++load) {
    ReportData data(settings);
    ASSERT_TRUE(data.Load(dir.Path("results.csv")));
    ASSERT_EQ(data.records.size(), 2u);
    EXPECT_EQ(data.records.begin()->second.provider, Utf8ToAnsi("Ферма")) << "read under the next code page";
  }
  const std::string log = LogText();
  const std::string told = "[WARNING] Can't open converter of cp: 20866 (KOI8-R): ";
  const std::size_t at = log.find(told);
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.find(told, at + 1), std::string::npos) << "once in the run";
  EXPECT_EQ(log.find("[WARNING] MultiByteToWideChar error: ERROR_INVALID_PARAMETER with cp: 20866 for '1,"),
            log.find('\n', at) + 1)
      << "told at the first line that asked for it, as a code page the system lacks is";
}
