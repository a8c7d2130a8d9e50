/*
 * Warns of workers whose hours here and on other projects in the same week pass 40 without enough
 * overtime reported. The week's calculated rows are first tallied by person; the other weeks' rows
 * then add hours to people already in that tally, and a last pass writes the warnings. personKey
 * joins the two walks, so a person must give the same key in both.
 */
#include "payroll/overtime.h"

#include <algorithm>
#include <unordered_map>

#include "core/utf8.h"
#include "payroll/entry.h"

namespace ww {

namespace {

// Text as stored, in place; other values as S writes them, into `spare`.
std::string_view textOf(const Value* v, std::string& spare) {
  // The view points into the value or into spare, so it must be used before spare is written
  // again.
  if (v && v->is_string()) return v->get_string();
  spare = v ? S(*v) : std::string();
  return spare;
}

// The keys a row of another project's week is matched and counted by.
struct RowKeys {
  const Value *id = nullptr, *first = nullptr, *last = nullptr;
  DayValues days{};
};

// In one pass over the entry's keys, with no lookups: every row of the
// other projects' weeks passes here.
RowKeys rowKeys(const Value& entry) {
  RowKeys r;
  if (!entry.is_object()) return r;
  for (const auto& kv : entry.get_object()) {
    const std::string_view k = kv.key();
    if (k.size() == 9 && k == "worker_id") r.id = &kv.value();
    else if (k.size() == 10 && k == "first_name") r.first = &kv.value();
    else if (k.size() == 9 && k == "last_name") r.last = &kv.value();
    else if (const int at = dayPlace(k); at >= 0) r.days[static_cast<std::size_t>(at)] = &kv.value();
  }
  return r;
}

// An ID, when there is one, is the whole key, so a row with an ID and a row with only the name do
// not match. Without an ID, "Ana" and "Ruiz" give "ana|ruiz".
std::string personKey(const RowKeys& r) {
  std::string key, spare;
  appendMatchText(key, textOf(r.id, spare));
  if (!key.empty()) return key;
  appendMatchText(key, textOf(r.first, spare));
  key += '|';
  appendMatchText(key, textOf(r.last, spare));
  return key;
}

std::string hoursText(double hours) { return fixed(money(hours), 2); }

struct Payroll {
  std::size_t week;  // in sameEnding
  double hours = 0;
};

// hours stays this week's alone, while ot also gains the overtime of the other projects. payrolls
// gets one item for each other week with hours; this project's own hours are written separately.
struct Person {
  std::string name;
  double hours = 0, ot = 0;          // this week's, all rows
  double elsewhere = 0;              // hours on other projects
  std::vector<Payroll> payrolls;     // this week's first, then the others'
};

std::string payrollName(const Value* project, const Value& week) {
  const std::string name = project ? get(*project, "name") : get(week, "project_id");
  return name + " payroll " + get(week, "payroll_no");
}

// Five others are all named; of six, four are named and two summed, so the sum never stands for a
// single payroll.
constexpr std::size_t kShown = 5;

}  // namespace

std::string personKey(const Value& entry) { return personKey(rowKeys(entry)); }

std::vector<std::string> overtimeAcrossProjects(const Value& project, const Value& week, const ReviewRows& rows,
                                                const std::vector<OtherProjectWeek>& sameEnding) {
  std::vector<std::string> out;
  if (sameEnding.empty() || rows.empty()) return out;
  std::vector<Person> people;
  // Holds indexes, not pointers, because people moves its elements as it grows.
  std::unordered_map<std::string, std::size_t> place;
  for (const ReviewRow& r : rows) {
    auto [it, added] = place.try_emplace(personKey(*r.entry), people.size());
    if (added) {
      Person& p = people.emplace_back();
      p.name = trim(get(*r.entry, "first_name") + " " + get(*r.entry, "last_name"));
    }
    Person& p = people[it->second];
    p.hours += amount(r.figures.get_object().at("hours"));
    p.ot += amount(r.figures.get_object().at("ot_hours"));
  }
  for (std::size_t w = 0; w < sameEnding.size(); ++w) {
    for (const Value& e : listOf(*sameEnding[w].week, "entries")) {
      const RowKeys keys = rowKeys(e);
      auto it = place.find(personKey(keys));
      if (it == place.end()) continue;
      double st = 0, ot = 0;
      // Skipping rows without hours here keeps payrolls of 0.00 out of the list.
      if (!entryHours(keys.days, st, ot) || st + ot <= 0) continue;
      Person& p = people[it->second];
      // Weeks are walked in order, so comparing with the last item is enough to gather a person's
      // several rows of one week.
      if (p.payrolls.empty() || p.payrolls.back().week != w) p.payrolls.push_back({w, 0});
      p.payrolls.back().hours += st + ot;
      p.elsewhere += st + ot;
      p.ot += ot;
    }
  }
  const std::string here = payrollName(&project, week);
  std::vector<std::string> names(sameEnding.size());  // made when first named
  auto nameOf = [&](std::size_t w) -> const std::string& {
    if (names[w].empty()) names[w] = payrollName(sameEnding[w].project, *sameEnding[w].week);
    return names[w];
  };
  for (const Person& p : people) {
    if (p.payrolls.empty() || p.hours <= 0) continue;
    const double total = p.hours + p.elsewhere;
    // 30 hours here and 16 elsewhere make 46: overtime of 4 is below the 6 needed and warns, 6
    // does not. The millionth absorbs floating-point error, so a total of exactly 40 passes.
    if (total <= 40.000001 || p.ot + 0.000001 >= total - 40) continue;
    std::string list = here + ": " + hoursText(p.hours);
    // At most five other payrolls named; more are summed as one.
    const std::size_t shown = p.payrolls.size() <= kShown ? p.payrolls.size() : kShown - 1;
    double rest = 0;
    for (std::size_t i = 0; i < p.payrolls.size(); ++i) {
      const Payroll& pay = p.payrolls[i];
      if (i < shown) list += "; " + nameOf(pay.week) + ": " + hoursText(pay.hours);
      else rest += pay.hours;
    }
    if (shown < p.payrolls.size())
      list += "; and " + std::to_string(p.payrolls.size() - shown) + " more payrolls: " + hoursText(rest);
    out.push_back(p.name + " worked " + hoursText(total) + " hours in the week ending " + get(week, "ending") +
                  " on this and other projects (" + list + ") with " + hoursText(p.ot) + " overtime; " +
                  hoursText(total - 40) + " hours over 40 must be paid at least 1.5 times the basic rate (CWHSSA).");
  }
  return out;
}

}  // namespace ww
