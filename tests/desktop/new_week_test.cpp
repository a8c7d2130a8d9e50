// "New Week" and "+ New" in the window start where the week's project is:
// the project chosen in the form, or the selected week's.
#include "core/date.h"
#include "core/json.h"
#include "desktop/fixture.h"

namespace ww::desktop::test {
namespace {

constexpr std::string_view kRecords = R"({
  "projects": [{"id": "p1", "name": "Harbor Pump Station"}, {"id": "p2", "name": "Depot"},
               {"id": "p3", "name": "Empty Lot"}],
  "employees": [],
  "weeks": [
    {"id": "w1", "project_id": "p1", "ending": "2026-12-04", "payroll_no": "1", "entries": [],
     "certifying_name": "Lee Park", "certifying_title": "Owner"},
    {"id": "d1", "project_id": "p2", "ending": "2027-03-05", "payroll_no": "40", "entries": [],
     "certifying_name": "Ana Diaz", "certifying_title": "Payroll Clerk", "certifying_phone": "555-0199"}
  ]})";

class NewWeekScreens : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    withRecords(kRecords);
    open();
    ui.clickId(ID_WEEKS);
  }
  std::string box(std::string_view k) { return ui.at(ctlOf(k)).text; }
  // ending, payroll number, official's name, title and phone.
  std::vector<std::string> shown() {
    return {box("ending"), box("payroll_no"), box("certifying_name"), box("certifying_title"),
            box("certifying_phone")};
  }
};

using Shown = std::vector<std::string>;

TEST_F(NewWeekScreens, TheSelectedWeeksProjectOrTheOneChosenInTheForm) {
  // The selected week's project.
  ui.pickRow(ctlOf("weeks"), 1);
  ui.clickId(ID_NEWWEEK);
  EXPECT_EQ(shown(), (Shown{"2027-03-12", "41", "Ana Diaz", "Payroll Clerk", "555-0199"}));
  EXPECT_EQ(ui.at(ctlOf("project")).current, 1);

  // Another project chosen in the form before New Week.
  ui.pickRow(ctlOf("weeks"), 1);
  ui.pickRow(ctlOf("project"), 0);
  EXPECT_EQ(box("ending"), "2027-03-05") << "a saved week's boxes do not follow the list";
  ui.clickId(ID_NEWWEEK);
  EXPECT_EQ(shown(), (Shown{"2026-12-11", "2", "Lee Park", "Owner", ""}));

  // "+ New" from the certifying official page of the selected week.
  ui.pickRow(ctlOf("weeks"), 1);
  a().currentPage = "contact";
  render();
  ui.clickId(ID_TOOL_NEW);
  ASSERT_EQ(a().currentPage, "weeks");
  EXPECT_EQ(shown(), (Shown{"2027-03-12", "41", "Ana Diaz", "Payroll Clerk", "555-0199"}));
}

// In new mode, choosing the project fills what the form filled for the
// one before; what was typed stays.
TEST_F(NewWeekScreens, ChoosingTheProjectInNewModeRefillsWhatWasNotTyped) {
  ui.clickId(ID_NEWWEEK);  // the first week's project
  EXPECT_EQ(shown(), (Shown{"2026-12-11", "2", "Lee Park", "Owner", ""}));
  ui.type(ctlOf("certifying_title"), "Project Manager");

  ui.pickRow(ctlOf("project"), 1);
  EXPECT_EQ(shown(), (Shown{"2027-03-12", "41", "Ana Diaz", "Project Manager", "555-0199"}));
  // A project without weeks: today and payroll 1, no official.
  ui.pickRow(ctlOf("project"), 2);
  EXPECT_EQ(shown(), (Shown{formatDate(todayLocal()), "1", "", "Project Manager", ""}));
  EXPECT_TRUE(ui.boxes.empty());

  ui.boxes.clear();
  ui.clickId(ID_SAVEWEEK);
  EXPECT_TRUE(ui.boxes.empty());
  const List& weeks = listOf(store.Data, "weeks");
  ASSERT_EQ(weeks.size(), 3u);
  EXPECT_EQ(get(weeks[2], "project_id"), "p3");
  EXPECT_EQ(get(weeks[2], "payroll_no"), "1");
  EXPECT_EQ(get(weeks[2], "certifying_title"), "Project Manager");

  // New Week again: the page's project now has a week.
  ui.clickId(ID_NEWWEEK);
  EXPECT_EQ(ui.at(ctlOf("project")).current, 2);
  EXPECT_EQ(box("payroll_no"), "2");
  EXPECT_EQ(box("certifying_title"), "Project Manager");
}

}  // namespace
}  // namespace ww::desktop::test
