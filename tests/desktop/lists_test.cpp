// The lists that filter and sort, driven through their controls: the row
// chosen is always the stored record the row shows.
#include "desktop/fixture.h"

namespace ww::desktop::test {
namespace {

constexpr std::string_view kRecords = R"({
  "projects": [{"id": "p1", "name": "Harbor Pump Station", "contractor_type": "Prime Contractor"},
               {"id": "p2", "name": "Depot Yard", "contractor_type": "general"}],
  "employees": [
    {"id": "e1", "first_name": "Ben", "last_name": "Okafor", "worker_id": "7788", "classification": "Laborer"},
    {"id": "e2", "first_name": "Ana", "last_name": "Lopez", "worker_id": "1234", "classification": "Carpenter"},
    {"id": "e3", "first_name": "Dee", "last_name": "Quinn", "classification": "Electrician Apprentice",
     "status": "RA", "apprentice_level": "2", "apprentice_program": "IBEW JATC", "apprentice_agency": "OA"}],
  "weeks": [
    {"id": "w2", "project_id": "p1", "ending": "2026-12-11", "payroll_no": "2", "entries": [
      {"first_name": "Ana", "last_name": "Lopez", "worker_id": "1234", "classification": "Carpenter"},
      {"first_name": "Ben", "last_name": "Okafor", "worker_id": "7788", "classification": "Laborer"}]},
    {"id": "d1", "project_id": "p2", "ending": "2026-12-18", "payroll_no": "9", "entries": []},
    {"id": "w3", "project_id": "p1", "ending": "2026-12-18", "payroll_no": "3", "entries": [
      {"first_name": "Ana", "last_name": "Lopez", "worker_id": "1234", "classification": "Carpenter"}]}
  ]})";

class ListsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    withRecords(kRecords);
    open();
  }
  Handle box(std::string_view key) { return ctlOf(key); }
  void typeInto(std::string_view key, std::string text) { ui.type(box(key), std::move(text)); }
  std::vector<std::string> rows(std::string_view key) { return ui.at(box(key)).rows; }
  int current(std::string_view key) { return ui.at(box(key)).current; }
  std::string weekId() { return get(Value(selectedReportWeek()), "id"); }
  std::string stored(std::string_view group, int i, std::string_view key) {
    return get(listOf(store.Data, group)[static_cast<std::size_t>(i)], key);
  }
};

TEST_F(ListsTest, TheProjectFilterShowsItsWeeksNewestFirstOnBothPagesAndTheRowIsTheStoredWeek) {
  ui.clickId(ID_WEEKS);
  EXPECT_EQ(rows("weekfilter"), (std::vector<std::string>{"All projects", "Depot Yard", "Harbor Pump Station"}));
  EXPECT_EQ(current("weekfilter"), 0);
  EXPECT_EQ(rows("weeks").size(), 3u);
  ui.pickRow(box("weekfilter"), 2);
  EXPECT_EQ(rows("weeks"), (std::vector<std::string>{"2026-12-18  #3  Harbor Pump Station",
                                                     "2026-12-11  #2  Harbor Pump Station"}));
  // The week open before (the first stored) is one of them: it stays.
  EXPECT_EQ(weekId(), "w2");
  EXPECT_EQ(current("weeks"), 1);
  ui.pickRow(box("weeks"), 0);
  EXPECT_EQ(a().weekSelection, 2);
  EXPECT_EQ(getField("payroll_no"), "3");

  // Kept on Reports, where Save and Validate act on the row chosen.
  ui.clickId(ID_REPORTS);
  EXPECT_EQ(current("weekfilter"), 2);
  EXPECT_EQ(rows("weeks"), (std::vector<std::string>{"2026-12-18 | Payroll #3 | 1 worker(s)",
                                                     "2026-12-11 | Payroll #2 | 2 worker(s)"}));
  EXPECT_EQ(current("weeks"), 0);
  ui.pickRow(box("weeks"), 1);
  EXPECT_EQ(weekId(), "w2");

  // A project without the week open: its first week opens.
  ui.pickRow(box("weekfilter"), 1);
  EXPECT_EQ(rows("weeks"), (std::vector<std::string>{"2026-12-18 | Payroll #9 | 0 worker(s)"}));
  EXPECT_EQ(weekId(), "d1");

  // All projects: every week as stored, each naming its project.
  ui.pickRow(box("weekfilter"), 0);
  EXPECT_EQ(rows("weeks"), (std::vector<std::string>{"2026-12-11 | Payroll #2 | 2 worker(s) | Harbor Pump Station",
                                                     "2026-12-18 | Payroll #9 | 0 worker(s) | Depot Yard",
                                                     "2026-12-18 | Payroll #3 | 1 worker(s) | Harbor Pump Station"}));
  EXPECT_EQ(current("weeks"), 1);
}

TEST_F(ListsTest, AWeekOpenedElsewhereBringsItsProjectIntoTheFilter) {
  ui.clickId(ID_WEEKS);
  ui.pickRow(box("weekfilter"), 1);  // Depot Yard
  EXPECT_EQ(weekId(), "d1");
  a().weekSelection = 0;  // as after a save or a copy of a Harbor week
  render();
  EXPECT_EQ(current("weekfilter"), 2);
  EXPECT_EQ(rows("weeks").at(static_cast<std::size_t>(current("weeks"))), "2026-12-11  #2  Harbor Pump Station");
}

