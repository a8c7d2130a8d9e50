// The rows the filtered and sorted lists show, each naming its stored
// record; Add Last Week's Crew; the Employees form's new boxes reaching the
// rows Add Worker makes.
#include <gtest/gtest.h>

#include "app/choices.h"
#include "app/crew.h"
#include "app/employees.h"
#include "app/records_fixture.h"
#include "app/shown_rows.h"
#include "app/weeks.h"

namespace ww {
namespace {

// Two projects with weeks stored out of order; employees in entry order.
constexpr std::string_view kRecords = R"({
  "projects": [{"id": "p1", "name": "Harbor Pump Station"}, {"id": "p2", "name": "depot yard"}],
  "employees": [
    {"id": "e1", "first_name": "Ben", "last_name": "Okafor", "worker_id": "7788", "classification": "Laborer"},
    {"id": "e2", "first_name": "Ana", "last_name": "Lopez", "worker_id": "1234", "classification": "Carpenter"},
    {"id": "e3", "first_name": "Dee", "last_name": "Quinn", "worker_id": "", "classification": "Electrician Apprentice",
     "status": "RA", "apprentice_level": "2", "apprentice_program": "IBEW JATC", "apprentice_agency": "OA",
     "st_rate": "24"},
    {"id": "e4", "first_name": "Al", "last_name": "Lopez", "worker_id": "55", "classification": "Carpenter"}],
  "weeks": [
    {"id": "w2", "project_id": "p1", "ending": "2026-12-11", "payroll_no": "2", "entries": [
      {"first_name": "Ana", "last_name": "Lopez", "worker_id": "1234", "classification": "Carpenter",
       "st_rate": "41.25", "day1_st": "8", "gross_all": "330"},
      {"first_name": "Dee", "last_name": "Quinn", "classification": "Electrician Apprentice", "status": "RA",
       "st_rate": "24"},
      {"first_name": "Cy", "last_name": "Ode", "worker_id": "99", "classification": "Electrician",
       "st_rate": "40", "day2_st": "6", "tax_withheld": "12"}]},
    {"id": "d1", "project_id": "p2", "ending": "2026-12-18", "payroll_no": "9", "entries": []},
    {"id": "w3", "project_id": "p1", "ending": "2026-12-18", "payroll_no": "3", "entries": [
      {"first_name": "Ana", "last_name": "Lopez", "worker_id": "1234", "classification": "Carpenter",
       "st_rate": "41.25", "day1_st": "8"}]},
    {"id": "w1", "project_id": "p1", "ending": "2026-12-04", "payroll_no": "1", "entries": []}
  ]})";

// Each test starts from kRecords saved in a folder of its own. The numbers passed and expected
// below are positions in the stored lists, not rows on screen or ids: week 0 is w2, 1 is d1, 2 is
// w3 and 3 is w1, while employee n is e(n+1). Reordering kRecords therefore breaks the
// expectations.
class ShownRowsTest : public test::RecordsTest {
 protected:
  void SetUp() override { withRecords(kRecords); }
  // Takes the stored position of the week, so a row of a filtered list has to go through recordAt
  // first.
  const List& entriesOf(int week) { return listOf(listOf(store.Data, "weeks")[static_cast<std::size_t>(week)], "entries"); }
};

// A list row and its stored record differ as soon as a list is filtered or sorted, and an action
// given the wrong one would change another week.
TEST_F(ShownRowsTest, WeeksOfAProjectNewestFirstEachRowItsStoredWeek) {
  struct Case {
    std::string_view project;
    std::vector<int> records;
  };
  // Without a project the weeks stay in stored order, unsorted: 0 ends on 12-11 and comes before
  // 1, which ends on 12-18. For p1 the endings 12-18, 12-11 and 12-04 give 2, 0, 3. An unknown
  // project gives an empty list, not an error.
  for (const Case& c : std::initializer_list<Case>{{"", {0, 1, 2, 3}}, {"p1", {2, 0, 3}}, {"p2", {1}}, {"nope", {}}}) {
    const ShownRows rows = weeksOfProject(store, c.project);
    EXPECT_EQ(rows.records, c.records) << c.project;
  }
  const ShownRows p1 = weeksOfProject(store, "p1");
  // With the records {2, 0, 3}, row 0 is stored week 2 (w3), and stored week 3 (w1) is row 2.
  EXPECT_EQ(p1.recordAt(0), 2);
  EXPECT_EQ(p1.rowOf(3), 2);
  EXPECT_EQ(p1.rowOf(1), -1);  // the other project's week is no row
  // p1 has rows 0 to 2, so 3 is just past the end. Both ends answer -1 instead of reading outside
  // the list.
  EXPECT_EQ(p1.recordAt(3), -1);
  EXPECT_EQ(p1.recordAt(-1), -1);
}

