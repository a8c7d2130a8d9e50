#include "payroll/week_marks.h"

namespace ww {

bool markShowsYes(const Value& week, std::string_view key) {
  const std::string f = get(week, key);
  return f == "true" || lower(f) == "yes";
}

bool finalShowsYes(const Value& week) { return markShowsYes(week, "final"); }

bool noWorkShowsYes(const Value& week) { return markShowsYes(week, "no_work"); }

bool listsNoWork(const Value& week) { return listOf(week, "entries").empty() && noWorkShowsYes(week); }

}  // namespace ww
