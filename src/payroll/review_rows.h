// The rows of a reviewed week that calculated: the rows the review's
// tallies count, for the checks that look at the week's rows together.
#pragma once

#include <cstddef>
#include <vector>

#include "core/record.h"

namespace ww {

struct ReviewRow {
  std::size_t number = 0;       // place in the week, counted from 1
  const Value* entry = nullptr;  // as stored
  Value figures;                 // calculateEntry's
};
using ReviewRows = std::vector<ReviewRow>;

}  // namespace ww
