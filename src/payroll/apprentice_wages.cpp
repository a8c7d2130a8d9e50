/*
 * Measures each apprentice row against the one wage rate row of its craft, then words the
 * shortfalls. apprenticesBelowPercentage picks the rows and makes both tests;
 * apprenticeWageFindings calls it and only adds the amounts owed and the text, so the two agree on
 * who is short. Its results point into the project and the review rows, which must outlive them
 * unchanged.
 */
#include "payroll/apprentice_wages.h"

#include <algorithm>

#include "payroll/apprentice_ratios.h"
#include "payroll/wage_rates.h"

namespace ww {

namespace {

// A missing key, or a value that is not an object, counts as 0, so an absent paid rate reads as
// nothing paid.
double num(const Value& rec, std::string_view key) {
  const Value* v = rec.is_object() ? rec.get_object().if_contains(key) : nullptr;
  return v ? amount(*v) : 0;
}

std::string dollars(double v) { return "$" + fixed(money(v), 2); }

}  // namespace

std::vector<BelowPercentage> apprenticesBelowPercentage(const Value& project, const ReviewRows& rows) {
  std::vector<BelowPercentage> out;
  if (rateRows(project).empty()) return out;
  for (const ReviewRow& r : rows) {
    const Value& n = r.figures;
    if (get(n, "status") != "RA") continue;
    const std::string level = get(n, "apprentice_level");
    const double pct = apprenticePercent(level);
    if (pct < 0) continue;
    const auto rates = craftRates(project, craftKey(get(n, "classification")));
    // With no rate row or several, the required wage is undecided, so the row is passed over.
    if (rates.size() != 1) continue;
    BelowPercentage b;
    b.row = &r;
    b.rate = rates.front();
    b.percent = pct;
    b.basic = amount(Value(get(*b.rate, "basic")));
    b.fringe = amount(Value(get(*b.rate, "fringe")));
    // Half up to the cent, as the rates filled into the row are.
    b.minimumBasic = money(b.basic * pct / 100.0);
    // The half-cent margin absorbs floating-point noise yet still catches one cent: against 21.94,
    // a paid 21.93 gives 21.935 and is short.
    b.basicShort = num(n, "st_rate") + 0.005 < b.minimumBasic;
    b.ownFringe = lower(level).find("fringe") != std::string::npos;
    b.fringeShort = !b.ownFringe && num(n, "fringe_credit_rate") + num(n, "cash_fringe_rate") + 0.005 < b.fringe;
    if (b.basicShort || b.fringeShort) out.push_back(b);
  }
  return out;
}

std::vector<std::string> apprenticeWageFindings(const Value& project, const ReviewRows& rows) {
  std::vector<std::string> out;
  for (const BelowPercentage& b : apprenticesBelowPercentage(project, rows)) {
    const ReviewRow& r = *b.row;
    const Value& n = r.figures;
    const std::string craft = trim(get(*b.rate, "classification"));
    const std::string prefix = "Row " + std::to_string(r.number) + " (" + get(*r.entry, "first_name") + " " +
                               get(*r.entry, "last_name") + "): ";
    const double st = num(n, "st_hours"), ot = num(n, "ot_hours");
    const std::string hours = " short for the week's " + fixed(money(st + ot), 2) + " hours";
    if (b.basicShort) {
      const double paid = num(n, "st_rate");
      // A basic shortfall does not imply an overtime one: at a minimum of 21.94, overtime needs
      // 32.91, and a higher overtime rate adds 0 rather than offsetting straight time.
      const double owed =
          st * (b.minimumBasic - paid) + ot * std::max(0.0, 1.5 * b.minimumBasic - num(n, "ot_rate"));
      out.push_back(prefix + "basic rate " + dollars(paid) + "/hr is below " + shortestPlain(b.percent) +
                    "% of the journeyworker basic " + dollars(b.basic) + "/hr of " + craft + ", " +
                    dollars(b.minimumBasic) + "/hr: " + dollars(owed) + hours);
    }
    // A row short on both counts gets two findings, basic first. Fringe is owed alike on straight
    // and overtime hours, without the 1.5.
    if (b.fringeShort) {
      const double paidFringe = num(n, "fringe_credit_rate") + num(n, "cash_fringe_rate");
      out.push_back(prefix + "fringe " + dollars(paidFringe) + "/hr is below the journeyworker fringe " +
                    dollars(b.fringe) + "/hr of " + craft +
                    ", owed in full when the apprenticeship states no fringe of its own: " +
                    dollars((b.fringe - paidFringe) * (st + ot)) + hours);
    }
  }
  return out;
}

}  // namespace ww
