/*
 * Reads apprentice ratios, matches them to crafts and finds the apprentices who worked beyond
 * them. A project's ratio table is checked by checkRatioTable; eachDayBeyond then parses each row,
 * gathers the week's rows of that craft by craftKey, and compares each day's headcount with
 * allowedApprentices. Both public reports, the findings in words and the hours per worker, are
 * visitors of that one walk, so they agree on who is beyond the ratio. The walk passes pointers
 * into the caller's project and review rows, which must stay unchanged while it runs.
 */
#include "payroll/apprentice_ratios.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "core/date.h"
#include "payroll/wage_rates.h"

namespace ww {

namespace {

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// "A:J" with whole numbers 1 to 99, blanks around them.
bool readStep(std::string_view s, int& a, int& j) {
  const std::size_t colon = s.find(':');
  // Exactly one colon: in "1:2:3" the first and the last differ, and the step is refused.
  if (colon == std::string_view::npos || colon != s.rfind(':')) return false;
  auto number = [](std::string_view t, int& out) {
    t = trimmed(t);
    // At most two digits reach from_chars, so the number cannot overflow and the upper limit of 99
    // needs no test of its own. "0" passes here and is refused by the test for at least 1.
    if (t.empty() || t.size() > 2 || !std::ranges::all_of(t, [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    std::from_chars(t.data(), t.data() + t.size(), out);
    return out >= 1;
  };
  // When only the second number is bad, a has already been written; parseRatio discards the whole
  // ratio then.
  return number(s.substr(0, colon), a) && number(s.substr(colon + 1), j);
}

std::string counted(int n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// One is written without its number, so that the phrase reads "per journeyworker".
std::string journeyworkers(int n) { return n == 1 ? "journeyworker" : std::to_string(n) + " journeyworkers"; }

std::string twoDecimals(double v) { return fixed(money(v), 2); }

bool separator(char c) { return c == ' ' || c == '-' || c == ',' || c == ':' || c == '/' || c == '(' || c == ')'; }

// A record that is no object, or lacks the key, counts as 0.
double num(const Value& rec, std::string_view key) {
  const Value* v = rec.is_object() ? rec.get_object().if_contains(key) : nullptr;
  return v ? amount(*v) : 0;
}

double dayHours(const ReviewRow& r, int day) {
  return num(r.figures, dayKey(day, false)) + num(r.figures, dayKey(day, true));
}

// A craft with a ratio, and its rows of the week.
struct Craft {
  std::string name;
  ApprenticeRatio ratio;
  // These point into the caller's review rows and own nothing.
  std::vector<const ReviewRow*> journeyworkers, apprentices;
  // Null when the craft has no wage rate row or several, as no single rate can then be named.
  const Record* rate = nullptr;  // the one wage rate row of the craft
};

// What the apprentice's hours that day are short of the journeyworker rate.
double shortOfJourneyworker(const ReviewRow& r, int day, const Record& rate) {
  const double basic = amount(Value(get(rate, "basic"))), fringe = amount(Value(get(rate, "fringe")));
  const Value& n = r.figures;
  const double paidBasic = num(n, "st_rate"), paidFringe = num(n, "fringe_credit_rate") + num(n, "cash_fringe_rate");
  // Basic and fringe are compared as one total, so a higher fringe makes up for a lower basic
  // rate, and pay above the required total gives 0. With 40 + 20 required and 24 + 20 paid, each
  // straight hour is 16 short.
  const double straight = std::max(0.0, basic + fringe - (paidBasic + paidFringe));
  // The overtime half is taken on the higher of the two basic rates, and fringe is not multiplied.
  // With 40 + 20 required, 24 + 20 paid and an overtime rate of 36, 60 + 20 is due against 56, so
  // 24 is short. Eight straight and two overtime hours make 8 x 16 + 2 x 24 = 176.
  const double overtime =
      std::max(0.0, basic + fringe + 0.5 * std::max(basic, paidBasic) - (num(n, "ot_rate") + paidFringe));
  return num(n, dayKey(day, false)) * straight + num(n, dayKey(day, true)) * overtime;
}

}  // namespace

Result<ApprenticeRatio> parseRatio(std::string_view text) {
  ApprenticeRatio r;
  // Both steps are views into this string, so it has to live until they are read.
  const std::string low = lower(trim(text));
  std::string_view first = low, second;
  const std::size_t then = first.find("then");
  if (then != std::string_view::npos) {
    second = first.substr(then + 4);
    first = trimmed(first.substr(0, then));
    if (first.ends_with(',')) first.remove_suffix(1);  // "1:1, then 1:3"
  }
  // A "then" with nothing valid after it fails the whole text. Without one, the second step keeps
  // its defaults, and the other functions take thenApprentices of 0 as a ratio of one step.
  const bool ok = readStep(first, r.apprentices, r.journeyworkers) &&
                  (then == std::string_view::npos || readStep(second, r.thenApprentices, r.thenJourneyworkers));
  if (!ok)
    return err("invalid ratio " + quote(text) +
               ": write apprentices:journeyworkers, such as 1:3, or a first step and then the rest, such as 1:1 "
               "then 1:3 (whole numbers 1 to 99)");
  return r;
}

// Writes the form that parseRatio reads, such as "1:3" or "1:1 then 1:3".
std::string ratioText(const ApprenticeRatio& r) {
  std::string s = std::to_string(r.apprentices) + ":" + std::to_string(r.journeyworkers);
  if (r.thenApprentices > 0)
    s += " then " + std::to_string(r.thenApprentices) + ":" + std::to_string(r.thenJourneyworkers);
  return s;
}

// For "1:1 then 1:3" this gives "1 apprentice for the first journeyworker, then 1 per 3 more".
std::string ratioWords(const ApprenticeRatio& r) {
  const std::string first = counted(r.apprentices, "apprentice", "apprentices");
  if (r.thenApprentices == 0) return first + " per " + journeyworkers(r.journeyworkers);
  return first + " for the first " + journeyworkers(r.journeyworkers) + ", then " +
         std::to_string(r.thenApprentices) + " per " +
         (r.thenJourneyworkers == 1 ? std::string("additional journeyworker")
                                    : std::to_string(r.thenJourneyworkers) + " more");
}

int allowedApprentices(const ApprenticeRatio& r, int n) {
  // Multiplying before dividing rounds down only once: 2:3 with 4 journeyworkers allows 8 / 3 = 2.
  // The divisor is at least 1 in a ratio from parseRatio.
  if (r.thenApprentices == 0 || n < r.journeyworkers) return n * r.apprentices / r.journeyworkers;
  // The first step is granted whole and the rest counted on the remaining journeyworkers, rounded
  // down: "1:1 then 1:3" allows 1 + 2 / 3 = 1 beside three and 1 + 3 / 3 = 2 beside four.
  return r.apprentices + (n - r.journeyworkers) * r.thenApprentices / r.thenJourneyworkers;
}

// Gives journeyworkers and apprentices of a craft the same key by cutting a closing apprentice
// word: "electrician (apprentice)" loses the bracket, the word and then " (", which leaves
// "electrician".
std::string craftKey(std::string_view classification) {
  const std::string key = classificationKey(classification);
  std::string_view t = key;
  while (!t.empty() && (t.back() == ')' || t.back() == ' ')) t.remove_suffix(1);
  for (std::string_view word : {"apprentices", "apprentice", "appr.", "appr"}) {
    if (!t.ends_with(word)) continue;
    std::string_view rest = t.substr(0, t.size() - word.size());
    // The word must stand apart from the name, so a name that merely ends in the same letters
    // stays whole.
    if (rest.empty() || !separator(rest.back())) continue;
    while (!rest.empty() && separator(rest.back())) rest.remove_suffix(1);
    if (!rest.empty()) return std::string(rest);
  }
  // With no such word, or nothing but the word, the key is returned uncut, closing brackets
  // included.
  return key;
}

// Expects a craft already put through craftKey. The records belong to the project, so the pointers
// last only while its rate rows stay as they are.
std::vector<const Record*> craftRates(const Value& project, std::string_view craft) {
  std::vector<const Record*> out;
  // Without this, an empty craft would match rate rows that have no classification.
  if (craft.empty()) return out;
  for (const Value& r : rateRows(project))
    if (r.is_object() && craftKey(get(r, "classification")) == craft) out.push_back(&r.get_object());
  return out;
}

const List& ratioRows(const Value& project) { return listOf(project, kRatiosKey); }

// Accepts a missing table and otherwise stops at the first bad row, named by its number counted
// from 1.
Status checkRatioTable(const Value& table) {
  if (table.is_null()) return {};
  if (!table.is_array()) return err("apprentice ratios: expected a list");
  const List& rows = table.get_array();
  if (rows.size() > kMaxRatioRows) return err("apprentice ratios: at most " + std::to_string(kMaxRatioRows) + " rows");
  std::vector<std::string> crafts;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string where = "apprentice ratios row " + std::to_string(i + 1) + ": ";
    if (!rows[i].is_object()) return err(where + "expected object");
    const std::string craft = trim(get(rows[i], "craft"));
    if (craft.empty()) return err(where + "craft required");
    if (auto r = parseRatio(get(rows[i], "ratio")); !r) return err(where + r.error().message);
    std::string key = craftKey(craft);
    // Crafts are compared by key, so a name with and without "apprentice" is a duplicate. Each
    // earlier row added exactly one key, which makes the position found plus 1 the number of that
    // row.
    if (auto at = std::ranges::find(crafts, key); at != crafts.end())
      return err(where + quote(craft) + " has a ratio already in row " + std::to_string(at - crafts.begin() + 1));
    crafts.push_back(std::move(key));
  }
  return {};
}

namespace {

// The apprentices of one craft counted beyond its ratio on one day: the
// lowest paid first, theirs being the largest shortfall.
struct DayBeyond {
  int day = 0;
  const Craft* craft = nullptr;
  int working = 0, allowed = 0;
  std::vector<const ReviewRow*> on;  // the craft's apprentices that day, the lowest paid first
  std::size_t beyond = 0;            // the first of `on` counted beyond the ratio
};

// For each day, then each craft with a ratio (in table order), the days
// with more apprentices than the ratio allows.
template <class Visit>
void eachDayBeyond(const Value& project, const ReviewRows& rows, Visit&& visit) {
  const List& table = ratioRows(project);
  if (table.empty()) return;
  // Worked out once per review row, as each row is compared with each craft of the table.
  std::vector<std::string> rowCrafts;
  rowCrafts.reserve(rows.size());
  for (const ReviewRow& r : rows) rowCrafts.push_back(craftKey(get(*r.entry, "classification")));
  std::vector<Craft> crafts;
  for (const Value& t : table) {
    auto ratio = parseRatio(get(t, "ratio"));
    if (!ratio) continue;  // cleaning refuses it; nothing to count against
    Craft c{trim(get(t, "craft")), *ratio, {}, {}, nullptr};
    const std::string key = craftKey(c.name);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rowCrafts[i] != key) continue;
      const std::string status = get(*rows[i].entry, "status");
      if (status == "J") c.journeyworkers.push_back(&rows[i]);
      else if (status == "RA") c.apprentices.push_back(&rows[i]);
    }
    if (c.apprentices.empty()) continue;
    // Only a single matching rate is used; with none or several, the findings leave out the dollar
    // amounts.
    if (auto rates = craftRates(project, key); rates.size() == 1) c.rate = rates.front();
    crafts.push_back(std::move(c));
  }
  for (int d = 1; d <= 7; ++d) {
    // Each day's result points at its craft in this vector, which no longer grows here; the
    // pointer ends with this function, so visitors copy what they keep.
    for (const Craft& c : crafts) {
      DayBeyond day{d, &c, 0, 0, {}, 0};
      day.working = static_cast<int>(
          std::ranges::count_if(c.journeyworkers, [&](const ReviewRow* r) { return dayHours(*r, d) > 0; }));
      for (const ReviewRow* r : c.apprentices)
        if (dayHours(*r, d) > 0) day.on.push_back(r);
      // With no journeyworker at work that day nothing is allowed, and each apprentice of the
      // craft counts as beyond.
      day.allowed = allowedApprentices(c.ratio, day.working);
      const int count = static_cast<int>(day.on.size());
      if (count <= day.allowed) continue;
      // The sort is stable, so apprentices with equal rates keep the order of the review rows and
      // the choice among them does not vary.
      std::ranges::stable_sort(day.on, {}, [](const ReviewRow* r) { return num(r->figures, "st_rate"); });
      // With three on the job and one allowed this is 2: the first two of the sorted list are
      // beyond the ratio.
      day.beyond = static_cast<std::size_t>(count - day.allowed);
      visit(day);
    }
  }
}

}  // namespace

// Gives one sentence group per day and craft beyond its ratio, by day and then in the order of the
// ratio table.
std::vector<std::string> apprenticeRatioFindings(const Value& project, const Value& week, const ReviewRows& rows) {
  std::vector<std::string> out;
  const std::string ending = get(week, "ending");
  eachDayBeyond(project, rows, [&](const DayBeyond& day) {
    const Craft& c = *day.craft;
    const int d = day.day;
    std::string s = weekDayHeading(ending, d) + ", " + c.name + ": " +
                    counted(static_cast<int>(day.on.size()), "apprentice", "apprentices") + " worked beside " +
                    counted(day.working, "journeyworker", "journeyworkers") + "; the ratio " + ratioText(c.ratio) +
                    " allows " + std::to_string(day.allowed) +
                    ". Hours of an apprentice beyond the ratio are owed the journeyworker rate";
    if (c.rate) s += " $" + trim(get(*c.rate, "basic")) + " + $" + trim(get(*c.rate, "fringe"));
    s += ": ";
    for (std::size_t i = 0; i < day.beyond; ++i) {
      const ReviewRow& r = *day.on[i];
      if (i) s += "; ";
      s += trim(get(*r.entry, "first_name") + " " + get(*r.entry, "last_name")) + " " +
           twoDecimals(dayHours(r, d)) + " h";
      if (c.rate) s += ", $" + twoDecimals(shortOfJourneyworker(r, d, *c.rate)) + " short";
    }
    s += day.beyond == 1 ? ". Counted beyond the ratio: the apprentice with the lowest basic rate that day."
                         : ". Counted beyond the ratio: the " + std::to_string(day.beyond) +
                               " apprentices with the lowest basic rates that day.";
    out.push_back(std::move(s));
  });
  return out;
}

// Adds up the days per review row number, so an apprentice beyond the ratio on three days gets one
// result with the hours of all three.
std::vector<BeyondRatio> apprenticesBeyondRatio(const Value& project, const ReviewRows& rows) {
  std::vector<BeyondRatio> out;
  eachDayBeyond(project, rows, [&](const DayBeyond& day) {
    for (std::size_t i = 0; i < day.beyond; ++i) {
      const ReviewRow& r = *day.on[i];
      auto at = std::ranges::find(out, r.number, &BeyondRatio::number);
      if (at == out.end()) {
        out.push_back({r.number, 0, 0, {}, day.craft->name, ratioText(day.craft->ratio), day.craft->rate});
        // Adding to the vector may move its elements, so the iterator is taken anew.
        at = out.end() - 1;
      }
      at->stHours += num(r.figures, dayKey(day.day, false));
      at->otHours += num(r.figures, dayKey(day.day, true));
      at->days.push_back(day.day);
    }
  });
  // Results were added in the order of the days; this puts them in the order of the row numbers.
  std::ranges::stable_sort(out, {}, &BeyondRatio::number);
  return out;
}

}  // namespace ww
