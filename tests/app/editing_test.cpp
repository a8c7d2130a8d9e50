// The editing actions behind the Projects, Employees, Weekly Payroll,
// worker detail and certifying-official pages, and Copy Next Week.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "app/copy_week.h"
#include "app/employees.h"
#include "app/projects.h"
#include "app/weeks.h"
#include "app/worker.h"
#include "core/assets.h"
#include "core/date.h"
#include "core/json.h"
#include "payroll/week.h"

namespace ww {
namespace {

namespace fs = std::filesystem;

// Drives the editing actions for projects, employees, weeks, worker rows and certifying details
// against a store in its own temporary folder. Tests call an action with list positions and form
// values, then compare the returned Outcome with the records in memory (store.Data) and with those
// written to records.json. An Outcome tells three results apart: ok with an index, a plain message
// for a missing choice or blank field, and a failure for invalid data or a failed write. Tests
// that need existing records call withSample() first; the others start from an empty store.
class EditingTest : public ::testing::Test {
 protected:
  // The random suffix keeps folders of test processes running at the same time apart. A fatal
  // assertion here also stops GoogleTest from running the test body, so no test works on a store
  // that failed to open.
  void SetUp() override {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("ww-editing-test-" + std::to_string(rd()));
    auto s = newStore(dir);
    ASSERT_TRUE(s) << s.error().message;
    store = std::move(*s);
  }
  void TearDown() override {
    // With an error_code, remove_all reports trouble through ec instead of throwing, so a failed
    // cleanup does not fail the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void withSample() { ASSERT_TRUE(addSampleOnce(store, embeddedAsset("sample.json"))); }
  // A file that cannot be read gives "(none)", so a test can compare "nothing written yet" like
  // any other content.
  std::string recordsFile() {
    auto b = readFile(dir / "records.json");
    return b ? *b : std::string("(none)");
  }
  // What records.json holds, decoded.
  // Kept in the fixture, so references into it outlive the statement.
  const Record& onDisk() {
    // Each call replaces disk, so a reference taken from an earlier call must not be used after
    // the next one. A missing file arrives as "(none)", which is not JSON, and gives an empty
    // Record.
    auto r = parseJSONObject(recordsFile());
    disk = r ? *r : Record();
    return disk;
  }
  // Makes every later write fail: records.tmp cannot be created.
  void breakWrites() { fs::create_directories(dir / "records.tmp" / "x"); }
  const List& weeks() { return listOf(store.Data, "weeks"); }
  // Reads memory, not the file. The week must exist: the index is not checked, and a negative one
  // would become a huge size_t.
  const List& entries(int week = 0) { return listOf(weeks()[static_cast<std::size_t>(week)], "entries"); }

  fs::path dir;
  Store store;
  Record disk;
};

// Seven keys. The spaces around the number are there to show that values are trimmed before they
// are stored.
FormValues projectForm(std::string name) {
  return {{"name", std::move(name)}, {"number", " C-1 "}, {"contractor", "Acme"},
          {"contractor_type", ""}, {"business_address", "1 Main"}, {"location", "Town"},
          {"wage_determination", "WD-1"}};
}

// Index -1 creates a record and an index from 0 up edits the one at that position.
TEST_F(EditingTest, ProjectSaveCreatesThenEditsKeepingOnlyTheFormAndTheId) {
  for (const char* blank : {"", "   "}) {
    Outcome o = saveProject(store, -1, projectForm(blank));
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message, "Enter the project name.");
  }
  // The two refused saves must not even have created the file.
  EXPECT_EQ(recordsFile(), "(none)");

  Outcome created = saveProject(store, -1, projectForm("  Library  "));
  ASSERT_TRUE(created.ok) << created.failure->message;
  EXPECT_EQ(created.index, 0);
  const Value& p = listOf(onDisk(), "projects")[0];
  EXPECT_TRUE(get(p, "id").starts_with("project-"));
  EXPECT_EQ(get(p, "name"), "Library");
  EXPECT_EQ(get(p, "number"), "C-1");
  // Seven form keys plus the generated id make 8.
  EXPECT_EQ(p.as_object().size(), 8u);
  EXPECT_EQ(projectRow(p), "Library  [C-1]");

