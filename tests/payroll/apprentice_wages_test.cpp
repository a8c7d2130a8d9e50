// An apprentice's wage against the percentage of the journeyworker rate
// that the apprenticeship level states.
#include "payroll/apprentice_wages.h"

#include <gtest/gtest.h>

#include "payroll/apprentice_ratios.h"
#include "payroll/readiness.h"
#include "payroll/wage_rates.h"
#include "review_fixture.h"
#include "test_util.h"

namespace ww {
namespace {

using Texts = std::vector<std::string>;

// GLAZIER and Glazier count as one craft, since letter case does not matter when a row is looked
// up, and their rates differ ($38.15 and $22). The case of a craft on two rows depends on this
// clash; with one of them removed, it would become an ordinary match.
const char* const kRates = R"({"rows":[{"classification":"CARPENTER","basic":"36.56","fringe":"15.16"},
  {"classification":"GLAZIER","basic":"38.15","fringe":"17.40"},{"classification":"Glazier","basic":"22","fringe":"4"}]})";

// Ben Ito, 8 hours on day 1; changes on top.
Record ben(const test::Changes& changes) {
  // The plain entry falls short twice: $20.00 is paid where 60% of $36.56 asks for $21.94, and the
  // fringe paid is $0.00. The zeros for days 2 to 5 leave 8.00 hours in the week, on which the
  // amounts below rest.
  Record e = test::cleanEntry({{"first_name", "Ben"},
                               {"last_name", "Ito"},
                               {"status", "RA"},
                               {"classification", "Carpenter Apprentice"},
                               {"apprentice_program", "Carpenters JATC"},
                               {"apprentice_agency", "OA"},
                               {"apprentice_level", "Level 2 - 60%"},
                               {"st_rate", "20"},
                               {"required_basic_rate", "0"},
                               {"day2_st", "0"},
                               {"day3_st", "0"},
                               {"day4_st", "0"},
                               {"day5_st", "0"}});
  // Changes go on last, so a case can replace a field set above, as the journeyworker case does
  // with the status.
  test::apply(e, changes);
  return e;
}

// The warnings the wage rates' row of the craft adds to the review.
Texts added(const Record& entry, const char* rates = kRates) {
  // The same week is reviewed twice, first without the wage rates and then with them, so a
  // difference between the two lists comes from kRatesKey alone.
  const Value week(test::cleanWeek(List{entry}));
  Record project = test::cleanProject();
  const Texts plain = checkReadiness(Value(project), week).Warnings;
  project[kRatesKey] = test::rec(rates);
  const Texts all = checkReadiness(Value(project), week).Warnings;
  // The reminders must be the last three warnings, because the loop below leaves them out by
  // count.
  EXPECT_EQ(Texts(all.end() - 3, all.end()), test::manualReminders());
  // The table's own findings (a classification not on it) left aside.
  Texts out;
  // Starts after the warnings given without the rates and stops before the reminders. With 5
  // warnings before and 7 after, it takes places 2 and 3, counted from zero. This holds only while
  // new findings stand in one block between the older warnings and the reminders.
  for (auto it = all.begin() + static_cast<std::ptrdiff_t>(plain.size() - 3); it != all.end() - 3; ++it)
    if (it->find("wage determination") == std::string::npos) out.push_back(*it);
  return out;
}

const std::string kBasic = "Row 1 (Ben Ito): basic rate $20.00/hr is below 60% of the journeyworker basic $36.56/hr of "
                           "CARPENTER, $21.94/hr: $15.52 short for the week's 8.00 hours";
// The fringe is measured against the full 15.16, not 60% of it: 15.16 x 8 = 121.28.
const std::string kFringe = "Row 1 (Ben Ito): fringe $0.00/hr is below the journeyworker fringe $15.16/hr of CARPENTER, "
                            "owed in full when the apprenticeship states no fringe of its own: $121.28 short for the "
                            "week's 8.00 hours";

