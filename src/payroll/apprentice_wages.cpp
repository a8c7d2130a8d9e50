#include "payroll/apprentice_wages.h"

#include <algorithm>

#include "payroll/apprentice_ratios.h"
#include "payroll/wage_rates.h"

namespace ww {

namespace {

double num(const Value& rec, std::string_view key) {
  const Value* v = rec.is_object() ? rec.get_object().if_contains(key) : nullptr;
  return v ? amount(*v) : 0;
}

std::string dollars(double v) { return "$" + fixed(money(v), 2); }

}  // namespace

std::vector<std::string> apprenticeWageFindings(const Value& project, const ReviewRows& rows) {
  std::vector<std::string> out;
  if (rateRows(project).empty()) return out;
  for (const ReviewRow& r : rows) {
    const Value& n = r.figures;
    if (get(n, "status") != "RA") continue;
    const std::string level = get(n, "apprentice_level");
    const double pct = apprenticePercent(level);
    if (pct < 0) continue;
    const auto rates = craftRates(project, craftKey(get(n, "classification")));
    if (rates.size() != 1) continue;
    const Record& rate = *rates.front();
    const std::string craft = trim(get(rate, "classification"));
    const double basic = amount(Value(get(rate, "basic"))), fringe = amount(Value(get(rate, "fringe")));
    const std::string prefix = "Row " + std::to_string(r.number) + " (" + get(*r.entry, "first_name") + " " +
                               get(*r.entry, "last_name") + "): ";
    const double st = num(n, "st_hours"), ot = num(n, "ot_hours");
    const std::string hours = " short for the week's " + fixed(money(st + ot), 2) + " hours";

    // Half up to the cent, as the rates filled into the row are.
    const double minimum = money(basic * pct / 100.0);
    const double paid = num(n, "st_rate");
    if (paid + 0.005 < minimum) {
      const double owed = st * (minimum - paid) + ot * std::max(0.0, 1.5 * minimum - num(n, "ot_rate"));
      out.push_back(prefix + "basic rate " + dollars(paid) + "/hr is below " + shortestPlain(pct) +
                    "% of the journeyworker basic " + dollars(basic) + "/hr of " + craft + ", " + dollars(minimum) +
                    "/hr: " + dollars(owed) + hours);
    }
    if (lower(level).find("fringe") != std::string::npos) continue;  // the program's own fringe
    const double paidFringe = num(n, "fringe_credit_rate") + num(n, "cash_fringe_rate");
    if (paidFringe + 0.005 < fringe)
      out.push_back(prefix + "fringe " + dollars(paidFringe) + "/hr is below the journeyworker fringe " +
                    dollars(fringe) + "/hr of " + craft +
                    ", owed in full when the apprenticeship states no fringe of its own: " +
                    dollars((fringe - paidFringe) * (st + ot)) + hours);
  }
  return out;
}

}  // namespace ww
