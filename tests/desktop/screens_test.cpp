// The editing screens driven by their controls: layout, list texts,
// selection rules, actions, and what records.json holds afterwards.
#include <filesystem>

#include "app/projects.h"
#include "core/assets.h"
#include "core/json.h"
#include "desktop/fixture.h"

namespace ww::desktop::test {
namespace {

class ScreensTest : public ShellTest {
 protected:
  // The sample has one project, three employees and one week with three workers; the indexes and
  // counts in the tests below rest on that. It has to be loaded before open() for the first pages
  // to show it.
  void withSample() { ASSERT_TRUE(addSampleOnce(store, embeddedAsset("sample.json"))); }
  void go(int pageButton) { ui.clickId(pageButton); }
  Handle key(std::string_view k) { return ctlOf(k); }
  // A missing control stops the typing and names its key, but a failed ASSERT ends just this
  // helper and not the test that called it.
  void typeInto(std::string_view k, std::string text) {
    ASSERT_NE(key(k), 0u) << k;
    ui.type(key(k), std::move(text));
  }
  std::vector<std::string> rows(std::string_view k) { return ui.at(key(k)).rows; }
  // The result is the index of the chosen row, or -1 when none is chosen.
  int current(std::string_view k) { return ui.at(key(k)).current; }
  // Kept in the fixture, so references into it outlive the statement.
  const Record& onDisk() {
    auto b = readFile(dir / "records.json");
    auto r = b ? parseJSONObject(*b) : Result<Record>(Record());
    // A file that is missing or does not parse gives an empty record. Each call replaces `disk`,
    // so a reference taken from an earlier call must not be used after the next one.
    disk = r ? *r : Record();
    return disk;
  }
  Record disk;
  // The raw bytes show that a refused save left the file untouched, which is stricter than
  // comparing parsed records. A missing file reads as an empty string.
  std::string recordsBytes() {
    auto b = readFile(dir / "records.json");
    return b ? *b : std::string();
  }
  // A directory that itself holds a directory takes the name records.tmp. A file can neither be
  // opened under that name nor simply replace it, so saves fail from here on while records.json
  // stays readable. Call it after the set-up has saved what it needs.
  void breakWrites() { std::filesystem::create_directories(dir / "records.tmp" / "x"); }

