// The Import page, which leads to the weekly page, and the import of a
// worksheet into the current week with its Yes/No/Cancel preview.
#include "app/import.h"

#include <iterator>

#include "desktop/screens.h"
#include "desktop/shell.h"

namespace ww::desktop {

// A time or payroll export waiting on the mapping page: the file, and the
// targets the person chose there.
struct PendingImport {
  std::string path;
  std::string bytes;
  ColumnChoices choices;
  std::vector<MappedColumn> columns;  // of the last plan that could be made
  std::string error;                  // why the last choices give no plan
};

// Imports the plan (replacing or keeping matching rows) and says how it went.
void importAsAnswered(const ImportPlan& plan, bool replace);

namespace {

// The targets a column's list offers: ignore, the export fields, the entry keys.
std::vector<std::string> columnTargets() {
  std::vector<std::string> out{std::string(kIgnoreColumn)};
  for (std::string_view f : kMappedFields) out.emplace_back(f);
  for (std::string_view k : allfields) out.emplace_back(k);
  return out;
}

// Columns the page has room for.
constexpr std::size_t kShownColumns = 16;

Result<ImportPlan> pendingPlan(PendingImport& p) {
  return planImport(*app().appStore, currentWeekIndex(), p.path, p.bytes, p.choices, &p.columns);
}

// Asks the preview's question and imports as answered.
void askAndImport(const ImportPlan& plan) {
  App& a = app();
  const int answer = a.ui->messageBox(a.hWindow, importPreviewText(plan), kImportPreviewCaption,
                                      kImportPreviewFlags);
  if (answer != kImportAnswerYes && answer != kImportAnswerNo) return;
  importAsAnswered(plan, answer == kImportAnswerYes);
}

}  // namespace

void renderImport() {
  page("Import Payroll Data",
       "Import a prepared CSV or Excel (.xlsx) payroll worksheet into the selected weekly "
       "payroll record");
  label("howto", "1. Create a project and a payroll week on the Weekly Payroll page.", 260, 190,
        920, 26);
  label("howto2", "2. Select the week and click Import CSV / Excel.", 260, 226, 920, 26);
  label("howto3", "3. The file must contain first_name, last_name and classification columns.",
        260, 262, 920, 26);
  label("howto4", "4. Imported rows are reviewed and can be replaced or amended in Excel.", 260,
        298, 920, 26);
  button(ID_WEEKS, "Open Weekly Payroll", 260, 360, 220, 40, true);
  label("importnote",
        "A sample import file is included in the ZIP under "
        "samples/Sample_Weekly_Payroll_Import.xlsx.",
        260, 430, 900, 40);
}

void importWeek() {
  App& a = app();
  Store& store = *a.appStore;
  if (Result<std::size_t> target = importTarget(store, currentWeekIndex()); !target) {
    popup(target.error().message);
    return;
  }
  Result<std::string> chosen = chooseFile({.save = false,
                                           .title = "Import Worksheet",
                                           .filter = kFilterImport,
                                           .extension = kImportDefaultExtension,
                                           .kind = FileKind::Worksheet,
                                           .suggestedName = {}});
  if (!chosen) return;
  // Never more than the readers accept: a huge file is refused, not loaded.
  Result<std::string> bytes = readWorksheetFile(pathFromText(*chosen));
  if (!bytes) {
    fail(bytes.error());
    return;
  }
  std::vector<MappedColumn> columns;
  Result<ImportPlan> plan = planImport(store, currentWeekIndex(), *chosen, *bytes, {}, &columns);
  if (!columns.empty()) {
    // An export: its columns' targets are shown, and can be changed, first.
    a.pendingImport = std::make_shared<PendingImport>(PendingImport{*chosen, std::move(*bytes), {}, columns, ""});
    go("importmap");
    return;
  }
  if (!plan) {
    // A file of another kind is the user's slip, not a failure.
    if (plan.error().message == kChooseWorksheet) popup(kChooseWorksheet);
    else fail(plan.error());
    return;
  }
  askAndImport(*plan);
}

void importAsAnswered(const ImportPlan& plan, bool replace) {
  App& a = app();
  Result<ImportDone> done = applyImport(*a.appStore, plan, replace);
  if (!done) {
    showFailure(done.error());
    return;
  }
  a.entrySelection = -1;
  a.pendingImport.reset();
  popup(importCompleteText(*done));
  if (a.currentPage == "importmap") go("weeks");
  else render();
}

void renderImportMapping() {
  App& a = app();
  if (!a.pendingImport) {
    page("Import Mapping", "No file is waiting to be imported.");
    button(ID_WEEKS, "Open Weekly Payroll", 260, 190, 220, 40, true);
    return;
  }
  PendingImport& p = *a.pendingImport;
  Result<ImportPlan> plan = pendingPlan(p);
  p.error = plan ? "" : plan.error().message;
  page("Import Mapping", "Choose what each column of " + pathText(pathFromText(p.path).filename()) +
                             " holds, then import; nothing is saved before that");
  label("maphead", "Column", 260, 180, 190, 22);
  label("mapfirst", "First value", 455, 180, 170, 22);
  label("maptarget", "Imported as", 630, 180, 200, 22);
  const std::vector<std::string> targets = columnTargets();
  for (std::size_t i = 0; i < p.columns.size() && i < kShownColumns; ++i) {
    const MappedColumn& c = p.columns[i];
    const int y = 208 + static_cast<int>(i) * 34;
    const std::string n = std::to_string(i);
    label("mapcol" + n, c.header, 260, y + 4, 190, 24);
    label("mapval" + n, c.firstValue, 455, y + 4, 170, 24);
    Handle box = combo("map" + n, 0, 630, y, 200, 300);
    int selected = 0;
    for (std::size_t t = 0; t < targets.size(); ++t) {
      addList(box, targets[t], true);
      if (targets[t] == c.target) selected = static_cast<int>(t);
    }
    setSel(box, selected, true);
  }
  std::string summary;
  if (plan) {
    summary = std::string("Rows in file: ") + std::to_string(plan->rowsInFile) +
              "\r\nNew workers/classifications: " + std::to_string(plan->newRows()) +
              "\r\nExisting matches: " + std::to_string(plan->existingMatches());
    if (plan->mapped)
      for (const std::string& line : mappedSummary(*plan->mapped, 12)) summary += "\r\n" + line;
  } else {
    summary = "Cannot import with these columns:\r\n" + p.error;
  }
  label("mapsummary", summary, 850, 180, 420, 560);
  button(ID_MAPUPDATE, "Update Preview", 260, 760, 200, 40, true);
  button(ID_MAPREPLACE, "Import, Replace Matching", 470, 760, 250, 40, true);
  button(ID_MAPKEEP, "Import, Keep Existing", 730, 760, 230, 40, true);
  button(ID_MAPCANCEL, "Cancel", 970, 760, 140, 40, true);
}

void importMappingCommand(int id) {
  App& a = app();
  if (!a.pendingImport || id == ID_MAPCANCEL) {
    a.pendingImport.reset();
    go("weeks");
    return;
  }
  PendingImport& p = *a.pendingImport;
  // Every shown column's target, as chosen in its list.
  const std::vector<std::string> targets = columnTargets();
  ColumnChoices choices;
  for (std::size_t i = 0; i < p.columns.size(); ++i) {
    std::string target = p.columns[i].target;
    if (Handle box = i < kShownColumns ? ctlOf("map" + std::to_string(i)) : 0) {
      const std::intptr_t sel = a.ui->getCurSel(box, true);
      if (sel >= 0 && static_cast<std::size_t>(sel) < targets.size()) target = targets[static_cast<std::size_t>(sel)];
    }
    choices.emplace_back(p.columns[i].header, target);
  }
  p.choices = std::move(choices);
  if (id == ID_MAPUPDATE) {
    render();
    return;
  }
  Result<ImportPlan> plan = pendingPlan(p);
  if (!plan) {
    fail(plan.error());
    render();
    return;
  }
  importAsAnswered(*plan, id == ID_MAPREPLACE);
}

}  // namespace ww::desktop