TEST_F(ShownRowsTest, ProjectsByNameCaseAside) {
  // A plain byte comparison would put the capital H of "Harbor" before the small d of "depot" and
  // give {0, 1}.
  EXPECT_EQ(projectsByName(store).records, (std::vector<int>{1, 0}));
  EXPECT_EQ(projectIndexOf(store, "p2"), 1);
  EXPECT_EQ(projectIndexOf(store, ""), -1);
}

TEST_F(ShownRowsTest, EmployeesByLastThenFirstNameAndFoundAsTyped) {
  struct Case {
    std::string_view search;
    std::vector<int> records;
  };
  // Unfiltered, the order is Lopez Al (3), Lopez Ana (1), Okafor Ben (0), Quinn Dee (2), and a
  // search keeps that order. Text matches anywhere within a word, as "778" does in 7788, and
  // "lopez a" finds both Al and Ana because both first names begin with A.
  for (const Case& c : std::initializer_list<Case>{{"", {3, 1, 0, 2}},
                                                   {"lopez", {3, 1}},
                                                   {"ANA LO", {1}},   // first last, spaces and case aside
                                                   {"lopez a", {3, 1}},  // last first
                                                   {"778", {0}},      // worker ID
                                                   {"carp", {3, 1}},  // classification
                                                   {"apprentice", {2}},
                                                   {"zzz", {}}})
    EXPECT_EQ(employeesByName(store, c.search).records, c.records) << c.search;
}

TEST_F(ShownRowsTest, LastWeeksCrewArrivesAsAddWorkerMakesEachRow) {
  // w3 (2026-12-18) follows w2 (2026-12-11) in project p1; Ana is on it.
  EXPECT_EQ(previousWeekOfProject(store, 2), 0);
  // w1 is the earliest week of p1, so nothing comes before it.
  EXPECT_EQ(previousWeekOfProject(store, 3), -1);
  const Outcome o = addLastWeeksCrew(store, 2);
  ASSERT_TRUE(o.ok) << o.message << (o.failure ? o.failure->message : "");
  // Ana keeps row 0, Dee lands in row 1 and Cy in row 2, so the index is that of the first added
  // row.
  EXPECT_EQ(o.index, 1);
  EXPECT_EQ(o.message, "Added 2 worker(s) from the week ending 2026-12-11.");
  const List& rows = entriesOf(2);
  ASSERT_EQ(rows.size(), 3u);
  // Dee is on the employee list: her row is Add Worker's, with the
  // apprentice values of her record.
  ASSERT_TRUE(addEmployeeRow(store, 3, 2).ok);
  // Week 3 (w1) was empty, so its last row is the one just made for employee 2, Dee. Whole rows
  // are compared, so a field that one of the two ways fills differently fails here.
  EXPECT_EQ(entriesOf(3).back(), rows[1]);
  // Dee's row in w2 has no apprentice_program, so this value can have come from her employee
  // record alone.
  EXPECT_EQ(get(rows[1], "apprentice_program"), "IBEW JATC");
  // Cy is not: his row is last week's, every day and pay amount 0.
  EXPECT_EQ(get(rows[2], "last_name"), "Ode");
  // The rate is carried over from w2, while the 6 hours and the 12 of tax he had there are set to
  // 0.
  EXPECT_EQ(get(rows[2], "st_rate"), "40");
  EXPECT_EQ(get(rows[2], "day2_st"), "0");
  EXPECT_EQ(get(rows[2], "tax_withheld"), "0");
  // The added rows are in the file too, not just in memory.
  EXPECT_NE(recordsFile().find("\"Ode\""), std::string::npos);

  // Again: everyone is there.
  const Outcome again = addLastWeeksCrew(store, 2);
  // Adding nobody counts as a refusal, so a second click cannot double the crew.
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.message, "Every worker of the week ending 2026-12-11 is on this week already.");
}

