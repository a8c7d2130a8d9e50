// No-work weeks through the actions: the weekly page's save, Next No-Work
// Week, Validate Payroll and the PDF's check; and the payroll sequence as
// those actions find it over the store.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "app/copy_week.h"
#include "app/export.h"
#include "app/validate.h"
#include "app/weeks.h"
#include "core/assets.h"
#include "core/json.h"
#include "payroll/week.h"

namespace ww {
namespace {

namespace fs = std::filesystem;

class NoWorkWeek : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("ww-nowork-test-" + std::to_string(rd()));
    auto s = newStore(dir);
    ASSERT_TRUE(s) << s.error().message;
    store = std::move(*s);
    ASSERT_TRUE(addSampleOnce(store, embeddedAsset("sample.json")));
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string recordsFile() { return readFile(dir / "records.json").value_or("(none)"); }
  const Value& savedWeekValue(std::size_t i) {
    disk = *parseJSONObject(recordsFile());
    return listOf(disk, "weeks").at(i);
  }
  Record& stored(std::size_t i) { return store.Data["weeks"].as_array()[i].as_object(); }
  PayrollValidation validate(std::size_t i) {
    const Value& week = listOf(store.Data, "weeks")[i];
    auto v = validatePayroll(store, week, &listOf(store.Data, "projects")[0].as_object());
    EXPECT_TRUE(v);
    return v ? *v : PayrollValidation{};
  }

  fs::path dir;
  Store store;
  Record disk;
};

WeekForm header(std::string ending, std::string number, bool noWork) {
  WeekForm f;
  f.values = {{"ending", std::move(ending)}, {"payroll_no", std::move(number)}};
  f.noWork = noWork;
  f.project = 0;
  return f;
}

TEST_F(NoWorkWeek, SaveWritesTheMarkOnlyWhereItIsUsed) {
  // A week saved with "No" and never marked gets no key.
  ASSERT_TRUE(saveWeek(store, 0, header("2026-10-23", "1", false)).ok);
  EXPECT_FALSE(savedWeekValue(0).as_object().contains("no_work"));

  Outcome created = saveWeek(store, -1, header("2026-10-30", "2", true));
  ASSERT_TRUE(created.ok);
  EXPECT_TRUE(savedWeekValue(1).at("no_work").is_bool());
  EXPECT_TRUE(noWorkShowsYes(savedWeekValue(1)));
  ASSERT_TRUE(saveWeek(store, 1, header("2026-10-30", "2", false)).ok);
  EXPECT_EQ(get(savedWeekValue(1), "no_work"), "false");  // once there, always a boolean
}

TEST_F(NoWorkWeek, NextNoWorkWeekFollowsTheWeek) {
  stored(0)["final"] = true;
  Outcome o = nextNoWorkWeek(store, 0);
  ASSERT_TRUE(o.ok) << (o.failure ? o.failure->message : o.message);
  EXPECT_EQ(o.index, 1);
  const Value& next = savedWeekValue(1);
  EXPECT_EQ(get(next, "ending"), "2026-10-30");
  EXPECT_EQ(get(next, "payroll_no"), "2");
  EXPECT_EQ(get(next, "project_id"), "project-demo");
  EXPECT_EQ(get(next, "certifying_name"), "Jordan Placeholder");
  EXPECT_TRUE(listOf(next, "entries").empty());
  EXPECT_TRUE(next.at("no_work").as_bool());
  EXPECT_FALSE(next.at("final").as_bool());
  EXPECT_NE(get(next, "id"), "week-demo");
  EXPECT_EQ(listOf(savedWeekValue(0), "entries").size(), 3u);  // the source keeps its workers

  // Its review asks for no workers; the document is made.
  const PayrollValidation v = validate(1);
  EXPECT_TRUE(v.ok) << v.report;
  EXPECT_EQ(v.report.find("No workers"), std::string::npos);
  const PreparedPDF pdf = preparePDF(store, listOf(store.Data, "weeks")[1], PdfAction::Export);
  EXPECT_TRUE(pdf.ready()) << pdf.message;

  // Refused as Copy Next Week is.
  EXPECT_EQ(nextNoWorkWeek(store, -1).message, "Select a payroll week first.");
  stored(1)["payroll_no"] = "99999";
  ASSERT_TRUE(saveData(store));
  const std::string before = recordsFile();
  Outcome past = nextNoWorkWeek(store, 1);
  ASSERT_TRUE(past.failure);
  EXPECT_EQ(past.failure->message, "payroll number must be 1 to 99999");
  EXPECT_EQ(listOf(store.Data, "weeks").size(), 2u);
  EXPECT_EQ(recordsFile(), before);
}

TEST_F(NoWorkWeek, ActionsReviewAgainstTheProjectsOtherWeeks) {
  // Alone in its project, the sample week reviews as ever.
  const PayrollValidation alone = validate(0);
  ASSERT_TRUE(nextNoWorkWeek(store, 0).ok);
  ASSERT_TRUE(nextNoWorkWeek(store, 1).ok);
  EXPECT_EQ(validate(0).report, alone.report);  // a clean chain adds nothing
  // Payroll 3 renumbered 2: both weeks now name each other.
  stored(2)["payroll_no"] = "2";
  ASSERT_TRUE(saveData(store));
  const PayrollValidation dup = validate(2);
  EXPECT_FALSE(dup.ok);
  EXPECT_EQ(dup.review.Errors,
            std::vector<std::string>{"The week ending 2026-10-30 of this project also has payroll number 2."});
  const PreparedPDF pdf = preparePDF(store, listOf(store.Data, "weeks")[2], PdfAction::Export);
  EXPECT_EQ(pdf.message,
            "Correct these entries before saving PDF:\r\nFIX THESE BEFORE USING THE REPORT:\r\n- The week ending "
            "2026-10-30 of this project also has payroll number 2.\r\nREVIEW THESE ITEMS:\r\n- Enter certifying "
            "official phone in Certifying Official on Weekly Payroll.\r\n- Enter certifying official email in "
            "Certifying Official on Weekly Payroll.\r\n- MANUAL: confirm the contract's governing wage "
            "determination and revision for every job classification\r\n- MANUAL: confirm CWHSSA overtime across "
            "all jobs, fringe credit validity, apprentice status and ratios, and permissible deductions\r\n- "
            "MANUAL: authorized contractor must review and sign the exact DOL Statement of Compliance; the "
            "software cannot certify it");
  // Moved to another project, the weeks no longer count for each other.
  Record other = listOf(store.Data, "projects")[0].as_object();
  other["id"] = "project-other";
  store.Data["projects"].as_array().push_back(other);
  stored(2)["project_id"] = "project-other";
  EXPECT_TRUE(validate(2).ok);
}

}  // namespace
}  // namespace ww
