// Deleting a week, an employee or a project: the question names it and what
// goes with it, the delete goes through the normal save and its refusals,
// and nothing else changes.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/delete.h"
#include "app/employees.h"
#include "app/pdf_history.h"
#include "app/records_fixture.h"
#include "app/weeks.h"

namespace ww {
namespace {

namespace fs = std::filesystem;

// Payroll number 1 appears twice in Harbor Pump Station, so w3 is the stray week. Depot has wage
// rates but no weeks, and Empty Lot has neither. Marco's values stand both in the employee list
// and in w1, which lets a test tell the two copies apart.
constexpr std::string_view kRecords = R"({
  "projects": [
    {"id": "p1", "name": "Harbor Pump Station", "number": "C-17"},
    {"id": "p2", "name": "Depot", "wage_rates": {"decision": "AZ20240039", "modification": "7",
      "published": "09/06/2024", "rows": [{"classification": "ELECTRICIAN", "basic": "36.56", "fringe": "15.16"}]}},
    {"id": "p3", "name": "Empty Lot"}],
  "employees": [
    {"id": "e1", "first_name": "Marco", "last_name": "Ruiz", "classification": "Carpenter", "status": "J",
     "st_rate": "40"},
    {"id": "e2", "first_name": "Tyler", "last_name": "Benally", "classification": "Laborer", "status": "J"}],
  "weeks": [
    {"id": "w1", "project_id": "p1", "ending": "2026-12-04", "payroll_no": "1", "entries": [
      {"first_name": "Marco", "last_name": "Ruiz", "classification": "Carpenter", "status": "J",
       "st_rate": "40", "day1_st": "8"}]},
    {"id": "w2", "project_id": "p1", "ending": "2026-12-11", "payroll_no": "2", "entries": []},
    {"id": "w3", "project_id": "p1", "ending": "2026-12-18", "payroll_no": "1", "entries": []}
  ]})";

// Starts each test from the records above and reads results back from the file, so that a delete
// made only in memory is noticed.
class DeleteTest : public test::RecordsTest {
 protected:
  void SetUp() override { withRecords(kRecords); }
  Record onDisk() { return test::rec(recordsFile()); }
  // Ids in file order, so the comparisons also catch records that changed places.
  std::vector<std::string> ids(std::string_view group) {
    std::vector<std::string> out;
    // The named local keeps the parsed records alive for the whole loop; a temporary inside the
    // call could be gone before the first pass.
    const Record disk = onDisk();
    for (const Value& r : listOf(disk, group)) out.push_back(get(r, "id"));
    return out;
  }
  // Makes every later write fail: records.tmp cannot be created.
  void breakWrites() { fs::create_directories(dir.path() / "records.tmp" / "x"); }
};

TEST_F(DeleteTest, AStrayWeekIsDeletedAndTheRealOneIsClean) {
  // Arguments are positions in the list, not ids: 2 is w3. Both weeks are payroll 1, so only the
  // ending date in the question tells the user which one goes.
  const DeleteQuestion q = deleteWeekQuestion(store, 2);
  EXPECT_EQ(q.refusal, "");
  EXPECT_EQ(q.question, "Delete payroll 1 (week ending 2026-12-18) of Harbor Pump Station?\r\n\r\n"
                        "It lists no workers.");
  EXPECT_EQ(deleteWeekQuestion(store, 0).question,
            "Delete payroll 1 (week ending 2026-12-04) of Harbor Pump Station?\r\n\r\n"
            "Its 1 worker row, with hours and pay, is deleted with it.");

  const Outcome o = deleteWeek(store, 2);
  ASSERT_TRUE(o.ok) << (o.failure ? o.failure->message : o.message);
  EXPECT_EQ(o.message, "Week deleted.");
  EXPECT_EQ(ids("weeks"), (std::vector<std::string>{"w1", "w2"}));
  // Memory and file must agree after the delete, or the next save would bring the week back.
  EXPECT_EQ(encodeJSON(store.Data), recordsFile());
}

