// The readiness review of one week and its project.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/record.h"
#include "payroll/sequence.h"

namespace ww {

struct PayrollReadiness {
  std::vector<std::string> Errors;
  // Always ends with the three "MANUAL:" reminders.
  std::vector<std::string> Warnings;
};

// Never fails and never changes its inputs. `others`, the project's other
// saved weeks (otherWeeksOfProject), add the sequence findings
// (checkSequence) after the week's own errors and before the three
// reminders; without them the review is of the week alone.
PayrollReadiness checkReadiness(const Value& project, const Value& week, const ProjectWeeks& others = {});

}  // namespace ww
