#include "payroll/findings.h"

#include <gtest/gtest.h>

#include "review_fixture.h"

namespace ww {
namespace {

using test::cleanEntry;
using test::cleanProject;
using test::cleanWeek;

struct WordingCase {
  const char* finding;
  const char* plain;
};
void PrintTo(const WordingCase& c, std::ostream* os) { *os << c.finding; }


class Wording : public ::testing::TestWithParam<WordingCase> {};

TEST_P(Wording, PlainFinding) { EXPECT_EQ(plainFinding(GetParam().finding), GetParam().plain); }

INSTANTIATE_TEST_SUITE_P(
    Rules, Wording,
    ::testing::Values(
        // Rule 1: the label between the lead phrase and the first ";".
        WordingCase{"Statement of Compliance is missing certifying official phone; must be "
                    "entered before manual certification",
                    "Enter certifying official phone in Certifying Official on Weekly Payroll."},
        WordingCase{"Statement of Compliance is missing the date",
                    "Enter the date in Certifying Official on Weekly Payroll."},
        WordingCase{"Note: Statement of Compliance is missing x; y; z",
                    "Enter Note: Statement of Compliance is missing x in Certifying Official on "
                    "Weekly Payroll."},
        // Rule 1 comes before rule 2 even when both match.
        WordingCase{"Statement of Compliance is missing actual gross for ALL work not entered",
                    "Enter actual gross for ALL work not entered in Certifying Official on "
                    "Weekly Payroll."},
        // Rules 2 to 5: the lead part, then the fixed text.
        WordingCase{"Row 2 (Ann Lee): actual gross for ALL work not entered; project gross used "
                    "as estimate",
                    "Row 2 (Ann Lee): Enter actual total gross pay under Edit Selected Worker > "
                    "Wages & Deductions."},
        WordingCase{"Row 1 (Al Bo): applicable basic/fringe prevailing rates not entered; "
                    "cannot compare wages",
                    "Row 1 (Al Bo): Enter contract prevailing basic and fringe rates under Edit "
                    "Selected Worker > Benefits & Apprentices."},
        WordingCase{"Row 7 (Al Bo): confirm cash in lieu of fringe benefits was actually paid "
                    "and included in project gross wages",
                    "Row 7 (Al Bo): Check whether cash fringe was paid and included in project "
                    "wages (Benefits & Apprentices)."},
        WordingCase{"Row 3 (Al Bo): verify apprentice program registration, ratio and "
                    "percentage of journeyworker rate externally",
                    "Row 3 (Al Bo): Confirm apprentice registration, ratio and wage percentage "
                    "with the apprenticeship program."},
        // A name with a colon shortens the lead part there.
        WordingCase{"Row 4 (Jo:e Li): actual gross for ALL work not entered; x",
                    "Row 4 (Jo: Enter actual total gross pay under Edit Selected Worker > Wages "
                    "& Deductions."},
        // No colon: the whole finding is the lead part.
        WordingCase{"cash in lieu of fringe",
                    "cash in lieu of fringe: Check whether cash fringe was paid and included in "
                    "project wages (Benefits & Apprentices)."},
        // Case-sensitive tests; anything else is unchanged.
        WordingCase{"Row 1 (A B): ACTUAL GROSS FOR ALL WORK NOT ENTERED",
                    "Row 1 (A B): ACTUAL GROSS FOR ALL WORK NOT ENTERED"},
        WordingCase{"Row 1 (Ann Lee): entered base wage $29.99/hr below entered required basic "
                    "$30.00/hr",
                    "Row 1 (Ann Lee): entered base wage $29.99/hr below entered required basic "
                    "$30.00/hr"},
        WordingCase{"MANUAL: authorized contractor must review and sign the exact DOL Statement "
                    "of Compliance; the software cannot certify it",
                    "MANUAL: authorized contractor must review and sign the exact DOL Statement "
                    "of Compliance; the software cannot certify it"},
        WordingCase{"", ""}));

// The sample week's validation text: no FIX block, 13 reworded items.
std::string sampleValidationText() {
  std::string t = "REVIEW THESE ITEMS:";
  for (const auto& w : test::sampleWarnings()) t += "\r\n- " + plainFinding(w);
  return t;
}

TEST(ValidationMessage, SampleWeek) {
  Record data = test::sampleData();
  auto m = validationMessage(listOf(data, "projects").at(0), listOf(data, "weeks").at(0));
  EXPECT_TRUE(m.ok);
  EXPECT_FALSE(m.weekError);
  EXPECT_EQ(m.text, sampleValidationText());
  EXPECT_TRUE(m.text.starts_with(
      "REVIEW THESE ITEMS:\r\n"
      "- Enter certifying official phone in Certifying Official on Weekly Payroll.\r\n"
      "- Enter certifying official email in Certifying Official on Weekly Payroll.\r\n"));
  EXPECT_EQ(m.text.find("FIX THESE"), std::string::npos);
}

TEST(ValidationMessage, ErrorsComeFirstAndFailTheWeek) {
  Record week = cleanWeek(List{cleanEntry({{"gross_all", "0"}, {"st_rate", "29.99"},
                                           {"required_fringe_rate", "0"}})});
  auto m = validationMessage(Value(cleanProject({{"wage_determination", ""}})), Value(week));
  EXPECT_FALSE(m.ok);
  EXPECT_FALSE(m.weekError);
  EXPECT_EQ(m.text,
            "FIX THESE BEFORE USING THE REPORT:\r\n"
            "- Missing wage determination number and revision\r\n"
            "- Row 1 (Ann Lee): entered base wage $29.99/hr below entered required basic "
            "$30.00/hr\r\n"
            "- Row 1 (Ann Lee): entered combined wage/fringe $29.99/hr below entered required "
            "total $30.00/hr\r\n"
            "REVIEW THESE ITEMS:\r\n"
            "- Row 1 (Ann Lee): Enter actual total gross pay under Edit Selected Worker > Wages "
            "& Deductions.\r\n"
            "- " + test::manualReminders()[0] + "\r\n"
            "- " + test::manualReminders()[1] + "\r\n"
            "- " + test::manualReminders()[2]);
}

TEST(ValidationMessage, WeekThatFailsValidationGivesItsErrorAlone) {
  struct Case {
    Value week;
    const char* text;
  };
  const Case cases[] = {
      {Value(cleanWeek(List{cleanEntry()}, {{"payroll_no", "0"}})),
       "payroll number must be 1 to 99999"},
      {Value(cleanWeek(List{cleanEntry(), cleanEntry({{"day2_ot", "17"}})})),
       "row 2: day 2 exceeds 24 hours (ST plus OT)"},
      {Value("not a week"), "enter week ending as YYYY-MM-DD"},
  };
  for (const auto& c : cases) {
    auto m = validationMessage(Value(cleanProject()), c.week);
    EXPECT_FALSE(m.ok);
    EXPECT_EQ(m.text, c.text);
    EXPECT_EQ(m.weekError.value_or("(none)"), c.text);
  }
}

TEST(ValidationReport, Layout) {
  Record project = cleanProject({{"name", "Bridge No. 4"}});
  Record week = cleanWeek(List{}, {{"ending", "2026-10-23"}});
  EXPECT_EQ(validationReportText(Value(project), Value(week), "line one\r\nline two"),
            "Wagewright v3.1 - Payroll Validation\r\n"
            "Project: Bridge No. 4\r\n"
            "Week ending: 2026-10-23\r\n"
            "\r\n"
            "line one\r\nline two\r\n");
}

TEST(PayrollCheckSummary, SampleWeekShowsFirstFourWarnings) {
  Record data = test::sampleData();
  auto review = checkReadiness(listOf(data, "projects").at(0), listOf(data, "weeks").at(0));
  EXPECT_EQ(payrollCheckSummary(true, review, "/data/Last_Validation_Report.txt"),
            "PAYROLL CHECK\r\n"
            "Items to review: 13\r\n"
            "\r\n"
            "- Enter certifying official phone in Certifying Official on Weekly Payroll.\r\n"
            "- Enter certifying official email in Certifying Official on Weekly Payroll.\r\n"
            "- Row 1 (Alex Sample): Enter actual total gross pay under Edit Selected Worker > "
            "Wages & Deductions.\r\n"
            "- Row 1 (Alex Sample): Check whether cash fringe was paid and included in project "
            "wages (Benefits & Apprentices).\r\n"
            "\r\n"
            "Full checklist saved to:\r\n"
            "/data/Last_Validation_Report.txt");
}

TEST(PayrollCheckSummary, ErrorsBeforeWarningsAndCorrectionsCount) {
  PayrollReadiness review{{"E1", "E2"}, {"W1", "W2", "W3"}};
  EXPECT_EQ(payrollCheckSummary(false, review, "r.txt"),
            "PAYROLL CHECK\r\nCorrections required: 2\r\nItems to review: 3\r\n\r\n"
            "- E1\r\n- E2\r\n- W1\r\n- W2\r\n\r\nFull checklist saved to:\r\nr.txt");
  // A week that failed validation may have no review errors: the count is 0.
  PayrollReadiness clean{{}, {"W1"}};
  EXPECT_EQ(payrollCheckSummary(false, clean, "r.txt"),
            "PAYROLL CHECK\r\nCorrections required: 0\r\nItems to review: 1\r\n\r\n"
            "- W1\r\n\r\nFull checklist saved to:\r\nr.txt");
}

}  // namespace
}  // namespace ww

namespace ww {
namespace {

TEST(FindingEntry, RowLeadsNameTheirEntry) {
  struct Case {
    std::string_view finding;
    std::optional<std::size_t> entry;
  };
  const Case cases[] = {
      {"Row 3 (Dana Whitehorse): worker ID is missing (never enter full SSN)", 2},
      {"Row 1: day 5 exceeds 24 hours (ST plus OT)", 0},
      {"Row 12 duplicates worker/classification x", 11},
      {"Row 0: nothing", std::nullopt},
      {"Row 3", std::nullopt},
      {"Row x: nothing", std::nullopt},
      {"Row 3x: nothing", std::nullopt},
      {"Worker row 2 invalid", std::nullopt},
      {"Worker 1234, combined across classifications: weekly hours exceed 168", std::nullopt},
      {"MANUAL: confirm the contract's governing wage determination", std::nullopt},
      {"Row 99999999999999999999: too many digits", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(findingEntry(c.finding), c.entry) << c.finding;
}

}  // namespace
}  // namespace ww
