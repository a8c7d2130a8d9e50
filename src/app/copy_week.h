// Copy Next Week and Next No-Work Week: the following payroll week made
// from a saved one.
#pragma once

#include <array>
#include <string_view>

#include "app/action.h"
#include "app/pdf_history.h"

namespace ww {

// The week keys a new week made from another never inherits: what was
// saved of the old week is no history of the new one. Every action that
// makes a week from another drops them.
inline constexpr std::array<std::string_view, 1> kKeysNewWeekNeverInherits = {kPdfHistoryKey};
void dropKeysNewWeekNeverInherits(Record& week);

// Appends a deep copy of the saved week `week` with a new id, the ending 7
// calendar days later, the payroll number (read as an amount, cut to its
// whole part) plus 1, and every worker's fourteen day hours, all-work gross,
// tax, FICA and other deductions set to "0", and without
// kKeysNewWeekNeverInherits. Gives the new week's index. Refused, nothing
// kept, when the new ending or number is one another week of the project
// has (newWeekFitsItsProject of app/weeks.h).
Outcome copyWeek(Store& store, int week);

// The same following week for an idle one: the same project, certifying
// official and other keys, no workers, `no_work` true and `final` false.
// Refused like copyWeek (a week never saved; a payroll number past 99999).
Outcome nextNoWorkWeek(Store& store, int week);

}  // namespace ww
