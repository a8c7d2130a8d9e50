// A week's Yes/No marks (`final`, `no_work`), read alike everywhere: by the
// weekly page, the command line, the review and the document.
#pragma once

#include <string>
#include <string_view>

#include "core/record.h"

namespace ww {

// A week's Yes/No mark under `key`: true for boolean true, the text "true",
// or "yes" in any letter case.
bool markShowsYes(const Value& week, std::string_view key);
bool finalShowsYes(const Value& week);
// The week is marked as one in which no work was performed (`no_work`).
bool noWorkShowsYes(const Value& week);
// A no-work week as filed: marked so and listing no workers. Lists show
// "no work" for it where they show a week's worker count.
bool listsNoWork(const Value& week);
// The review's error for a week marked no work performed that lists
// workers ("The week is marked No work performed but lists 2 workers;
// remove the workers or clear the No work performed mark"); empty for any
// other week.
std::string noWorkListingWorkersError(const Value& week);

}  // namespace ww
