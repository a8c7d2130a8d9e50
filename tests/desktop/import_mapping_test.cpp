// The import of a time export through its mapping page: the columns'
// targets shown and changed, nothing saved before the import, the mapping
// remembered for the next file of the same tool.
#include <gtest/gtest.h>

#include "desktop/fixture.h"
#include "desktop/screens.h"

namespace ww::desktop::test {
namespace {

namespace fs = std::filesystem;

class ImportMappingTest : public SampleShellTest {
 protected:
  std::string records() {
    auto b = readFile(dir / "records.json");
    return b ? *b : std::string();
  }
  void importFile(std::string_view name, std::string_view bytes) {
    const fs::path p = dir / name;
    ASSERT_TRUE(writeFilePrivate(p, bytes));
    onPage("weeks");
    ui.dialogAnswers = {pathText(p)};
    ui.clickId(ID_IMPORTWEEK);
  }
  std::string summary() { return ui.at(ctlOf("mapsummary")).text; }
  int targetOf(int column) { return ui.at(ctlOf("map" + std::to_string(column))).current; }
};

// "Person" is no header the table knows: it starts as ignore (0) and is
// chosen as name (1).
constexpr std::string_view kWeek1 = "Date,Person,Regular\n10/19/2026,\"Sample, Alex\",7:45\n";
constexpr std::string_view kWeek2 = "Date,Person,Regular\n10/20/2026,Alex Sample,6\n";

TEST_F(ImportMappingTest, ColumnsAreChosenOnThePageThenRemembered) {
  const std::string before = records();
  importFile("time.csv", kWeek1);
  ASSERT_EQ(a().currentPage, "importmap");
  EXPECT_EQ(ui.at(ctlOf("mapcol1")).text, "Person");
  EXPECT_EQ(ui.at(ctlOf("mapval1")).text, "Sample, Alex");
  EXPECT_EQ(targetOf(0), 2) << "Date is a date";
  EXPECT_EQ(targetOf(1), 0);
  EXPECT_NE(summary().find("no column names the worker"), std::string::npos) << summary();

  ui.pickRow(ctlOf("map1"), 1);
  ui.clickId(ID_MAPUPDATE);
  EXPECT_EQ(targetOf(1), 1);
  EXPECT_NE(summary().find("Alex Sample, Electrician: 0.00 0.00 7.75"), std::string::npos) << summary();
  EXPECT_EQ(records(), before) << "nothing saved before the import";

  ui.clickId(ID_MAPREPLACE);
  EXPECT_EQ(takeBoxes(),
            std::vector<std::string>{"Import complete.\r\nAdded: 0\r\nReplaced: 1\r\nTotal worker rows: 3"});
  EXPECT_EQ(a().currentPage, "weeks");
  EXPECT_EQ(get(listOf(listOf(store.Data, "weeks")[0], "entries")[0], "day3_st"), "7.75");

  importFile("time2.csv", kWeek2);
  ASSERT_EQ(a().currentPage, "importmap");
  EXPECT_EQ(targetOf(1), 1) << "remembered";
  EXPECT_NE(summary().find("\"Person\" -> name (remembered)"), std::string::npos) << summary();
  const std::string saved = records();
  ui.clickId(ID_MAPCANCEL);
  EXPECT_EQ(a().currentPage, "weeks");
  EXPECT_EQ(records(), saved) << "cancel changes nothing";
  EXPECT_TRUE(takeBoxes().empty());
}

}  // namespace
}  // namespace ww::desktop::test
