/*
 * Works out which stored records a list shows and in what order, and translates between a row and
 * its record. Each list is built as a vector of indexes into the stored list: the keys are read
 * first, then sorted together with their indexes, and only the indexes are kept, so the store
 * itself is not reordered. The indexes hold for the stored list as it was at the call, so the rows
 * must be built again once records are added, removed or moved.
 */
#include "app/shown_rows.h"

#include <algorithm>
#include <numeric>
#include <tuple>

#include "payroll/entry.h"

namespace ww {

int ShownRows::recordAt(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= records.size()) return -1;
  return records[static_cast<std::size_t>(row)];
}

int ShownRows::rowOf(int record) const {
  if (record < 0) return -1;
  auto it = std::find(records.begin(), records.end(), record);
  return it == records.end() ? -1 : static_cast<int>(it - records.begin());
}

namespace {

// Indexes 0..n-1 ordered by `key(i)` ascending, stored order among equal keys.
template <typename Key>
ShownRows sortedBy(std::size_t n, Key key) {
  using K = decltype(key(std::size_t{}));
  std::vector<std::pair<K, int>> keyed;
  keyed.reserve(n);
  for (std::size_t i = 0; i < n; ++i) keyed.emplace_back(key(i), static_cast<int>(i));
  // Only the keys are compared. The pairs went in by ascending index, so it is the stable sort
  // that keeps stored order among equal keys.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  ShownRows rows;
  rows.records.reserve(n);
  for (auto& k : keyed) rows.records.push_back(k.second);
  return rows;
}

}  // namespace

ShownRows projectsByName(const Store& store) {
  const List& projects = listOf(store.Data, "projects");
  return sortedBy(projects.size(), [&](std::size_t i) { return matchText(get(projects[i], "name")); });
}

int projectIndexOf(const Store& store, std::string_view projectId) {
  if (projectId.empty()) return -1;
  const List& projects = listOf(store.Data, "projects");
  for (std::size_t i = 0; i < projects.size(); ++i)
    if (get(projects[i], "id") == projectId) return static_cast<int>(i);
  return -1;
}

ShownRows weeksOfProject(const Store& store, std::string_view projectId) {
  const List& weeks = listOf(store.Data, "weeks");
  ShownRows rows;
  if (projectId.empty()) {
    rows.records.resize(weeks.size());
    std::iota(rows.records.begin(), rows.records.end(), 0);
    return rows;
  }
  struct Keyed {
    std::string ending;
    double number;
    int index;
  };
  std::vector<Keyed> keyed;
  // A payroll number that cannot be read sorts as 0.
  for (std::size_t i = 0; i < weeks.size(); ++i)
    if (weeks[i].is_object() && get(weeks[i], "project_id") == projectId)
      keyed.push_back({get(weeks[i], "ending"), decText(get(weeks[i], "payroll_no")).value_or(0),
                       static_cast<int>(i)});
  // Endings are written YYYY-MM-DD, so their text orders them.
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& x, const Keyed& y) {
    // With y on the left the order is descending: 2026-10-23 comes before 2026-10-16, and of two
    // weeks ending 2026-10-23 number 4 comes before number 3.
    return std::tie(y.ending, y.number) < std::tie(x.ending, x.number);
  });
  rows.records.reserve(keyed.size());
  for (const Keyed& k : keyed) rows.records.push_back(k.index);
  return rows;
}

ShownRows employeesByName(const Store& store, std::string_view search) {
  const List& employees = listOf(store.Data, "employees");
  struct Names {
    std::string last, first;
    bool operator<(const Names& o) const { return std::tie(last, first) < std::tie(o.last, o.first); }
  };
  // Indexed by stored position, not by row, so the search below can reuse the keys after sorting.
  std::vector<Names> names(employees.size());
  for (std::size_t i = 0; i < employees.size(); ++i)
    names[i] = {matchText(get(employees[i], "last_name")), matchText(get(employees[i], "first_name"))};
  ShownRows sorted = sortedBy(employees.size(), [&](std::size_t i) { return names[i]; });
  const std::string wanted = matchText(search);
  if (wanted.empty()) return sorted;
  ShownRows found;
  for (int i : sorted.records) {
    const Names& n = names[static_cast<std::size_t>(i)];
    const Value& e = employees[static_cast<std::size_t>(i)];
    auto holds = [&](const std::string& text) { return text.find(wanted) != std::string::npos; };
    // The names are joined without a space because matching ignores spaces: "Lopez Ana" is looked
    // for as "lopezana", which last plus first holds.
    if (holds(n.first + n.last) || holds(n.last + n.first) || holds(matchText(get(e, "worker_id"))) ||
        holds(matchText(get(e, "classification"))))
      found.records.push_back(i);
  }
  return found;
}

}  // namespace ww
