#include "payroll/sequence.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <tuple>

#include "core/date.h"
#include "payroll/review_scope.h"
#include "payroll/week.h"
#include "payroll/week_marks.h"

namespace ww {

namespace {

// A week as the chain sees it.
struct Link {
  std::optional<long> ending;  // days since 1970-01-01
  std::optional<long> number;
  std::string endingText, numberText;
  bool final = false;
  std::size_t order = 0;  // place among the project's other weeks
};

Link linkOf(const Value& week, std::size_t order) {
  Link l;
  l.endingText = get(week, "ending");
  l.numberText = get(week, "payroll_no");
  l.ending = parseDate(l.endingText);
  l.number = payrollNumber(l.numberText);
  l.final = finalShowsYes(week);
  l.order = order;
  return l;
}

constexpr std::array<const char*, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

std::string named(const Link& l) { return "payroll " + l.numberText + " (week ending " + l.endingText + ")"; }

// "a", "a and b", "a, b and c"; past five: "a, b, c, d, e and N more".
std::string dateList(const std::vector<long>& days) {
  const std::size_t shown = std::min<std::size_t>(days.size(), 5);
  std::string out;
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) out += (i + 1 == shown && days.size() <= 5) ? " and " : ", ";
    out += formatDate(days[i]);
  }
  if (days.size() > 5) out += " and " + std::to_string(days.size() - 5) + " more";
  return out;
}

// What lies between two of the project's weeks, `before` ending earlier.
void gapBetween(const Link& before, const Link& after, std::vector<std::string>& out) {
  // A week ending from seven days after `before` up to seven days before
  // `after` has no payroll (so another weekday leaves no week out by itself).
  std::vector<long> missing;
  for (long d = *before.ending + 7; d <= *after.ending - 7; d += 7) missing.push_back(d);
  if (!missing.empty()) {
    const bool one = missing.size() == 1;
    out.push_back(std::string(one ? "No payroll for the week ending " : "No payroll for the weeks ending ") +
                  dateList(missing) + ", between " + named(before) + " and " + named(after) +
                  (one ? "; add the payroll or a no-work week." : "; add the payrolls or no-work weeks."));
    return;
  }
  if (before.number && after.number && *after.number > *before.number + 1) {
    const long first = *before.number + 1, last = *after.number - 1;
    out.push_back("Payroll numbers skip from " + named(before) + " to " + named(after) + ": " +
                  (first == last ? "payroll " + std::to_string(first) + " is"
                                 : "payrolls " + std::to_string(first) + " to " + std::to_string(last) + " are") +
                  " missing; correct the payroll number.");
  }
}

void goingDown(const Link& before, const Link& after, std::vector<std::string>& out) {
  if (before.number && after.number && *after.number < *before.number)
    out.push_back("Payroll numbers go down as dates go up: " + named(before) + " comes before " + named(after) +
                  ".");
}

}  // namespace

ProjectWeeks otherWeeksOfProject(const List& weeks, const Value& week) {
  return reviewScope(weeks, nullptr, week).projectWeeks;
}

SequenceFindings checkSequence(const Value& week, const ProjectWeeks& others) {
  SequenceFindings f;
  if (others.empty()) return f;
  const Link self = linkOf(week, others.size());
  std::vector<Link> links;
  links.reserve(others.size());
  for (std::size_t i = 0; i < others.size(); ++i) links.push_back(linkOf(*others[i], i));
  // By date, unreadable dates last; then by number and stored order.
  std::sort(links.begin(), links.end(), [](const Link& a, const Link& b) {
    const long far = std::numeric_limits<long>::max();
    const auto key = [&](const Link& l) {
      return std::tuple(l.ending.value_or(far), l.number.value_or(0), l.order);
    };
    return key(a) < key(b);
  });

  for (const Link& l : links)
    if (self.number && l.number == self.number)
      f.errors.push_back("The week ending " + l.endingText + " of this project also has payroll number " +
                         self.numberText + ".");
  for (const Link& l : links)
    if (self.ending && l.ending == self.ending)
      f.errors.push_back("Payroll " + l.numberText + " of this project also ends on " + self.endingText + ".");
  if (!self.ending) return f;

  // The project's weeks just before and just after this one.
  const Link* before = nullptr;
  const Link* after = nullptr;
  for (const Link& l : links) {
    if (!l.ending) continue;
    if (*l.ending < *self.ending) before = &l;
    else if (*l.ending > *self.ending && !after) after = &l;
  }
  if (before) gapBetween(*before, self, f.warnings);
  if (after) gapBetween(self, *after, f.warnings);
  if (before) goingDown(*before, self, f.warnings);
  if (after) goingDown(self, *after, f.warnings);

  // The first week marked final before this one; or, for a week marked
  // final, the first week after it.
  for (const Link& l : links)
    if (l.final && l.ending && *l.ending < *self.ending) {
      f.warnings.push_back("Payroll " + self.numberText + " comes after payroll " + l.numberText +
                           ", which is marked final.");
      break;
    }
  if (self.final && after)
    f.warnings.push_back("Payroll " + after->numberText + " comes after payroll " + self.numberText +
                         ", which is marked final.");

  // The weekday most of the other weeks end on (a tie: the earliest week's).
  std::array<int, 7> count{};
  int usual = -1;
  for (const Link& l : links) {
    if (!l.ending) continue;
    const int d = weekday(*l.ending);
    if (++count[static_cast<std::size_t>(d)] > (usual < 0 ? 0 : count[static_cast<std::size_t>(usual)]) || usual < 0)
      usual = d;
  }
  if (usual >= 0 && weekday(*self.ending) != usual)
    f.warnings.push_back(std::string("The week ends on a ") + kWeekdays[static_cast<std::size_t>(weekday(*self.ending))] +
                         " (" + self.endingText + "); the project's other weeks end on a " +
                         kWeekdays[static_cast<std::size_t>(usual)] + ".");
  return f;
}

}  // namespace ww
