// Stands in for the readiness review until it is part of the core library:
// no errors and the three closing reminders. Weak, so the real review wins
// once it is linked.
#include "core/readiness.h"

namespace ww {

__attribute__((weak)) PayrollReadiness checkReadiness(const Value&, const Value&) {
  return {{},
          {"MANUAL: stub reminder one", "MANUAL: stub reminder two", "MANUAL: stub reminder three"}};
}

}  // namespace ww
