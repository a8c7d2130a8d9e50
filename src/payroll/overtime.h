// Overtime across the contractor's projects (CWHSSA): the hours of all
// covered work in a workweek count together, so a worker's hours on other
// projects in the same week can owe overtime that no one project shows.
#pragma once

#include <string>
#include <vector>

#include "core/record.h"
#include "payroll/review_rows.h"
#include "payroll/review_scope.h"

namespace ww {

// The person of a row, for matching across projects: worker_id, or when it
// is empty first_name "|" last_name, letter case and white space ignored.
std::string personKey(const Value& entry);

// One warning for each worker of the week (in order of first row) who has
// hours here and in `sameEnding` (other projects' weeks with this week's
// ending) and whose hours there and here together exceed 40 while the
// overtime reported there and here is less than the hours beyond 40:
// "Ana Lopez worked 46.00 hours in the week ending 2026-11-13 on this and
// other projects (Harbor Pump Station payroll 7: 30.00; Elm Street School
// payroll 3: 16.00) with 0.00 overtime; 6.00 hours over 40 must be paid at
// least 1.5 times the basic rate (CWHSSA)." This project's payroll comes
// first, then the others in stored order; of more than five others, four
// are named and the rest summed ("and 3 more payrolls: 24.00"). Rows of the other weeks whose hours do not read are
// left out.
std::vector<std::string> overtimeAcrossProjects(const Value& project, const Value& week, const ReviewRows& rows,
                                                const std::vector<OtherProjectWeek>& sameEnding);

}  // namespace ww
