/*
 * Builds the main MDI frame in code, loads templates and settings in FormCreate, and keeps three
 * views of the open results files in step: the dataForms list, the tab bar and the second status
 * panel. Opening a file runs the dialog, compares the path with the open windows' captions, loads
 * a ReportData and then adds a new maximised data window. Tab i names dataForms[i] because
 * UpdateTabs rebuilds the tabs from the list after each add and remove. Data windows call
 * SelectChild when activated and RemoveChild when closed. Template and settings files that could
 * not be read are collected and reported in one warning at start-up.
 */
#include "ui/MDIMainForm.h"

#include <QMdiArea>
#include <algorithm>

#include "logger/Logger.h"
#include "platform/Directory.h"
#include "platform/ProgramText.h"
#include "ui/AboutForm.h"
#include "ui/DataForm.h"
#include "ui/FileReadMessages.h"

// Starts null; nothing in this file assigns it.
TfrmMDIMainForm* frmMDIMainForm = nullptr;

namespace {

// Makes a menu item owned by owner, with its caption converted from the UTF-8 literal. An empty
// shortCut string leaves the item without a shortcut, and separators and submenu heads pass an
// empty handler.
TMenuItem* MenuItem(TComponent* owner, const char* utf8Caption, const char* shortCut, TNotifyEvent onClick) {
  auto* item = new TMenuItem(owner);
  item->SetCaption(AnsiText(utf8Caption));
  if (*shortCut != '\0') item->SetShortCut(shortCut);
  item->OnClick = std::move(onClick);
  return item;
}

}  // namespace

// Builds every control by hand and then assembles the menu. The tab bar starts hidden and Print
// starts disabled because no data window exists yet; UpdateTabs turns both on with the first
// window.
TfrmMDIMainForm::TfrmMDIMainForm(TComponent* Owner) : TForm(Owner, fsMDIForm) {
  SetCaption(AnsiText("Kelvarn — входной контроль молока на антибиотики"));
  SetPosition(poScreenCenter);
  SetBounds(0, 0, 965, 571);

  ctrMainMenu = new TMainMenu(this);
  mnFile = MenuItem(this, "&Файл", "", {});
  mnHelp = MenuItem(this, "&Помощь", "", {});
  mnAbout = MenuItem(this, "&О программе...", "Ctrl+A", Closure(this, &TfrmMDIMainForm::mnAboutClick));
  mnExit = MenuItem(this, "&Выход", "Ctrl+Q", Closure(this, &TfrmMDIMainForm::mnExitClick));
  N1 = MenuItem(this, "-", "", {});
  mnOpen = MenuItem(this, "&Открыть документ...", "Ctrl+O", Closure(this, &TfrmMDIMainForm::mnOpenClick));

  ctrTabs = new TTabControl(this);
  ctrTabs->SetParent(this);
  ctrTabs->SetHeight(24);
  ctrTabs->SetAlign(alTop);
  ctrTabs->Hide();
  ctrTabs->OnChange = Closure(this, &TfrmMDIMainForm::ctrTabsChange);

  ctrStatus = new TStatusBar(this);
  ctrStatus->SetParent(this);
  ctrStatus->SetHeight(19);
  // Panel 0 shows the settings name and panel 1 the caption of the selected data window.
  ctrStatus->Panels->Add()->SetWidth(200);
  ctrStatus->Panels->Add()->SetWidth(50);

  ctrOpenFile = new TOpenDialog(this);
  ctrOpenFile->SetFilter("CSV|*.csv");

  mnPrintAll = MenuItem(this, "&Печать...", "Ctrl+P", Closure(this, &TfrmMDIMainForm::mnPrintAllClick));
  mnPrintAll->SetEnabled(false);
  N2 = MenuItem(this, "-", "", {});

  ctrMainMenu->Items->Add(mnFile);
  ctrMainMenu->Items->Add(mnHelp);
  // File menu order: Open, separator, Print, separator, Exit.
  for (TMenuItem* item : {mnOpen, N2, mnPrintAll, N1, mnExit}) mnFile->Add(item);
  mnHelp->Add(mnAbout);
  SetMenu(ctrMainMenu);
  // However small the user makes it, a maximised data window shows its bottom panel whole.
  const int mdiFrame = 2 * MdiArea()->frameWidth();
  // Example: with a 1-pixel MDI frame, mdiFrame is 2, so the minimum client width is the data
  // window's minimum plus 2, and the height also adds the tab bar's 24 and the status bar's 19.
  SetMinClientSize(TfrmDataForm::kMinClientWidth + mdiFrame,
                   ctrTabs->Height() + TfrmDataForm::kMinClientHeight + mdiFrame + ctrStatus->Height());

  OnCreate = Closure(this, &TfrmMDIMainForm::FormCreate);

  Log("start application", 0);
}

