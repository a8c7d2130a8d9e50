// The Wage Rates page of the project selected on the Projects page: its
// wage determination rate table, rows changed by hand, and the import of a
// WD text, CSV or XLSX file with its Yes/No preview.
#include <array>

#include "app/rates.h"
#include "desktop/screens.h"
#include "desktop/shell.h"
#include "payroll/wage_rates.h"

namespace ww::desktop {

namespace {

// Shows and edits the rate table of the project selected on the Projects page, and fills it from a
// wage determination file. ratesPageProject checks that selection, and the opening, drawing,
// saving and importing code relies on it. openProjectPage and projectPageProject are also used by
// the Apprentice Ratios page. rateSelection in app() is the row in the form, with -1 for a new
// row; changes that succeed set it and render again.
constexpr std::array<FormField, 3> rateFields = {{
    {"rate_classification", "Classification *"},
    {"rate_basic", "Basic hourly rate"},
    {"rate_fringe", "Fringe hourly rate"},
}};

}  // namespace

// Gives the selected project's index, or -1 in new mode, with no selection, with an index past the
// end, or for a project with an empty id. With 3 projects, a selection of 3 gives -1.
int ratesPageProject() {
  App& a = app();
  if (a.projectNew || a.projSelection < 0 || static_cast<std::size_t>(a.projSelection) >= allProjects().size())
    return -1;
  return get(allProjects()[static_cast<std::size_t>(a.projSelection)], "id").empty() ? -1 : a.projSelection;
}

// The selection is a reference to the page's own field in app(), so one function can open both
// project pages. It is cleared before rendering, or a row number from another project would open
// here. A refusal comes first and leaves the page and selection alone.
void openProjectPage(std::string_view name, int& selection) {
  if (ratesPageProject() < 0) {
    popup(kSelectProjectFirst);
    return;
  }
  selection = -1;
  app().currentPage = std::string(name);
  render();
}

// On failure this has already switched to the Projects page and drawn it, so a caller given null
// must return without drawing. The pointer leads into the project list and should not be kept
// across a change to it.
const Value* projectPageProject() {
  const int project = ratesPageProject();
  if (project >= 0) return &allProjects()[static_cast<std::size_t>(project)];
  app().currentPage = "projects";
  renderProjects();
  return nullptr;
}

void openRates() { openProjectPage("rates", app().rateSelection); }

void renderRates() {
  App& a = app();
  const Value* chosen = projectPageProject();
  if (!chosen) return;
  const Value& p = *chosen;
  page("Wage Rates",
       "The project's wage determination: its rates fill the required rates of new worker rows and "
       "are checked by Validate");
  richLabel("rateproject", get(p, "name") + "  |  " + ratesHeading(p), 260, 176, 600, 23, "section");
  Handle lb = list("rates", ID_RATELIST, 260, 210, 600, 520);
  const List& rows = rateRows(p);
  for (const Value& r : rows) addList(lb, rateListRow(r), false);
  // Must come before the row is read below: with 4 rows, a selection of 4 would lie past the end
  // and becomes -1, a new row.
  if (a.rateSelection >= static_cast<int>(rows.size())) a.rateSelection = -1;
  setSel(lb, a.rateSelection, false);

  // A new row is shown as an empty record, so the fields below need no case of their own.
  const Value shown = a.rateSelection >= 0 ? rows[static_cast<std::size_t>(a.rateSelection)] : Value(Record());
  field("rate_classification", rateFields[0].label, get(shown, "classification"), 890, 210, 288);
  field("rate_basic", rateFields[1].label, get(shown, "basic"), 890, 290, 136);
  field("rate_fringe", rateFields[2].label, get(shown, "fringe"), 1042, 290, 136);
  editingLine("formstate", FormKind::Rate, a.rateSelection < 0, 890, 176, 288);
  std::string source = "New row: entered by hand.";
  // The empty record of a new row is an object too, so it is the selection test that keeps the
  // "entered by hand" text for it.
  if (shown.is_object() && a.rateSelection >= 0) {
    source = "Source: " + rateSource(shown.get_object());
    if (!get(shown, "mark").empty()) source += " (marked " + get(shown, "mark") + ")";
    if (!get(shown, "below_minimum").empty()) source += "; ** below the Executive Order minimum wage";
    if (!trim(get(shown, "footnote")).empty()) source += "\nFootnote: " + get(shown, "footnote");
  }
  label("ratesource", source, 890, 370, 288, 160);
  button(ID_SAVERATE, "Save Rate", 890, 545, 136, 38, true);
  button(ID_NEWRATE, "New Rate", 1042, 545, 136, 38, true);
  button(ID_REMOVERATE, "Remove Rate", 890, 595, 288, 38, true);
  button(ID_IMPORTRATES, "Import Wage Determination", 260, 750, 290, 40, true);
  button(ID_PROJECTS, "Back to Projects", 570, 750, 200, 40, true);
  button(ID_RATIOS, "Apprentice Ratios", 790, 750, 200, 40, true);
  label("ratesnote",
        "Import the WD text saved from SAM.gov (.txt), or a CSV / Excel sheet with the columns "
        "classification, basic, fringe.",
        260, 796, 920, 24);
}

bool saveRate() {
  App& a = app();
  FormValues v = readForm(rateFields);
  // saveTarget settles which row is written, and may give none; then nothing is saved and the page
  // is not drawn again here.
  const std::optional<int> index = saveTarget(FormKind::Rate, a.rateSelection, v);
  if (!index) return false;
  Outcome o = setRateRow(*a.appStore, ratesPageProject(), *index, formValue(v, "rate_classification"),
                         formValue(v, "rate_basic"), formValue(v, "rate_fringe"));
  if (!showOutcome(o)) return false;
  // The row's index comes from the outcome, as a new row had none before saving.
  a.rateSelection = o.index;
  render();
  return true;
}

void removeRate() {
  App& a = app();
  Outcome o = removeRateRow(*a.appStore, ratesPageProject(), a.rateSelection);
  if (!showOutcome(o)) return;
  // After a removal the old index could name another row, so the form goes back to a new one.
  a.rateSelection = -1;
  render();
}

// Choose, read, plan, ask, then apply: each step can end the import, and applyRatesImport is
// reached only after a Yes. The project is checked first, so nobody picks a file for nothing.
void importRates() {
  App& a = app();
  const int project = ratesPageProject();
  if (project < 0) {
    popup(kSelectProjectFirst);
    return;
  }
  Result<std::string> chosen = chooseFile({.save = false,
                                           .title = "Import Wage Determination",
                                           .filter = kFilterRates,
                                           .extension = kRatesDefaultExtension,
                                           .kind = FileKind::WageDetermination,
                                           .suggestedName = {}});
  // Without a chosen file the import ends with no message from here.
  if (!chosen) return;
  Result<std::string> bytes = readRatesFile(pathFromText(*chosen));
  if (!bytes) {
    fail(bytes.error());
    return;
  }
  Result<RatesPlan> plan = planRatesImport(*a.appStore, project, *chosen, *bytes);
  if (!plan) {
    fail(plan.error());
    return;
  }
  // The question is built from the same plan that is applied below, so what is confirmed is what
  // is carried out.
  if (a.ui->messageBox(a.hWindow, ratesPreviewQuestion(*plan), kRatesPreviewCaption, kRatesPreviewFlags) !=
      kRatesAnswerYes)
    return;
  Outcome o = applyRatesImport(*a.appStore, *plan);
  if (!showOutcome(o)) return;
  // The import may have changed the rows, so the old index is not kept.
  a.rateSelection = -1;
  render();
}

}  // namespace ww::desktop
