// The rows a list shows and the stored record behind each. A list that
// filters or sorts keeps its selection as an index into the stored list and
// goes through this between that index and the row the person sees, so an
// action always acts on the record the row shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"

namespace ww {

struct ShownRows {
  std::vector<int> records;  // row -> index in the stored list

  std::size_t size() const { return records.size(); }
  // The stored index of `row`; -1 outside the rows.
  int recordAt(int row) const;
  // The row showing stored index `record`; -1 when no row shows it.
  int rowOf(int record) const;
};

// The Project filter's first row; the other rows are the projects by name.
inline constexpr std::string_view kAllProjects = "All projects";

// The projects by name (case and spaces aside; stored order among equal
// names), as the Project filter lists them after "All projects".
ShownRows projectsByName(const Store& store);
// The stored index of the project with id `projectId`, or -1 (also for the
// empty id).
int projectIndexOf(const Store& store, std::string_view projectId);

// The weeks of the project with id `projectId`, newest first: the later
// week ending first, of one ending the higher payroll number, then stored
// order. An empty id: every week, as stored.
ShownRows weeksOfProject(const Store& store, std::string_view projectId);

// The employees by last name, then first name (case and spaces aside;
// stored order among equal names). A search that is not empty keeps those
// whose name (first last or last first), worker ID or classification holds
// it, compared the same way.
ShownRows employeesByName(const Store& store, std::string_view search = {});

}  // namespace ww
