// The Apprentice Ratios page, beside Wage Rates and for the same project:
// its apprenticeship ratios, one per craft, set and removed by hand.
#include <array>

#include "app/ratios.h"
#include "desktop/screens.h"
#include "desktop/shell.h"
#include "payroll/apprentice_ratios.h"

namespace ww::desktop {

namespace {

// Shows one project's apprentice ratios in a list with a form beside it, and saves or removes a
// row. The project is not held here: it comes from the Projects page's selection through
// ratesPageProject, so this page and Wage Rates work on the same one. ratioSelection in app() is
// the row in the form, with -1 for a new row, and is updated before each render that follows a
// change.
constexpr std::array<FormField, 2> ratioFields = {{
    {"ratio_craft", "Craft *"},
    {"ratio_ratio", "Ratio, apprentices:journeyworkers *"},
}};

// Reads "1 craft with a ratio" for one row and "3 crafts with a ratio" for three; none has its own
// sentence.
std::string ratiosHeading(const Value& project) {
  const std::size_t n = ratioRows(project).size();
  if (n == 0) return "No apprentice ratios yet";
  return std::to_string(n) + (n == 1 ? " craft" : " crafts") + " with a ratio";
}

}  // namespace

// Passes the field itself, so that openProjectPage can clear it before the page is drawn.
void openRatios() { openProjectPage("ratios", app().ratioSelection); }

void renderRatios() {
  App& a = app();
  const Value* chosen = projectPageProject();
  // The Projects page has been drawn by now, so going on would put these controls on top of it.
  if (!chosen) return;
  const Value& p = *chosen;
  page("Apprentice Ratios",
       "Apprentices allowed per journeyworkers of each craft: Validate counts every day's crew against them");
  richLabel("ratioproject", get(p, "name") + "  |  " + ratiosHeading(p), 260, 176, 920, 23, "section");
  Handle lb = list("ratios", ID_RATIOLIST, 260, 210, 600, 520);
  const List& rows = ratioRows(p);
  for (const Value& r : rows) addList(lb, ratioListRow(r), false);
  // Drops an index past the last row before it is used for the list and the form.
  if (a.ratioSelection >= static_cast<int>(rows.size())) a.ratioSelection = -1;
  setSel(lb, a.ratioSelection, false);

  const Value shown = a.ratioSelection >= 0 ? rows[static_cast<std::size_t>(a.ratioSelection)] : Value(Record());
  field("ratio_craft", ratioFields[0].label, get(shown, "craft"), 890, 210, 288);
  field("ratio_ratio", ratioFields[1].label, get(shown, "ratio"), 890, 290, 288);
  label("ratiohelp",
        "1:3 allows 1 apprentice per 3 journeyworkers; 1:1 then 1:3 allows 1 for the first journeyworker, then 1 "
        "per 3 more. A classification such as Carpenter Apprentice counts with its craft.",
        890, 370, 288, 160);
  button(ID_SAVERATIO, "Save Ratio", 890, 545, 136, 38, true);
  button(ID_NEWRATIO, "New Ratio", 1042, 545, 136, 38, true);
  button(ID_REMOVERATIO, "Remove Ratio", 890, 595, 288, 38, true);
  button(ID_RATES, "Back to Wage Rates", 260, 750, 290, 40, true);
  label("ratiosnote",
        "An apprentice beyond the ratio on a day is owed the journeyworker rate for those hours.",
        260, 796, 920, 24);
}

void saveRatio() {
  App& a = app();
  FormValues v = readForm(ratioFields);
  // The selection goes in as it is, with -1 standing for a new row.
  Outcome o = setRatioRow(*a.appStore, ratesPageProject(), a.ratioSelection, formValue(v, "ratio_craft"),
                          formValue(v, "ratio_ratio"));
  if (!showOutcome(o)) return;
  // A refused row leaves before this point, so the selection moves only after a successful save.
  a.ratioSelection = o.index;
  render();
}

void removeRatio() {
  App& a = app();
  Outcome o = removeRatioRow(*a.appStore, ratesPageProject(), a.ratioSelection);
  if (!showOutcome(o)) return;
  // The old index could now name another craft's row, so the form goes back to a new one.
  a.ratioSelection = -1;
  render();
}

}  // namespace ww::desktop
