// The one guard of typed values: each form page remembers what its boxes
// showed when it was built, and leaving it with a box changed asks "Save
// changes to ...?" first. The Timesheet's grid goes through the same entry.
#include <algorithm>
#include <array>

#include "app/guards.h"
#include "desktop/screens.h"
#include "desktop/shell.h"

namespace ww::desktop {

namespace {

struct PageGuard {
  std::string_view page;
  FormKind kind;
  bool (*isNew)();
  bool (*save)();
};

constexpr std::array<PageGuard, 6> kGuards = {{
    {"projects", FormKind::Project, [] { return app().projectNew || app().projSelection < 0; }, saveProject},
    {"employees", FormKind::Employee, [] { return app().employeeNew || app().empSelection < 0; }, saveEmployee},
    {"weeks", FormKind::Week, [] { return currentWeekIndex() < 0; }, saveWeek},
    {"contact", FormKind::Official, [] { return false; }, saveWeekContact},
    {"worker", FormKind::Worker, [] { return false; }, [] { return saveWorkerDetails(true); }},
    {"rates", FormKind::Rate, [] { return app().rateSelection < 0; }, saveRate},
}};

// Commands that keep the page's form as typed: its saves, the worker
// page's tabs and the Back of the worker and official pages (which save
// quietly), About, the data folder, and the deletes of the record shown,
// which ask their own question. An empty page: on every page.
struct KeepForm {
  int id;
  std::string_view page;
};
constexpr std::array<KeepForm, 23> kKeepForm = {{
    {ID_SAVEPROJECT, ""},   {ID_SAVEEMPLOYEE, ""},  {ID_SAVEWEEK, ""},      {ID_SAVEDETAIL, ""},
    {ID_SAVEENTRY, ""},     {ID_SAVECONTACT, ""},   {ID_SAVERATE, ""},      {ID_SAVEHOURS, ""},
    {ID_TIMESHEETGRID, ""}, {ID_TOOL_SAVE, ""},     {ID_ABOUT, ""},         {ID_OPENFOLDER, ""},
    {ID_TABHOURS, ""},      {ID_TABPAY, ""},        {ID_TABFRINGE, ""},     {ID_BACKWEEK, "worker"},
    {ID_BACKWEEK, "contact"}, {ID_DELETEWEEK, ""},  {ID_DELETEPROJECT, ""}, {ID_DELETEEMPLOYEE, ""},
    // The Timesheet's views and its copied amounts keep what is typed in both.
    {ID_TIMESHEETHOURS, ""}, {ID_TIMESHEETPAY, ""}, {ID_COPYLASTPAY, ""},
}};

const PageGuard* guardOf(std::string_view page) {
  for (const PageGuard& g : kGuards)
    if (g.page == page) return &g;
  return nullptr;
}

}  // namespace

FormValues shownBoxes() {
  App& a = app();
  FormValues values;
  for (const std::string& key : a.formKeys) {
    const Handle box = ctlOf(key);
    if (box == 0) continue;
    values[key] = a.formCombos.contains(key) ? std::to_string(sel(box, "combo")) : txt(box);
  }
  return values;
}

void rememberShownForm() { app().shownForm = shownBoxes(); }

void rememberShownBox(std::string_view key) {
  App& a = app();
  if (Handle box = ctlOf(key); box != 0) a.shownForm[std::string(key)] = txt(box);
}

std::optional<int> saveTarget(FormKind kind, int index, const FormValues& typed) {
  App& a = app();
  if (index < 0) return index;
  const std::optional<ReplaceQuestion> q = replaceQuestion(kind, a.shownForm, typed);
  if (!q) return index;
  const int answer = a.ui->messageBox(a.hWindow, q->text, kReplaceCaption, MB_YESNOCANCEL_Q);
  return replaceTarget(answer == IDYES  ? ReplaceChoice::Replace
                       : answer == IDNO ? ReplaceChoice::SaveNew
                                        : ReplaceChoice::Cancel,
                       index);
}

void editingLine(std::string_view key, FormKind kind, bool isNew, int x, int y, int w) {
  richLabel(key, ww::editingLine(kind, isNew, recordName(kind, shownBoxes())), x, y, w, 22, "section");
}

bool commandKeepsForm(int id) {
  const std::string& page = app().currentPage;
  return std::ranges::any_of(kKeepForm, [&](const KeepForm& k) { return k.id == id && (k.page.empty() || k.page == page); });
}

std::string_view commandReads(int id) {
  // The weekly form's project list says which project a new week is for.
  return id == ID_NEWWEEK || id == ID_TOOL_NEW ? "project" : "";
}

bool leavePage(std::string_view argument) {
  App& a = app();
  if (a.currentPage == "timesheet") return leaveTimesheet();
  const PageGuard* g = guardOf(a.currentPage);
  FormValues now = shownBoxes();
  if (auto it = a.shownForm.find(argument); it != a.shownForm.end()) now[it->first] = it->second;
  if (!g || !formChanged(a.shownForm, now)) return true;
  const std::string subject = changesSubject(g->kind, g->isNew(), recordName(g->kind, a.shownForm));
  const int answer = a.ui->messageBox(a.hWindow, saveChangesQuestion(subject), kSaveChangesCaption, MB_YESNOCANCEL_Q);
  if (answer == IDNO) {
    // Dropped: the page shows the record as stored again.
    render();
    return true;
  }
  if (answer != IDYES) return false;
  // A refused save keeps the page, with its box and its message.
  return g->save();
}

}  // namespace ww::desktop