TEST_F(DeleteTest, AWeekSavedAsPdfIsNamedSoAndItsHistoryGoesWithIt) {
  Record& week = store.Data["weeks"].as_array()[1].as_object();
  // Taken before the history is added. The week still counts as unchanged afterwards, so the
  // history itself is no part of the fingerprint.
  const PdfFingerprint now = pdfFingerprint(store, Value(week));
  List history;
  for (const char* at : {"2026-12-12T09:00:00Z", "2026-12-14T10:30:00Z"})
    history.emplace_back(Record{{"saved_at", at}, {"file_name", "WH347_2026-12-11.pdf"}, {"payroll_no", "2"},
                                {"week_sha256", now.week.encoded}, {"project_sha256", now.project.encoded}});
  // The list is moved into the week and saved. Both entries carry the current fingerprints, and
  // the question names the later date, 2026-12-14.
  week[kPdfHistoryKey] = std::move(history);
  ASSERT_TRUE(saveData(store));

  const std::string tail =
      "?\r\n\r\nIt lists no workers.\r\nIts PDF history (2 saved PDFs) goes with it; the PDF files stay "
      "where they were saved.";
  EXPECT_EQ(deleteWeekQuestion(store, 1).question,
            "Delete payroll 2 (week ending 2026-12-11) of Harbor Pump Station, saved as PDF on 2026-12-14" + tail);
  // One changed field makes the week differ from its stored fingerprint, so the wording turns to
  // "changed since". The history count and the rest of the question stay the same.
  store.Data["weeks"].as_array()[1].as_object()["certifying_name"] = "Changed";
  EXPECT_EQ(deleteWeekQuestion(store, 1).question,
            "Delete payroll 2 (week ending 2026-12-11) of Harbor Pump Station, changed since saved as PDF on "
            "2026-12-14" + tail);

  ASSERT_TRUE(deleteWeek(store, 1).ok);
  EXPECT_EQ(ids("weeks"), (std::vector<std::string>{"w1", "w3"}));
  // Only this week had a history, so the key must be gone from the whole file.
  EXPECT_EQ(recordsFile().find("pdf_history"), std::string::npos);
}

TEST_F(DeleteTest, NothingToDeleteIsRefusedAndNothingChanges) {
  const std::string before = recordsFile();
  // A week without an id, in memory only, takes index 3. It is inside the list and yet refused, so
  // the range check alone is not enough.
  store.Data["weeks"].as_array().emplace_back(test::rec(R"({"project_id": "p1", "ending": "2027-01-01"})"));
  for (int week : {-1, 3, 4}) {  // none, one never saved, past the list
    EXPECT_EQ(deleteWeekQuestion(store, week).refusal, "Select and save a payroll week first.") << week;
    EXPECT_EQ(deleteWeek(store, week).message, "Select and save a payroll week first.") << week;
  }
  // Removed again so that memory matches the file for the checks that follow.
  store.Data["weeks"].as_array().pop_back();
  // For two employees 2 is the first index past the end, as 3 is for three projects.
  for (int employee : {-1, 2}) {
    EXPECT_EQ(deleteEmployeeQuestion(store, employee).refusal, "Select and save an employee first.");
    EXPECT_FALSE(deleteEmployee(store, employee).ok);
  }
  for (int project : {-1, 3}) {
    EXPECT_EQ(deleteProjectQuestion(store, project).refusal, "Select and save a project first.");
    EXPECT_FALSE(deleteProject(store, project).ok);
  }
  EXPECT_EQ(recordsFile(), before);
}

// Weeks keep their own copies of an employee's values: deleting the
// employee changes no byte of them.
TEST_F(DeleteTest, DeletingAnEmployeeChangesNoWeek) {
  EXPECT_EQ(deleteEmployeeQuestion(store, 0).question,
            "Delete employee Marco Ruiz (Carpenter)?\r\n\r\n"
            "Payroll weeks keep their own copy of the worker's values: no week changes.");
  // The weeks are compared as encoded text, so even a small change to a worker's copied values
  // would show.
  const std::string weeksBefore = encodeJSON(Value(listOf(onDisk(), "weeks")));
  const Outcome o = deleteEmployee(store, 0);
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.message, "Employee deleted.");
  EXPECT_EQ(ids("employees"), std::vector<std::string>{"e2"});
  EXPECT_EQ(encodeJSON(Value(listOf(onDisk(), "weeks"))), weeksBefore);
  EXPECT_EQ(get(listOf(listOf(onDisk(), "weeks")[0], "entries")[0], "last_name"), "Ruiz");
}