  struct Place {
    std::string what;  // a control key, or "#id" for a button
    const char* cls;
    int x, y, w, h;
  };
  // Checks just the controls listed, so an extra control on the page goes unnoticed here.
  void expectLayout(const std::vector<Place>& places) {
    for (const Place& p : places) {
      // "#211" is cut to "211" and looked up as command 211; other names are control keys.
      Handle h = p.what[0] == '#' ? ui.byId(std::stoi(p.what.substr(1))) : key(p.what);
      ASSERT_NE(h, 0u) << a().currentPage << " " << p.what;
      const Control& c = ui.at(h);
      EXPECT_EQ(std::tie(c.cls, c.x, c.y, c.w, c.h), std::tie(p.cls, p.x, p.y, p.w, p.h))
          << a().currentPage << " " << p.what;
    }
  }
  // A labelled edit box: label at (x, y, w, 20) (labelW wide when given),
  // box at (x, y + 23, w, 30).
  static void fieldAt(std::vector<Place>& out, std::string k, int x, int y, int w, int labelW = 0) {
    // With ("name", 614, 217, 273) the label lab_name lies at (614, 217), 273 wide and 20 high,
    // and the box at (614, 240), 273 wide and 30 high.
    out.push_back({"lab_" + k, "STATIC", x, y, labelW > 0 ? labelW : w, 20});
    out.push_back({k, "EDIT", x, y + 23, w, 30});
  }
  // A labelled drop-down in place of such a box: the list opens to h.
  static void choiceAt(std::vector<Place>& out, std::string k, int x, int y, int w, int h) {
    out.push_back({"lab_" + k, "STATIC", x, y, w, 20});
    // The height is that of the opened list, not of the closed box, so overlap checks have to
    // treat drop-downs apart.
    out.push_back({k, "COMBOBOX", x, y + 23, w, h});
  }
};

TEST_F(ScreensTest, EveryControlSitsWhereTheDesignPutsIt) {
  withSample();
  open();
  go(ID_PROJECTS);
  std::vector<Place> projects = {{"projlistheading", "STATIC", 260, 198, 340, 23},
                                 {"projects", "LISTBOX", 260, 226, 316, 424},
                                 {"#211", "BUTTON", 260, 671, 170, 37},
                                 {"#212", "BUTTON", 614, 690, 175, 40}};
  fieldAt(projects, "name", 614, 217, 273);
  fieldAt(projects, "number", 910, 217, 268);
  fieldAt(projects, "contractor", 614, 307, 273);
  choiceAt(projects, "contractor_type", 910, 307, 268, 160);
  fieldAt(projects, "business_address", 614, 397, 564);
  fieldAt(projects, "location", 614, 487, 564);
  fieldAt(projects, "wage_determination", 614, 577, 564);
  expectLayout(projects);
  EXPECT_EQ(a().buttonRoles[ui.byId(ID_SAVEPROJECT)], "primary");
  EXPECT_EQ(a().widgetRoles[key("projlistheading")], "section");

  go(ID_EMPLOYEES);
  std::vector<Place> employees = {{"emplistheading", "STATIC", 260, 179, 350, 20},
                                  {"employees", "LISTBOX", 260, 205, 320, 454},
                                  {"#213", "BUTTON", 260, 670, 170, 38},
                                  {"#214", "BUTTON", 640, 684, 190, 40}};
  const char* empKeys[] = {"first_name", "last_name", "worker_id", "classification", "status",
                           "st_rate", "ot_rate", "fringe_credit_rate", "cash_fringe_rate",
                           "fringe_plan_name"};
  for (int i = 0; i < 10; ++i) {
    // Two columns of five rows: i = 3 gives x = 640 + 280 = 920 and y = 190 + 84 = 274.
    const int x = 640 + 280 * (i % 2), y = 190 + 84 * (i / 2);
    // The classification offers the wage rates' ones; the worker type is chosen.
    if (i == 3 || i == 4) choiceAt(employees, empKeys[i], x, y, 255, i == 3 ? 200 : 160);
    else fieldAt(employees, empKeys[i], x, y, 255);
  }
  expectLayout(employees);
  EXPECT_EQ(ui.at(key("lab_fringe_plan_name")).text, "Fringe benefit plan (if any)");

  go(ID_WEEKS);
  std::vector<Place> weeks = {
      {"sec_pay", "STATIC", 270, 170, 870, 26},
      {"weeklistheading", "STATIC", 270, 200, 385, 20},
      {"weeks", "LISTBOX", 270, 231, 420, 220},
      {"finalheading", "STATIC", 720, 315, 190, 22},
      {"final_payroll", "COMBOBOX", 720, 340, 190, 160},
      {"projectheading", "STATIC", 930, 315, 270, 22},
      {"project", "COMBOBOX", 930, 340, 310, 200},
      {"#215", "BUTTON", 270, 470, 145, 40},
      {"#226", "BUTTON", 428, 470, 190, 40},
      {"#216", "BUTTON", 720, 470, 155, 40},
      {"officialheading", "STATIC", 270, 565, 850, 26},
      {"workersheading", "STATIC", 270, 817, 720, 27},
      {"entries", "LISTBOX", 270, 871, 565, 300},
      {"workeractionheading", "STATIC", 862, 831, 345, 22},
      {"empheading", "STATIC", 862, 865, 320, 22},
      {"newemp", "COMBOBOX", 862, 893, 245, 200},
      {"#218", "BUTTON", 1120, 890, 126, 38},
      {"#227", "BUTTON", 862, 972, 238, 42},
      {"#220", "BUTTON", 1110, 972, 138, 42},
      {"importgroup", "STATIC", 862, 1031, 345, 22},
      {"#217", "BUTTON", 862, 1067, 238, 40},
      {"#228", "BUTTON", 1110, 1067, 138, 40},
      {"outputgroup", "STATIC", 862, 1125, 345, 22},
      {"#221", "BUTTON", 862, 1160, 386, 42},
      {"notepayroll", "STATIC", 862, 1220, 386, 70},
      {"#235", "BUTTON", 280, 768, 280, 38},
  };
  // The label is wider than its box: 720 + 255 = 975 is exactly where the payroll number begins,
  // so it can grow no further without meeting that field.
  fieldAt(weeks, "ending", 720, 231, 190, 255);
  fieldAt(weeks, "payroll_no", 975, 231, 130);
  fieldAt(weeks, "certifying_name", 280, 622, 430);
  fieldAt(weeks, "certifying_title", 760, 622, 430);
  fieldAt(weeks, "certifying_phone", 280, 703, 430);
  fieldAt(weeks, "certifying_email", 760, 703, 430);
  expectLayout(weeks);
  // The certifying official's button shares its place with no other
  // control (a drop-down list counted by its closed box).
  const Control& contactButton = ui.at(ui.byId(ID_WEEKCONTACT));
  for (Handle h : a().transient) {
    const Control& c = ui.at(h);
    if (h == contactButton.handle) continue;
    const int bottom = c.y + (c.cls == "COMBOBOX" ? 30 : c.h);
    // Two rectangles are apart when one ends at or before the start of the other on either axis.
    // Touching edges pass.
    EXPECT_TRUE(c.x + c.w <= contactButton.x || contactButton.x + contactButton.w <= c.x ||
                bottom <= contactButton.y || contactButton.y + contactButton.h <= c.y)
        << c.cls << " at " << c.x << "," << c.y;
  }
  EXPECT_EQ(ui.at(key("officialheading")).text,
            "2. CERTIFYING OFFICIAL  \u2014 saved with this payroll week");
  EXPECT_EQ(a().widgetRoles[key("workersheading")], "body");
  EXPECT_EQ(a().widgetRoles[key("workeractionheading")], "section");
  // Every page control scrolls; the bar does not.
  EXPECT_EQ(a().scrollWidgets.size(), a().transient.size() - 1);
  // The scroll bar is made last and is the one control that the count above leaves out.
  EXPECT_EQ(a().transient.back(), a().weekScrollbar);

  // A worker has to be chosen before Edit can open the worker page.
  ui.pickRow(key("entries"), 0);
  ui.clickId(ID_EDITWORKER);
  for (const char* tab : {"hours", "pay", "fringe"}) {
    // The page opens on the hours tab, so that pass needs no click; the other two tabs are reached
    // by their buttons.
    if (std::string(tab) == "pay") ui.clickId(ID_TABPAY);
    if (std::string(tab) == "fringe") ui.clickId(ID_TABFRINGE);
    ASSERT_EQ(a().detailTab, tab);
    std::vector<Place> worker = {{"currentworker", "STATIC", 260, 176, 900, 28},
                                 {"#230", "BUTTON", 260, 224, 177, 38},
                                 {"#231", "BUTTON", 455, 224, 217, 38},
                                 {"#232", "BUTTON", 690, 224, 234, 38},
                                 {"#233", "BUTTON", 280, 776, 220, 44},
                                 {"#234", "BUTTON", 520, 776, 250, 44},
                                 {std::string(tab) + "note", "STATIC", 280, 752, 850, 20}};
    int n = 0;
    for (const auto& [k, h] : a().ctl)
      if (ui.at(h).cls == "EDIT") ++n;
    // The hours tab has two boxes, ST and OT, for each of seven days. Drop-downs and labels are
    // not counted.
    EXPECT_EQ(n, std::string(tab) == "fringe" ? 10 : 14) << tab;
    expectLayout(worker);
  }
  // The loop ended on the fringe tab, so the hours have to be opened again before their fields can
  // be found.
  ui.clickId(ID_TABHOURS);
  std::vector<Place> hours;
  fieldAt(hours, "day1_st", 280, 290, 420);
  fieldAt(hours, "day1_ot", 745, 290, 420);
  // Rows 65 apart put the seventh day at 290 + 6 * 65 = 680, so the first and last rows together
  // fix the spacing.
  fieldAt(hours, "day7_ot", 745, 680, 420);
  expectLayout(hours);
  EXPECT_EQ(ui.at(key("currentworker")).text,
            "Alex Sample  |  Electrician  |  Week ending 2026-10-23");

  dispatch(ID_WEEKCONTACT);
  std::vector<Place> contact = {{"#236", "BUTTON", 280, 630, 185, 42},
                                {"#234", "BUTTON", 490, 630, 210, 42},
                                {"signnote", "STATIC", 280, 700, 900, 60}};
  const char* contactKeys[] = {"certifying_name", "certifying_title", "certifying_phone", "certifying_email"};
  // The fields are 90 apart: the last label is at 210 + 270 = 480 and its box ends at 533, above
  // the buttons at 630.
  for (int i = 0; i < 4; ++i) fieldAt(contact, contactKeys[i], 280, 210 + 90 * i, 550);
  expectLayout(contact);
  EXPECT_EQ(ui.at(key("lab_certifying_title")).text, "Official title");
}

// The captions of the weekly page's first row are as wide as their text and
// touch no other control. Each width is the text's as the window draws it
// under Wine, in design pixels, at the scale where it is widest (the half
// size, whose 9-pixel font is wider than half of the 17-pixel one; from 0.5
// to 2 it takes 214 to 250).
TEST_F(ScreensTest, WeeklyCaptionsHaveTheWidthTheirTextNeeds) {
  withSample();
  open();
  go(ID_WEEKS);
  struct Caption {
    const char* key;
    int textWidth;
  };
  // The week ending's caption needs 250 + 2 = 252 pixels and gets 255; the payroll number's needs
  // 75 and gets 130. A longer text calls for a new measurement here.
  const Caption captions[] = {{"lab_ending", 250}, {"lab_payroll_no", 73}};
  for (const Caption& c : captions) {
    const Control& lab = ui.at(key(c.key));
    // A pixel either side for the glyphs' bearings.
    EXPECT_GE(lab.w, c.textWidth + 2) << c.key << " is " << lab.w << " wide";
    for (Handle h : a().transient) {
      const Control& o = ui.at(h);
      if (h == lab.handle) continue;
      // A drop-down counts with its closed height of 30, since its h includes the opened list.
      const int bottom = o.y + (o.cls == "COMBOBOX" ? 30 : o.h);
      // Ending exactly where the next control starts is allowed, and the week ending's caption
      // does so at x = 975.
      EXPECT_TRUE(lab.x + lab.w <= o.x || o.x + o.w <= lab.x || lab.y + lab.h <= o.y || bottom <= lab.y)
          << c.key << " meets the " << o.cls << " at " << o.x << "," << o.y;
    }
  }
}

TEST_F(ScreensTest, ProjectsPageCreatesSelectsAndEdits) {
  open();
  go(ID_PROJECTS);
  EXPECT_TRUE(rows("projects").empty());
  EXPECT_EQ(a().projSelection, -1);
  ui.clickId(ID_SAVEPROJECT);
  // The refusal leaves the page in place, so the name can be typed and saved next.
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Enter the project name."});

  typeInto("name", "  Library  ");
  typeInto("number", "C-7");
  ui.clickId(ID_SAVEPROJECT);
  EXPECT_TRUE(takeBoxes().empty());
  EXPECT_EQ(a().projSelection, 0);
  // The name is stored without the spaces typed around it, and the number follows in brackets. A
  // project without a number shows empty brackets, as Bridge does below.
  EXPECT_EQ(rows("projects"), std::vector<std::string>{"Library  [C-7]"});
  EXPECT_EQ(current("projects"), 0);
  EXPECT_EQ(ui.at(key("name")).text, "Library");
  EXPECT_EQ(get(listOf(onDisk(), "projects")[0], "name"), "Library");

  ui.clickId(ID_NEWPROJECT);
  // New mode is a state of its own beside the selection: it empties the form and the list's
  // choice, and makes the next save add a project instead of changing one.
  EXPECT_TRUE(a().projectNew);
  EXPECT_EQ(ui.at(key("name")).text, "");
  EXPECT_EQ(current("projects"), -1);
  go(ID_HOME);  // new mode survives a page switch
  go(ID_PROJECTS);
  EXPECT_EQ(ui.at(key("name")).text, "");
  typeInto("name", "Bridge");
  // The header's Save acts on the page that is open, here as the page's own button would.
  dispatch(ID_TOOL_SAVE);
  EXPECT_FALSE(a().projectNew);
  // The new project is appended and selected, which also ends new mode.
  EXPECT_EQ(a().projSelection, 1);
  EXPECT_EQ(rows("projects"), (std::vector<std::string>{"Library  [C-7]", "Bridge  []"}));

  ui.pickRow(key("projects"), 0);
  EXPECT_EQ(a().projSelection, 0);
  EXPECT_EQ(ui.at(key("number")).text, "C-7");
  a().projSelection = -1;
  render();  // not new, nothing selected: the first opens by itself
  EXPECT_EQ(a().projSelection, 0);
}

TEST_F(ScreensTest, EmployeesPageListsAndSaves) {
  withSample();
  open();
  go(ID_EMPLOYEES);
  // The selection is an index into the records, not into the list. Alex Sample is record 0 but
  // stands in row 2, because the list is sorted by last name; mixing the two would edit another
  // worker.
  EXPECT_EQ(a().empSelection, 0);
  EXPECT_EQ(rows("employees")[2], "Sample, Alex - Electrician");  // by name, after Demo and Example
  EXPECT_EQ(ui.at(key("first_name")).text, "Alex");
  typeInto("st_rate", "$33.50");
  ui.clickId(ID_SAVEEMPLOYEE);
  EXPECT_TRUE(takeBoxes().empty());
  const Value& e = listOf(onDisk(), "employees")[0];
  // The rate is stored as typed, dollar sign included, so code that reads it has to accept that
  // form.
  EXPECT_EQ(get(e, "st_rate"), "$33.50");
  // The plan number is not among the fields this page lays out. A save has to carry over what the
  // form does not show.
  EXPECT_FALSE(get(e, "fringe_plan_number").empty());

  dispatch(ID_TOOL_NEW);
  EXPECT_TRUE(a().employeeNew);
  typeInto("first_name", "Dana");
  typeInto("last_name", "New");
  ui.clickId(ID_SAVEEMPLOYEE);
  // The classification is the value missing here. The form stays in new mode, so filling it in and
  // saving again adds the worker.
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Enter first name, last name and classification."});
  typeInto("classification", "Laborer");
  ui.clickId(ID_SAVEEMPLOYEE);
  // The new worker is record 3, appended at the end, but row 2 of the list, between Example and
  // Sample.
  EXPECT_EQ(a().empSelection, 3);
  EXPECT_EQ(rows("employees")[2], "New, Dana - Laborer");
  EXPECT_EQ(listOf(onDisk(), "employees").size(), 4u);
}

TEST_F(ScreensTest, WeeklyPageShowsTheWeekAndItsLists) {
  withSample();
  Record& week = store.Data["weeks"].as_array()[0].as_object();
  // The mark is text here, while the page's own save stores a boolean, as the next test checks.
  // The page has to read the text as Yes too.
  week["final"] = "YES";
  open();
  go(ID_WEEKS);
  EXPECT_EQ(a().weekSelection, 0);
  EXPECT_EQ(rows("weeks"), std::vector<std::string>{"2026-10-23  #1  Example Library Renovation (Sample)"});
  EXPECT_EQ(ui.at(key("payroll_no")).text, "1");
  EXPECT_EQ(rows("final_payroll"), (std::vector<std::string>{"No", "Yes"}));
  EXPECT_EQ(current("final_payroll"), 1);
  EXPECT_EQ(current("project"), 0);
  EXPECT_EQ(rows("entries")[1], "Example, Blair  /  Electrician Apprentice");
  // Unlike the weeks, no worker is chosen on opening, so the actions on a worker need a pick
  // first.
  EXPECT_EQ(current("entries"), -1);
  EXPECT_EQ(rows("newemp")[0], "Casey Demo");  // by last name
  EXPECT_EQ(current("newemp"), 0);

  // The new week of the selected week's project starts after its last week.
  ui.clickId(ID_NEWWEEK);
  EXPECT_TRUE(a().weekNew);
  // The date is 2026-10-23 plus seven days and the number is 1 + 1 = 2. The final mark goes back
  // to No although the week before had Yes.
  EXPECT_EQ(ui.at(key("ending")).text, "2026-10-30");
  EXPECT_EQ(ui.at(key("payroll_no")).text, "2");
  EXPECT_EQ(current("final_payroll"), 0);
  EXPECT_EQ(current("project"), 0);
  EXPECT_TRUE(rows("entries").empty());
  // The certifying official comes filled in, so the name need not be typed for each week.
  EXPECT_EQ(ui.at(key("certifying_name")).text, "Jordan Placeholder");
}

TEST_F(ScreensTest, WeeklyPageActionsSaveAndSelect) {
  withSample();
  open();
  go(ID_WEEKS);
  ui.clickId(ID_NEWWEEK);
  // A worker is stored inside a week, and an unsaved week has no record to take one.
  ui.clickId(ID_ADDEMP);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Save the payroll week before adding workers."});
  typeInto("ending", "2026-10-30");
  typeInto("payroll_no", "2");
  typeInto("certifying_name", "Pat Official");
  ui.pickRow(key("final_payroll"), 1);
  ui.clickId(ID_SAVEWEEK);
  EXPECT_TRUE(takeBoxes().empty());
  EXPECT_FALSE(a().weekNew);
  EXPECT_EQ(a().weekSelection, 1);
  // This is a copy on purpose: later calls of onDisk() replace the record that a reference would
  // point into.
  Value saved = listOf(onDisk(), "weeks")[1];
  EXPECT_EQ(get(saved, "certifying_name"), "Pat Official");
  // The choice of Yes is stored as a boolean, not as the text of the drop-down.
  EXPECT_TRUE(saved.at("final").as_bool());

  ui.pickRow(key("newemp"), 0);  // Casey Demo: the list is by last name
  ui.clickId(ID_ADDEMP);
  EXPECT_EQ(current("newemp"), 0);  // the choice stays for the next Add
  ui.pickRow(key("newemp"), 2);  // Alex Sample
  ui.clickId(ID_ADDEMP);
  // The worker just added is selected, by the index in the week's entries, so Edit or Remove would
  // act on that one.
  EXPECT_EQ(a().entrySelection, 1);
  EXPECT_EQ(rows("entries"), (std::vector<std::string>{"Demo, Casey  /  Laborer", "Sample, Alex  /  Electrician"}));
  EXPECT_EQ(current("entries"), 1);
  EXPECT_EQ(listOf(listOf(onDisk(), "weeks")[1], "entries").size(), 2u);

  ui.boxAnswers = {IDYES};  // Remove Worker's question
  ui.clickId(ID_DELETEENTRY);
  takeBoxes();
  // Removing clears the selection instead of moving it to a neighbour. A second click therefore
  // cannot remove another worker by accident, and it is refused before any question is asked.
  EXPECT_EQ(a().entrySelection, -1);
  ui.clickId(ID_DELETEENTRY);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Select a worker first."});
  EXPECT_EQ(rows("entries"), std::vector<std::string>{"Demo, Casey  /  Laborer"});

  ui.clickId(ID_COPYWEEK);
  // The copy is appended as the third week and selected. Its date is 2026-10-30 plus seven days
  // and its number 2 + 1 = 3.
  EXPECT_EQ(a().weekSelection, 2);
  EXPECT_EQ(a().entrySelection, -1);
  EXPECT_EQ(ui.at(key("ending")).text, "2026-11-06");
  EXPECT_EQ(ui.at(key("payroll_no")).text, "3");
  EXPECT_EQ(rows("weeks").back(), "2026-11-06  #3  Example Library Renovation (Sample)");
  EXPECT_EQ(listOf(onDisk(), "weeks").size(), 3u);

  // Bad header values: the failure box, nothing saved, the typed text kept.
  typeInto("ending", "2026-11-31");
  // November has 30 days, so the typed date has the right form but is no real date. The bytes are
  // taken after the typing, which by itself writes nothing.
  const std::string before = recordsBytes();
  ui.clickId(ID_SAVEWEEK);
  EXPECT_EQ(takeBoxes(),
            std::vector<std::string>{"Operation could not be completed:\r\n\r\nenter week ending as YYYY-MM-DD"});
  EXPECT_EQ(ui.at(key("ending")).text, "2026-11-31");
  EXPECT_EQ(recordsBytes(), before);
}

TEST_F(ScreensTest, ARefusedSaveKeepsTheFormAndTheState) {
  withSample();
  open();
  go(ID_PROJECTS);
  ui.clickId(ID_NEWPROJECT);
  typeInto("name", "Unsaved");
  // The sample had to be saved before this point, since each later save in the test is meant to
  // fail.
  breakWrites();
  const std::string before = recordsBytes();
  // The handle is taken before the save. A rebuilt page would have a new control, so finding this
  // one alive shows that the form was left as it was.
  const Handle box = key("name");
  ui.clickId(ID_SAVEPROJECT);
  std::vector<std::string> boxes = takeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].starts_with("Operation could not be completed:\r\n\r\n"));
  EXPECT_TRUE(a().projectNew);
  EXPECT_EQ(a().projSelection, -1);
  EXPECT_TRUE(ui.at(box).alive);  // the page was not rebuilt
  EXPECT_EQ(ui.at(box).text, "Unsaved");
  // The failed project must not stay in memory either, or a later save that works would write it
  // after all.
  EXPECT_EQ(listOf(store.Data, "projects").size(), 1u);
  EXPECT_EQ(recordsBytes(), before);

