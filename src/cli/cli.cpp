#include "cli/cli.h"

#include <algorithm>
#include <ostream>

namespace ww::cli {

std::optional<Store> openStore(Context& c) {
  auto s = newStore(c.data.value_or(std::filesystem::path()));
  if (!s) {
    c.err << s.error().message << "\n";
    return std::nullopt;
  }
  return std::move(*s);
}

std::optional<std::size_t> findWeek(Context& c, const Store& s, const std::string& word) {
  const List& weeks = listOf(s.Data, "weeks");
  for (std::size_t i = 0; i < weeks.size(); ++i)
    if (weeks[i].is_object() && !word.empty() && get(weeks[i], "id") == word) return i;
  std::optional<std::size_t> found;
  int count = 0;
  for (std::size_t i = 0; i < weeks.size(); ++i) {
    if (weeks[i].is_object() && !word.empty() && get(weeks[i], "ending") == word) {
      found = i;
      ++count;
    }
  }
  if (count == 1) return found;
  if (count > 1)
    refuse(c, "More than one week ends on " + word + "; give the week id.");
  else
    refuse(c, "Select and save a payroll week first.");
  return std::nullopt;
}

int refuse(Context& c, const std::string& message) {
  c.err << message << "\n";
  return kRefused;
}

int usage(Context& c, const std::string& line) {
  c.err << "usage: wagewright-cli [--data DIR] " << line << "\n";
  return kUsage;
}

bool takeFlag(Context& c, const std::string& flag) {
  auto it = std::find(c.args.begin(), c.args.end(), flag);
  if (it == c.args.end()) return false;
  c.args.erase(it);
  return true;
}

std::optional<std::string> takeOption(Context& c, const std::string& option, bool& missingValue) {
  missingValue = false;
  auto it = std::find(c.args.begin(), c.args.end(), option);
  if (it == c.args.end()) return std::nullopt;
  if (it + 1 == c.args.end()) {
    missingValue = true;
    c.args.erase(it);
    return std::nullopt;
  }
  std::string v = *(it + 1);
  c.args.erase(it, it + 2);
  return v;
}

}  // namespace ww::cli
