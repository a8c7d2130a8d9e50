// A new week starts where its project is: the week after the project's last
// one, with the next payroll number and that week's certifying official;
// and no new week takes a payroll number or a week ending that another week
// of its project has.
#include <gtest/gtest.h>

#include "app/copy_week.h"
#include "app/records_fixture.h"
#include "app/weeks.h"
#include "core/date.h"

namespace ww {
namespace {

// Two projects; "p1" with three weeks stored out of order, "p3" with none.
constexpr std::string_view kRecords = R"({
  "projects": [{"id": "p1", "name": "Harbor Pump Station"}, {"id": "p2", "name": "Depot"},
               {"id": "p3", "name": "Empty Lot"}],
  "employees": [],
  "weeks": [
    {"id": "w2", "project_id": "p1", "ending": "2026-12-11", "payroll_no": "2", "final": false,
     "certifying_name": "Old Official", "certifying_title": "Owner", "entries": []},
    {"id": "w3", "project_id": "p1", "ending": "2026-12-18", "payroll_no": 3, "final": false,
     "certifying_name": "Lee Park", "certifying_title": "Payroll Manager",
     "certifying_phone": "555-0100", "certifying_email": "lee@example.com", "entries": []},
    {"id": "w1", "project_id": "p1", "ending": "2026-12-04", "payroll_no": "1", "final": false,
     "entries": []},
    {"id": "d1", "project_id": "p2", "ending": "2027-03-05", "payroll_no": "40", "final": false,
     "certifying_name": "Depot Official", "entries": []}
  ]})";

class NewWeekTest : public test::RecordsTest {
 protected:
  void SetUp() override { withRecords(kRecords); }
  List& weeks() { return store.Data["weeks"].as_array(); }
  static WeekForm form(std::string ending, std::string number, int project) {
    WeekForm f;
    f.values = {{"ending", std::move(ending)}, {"payroll_no", std::move(number)}};
    f.project = project;
    return f;
  }
};

TEST_F(NewWeekTest, TheFormStartsAfterTheProjectsLastWeek) {
  const Record next = newWeekRecord(store, "p1");
  EXPECT_EQ(get(next, "project_id"), "p1");
  EXPECT_EQ(get(next, "ending"), "2026-12-25");  // the latest ending, not the last stored
  EXPECT_EQ(get(next, "payroll_no"), "4");       // a number stored as a JSON number reads the same
  EXPECT_EQ(get(next, "certifying_name"), "Lee Park");
  EXPECT_EQ(get(next, "certifying_title"), "Payroll Manager");
  EXPECT_EQ(get(next, "certifying_phone"), "555-0100");
  EXPECT_EQ(get(next, "certifying_email"), "lee@example.com");
  EXPECT_FALSE(next.contains("entries"));
  EXPECT_FALSE(next.contains("final"));

  // Each project its own chain.
  EXPECT_EQ(get(newWeekRecord(store, "p2"), "payroll_no"), "41");
  EXPECT_EQ(get(newWeekRecord(store, "p2"), "ending"), "2027-03-12");

  // A project without weeks: today and payroll 1, the project kept.
  const Record first = newWeekRecord(store, "p3");
  EXPECT_EQ(get(first, "ending"), formatDate(todayLocal()));
  EXPECT_EQ(get(first, "payroll_no"), "1");
  EXPECT_EQ(get(first, "project_id"), "p3");
  EXPECT_EQ(get(first, "certifying_name"), "");

  // No project known: the plain new-week form.
  for (std::string_view unknown : {"", "p9"}) EXPECT_EQ(newWeekRecord(store, unknown), newWeekRecord()) << unknown;

  // Of two weeks ending on the same day, the higher number is the last.
  weeks()[2].as_object()["ending"] = "2026-12-18";
  weeks()[2].as_object()["payroll_no"] = "7";
  EXPECT_EQ(get(newWeekRecord(store, "p1"), "payroll_no"), "8");
  // No week ending follows 9999-12-31: today's date stays.
  weeks()[1].as_object()["ending"] = "9999-12-31";
  EXPECT_EQ(get(newWeekRecord(store, "p1"), "ending"), formatDate(todayLocal()));
  EXPECT_EQ(get(newWeekRecord(store, "p1"), "payroll_no"), "4");
}

// The stray week of payroll 1 that blocked the real one's PDF is refused
// before anything is stored, in the payroll sequence's own words.
TEST_F(NewWeekTest, ANewWeekThatClashesWithItsProjectIsRefused) {
  struct Case {
    const char* ending;
    const char* number;
    int project;
    const char* refusal;  // nullptr: saved
  };
  const Case cases[] = {
      {"2027-01-08", "1", 0, "The week ending 2026-12-04 of this project also has payroll number 1."},
      {"2026-12-11", "9", 0, "Payroll 2 of this project also ends on 2026-12-11."},
      {"2026-12-18", "1", 0,
       "The week ending 2026-12-04 of this project also has payroll number 1. "
       "Payroll 3 of this project also ends on 2026-12-18."},
      {"2026-12-18", "3", 1, nullptr},  // another project's numbers and endings are not this one's
      {"2026-12-25", "4", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ending) + " #" + c.number);
    const std::string before = recordsFile();
    const std::size_t count = weeks().size();
    const Outcome o = saveWeek(store, -1, form(c.ending, c.number, c.project));
    if (!c.refusal) {
      EXPECT_TRUE(o.ok) << (o.failure ? o.failure->message : o.message);
      continue;
    }
    EXPECT_FALSE(o.ok);
    ASSERT_TRUE(o.failure);
    EXPECT_EQ(o.failure->message, c.refusal);
    EXPECT_EQ(weeks().size(), count);
    EXPECT_EQ(recordsFile(), before);
  }
  // The week's own fault is said first.
  const Outcome bad = saveWeek(store, -1, form("2026-12-32", "1", 0));
  ASSERT_TRUE(bad.failure);
  EXPECT_EQ(bad.failure->message, "enter week ending as YYYY-MM-DD");
}

// An edited week is not held to it: renumbering is how a clash is mended,
// and swapping two numbers passes through one.
TEST_F(NewWeekTest, EditingAWeekIntoAClashIsLeftToTheReview) {
  ASSERT_TRUE(saveWeek(store, 0, form("2026-12-11", "3", 0)).ok);
  ASSERT_TRUE(saveWeek(store, 1, form("2026-12-18", "2", 0)).ok);
  EXPECT_EQ(get(weeks()[0], "payroll_no"), "3");
  EXPECT_EQ(get(weeks()[1], "payroll_no"), "2");
}

TEST_F(NewWeekTest, CopiesOfAWeekThatIsNotTheLastAreRefused) {
  const std::string before = recordsFile();
  for (Outcome (*make)(Store&, int) : {copyWeek, nextNoWorkWeek}) {
    const Outcome o = make(store, 0);  // payroll 2: payroll 3 is there
    ASSERT_TRUE(o.failure);
    EXPECT_EQ(o.failure->message,
              "The week ending 2026-12-18 of this project also has payroll number 3. "
              "Payroll 3 of this project also ends on 2026-12-18.");
    EXPECT_EQ(weeks().size(), 4u);
    EXPECT_EQ(recordsFile(), before);
  }
  // The last one copies as ever.
  const Outcome next = copyWeek(store, 1);
  ASSERT_TRUE(next.ok) << next.failure->message;
  EXPECT_EQ(get(weeks()[4], "ending"), "2026-12-25");
  EXPECT_EQ(get(weeks()[4], "payroll_no"), "4");
}

}  // namespace
}  // namespace ww
