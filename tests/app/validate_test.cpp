/*
 * Checks how validatePayroll turns a week and its project into a review, a report file in the
 * store's folder and a short summary, and how findingLines lists the same findings for display.
 * The tests change the sample records in memory, or a copy of the week, and validate that without
 * saving it first. Three outcomes are kept apart: a missing week or project gives a notice and no
 * report, a week that fails validation gives weekError and still a report, and a report that
 * cannot be written gives an error. One test also runs preparePDF, which has to refuse with the
 * same words.
 */
#include "app/validate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/export.h"
#include "core/assets.h"
#include "core/json.h"

namespace ww {
namespace {

namespace fs = std::filesystem;

// The store is put together by hand: root is set to a folder of the test's own and Data is filled
// from the sample, so there is no records.json in it.
class ValidatePayroll : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name and a nowID value keep the folders of different tests and runs apart.
    dir_ = fs::temp_directory_path() / (std::string("ww_validate_") + info->name() + "_" + nowID("t"));
    fs::create_directories(dir_);
    store_.root = dir_;
    auto data = parseJSONObject(embeddedAsset("sample.json"));
    ASSERT_TRUE(data) << data.error().message;
    store_.Data = *data;
  }
  void TearDown() override {
    std::error_code ec;
    // With an error code the removal does not throw, so leftovers cannot fail a test that passed.
    fs::remove_all(dir_, ec);
  }

  const Value& week() { return listOf(store_.Data, "weeks").at(0); }
  // A pointer, as validatePayroll takes one, with null standing for a project that was not found.
  // It points into store_.Data, so changes made there are seen.
  const Record* project() { return &listOf(store_.Data, "projects").at(0).as_object(); }
  fs::path reportPath() { return dir_ / "Last_Validation_Report.txt"; }
  // Reads in binary, so the \r\n line ends are compared as they were written on any platform.
  static std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
  Store store_;
};

