// The readiness review of one week and its project.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/record.h"
#include "payroll/review_scope.h"

namespace ww {

struct PayrollReadiness {
  std::vector<std::string> Errors;
  // Always ends with the three "MANUAL:" reminders.
  std::vector<std::string> Warnings;
};

// Never fails and never changes its inputs. The scope (reviewScope) adds,
// after the week's own findings and the wage rate table's and before the
// three reminders: the sequence findings (checkSequence) against the
// project's other saved weeks, and the overtime across the contractor's
// projects (overtimeAcrossProjects) from their weeks of the same ending.
// Without it the review is of the week alone.
PayrollReadiness checkReadiness(const Value& project, const Value& week, const ReviewScope& scope = {});

}  // namespace ww