  ui.boxAnswers = {IDNO};  // leaving the unsaved project asks first
  go(ID_WEEKS);
  takeBoxes();
  // Writes are still broken, so adding a worker and copying the week must fail as well, each
  // leaving its list and its selection as before.
  ui.clickId(ID_ADDEMP);
  takeBoxes();
  EXPECT_EQ(a().entrySelection, -1);
  EXPECT_EQ(listOf(listOf(store.Data, "weeks")[0], "entries").size(), 3u);
  ui.clickId(ID_COPYWEEK);
  takeBoxes();
  EXPECT_EQ(a().weekSelection, 0);
  EXPECT_EQ(listOf(store.Data, "weeks").size(), 1u);
}

// The command line saved a project while the window was open on a worker:
// the window's save is refused, the records are read again, every
// selection and new mode goes, and the message is the box's whole text.
TEST_F(ScreensTest, ASaveAfterTheCommandLineSavedShowsTheRecordsAgain) {
  withSample();
  open();
  go(ID_WEEKS);
  ui.pickRow(key("entries"), 1);
  ui.clickId(ID_EDITWORKER);
  ASSERT_EQ(a().currentPage, "worker");
  // The way to the worker page sets none of these, so they are given values by hand; otherwise the
  // checks that they are cleared would prove nothing.
  a().projSelection = 0;
  a().empSelection = 2;
  a().projectNew = a().employeeNew = true;

  // A second store on the same directory plays the command line: it reads the same file and saves
  // without the window knowing.
  auto cli = newStore(dir);
  ASSERT_TRUE(cli);
  // Index -1 adds a project, so the window's records are now older than the file.
  ASSERT_TRUE(ww::saveProject(*cli, -1, {{"name", "From the command line"}}).ok);
  const std::string theirs = recordsBytes();

  typeInto("day1_st", "9");
  ui.clickId(ID_SAVEDETAIL);
  EXPECT_EQ(takeBoxes(),
            std::vector<std::string>{
                "The records were changed by another Wagewright window or command since you "
                "opened them. Your last change was not saved; the current records are now shown."});
  // The window has not written over the other save, and its records in memory are now the same as
  // the file, byte for byte once encoded.
  EXPECT_EQ(recordsBytes(), theirs);
  EXPECT_EQ(encodeJSON(store.Data), theirs);
  EXPECT_EQ(a().entrySelection, -1);
  EXPECT_EQ(a().projSelection, -1);
  EXPECT_EQ(a().empSelection, -1);
  // Old indexes may point at other records after the reading, so none is kept, and new mode ends
  // as well.
  EXPECT_FALSE(a().projectNew || a().employeeNew || a().weekNew);
  // Built again: without a worker the weekly page, its first week chosen.
  EXPECT_EQ(a().currentPage, "weeks");
  EXPECT_EQ(a().weekSelection, 0);
  EXPECT_EQ(current("entries"), -1);

  go(ID_PROJECTS);
  EXPECT_EQ(rows("projects").back(), "From the command line  []");
  typeInto("name", "Edited in the window");
  ui.boxAnswers = {IDYES};  // the new name replaces the project's
  // After the reading the window is up to date again, so this save is accepted. It changes project
  // 0, which the page opened by itself, and leaves the command line's project as the second.
  ui.clickId(ID_SAVEPROJECT);
  EXPECT_EQ(takeBoxes().size(), 1u);
  EXPECT_EQ(get(listOf(onDisk(), "projects")[0], "name"), "Edited in the window");
  EXPECT_EQ(listOf(onDisk(), "projects").size(), 2u);
}

