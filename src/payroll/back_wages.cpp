#include "payroll/back_wages.h"

#include <algorithm>
#include <cmath>

namespace ww {

namespace {
constexpr RateUnits kPerDollar = 100000;
}  // namespace

Result<RateUnits> rateUnits(std::string_view text) {
  auto v = decText(trim(text));
  if (!v) return std::unexpected(v.error());
  // Four decimals as written are exact after rounding: the double nearest a
  // decimal of four places is far closer than half a ten-thousandth.
  return static_cast<RateUnits>(std::floor(*v * 10000 + 0.5)) * 10;
}

std::string rateText(RateUnits rate) {
  const bool negative = rate < 0;
  const unsigned long long m =
      negative ? 0ULL - static_cast<unsigned long long>(rate) : static_cast<unsigned long long>(rate);
  std::string frac = std::to_string(m % kPerDollar);
  frac.insert(frac.begin(), 5 - frac.size(), '0');
  while (frac.size() > 2 && frac.back() == '0') frac.pop_back();
  return (negative ? "-" : "") + std::to_string(m / kPerDollar) + "." + frac;
}

RateUnits straightTimeAdjustment(const PaidRates& r) {
  return r.requiredBasic + r.requiredFringe - (r.basicPaid + r.fringePaid);
}

RateUnits overtimeAdjustment(const PaidRates& r) {
  return r.requiredBasic + r.requiredFringe + std::max(r.requiredBasic, r.basicPaid) / 2 -
         (r.overtimePaid + r.fringePaid);
}

Hundredths owedFor(RateUnits straightTime, Hundredths stHours, RateUnits overtime, Hundredths otHours) {
  // Units x hundredths of an hour: 1/10,000,000 of a dollar.
  __int128 exact = 0;
  if (straightTime > 0) exact += static_cast<__int128>(straightTime) * stHours;
  if (overtime > 0) exact += static_cast<__int128>(overtime) * otHours;
  return static_cast<Hundredths>((exact + kPerDollar / 2) / kPerDollar);
}

}  // namespace ww
