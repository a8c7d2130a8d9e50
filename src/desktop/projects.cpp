// The Projects page.
#include "app/delete.h"
#include "app/projects.h"

#include "desktop/screens.h"
#include "desktop/shell.h"

namespace ww::desktop {

// Shows the saved projects beside a form for one of them, and saves or deletes that one.
// projSelection and projectNew in app() say which: new mode wins over the selection and gives a
// blank form. Saving reads the form back through the same projectFields that drew it, then updates
// both values and renders again.
void renderProjects() {
  App& a = app();
  page("Projects", "Select a saved project to reopen it, or create a new project and click Save");
  richLabel("projlistheading", "SAVED PROJECTS (select to open)", 260, 198, 340, 23, "section");
  Handle lb = list("projects", ID_PROJLIST, 260, 226, 316, 424);
  const List& projects = allProjects();
  addRows(lb, projects, projectRow, false);
  // The first project opens by default, but not in new mode, where it would mark a row the form
  // does not show.
  if (!a.projectNew && a.projSelection < 0 && !projects.empty()) a.projSelection = 0;
  setSel(lb, a.projSelection, false);

  const Record shown = a.projectNew ? Record() : existing(projects, a.projSelection);
  struct Place {
    int x, y, w;
  };
  // Places pair with projectFields by position, so a field added or moved there needs its place
  // changed here too; there are seven.
  static constexpr Place places[] = {{614, 217, 273}, {910, 217, 268}, {614, 307, 273},
                                     {910, 307, 268}, {614, 397, 564}, {614, 487, 564},
                                     {614, 577, 564}};
  for (std::size_t i = 0; i < projectFields.size(); ++i) {
    const FormField& f = projectFields[i];
    // The contractor type is chosen, and stored as the text chosen.
    if (const FormChoice* choice = choiceOf(kProjectChoices, f.key))
      choiceBox(*choice, f.label, get(shown, f.key), places[i].x, places[i].y, places[i].w);
    else
      field(f.key, f.label, get(shown, f.key), places[i].x, places[i].y, places[i].w);
  }
  editingLine("formstate", FormKind::Project, a.projectNew || shown.empty(), 614, 190, 564);
  button(ID_NEWPROJECT, "New Project", 260, 671, 170, 37, true);
  button(ID_RATES, "Wage Rates", 446, 671, 130, 37, true);
  button(ID_SAVEPROJECT, "Save Project", 614, 690, 175, 40, true);
  // On the Save row, at the form's right edge: far from Save.
  button(ID_DELETEPROJECT, "Delete Project", 1003, 690, 175, 40, true);
}

bool saveProject() {
  App& a = app();
  const FormValues typed = readForm(projectFields);
  // New mode passes -1 even if a row is still selected, so that row is not the one offered for
  // saving. No index back means stop before the store is touched.
  const std::optional<int> index = saveTarget(FormKind::Project, a.projectNew ? -1 : a.projSelection, typed);
  if (!index) return false;
  Outcome o = ww::saveProject(*a.appStore, *index, typed);
  if (!showOutcome(o)) return false;
  // The saved row becomes the selection and new mode ends before rendering; otherwise the form
  // would come back blank.
  a.projSelection = o.index;
  a.projectNew = false;
  render();
  return true;
}

}  // namespace ww::desktop

namespace ww::desktop {

void deleteProject() {
  const App& a = app();
  deleteAndShow({ww::deleteProjectQuestion, ww::deleteProject, kDeleteProjectCaption, allProjects},
                a.projectNew ? -1 : a.projSelection, [](int row) {
                  // The rate selection is an index into one project's table, so it is dropped when
                  // the selected project changes.
                  app().projSelection = row;
                  app().rateSelection = -1;
                });
}

}  // namespace ww::desktop
