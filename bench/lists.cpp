// The lists that filter and sort, at the sizes of years of records: a key
// typed in the Employees search (the list found again over 200 employees),
// the list by name with no search, and the weeks of one project among
// 2,600 newest first (the Project filter). The window's own time for them
// (the list built and drawn under Wine) is bench/window.sh's.
#include <benchmark/benchmark.h>

#include <string>

#include "app/shown_rows.h"
#include "core/date.h"

namespace ww {
namespace {

Store makeStore() {
  const char* last[] = {"Garcia", "Smith", "Nguyen", "Johnson", "Martinez", "Brown", "Lee", "O'Neil", "Ávila", "Okafor"};
  const char* first[] = {"Ana", "Ben", "Chris", "Dana", "Eli", "Fay", "Gus", "Hana", "José", "Mary Ann"};
  const char* classes[] = {"Electrician", "Laborer", "Carpenter", "Plumber", "Operator"};
  List projects, employees, weeks;
  for (int p = 0; p < 20; ++p)
    projects.push_back(Record{{"id", "project-" + std::to_string(p)}, {"name", "Project " + std::to_string(p)}});
  for (int e = 0; e < 200; ++e)
    employees.push_back(Record{{"id", "emp" + std::to_string(e)},
                               {"first_name", first[e % 10]},
                               {"last_name", std::string(last[(e / 10) % 10]) + (e >= 100 ? "-Ruiz" : "")},
                               {"worker_id", std::to_string(1000 + e)},
                               {"classification", classes[e % 5]}});
  for (int w = 0; w < 2600; ++w)
    weeks.push_back(Record{{"id", "week-" + std::to_string(w)},
                           {"project_id", "project-" + std::to_string(w % 20)},
                           {"ending", formatDate(*parseDate("2001-01-05") + 7 * (w / 20))},
                           {"payroll_no", std::to_string(w / 20 + 1)},
                           {"entries", List()}});
  Store s;
  s.Data = Record{{"projects", projects}, {"employees", employees}, {"weeks", weeks}};
  return s;
}

const Store& store() {
  static const Store s = makeStore();
  return s;
}

void BM_employee_search_key(benchmark::State& st) {
  // "Garcia" typed a key at a time: each key finds the list again.
  const std::string typed = "garcia";
  std::size_t n = 0;
  for (auto _ : st) {
    const ShownRows rows = employeesByName(store(), typed.substr(0, 1 + n++ % typed.size()));
    benchmark::DoNotOptimize(rows.records.data());
  }
}
BENCHMARK(BM_employee_search_key)->Unit(benchmark::kMicrosecond);

void BM_employees_by_name(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(employeesByName(store()).records.data());
}
BENCHMARK(BM_employees_by_name)->Unit(benchmark::kMicrosecond);

void BM_weeks_of_project(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(weeksOfProject(store(), "project-7").records.data());
}
BENCHMARK(BM_weeks_of_project)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ww

BENCHMARK_MAIN();
