// The Apprentice Ratios page driven by its controls: opened from the Wage
// Rates page, ratios typed, refused, chosen and removed; then Validate of
// a week with more apprentices on a day than the ratio allows.
#include <fstream>
#include <sstream>

#include "core/json.h"
#include "desktop/fixture.h"
#include "payroll/apprentice_ratios.h"
#include "payroll/wage_rates.h"

namespace ww::desktop::test {
namespace {

class RatiosPageTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // One journeyworker and two apprentices carpenters on Monday 1/6.
    std::string rows;
    const char* people[][4] = {{"Ana", "Ruiz", "J", "36.56"}, {"Ben", "Ito", "RA", "22"}, {"Cy", "Ode", "RA", "21"}};
    for (int i = 0; i < 3; ++i)
      rows += std::string(i ? "," : "") + R"({"first_name":")" + people[i][0] + R"(","last_name":")" + people[i][1] +
              R"(","worker_id":")" + std::to_string(i + 1) + R"(","status":")" + people[i][2] +
              R"(","classification":"Carpenter","st_rate":")" + people[i][3] + R"(","day3_st":"8"})";
    auto data = parseJSONObject(R"({"projects":[{"id":"p1","name":"Tower","wage_rates":{"rows":[
        {"classification":"CARPENTER","basic":"36.56","fringe":"15.16"}]}}],"employees":[],
      "weeks":[{"id":"w1","project_id":"p1","ending":"2025-01-10","payroll_no":"1","entries":[)" + rows + "]}]}");
    ASSERT_TRUE(data) << data.error().message;
    store.Data = std::move(*data);
    ASSERT_TRUE(store.save());
  }
  std::vector<std::string> rows() { return ui.at(ctlOf("ratios")).rows; }
  const Value& project() { return listOf(store.Data, "projects")[0]; }
  std::string text(std::string_view key) { return ui.at(ctlOf(key)).text; }
};

TEST_F(RatiosPageTest, EnteredOnThePageBesideWageRates) {
  open();
  ui.clickId(ID_PROJECTS);
  ui.clickId(ID_RATES);
  ui.clickId(ID_RATIOS);
  ASSERT_EQ(a().currentPage, "ratios");
  EXPECT_TRUE(activeId(ID_PROJECTS));
  EXPECT_EQ(text("ratioproject"), "Tower  |  No apprentice ratios yet");
  EXPECT_TRUE(rows().empty());

  ui.type(ctlOf("ratio_craft"), "Carpenter");
  ui.type(ctlOf("ratio_ratio"), "1 : 3");
  dispatch(ID_TOOL_SAVE);  // the header's Save saves the ratio
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Apprentice ratio saved."});
  EXPECT_EQ(a().ratioSelection, 0);
  EXPECT_EQ(rows(), std::vector<std::string>{"Carpenter  |  1:3  |  1 apprentice per 3 journeyworkers"});
  EXPECT_EQ(text("ratio_ratio"), "1:3");
  EXPECT_EQ(text("ratioproject"), "Tower  |  1 craft with a ratio");

  // A ratio that does not read: the box says how to write it, the typing stays.
  ui.clickId(ID_NEWRATIO);
  EXPECT_EQ(text("ratio_craft"), "");
  ui.type(ctlOf("ratio_craft"), "Electrician");
  ui.type(ctlOf("ratio_ratio"), "1/1");
  ui.clickId(ID_SAVERATIO);
  auto refused = takeBoxes();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_NE(refused[0].find("invalid ratio \"1/1\": write apprentices:journeyworkers"), std::string::npos) << refused[0];
  EXPECT_EQ(text("ratio_ratio"), "1/1");
  ui.type(ctlOf("ratio_ratio"), "1:1 then 1:3");
  ui.clickId(ID_SAVERATIO);
  takeBoxes();
  ASSERT_EQ(rows().size(), 2u);
  EXPECT_EQ(rows()[1], "Electrician  |  1:1 then 1:3  |  1 apprentice for the first journeyworker, then 1 per 3 more");

  // Choosing a row shows it; a craft that has its row already is refused.
  ui.pickRow(ctlOf("ratios"), 0);
  EXPECT_EQ(a().ratioSelection, 0);
  EXPECT_EQ(text("ratio_craft"), "Carpenter");
  ui.type(ctlOf("ratio_craft"), "electrician apprentice");
  ui.clickId(ID_SAVERATIO);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"\"electrician apprentice\" has a ratio already; choose its row to change it."});
  ui.pickRow(ctlOf("ratios"), 1);
  ui.clickId(ID_REMOVERATIO);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Apprentice ratio removed."});
  EXPECT_EQ(rows().size(), 1u);
  EXPECT_EQ(ratioRows(project()).size(), 1u);

  ui.clickId(ID_RATES);
  EXPECT_EQ(a().currentPage, "rates");

  // Validate: two apprentices beside one journeyworker on Monday.
  a().weekSelection = 0;
  dispatch(ID_TOOL_VALIDATE);
  ASSERT_TRUE(takeFindings().open);
  std::ifstream f(dir / "Last_Validation_Report.txt", std::ios::binary);
  std::stringstream report;
  report << f.rdbuf();
  EXPECT_NE(report.str().find("- Mo 1/6, Carpenter: 2 apprentices worked beside 1 journeyworker; the ratio 1:3 allows "
                              "0. Hours of an apprentice beyond the ratio are owed the journeyworker rate $36.56 + "
                              "$15.16: Cy Ode 8.00 h, $245.76 short; Ben Ito 8.00 h, $237.76 short. Counted beyond the "
                              "ratio: the 2 apprentices with the lowest basic rates that day.\r\n"),
            std::string::npos)
      << report.str();

  // Without a saved project selected the page is not opened.
  a().projectNew = true;
  dispatch(ID_RATIOS);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Select and save a project first."});
}

}  // namespace
}  // namespace ww::desktop::test
