#include "payroll/back_wages.h"

#include <gtest/gtest.h>

namespace ww {
namespace {

struct Case {
  const char* name;
  const char *requiredBasic, *requiredFringe, *basic, *overtime, *fringe;  // fringe: credit + cash
  const char *stHours, *otHours;
  const char *stAdjustment, *otAdjustment, *owed;
};

RateUnits units(const char* text) { return rateUnits(text).value(); }
Hundredths hundredths(const char* text) { return static_cast<Hundredths>(cents(decText(text).value())); }

// Every figure worked by hand from the rule: straight time B + F - (b + f),
// overtime B + F + max(B, b) / 2 - (o + f), each only when positive.
const Case kCases[] = {
    // The electrician of the Resource Book, $22.00 + $5.00, 44 hours: paid
    // $1,232.00, $1,232.00 and $1,236.00 in all, nothing owed.
    {"ElectricianCashAndPlan", "22", "5", "22", "33", "5", "40", "4", "0.00", "0.00", "0.00"},
    {"ElectricianCashInLieu", "22", "5", "20", "31", "7", "40", "4", "0.00", "0.00", "0.00"},
    {"ElectricianHigherBasicCoversFringe", "22", "5", "24", "36", "3", "40", "4", "0.00", "0.00", "0.00"},
    // Underpaid: $1.00 of fringe short on all 44 hours; the premium on $20.00
    // paid where $22.00 is required; the premium on the required $22.00 where
    // $24.00 was paid.
    {"ElectricianFringeShort", "22", "5", "22", "33", "4", "40", "4", "1.00", "1.00", "44.00"},
    {"ElectricianPremiumOnLowBasic", "22", "5", "20", "30", "7", "40", "4", "0.00", "1.00", "4.00"},
    {"ElectricianPremiumOnRequiredBasic", "22", "5", "24", "35", "3", "40", "4", "0.00", "1.00", "4.00"},
    // Laborer, $25.00 + $8.00, paid $22.00 cash, no plan: 40 x 11.00 + 5 x
    // (25 + 8 + 12.50 - 33) = 440.00 + 62.50.
    {"LaborerNoPlan", "25", "8", "22", "33", "0", "40", "5", "11.00", "12.50", "502.50"},
    // Paid above the rates: nothing owed, nothing taken back.
    {"PaidAbove", "22", "5", "30", "45", "0", "40", "4", "-3.00", "-3.00", "0.00"},
    // Overtime paid high does not offset straight time owed.
    {"OvertimeDoesNotOffset", "22", "5", "22", "40", "0", "40", "2", "5.00", "-2.00", "200.00"},
    // Half a cent rounds up, once per row; half of an odd cent is kept.
    {"HalfCentUp", "22.005", "0", "22", "33", "0", "1", "0", "0.005", "0.0075", "0.01"},
    {"HalfOfAnOddCent", "22.01", "0", "0", "33", "0", "0", "1", "22.01", "0.015", "0.02"},
    {"PartHours", "25", "8", "22", "33", "0", "7.25", "0.75", "11.00", "12.50", "89.13"},
};

class BackWageRule : public testing::TestWithParam<Case> {};

TEST_P(BackWageRule, OwedAsWorkedByHand) {
  const Case& c = GetParam();
  const PaidRates r{units(c.requiredBasic), units(c.requiredFringe), units(c.basic), units(c.overtime),
                    units(c.fringe)};
  const RateUnits st = straightTimeAdjustment(r), ot = overtimeAdjustment(r);
  EXPECT_EQ(rateText(st), c.stAdjustment);
  EXPECT_EQ(rateText(ot), c.otAdjustment);
  EXPECT_EQ(hundredthsText(owedFor(st, hundredths(c.stHours), ot, hundredths(c.otHours))), c.owed);
}

INSTANTIATE_TEST_SUITE_P(Cases, BackWageRule, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(BackWageRates, ReadAndWritten) {
  EXPECT_EQ(rateText(units("$1,234.5")), "1234.50");
  EXPECT_EQ(rateText(units("0.12345")), "0.1235");
  EXPECT_EQ(rateText(units("")), "0.00");
  EXPECT_EQ(rateText(-units("3")), "-3.00");
  EXPECT_FALSE(rateUnits("abc"));
}

}  // namespace
}  // namespace ww
