#include "payroll/readiness.h"

#include <gtest/gtest.h>

#include "review_fixture.h"

namespace ww {
namespace {

using test::Changes;
using test::cleanEntry;
using test::cleanProject;
using test::cleanWeek;
using test::hoursEntry;
using Texts = std::vector<std::string>;

// Warnings without the three manual reminders, after checking they close
// the list.
Texts rowWarnings(const PayrollReadiness& r) {
  const auto& manual = test::manualReminders();
  EXPECT_GE(r.Warnings.size(), manual.size());
  Texts tail(r.Warnings.end() - static_cast<std::ptrdiff_t>(manual.size()), r.Warnings.end());
  EXPECT_EQ(tail, manual);
  return Texts(r.Warnings.begin(), r.Warnings.end() - static_cast<std::ptrdiff_t>(manual.size()));
}

TEST(Readiness, CleanWeekHasOnlyTheManualReminders) {
  auto r = checkReadiness(Value(cleanProject()), Value(cleanWeek(List{cleanEntry()})));
  EXPECT_EQ(r.Errors, Texts{});
  EXPECT_EQ(r.Warnings, test::manualReminders());
}

TEST(Readiness, SampleWeekGivesThirteenWarningsInOrder) {
  Record data = test::sampleData();
  const Value& project = listOf(data, "projects").at(0);
  const Value& week = listOf(data, "weeks").at(0);
  auto r = checkReadiness(project, week);
  EXPECT_EQ(r.Errors, Texts{});
  EXPECT_EQ(r.Warnings, test::sampleWarnings());
  EXPECT_EQ(r.Warnings.size(), 13u);
}

struct RowCase {
  const char* name;
  Changes changes;
  Texts errors;
  Texts warnings;
};
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }


const std::string kRow = "Row 1 (Ann Lee): ";

class RowRules : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowRules, FindingsOfOneRow) {
  const RowCase& c = GetParam();
  auto r = checkReadiness(Value(cleanProject()), Value(cleanWeek(List{cleanEntry(c.changes)})));
  EXPECT_EQ(r.Errors, c.errors);
  EXPECT_EQ(rowWarnings(r), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowRules,
    ::testing::Values(
        RowCase{"NoWorkerId", {{"worker_id", ""}},
                {kRow + "worker ID is missing (never enter full SSN)"}, {}},
        RowCase{"NoStatus", {{"status", ""}},
                {kRow + "journeyworker (J) or registered apprentice (RA) is required"}, {}},
        RowCase{"NoHours",
                {{"day1_st", "0"}, {"day2_st", "0"}, {"day3_st", "0"}, {"day4_st", "0"},
                 {"day5_st", "0"}},
                {kRow + "weekly hours are zero"}, {}},
        RowCase{"NoStraightTimeRate", {{"st_rate", "0"}},
                {kRow + "missing straight-time hourly wage",
                 kRow + "entered base wage $0.00/hr below entered required basic $30.00/hr",
                 kRow + "entered combined wage/fringe $0.00/hr below entered required total "
                        "$30.00/hr"},
                {}},
        RowCase{"NoOvertimeRate", {{"day6_ot", "2"}, {"ot_rate", ""}},
                {kRow + "missing overtime hourly wage"},
                {kRow + "OT base rate below 1.5x ST: review CWHSSA and all-work hours (cannot "
                        "verify automatically)"}},
        RowCase{"DeductionsAboveGross", {{"tax_withheld", "2000"}},
                {kRow + "deductions exceed all-work gross",
                 kRow + "net pay cannot be negative; inspect actual deductions"},
                {}},
        RowCase{"GrossAllNotEntered", {{"gross_all", "0"}}, {},
                {kRow + "actual gross for ALL work not entered; project gross used as estimate"}},
        RowCase{"GrossAllBelowProjectGross", {{"gross_all", "1199.99"}},
                {kRow + "all-work gross is smaller than project gross"}, {}},
        RowCase{"GrossAllWithinHalfCent", {{"gross_all", "1199.996"}}, {}, {}},
        RowCase{"ApprenticeWithoutPaperwork", {{"status", "RA"}, {"apprentice_agency", "SAA"}},
                {kRow + "registered apprenticeship program, agency, and progression level "
                        "required"},
                {kRow + "verify apprentice program registration, ratio and percentage of "
                        "journeyworker rate externally",
                 kRow + "rate comparison does not verify registered apprentice reduced-rate "
                        "eligibility"}},
        RowCase{"ApprenticeWithoutRequiredRates",
                {{"status", "RA"}, {"apprentice_program", "JATC"}, {"apprentice_agency", "OA"},
                 {"apprentice_level", "1"}, {"required_basic_rate", "0"}},
                {},
                {kRow + "verify apprentice program registration, ratio and percentage of "
                        "journeyworker rate externally",
                 kRow + "applicable basic/fringe prevailing rates not entered; cannot compare "
                        "wages"}},
        RowCase{"CashFringe", {{"cash_fringe_rate", "2"}}, {},
                {kRow + "confirm cash in lieu of fringe benefits was actually paid and included "
                        "in project gross wages"}},
        RowCase{"FringeCreditWithoutPlan",
                {{"fringe_credit_rate", "1"}, {"fringe_plan_name", "Fund"},
                 {"fringe_plan_type", "Pension"}, {"fringe_plan_funded", "Funded"}},
                {kRow + "claimed fringe credit requires plan name, type, number, and "
                        "funded/unfunded status"},
                {}},
        RowCase{"UnfundedPlanInAnyCase",
                {{"fringe_credit_rate", "1"}, {"fringe_plan_name", "Fund"},
                 {"fringe_plan_type", "Pension"}, {"fringe_plan_number", "7"},
                 {"fringe_plan_funded", "UnFunded"}},
                {},
                {kRow + "unfunded fringe credit requires prior DOL approval; not checked by "
                        "software"}},
        RowCase{"OtherDeductionsNotItemized", {{"other_deductions", "10"}},
                {kRow + "itemize other deductions and their legal basis"}, {}},
        RowCase{"OtherDeductionsItemized",
                {{"other_deductions", "10"}, {"other_description", "Dues"}}, {}, {}},
        RowCase{"BaseWageWithinHalfCent", {{"st_rate", "29.996"}, {"required_basic_rate", "30.00"}},
                {}, {}},
        RowCase{"BaseWageBelowRequired", {{"st_rate", "29.99"}, {"required_basic_rate", "30.00"}},
                {kRow + "entered base wage $29.99/hr below entered required basic $30.00/hr",
                 kRow + "entered combined wage/fringe $29.99/hr below entered required total "
                        "$30.00/hr"},
                {}},
        RowCase{"FringeShortOfRequiredTotal",
                {{"required_fringe_rate", "5.50"}, {"cash_fringe_rate", "2"},
                 {"fringe_credit_rate", "3"}, {"fringe_plan_name", "Fund"},
                 {"fringe_plan_type", "Pension"}, {"fringe_plan_number", "7"},
                 {"fringe_plan_funded", "Funded"}},
                {kRow + "entered combined wage/fringe $35.00/hr below entered required total "
                        "$35.50/hr"},
                {kRow + "confirm cash in lieu of fringe benefits was actually paid and included "
                        "in project gross wages"}},
        RowCase{"OvertimeAtOneAndAHalf",
                {{"st_rate", "32.00"}, {"ot_rate", "48.00"}, {"day6_ot", "2"}}, {}, {}},
        RowCase{"OvertimeBelowOneAndAHalf",
                {{"st_rate", "32.00"}, {"ot_rate", "47.99"}, {"day6_ot", "2"}}, {},
                {kRow + "OT base rate below 1.5x ST: review CWHSSA and all-work hours (cannot "
                        "verify automatically)"}},
        RowCase{"UncalculableRowGivesOneFinding",
                {{"fica", "1.2.3"}, {"worker_id", ""}, {"gross_all", "0"}},
                {"Row 1: fica: invalid amount \"1.2.3\""}, {}},
        RowCase{"DayOverTwentyFour", {{"day3_st", "16"}, {"day3_ot", "8.01"}},
                {"Row 1: day 3 exceeds 24 hours (ST plus OT)"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ProjectCase {
  const char* name;
  Changes changes;
  Texts errors;
};
void PrintTo(const ProjectCase& c, std::ostream* os) { *os << c.name; }


class ProjectRules : public ::testing::TestWithParam<ProjectCase> {};

TEST_P(ProjectRules, ProjectFindings) {
  const ProjectCase& c = GetParam();
  auto r = checkReadiness(Value(cleanProject(c.changes)), Value(cleanWeek(List{cleanEntry()})));
  EXPECT_EQ(r.Errors, c.errors);
  EXPECT_EQ(r.Warnings, test::manualReminders());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectRules,
    ::testing::Values(
        ProjectCase{"AllMissingInOrder",
                    {{"name", ""}, {"contractor", " "}, {"location", "\t"},
                     {"business_address", ""}, {"wage_determination", ""},
                     {"contractor_type", ""}},
                    {"Missing project name", "Missing contractor legal name",
                     "Missing project location (county and state)",
                     "Missing contractor business address",
                     "Missing wage determination number and revision",
                     "Specify Prime Contractor or Subcontractor"}},
        ProjectCase{"SubcontractorInCapitals", {{"contractor_type", " SUBCONTRACTOR "}}, {}},
        ProjectCase{"SubTier", {{"contractor_type", "sub-tier"}}, {}},
        ProjectCase{"General", {{"contractor_type", "General"}},
                    {"Specify Prime Contractor or Subcontractor"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Readiness, MissingProjectReadsAsEmpty) {
  auto r = checkReadiness(Value(), Value(cleanWeek(List{cleanEntry()})));
  EXPECT_EQ(r.Errors.size(), 6u);
  EXPECT_EQ(r.Errors.front(), "Missing project name");
}

struct WeekCase {
  const char* name;
  Changes changes;
  Texts errors;
  Texts warnings;
};
void PrintTo(const WeekCase& c, std::ostream* os) { *os << c.name; }


const std::string kSoc = "Statement of Compliance is missing ";
const std::string kSocEnd = "; must be entered before manual certification";

class WeekRules : public ::testing::TestWithParam<WeekCase> {};

TEST_P(WeekRules, WeekFindings) {
  const WeekCase& c = GetParam();
  auto r = checkReadiness(Value(cleanProject()), Value(cleanWeek(List{cleanEntry()}, c.changes)));
  EXPECT_EQ(r.Errors, c.errors);
  EXPECT_EQ(rowWarnings(r), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WeekRules,
    ::testing::Values(
        WeekCase{"ThirtiethOfFebruary", {{"ending", "2026-02-30"}}, {"Invalid week-ending date"}, {}},
        WeekCase{"LeapDay", {{"ending", "2028-02-29"}}, {}, {}},
        WeekCase{"OneDigitMonth", {{"ending", "2026-1-05"}}, {"Invalid week-ending date"}, {}},
        WeekCase{"MonthFirst", {{"ending", "10/23/2026"}}, {"Invalid week-ending date"}, {}},
        WeekCase{"SpaceAround", {{"ending", " 2026-10-23"}}, {"Invalid week-ending date"}, {}},
        WeekCase{"NoCertifyingOfficial",
                 {{"certifying_name", ""}, {"certifying_title", " "}, {"certifying_phone", ""},
                  {"certifying_email", ""}},
                 {},
                 {kSoc + "certifying official name" + kSocEnd,
                  kSoc + "certifying official title" + kSocEnd,
                  kSoc + "certifying official phone" + kSocEnd,
                  kSoc + "certifying official email" + kSocEnd}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Readiness, WeekWithoutWorkers) {
  for (Value entries : {Value(List{}), Value("none"), Value()}) {
    Record week = cleanWeek(List{});
    week["entries"] = entries;
    auto r = checkReadiness(Value(cleanProject()), Value(week));
    EXPECT_EQ(r.Errors, Texts{"No workers in weekly payroll"});
    EXPECT_EQ(r.Warnings, test::manualReminders());
  }
}

TEST(Readiness, ErrorOrderAcrossSteps) {
  Record week = cleanWeek(List{Value("x"), Value(cleanEntry({{"status", "X"}}))},
                          {{"ending", "bad"}, {"certifying_phone", ""}});
  auto r = checkReadiness(Value(cleanProject({{"name", ""}})), Value(week));
  EXPECT_EQ(r.Errors, (Texts{"Missing project name", "Invalid week-ending date",
                             "Worker row 1 invalid", "Row 2: worker type must be J or RA"}));
  EXPECT_EQ(rowWarnings(r), Texts{kSoc + "certifying official phone" + kSocEnd});
}

const std::string kMulti =
    ": same worker in multiple classifications; verify aggregate ST/OT hours across "
    "classifications, repeated gross-all-work amounts, fringe credits, net pay and deductions; "
    "no automatic cross-row allocation";

struct WorkersCase {
  const char* name;
  std::vector<Record> rows;
  Texts errors;
  Texts warnings;
};
void PrintTo(const WorkersCase& c, std::ostream* os) { *os << c.name; }


class WorkerRules : public ::testing::TestWithParam<WorkersCase> {};

TEST_P(WorkerRules, AcrossRows) {
  const WorkersCase& c = GetParam();
  List entries;
  for (const auto& row : c.rows) entries.emplace_back(row);
  auto r = checkReadiness(Value(cleanProject()), Value(cleanWeek(entries)));
  EXPECT_EQ(r.Errors, c.errors);
  EXPECT_EQ(rowWarnings(r), c.warnings);
}

// The same straight-time hours on all seven days; all-work gross entered
// high enough for any of these weeks.
Record weekOf(std::string id, std::string cls, const char* h) {
  Record e = hoursEntry(std::move(id), std::move(cls), {}, {{"gross_all", "9000"}});
  for (int d = 1; d <= 7; ++d) e[dayKey(d, false)] = h;
  return e;
}

// A worker without an ID, four hours on one day.
Record named(std::string first, std::string last, std::string cls, int day) {
  return hoursEntry("", std::move(cls), {{day, "4"}},
                    {{"first_name", std::move(first)}, {"last_name", std::move(last)}});
}
const std::string kNoId = ": worker ID is missing (never enter full SSN)";

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkerRules,
    ::testing::Values(
        WorkersCase{"TwoClassificationsWithinLimits",
                    {hoursEntry("1001", "Electrician", {{2, "6"}}),
                     hoursEntry("1001", "Laborer", {{2, "6"}})},
                    {},
                    {"Row 2" + kMulti}},
        WorkersCase{"CombinedDayOverTwentyFour",
                    {hoursEntry("1001", "Electrician", {{2, "13"}}),
                     hoursEntry("1001", "Laborer", {{2, "13"}})},
                    {"Worker 1001, combined across classifications: day 2 exceeds 24 hours"},
                    {"Row 2" + kMulti}},
        WorkersCase{"SameClassificationOtherCase",
                    {hoursEntry("1001", "Electrician", {{1, "4"}}),
                     hoursEntry(" 1001", "ELECTRICIAN", {{2, "4"}})},
                    {"Row 2 duplicates worker/classification 1001|electrician"},
                    {"Row 2" + kMulti}},
        WorkersCase{"IdsDifferingOnlyInUnicodeCase",
                    {hoursEntry("İ1", "Electrician", {{2, "13"}}),
                     hoursEntry("i1", "Laborer", {{2, "13"}}),
                     hoursEntry("Ư7", "ROOFER", {{1, "4"}}),
                     hoursEntry("ư7", "roofer", {{3, "4"}})},
                    {"Row 4 duplicates worker/classification ư7|roofer",
                     "Worker i1, combined across classifications: day 2 exceeds 24 hours"},
                    {"Row 2" + kMulti, "Row 4" + kMulti}},
        WorkersCase{"NamesDifferingOnlyInUnicodeCase",
                    {named("ΆΝΝΑ", "ÇELİK", "Electrician", 1), named("άννα", "çelik", "ELECTRICIAN", 2),
                     named("VĂN", "NGUYỄN", "Laborer", 1), named("Văn", "Nguyễn", "Laborer", 2)},
                    {"Row 1 (ΆΝΝΑ ÇELİK)" + kNoId,
                     "Row 2 duplicates worker/classification άννα|çelik|electrician",
                     "Row 2 (άννα çelik)" + kNoId,
                     "Row 3 (VĂN NGUYỄN)" + kNoId,
                     "Row 4 duplicates worker/classification văn|nguyễn|laborer",
                     "Row 4 (Văn Nguyễn)" + kNoId},
                    {"Row 2" + kMulti, "Row 4" + kMulti}},
        WorkersCase{"CombinedWeekOverLimit",
                    {weekOf("1001", "Electrician", "12"), weekOf("1001", "Laborer", "12.5")},
                    {"Worker 1001, combined across classifications: day 1 exceeds 24 hours",
                     "Worker 1001, combined across classifications: day 2 exceeds 24 hours",
                     "Worker 1001, combined across classifications: day 3 exceeds 24 hours",
                     "Worker 1001, combined across classifications: day 4 exceeds 24 hours",
                     "Worker 1001, combined across classifications: day 5 exceeds 24 hours",
                     "Worker 1001, combined across classifications: day 6 exceeds 24 hours",
                     "Worker 1001, combined across classifications: day 7 exceeds 24 hours",
                     "Worker 1001, combined across classifications: weekly hours exceed 168"},
                    {"Row 2" + kMulti,
                     "Worker 1001: more than 40 project hours across classifications with no "
                     "overtime reported; review applicable CWHSSA rules"}},
        WorkersCase{
            "OverFortyWithoutOvertimeInOrderOfFirstAppearance",
            {hoursEntry("900", "Electrician", {{1, "5"}, {2, "5"}, {3, "5"}, {4, "5"}, {5, "5"}}),
             hoursEntry("", "Electrician", {{1, "5"}, {2, "5"}, {3, "5"}, {4, "5"}, {5, "5"}}),
             hoursEntry("900", "Laborer", {{1, "4"}, {2, "4"}, {3, "4"}, {4, "4"}, {5, "4"}}),
             hoursEntry("", "Laborer", {{1, "4"}, {2, "4"}, {3, "4"}, {4, "4"}, {5, "4"}}),
             hoursEntry("77", "Laborer", {{1, "12"}, {2, "12"}, {3, "12"}, {4, "12"}},
                        {{"day4_ot", "1"}, {"ot_rate", "45"}})},
            {"Row 2 (Ann Lee): worker ID is missing (never enter full SSN)",
             "Row 4 (Ann Lee): worker ID is missing (never enter full SSN)"},
            {"Row 3" + kMulti, "Row 4" + kMulti,
             "Worker 900: more than 40 project hours across classifications with no overtime "
             "reported; review applicable CWHSSA rules",
             "Worker ann|lee: more than 40 project hours across classifications with no "
             "overtime reported; review applicable CWHSSA rules"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Readiness, DoesNotChangeItsInputs) {
  Record project = cleanProject({{"name", " "}});
  Record week = cleanWeek(List{cleanEntry({{"st_rate", " 30 "}}), Value(3)});
  const std::string before = encodeJSON(Value(week)) + encodeJSON(Value(project));
  checkReadiness(Value(project), Value(week));
  EXPECT_EQ(encodeJSON(Value(week)) + encodeJSON(Value(project)), before);
}

}  // namespace
}  // namespace ww
