// The unsaved-changes guard of every form page, the form's Editing line,
// the replace-or-new question, Remove Worker's question and the weekly
// page kept in place.
#include "desktop/fixture.h"
#include "app/worker.h"
#include "desktop/screens.h"

namespace ww::desktop::test {
namespace {

class GuardTest : public SampleShellTest {
 protected:
  Handle box(const char* key) { return ctlOf(key); }
  std::string stored(const char* group, std::size_t i, const char* key) {
    return get(arr(*store.Data.if_contains(group))[i], key);
  }
};

// Each form page: a changed box asks as the sidebar is clicked; Cancel
// stays with the text, No leaves without saving, Yes saves and leaves.
TEST_F(GuardTest, LeavingEachFormWithAChangeAsksSaveChanges) {
  struct Case {
    int open;  // how the page is reached
    const char* page;
    const char* key;
    const char* group;
    const char* question;
  };
  const Case cases[] = {
      {ID_PROJECTS, "projects", "location", "projects", "Save changes to Example Library Renovation (Sample)?"},
      {ID_EMPLOYEES, "employees", "st_rate", "employees", "Save changes to Alex Sample?"},
      {ID_WEEKS, "weeks", "certifying_name", "weeks", "Save changes to the week ending 2026-10-23?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    ui.clickId(c.open);
    ASSERT_EQ(a().currentPage, c.page);
    ui.clickId(ID_HOME);  // nothing typed: no question
    EXPECT_EQ(a().currentPage, "home");
    EXPECT_TRUE(takeBoxes().empty());

    ui.clickId(c.open);
    ui.type(box(c.key), "Typed 1");
    ui.boxAnswers = {2};  // Cancel
    ui.clickId(ID_HOME);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "Unsaved Changes");
    EXPECT_EQ(ui.boxes[0].flags, MB_YESNOCANCEL_Q);
    EXPECT_TRUE(ui.boxes[0].text.starts_with(c.question)) << ui.boxes[0].text;
    takeBoxes();
    EXPECT_EQ(a().currentPage, c.page);
    EXPECT_EQ(ui.at(box(c.key)).text, "Typed 1");

    ui.boxAnswers = {IDNO};
    ui.clickId(ID_REPORTS);
    EXPECT_EQ(a().currentPage, "reports");
    EXPECT_NE(stored(c.group, 0, c.key), "Typed 1");
    takeBoxes();

    ui.clickId(c.open);
    ui.type(box(c.key), "Typed 2");
    ui.boxAnswers = {IDYES};
    ui.clickId(ID_HOME);
    EXPECT_EQ(a().currentPage, "home");
    EXPECT_EQ(stored(c.group, 0, c.key), "Typed 2");
    takeBoxes();
  }
}

TEST_F(GuardTest, ClosingTheWindowAsksAndYesSavesFirst) {
  ui.clickId(ID_PROJECTS);
  ui.type(box("location"), "Pier 4");
  ui.boxAnswers = {2};
  ui.close();
  EXPECT_TRUE(ui.at(a().hWindow).alive);
  ui.boxAnswers = {IDYES};
  ui.close();
  EXPECT_FALSE(ui.at(a().hWindow).alive);
  EXPECT_EQ(stored("projects", 0, "location"), "Pier 4");
}

TEST_F(GuardTest, TheOfficialAndRatePagesAskToo) {
  ui.clickId(ID_WEEKS);
  ui.clickId(ID_WEEKCONTACT);
  ASSERT_EQ(a().currentPage, "contact");
  ui.type(box(contactFields[0].key.data()), "Dana Cruz");
  ui.boxAnswers = {2};
  ui.clickId(ID_PROJECTS);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{saveChangesQuestion("this certifying official")});
  EXPECT_EQ(a().currentPage, "contact");

  ui.boxAnswers = {IDNO};
  ui.clickId(ID_PROJECTS);
  takeBoxes();
  ui.clickId(ID_RATES);
  ASSERT_EQ(a().currentPage, "rates");
  EXPECT_EQ(ui.at(box("formstate")).text, "New wage rate");
  ui.type(box("rate_classification"), "Laborer");
  ui.boxAnswers = {2};
  ui.clickId(ID_PROJECTS);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{saveChangesQuestion("the new wage rate")});
}