TEST_F(ListsTest, EmployeesSortedByNameFoundAsTypedAndTheRowIsTheStoredEmployee) {
  ui.clickId(ID_EMPLOYEES);
  EXPECT_EQ(rows("employees"), (std::vector<std::string>{"Lopez, Ana - Carpenter", "Okafor, Ben - Laborer",
                                                         "Quinn, Dee - Electrician Apprentice"}));
  // Nothing chosen yet: the first stored, on its row.
  EXPECT_EQ(a().empSelection, 0);
  EXPECT_EQ(current("employees"), 1);
  EXPECT_EQ(getField("first_name"), "Ben");

  typeInto("first_name", "Benn");  // typed in the form and not saved
  ui.type(box("empsearch"), "qui");
  EXPECT_EQ(rows("employees"), (std::vector<std::string>{"Quinn, Dee - Electrician Apprentice"}));
  EXPECT_EQ(getField("first_name"), "Benn");  // the search leaves the form as typed
  ui.type(box("empsearch"), "1234");
  EXPECT_EQ(rows("employees"), (std::vector<std::string>{"Lopez, Ana - Carpenter"}));
  typeInto("first_name", "Ben");
  ui.pickRow(box("employees"), 0);
  EXPECT_EQ(a().empSelection, 1);
  EXPECT_EQ(getField("first_name"), "Ana");
  EXPECT_EQ(ui.at(box("empsearch")).text, "1234");  // kept while its row is open
  // A search that leaves out the open employee is dropped when the page is
  // built again: the form's employee is always a row.
  ui.type(box("empsearch"), "qui");
  render();
  EXPECT_EQ(ui.at(box("empsearch")).text, "");
  EXPECT_EQ(rows("employees").size(), 3u);
}

TEST_F(ListsTest, AddWorkerAddsTheEmployeeTheSortedDropDownShows) {
  ui.clickId(ID_WEEKS);
  ui.pickRow(box("weekfilter"), 2);
  ui.pickRow(box("weeks"), 0);  // w3
  EXPECT_EQ(rows("newemp"), (std::vector<std::string>{"Ana Lopez", "Ben Okafor", "Dee Quinn"}));
  ui.pickRow(box("newemp"), 2);
  ui.clickId(ID_ADDEMP);
  const List& entries = listOf(listOf(store.Data, "weeks")[2], "entries");
  ASSERT_EQ(entries.size(), 2u);
  // Dee arrives complete: her apprentice values came with her.
  EXPECT_EQ(get(entries[1], "last_name"), "Quinn");
  EXPECT_EQ(get(entries[1], "apprentice_level"), "2");
  EXPECT_EQ(get(entries[1], "apprentice_agency"), "OA");
}

TEST_F(ListsTest, AddLastWeeksCrewAddsTheMissingWorkersAndSaysHowMany) {
  ui.clickId(ID_WEEKS);
  ui.pickRow(box("weekfilter"), 2);
  ui.pickRow(box("weeks"), 0);  // w3, after w2
  takeBoxes();
  ui.clickId(ID_ADDCREW);
  EXPECT_EQ(takeBoxes(), (std::vector<std::string>{"Added 1 worker(s) from the week ending 2026-12-11."}));
  EXPECT_EQ(rows("entries"), (std::vector<std::string>{"Lopez, Ana  /  Carpenter", "Okafor, Ben  /  Laborer"}));
  EXPECT_EQ(current("entries"), 1);
  ui.pickRow(box("weeks"), 1);  // w2: the project's first week
  ui.clickId(ID_ADDCREW);
  EXPECT_EQ(takeBoxes(), (std::vector<std::string>{"This project has no earlier week to take the crew from."}));
}

// Enter in an open drop-down comes as IDOK, Escape as IDCANCEL: neither
// is a way off the form.
TEST_F(ListsTest, EnterAndEscapeInADropDownKeepTheFormAsTyped) {
  ui.clickId(ID_EMPLOYEES);
  typeInto("st_rate", "44");
  for (std::uintptr_t id : {0u, 1u, 2u}) ui.send(a().hWindow, msg::kCommand, id, 0);
  EXPECT_TRUE(takeBoxes().empty());
  EXPECT_EQ(getField("st_rate"), "44");
}

TEST_F(ListsTest, DropDownsStoreTheTextsATypedBoxTook) {
  ui.clickId(ID_EMPLOYEES);
  ui.pickRow(box("employees"), 2);  // Dee Quinn
  EXPECT_EQ(rows("status"), (std::vector<std::string>{"", "J", "RA"}));
  EXPECT_EQ(current("status"), 2);
  EXPECT_EQ(current("apprentice_agency"), 1);
  EXPECT_EQ(ui.at(box("classification")).cls, "COMBOBOX");
  EXPECT_EQ(getField("classification"), "Electrician Apprentice");
  ui.pickRow(box("apprentice_agency"), 2);
  ui.pickRow(box("fringe_plan_funded"), 2);
  typeInto("fringe_plan_number", "PN-7");
  typeInto("classification", "Electrician Apprentice 2");
  ui.clickId(ID_SAVEEMPLOYEE);
  EXPECT_EQ(stored("employees", 2, "apprentice_agency"), "SAA");
  EXPECT_EQ(stored("employees", 2, "fringe_plan_funded"), "Unfunded");
  EXPECT_EQ(stored("employees", 2, "fringe_plan_number"), "PN-7");
  EXPECT_EQ(stored("employees", 2, "status"), "RA");
  EXPECT_EQ(stored("employees", 2, "classification"), "Electrician Apprentice 2");

  // A contractor type typed before the drop-down is a row of it, and a save
  // keeps it.
  ui.clickId(ID_PROJECTS);
  ui.pickRow(box("projects"), 1);
  EXPECT_EQ(rows("contractor_type"), (std::vector<std::string>{"", "Prime Contractor", "Subcontractor", "general"}));
  EXPECT_EQ(current("contractor_type"), 3);
  typeInto("number", "D-1");
  ui.clickId(ID_SAVEPROJECT);
  EXPECT_EQ(stored("projects", 1, "contractor_type"), "general");
}

}  // namespace
}  // namespace ww::desktop::test
