// The payroll-number sequence over a project's saved weeks, and how its
// findings and the no-work mark sit in the readiness review.
#include "payroll/sequence.h"

#include <gtest/gtest.h>

#include "payroll/readiness.h"
#include "review_fixture.h"

namespace ww {
namespace {

using Texts = std::vector<std::string>;

// A week header: project, ending, payroll number, marked final or not.
struct W {
  std::string project, ending, number;
  // False by default, so a table row names it only for a week that is marked final.
  bool final = false;
};

// The id comes from the position, w0, w1 and so on, which keeps it unique within a case. That
// matters because otherWeeksOfProject tells the reviewed week from the rest by its id.
Value weekOf(const W& w, std::size_t i) {
  Record r{{"id", "w" + std::to_string(i)},
           {"project_id", w.project},
           {"ending", w.ending},
           {"payroll_no", w.number},
           {"final", w.final}};
  return r;
}

struct Case {
  const char* name;
  std::vector<W> stored;  // the store's weeks, in stored order
  W reviewed;             // appended to them, then reviewed
  // The full expected lists, in order; an empty one means that nothing of that kind may be
  // reported.
  Texts errors, warnings;
};

// Texts are compared word for word. A gap is told from a skipped number by the dates: from payroll
// 3 on 2026-11-06 to payroll 5 on 2026-11-20 the week of 2026-11-13 is absent, so only the gap is
// reported, while 3 and 5 in adjacent weeks give the skip. From 2026-11-06 to 2027-01-08 eight
// weeks are absent: five are listed, then "3 more". In the last case the dates give the order 6,
// 8, 5, 8, and only the steps next to the reviewed week are reported, not the gap between
// 2026-11-20 and 2026-12-04.
const Case kCases[] = {
    {"only week, numbered 40", {}, {"A", "2026-11-06", "40"}, {}, {}},
    {"first week numbered 40, then 41", {{"A", "2026-11-06", "40"}}, {"A", "2026-11-13", "41"}, {}, {}},
    {"a clean chain around the week",
     {{"A", "2026-10-30", "1"}, {"A", "2026-11-13", "3"}},
     {"A", "2026-11-06", "2"},
     {},
     {}},
    {"gap of one week",
     {{"A", "2026-11-06", "3"}},
     {"A", "2026-11-20", "5"},
     {},
     {"No payroll for the week ending 2026-11-13, between payroll 3 (week ending 2026-11-06) and payroll 5 "
      "(week ending 2026-11-20); add the payroll or a no-work week."}},
    {"gap of one week after the reviewed one",
     {{"A", "2026-11-20", "5"}},
     {"A", "2026-11-06", "3"},
     {},
     {"No payroll for the week ending 2026-11-13, between payroll 3 (week ending 2026-11-06) and payroll 5 "
      "(week ending 2026-11-20); add the payroll or a no-work week."}},
    {"gap of three weeks",
     {{"A", "2026-11-06", "3"}},
     {"A", "2026-12-04", "7"},
     {},
     {"No payroll for the weeks ending 2026-11-13, 2026-11-20 and 2026-11-27, between payroll 3 (week ending "
      "2026-11-06) and payroll 7 (week ending 2026-12-04); add the payrolls or no-work weeks."}},
    {"gap of many weeks",
     {{"A", "2026-11-06", "3"}},
     {"A", "2027-01-08", "12"},
     {},
     {"No payroll for the weeks ending 2026-11-13, 2026-11-20, 2026-11-27, 2026-12-04, 2026-12-11 and 3 more, "
      "between payroll 3 (week ending 2026-11-06) and payroll 12 (week ending 2027-01-08); add the payrolls or "
      "no-work weeks."}},
    {"numbers skip, weeks do not",
     {{"A", "2026-11-06", "3"}},
     {"A", "2026-11-13", "5"},
     {},
     {"Payroll numbers skip from payroll 3 (week ending 2026-11-06) to payroll 5 (week ending 2026-11-13): "
      "payroll 4 is missing; correct the payroll number."}},
    {"duplicate number",
     {{"A", "2026-11-06", "4"}},
     {"A", "2026-11-13", "4"},
     {"The week ending 2026-11-06 of this project also has payroll number 4."},
     {}},
    {"duplicate ending",
     {{"A", "2026-11-13", "4"}},
     {"A", "2026-11-13", "5"},
     {"Payroll 4 of this project also ends on 2026-11-13."},
     {}},
    {"decreasing numbers",
     {{"A", "2026-11-06", "7"}},
     {"A", "2026-11-13", "5"},
     {},
     {"Payroll numbers go down as dates go up: payroll 7 (week ending 2026-11-06) comes before payroll 5 "
      "(week ending 2026-11-13)."}},
    {"week after final",
     {{"A", "2026-11-06", "8", true}},
     {"A", "2026-11-13", "9"},
     {},
     {"Payroll 9 comes after payroll 8, which is marked final."}},
    {"the final week, with a week after it",
     {{"A", "2026-11-13", "9"}},
     {"A", "2026-11-06", "8", true},
     {},
     {"Payroll 9 comes after payroll 8, which is marked final."}},
    {"other weekday",
     {{"A", "2026-10-30", "1"}, {"A", "2026-11-06", "2"}},
     {"A", "2026-11-14", "3"},
     {},
     {"The week ends on a Saturday (2026-11-14); the project's other weeks end on a Friday."}},
    {"weeks of two projects interleaved",
     {{"A", "2026-10-30", "1"},
      {"B", "2026-11-06", "2"},
      {"B", "2026-11-06", "1"},
      {"A", "2026-11-13", "3"},
      {"B", "2026-11-28", "9", true},
      {"B", "2026-11-20", "2"}},
     {"A", "2026-11-06", "2"},
     {},
     {}},
    {"several findings at once, in their order",
     {{"A", "2026-10-30", "6", true}, {"A", "2026-12-04", "8"}, {"A", "2026-11-20", "5"}},
     {"A", "2026-11-06", "8"},
     {"The week ending 2026-12-04 of this project also has payroll number 8."},
     {"Payroll numbers skip from payroll 6 (week ending 2026-10-30) to payroll 8 (week ending 2026-11-06): "
      "payroll 7 is missing; correct the payroll number.",
      "No payroll for the week ending 2026-11-13, between payroll 8 (week ending 2026-11-06) and payroll 5 "
      "(week ending 2026-11-20); add the payroll or a no-work week.",
      "Payroll numbers go down as dates go up: payroll 8 (week ending 2026-11-06) comes before payroll 5 (week "
      "ending 2026-11-20).",
      "Payroll 8 comes after payroll 6, which is marked final."}},
};

TEST(Sequence, FindingsOfEachCase) {
  for (const Case& c : kCases) {
    List weeks;
    for (std::size_t i = 0; i < c.stored.size(); ++i) weeks.push_back(weekOf(c.stored[i], i));
    // The reviewed week goes in last, whatever its date, so a case passes only if neighbours are
    // found by ending and not by position in the list.
    weeks.push_back(weekOf(c.reviewed, c.stored.size()));
    // Bound once the list is complete, so no later push_back can move the week it refers to.
    const Value& week = weeks.back();
    // The list still contains the reviewed week; otherWeeksOfProject has to take it out, or it
    // would be reported as a duplicate of itself.
    const SequenceFindings f = checkSequence(week, otherWeeksOfProject(weeks, week));
    // Whole lists are compared, so an extra finding or a changed order fails as well as a missing
    // one.
    EXPECT_EQ(f.errors, c.errors) << c.name;
    EXPECT_EQ(f.warnings, c.warnings) << c.name;
  }
}

TEST(Sequence, OtherWeeksLeaveOutTheWeekItselfAndOtherProjects) {
  List weeks{weekOf({"A", "2026-11-06", "1"}, 0), weekOf({"B", "2026-11-13", "2"}, 1),
             weekOf({"A", "2026-11-20", "3"}, 2)};
  // A copy of a stored week is the same week: known by its id.
  const Value copy = weeks[0];
  // The copy has its own address, so comparing addresses would keep the stored w0 and give two
  // weeks instead of one.
  const ProjectWeeks others = otherWeeksOfProject(weeks, copy);
  // Stops the test here on a wrong size, since the next check reads the first element.
  ASSERT_EQ(others.size(), 1u);
  // The result holds pointers into the list passed in, not copies, so that list must outlive it
  // and stay unchanged while it is used.
  EXPECT_EQ(others[0], &weeks[2]);
  // A week without a project_id has no other weeks, even though the list is not empty.
  EXPECT_TRUE(otherWeeksOfProject(weeks, Value(Record{{"ending", "2026-11-27"}})).empty());
}

TEST(Sequence, FindingsSitBetweenTheWeeksOwnAndTheReminders) {
  const Value project(test::cleanProject());
  // Keeps cleanWeek's payroll number 1 and ends one week before 2026-10-23, so the number is the
  // only clash: there is no gap and no shared ending. The id is changed because both weeks would
  // otherwise be w1.
  const Value before(test::cleanWeek(List{test::cleanEntry()}, {{"id", "w0"}, {"ending", "2026-10-16"}}));
  // The week's own error (a missing worker ID) and warning (the phone).
  const Value week(test::cleanWeek(List{test::cleanEntry({{"worker_id", ""}})},
                                   {{"certifying_phone", ""}, {"payroll_no", "1"}}));
  // Built by hand, so this test depends on checkReadiness alone and not on how the other weeks are
  // selected.
  const ProjectWeeks others{&before};
  const PayrollReadiness r = checkReadiness(project, week, others);
  // The week's own error comes first, then the one from the sequence.
  Texts errors{"Row 1 (Ann Lee): worker ID is missing (never enter full SSN)",
               "The week ending 2026-10-16 of this project also has payroll number 1."};
  EXPECT_EQ(r.Errors, errors);
  // A duplicate number is an error, so the sequence adds no warning here and the reminders follow
  // the phone warning directly.
  Texts warnings{"Statement of Compliance is missing certifying official phone; must be entered before manual "
                 "certification"};
  warnings.insert(warnings.end(), test::manualReminders().begin(), test::manualReminders().end());
  EXPECT_EQ(r.Warnings, warnings);
}

TEST(NoWork, ReviewOfANoWorkWeek) {
  const Value project(test::cleanProject());
  struct NoWorkCase {
    // Written as JSON so that the boolean true and the string "true" can be told apart. The
    // boolean, "YES" and "true" count as marked; "True" does not, and the empty week then gets the
    // usual error.
    const char* mark;  // JSON of no_work
    int workers;
    Texts errors;
  } cases[] = {
      {"true", 0, {}},
      {"\"YES\"", 0, {}},
      {"\"true\"", 0, {}},
      {"\"True\"", 0, {"No workers in weekly payroll"}},  // read like `final`
      {"false", 0, {"No workers in weekly payroll"}},
      {"true", 1,
       {"The week is marked No work performed but lists 1 worker; remove the workers or clear the No work "
        "performed mark"}},
      {"true", 2,
       {"The week is marked No work performed but lists 2 workers; remove the workers or clear the No work "
        "performed mark"}},
  };
  for (const NoWorkCase& c : cases) {
    List entries;
    // Each worker gets an ID of their own, 1001 and 1002, so two workers do not differ from one in
    // anything but the count.
    for (int i = 0; i < c.workers; ++i) entries.push_back(test::cleanEntry({{"worker_id", std::to_string(1001 + i)}}));
    Record week = test::cleanWeek(entries);
    // Set after cleanWeek because its changes can carry only strings. The parse result is used
    // unchecked, so each mark in the table must be valid JSON.
    week["no_work"] = *parseJSON(c.mark);
    const PayrollReadiness r = checkReadiness(project, Value(week));
    EXPECT_EQ(r.Errors, c.errors) << c.mark << " " << c.workers;
    // Neither the mark nor the lack of workers adds a warning in any of these cases.
    EXPECT_EQ(r.Warnings, test::manualReminders()) << c.mark << " " << c.workers;
  }
  // The project's and the official's findings still come.
  Record bare = test::cleanWeek(List{}, {{"certifying_email", ""}});
  // Without the mark, the empty list would add the error about no workers to the one expected
  // below.
  bare["no_work"] = true;
  const PayrollReadiness r = checkReadiness(Value(test::cleanProject({{"contractor", ""}})), Value(bare));
  EXPECT_EQ(r.Errors, Texts{"Missing contractor legal name"});
  // Only the first warning is checked, which also shows that the official's finding comes ahead of
  // the reminders.
  EXPECT_EQ(r.Warnings.front(),
            "Statement of Compliance is missing certifying official email; must be entered before manual "
            "certification");
}

}  // namespace
}  // namespace ww
