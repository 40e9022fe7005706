/*
 * A fixed-size dialog with one button that opens a CSV results file through a file dialog. While
 * the file is processed, the button is swapped for a loading label and gauge. ctrOpenClick runs
 * ReadFile, StartExcel, FillReport and ShowExcel in that order and restores the idle look whether
 * they return or throw. The provider name and dictionary come from Settings when the form is
 * built.
 */
#include "ui/MainForm.h"

#include "logger/Logger.h"
#include "platform/MessageBox.h"
#include "platform/ProgramText.h"
#include "platform/TextFile.h"
#include "platform/automation/ProgIds.h"
#include "settings/Settings.h"
#include "ui/FileReadMessages.h"

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(TComponent* Owner) : TForm(Owner) {
  SetCaption("Kelvarn: KD-VORANEX");
  SetBorderStyle(bsDialog);
  SetBorderIcons(biSystemMenu);
  SetClientWidth(486);
  SetClientHeight(295);

  GroupBox1 = new TGroupBox(this);
  GroupBox1->SetParent(this);
  GroupBox1->SetBounds(8, 8, 473, 281);

  Memo1 = new TMemo(this);
  Memo1->SetParent(GroupBox1);
  Memo1->SetBounds(40, 16, 393, 153);
  Memo1->SetAlignment(taCenter);
  Memo1->SetColor(clBtnFace);
  Memo1->SetFont(-19, true);
  Memo1->SetText(AnsiText(
      "Kelvarn\r\n"
      "Входной контроль молока\r\n"
      "на наличие антибиотиков\r\n"
      "Разработка: проект Kelvarn\r\n"
      "Адрес: не указан\r\n"
      "Телефон: не указан"));

  ctrOpen = new TButton(this);
  ctrOpen->SetParent(GroupBox1);
  // The label and gauge sit inside the button's rectangle; ShowBusy and ShowIdle keep only one of
  // the two visible.
  ctrOpen->SetBounds(40, 176, 393, 97);
  ctrOpen->SetFont(-13, true);
  ctrOpen->SetCaption(AnsiText("Открыть файл результатов"));
  ctrOpen->OnClick = Closure(this, &TMainForm::ctrOpenClick);

  ctrLoadingLbl = new TLabel(this);
  ctrLoadingLbl->SetParent(GroupBox1);
  ctrLoadingLbl->SetBounds(40, 184, 393, 33);
  ctrLoadingLbl->SetAlignment(taCenter);
  ctrLoadingLbl->SetFont(-16, true);
  ctrLoadingLbl->SetCaption(AnsiText("Загрузка..."));
  ctrLoadingLbl->Hide();

  ctrLoading = new TCGauge(this);
  ctrLoading->SetParent(GroupBox1);
  ctrLoading->SetBounds(40, 216, 393, 49);
  ctrLoading->Hide();

  ctrOpenFile = new TOpenDialog(this);
  ctrOpenFile->SetFilter("CSV|*.csv");

  LoadName();
  LoadDictionary();
}

// The same files and rules as the program's configuration.
void TMainForm::LoadName() {
  // A temporary Settings reads only the name, and only that field is kept.
  Settings files;
  files.LoadName();
  name = files.name;
}

void TMainForm::LoadDictionary() {
  Settings files;
  files.LoadDictionary();
  dictionary = files.dictionary;
}

void TMainForm::ctrOpenClick(TObject*) {
  if (!ctrOpenFile->Execute()) return;
  ShowBusy();
  try {
    // Cleared before each read, so a second file replaces the first file's records rather than
    // adding to them.
    records.clear();
    ReadFile(ctrOpenFile->FileName());
    StartExcel();
    FillReport();
    ShowExcel();
  } catch (...) {
    // A workbook that cannot be shown goes to the exception box; the busy display goes.
    ShowIdle();
    throw;
  }
  ShowIdle();
}

void TMainForm::ShowBusy() {
  ctrOpen->Hide();
  ctrLoading->Show();
  ctrLoadingLbl->Show();
  // Minimum, maximum and progress are all reset to 0 before each load.
  ctrLoading->SetMinValue(0);
  ctrLoading->SetMaxValue(0);
  ctrLoading->SetProgress(0);
}

void TMainForm::ReadFile(const AnsiString& path) {
  TextFile file;
  if (file.Open(path)) {
    AnsiString line;
    bool header = true;
    // The first line read is the header and is skipped, and each later line goes to ParseLine;
    // 2048 is the limit passed to ReadLine.
    while (file.ReadLine(line, 2048)) {
      if (header) {
        header = false;
        continue;
      }
      ParseLine(line);
    }
  }
  // Checked after the loop whether or not Open succeeded, so a failed open and a read that fails
  // part-way both log and throw the same results-file message; ctrOpenClick rethrows it after
  // restoring the idle look.
  if (file.Error() != 0) {
    LogFileNotRead(path, file.Error());
    throw Exception(ResultsFileNotReadMessage(path, file.Error()));
  }
}

void TMainForm::ParseLine(const AnsiString&) {}

void TMainForm::StartExcel() {
  try {
    // Uses a running instance if one is found and otherwise creates one; if both fail, a box is
    // shown and app keeps its previous value.
    app = GetActiveObject("Excel.Application");
  } catch (...) {
    try {
      app = CreateObject("Excel.Application");
    } catch (...) {
      MessageBoxA(nullptr, "Can't setup excel application", "Error", MB_OK | MB_ICONERROR);
    }
  }
  // Adds a workbook and takes worksheet 1 into sheet. A failure shows a box instead of throwing,
  // so ctrOpenClick carries on to ShowExcel.
  try {
    app.GetProperty("WorkBooks").CallMethod("add");
    sheet = app.GetProperty("WorkSheets", 1);
  } catch (...) {
    MessageBoxA(nullptr, "Can't run excel application", "Error", MB_OK | MB_ICONERROR);
  }
}

void TMainForm::FillReport() {}

void TMainForm::ShowExcel() {
  // The application is made visible only when an automation object was obtained.
  if (!app.IsEmpty()) app.SetProperty("Visible", true);
}

void TMainForm::ShowIdle() {
  ctrOpen->Show();
  ctrLoading->Hide();
  ctrLoadingLbl->Hide();
}