TEST_F(DeleteTest, OnlyAProjectWithoutWeeksIsDeletedAndItsRatesWithIt) {
  const std::string before = recordsFile();
  EXPECT_EQ(deleteProjectQuestion(store, 0).refusal,
            "Harbor Pump Station has 3 payroll weeks; only a project without weeks can be deleted. Delete its "
            "weeks first.");
  // The delete itself repeats the check and gives the same words, so a caller that skips the
  // question cannot remove a project with weeks.
  EXPECT_EQ(deleteProject(store, 0).message, deleteProjectQuestion(store, 0).refusal);
  // Leaves only w1, in memory, to test the singular wording. The records are then read back from
  // the saved text, which no refusal has changed.
  store.Data["weeks"].as_array().resize(1);
  EXPECT_EQ(deleteProjectQuestion(store, 0).refusal,
            "Harbor Pump Station has 1 payroll week; only a project without weeks can be deleted. Delete its "
            "weeks first.");
  store.Data = test::rec(before);
  EXPECT_EQ(recordsFile(), before);

  EXPECT_EQ(deleteProjectQuestion(store, 2).question, "Delete project Empty Lot?\r\n\r\nIt has no payroll weeks.");
  EXPECT_EQ(deleteProjectQuestion(store, 1).question,
            "Delete project Depot?\r\n\r\nIt has no payroll weeks. Its wage rates (WD AZ20240039, modification 7 "
            "(09/06/2024), 1 rows) are deleted with it.");
  const Outcome o = deleteProject(store, 1);
  ASSERT_TRUE(o.ok) << (o.failure ? o.failure->message : o.message);
  EXPECT_EQ(o.message, "Project deleted.");
  EXPECT_EQ(ids("projects"), (std::vector<std::string>{"p1", "p3"}));
  EXPECT_EQ(recordsFile().find("AZ20240039"), std::string::npos);
  // The weeks of the other project stay as they were.
  EXPECT_EQ(ids("weeks"), (std::vector<std::string>{"w1", "w2", "w3"}));
}

// A delete whose save fails puts the record back in its place.
TEST_F(DeleteTest, AFailedSaveKeepsEveryRecord) {
  const std::string before = recordsFile();
  const std::string memory = encodeJSON(store.Data);
  breakWrites();
  // The list is built before the loop starts, so all three deletes have already run, one after
  // another, on the same store. Comparing once afterwards shows that none of them left a trace,
  // and that each record is back at its old position.
  for (const Outcome& o : {deleteWeek(store, 1), deleteEmployee(store, 0), deleteProject(store, 2)}) {
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.failure);
  }
  EXPECT_EQ(encodeJSON(store.Data), memory);
  EXPECT_EQ(recordsFile(), before);
}

// A delete after another process saved is refused like any save: the
// records are read again and the other process's stay.
TEST_F(DeleteTest, ADeleteAfterAnotherWriterIsRefused) {
  // A second store on the same folder plays the other process. Its save makes the first store's
  // view out of date.
  Store other = std::move(*newStore(dir.path()));
  ASSERT_TRUE(saveEmployee(other, -1, {{"first_name", "Ana"}, {"last_name", "Diaz"}, {"classification", "Welder"}}).ok);
  const std::string theirs = recordsFile();
  const Outcome o = deleteWeek(store, 2);
  EXPECT_FALSE(o.ok);
  EXPECT_TRUE(o.reloaded);
  EXPECT_EQ(recordsFile(), theirs);
  // After the refusal memory holds the other writer's records, the new employee included. The week
  // is still there, so the user has to ask for the delete again.
  EXPECT_EQ(encodeJSON(store.Data), theirs);
  EXPECT_EQ(listOf(store.Data, "weeks").size(), 3u);
}

}  // namespace
}  // namespace ww