TEST_F(ValidatePayroll, SampleWeekWritesReportAndSummary) {
  auto v = validatePayroll(store_, week(), project());
  ASSERT_TRUE(v) << v.error().message;
  EXPECT_EQ(v->notice, "");
  EXPECT_TRUE(v->ok);
  EXPECT_EQ(v->reportPath, reportPath());
  EXPECT_EQ(v->review.Errors.size(), 0u);
  EXPECT_EQ(v->review.Warnings.size(), 13u);
  EXPECT_EQ(slurp(reportPath()), v->report);
  EXPECT_TRUE(v->report.starts_with(
      "Wagewright v3.1 - Payroll Validation\r\n"
      "Project: Example Library Renovation (Sample)\r\n"
      "Week ending: 2026-10-23\r\n"
      "\r\n"
      "REVIEW THESE ITEMS:\r\n"
      "- Enter certifying official phone in Certifying Official on Weekly Payroll.\r\n"));
  EXPECT_TRUE(v->report.ends_with("the software cannot certify it\r\n"));
  // With nothing to correct, the summary goes straight to the items to review and has no
  // corrections line.
  EXPECT_TRUE(v->summary.starts_with("PAYROLL CHECK\r\nItems to review: 13\r\n\r\n- Enter"));
  EXPECT_TRUE(v->summary.ends_with("Full checklist saved to:\r\n" + pathText(reportPath())));
#ifndef _WIN32
  auto perms = fs::status(reportPath()).permissions();
  // The owner may read and write the file, while group and others get no access (mode 0600).
  EXPECT_EQ(perms & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
#endif
}

TEST_F(ValidatePayroll, ReplacesAnEarlierReport) {
  {
    std::ofstream old(reportPath(), std::ios::binary);
    // If the write did not cut the old file off, x's left after a shorter report would make the
    // comparison fail.
    old << std::string(20000, 'x');
  }
  auto first = validatePayroll(store_, week(), project());
  ASSERT_TRUE(first);
  auto second = validatePayroll(store_, week(), project());
  ASSERT_TRUE(second);
  EXPECT_EQ(slurp(reportPath()), second->report);
}

TEST_F(ValidatePayroll, StopsBeforeReviewingWithoutWeekOrProject) {
  Record unsaved = week().as_object();
  // An empty id marks a week that was never saved.
  unsaved["id"] = "";
  auto noWeek = validatePayroll(store_, Value(unsaved), project());
  // The result holds a value even so: a notice is an answer for the user, not an error.
  ASSERT_TRUE(noWeek);
  EXPECT_EQ(noWeek->notice, "Select and save a payroll week first.");
  auto noProject = validatePayroll(store_, week(), nullptr);
  ASSERT_TRUE(noProject);
  EXPECT_EQ(noProject->notice, "Project not found.");
  EXPECT_EQ(noProject->summary, "");
  // Neither of the two calls got as far as writing the report.
  EXPECT_FALSE(fs::exists(reportPath()));
}

TEST_F(ValidatePayroll, WeekFailingValidationReportsItsErrorAndCounts) {
  Record bad = week().as_object();
  // 0 is just below the allowed 1 to 99999. A copy is changed, so the stored week stays valid.
  bad["payroll_no"] = 0;
  auto v = validatePayroll(store_, Value(bad), project());
  ASSERT_TRUE(v);
  EXPECT_FALSE(v->ok);
  EXPECT_EQ(v->weekError.value_or(""), "payroll number must be 1 to 99999");
  // The report ends with the week's error and lists none of the items to review, although the
  // summary below still counts 13.
  EXPECT_EQ(slurp(reportPath()),
            "Wagewright v3.1 - Payroll Validation\r\n"
            "Project: Example Library Renovation (Sample)\r\n"
            "Week ending: 2026-10-23\r\n"
            "\r\n"
            "payroll number must be 1 to 99999\r\n");
  // The corrections line appears because the result is not ok, even with a count of 0: weekError
  // is not one of the review's errors.
  EXPECT_TRUE(v->summary.starts_with(
      "PAYROLL CHECK\r\nCorrections required: 0\r\nItems to review: 13\r\n"));
}

TEST_F(ValidatePayroll, PassesOnlyWhatThePdfPrintsAndNamesWhatItRefuses) {
  // 51 characters, where two lines of about 20 hold some 40. The names that pass have 24 and 28.
  const std::string tooLong = "Southwest Regional Council of Carpenters Trust Fund";
  const struct {
    std::string plan, type;
    std::vector<std::string> errors;
  } cases[] = {
      // Two lines hold them.
      {"Arizona Carpenters Trust", "Health, pension, training", {}},
      {"IBEW Local 640 Benefit Trust", "Health and pension", {}},
      {tooLong, "Health, pension, training",
       {"Row 1 (Alex Sample): fringe plan name \"" + tooLong +
        "\" is longer than its cell on page 2 holds in two lines (about 20 characters a line at the smallest size)"}},
  };
  for (const auto& c : cases) {
    // Changes the stored entry itself. Each case sets both fields again, so nothing is left over
    // from the one before.
    Record& entry = store_.Data["weeks"].get_array()[0].get_object()["entries"].get_array()[0].get_object();
    entry["fringe_plan_name"] = c.plan;
    entry["fringe_plan_type"] = c.type;
    auto v = validatePayroll(store_, week(), project());
    ASSERT_TRUE(v);
    EXPECT_EQ(v->review.Errors, c.errors) << c.plan;
    EXPECT_EQ(v->ok, c.errors.empty()) << c.plan;
    // The PDF refuses exactly what Validate names, in the same words.
    const PreparedPDF pdf = preparePDF(store_, week(), PdfAction::Export);
    // preparePDF puts its own opening words before the first error and gives an empty message when
    // the plan fits.
    EXPECT_EQ(pdf.message, c.errors.empty() ? "" : "official WH-347 field fit error (no output generated): " + c.errors[0])
        << c.plan;
  }
}

TEST_F(ValidatePayroll, TheDocumentsErrorsFollowTheReviews) {
  // One fault for each source: the empty contractor type is found by the review, the long plan
  // name by the check against the document, and the review's comes first.
  store_.Data["projects"].get_array()[0].get_object()["contractor_type"] = "";
  Record& entry = store_.Data["weeks"].get_array()[0].get_object()["entries"].get_array()[0].get_object();
  entry["fringe_plan_name"] = "Southwest Regional Council of Carpenters Trust Fund";
  auto v = validatePayroll(store_, week(), project());
  ASSERT_TRUE(v);
  EXPECT_FALSE(v->ok);
  const std::string unfit =
      "Row 1 (Alex Sample): fringe plan name \"Southwest Regional Council of Carpenters Trust Fund\" is longer than "
      "its cell on page 2 holds in two lines (about 20 characters a line at the smallest size)";
  EXPECT_EQ(v->review.Errors, (std::vector<std::string>{"Specify Prime Contractor or Subcontractor", unfit}));
  // The errors come before the items to review, and no blank line parts the two lists.
  EXPECT_NE(v->report.find("\r\n\r\nFIX THESE BEFORE USING THE REPORT:\r\n"
                           "- Specify Prime Contractor or Subcontractor\r\n- " +
                           unfit + "\r\nREVIEW THESE ITEMS:\r\n"),
            std::string::npos)
      << v->report;
  EXPECT_TRUE(v->summary.starts_with("PAYROLL CHECK\r\nCorrections required: 2\r\nItems to review: 13\r\n\r\n"
                                     "- Specify Prime Contractor or Subcontractor\r\n- " + unfit + "\r\n"))
      << v->summary;
}

TEST_F(ValidatePayroll, WriteFailureIsAnError) {
  // The data folder is a plain file: nothing can be written inside it.
  std::ofstream(dir_ / "blocker") << "x";
  // The store now points at the file, while dir_ still names the folder, so TearDown removes both.
  store_.root = dir_ / "blocker";
  auto v = validatePayroll(store_, week(), project());
  EXPECT_FALSE(v);
}

TEST_F(ValidatePayroll, FindingLinesErrorsThenWarningsThenReminders) {
  Value& w = store_.Data["weeks"].as_array().at(0);
  // Emptying the worker ID of the second entry makes one error tied to a row.
  w.as_object()["entries"].as_array().at(1).as_object()["worker_id"] = "";
  auto v = validatePayroll(store_, w, project());
  ASSERT_TRUE(v) << v.error().message;
  const std::vector<FindingLine> lines = findingLines(*v);
  // There is one line for each error and warning. The reminders are counted among the warnings, so
  // they add none.
  ASSERT_EQ(lines.size(), v->review.Errors.size() + v->review.Warnings.size());
  // Kinds never go back: errors, then warnings, then the three reminders.
  for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_LE(lines[i - 1].kind, lines[i].kind) << i;
  EXPECT_EQ(lines.front().kind, FindingKind::Error);
  // entry counts from 0 and the text from 1, so entry 1 is "Row 2".
  EXPECT_EQ(lines.front().entry, std::optional<std::size_t>(1));
  EXPECT_TRUE(lines.front().text.starts_with("Row 2 (")) << lines.front().text;
  ASSERT_GE(lines.size(), 3u);
  for (std::size_t i = lines.size() - 3; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].kind, FindingKind::Reminder);
    // The "MANUAL" at the start is dropped for display, and the rest is still found in the report
    // as part of its line.
    EXPECT_FALSE(lines[i].text.starts_with("MANUAL")) << lines[i].text;
    EXPECT_FALSE(lines[i].entry);
  }
  // The texts are the report's, each of its lines once.
  for (const FindingLine& l : lines)
    EXPECT_NE(v->report.find(l.text), std::string::npos) << l.text;
  EXPECT_TRUE(findingsHeading(*v).starts_with("Corrections required: 1   Warnings: ")) << findingsHeading(*v);
  EXPECT_EQ(findingsTitle(Value(*project()), w),
            "Validation \u2014 Example Library Renovation (Sample), week ending 2026-10-23");
}

TEST_F(ValidatePayroll, FindingLinesOfAWeekThatFailsValidationStartWithItsError) {
  Value& w = store_.Data["weeks"].as_array().at(0);
  // Written like a date, but February has no 30th day, so the week itself fails.
  w.as_object()["ending"] = "2026-02-30";
  auto v = validatePayroll(store_, w, project());
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->weekError);
  const std::vector<FindingLine> lines = findingLines(*v);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().kind, FindingKind::Error);
  EXPECT_EQ(lines.front().text, *v->weekError);
  // A result with nothing but a notice was never reviewed, so it has no lines to list.
  PayrollValidation stopped;
  stopped.notice = "Select and save a payroll week first.";
  EXPECT_TRUE(findingLines(stopped).empty());
}

}  // namespace
}  // namespace ww

