// What an hour paid below the wage determination owes: the straight-time
// and overtime adjustment rates and the amount of a row's hours, in exact
// integer units so that many rows add up to the cent.
#pragma once

#include <string>
#include <string_view>

#include "core/record.h"

namespace ww {

// A rate in hundred-thousandths of a dollar: a rate of four decimals and half
// of it are both whole units.
using RateUnits = long long;

// The rate of a text as decText reads it, to four decimals (half up);
// "invalid amount %q" as decText gives it.
Result<RateUnits> rateUnits(std::string_view text);
// Two decimals at least, more only where the rate has them: "11.00",
// "12.005".
std::string rateText(RateUnits rate);

// The rates of one row: what the wage determination requires and what was
// paid per hour. fringePaid is the fringe credit and the cash fringe
// together.
struct PaidRates {
  RateUnits requiredBasic = 0, requiredFringe = 0;
  RateUnits basicPaid = 0, overtimePaid = 0, fringePaid = 0;
};

// Owed per straight-time hour: B + F - (b + f); may be zero or less.
RateUnits straightTimeAdjustment(const PaidRates& r);
// Owed per overtime hour: B + F + half of the larger of B and b - (o + f).
// The premium is half of the basic rate, never of the fringe, and a basic
// rate paid above the required one carries its own premium.
RateUnits overtimeAdjustment(const PaidRates& r);
// The amount of the hours at the adjustment rates, each rate counted only
// where it is positive, rounded half up to the cent once for the row.
Hundredths owedFor(RateUnits straightTime, Hundredths stHours, RateUnits overtime, Hundredths otHours);

}  // namespace ww