TfrmMDIMainForm::~TfrmMDIMainForm() {
  // The members go before the layer frees the data windows: nothing may reach them then.
  BeginDestroy();
}

// Templates load before settings. Localize runs after the settings load because the captions come
// from them, and each current caption serves as the fallback.
void TfrmMDIMainForm::FormCreate(TObject*) {
  LoadTemplates();
  settings.Load();
  Localize();
  ctrStatus->Panels->Items(0)->SetText(settings.GetName());
  // Once, for every file that was there but could not be read whole and so is not used.
  std::vector<UnreadFile> unread = unreadTemplates;
  unread.insert(unread.end(), settings.UnreadFiles().begin(), settings.UnreadFiles().end());
  // Template failures come first in the warning, then settings files; a single file gets the
  // singular wording.
  if (!unread.empty()) MessageBoxA(nullptr, FilesNotReadMessage(unread), Application->Title(), MB_OK | MB_ICONWARNING);
}

void TfrmMDIMainForm::LoadTemplates() {
  // Templates are the *.txt files in the templates folder next to the program, tried in listing
  // order.
  const AnsiString folder = GetProgramDir() + "templates/";
  for (const AnsiString& name : ListFiles(folder + "*.txt")) AddTemplate(folder + name);
}

std::vector<AnsiString> TfrmMDIMainForm::ListFiles(const AnsiString& pattern) {
  std::vector<AnsiString> names;
  // Directory entries are dropped, so a folder whose name matches *.txt is not loaded as a
  // template.
  for (const DirectoryEntry& entry : ListDirectory(pattern))
    if (!entry.directory) names.push_back(entry.name);
  return names;
}

bool TfrmMDIMainForm::AddTemplate(const AnsiString& path) {
  Template loaded;
  if (!loaded.Load(path)) {
    // Only a failed Load with a nonzero ReadError is kept for the start-up warning. A failure
    // whose error is zero is dropped without any message.
    if (loaded.ReadError() != 0) unreadTemplates.push_back({path, loaded.ReadError()});
    return false;
  }
  // Added only after a successful load, so templates never holds an entry whose Load failed.
  templates.push_back(std::move(loaded));
  return true;
}

void TfrmMDIMainForm::Localize() {
  SetCaption(settings.GetLocalizedText("popup.main.caption", Caption()));
  const std::pair<TMenuItem*, const char*> items[] = {
      {mnFile, "menu.file"},          {mnHelp, "menu.help"},          {mnOpen, "menu.file.open"},
      {mnPrintAll, "menu.file.print"}, {mnExit, "menu.file.exit"}, {mnAbout, "menu.help.about"},
  };
  // Each item's caption is replaced by the settings' text for its key, with the current caption
  // passed as the fallback.
  for (const auto& [item, key] : items) item->SetCaption(settings.GetLocalizedText(key, item->Caption()));
}

void TfrmMDIMainForm::UpdateTabs() {
  ctrTabs->Tabs->Clear();
  for (TfrmDataForm* form : dataForms) ctrTabs->Tabs->Add(form->tabTitle);
  // The tab bar shows only while at least one data window is listed, and Print follows that
  // visibility, so Print is enabled exactly when there is a window to print.
  ctrTabs->SetVisible(ctrTabs->Tabs->Count() >= 1);
  mnPrintAll->SetEnabled(ctrTabs->Visible());
}

