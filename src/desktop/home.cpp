// The dashboard: banner, shortcuts, saved projects and the sample records.
#include "core/assets.h"
#include "desktop/shell.h"

namespace ww::desktop {

// Name "Bridge" with number "12" gives "Bridge  [12]"; without a number the row is the name alone.
std::string homeProjectRow(const Value& project) {
  std::string row = get(project, "name");
  std::string number = get(project, "number");
  if (!number.empty()) row += "  [" + number + "]";
  return row;
}

namespace {

// The picture is loaded from a file, so the embedded bytes are first written to the store's
// folder. It is decoration: when a step fails, the dashboard is shown without it.
void banner() {
  App& a = app();
  std::string_view bytes = embeddedAsset("native_hero.bmp");
  if (bytes.empty() || !a.appStore) return;
  // A failed write is passed over: a copy from an earlier run may still load, and otherwise the
  // zero handle below ends the banner.
  std::filesystem::path file = a.appStore->root / "hero_dashboard.bmp";
  (void)writeFilePrivate(file, bytes);
  a.hBitmap = a.ui->loadImageFromFile(file, 0);
  if (a.hBitmap == 0) return;
  Handle picture = nativeWin("STATIC", "", 0, 255, 176, 1000, 190, SS_BITMAP, true);
  if (picture != 0) a.ui->setImage(picture, a.hBitmap);
}

}  // namespace

void renderHome() {
  page("Dashboard", "Manage payroll projects, employees and weekly reports from one place");
  banner();

  struct Shortcut {
    int id;
    std::string_view text;
    int x, y;
  };
  // Two rows of three: columns start 330 apart and rows 85 apart, which leaves gaps of 24 and 29
  // around buttons of 306 by 56.
  static constexpr Shortcut shortcuts[] = {
      {ID_NEWPROJECT, "New Project", 257, 503},  {ID_PROJECTS, "Open Saved Projects", 587, 503},
      {ID_WEEKS, "Weekly Payroll", 917, 503},    {ID_EMPLOYEES, "Employees", 257, 588},
      {ID_REPORTS, "Reports", 587, 588},         {ID_IMPORT, "Import Excel / CSV", 917, 588},
  };
  for (const Shortcut& s : shortcuts) button(s.id, s.text, s.x, s.y, 306, 56, true);

  const List& projects = allProjects();
  // With no projects there is no list control at all; a hint takes its place.
  if (!projects.empty()) {
    Handle h = list("home_projects", ID_HOMEPROJECTLIST, 258, 711, 710, 78);
    addRows(h, projects, homeProjectRow, false);
  } else {
    richLabel("emptyprojects", "No saved projects yet. Select New Project or Fill Test Data.", 261,
              713, 696, 35, "hint");
  }
  button(ID_LOADSAMPLE, "Fill Test Data", 1003, 711, 222, 38, true);
  richLabel("homehelp", "Demo creates fictional records and does not replace your existing data.",
            1003, 756, 235, 48, "hint");
}

}  // namespace ww::desktop