  // Copied into a string because the next onDisk() call replaces the record that p refers to.
  const std::string id = get(p, "id");
  // Planted in memory only. An edit builds the record from the form and the old id, so this key
  // must be gone afterwards.
  store.Data["projects"].as_array()[0].as_object()["legacy"] = "x";
  FormValues noNumber = projectForm("Library 2");
  noNumber["number"] = "";
  Outcome edited = saveProject(store, 0, noNumber);
  ASSERT_TRUE(edited.ok);
  const Value& again = listOf(onDisk(), "projects")[0];
  EXPECT_EQ(get(again, "id"), id);
  EXPECT_FALSE(again.as_object().contains("legacy"));
  // An empty number still leaves its brackets in the row text.
  EXPECT_EQ(projectRow(again), "Library 2  []");
}

TEST_F(EditingTest, SelectedProjectIsTheFirstWithTheWeeksProjectId) {
  // Two projects share the id "p", so the lookups below can be told apart by which of them they
  // return.
  auto data = parseJSONObject(R"({"projects":[{"id":"p","name":"First"},{"id":"p","name":"Second"}]})");
  store.Data = *data;
  Value week = parseJSON(R"({"project_id":"p"})").value();
  ASSERT_NE(selectedProject(store, week), nullptr);
  EXPECT_EQ(get(*selectedProject(store, week), "name"), "First");
  EXPECT_EQ(weekFormProject(store, week), 1);  // the project list selects the last
  // Here payroll_no is a JSON number and in the next week a string; both print the same way.
  EXPECT_EQ(weekRow(store, parseJSON(R"({"ending":"2026-01-02","payroll_no":3,"project_id":"p"})").value()),
            "2026-01-02  #3  First");
  Value orphan = parseJSON(R"({"ending":"2026-01-02","payroll_no":"4","project_id":"q"})").value();
  EXPECT_EQ(selectedProject(store, orphan), nullptr);
  // Without a match the form falls back to position 0, while selectedProject gives null. The
  // position alone therefore does not prove that the week has a project.
  EXPECT_EQ(weekFormProject(store, orphan), 0);
  EXPECT_EQ(weekRow(store, orphan), "2026-01-02  #4  ");
}

TEST_F(EditingTest, EmployeeSaveKeepsWhatTheFormDoesNotShow) {
  withSample();
  FormValues form;
  // Only keys listed in employeeFields go into the form, so the fringe plan keys checked below can
  // survive only if the save merges into the old record.
  for (const FormField& f : employeeFields) form[std::string(f.key)] = get(listOf(store.Data, "employees")[0], f.key);
  form["first_name"] = " Alexis ";
  form["st_rate"] = "not a number";  // checked only when added to a week
  Outcome o = saveEmployee(store, 0, form);
  ASSERT_TRUE(o.ok) << o.failure->message;
  const Value& e = listOf(onDisk(), "employees")[0];
  EXPECT_EQ(get(e, "id"), "emp1");
  EXPECT_EQ(get(e, "first_name"), "Alexis");
  EXPECT_EQ(get(e, "st_rate"), "not a number");
  // The funded plan page 2 prints survives the save.
  for (const char* key : {"fringe_plan_type", "fringe_plan_number", "fringe_plan_funded"})
    EXPECT_FALSE(get(e, key).empty()) << key;
  EXPECT_EQ(employeeRow(e), "Sample, Alexis - " + get(e, "classification"));

  FormValues fresh = {{"first_name", "Dana"}, {"last_name", "New"}, {"classification", "Laborer"}};
  Outcome created = saveEmployee(store, -1, fresh);
  ASSERT_TRUE(created.ok);
  // The sample has three employees, at 0 to 2, so the new one lands at 3.
  EXPECT_EQ(created.index, 3);
  const Value& n = listOf(onDisk(), "employees")[3];
  EXPECT_TRUE(get(n, "id").starts_with("emp-"));
  EXPECT_FALSE(n.as_object().contains("fringe_plan_type"));
  // The form gave three values, yet the stored record has 11 keys: the id, those three, and others
  // the save adds by itself.
  EXPECT_EQ(n.as_object().size(), 11u);

  // One required field at a time is set to spaces, which must count as missing.
  for (const char* missing : {"first_name", "last_name", "classification"}) {
    FormValues bad = fresh;
    bad[missing] = "  ";
    Outcome r = saveEmployee(store, -1, bad);
    EXPECT_EQ(r.message, "Enter first name, last name and classification.");
  }
  // Three sample employees and Dana; none of the refused saves added a row.
  EXPECT_EQ(listOf(store.Data, "employees").size(), 4u);
}

// The project is a position in the project list, not an id. certifying_phone is left out on
// purpose, and the name carries spaces to be trimmed.
WeekForm weekForm(std::string ending, std::string number, int project = 0) {
  WeekForm f;
  f.values = {{"ending", std::move(ending)}, {"payroll_no", std::move(number)},
              {"certifying_name", " Pat Official "}, {"certifying_title", "Owner"}};
  f.project = project;
  return f;
}

TEST_F(EditingTest, WeekSaveGuardsValidatesAndKeepsWhatTheFormDoesNotShow) {
  // With no projects at all, this message comes before any complaint about the chosen position.
  EXPECT_EQ(saveWeek(store, -1, weekForm("2026-01-02", "1")).message, "Create a project first.");
  withSample();
  // The sample has one project, so -1 (nothing chosen) and 1 (one past the end) are both refused.
  EXPECT_EQ(saveWeek(store, -1, weekForm("2026-01-02", "1", -1)).message, "Choose a project.");
  EXPECT_EQ(saveWeek(store, -1, weekForm("2026-01-02", "1", 1)).message, "Choose a project.");
  const std::string before = recordsFile();
  // 2026-02-30 has the right shape but is no calendar day, and 100000 is one above the highest
  // payroll number. Both come back as failures, unlike the plain messages above.
  for (auto [ending, number, error] :
       {std::tuple{"2026-02-30", "1", "enter week ending as YYYY-MM-DD"},
        std::tuple{"2026-01-02", "100000", "payroll number must be 1 to 99999"}}) {
    Outcome o = saveWeek(store, 0, weekForm(ending, number));
    ASSERT_TRUE(o.failure);
    EXPECT_EQ(o.failure->message, error);
  }
  EXPECT_EQ(recordsFile(), before);

  WeekForm edit = weekForm("2026-10-30", "2");
  edit.final = true;
  Outcome o = saveWeek(store, 0, edit);
  ASSERT_TRUE(o.ok);
  // The edit changes the form's values in place: id, entries and remarks are not part of the form
  // and must still be there.
  const Value& w = listOf(onDisk(), "weeks")[0];
  EXPECT_EQ(get(w, "id"), "week-demo");
  EXPECT_EQ(listOf(w, "entries").size(), 3u);
  EXPECT_FALSE(get(w, "remarks").empty());
  EXPECT_TRUE(w.at("final").is_bool() && w.at("final").as_bool());
  EXPECT_EQ(get(w, "certifying_name"), "Pat Official");
  // The form had no phone, so it reads as empty.
  EXPECT_EQ(get(w, "certifying_phone"), "");

  Outcome created = saveWeek(store, -1, weekForm("2026-11-06", "3"));
  ASSERT_TRUE(created.ok);
  EXPECT_EQ(created.index, 1);
  const Value& n = listOf(onDisk(), "weeks")[1];
  EXPECT_TRUE(get(n, "id").starts_with("week-"));
  EXPECT_TRUE(n.at("entries").as_array().empty());
  EXPECT_EQ(get(n, "final"), "false");
  // The chosen position 0 is stored as that project's id.
  EXPECT_EQ(get(n, "project_id"), "project-demo");
}

TEST_F(EditingTest, FinalShowsYesForTrueAndYesOnly) {
  struct Case {
    const char* json;
    bool yes;
  };
  // "yes" matches in any mix of case, but "true" only in lower case. A number or null never counts
  // as yes, not even 1.
  for (const Case& c : {Case{"true", true}, Case{R"("true")", true}, Case{R"("yEs")", true},
                        Case{R"("TRUE")", false}, Case{"false", false}, Case{"1", false},
                        Case{"null", false}}) {
    // The case text is spliced in as raw JSON, so its own quotes decide whether the value is a
    // string or a boolean.
    Value week = parseJSON(std::string(R"({"final":)") + c.json + "}").value();
    EXPECT_EQ(finalShowsYes(week), c.yes) << c.json;
  }
  Record fresh = newWeekRecord();
  EXPECT_EQ(get(fresh, "payroll_no"), "1");
  EXPECT_EQ(get(fresh, "ending"), formatDate(todayLocal()));
  EXPECT_TRUE(parseDate(get(fresh, "ending")));
}

TEST_F(EditingTest, AddingAndRemovingWorkers) {
  withSample();
  // Week -1 stands for a week that has not been saved yet, which has no entries to add to.
  EXPECT_EQ(addEmployeeRow(store, -1, 0).message, "Save the payroll week before adding workers.");
  EXPECT_EQ(addEmployeeRow(store, 0, -1).message, "Choose a saved employee.");
  // Position 3 is one past the three sample employees.
  EXPECT_EQ(addEmployeeRow(store, 0, 3).message, "Choose a saved employee.");

  Outcome added = addEmployeeRow(store, 0, 0);
  ASSERT_TRUE(added.ok) << added.failure->message;
  EXPECT_EQ(added.index, 3);
  const Value& e = listOf(listOf(onDisk(), "weeks")[0], "entries")[3];
  // An entry is a copy of the employee's values with the day hours set to zero. It carries no
  // employee id, so later edits to the employee have no link to follow from here.
  EXPECT_EQ(e.as_object().size(), 39u);
  EXPECT_EQ(get(e, "first_name"), "Alex");
  EXPECT_EQ(get(e, "day1_st"), "0");
  EXPECT_EQ(get(e, "day7_ot"), "0");
  EXPECT_FALSE(e.as_object().contains("id"));
  EXPECT_TRUE(addEmployeeRow(store, 0, 0).ok);  // the same employee twice
  // Three sample entries plus the two just added; the same employee may appear more than once.
  EXPECT_EQ(entries().size(), 5u);

  // Both ends are tried: -1 for no selection and 5, one past the last of five rows.
  for (int row : {-1, 5}) EXPECT_EQ(removeWorker(store, 0, row).message, "Select a worker first.");
  ASSERT_TRUE(removeWorker(store, 0, 1).ok);
  std::vector<std::string> names;
  for (const Value& x : listOf(listOf(onDisk(), "weeks")[0], "entries")) names.push_back(get(x, "first_name"));
  // Only the second row is gone and the others keep their order; the last two are the rows added
  // above.
  EXPECT_EQ(names, (std::vector<std::string>{"Alex", "Casey", "Alex", "Alex"}));
}

TEST_F(EditingTest, CopyWeekMakesTheNextWeek) {
  withSample();
  struct Case {
    const char* ending;
    const char* number;
    const char* nextEnding;
    const char* nextNumber;
  };
  // The ending moves on seven days and the number by one. 2024-12-28 crosses the year, and
  // 2024-02-26 passes the leap day to reach March 4. The number is read as decimal and written
  // plainly, so "+12" gives 13 and "0041" gives 42.
  const Case cases[] = {
      {"2024-12-28", "7", "2025-01-04", "8"},
      {"2024-02-26", "+12", "2024-03-04", "13"},
      {"2026-10-23", "0041", "2026-10-30", "42"},
  };
  for (const Case& c : cases) {
    // Fetched again in each pass, because copyWeek appends to the same array and may move its
    // elements, which would leave an older reference dangling.
    Record& src = store.Data["weeks"].as_array()[0].as_object();
    src["ending"] = c.ending;
    src["payroll_no"] = c.number;
    src["final"] = true;
    Outcome o = copyWeek(store, 0);
    ASSERT_TRUE(o.ok) << c.ending << " " << (o.failure ? o.failure->message : o.message);
    // The copy goes to the end of the list, so the three passes return 1, 2 and 3.
    EXPECT_EQ(o.index, static_cast<int>(weeks().size() - 1));
    const Value& copy = listOf(onDisk(), "weeks")[static_cast<std::size_t>(o.index)];
    EXPECT_EQ(get(copy, "ending"), c.nextEnding);
    EXPECT_EQ(get(copy, "payroll_no"), c.nextNumber);
    EXPECT_NE(get(copy, "id"), "week-demo");
    // The copy takes over the final flag of its source instead of starting as not final.
    EXPECT_EQ(get(copy, "final"), "true");
    EXPECT_EQ(get(copy, "project_id"), "project-demo");
    EXPECT_EQ(get(copy, "remarks"), get(weeks()[0], "remarks"));
    const List& copied = listOf(copy, "entries");
    ASSERT_EQ(copied.size(), 3u);
    const Value& first = copied[0];
    for (std::string_view key : allfields) {
      // Hours and the week's own amounts start again at 0, while rates, names and descriptions
      // carry over. An entry key added later that belongs to a single week needs a place in this
      // list too.
      const bool zeroed = key.starts_with("day") || key == "gross_all" || key == "tax_withheld" ||
                          key == "fica" || key == "other_deductions";
      if (zeroed)
        EXPECT_EQ(get(first, key), "0") << key;
      else
        EXPECT_EQ(get(first, key), get(entries()[0], key)) << key;
    }
    EXPECT_FALSE(get(first, "other_description").empty());
  }
  EXPECT_EQ(get(entries()[0], "day1_st"), "8");  // the source keeps its hours

  EXPECT_EQ(copyWeek(store, -1).message, "Select a payroll week first.");
  // Written straight to memory, since saveWeek would refuse month 13. copyWeek must therefore
  // check the source date itself.
  store.Data["weeks"].as_array()[0].as_object()["ending"] = "2026-13-01";
  Outcome bad = copyWeek(store, 0);
  ASSERT_TRUE(bad.failure);
  EXPECT_EQ(bad.failure->message, R"(week ending "2026-13-01" is not a date written YYYY-MM-DD)");
}

// The last week ending is 9999-12-31: the copy that would pass it is
// refused like the one whose payroll number would pass 99999, and nothing
// is kept. (It once made a week ending 0000-01-07.)
TEST_F(EditingTest, CopyNextWeekStopsAt9999) {
  withSample();
  // Seven days before the last allowed date, so the first copy lands exactly on 9999-12-31 and the
  // second would pass it.
  ASSERT_TRUE(saveWeek(store, 0, weekForm("9999-12-24", "1")).ok);
  Outcome last = copyWeek(store, 0);
  ASSERT_TRUE(last.ok) << (last.failure ? last.failure->message : last.message);
  EXPECT_EQ(get(weeks()[1], "ending"), "9999-12-31");

  const std::string before = recordsFile();
  Outcome past = copyWeek(store, 1);
  ASSERT_TRUE(past.failure);
  EXPECT_EQ(past.failure->message, "week ending must be 1900-01-01 to 9999-12-31");
  // The sample week and the first copy; the refused copy was not left behind.
  EXPECT_EQ(weeks().size(), 2u);
  EXPECT_EQ(recordsFile(), before);
}

// A refused save leaves memory as it was, so the next save of anything works
// and records.json matches what the window shows.
TEST_F(EditingTest, RefusedSavesLeaveTheRecordsAsTheyWere) {
  withSample();
  const std::string before = recordsFile();
  const std::string memory = encodeJSON(Value(store.Data));

  store.Data["weeks"].as_array()[0].as_object()["payroll_no"] = "99999";
  // 99999 is still accepted, but the copy would need 100000.
  ASSERT_TRUE(saveWeek(store, 0, weekForm("2026-10-23", "99999")).ok);
  const std::string at99999 = recordsFile();
  Outcome copy = copyWeek(store, 0);
  ASSERT_TRUE(copy.failure);
  EXPECT_EQ(copy.failure->message, "payroll number must be 1 to 99999");
  EXPECT_EQ(weeks().size(), 1u);
  EXPECT_EQ(recordsFile(), at99999);
  // Shows that a save works right after a refusal, and takes the number off its limit so that
  // copyWeek below can fail only at the write.
  ASSERT_TRUE(saveWeek(store, 0, weekForm("2026-10-23", "1")).ok);

  // An employee whose rate is not a number is refused when added to a week.
  store.Data["employees"].as_array()[2].as_object()["st_rate"] = "abc";
  // saveEmployee accepts any text as a rate, so this is where a bad one is caught.
  Outcome added = addEmployeeRow(store, 0, 2);
  ASSERT_TRUE(added.failure);
  EXPECT_EQ(added.failure->message, "st_rate: invalid amount \"abc\"");
  EXPECT_EQ(entries().size(), 3u);
  store.Data["employees"].as_array()[2].as_object()["st_rate"] = "25";

  // Writes that fail: every action puts its change back.
  breakWrites();
  // records.tmp is now a folder with something in it, so it can be neither opened as a file nor
  // removed as an empty folder. The snapshot is of memory, which each action changes before it
  // tries to write.
  const std::string kept = encodeJSON(Value(store.Data));
  FormValues hours = {{"day1_st", "9"}};
  // These calls use input that would otherwise be accepted, so the failure comes from the write.
  // They run in a row on one store, and a change that any of them left behind would show in the
  // comparison at the end.
  EXPECT_TRUE(saveProject(store, -1, projectForm("New")).failure);
  EXPECT_TRUE(saveProject(store, 0, projectForm("Renamed")).failure);
  EXPECT_TRUE(saveEmployee(store, -1, {{"first_name", "A"}, {"last_name", "B"}, {"classification", "C"}}).failure);
  EXPECT_TRUE(saveWeek(store, -1, weekForm("2026-11-06", "2")).failure);
  EXPECT_TRUE(saveWeek(store, 0, weekForm("2026-11-06", "2")).failure);
  EXPECT_TRUE(addEmployeeRow(store, 0, 0).failure);
  EXPECT_TRUE(removeWorker(store, 0, 0).failure);
  EXPECT_TRUE(copyWeek(store, 0).failure);
  EXPECT_TRUE(saveWorkerDetails(store, 0, 0, hours, true).failure);
  EXPECT_TRUE(saveWeekContact(store, 0, {{"certifying_name", "Other"}}).failure);
  EXPECT_EQ(encodeJSON(Value(store.Data)), kept);
  (void)memory;
  (void)before;
}

TEST_F(EditingTest, WorkerDetailsSaveOneTabAndCheckTheRow) {
  withSample();
  // The sample week has rows 0 to 2. A bad row and a bad week give the same message.
  EXPECT_EQ(saveWorkerDetails(store, 0, 3, {}, false).message, "Select a worker first.");
  EXPECT_EQ(saveWorkerDetails(store, -1, 0, {}, false).message, "Select a worker first.");

  const std::string before = recordsFile();
  struct Refusal {
    FormValues values;
    const char* error;
  };
  // The submitted values are merged into the row and the whole row is checked. In the second case
  // neither number is over 24, but 20 + 4.5 = 24.5 is.
  const Refusal refusals[] = {
      {{{"day1_st", "25"}}, "day 1 exceeds 24 hours (ST plus OT)"},
      {{{"day3_st", "20"}, {"day3_ot", "4.5"}}, "day 3 exceeds 24 hours (ST plus OT)"},
      {{{"last_name", "  "}}, "each row needs worker first/last name and classification"},
      {{{"fica", "-1"}}, "negative value for fica"},
  };
  for (const Refusal& r : refusals) {
    Outcome o = saveWorkerDetails(store, 0, 0, r.values, true);
    ASSERT_TRUE(o.failure) << r.error;
    EXPECT_EQ(o.failure->message, r.error);
  }
  EXPECT_EQ(recordsFile(), before);
  // The refused values must not stay in memory either.
  EXPECT_EQ(get(entries()[0], "last_name"), "Sample");

  // The last argument asks for a quiet save: true leaves the message empty, false returns the
  // confirmation text.
  Outcome quiet = saveWorkerDetails(store, 0, 0, {{"day1_st", " 7.5 "}, {"day1_ot", ""}}, true);
  ASSERT_TRUE(quiet.ok);
  EXPECT_EQ(quiet.message, "");
  const Value& e = listOf(listOf(onDisk(), "weeks")[0], "entries")[0];
  EXPECT_EQ(get(e, "day1_st"), "7.5");
  EXPECT_EQ(get(e, "day1_ot"), "0");  // an emptied number is stored as 0
  EXPECT_EQ(get(e, "fica"), get(entries()[0], "fica"));

  Outcome loud = saveWorkerDetails(store, 0, 0, {{"fringe_plan_type", "Pension"}}, false);
  ASSERT_TRUE(loud.ok);
  EXPECT_EQ(loud.message, "Worker details saved.");
  // The second save sent only the plan type, so the hours stored by the first are still there. A
  // tab can save its own keys alone.
  EXPECT_EQ(get(entries()[0], "day1_st"), "7.5");
}

TEST_F(EditingTest, WorkerTabsCoverEveryEntryKeyButTheEntryNumber) {
  std::vector<std::string> keys;
  for (const FormField& f : allWorkerFields()) keys.emplace_back(f.key);
  EXPECT_EQ(keys.size(), 38u);
  // Each entry key must be on exactly one tab: a missing one could not be edited, and a doubled
  // one would have two inputs for one value.
  for (std::string_view key : allfields)
    EXPECT_EQ(std::count(keys.begin(), keys.end(), key), key == "worker_entry_no" ? 0 : 1) << key;
  EXPECT_EQ(workerTabFields("hours")[0].label, "Day 1 straight-time hours");
  // Seven days with straight time and overtime give 14 fields, so the last is at 13.
  EXPECT_EQ(workerTabFields("hours")[13].label, "Day 7 overtime hours");
  // An unknown tab name gets a real field list, not an empty one.
  EXPECT_EQ(workerTabFields("anything")[0].key, "required_basic_rate");
}

TEST_F(EditingTest, WeekContactSavesTheFourValues) {
  withSample();
  // Without a week the action does nothing and says nothing: not ok, yet neither message nor
  // failure is set.
  Outcome none = saveWeekContact(store, -1, {{"certifying_name", "X"}});
  EXPECT_FALSE(none.ok);
  EXPECT_TRUE(none.message.empty() && !none.failure);
  ASSERT_TRUE(saveWeekContact(store, 0, {{"certifying_name", " Pat "}, {"certifying_phone", "555"}}).ok);
  const Value& w = listOf(onDisk(), "weeks")[0];
  EXPECT_EQ(get(w, "certifying_name"), "Pat");
  EXPECT_EQ(get(w, "certifying_phone"), "555");
  // The title was not among the submitted values and reads as empty.
  EXPECT_EQ(get(w, "certifying_title"), "");
}

}  // namespace
}  // namespace ww
