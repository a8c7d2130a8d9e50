#include "app/copy_week.h"

#include "app/rates.h"
#include "app/weeks.h"
#include "core/date.h"
#include "core/json.h"
#include "payroll/week.h"

namespace ww {

void dropKeysNewWeekNeverInherits(Record& week) {
  for (std::string_view key : kKeysNewWeekNeverInherits) week.erase(key);
}

namespace {

// The saved week `week` made into the following one: a deep copy with a
// new id, the ending 7 days later and the next payroll number; `change`
// then shapes the rest. Appended and saved; undone when the save fails.
template <class Change>
Outcome appendNextWeek(Store& store, int week, Change change) {
  const Record* source = savedWeek(store, week);
  if (!source) return refusedWith("Select a payroll week first.");
  const std::string ending = get(*source, "ending");
  const auto days = parseDate(ending);
  if (!days)
    return failedWith(Error{"week ending " + quote(ending) + " is not a date written YYYY-MM-DD"});
  // No four-digit year follows 9999: the copy is refused as one whose
  // payroll number would pass 99999 is.
  if (*days + 7 > lastDay()) return failedWith(Error{std::string(kEndingRange)});

  // Through JSON text, so the copy shares nothing with its source.
  auto decoded = parseJSONObject(encodeJSON(*source));
  if (!decoded) return failedWith(decoded.error());
  Record copy = std::move(*decoded);
  dropKeysNewWeekNeverInherits(copy);
  copy["id"] = nowID("week");
  copy["ending"] = formatDate(*days + 7);
  copy["payroll_no"] = nextPayrollNumber(get(*source, "payroll_no"));
  change(copy);

  List& weeks = groupList(store, "weeks");
  weeks.emplace_back(std::move(copy));
  const int index = static_cast<int>(weeks.size() - 1);
  // Copying a week that is not the project's last would make a second
  // payroll of a number or ending the project has, which stops both PDFs.
  // A copy that fails validation is refused by the save with its own words.
  const bool valid = validateWeek(weeks.back().get_object()).has_value();
  if (auto fits = valid ? newWeekFitsItsProject(store, weeks.back()) : Status(); !fits) {
    weeks.pop_back();
    return failedWith(fits.error());
  }
  auto saved = saveOrUndo(store, [](Store& s) { groupList(s, "weeks").pop_back(); });
  if (!saved) return failedWith(saved.error());
  return succeeded(index);
}

}  // namespace

Outcome copyWeek(Store& store, int week) {
  return appendNextWeek(store, week, [&store, week](Record& copy) {
    Value* ev = copy.if_contains("entries");
    if (!ev || !ev->is_array()) return;
    for (Value& e : ev->get_array()) {
      Record* entry = e.if_object();
      if (!entry) continue;
      for (int d = 1; d <= 7; ++d) {
        (*entry)[dayKey(d, false)] = "0";
        (*entry)[dayKey(d, true)] = "0";
      }
      for (std::string_view key : {"gross_all", "tax_withheld", "fica", "other_deductions"})
        (*entry)[key] = "0";
    }
    fillFromWeekProject(store, listOf(store.Data, "weeks")[static_cast<std::size_t>(week)],
                        ev->get_array());
  });
}

Outcome nextNoWorkWeek(Store& store, int week) {
  return appendNextWeek(store, week, [](Record& copy) {
    copy["entries"] = List();
    copy["no_work"] = true;
    copy["final"] = false;
  });
}

}  // namespace ww
