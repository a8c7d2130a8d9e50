// Overtime across the contractor's projects: a worker's hours in the weeks
// of other projects with the same ending, reviewed with the week.
#include "payroll/overtime.h"

#include <gtest/gtest.h>

#include "payroll/readiness.h"
#include "review_fixture.h"
#include "test_util.h"

namespace ww {
namespace {

using Texts = std::vector<std::string>;

// A worker row: name, worker ID and the straight-time / overtime hours of
// days 1 to 7 ("" leaves the day at 0).
struct Row {
  std::string first, last, id;
  std::array<const char*, 7> st{};
  std::array<const char*, 7> ot{};
};

Record entryOf(const Row& r) {
  Record e = test::cleanEntry({{"first_name", r.first}, {"last_name", r.last}, {"worker_id", r.id}});
  for (int d = 1; d <= 7; ++d) {
    const auto i = static_cast<std::size_t>(d - 1);
    e[dayKey(d, false)] = r.st[i] ? r.st[i] : "0";
    e[dayKey(d, true)] = r.ot[i] ? r.ot[i] : "0";
  }
  return e;
}

// A payroll of a project: project id, name, payroll number, ending, rows.
struct Payroll {
  std::string project, name, number, ending;
  std::vector<Row> rows;
};

// The tree of the payrolls (the first is the one reviewed) and its review.
struct Tree {
  Record data;
  explicit Tree(const std::vector<Payroll>& payrolls) {
    List projects, weeks;
    for (std::size_t i = 0; i < payrolls.size(); ++i) {
      const Payroll& p = payrolls[i];
      bool known = false;
      for (const Value& q : projects) known = known || get(q, "id") == p.project;
      if (!known) projects.push_back(test::cleanProject({{"id", p.project}, {"name", p.name}}));
      List entries;
      for (const Row& r : p.rows) entries.push_back(entryOf(r));
      weeks.push_back(test::cleanWeek(entries, {{"id", "w" + std::to_string(i)},
                                                {"project_id", p.project},
                                                {"payroll_no", p.number},
                                                {"ending", p.ending}}));
    }
    data = Record{{"projects", projects}, {"employees", List()}, {"weeks", weeks}};
  }
  const Value& week() const { return listOf(data, "weeks")[0]; }
  const Value& project() const { return listOf(data, "projects")[0]; }
  PayrollReadiness review() const { return checkReadiness(project(), week(), reviewScope(data, week())); }
  // The review's warnings after those of the week alone, before the reminders.
  Texts added() const {
    const Texts alone = checkReadiness(project(), week()).Warnings;
    const Texts all = review().Warnings;
    EXPECT_GE(all.size(), alone.size());
    EXPECT_EQ(Texts(all.end() - 3, all.end()), test::manualReminders());
    return Texts(all.begin() + static_cast<std::ptrdiff_t>(alone.size() - 3), all.end() - 3);
  }
};

const char* const E = "2026-11-13";
// Ana Lopez, 30 hours on Harbor Pump Station (days 1 to 4) ...
const Row kAna30{"Ana", "Lopez", "1001", {"8", "8", "8", "6"}};
// ... and 16 on Elm Street School (days 5 and 6).
const Row kAna16{"Ana", "Lopez", "1001", {"", "", "", "", "8", "8"}};
const Payroll kHarbor{"p1", "Harbor Pump Station", "7", E, {kAna30}};
const std::string kAnaOver =
    "Ana Lopez worked 46.00 hours in the week ending 2026-11-13 on this and other projects (Harbor Pump Station "
    "payroll 7: 30.00; Elm Street School payroll 3: 16.00) with 0.00 overtime; 6.00 hours over 40 must be paid at "
    "least 1.5 times the basic rate (CWHSSA).";

struct Case {
  const char* name;
  std::vector<Payroll> payrolls;  // the first is reviewed
  Texts warnings;                 // between the week's own and the reminders
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class AcrossProjects : public ::testing::TestWithParam<Case> {};

TEST_P(AcrossProjects, Warnings) {
  const Case& c = GetParam();
  EXPECT_EQ(Tree(c.payrolls).added(), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AcrossProjects,
    ::testing::Values(
        Case{"46 hours over two projects, no overtime",
             {kHarbor, {"p2", "Elm Street School", "3", E, {kAna16}}},
             {kAnaOver}},
        Case{"the 6 hours reported as overtime on the other project",
             {kHarbor, {"p2", "Elm Street School", "3", E, {{"Ana", "Lopez", "1001", {"", "", "", "", "8", "2"}, {"", "", "", "", "", "6"}}}}},
             {}},
        Case{"part of them reported as overtime",
             {kHarbor, {"p2", "Elm Street School", "3", E, {{"Ana", "Lopez", "1001", {"", "", "", "", "8", "6"}, {"", "", "", "", "", "2"}}}}},
             {"Ana Lopez worked 46.00 hours in the week ending 2026-11-13 on this and other projects (Harbor Pump "
              "Station payroll 7: 30.00; Elm Street School payroll 3: 16.00) with 2.00 overtime; 6.00 hours over 40 "
              "must be paid at least 1.5 times the basic rate (CWHSSA)."}},
        Case{"exactly 40 hours together",
             {kHarbor, {"p2", "Elm Street School", "3", E, {{"Ana", "Lopez", "1001", {"", "", "", "", "10"}}}}},
             {}},
        Case{"three projects",
             {{"p1", "Harbor Pump Station", "7", E, {{"Ana", "Lopez", "1001", {"8", "8", "8"}}}},
              {"p2", "Elm Street School", "3", E, {{"Ana", "Lopez", "1001", {"", "", "", "8", "4"}}}},
              {"p3", "Dock 9", "12", E, {{"Ana", "Lopez", "1001", {"", "", "", "", "4", "8", "2"}}}}},
             {"Ana Lopez worked 50.00 hours in the week ending 2026-11-13 on this and other projects (Harbor Pump "
              "Station payroll 7: 24.00; Elm Street School payroll 3: 12.00; Dock 9 payroll 12: 14.00) with 0.00 "
              "overtime; 10.00 hours over 40 must be paid at least 1.5 times the basic rate (CWHSSA)."}},
        Case{"another week ending on the other project",
             {kHarbor, {"p2", "Elm Street School", "3", "2026-11-20", {kAna16}}},
             {}},
        Case{"a week of the same project with the same ending is the sequence's",
             {kHarbor, {"p1", "Harbor Pump Station", "8", E, {kAna16}}},
             {}},
        Case{"no IDs: the same name in other letter case and spacing",
             {{"p1", "Harbor Pump Station", "7", E, {{"Ana", "Lopez", "", {"8", "8", "8", "6"}}}},
              {"p2", "Elm Street School", "3", E, {{" ana", "LO PEZ", "", {"", "", "", "", "8", "8"}}}}},
             {kAnaOver}},
        Case{"the same name with two worker IDs: two people",
             {kHarbor, {"p2", "Elm Street School", "3", E, {{"Ana", "Lopez", "2002", {"", "", "", "", "8", "8"}}}}},
             {}},
        Case{"the same name with and without a worker ID: not matched",
             {kHarbor, {"p2", "Elm Street School", "3", E, {{"Ana", "Lopez", "", {"", "", "", "", "8", "8"}}}}},
             {}},
        Case{"the same worker ID under another name",
             {kHarbor, {"p2", "Elm Street School", "3", E, {{"Anna", "López-Ruiz", "1001", {"", "", "", "", "8", "8"}}}}},
             {kAnaOver}},
        Case{"a worker on this project alone",
             {{"p1", "Harbor Pump Station", "7", E, {{"Ana", "Lopez", "1001", {"9", "9", "9", "9", "9"}}}},
              {"p2", "Elm Street School", "3", E, {{"Ben", "Ito", "2002", {"8"}}}}},
             {}},
        Case{"no hours here: the other project's review says it",
             {{"p1", "Harbor Pump Station", "7", E, {kAna30, {"Ben", "Ito", "2002"}}},
              {"p2", "Elm Street School", "3", E, {{"Ben", "Ito", "2002", {"9", "9", "9", "9", "9"}}}}},
             {}}));

TEST(AcrossProjects, AWorkerOnThisProjectAloneHasD3Only) {
  const Tree tree({{"p1", "Harbor Pump Station", "7", E, {{"Ana", "Lopez", "1001", {"9", "9", "9", "9", "9"}}}},
                   {"p2", "Elm Street School", "3", E, {{"Ben", "Ito", "2002", {"8"}}}}});
  Texts want{"Worker 1001: more than 40 project hours across classifications with no overtime reported; review "
             "applicable CWHSSA rules"};
  want.insert(want.end(), test::manualReminders().begin(), test::manualReminders().end());
  EXPECT_EQ(tree.review().Warnings, want);
}

TEST(AcrossProjects, BothProjectsReviewsSayIt) {
  const Tree tree({{"p2", "Elm Street School", "3", E, {kAna16}}, kHarbor});
  EXPECT_EQ(tree.added(), Texts{"Ana Lopez worked 46.00 hours in the week ending 2026-11-13 on this and other "
                                "projects (Elm Street School payroll 3: 16.00; Harbor Pump Station payroll 7: "
                                "30.00) with 0.00 overtime; 6.00 hours over 40 must be paid at least 1.5 times the "
                                "basic rate (CWHSSA)."});
}

TEST(AcrossProjects, MoreThanFiveOtherPayrollsAreSummed) {
  std::vector<Payroll> payrolls{{"p1", "Harbor Pump Station", "7", E, {{"Ana", "Lopez", "1001", {"8"}}}}};
  for (int p = 2; p <= 8; ++p)
    payrolls.push_back({"p" + std::to_string(p), "Job " + std::to_string(p), "1", E,
                        {{"Ana", "Lopez", "1001", {"", "6"}}}});
  EXPECT_EQ(Tree(payrolls).added(),
            Texts{"Ana Lopez worked 50.00 hours in the week ending 2026-11-13 on this and other projects (Harbor "
                  "Pump Station payroll 7: 8.00; Job 2 payroll 1: 6.00; Job 3 payroll 1: 6.00; Job 4 payroll 1: "
                  "6.00; Job 5 payroll 1: 6.00; and 3 more payrolls: 18.00) with 0.00 overtime; 10.00 hours over 40 "
                  "must be paid at least 1.5 times the basic rate (CWHSSA)."});
}

TEST(ReviewScope, OneWalkFindsTheProjectsWeeksAndTheOthersOfTheSameEnding) {
  Record data = test::rec(R"({"projects":[{"id":"p1","name":"A"},{"id":"p2","name":"B"}],"weeks":[
    {"id":"w0","project_id":"p1","ending":"2026-11-13","entries":[{}]},
    {"id":"w1","project_id":"p1","ending":"2026-11-06","entries":[{}]},
    {"id":"w2","project_id":"p2","ending":"2026-11-13","entries":[{}]},
    {"id":"w3","project_id":"p2","ending":"2026-11-06","entries":[{}]},
    {"id":"w4","project_id":"p2","ending":"2026-11-13","no_work":true,"entries":[]},
    {"id":"w5","project_id":"p9","ending":"2026-11-13","entries":[{}]},
    {"id":"w0","project_id":"p2","ending":"2026-11-13","entries":[{}]}]})");
  const List& weeks = listOf(data, "weeks");
  const Value copy = weeks[0];  // a copy is the same week, known by its id
  const ReviewScope scope = reviewScope(data, copy);
  EXPECT_EQ(scope.projectWeeks, (ProjectWeeks{&weeks[1]}));
  ASSERT_EQ(scope.sameEnding.size(), 2u);
  EXPECT_EQ(scope.sameEnding[0].week, &weeks[2]);
  EXPECT_EQ(scope.sameEnding[0].project, &listOf(data, "projects")[1]);
  EXPECT_EQ(scope.sameEnding[1].week, &weeks[5]);
  EXPECT_EQ(scope.sameEnding[1].project, nullptr);
  EXPECT_EQ(otherWeeksOfProject(weeks, copy), scope.projectWeeks);
  EXPECT_TRUE(reviewScope(data, Value(Record{{"ending", "2026-11-13"}})).sameEnding.empty());
}

}  // namespace
}  // namespace ww
