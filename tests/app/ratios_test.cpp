// The apprentice ratios actions: set and removed by craft or by row, kept
// by a project save and by backup and restore, and nothing written for a
// project that has none.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/backup.h"
#include "app/projects.h"
#include "app/ratios.h"
#include "core/json.h"
#include "payroll/apprentice_ratios.h"
#include "app/records_fixture.h"

namespace ww {
namespace {

namespace fs = std::filesystem;

// Sets, replaces, finds and removes the apprentice ratios kept in a project's record, and checks
// the rows as the list shows them. setRatioRow takes a row index, or -1 to go by craft, in which
// case a craft already present is replaced and a new one is added at the end. Accepted calls write
// the records file, so comparing its text shows whether a refused call left a trace.
class RatiosTest : public test::RecordsTest {
 protected:
  void SetUp() override {
    withRecords(R"({"projects":[{"id":"p1","name":"Tower"}],
      "employees":[],"weeks":[]})");
  }
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (const Value& r : ratioRows(listOf(store.Data, "projects")[0])) out.push_back(ratioListRow(r));
    return out;
  }
};

TEST_F(RatiosTest, SetByCraftOrRowAndRemoved) {
  const std::string without = recordsFile();
  // Spaces around the craft and inside the ratio are dropped: the row later reads 1:3 in form and
  // is found as Carpenter.
  Outcome o = setRatioRow(store, 0, -1, " Carpenter ", "1 : 3");
  ASSERT_TRUE(o.ok) << o.message;
  EXPECT_EQ(o.message, "Apprentice ratio saved.");
  EXPECT_EQ(o.index, 0);
  EXPECT_TRUE(setRatioRow(store, 0, -1, "Electrician", "1:1 then 1:3").ok);
  // By craft: the apprentice classification names the same craft.
  o = setRatioRow(store, 0, -1, "carpenter apprentice", "1:2");
  // Index 0 means that the Carpenter row was replaced and no third row added. The row takes over
  // the craft as newly typed.
  EXPECT_EQ(o.index, 0);
  EXPECT_EQ(rows(), (std::vector<std::string>{
                        "carpenter apprentice  |  1:2  |  1 apprentice per 2 journeyworkers",
                        "Electrician  |  1:1 then 1:3  |  1 apprentice for the first journeyworker, then 1 per 3 more"}));
  EXPECT_NE(recordsFile().find(R"("apprentice_ratios": [)"), std::string::npos);

  const std::string saved = recordsFile();
  // The calls run while this array is built, before the loop starts, so the one comparison after
  // the loop covers them together. The first tries to turn row 1 into Carpenter, which clashes
  // with row 0 although that now reads "carpenter apprentice".
  const std::pair<Outcome, std::string> refused[] = {
      {setRatioRow(store, 0, 1, "Carpenter", "1:1"), "\"Carpenter\" has a ratio already; choose its row to change it."},
      {setRatioRow(store, 0, -1, " ", "1:1"), "Enter the craft."},
      {setRatioRow(store, 0, -1, "Glazier", ""), "Enter the ratio, such as 1:3."},
      {setRatioRow(store, 0, -1, "Glazier", "one in three"),
       "invalid ratio \"one in three\": write apprentices:journeyworkers, such as 1:3, or a first step and then the "
       "rest, such as 1:1 then 1:3 (whole numbers 1 to 99)"},
      {setRatioRow(store, 5, -1, "Glazier", "1:1"), "Select and save a project first."},
      {removeRatioRow(store, 0, 2), "Select an apprentice ratio first."},
  };
  for (const auto& [outcome, message] : refused) {
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, message);
  }
  EXPECT_EQ(recordsFile(), saved);

  EXPECT_EQ(*ratioRowByCraft(store, 0, "ELECTRICIAN (Apprentice)"), 1);
  // A craft without a row gives -1, the same index that asks setRatioRow to go by craft.
  EXPECT_EQ(*ratioRowByCraft(store, 0, "Glazier"), -1);
  // The higher row goes first, so index 0 still names the other one.
  EXPECT_EQ(removeRatioRow(store, 0, 1).message, "Apprentice ratio removed.");
  EXPECT_EQ(removeRatioRow(store, 0, 0).message, "Apprentice ratio removed.");
  // The last one gone, the file is as it was before the first.
  EXPECT_EQ(recordsFile(), without);
}

TEST_F(RatiosTest, KeptByTheProjectSaveAndByBackupAndRestore) {
  ASSERT_TRUE(setRatioRow(store, 0, -1, "Carpenter", "1:3").ok);
  // The form carries no ratios; the save has to keep them from the project as it stood.
  FormValues form{{"name", "Tower"}, {"number", "T-1"}};
  ASSERT_TRUE(saveProject(store, 0, form).ok);
  EXPECT_EQ(get(ratioRows(listOf(store.Data, "projects")[0])[0], "ratio"), "1:3");

  const fs::path backup = dir.path() / "backup.json";
  ASSERT_TRUE(backupRecords(store, backup).ok);
  // Removed through the store after the backup was made, so the row seen at the end can come from
  // nowhere but the backup.
  ASSERT_TRUE(removeRatioRow(store, 0, 0).ok);
  EXPECT_TRUE(ratioRows(listOf(store.Data, "projects")[0]).empty());
  ASSERT_TRUE(restoreRecords(store, backup).ok);
  EXPECT_EQ(ratioListRow(ratioRows(listOf(store.Data, "projects")[0])[0]),
            "Carpenter  |  1:3  |  1 apprentice per 3 journeyworkers");
}

}  // namespace
}  // namespace ww
