// Matching a text against a shape: '#' stands for one digit, every other
// character for itself. Tests use it for dates and times made at run time
// (std::regex trips g++ 12's maybe-uninitialized warning in sanitizer builds).
#pragma once

#include <string_view>

namespace ww::test {

inline bool hasShape(std::string_view text, std::string_view shape) {
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (shape[i] == '#' ? (text[i] < '0' || text[i] > '9') : text[i] != shape[i]) return false;
  }
  return true;
}

}  // namespace ww::test
