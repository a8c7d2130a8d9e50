// Dates as typed: the date boxes take M/D/YYYY and M/D/YY beside
// YYYY-MM-DD and store YYYY-MM-DD.
#include "app/labour.h"
#include "app/worker.h"
#include "desktop/fixture.h"
#include "desktop/screens.h"

namespace ww::desktop::test {
namespace {

class DatesTest : public SampleShellTest {};

TEST_F(DatesTest, TheWeekEndingIsStoredAsYearMonthDay) {
  onPage("weeks");
  ui.clickId(ID_NEWWEEK);
  ui.type(ctlOf("ending"), "3/5/2027");
  ui.type(ctlOf("payroll_no"), "9");
  ui.clickId(ID_SAVEWEEK);
  EXPECT_TRUE(takeBoxes().empty());
  const List& weeks = store.Data.at("weeks").as_array();
  EXPECT_EQ(get(weeks.back(), "ending"), "2027-03-05");
  EXPECT_NE(readFile(dir / "records.json")->find("\"ending\": \"2027-03-05\""), std::string::npos);
  EXPECT_EQ(ui.at(ctlOf("ending")).text, "2027-03-05") << "the page shows what was stored";
  // What is no date is refused in the words it always was.
  ui.clickId(ID_NEWWEEK);
  ui.type(ctlOf("ending"), "2/30/27");
  ui.type(ctlOf("payroll_no"), "10");
  ui.clickId(ID_SAVEWEEK);
  const std::vector<std::string> boxes = takeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("enter week ending as YYYY-MM-DD"), std::string::npos) << boxes[0];
}

TEST_F(DatesTest, TheLabourSummaryRangeAsTyped) {
  onPage("reports");
  ui.type(ctlOf("labourfrom"), "10/1/26");
  ui.type(ctlOf("labourto"), "10/31/2026");
  ui.dialogAnswers = {pathText(dir / "october.csv")};
  ui.clickId(ID_LABOUR);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Labor summary saved:\r\n" + pathText(dir / "october.csv")});
  EXPECT_NE(readFile(dir / "october.csv")->find("Week endings,2026-10-01 to 2026-10-31\r\n"), std::string::npos);
}

}  // namespace
}  // namespace ww::desktop::test

namespace ww::desktop::test {
namespace {

TEST_F(DatesTest, TheWorkerPagesDaysCarryTheirDates) {
  // The sample week ends Friday 2026-10-23: day 1 is Saturday 10/17.
  a().weekSelection = 0;
  a().entrySelection = 0;
  a().detailTab = "hours";
  onPage("worker");
  EXPECT_EQ(ui.at(ctlOf("lab_day1_st")).text, "Day 1 (Sa 10/17) straight-time hours");
  EXPECT_EQ(ui.at(ctlOf("lab_day5_ot")).text, "Day 5 (We 10/21) overtime hours");
  EXPECT_EQ(ui.at(ctlOf("lab_day7_st")).text, "Day 7 (Fr 10/23) straight-time hours");
  // A week whose ending is no date keeps the plain captions.
  EXPECT_EQ(workerFieldCaption({"day5_st", "Day 5 straight-time hours"}, "soon"), "Day 5 straight-time hours");
  EXPECT_EQ(workerFieldCaption({"gross_all", "Actual gross pay - ALL work"}, "2026-10-23"),
            "Actual gross pay - ALL work");
}

}  // namespace
}  // namespace ww::desktop::test
