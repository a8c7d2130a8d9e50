// Page builds: what a page switch destroys and keeps, button styles, and
// the dashboard.
#include <algorithm>

#include "core/assets.h"
#include "core/json.h"
#include "desktop/fixture.h"

namespace ww::desktop::test {
namespace {

// Handles are keys in the two role maps but values in ctl, which is keyed by control name, so ctl
// has to be scanned. A false answer means that none of the three registries still knows the
// handle.
bool registered(const App& a, Handle h) {
  if (a.widgetRoles.count(h) || a.buttonRoles.count(h)) return true;
  for (const auto& [k, v] : a.ctl)
    if (v == h) return true;
  return false;
}

TEST_F(ShellTest, PageSwitchesDestroyEveryPageControlAndKeepPermanentButtons) {
  open();
  // A copy, because a page build changes the live transient list and the handles are needed after
  // their controls are gone.
  std::vector<Handle> home = a().transient;
  ASSERT_FALSE(home.empty());
  std::map<Handle, std::string> permanentStyles;
  for (Handle h : a().permanent) permanentStyles[h] = a().buttonRoles.at(h);
  // at() throws for a permanent button without a recorded style, and the map merges equal handles,
  // so a size of 12 also proves twelve distinct buttons.
  ASSERT_EQ(permanentStyles.size(), 12u);

  // Add one control of every kind, so each registry holds page entries.
  edit("probe_edit", "x", 300, 300, 100);
  combo("probe_combo", ID_PROJCOMBO, 300, 350, 100, 200);
  // Taken again so that the two probes are in the list; the first copy was made before they
  // existed.
  home = a().transient;

  ui.clickId(ID_PROJECTS);  // sidebar button
  // Snapshot between the two switches, so the controls of the start page and of Projects are both
  // checked for destruction.
  std::vector<Handle> projects = a().transient;
  ui.clickId(ID_EMPLOYEES);
  EXPECT_EQ(a().currentPage, "employees");

  for (Handle h : home) {
    // The fixture still answers for a destroyed handle, which lets the message name the class and
    // text of a survivor.
    EXPECT_FALSE(ui.at(h).alive) << ui.at(h).cls << " " << ui.at(h).text;
    EXPECT_FALSE(registered(a(), h));
  }
  for (Handle h : projects) EXPECT_FALSE(ui.at(h).alive);
  // The reverse check: a name left in ctl must lead to a living control, which catches an entry
  // that outlived its page.
  for (const auto& [k, h] : a().ctl) EXPECT_TRUE(ui.at(h).alive) << k;
  for (const auto& [h, style] : permanentStyles) {
    EXPECT_TRUE(ui.at(h).alive);
    EXPECT_EQ(a().buttonRoles.at(h), style);
    EXPECT_EQ(a().widgetRoles.at(h), "button");
  }
}

TEST_F(ShellTest, RenderResetsScrollAndInvalidatesWindowAroundTheBuild) {
  open();
  // Any value but 0 would do; without it the reset could not be seen.
  a().weekScroll = 300;
  // Opening the window invalidates too, so the counts restart here and cover this one render.
  ui.invalidations.clear();
  render();
  EXPECT_EQ(a().weekScroll, 0);
  // An exact count: the window is invalidated twice per build and a permanent button once, so an
  // added or dropped call fails here.
  EXPECT_EQ(ui.invalidations[ui.mainWindow], 2);
  for (Handle h : a().permanent) EXPECT_EQ(ui.invalidations[h], 1);
}

TEST_F(ShellTest, PermanentButtonsSitWhereTheDesignPutsThem) {
  open();
  struct Row {
    int id;
    const char* text;
    int x, y, w, h;
    const char* style;
  };
  // The order matters as well as the values, because the loop pairs rows[i] with permanent[i]. A
  // button added in the middle moves the index of those after it.
  const Row rows[] = {
      {ID_HOME, "Dashboard", 16, 148, 182, 37, "nav"},
      {ID_PROJECTS, "Projects", 16, 254, 182, 37, "nav"},
      {ID_EMPLOYEES, "Employees", 16, 299, 182, 37, "nav"},
      {ID_WEEKS, "Weekly Payroll", 16, 411, 182, 37, "nav"},
      {ID_REPORTS, "Reports", 16, 456, 182, 37, "nav"},
      {ID_BACKUP, "Backup & Restore", 16, 568, 182, 37, "nav"},
      {ID_TOOL_NEW, "+ New", 298, 18, 85, 36, "toolbar"},
      {ID_TOOL_IMPORT, "Import Excel", 391, 18, 124, 36, "toolbar"},
      {ID_TOOL_SAVE, "Save", 523, 18, 78, 36, "toolbar"},
      {ID_TOOL_VALIDATE, "Validate", 609, 18, 103, 36, "toolbar"},
      {ID_TOOL_PDF, "Generate WH-347", 720, 18, 160, 36, "toolbar"},
      {ID_ABOUT, "About", 1053, 18, 76, 36, "outline"},
  };
  // Has to stop the test on a mismatch, or the loop would index past the end of permanent.
  ASSERT_EQ(a().permanent.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Control& c = ui.at(a().permanent[i]);
    EXPECT_EQ(c.id, rows[i].id);
    EXPECT_EQ(c.text, rows[i].text);
    EXPECT_EQ(std::tie(c.x, c.y, c.w, c.h), std::tie(rows[i].x, rows[i].y, rows[i].w, rows[i].h));
    // Owner-drawn and not a tab stop: Tab stays in the page.
    EXPECT_EQ(c.style, 0x40000000u | 0x10000000u | 11u);
    EXPECT_EQ(a().buttonRoles.at(c.handle), rows[i].style) << rows[i].text;
    EXPECT_EQ(c.font, a().fontButton);
  }
}

TEST_F(ShellTest, ButtonStyleFollowsIdAndPage) {
  open();
  struct Case {
    const char* page;
    int id;
    const char* style;
  };
  // The same id can change style with the page: ID_PROJECTS is a shortcut on home but an outline
  // button on projects. ID_TOOL_NEW made as a home page button is a shortcut too, although the
  // permanent button with that id is recorded as toolbar.
  const Case cases[] = {
      {"home", ID_PROJECTS, "shortcut"},   {"home", ID_NEWPROJECT, "shortcut"},
      {"home", ID_LOADSAMPLE, "subtle"},   {"home", ID_OPENFOLDER, "subtle"},
      {"home", ID_PDF, "primary"},         {"home", ID_SAVEWEEK, "primary"},
      {"home", ID_TOOL_NEW, "shortcut"},   {"projects", ID_PROJECTS, "outline"},
      {"projects", ID_SAVEPROJECT, "primary"}, {"weeks", ID_SAVEENTRY, "primary"},
      {"backup", ID_OPENFOLDER, "subtle"}, {"backup", ID_BACKUP, "outline"},
      {"weeks", ID_TOOL_PDF, "toolbar"},   {"reports", ID_PDF, "primary"},
      {"employees", ID_SAVEEMPLOYEE, "primary"}, {"weeks", ID_COPYWEEK, "outline"},
  };
  for (const Case& c : cases) {
    // Set before the button is made and without a render, because the style is chosen from the
    // current page at the moment of creation.
    a().currentPage = c.page;
    Handle h = button(c.id, "b", 300, 300, 100, 30, true);
    EXPECT_EQ(a().buttonRoles.at(h), c.style) << c.page << " " << c.id;
  }
}

TEST_F(ShellTest, SelHidesNoSelectionAndImplausibleAnswers) {
  open();
  Handle l = list("probe", ID_PROJLIST, 300, 300, 200, 100);
  addList(l, "a", false);
  addList(l, "b", false);
  setSel(l, 1, false);
  EXPECT_EQ(sel(l, "list"), 1);
  setSel(l, -1, false);  // does nothing
  EXPECT_EQ(sel(l, "list"), 1);
  // Replaces the list's own answer. The limit is inclusive: 100001 is turned into -1, while 100000
  // below is passed on as a real row.
  ui.forcedSelection = 100001;
  EXPECT_EQ(sel(l, "list"), -1);
  ui.forcedSelection = 100000;
  EXPECT_EQ(sel(l, "list"), 100000);
  ui.forcedSelection.reset();
  // A list in which nothing was ever selected. Together with the case above it shows that setSel
  // with -1 neither clears a selection nor makes one.
  Handle fresh = list("probe2", ID_EMPLIST, 300, 300, 200, 100);
  setSel(fresh, -1, false);
  EXPECT_EQ(sel(fresh, "list"), -1);
  EXPECT_EQ(sel(0, "list"), -1);
}

TEST_F(ShellTest, TxtTrimsAndFieldRegistersCaptionAndBox) {
  open();
  // Returns the handle of the edit box, not of the caption; the caption is registered under the
  // key with "lab_" in front.
  Handle e = field("payroll_no", "Payroll number", "  42  ", 280, 300, 200);
  EXPECT_EQ(txt(e), "42");
  EXPECT_EQ(getField("payroll_no"), "42");
  // An unknown key and a null handle both read as an empty string, so callers need no check of
  // their own.
  EXPECT_EQ(getField("missing"), "");
  EXPECT_EQ(txt(0), "");
  const Control& lab = ui.at(ctlOf("lab_payroll_no"));
  EXPECT_EQ(std::tie(lab.x, lab.y, lab.w, lab.h), std::make_tuple(280, 300, 200, 20));
  const Control& box = ui.at(e);
  // The caption is 20 high and the box starts 23 below the given y, so y 300 puts the box at 323.
  EXPECT_EQ(std::tie(box.x, box.y, box.w, box.h), std::make_tuple(280, 323, 200, 30));
  EXPECT_EQ(box.exStyle, 0x200u);
  // The box is known by its key in ctl and has no role, unlike the permanent buttons.
  EXPECT_FALSE(a().widgetRoles.count(e));
  // A later control under the same key replaces the earlier one.
  Handle again = edit("payroll_no", "7", 280, 400, 200);
  EXPECT_EQ(ctlOf("payroll_no"), again);
}

TEST_F(ShellTest, DashboardWithoutProjectsShowsTheHintAndShortcuts) {
  open();
  EXPECT_EQ(a().currentPageTitle, "Dashboard");
  // ctlOf answers 0 for a name that was not built. The project list and the hint exclude each
  // other, and the test with saved projects checks the opposite case.
  EXPECT_EQ(ctlOf("home_projects"), 0u);
  const Control& hint = ui.at(ctlOf("emptyprojects"));
  EXPECT_EQ(hint.text, "No saved projects yet. Select New Project or Fill Test Data.");
  EXPECT_EQ(a().widgetRoles.at(hint.handle), "hint");
  const Control& help = ui.at(ctlOf("homehelp"));
  EXPECT_EQ(std::tie(help.x, help.y, help.w, help.h), std::make_tuple(1003, 756, 235, 48));

  struct S {
    int id;
    const char* text;
    int x, y;
  };
  // Three columns 330 apart and two rows 85 apart. At 306 by 56 a shortcut leaves a gap of 24
  // across and 29 down.
  const S shortcuts[] = {{ID_NEWPROJECT, "New Project", 257, 503},
                         {ID_PROJECTS, "Open Saved Projects", 587, 503},
                         {ID_WEEKS, "Weekly Payroll", 917, 503},
                         {ID_EMPLOYEES, "Employees", 257, 588},
                         {ID_REPORTS, "Reports", 587, 588},
                         {ID_IMPORT, "Import Excel / CSV", 917, 588}};
  for (const S& s : shortcuts) {
    Handle h = ui.byText(s.text);
    ASSERT_NE(h, 0u) << s.text;
    // The sidebar has its own "Employees" and "Weekly Payroll"; byText finds
    // the latest made, the page's.
    const Control& c = ui.at(h);
    EXPECT_EQ(std::tie(c.id, c.x, c.y, c.w, c.h), std::make_tuple(s.id, s.x, s.y, 306, 56));
    EXPECT_EQ(a().buttonRoles.at(h), "shortcut");
  }
  const Control& fill = ui.at(ui.byId(ID_LOADSAMPLE));
  EXPECT_EQ(std::tie(fill.x, fill.y, fill.w, fill.h), std::make_tuple(1003, 711, 222, 38));
}

TEST_F(ShellTest, DashboardListsProjectsWithNumbersOnlyWhenPresent) {
  Result<Value> data = parseJSON(
      R"({"projects":[{"id":"a","name":"Library","number":"EX-1"},{"id":"b","name":"Bridge","number":""}]})");
  ASSERT_TRUE(data);
  // Has to be in the store before open(), because the list is filled while the dashboard is built.
  store.Data = data->as_object();
  open();
  Handle l = ctlOf("home_projects");
  ASSERT_NE(l, 0u);
  const Control& c = ui.at(l);
  // The number follows after two spaces in brackets; an empty number drops the brackets and the
  // spaces with it.
  EXPECT_EQ(c.rows, (std::vector<std::string>{"Library  [EX-1]", "Bridge"}));
  EXPECT_EQ(c.current, -1);
  EXPECT_EQ(std::tie(c.id, c.x, c.y, c.w, c.h), std::make_tuple(306, 258, 711, 710, 78));
  EXPECT_EQ(ctlOf("emptyprojects"), 0u);
}

TEST_F(ShellTest, FillTestDataSavesTheSampleAndClearsSelections) {
  open();
  // Zero is a real row, so the change to -1 can be seen for all three.
  a().projSelection = 0, a().empSelection = 0, a().weekSelection = 0;
  ui.clickId(ID_LOADSAMPLE);
  // Success is silent: filling the data puts up no message box.
  EXPECT_TRUE(takeBoxes().empty());
  EXPECT_EQ(a().currentPage, "home");
  EXPECT_EQ(std::tie(a().projSelection, a().empSelection, a().weekSelection),
            std::make_tuple(-1, -1, -1));
  // Read back from disk, which shows that the sample was saved and not merely loaded into memory.
  Result<std::string> saved = readFile(dir / "records.json");
  ASSERT_TRUE(saved);
  Result<Value> sample = parseJSON(embeddedAsset("sample.json"));
  ASSERT_TRUE(sample);
  Result<Value> onDisk = parseJSON(*saved);
  ASSERT_TRUE(onDisk);
  // The expected count comes from the embedded sample itself, so the sample can gain projects
  // without a change here.
  const std::size_t projects = listOf(*sample, "projects").size();
  EXPECT_EQ(listOf(*onDisk, "projects").size(), projects);
  EXPECT_EQ(ui.at(ctlOf("home_projects")).rows.size(), projects);

  // Again: nothing more is added, the selections are cleared again.
  a().projSelection = 0;
  ui.clickId(ID_LOADSAMPLE);
  EXPECT_EQ(a().projSelection, -1);
  EXPECT_EQ(allProjects().size(), projects);
}

TEST_F(ShellTest, FillTestDataFailureShowsTheFailureBoxAndKeepsSelections) {
  // A data folder that is a file cannot take records.json.
  store.root = dir / "not_a_folder";
  ASSERT_TRUE(writeFilePrivate(store.root, "x"));
  open();
  a().projSelection = 0;
  ui.clickId(ID_LOADSAMPLE);
  std::vector<std::string> boxes = takeBoxes();
  // Stops the test before boxes[0] is read from an empty list.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].starts_with("Operation could not be completed:\r\n\r\n")) << boxes[0];
  // A failed save leaves the selection at 0, whereas the successful fill above resets it to -1.
  // Clearing before the save would break this.
  EXPECT_EQ(a().projSelection, 0);
}

TEST_F(ShellTest, WorkerAndContactPagesWithoutSavedWeekFallBackToWeeks) {
  open();
  // The store holds no week here, so neither page has anything to show.
  for (const char* p : {"worker", "contact"}) {
    a().currentPage = p;
    render();
    // render() rewrites currentPage itself, so code that runs after it must not assume the page it
    // asked for.
    EXPECT_EQ(a().currentPage, "weeks") << p;
    EXPECT_EQ(a().currentPageTitle, "Weekly Payroll");
  }
}

TEST_F(ShellTest, EveryPageNameBuildsItsTitle) {
  open();
  const std::pair<const char*, const char*> pages[] = {
      {"home", "Dashboard"},          {"projects", "Projects"},
      {"employees", "Employees"},     {"weeks", "Weekly Payroll"},
      {"reports", "Reports"},         {"import", "Import Payroll Data"},
      {"backup", "Backup and Restore"}};
  for (const auto& [name, title] : pages) {
    a().currentPage = name;
    render();
    EXPECT_EQ(a().currentPageTitle, title);
    EXPECT_FALSE(a().currentPageNote.empty());
  }
  // A name outside the table builds nothing.
  a().currentPage = "nowhere";
  // These are the controls of the last page in the table. They must stay in place: an unknown name
  // neither destroys the old page nor adds to it.
  std::vector<Handle> before = a().transient;
  render();
  EXPECT_EQ(a().transient, before);
}

}  // namespace
}  // namespace ww::desktop::test
