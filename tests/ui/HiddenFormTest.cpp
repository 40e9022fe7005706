/*
 * Tests the hidden main form: its constructor loads the laboratory name and the code dictionary,
 * and its open button hands a chosen results file to a spreadsheet. The spreadsheet is a recording
 * automation object that counts the instances made and logs each call. Each test writes its files
 * before calling Make, because the form reads them while it is created. The open dialog's answer
 * is queued before each click, and the answered message boxes show what the user was told.
 */
#include <cerrno>

#include "UiTest.h"
#include "excel/RecordingAutomation.h"
#include "platform/automation/ProgIds.h"
#include "support/FailingReads.h"
#include "ui/MainForm.h"

namespace {

class HiddenFormTest : public UiTest {
 protected:
  // CreateForm fills the global MainForm, and Make returns it.
  TMainForm* Make() {
    Application->CreateForm(MainForm);
    return MainForm;
  }
};

}  // namespace

TEST_F(HiddenFormTest, ItsConstructorReadsTheNameAndTheDictionary) {
  dir.Write("name.txt", Cp("Лаборатория\nвторая строка\n"));
  dir.Write("dictionary.txt", Cp("P01,Ферма\n"
                                 "P02\n"
                                 "P01,Другая ферма\n"
                                 "P03,,лишнее\n"
                                 "\n"
                                 "P04,Хозяйство,поле,ещё\n"));
  TMainForm* form = Make();
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(form->isVisible());
  // Only the first line of name.txt is kept, with its line feed.
  EXPECT_EQ(form->GetName(), Cp("Лаборатория\n"));
  // From the six dictionary lines, P02 (no comma) and the blank line give no entry, and the second
  // P01 leaves the first name in place. P03's empty second field maps to "", and P04 keeps only
  // its second field.
  const std::map<AnsiString, AnsiString> expected = {{"P01", Cp("Ферма")}, {"P03", ""}, {"P04", Cp("Хозяйство")}};
  EXPECT_EQ(form->GetDictionary(), expected);
  EXPECT_TRUE(form->App().IsEmpty());
  EXPECT_TRUE(form->Sheet().IsEmpty());
  EXPECT_FALSE(form->ctrLoading->Visible());
  EXPECT_FALSE(form->ctrLoadingLbl->Visible());
  EXPECT_EQ(form->ClientWidth(), 486);
  EXPECT_EQ(form->ClientHeight(), 295);
}

TEST_F(HiddenFormTest, WithoutItsFilesItsMembersStayEmpty) {
  TMainForm* form = Make();
  EXPECT_EQ(form->GetName(), "");
  EXPECT_TRUE(form->GetDictionary().empty());
}

TEST_F(HiddenFormTest, ItsButtonReusesARunningSpreadsheetOrStartsOne) {
  RecordingExcel excel;
  TMainForm* form = Make();
  const std::string path = WriteThreeSamples();
  SetNextOpenDialogFileName(path);
  form->ctrOpen->click();
  EXPECT_EQ(excel.Log().created, 1);
  EXPECT_EQ(excel.Take(), (std::vector<std::string>{"get app.WorkBooks", "call app.WorkBooks.add",
                                                    "get app.WorkSheets(1)", "set app.Visible = true"}));
  EXPECT_TRUE(form->App().IsObject());
  EXPECT_TRUE(form->ctrOpen->Visible());
  EXPECT_FALSE(form->ctrLoading->Visible());

  // Its own instance is still alive: the next click adds its workbook there.
  SetNextOpenDialogFileName(path);
  form->ctrOpen->click();
  // Still 1: the instance from the first click is reused.
  EXPECT_EQ(excel.Log().created, 1);
  EXPECT_TRUE(AnsweredMessageBoxes().empty());

  // A cancelled dialog starts no spreadsheet.
  SetNextOpenDialogCancel();
  form->ctrOpen->click();
  EXPECT_EQ(excel.Log().created, 1);
}

TEST_F(HiddenFormTest, WithoutASpreadsheetItsButtonSaysSoTwice) {
  RecordingExcel excel;
  // An empty registration leaves nothing to create, so both errors show, in this order.
  RegisterProgId("Excel.Application", {});
  TMainForm* form = Make();
  SetNextOpenDialogFileName(WriteThreeSamples());
  form->ctrOpen->click();
  ASSERT_EQ(AnsweredTexts(), (std::vector<AnsiString>{"Can't setup excel application", "Can't run excel application"}));
  for (const MessageBoxCall& box : AnsweredMessageBoxes()) {
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.type, MB_OK | MB_ICONERROR);
  }
  EXPECT_TRUE(form->App().IsEmpty());
  EXPECT_TRUE(form->ctrOpen->Visible());
  EXPECT_FALSE(form->ctrLoading->Visible());
  EXPECT_FALSE(form->ctrLoadingLbl->Visible());
}

TEST_F(HiddenFormTest, ItsButtonSaysWhenTheFileCannotBeReadWholeAndStartsNoSpreadsheet) {
  RecordingExcel excel;
  TMainForm* form = Make();
  const std::string path = WriteThreeSamples();
  // Reads of this file fail with EIO after 100 bytes while failing lives. A created count of 0
  // shows that the error is told before any spreadsheet starts.
  FailingReads failing(path, 100, EIO);
  SetNextOpenDialogFileName(path);
  form->ctrOpen->click();
  ASSERT_EQ(AnsweredMessageBoxes().size(), 1u);
  const MessageBoxCall& box = AnsweredMessageBoxes().front();
  EXPECT_EQ(box.text, Cp("Не удалось прочитать файл результатов\n«") + FromSystemPath(path) +
                          Cp("»: ошибка ввода-вывода на диске.\nФайл не открыт: проверьте его и откройте снова."));
  EXPECT_EQ(box.type, MB_OK | MB_ICONERROR);
  EXPECT_EQ(excel.Log().created, 0);
  EXPECT_TRUE(form->App().IsEmpty());
  EXPECT_TRUE(form->ctrOpen->Visible());
  EXPECT_FALSE(form->ctrLoading->Visible());
}
