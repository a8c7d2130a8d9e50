/*
 * Draws the values of official page 2 for the same group of rows as its page 1: the header, the
 * apprenticeship lines, the fringe plan columns, one credit line for each worker and the
 * certification fields. Programs and plans shared by several workers are drawn once, and a message
 * about them names each worker who shares them. The plan list must be complete before the worker
 * lines, since a plan's position in it decides the column of each credit.
 */
#include <set>

#include "payroll/entry.h"
#include "wh347/fitter.h"
#include "wh347/pages.h"

namespace ww {

namespace {

const Value& rowAt(const List& rows, std::size_t i) {
  static const Value empty = Record();
  return rows[i].is_object() ? rows[i] : empty;
}

// rec must be an object; rowAt sees to that for the rows of the group.
const Value& field(const Value& rec, std::string_view key) {
  static const Value missing;
  const Value* p = rec.get_object().if_contains(key);
  return p ? *p : missing;
}

benefitPlan planOf(const Value& e) {
  return {get(e, "fringe_plan_name"), get(e, "fringe_plan_type"), get(e, "fringe_plan_number"),
          get(e, "fringe_plan_funded")};
}

}  // namespace

officialPage vectP2(const Value& project, const Value& week, const List& rows, std::size_t start, std::size_t n) {
  pdfPage page;
  page.commands.reserve(4096);  // the page's text, without regrowing
  officialFitter f(page, 2);
  page.raw("q 0 0 0 rg 0 0 0 RG\n");

  f.cell(83, 116, 375, get(project, "name"), "project name", 7, 4.6);
  f.cell(488, 116, 255, get(project, "number"), "project number", 7, 4.6);
  f.cell(773, 116, 170, get(week, "payroll_no"), "payroll number", 7, 4.6);
  f.cell(960, 116, 522, get(project, "contractor"), "contractor name", 7, 4.6);
  f.cell(83, 177, 648, get(project, "location"), "project location", 6.8, 4.6);
  f.cell(773, 177, 166, get(week, "ending"), "week ending", 6.5, 4.6);
  // trim removes the joining space that is left over when the name or the title is empty.
  f.cell(961, 177, 525, trim(get(week, "certifying_name") + " " + get(week, "certifying_title")),
         "certifying official name and title", 6.5, 4.6);

  // The pointers lead into rows, or to rowAt's static empty record, so nothing is copied.
  std::vector<const Value*> group;
  for (std::size_t i = 0; i < n && start + i < rows.size(); ++i) group.push_back(&rowAt(rows, start + i));
  // The leads of the group's rows for which `shows` holds: a value they
  // share that cannot be placed is each row's to correct.
  auto leadsOf = [&](auto shows) {
    // Numbers count through the whole week: in the group that starts at 8, k = 2 is row 11.
    std::vector<std::string> leads;
    for (std::size_t k = 0; k < group.size(); ++k)
      if (shows(*group[k])) leads.push_back(rowLead(start + k + 1, *group[k]));
    return leads;
  };

  // Registered apprentices: one line per program and classification.
  auto apprentice = [](const Value& e) { return lower(get(e, "status")) == "ra"; };
  // The bar keeps the two parts apart, so "AB" with "C" and "A" with "BC" stay different
  // combinations.
  auto combination = [](const Value& e) { return get(e, "apprentice_program") + "|" + get(e, "classification"); };
  std::set<std::string> seen;
  int lines = 0;
  for (std::size_t k = 0; k < group.size(); ++k) {
    const Value& e = *group[k];
    if (!apprentice(e)) continue;
    const std::string combo = combination(e);
    if (!seen.insert(combo).second) continue;
    // Reached at the fourth different combination. The message names only the worker who brings
    // it, and the break leaves further ones unreported.
    if (lines == 3) {
      f.rows = {rowLead(start + k + 1, e)};
      f.refuse(
          "More than three apprenticeship program/classification combinations on WH-347 page 2; cannot silently "
          "omit additional programs");
      break;
    }
    f.rows = leadsOf([&](const Value& o) { return apprentice(o) && combination(o) == combo; });
    const int y2 = 491 + 23 * lines;
    f.cell(116, y2, 627, get(e, "apprentice_program"), "apprenticeship program", 6.4, 4.8);
    f.cell(958, y2, 548, get(e, "classification"), "apprentice classification", 6.2, 4.7);
    ++lines;
  }

  // Fringe plans, in the order of their first worker, at most six.
  std::vector<benefitPlan> plans;
  auto held = [&](const std::string& id) -> int {
    for (std::size_t k = 0; k < plans.size(); ++k)
      if (plans[k].identity() == id) return static_cast<int>(k);
    return -1;
  };
  // A plan takes a column only when it has a name and a credit rate above zero.
  auto credited = [](const Value& e) {
    return !get(e, "fringe_plan_name").empty() && amount(field(e, "fringe_credit_rate")) > 0;
  };
  for (std::size_t k = 0; k < group.size(); ++k) {
    const Value& e = *group[k];
    if (!credited(e)) continue;
    benefitPlan plan = planOf(e);
    if (held(plan.identity()) >= 0) continue;
    // Unlike the apprentice loop this one goes on, so each worker whose plan found no column gets
    // a message of their own.
    if (plans.size() < 6) {
      plans.push_back(std::move(plan));
    } else {
      f.rows = {rowLead(start + k + 1, e)};
      f.refuse("More than six benefit plans in one form block");
    }
  }
  for (std::size_t k = 0; k < plans.size(); ++k) {
    // Columns are 189 half-points apart, from 371 for the first plan to 1316 for the sixth.
    const int x2 = 371 + 189 * static_cast<int>(k);
    const std::string id = plans[k].identity();
    f.rows = leadsOf([&](const Value& e) { return credited(e) && planOf(e).identity() == id; });
    f.twoLineCell(x2, 670, 95, plans[k].name, "fringe plan name", 5.7, 4.1);
    f.twoLineCell(x2, 693, 95, plans[k].kind, "fringe plan type", 5.5, 4.1);
    f.cell(x2, 716, 95, plans[k].num, "fringe plan number", 5.5, 4.1);
  }

  for (std::size_t k = 0; k < group.size(); ++k) {
    const Value& e = *group[k];
    f.rows = {rowLead(start + k + 1, e)};
    const int y2 = 758 + 23 * static_cast<int>(k);
    f.cell(116, y2, 155, get(e, "first_name") + " " + get(e, "last_name"), "fringe worker name", 5.8, 4.3);
    const double rate = amount(field(e, "fringe_credit_rate"));
    // The worker's name is already drawn, so a worker without a credit still has a line.
    if (!(rate > 0)) continue;
    const std::string text = fixed(rate, 2);
    f.numberCell(1433, y2, 81, text, "fringe worker credit", 5.8, 4.3);
    // held gives -1 for a plan without a column; the credit then stands only in the worker credit
    // cell above. For the third plan p is 2 and the cell starts at 771.
    if (const int p = held(planOf(e).identity()); p >= 0)
      f.numberCell(393 + 189 * p, y2, 77, text, "fringe plan credit", 5.7, 4.3);
  }
  // The fields below belong to the whole week; with the last worker's lead still set, their
  // messages would name that row.
  f.rows.clear();

  f.cell(762, 1104, 167, get(week, "certifying_date"), "certifying date", 6.3, 4.7);
  const std::string phone = get(week, "certifying_phone");
  // The rectangle must come before the phone text, because later drawing covers earlier drawing.
  // An empty phone leaves the form as it is.
  if (!trim(phone).empty()) page.fillRect(475.5, 58.5, 137, 13, 250 / 255.0, 227 / 255.0, 212 / 255.0);
  f.cell(958, 1104, 260, phone, "certifying phone", 6.1, 4.5);
  f.cell(1245, 1104, 260, get(week, "certifying_email"), "certifying email", 6.1, 4.2);
  f.cell(78, 1016, 1426, get(week, "additional_remarks"), "additional remarks", 6.7, 4.8);

  page.text(605, 8, 8, "REVIEW COPY", true);
  page.raw("Q\n");
  return {std::move(page).finish(2), std::move(f.errors)};
}

}  // namespace ww
