// The readiness review: what must be fixed and what a person must still check
// before a week's WH-347 may be used. Every finding is a line of text.
#include "payroll/readiness.h"

#include <array>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/date.h"
#include "payroll/apprentice_ratios.h"
#include "payroll/apprentice_wages.h"
#include "payroll/entry.h"
#include "payroll/overtime.h"
#include "payroll/wage_rates.h"
#include "payroll/week_marks.h"

namespace ww {
namespace {

// Text made only of spaces counts as blank.
bool blank(const Value& rec, std::string_view key) { return trim(get(rec, key)).empty(); }

// A missing key reads as 0, so the checks below treat a rate that was never entered and a rate of
// 0 alike.
double num(const Value& rec, std::string_view key) {
  if (!rec.is_object()) return 0;
  const Value* v = rec.get_object().if_contains(key);
  return v ? amount(*v) : 0;
}

std::string rowText(std::size_t row) { return std::to_string(row); }

// One worker's sums over all of his or her rows, whatever the classification. daily[0] is day 1
// and holds straight-time and overtime hours together.
struct WorkerTally {
  int rows = 0;
  std::array<double, 7> daily{};
  double ot = 0;
};

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kProjectLabels = {{
    {"name", "project name"},
    {"contractor", "contractor legal name"},
    {"location", "project location (county and state)"},
    {"business_address", "contractor business address"},
    {"wage_determination", "wage determination number and revision"},
}};

// The label is set between fixed words and plainFinding reads it back up to the first ";", so a
// label must not contain a semicolon.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kCertifyingLabels = {{
    {"certifying_name", "certifying official name"},
    {"certifying_title", "certifying official title"},
    {"certifying_phone", "certifying official phone"},
    {"certifying_email", "certifying official email"},
}};

}  // namespace