// A record chosen in the page's list is a way off the form: Cancel puts
// the list's choice back.
TEST_F(GuardTest, AListChoiceAsksAndCancelKeepsTheRow) {
  ui.clickId(ID_EMPLOYEES);
  ui.type(box("st_rate"), "44");
  // The list is by name: Demo (employee 2), Example, Sample (employee 0).
  ui.boxAnswers = {2};
  ui.pickRow(box("employees"), 0);
  EXPECT_EQ(takeBoxes().size(), 1u);
  EXPECT_EQ(a().empSelection, 0);
  EXPECT_EQ(ui.at(box("employees")).current, 2);
  EXPECT_EQ(ui.at(box("st_rate")).text, "44");

  ui.boxAnswers = {IDYES};
  ui.pickRow(box("employees"), 0);
  EXPECT_EQ(a().empSelection, 2);
  EXPECT_EQ(stored("employees", 0, "st_rate"), "44");
}

// New Week refills boxes as the project changes: the refill is what the
// page shows, not a change.
TEST_F(GuardTest, TheNewWeeksOwnFillIsNoChange) {
  ui.clickId(ID_WEEKS);
  ui.clickId(ID_NEWWEEK);
  ui.pickRow(box("project"), 0);
  ui.clickId(ID_HOME);
  EXPECT_TRUE(takeBoxes().empty());
  EXPECT_EQ(a().currentPage, "home");
}

// The Timesheet's Back is a way off it like the sidebar (the worker and
// official pages' Back saves them quietly instead).
TEST_F(GuardTest, TheTimesheetsBackAsksAboutItsHours) {
  ui.clickId(ID_WEEKS);
  ui.clickId(ID_TIMESHEET);
  ASSERT_EQ(a().currentPage, "timesheet");
  ui.type(ui.focus, "9");
  ui.boxAnswers = {2};
  ui.clickId(ID_BACKWEEK);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].caption, "Unsaved Hours");
  EXPECT_EQ(a().currentPage, "timesheet");
}

TEST_F(GuardTest, TabNeverReachesTheSidebarOrHeader) {
  for (Handle h : a().permanent) EXPECT_EQ(ui.at(h).style & WS_TABSTOP, 0u) << ui.at(h).text;
  ui.clickId(ID_PROJECTS);
  for (Handle h : a().transient)
    if (ui.at(h).cls == "EDIT" || ui.at(h).cls == "BUTTON") {
      EXPECT_NE(ui.at(h).style & WS_TABSTOP, 0u);
    }
}

// Typing the next employee over the saved one asks; Yes replaces, No saves
// a new employee, Cancel saves nothing.
TEST_F(GuardTest, TypingOverASavedEmployeeAsksReplaceOrNew) {
  ui.clickId(ID_EMPLOYEES);
  EXPECT_EQ(ui.at(box("formstate")).text, "Editing: Alex Sample");
  const std::size_t before = allEmployees().size();
  ui.type(box("first_name"), "Tyler");
  ui.type(box("last_name"), "Benally");

  ui.boxAnswers = {2};
  ui.clickId(ID_SAVEEMPLOYEE);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].caption, "Replace or Save as New");
  EXPECT_TRUE(ui.boxes[0].text.starts_with("Replace Alex Sample with Tyler Benally?")) << ui.boxes[0].text;
  takeBoxes();
  EXPECT_EQ(stored("employees", 0, "first_name"), "Alex");
  EXPECT_EQ(ui.at(box("first_name")).text, "Tyler");

  ui.boxAnswers = {IDNO};
  ui.clickId(ID_SAVEEMPLOYEE);
  takeBoxes();
  ASSERT_EQ(allEmployees().size(), before + 1);
  EXPECT_EQ(stored("employees", 0, "first_name"), "Alex");
  EXPECT_EQ(stored("employees", before, "first_name"), "Tyler");
  EXPECT_EQ(ui.at(box("formstate")).text, "Editing: Tyler Benally");

  ui.pickRow(box("employees"), 3);  // Alex Sample, after Benally, Demo and Example
  ui.type(box("first_name"), "Marco");
  ui.type(box("last_name"), "Ruiz");
  ui.boxAnswers = {IDYES};
  ui.clickId(ID_SAVEEMPLOYEE);
  EXPECT_EQ(allEmployees().size(), before + 1);
  EXPECT_EQ(stored("employees", 0, "first_name"), "Marco");

  ui.clickId(ID_NEWEMPLOYEE);
  EXPECT_EQ(ui.at(box("formstate")).text, "New employee");
}

TEST_F(GuardTest, ProjectsSayWhatTheyEditAndAskBeforeReplacing) {
  ui.clickId(ID_PROJECTS);
  EXPECT_EQ(ui.at(box("formstate")).text, "Editing: Example Library Renovation (Sample)");
  ui.type(box("name"), "Harbor Pump Station");
  ui.boxAnswers = {IDNO};
  ui.clickId(ID_SAVEPROJECT);
  EXPECT_TRUE(takeBoxes()[0].starts_with("Replace Example Library Renovation (Sample) with Harbor Pump Station?"));
  EXPECT_EQ(allProjects().size(), 2u);
  ui.clickId(ID_NEWPROJECT);
  EXPECT_EQ(ui.at(box("formstate")).text, "New project");
}

