#include "app/copy_week.h"

#include <cmath>

#include "app/weeks.h"
#include "core/date.h"
#include "core/json.h"

namespace ww {

void dropKeysNewWeekNeverInherits(Record& week) {
  for (std::string_view key : kKeysNewWeekNeverInherits) week.erase(key);
}

Outcome copyWeek(Store& store, int week) {
  const Record* source = savedWeek(store, week);
  if (!source) return refusedWith("Select a payroll week first.");
  const std::string ending = get(*source, "ending");
  const auto days = parseDate(ending);
  if (!days)
    return failedWith(Error{"week ending " + quote(ending) + " is not a date written YYYY-MM-DD"});

  // Through JSON text, so the copy shares nothing with its source.
  auto decoded = parseJSONObject(encodeJSON(*source));
  if (!decoded) return failedWith(decoded.error());
  Record copy = std::move(*decoded);
  dropKeysNewWeekNeverInherits(copy);
  copy["id"] = nowID("week");
  copy["ending"] = formatDate(*days + 7);
  const double number = std::trunc(amount(copy["payroll_no"])) + 1;
  copy["payroll_no"] = shortestPlain(number);
  if (Value* ev = copy.if_contains("entries"); ev && ev->is_array()) {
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
  }

  List& weeks = groupList(store, "weeks");
  weeks.emplace_back(std::move(copy));
  const int index = static_cast<int>(weeks.size() - 1);
  auto saved = saveOrUndo(store, [](Store& s) { groupList(s, "weeks").pop_back(); });
  if (!saved) return failedWith(saved.error());
  return succeeded(index);
}

}  // namespace ww
