// The chain of a project's payrolls: from its first week in the program to
// the one marked final, one payroll number a week. Receivers of certified
// payrolls check that chain, so a week's review looks at the project's
// other saved weeks for numbers or endings used twice, weeks left out,
// numbers that go down, weeks after the final payroll and another weekday.
#pragma once

#include <string>
#include <vector>

#include "core/record.h"

namespace ww {

// The other weeks of a week's project, as stored (never changed).
using ProjectWeeks = std::vector<const Value*>;

// The records of `weeks` with the week's project_id, leaving out the week
// itself: the same record, or one with its (non-empty) id. Nothing for a
// week without project_id. Reads each week's project_id and id only.
ProjectWeeks otherWeeksOfProject(const List& weeks, const Value& week);

struct SequenceFindings {
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};

// The week against the project's other weeks. Errors: another week with
// the same payroll number (named by its week ending) or the same week
// ending (named by its payroll number). Warnings, in this order: week
// endings left out, or payroll numbers skipped, between the week and the
// project's weeks just before and after it; payroll numbers that go down as
// dates go up; a week after one marked final; a week ending on another
// weekday than most of the project's weeks. Nothing is found before a
// project's first week or after its last. Costs O(n log n) in the
// project's weeks.
SequenceFindings checkSequence(const Value& week, const ProjectWeeks& others);

}  // namespace ww