TEST_F(ScreensTest, WorkerPageSavesTabsQuietlyAndStaysOnAnError) {
  withSample();
  open();
  go(ID_WEEKS);
  ui.pickRow(key("entries"), 0);
  EXPECT_EQ(a().weekScroll, 0);
  ui.clickId(ID_EDITWORKER);
  ASSERT_EQ(a().currentPage, "worker");
  EXPECT_EQ(ui.at(key("day1_st")).text, "8");
  typeInto("day2_st", "7");
  ui.clickId(ID_TABPAY);  // quiet save of the hours
  EXPECT_TRUE(takeBoxes().empty());
  EXPECT_EQ(a().detailTab, "pay");
  // Changing tabs has written the hours to the file and not just to memory.
  EXPECT_EQ(get(listOf(listOf(onDisk(), "weeks")[0], "entries")[0], "day2_st"), "7");

  typeInto("last_name", "");
  ui.clickId(ID_SAVEDETAIL);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{
                             "Operation could not be completed:\r\n\r\neach row needs worker first/last name and classification"});
  // The name has to be put back first, since each save checks the whole row and would be refused
  // again.
  typeInto("last_name", "Sample");
  typeInto("fica", "100");
  dispatch(ID_TOOL_SAVE);
  // The header's Save reports success, while saving by a change of tab says nothing unless it
  // fails.
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Worker details saved."});

  ui.clickId(ID_TABHOURS);
  // 25 hours exceed the 24 of a day, so the change of tab is refused: the hours stay open with the
  // typed value, ready to correct.
  typeInto("day1_st", "25");
  ui.clickId(ID_TABFRINGE);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{
                             "Operation could not be completed:\r\n\r\nday 1 exceeds 24 hours (ST plus OT)"});
  EXPECT_EQ(a().detailTab, "hours");
  EXPECT_EQ(ui.at(key("day1_st")).text, "25");
  ui.clickId(ID_BACKWEEK);  // the same error keeps the user here
  EXPECT_EQ(a().currentPage, "worker");
  // This takes the error box away, so that the check for a silent return below starts from none.
  takeBoxes();
  typeInto("day1_st", "6");
  ui.clickId(ID_BACKWEEK);
  EXPECT_TRUE(takeBoxes().empty());
  EXPECT_EQ(a().currentPage, "weeks");
  EXPECT_EQ(current("entries"), 0);
  // The reference points into `disk` and holds until the next onDisk(), which comes after its last
  // use.
  const Value& e = listOf(listOf(onDisk(), "weeks")[0], "entries")[0];
  EXPECT_EQ(get(e, "day1_st"), "6");
  // The amount saved earlier on the pay tab is still there, so saving the hours does not wipe the
  // fields of another tab.
  EXPECT_EQ(get(e, "fica"), "100");

  // The sidebar leaves without saving.
  ui.clickId(ID_EDITWORKER);
  typeInto("day3_st", "1");
  go(ID_HOME);
  // The file still has the sample's 8 and not the 1 just typed: Back saves, the sidebar does not.
  EXPECT_EQ(get(listOf(listOf(onDisk(), "weeks")[0], "entries")[0], "day3_st"), "8");
}