TEST_F(ShownRowsTest, LastWeeksCrewRefusals) {
  // w1 is the first week of p1. d1, next, is the sole week of p2, and the earlier weeks of p1 do
  // not count for it. Position 9 lies past the four stored weeks and is answered as a week not
  // saved yet.
  EXPECT_EQ(addLastWeeksCrew(store, 3).message, "This project has no earlier week to take the crew from.");
  EXPECT_EQ(addLastWeeksCrew(store, 1).message, "This project has no earlier week to take the crew from.");
  EXPECT_EQ(addLastWeeksCrew(store, 9).message, "Save the payroll week before adding workers.");
}

TEST_F(ShownRowsTest, EmployeeFormsNewBoxesAreSavedAndCopiedIntoTheRow) {
  FormValues typed;
  // Puts in all keys of the form as empty text first, as a form sends its blank boxes too.
  for (const FormField& f : allEmployeeFields()) typed[std::string(f.key)] = "";
  typed["first_name"] = "Eve";
  typed["last_name"] = "Park";
  typed["classification"] = "Plumber";
  typed["status"] = "RA";
  typed["apprentice_level"] = "3";
  typed["apprentice_program"] = "UA Local 1";
  typed["apprentice_agency"] = "SAA";
  typed["fringe_plan_name"] = "UA Trust";
  typed["fringe_plan_type"] = "Health";
  typed["fringe_plan_number"] = "PN-7";
  typed["fringe_plan_funded"] = "Funded";
  // -1 adds a new employee. The returned index is its place in the employees list, which
  // addEmployeeRow takes next.
  const Outcome saved = saveEmployee(store, -1, typed);
  ASSERT_TRUE(saved.ok);
  ASSERT_TRUE(addEmployeeRow(store, 2, saved.index).ok);
  const Value& row = entriesOf(2).back();
  for (auto [key, value] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
           {"apprentice_level", "3"}, {"apprentice_program", "UA Local 1"}, {"apprentice_agency", "SAA"},
           {"fringe_plan_type", "Health"}, {"fringe_plan_number", "PN-7"}, {"fringe_plan_funded", "Funded"}})
    EXPECT_EQ(get(row, key), value) << key;

  // A caller without those boxes (the ten of the old form) keeps them.
  FormValues ten;
  for (const FormField& f : employeeFields) ten[std::string(f.key)] = typed[std::string(f.key)];
  // Passing saved.index instead of -1 edits the same record.
  ASSERT_TRUE(saveEmployee(store, saved.index, ten).ok);
  EXPECT_EQ(get(listOf(store.Data, "employees")[static_cast<std::size_t>(saved.index)], "fringe_plan_number"), "PN-7");
}

TEST(Choices, AStoredValueOutsideTheOptionsIsKeptAsARow) {
  // The test counts on the status choice being first in kEmployeeChoices.
  const FormChoice& status = kEmployeeChoices[0];
  EXPECT_EQ(choiceRows(status, "RA"), (std::vector<std::string>{"", "J", "RA"}));
  const std::vector<std::string> odd = choiceRows(status, "apprentice");
  // The unknown value is added after the standard rows, so showing the record and saving it again
  // need not lose it.
  EXPECT_EQ(odd, (std::vector<std::string>{"", "J", "RA", "apprentice"}));
  EXPECT_EQ(choiceRow(odd, "apprentice"), 3);
  // Spaces around the value are ignored. A value in none of the rows falls back to row 0, the
  // blank one.
  EXPECT_EQ(choiceRow(odd, " J "), 1);
  EXPECT_EQ(choiceRow(odd, "x"), 0);
}

}  // namespace
}  // namespace ww