PayrollReadiness checkReadiness(const Value& project, const Value& week, const ReviewScope& scope) {
  PayrollReadiness r;
  auto& errors = r.Errors;
  auto& warnings = r.Warnings;

  // A. Project identification.
  for (auto [key, label] : kProjectLabels)
    if (blank(project, key)) errors.push_back("Missing " + std::string(label));
  {
    // Part of the word in any letter case is enough: "Subcontractor" and "PRIME" both pass, an
    // empty type does not.
    std::string type = lower(trim(get(project, "contractor_type")));
    if (type.find("sub") == std::string::npos && type.find("prime") == std::string::npos)
      errors.push_back("Specify Prime Contractor or Subcontractor");
  }

  // B. The week and its certifying official.
  if (!parseDate(get(week, "ending"))) errors.push_back("Invalid week-ending date");
  // These are warnings, so a missing official does not by itself turn off ok in validationMessage.
  for (auto [key, label] : kCertifyingLabels)
    if (blank(week, key))
      warnings.push_back("Statement of Compliance is missing " + std::string(label) +
                         "; must be entered before manual certification");
  // Bound by reference because the rows gathered in calculated keep pointers to these entries.
  const List& entries = listOf(week, "entries");
  // A week marked no work performed is filed without workers, and only so.
  if (!noWorkShowsYes(week)) {
    if (entries.empty()) errors.push_back("No workers in weekly payroll");
  } else if (std::string e = noWorkListingWorkersError(week); !e.empty()) {
    errors.push_back(std::move(e));
  }

  // C. Rows.
  std::unordered_set<std::string> ids;
  std::unordered_map<std::string, WorkerTally> workers;
  std::vector<std::string> workerOrder;  // first appearance, for step D
  ReviewRows calculated;                 // for the checks of the rows together
  calculated.reserve(entries.size());

  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Counts every stored entry, also those skipped below, so that findingEntry can turn "Row N"
    // back into the entry's index.
    const std::size_t row = i + 1;
    const Value& ev = entries[i];
    if (!ev.is_object()) {
      // This text does not start with "Row ", so findingEntry gives nullopt for it.
      errors.push_back("Worker row " + rowText(row) + " invalid");
      continue;
    }
    auto calc = calculateEntry(ev.get_object());
    // A row that does not calculate gets this one error and is left out of the duplicate test, the
    // worker tallies and the checks of the rows together.
    if (!calc) {
      errors.push_back("Row " + rowText(row) + ": " + calc.error().message);
      continue;
    }
    const Value& e = ev;  // as stored
    // calc is moved from here and must not be read afterwards. The reference n stays good for the
    // rest of this pass, since the next row is added only in the next one.
    const Value& n = calculated.emplace_back(ReviewRow{row, &ev, Value(std::move(*calc))}).figures;

    // The identity includes the classification, so one worker in two classifications is no
    // duplicate. A real duplicate is reported but still goes on to be tallied and checked.
    std::string identity = entryIdentity(e);
    if (ids.contains(identity))
      errors.push_back("Row " + rowText(row) + " duplicates worker/classification " + identity);
    ids.insert(identity);

    // This key leaves the classification out, which is what brings a worker's rows together in one
    // tally.
    std::string wk = workerKey(e);
    auto [it, added] = workers.try_emplace(wk);
    if (added) workerOrder.push_back(wk);
    WorkerTally& t = it->second;
    t.rows += 1;
    for (int d = 1; d <= 7; ++d)
      t.daily[static_cast<std::size_t>(d - 1)] += num(n, dayKey(d, false)) + num(n, dayKey(d, true));
    t.ot += num(n, "ot_hours");
    // Given on the worker's second row and on each later one; the first row gets none.
    if (t.rows > 1)
      warnings.push_back("Row " + rowText(row) +
                         ": same worker in multiple classifications; verify aggregate ST/OT hours "
                         "across classifications, repeated gross-all-work amounts, fringe credits, "
                         "net pay and deductions; no automatic cross-row allocation");

    // plainFinding keeps the text before the first ":" and replaces the rest, so the lead has to
    // end with the colon.
    const std::string prefix = rowLead(row, e) + ": ";
    auto error = [&](std::string_view text) { errors.push_back(prefix + std::string(text)); };
    auto warning = [&](std::string_view text) { warnings.push_back(prefix + std::string(text)); };

    // Compared exactly: "ra" in small letters is neither J nor RA and gets the error below.
    const std::string status = get(e, "status");
    const bool apprentice = status == "RA";
    // Rates and plan details are read from the stored entry e, while hours, gross and net figures
    // come from the calculated n.
    const double stRate = num(e, "st_rate");
    const double otRate = num(e, "ot_rate");
    const double creditRate = num(e, "fringe_credit_rate");
    const double cashRate = num(e, "cash_fringe_rate");
    const double grossAll = num(e, "gross_all");

    if (get(e, "worker_id").empty()) error("worker ID is missing (never enter full SSN)");
    if (status != "J" && !apprentice)
      error("journeyworker (J) or registered apprentice (RA) is required");
    if (num(n, "hours") <= 0) error("weekly hours are zero");
    // A rate is asked for only where there are hours of its kind: 30 straight-time hours and no
    // overtime need no overtime rate.
    if (num(n, "st_hours") > 0 && stRate == 0) error("missing straight-time hourly wage");
    if (num(n, "ot_hours") > 0 && otRate == 0) error("missing overtime hourly wage");
    if (num(n, "net_pay") < 0) error("deductions exceed all-work gross");
    // The half cent of slack, here and in the comparisons below, keeps floating-point error from
    // raising a finding: deductions of 500.00 against a gross of 500.00 pass, 500.01 do not.
    if (num(n, "total_deductions") > num(n, "gross_all_calc") + 0.005)
      error("net pay cannot be negative; inspect actual deductions");
    if (grossAll == 0)
      warning("actual gross for ALL work not entered; project gross used as estimate");
    // A gross of 0 means not entered and has its warning above, so only an entered figure is
    // compared.
    if (grossAll > 0 && num(n, "gross_project") > grossAll + 0.005)
      error("all-work gross is smaller than project gross");
    if (apprentice) {
      if (get(e, "apprentice_program").empty() || get(e, "apprentice_agency").empty() ||
          get(e, "apprentice_level").empty())
        error("registered apprenticeship program, agency, and progression level required");
      // Given for every apprentice row, also when the three fields are filled in. kLeadRules looks
      // for its opening words.
      warning(
          "verify apprentice program registration, ratio and percentage of journeyworker rate "
          "externally");
    }
    if (cashRate > 0)
      warning(
          "confirm cash in lieu of fringe benefits was actually paid and included in project "
          "gross wages");
    if (creditRate > 0) {
      if (get(e, "fringe_plan_name").empty() || get(e, "fringe_plan_type").empty() ||
          get(e, "fringe_plan_number").empty() || get(e, "fringe_plan_funded").empty())
        error("claimed fringe credit requires plan name, type, number, and funded/unfunded status");
      if (lower(get(e, "fringe_plan_funded")) == "unfunded")
        warning("unfunded fringe credit requires prior DOL approval; not checked by software");
    }
    if (num(e, "other_deductions") > 0 && get(e, "other_description").empty())
      error("itemize other deductions and their legal basis");

    // Without a basic rate nothing is compared, even if a required fringe rate was entered.
    const double requiredBasic = num(e, "required_basic_rate");
    if (requiredBasic <= 0) {
      warning("applicable basic/fringe prevailing rates not entered; cannot compare wages");
    } else {
      // Two separate tests: cash fringe and credit cannot make up a low base wage, but a higher
      // base does count toward the total. With 30.00 basic and 10.00 fringe required, a base of
      // 32.00 with 3.00 cash and 4.00 credit passes the first test and fails the second, 39.00
      // against 40.00.
      const double requiredTotal = requiredBasic + num(e, "required_fringe_rate");
      if (requiredBasic > stRate + 0.005)
        error("entered base wage $" + fixed(stRate, 2) + "/hr below entered required basic $" +
              fixed(requiredBasic, 2) + "/hr");
      if (requiredTotal > (cashRate + stRate) + creditRate + 0.005)
        error("entered combined wage/fringe $" + fixed(stRate + cashRate + creditRate, 2) +
              "/hr below entered required total $" + fixed(requiredTotal, 2) + "/hr");
      if (apprentice)
        warning("rate comparison does not verify registered apprentice reduced-rate eligibility");
    }
    // For a straight-time rate of 30.00 the limit is 45.00: an overtime rate of 44.99 warns, 45.00
    // does not.
    if (num(n, "ot_hours") > 0 && otRate + 0.005 < stRate * 1.5)
      warning(
          "OT base rate below 1.5x ST: review CWHSSA and all-work hours (cannot verify "
          "automatically)");
  }

  // D. Each worker across all of his or her classifications.
  for (const std::string& wk : workerOrder) {
    // workerOrder gets a key only when workers does, so at finds each one.
    const WorkerTally& t = workers.at(wk);
    double total = 0;
    for (int d = 1; d <= 7; ++d) {
      double hours = t.daily[static_cast<std::size_t>(d - 1)];
      total += hours;
      // Each row has already passed the 24-hour limit in calculateEntry, but rows can exceed it
      // together: 14 hours in one classification and 12 in another make 26 on that day.
      if (hours > 24.000001)
        errors.push_back("Worker " + wk + ", combined across classifications: day " +
                         std::to_string(d) + " exceeds 24 hours");
    }
    if (total > 168.000001)
      errors.push_back("Worker " + wk + ", combined across classifications: weekly hours exceed 168");
    // Looks only for overtime missing altogether: 44 hours with none warn, 44 with 1 do not. Hours
    // on other projects are weighed by overtimeAcrossProjects below.
    if (total > 40.000001 && t.ot < 0.000001)
      warnings.push_back("Worker " + wk +
                         ": more than 40 project hours across classifications with no overtime "
                         "reported; review applicable CWHSSA rules");
  }

  // The project's chain of payrolls, after the week's own findings.
  if (!scope.projectWeeks.empty()) {
    // Skipped when the scope holds no other week of this project, as with the default scope.
    SequenceFindings chain = checkSequence(week, scope.projectWeeks);
    errors.insert(errors.end(), chain.errors.begin(), chain.errors.end());
    warnings.insert(warnings.end(), chain.warnings.begin(), chain.warnings.end());
  }
  // The project's wage determination rate table, when it has one.
  for (std::string& w : rateTableFindings(project, week)) warnings.push_back(std::move(w));
  // The same workers' hours on the contractor's other projects that week.
  for (std::string& w : overtimeAcrossProjects(project, week, calculated, scope.sameEnding))
    warnings.push_back(std::move(w));
  // Apprentices beyond the project's ratios, day by day.
  for (std::string& w : apprenticeRatioFindings(project, week, calculated)) warnings.push_back(std::move(w));
  // Apprentices' wages against their percentage of the journeyworker rate.
  for (std::string& w : apprenticeWageFindings(project, calculated)) warnings.push_back(std::move(w));

  // E. What software cannot check.
  warnings.push_back(
      "MANUAL: confirm the contract's governing wage determination and revision for every job "
      "classification");
  // addBeforeReminders puts its notes in front of the first warning that starts with "MANUAL:", so
  // the reminders must keep that start and stay behind the other findings.
  warnings.push_back(
      "MANUAL: confirm CWHSSA overtime across all jobs, fringe credit validity, apprentice status "
      "and ratios, and permissible deductions");
  warnings.push_back(
      "MANUAL: authorized contractor must review and sign the exact DOL Statement of Compliance; "
      "the software cannot certify it");
  return r;
}

}  // namespace ww