TEST(ApprenticeWages, AgainstTheJourneyworkerRate) {
  struct Case {
    const char* name;
    test::Changes changes;
    Texts warnings;
  };
  // In the half-cent case both 21.936 and the fringe of 10.16 + 4.996 = 15.156 lie 0.004 under
  // their minimum and pass. Overtime is held to 1.5 x 21.94 = 32.91, so 2 hours at $30 add 5.82 to
  // the 15.52 of straight time, 21.34 in all. At 72.5% the minimum of 26.506 rounds to 26.51, and
  // 0.51 x 8 = 4.08.
  const Case cases[] = {
      {"60% of the basic, no fringe", {}, {kBasic, kFringe}},
      {"at 60% with the full fringe", {{"st_rate", "21.94"}, {"cash_fringe_rate", "15.16"}}, {}},
      {"within half a cent", {{"st_rate", "21.936"}, {"cash_fringe_rate", "10.16"}, {"fringe_credit_rate", "4.996"},
        {"fringe_plan_name", "Fund"}, {"fringe_plan_type", "Pension"}, {"fringe_plan_number", "1"},
        {"fringe_plan_funded", "Funded"}}, {}},
      {"a cent below",
       {{"st_rate", "21.93"}, {"cash_fringe_rate", "15.16"}},
       {"Row 1 (Ben Ito): basic rate $21.93/hr is below 60% of the journeyworker basic $36.56/hr of CARPENTER, "
        "$21.94/hr: $0.08 short for the week's 8.00 hours"}},
      {"overtime at less than 1.5 times the minimum",
       {{"day1_ot", "2"}, {"ot_rate", "30"}, {"cash_fringe_rate", "15.16"}},
       {"Row 1 (Ben Ito): basic rate $20.00/hr is below 60% of the journeyworker basic $36.56/hr of CARPENTER, "
        "$21.94/hr: $21.34 short for the week's 10.00 hours"}},
      {"the program's own fringe", {{"apprentice_level", "Level 2 - 60%, program fringe $6.00"}}, {kBasic}},
      {"a fractional percentage",
       {{"apprentice_level", "Step 3 (72.5 %)"}, {"st_rate", "26"}, {"cash_fringe_rate", "15.16"}},
       {"Row 1 (Ben Ito): basic rate $26.00/hr is below 72.5% of the journeyworker basic $36.56/hr of CARPENTER, "
        "$26.51/hr: $4.08 short for the week's 8.00 hours"}},
      {"no percentage: the reminder alone", {{"apprentice_level", "Level 2"}}, {}},
      {"a craft without a row of the wage rates", {{"classification", "Welder Apprentice"}}, {}},
      {"a craft on two rows", {{"classification", "Glazier Apprentice"}}, {}},
      {"a journeyworker", {{"status", "J"}}, {}},
  };
  // Whole lists are compared, so an unexpected finding fails a case just as a missing one does,
  // and the basic rate must come before the fringe.
  for (const Case& c : cases) EXPECT_EQ(added(ben(c.changes)), c.warnings) << c.name;
  // Without any wage rates, nothing.
  EXPECT_TRUE(apprenticeWageFindings(Value(test::cleanProject()), ReviewRows{}).empty());
  // The row keeps its reminder either way.
  const Texts all = checkReadiness(Value(test::cleanProject()), Value(test::cleanWeek(List{ben({})}))).Warnings;
  EXPECT_NE(std::ranges::find(all, "Row 1 (Ben Ito): verify apprentice program registration, ratio and percentage of "
                                   "journeyworker rate externally"),
            all.end());
}

TEST(ApprenticeWages, AfterTheRatiosBeforeTheReminders) {
  Record project = test::cleanProject();
  project[kRatesKey] = test::rec(kRates);
  project[kRatiosKey] = test::rec(R"({"r":[{"craft":"Carpenter","ratio":"1:3"}]})").at("r");
  // Paying the full fringe leaves the basic rate as the only wage finding. That fixes the places
  // counted from the end: ratio, wage, then three reminders.
  const Value week(test::cleanWeek(List{ben({{"cash_fringe_rate", "15.16"}})}));
  const Texts all = checkReadiness(Value(project), week).Warnings;
  ASSERT_GE(all.size(), 5u);
  // Hours beyond the ratio are measured against the full rate, not 60% of it: 36.56 + 15.16 less
  // the 20.00 + 15.16 paid is 16.56, times 8 hours is 132.48.
  EXPECT_EQ(all[all.size() - 5],
            "Sa 10/17, Carpenter: 1 apprentice worked beside 0 journeyworkers; the ratio 1:3 allows 0. Hours of an "
            "apprentice beyond the ratio are owed the journeyworker rate $36.56 + $15.16: Ben Ito 8.00 h, $132.48 "
            "short. Counted beyond the ratio: the apprentice with the lowest basic rate that day.");
  EXPECT_EQ(all[all.size() - 4],
            "Row 1 (Ben Ito): basic rate $20.00/hr is below 60% of the journeyworker basic $36.56/hr of CARPENTER, "
            "$21.94/hr: $15.52 short for the week's 8.00 hours");
}

}  // namespace
}  // namespace ww
