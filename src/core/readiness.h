// The readiness review of one week and its project.
#pragma once

#include <string>
#include <vector>

#include "core/record.h"

namespace ww {

struct PayrollReadiness {
  std::vector<std::string> Errors;
  // Always ends with the three "MANUAL:" reminders.
  std::vector<std::string> Warnings;
};

// Never fails and never changes its inputs.
PayrollReadiness checkReadiness(const Value& project, const Value& week);

}  // namespace ww
