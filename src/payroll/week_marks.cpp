/*
 * Reads both marks through one text comparison and pairs the no-work mark with the entry count, so
 * a marked week either lists as no work or gets the error, never both.
 */
#include "payroll/week_marks.h"

namespace ww {

bool markShowsYes(const Value& week, std::string_view key) {
  const std::string f = get(week, key);
  // Only "yes" is matched in any letter case; the text "TRUE" counts as no.
  return f == "true" || lower(f) == "yes";
}

bool finalShowsYes(const Value& week) { return markShowsYes(week, "final"); }

bool noWorkShowsYes(const Value& week) { return markShowsYes(week, "no_work"); }

bool listsNoWork(const Value& week) { return listOf(week, "entries").empty() && noWorkShowsYes(week); }

std::string noWorkListingWorkersError(const Value& week) {
  const std::size_t n = listOf(week, "entries").size();
  if (n == 0 || !noWorkShowsYes(week)) return {};
  return "The week is marked No work performed but lists " + std::to_string(n) + (n == 1 ? " worker" : " workers") +
         "; remove the workers or clear the No work performed mark";
}

}  // namespace ww