TEST_F(ScreensTest, ContactPageSavesBeforeReturning) {
  withSample();
  open();
  go(ID_WEEKS);
  dispatch(ID_WEEKCONTACT);
  ASSERT_EQ(a().currentPage, "contact");
  typeInto("certifying_phone", "555-0100");
  ui.clickId(ID_BACKWEEK);
  EXPECT_TRUE(takeBoxes().empty());
  EXPECT_EQ(a().currentPage, "weeks");
  // Back has saved the phone number without a message, and the weekly page shows the stored value.
  EXPECT_EQ(ui.at(key("certifying_phone")).text, "555-0100");
  dispatch(ID_WEEKCONTACT);
  typeInto("certifying_email", "pat@example.com");
  dispatch(ID_TOOL_SAVE);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Details saved."});
  // The header's Save also returns to the weekly page, but says that it saved.
  EXPECT_EQ(a().currentPage, "weeks");
  const Value& w = listOf(onDisk(), "weeks")[0];
  // The second visit changed just the e-mail address, and its save must not lose the phone number
  // of the first.
  EXPECT_EQ(get(w, "certifying_phone"), "555-0100");
  EXPECT_EQ(get(w, "certifying_email"), "pat@example.com");
}

}  // namespace
}  // namespace ww::desktop::test
