// What the review of one week sees of the other saved weeks: those of its
// project, for the payroll sequence, and those of the contractor's other
// projects that end on the same day, for a worker's hours across projects.
#pragma once

#include <vector>

#include "core/record.h"
#include "payroll/sequence.h"

namespace ww {

// A week of another project, and that project (nullptr when no project has
// the week's project_id).
struct OtherProjectWeek {
  const Value* week = nullptr;
  const Value* project = nullptr;
};

struct ReviewScope {
  ProjectWeeks projectWeeks;                // the project's other weeks
  std::vector<OtherProjectWeek> sameEnding;  // other projects' weeks of the same ending
  ReviewScope() = default;
  // The project's weeks alone: the review of a week without its tree.
  ReviewScope(ProjectWeeks weeks) : projectWeeks(std::move(weeks)) {}  // NOLINT: implicit on purpose
};

// One walk of `weeks`, leaving out the week itself (the same record, or one
// with its non-empty id): the weeks with the week's project_id, in stored
// order; and, when `projects` is given and the week's ending is a date, the
// weeks of other projects with the same ending that list workers, each with
// its project found in `projects` by id. Nothing for a week without
// project_id. Reads each week's project_id, id and ending only.
ReviewScope reviewScope(const List& weeks, const List* projects, const Value& week);
// The scope of a week of the data tree (its "weeks" and "projects").
ReviewScope reviewScope(const Record& data, const Value& week);

}  // namespace ww
