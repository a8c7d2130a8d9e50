/*
 * Builds a drop-down's rows and finds the row of a stored value. Both trim the value alike, so one
 * that choiceRows appended is found again.
 */
#include "app/choices.h"

#include <algorithm>

#include "core/record.h"

namespace ww {

std::vector<std::string> choiceRows(const FormChoice& choice, std::string_view stored) {
  std::vector<std::string> rows(choice.options.begin(), choice.options.end());
  const std::string shown = trim(stored);
  // With the options "", "J" and "RA", a stored " X " becomes row 3.
  if (std::ranges::find(rows, shown) == rows.end()) rows.push_back(shown);
  return rows;
}

int choiceRow(std::span<const std::string> rows, std::string_view stored) {
  const std::string shown = trim(stored);
  auto it = std::ranges::find(rows, shown);
  return it == rows.end() ? 0 : static_cast<int>(it - rows.begin());
}

const FormChoice* choiceOf(std::span<const FormChoice> choices, std::string_view key) {
  for (const FormChoice& c : choices)
    if (c.key == key) return &c;
  return nullptr;
}

}  // namespace ww