void TfrmMDIMainForm::SelectChild(TfrmDataForm* form) {
  auto found = std::find(dataForms.begin(), dataForms.end(), form);
  if (found == dataForms.end()) return;
  // The window's position in dataForms equals its tab index because the tabs mirror the list.
  const int index = static_cast<int>(found - dataForms.begin());
  // Activates the window, whose activation handler comes back here with it.
  form->BringToFront();
  ctrTabs->SetTabIndex(index);
  ctrStatus->Panels->Items(1)->SetText(form->Caption());
}

void TfrmMDIMainForm::RemoveChild(TfrmDataForm* form) {
  auto found = std::find(dataForms.begin(), dataForms.end(), form);
  if (found == dataForms.end()) return;
  // Only the pointer leaves the list; the window itself is not freed here.
  dataForms.erase(found);
  UpdateTabs();
}

void TfrmMDIMainForm::ctrTabsChange(TObject*) {
  const int index = ctrTabs->TabIndex();
  // TabIndex may be -1 or out of step with the list; any index outside the list is ignored.
  if (index < 0 || index >= static_cast<int>(dataForms.size())) return;
  TfrmDataForm* form = dataForms[static_cast<size_t>(index)];
  form->BringToFront();
  ctrStatus->Panels->Items(1)->SetText(form->Caption());
}

void TfrmMDIMainForm::mnOpenClick(TObject*) {
  if (!ctrOpenFile->Execute()) return;
  const AnsiString path = ctrOpenFile->FileName();
  // A path equal to an open window's caption only brings that window forward, so the same file is
  // not loaded twice.
  if (TfrmDataForm* open = FindChild(path)) {
    SelectChild(open);
    return;
  }
  // Held for the rest of the function, over both the load and the window creation.
  TBusyCursor busy;
  Log("open report", 0);
  ReportData data(settings);
  // Three outcomes: a successful load opens a window, a failure with an errno shows an error box
  // naming the file and its cause, and a failure with zero error shows nothing.
  if (data.Load(path))
    OpenChild(std::move(data));
  else if (data.ReadError() != 0)
    MessageBoxA(nullptr, ResultsFileNotReadMessage(path, data.ReadError()), Application->Title(), MB_OK | MB_ICONERROR);
}

TfrmDataForm* TfrmMDIMainForm::FindChild(const AnsiString& path) {
  for (TfrmDataForm* form : dataForms)
    if (form->Caption() == path) return form;
  return nullptr;
}

void TfrmMDIMainForm::OpenChild(ReportData data) {
  // Gives the window the template list and moves the loaded data into it.
  auto* form = NewForm<TfrmDataForm>(this, templates, std::move(data));
  form->SetWindowState(wsMaximized);
  form->Show();
  // Its activation came before it was listed and found nothing: its tab is selected here.
  dataForms.push_back(form);
  UpdateTabs();
  // The new window is last in dataForms, so its tab is the last one.
  ctrTabs->SetTabIndex(ctrTabs->Tabs->Count() - 1);
  ctrStatus->Panels->Items(1)->SetText(form->Caption());
}

void TfrmMDIMainForm::mnAboutClick(TObject*) {
  // Nothing happens while the about form does not exist.
  if (frmAboutForm == nullptr) return;
  frmAboutForm->SetSettings(settings);
  frmAboutForm->ShowModal();
}

void TfrmMDIMainForm::mnPrintAllClick(TObject*) {
  const int index = ctrTabs->TabIndex();
  // Print acts on the window of the selected tab and asks it for template 0, the first one loaded.
  if (index < 0 || index >= static_cast<int>(dataForms.size())) return;
  dataForms[static_cast<size_t>(index)]->PrintTemplate(0);
}

void TfrmMDIMainForm::mnExitClick(TObject*) { Close(); }