TEST_F(GuardTest, RemoveWorkerAsksNamingTheRowAndKeepsThePagePlace) {
  ui.clickId(ID_WEEKS);
  setWeekScroll(400);
  ui.pickRow(box("entries"), 1);  // a choice keeps the page where it is
  EXPECT_EQ(a().weekScroll, 400);
  ui.pickRow(box("newemp"), 2);
  const std::size_t rows = listOf(currentWeek(), "entries").size();

  ui.boxAnswers = {IDNO};
  ui.clickId(ID_DELETEENTRY);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].caption, "Remove Worker");
  EXPECT_EQ(ui.boxes[0].flags, MB_YESNO_DESTROYS);
  EXPECT_TRUE(ui.boxes[0].text.starts_with("Remove Blair Example (")) << ui.boxes[0].text;
  EXPECT_NE(ui.boxes[0].text.find(" hours from the week ending 2026-10-23?"), std::string::npos);
  takeBoxes();
  EXPECT_EQ(listOf(currentWeek(), "entries").size(), rows);

  ui.boxAnswers = {IDYES};
  ui.clickId(ID_DELETEENTRY);
  EXPECT_EQ(listOf(currentWeek(), "entries").size(), rows - 1);
  EXPECT_EQ(a().weekScroll, 400);
  EXPECT_EQ(ui.at(box("newemp")).current, 2);

  ui.clickId(ID_ADDEMP);
  EXPECT_EQ(listOf(currentWeek(), "entries").size(), rows);
  EXPECT_EQ(a().weekScroll, 400);
  EXPECT_EQ(ui.at(box("newemp")).current, 2);
}

TEST_F(GuardTest, TheRateListFillsTheBoxesAndDoubleClicksOpenRows) {
  ui.clickId(ID_PROJECTS);
  ui.clickId(ID_RATES);
  ui.type(box("rate_classification"), "Laborer");
  ui.type(box("rate_basic"), "30");
  ui.clickId(ID_SAVERATE);
  ui.type(box("rate_classification"), "Carpenter");  // over the saved row: a name change
  ui.boxAnswers = {IDNO};
  ui.clickId(ID_SAVERATE);
  takeBoxes();
  ui.pickRow(box("rates"), 0);
  EXPECT_EQ(ui.at(box("rate_classification")).text, "Laborer");
  EXPECT_EQ(ui.at(box("formstate")).text, "Editing: Laborer");
  ui.clickId(ID_REMOVERATE);
  EXPECT_EQ(ui.at(box("rates")).rows.size(), 1u);

  ui.clickId(ID_WEEKS);
  const Handle entries = box("entries");
  ui.controls.at(entries).current = 1;
  ui.send(a().hWindow, msg::kCommand, (2u << 16) | ID_ENTRYLIST, static_cast<std::intptr_t>(entries));
  EXPECT_EQ(a().currentPage, "worker");
  EXPECT_EQ(a().entrySelection, 1);
}

}  // namespace
}  // namespace ww::desktop::test

namespace ww::desktop::test {
namespace {

// A preview refused for many findings shows a box the screen holds: its
// first lines, how many more, and the report file that has them all.
TEST_F(GuardTest, ALongRefusalEndsInHowManyMore) {
  List& entries = store.Data["weeks"].as_array()[0].as_object()["entries"].as_array();
  const Value first = entries[0];
  for (int i = 0; i < 40; ++i) {
    Value row = first;
    row.as_object()["worker_id"] = "";  // an error of each row
    row.as_object()["last_name"] = "Row" + std::to_string(i);
    entries.push_back(row);
  }
  ui.clickId(ID_WEEKS);  // the first week chosen
  ui.clickId(ID_REPORTS);
  ui.clickId(ID_PREVIEW);
  ASSERT_EQ(ui.boxes.size(), 1u);
  const std::string& text = ui.boxes[0].text;
  EXPECT_LE(std::count(text.begin(), text.end(), '\n'), kMessageBoxLines) << text;
  EXPECT_NE(text.find(" more; see Last_Validation_Report.txt"), std::string::npos) << text;
  EXPECT_TRUE(std::filesystem::exists(dir / "Last_Validation_Report.txt"));
}

}  // namespace
}  // namespace ww::desktop::test
