// Import of a time export mapped by its headers: a daily export of 100,000
// rows (300 workers, two weeks, three jobs, eight cost codes a day) as CSV
// and as XLSX, planned into one week (reading, mapping and grouping), beside
// the time of reading the same file with the readers alone. Throughput is
// over the file's bytes.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/import.h"
#include "core/date.h"
#include "xlsx/writer.h"
#include "xlsx/xlsx.h"

namespace {

// Shared by the export and the store, so the export's "Last7, First7" is the store's employee with
// last name Last7 and first name First7.
constexpr int kWorkers = 300;

// The header counts in rows.size(), so the `<= 100'000` tests stop at 100,001 rows: the header and
// 100,000 of the 100,800 that 14 x 300 x 3 x 8 would give. The last day is the one cut short: 13
// full days make 93,600 rows, and the 6,400 left end at worker 266's second job.
ww::Grid exportRows() {
  ww::Grid rows{{"Date", "Employee", "Job", "Cost Code", "Regular", "Overtime"}};
  const char* jobs[] = {"Main Job", "Other A", "J-1"};
  // The days run from October 10 to 23, so the first seven fall before the week ending 2026-10-23
  // that weekStore makes.
  const long first = ww::daysFromCivil(2026, 10, 10);
  for (int day = 0; day < 14 && rows.size() <= 100'000; ++day) {
    const ww::Civil c = ww::civilFromDays(first + day);
    // No zero padding: a first of March would read 3/1/2026.
    const std::string date = std::to_string(c.m) + "/" + std::to_string(c.d) + "/" + std::to_string(c.y);
    for (int w = 0; w < kWorkers; ++w)
      for (int j = 0; j < 3; ++j)
        for (int code = 0; code < 8 && rows.size() <= 100'000; ++code)
          rows.push_back({date, "Last" + std::to_string(w) + ", First" + std::to_string(w), jobs[j],
                          std::to_string(100 + code), "0:15", code == 0 ? "0.25" : ""});
  }
  return rows;
}

// Quotes just the cells holding a comma, here the employee names. Quotes and line breaks inside a
// cell are not escaped, so the rows must have none.
std::string csvOf(const ww::Grid& rows) {
  std::string s;
  for (const auto& r : rows) {
    for (std::size_t i = 0; i < r.size(); ++i) {
      if (i) s += ',';
      s += r[i].find(',') != std::string::npos ? "\"" + r[i] + "\"" : r[i];
    }
    s += '\n';
  }
  return s;
}

// Writes each cell as text, dates and hours included, so the workbook carries the same strings as
// the CSV. A failed write gives an empty string.
std::string xlsxOf(const ww::Grid& rows) {
  ww::Sheet sheet{"Time", {}, true};
  for (const auto& r : rows) {
    ww::SheetRow row;
    for (const auto& c : r) row.push_back(ww::SheetCell::textCell(c));
    sheet.rows.push_back(std::move(row));
  }
  auto wb = ww::writeXLSX({sheet});
  return wb ? *wb : std::string();
}

// A store of 300 employees and a week (ending 2026-10-23) of the first 150.
ww::Store weekStore() {
  ww::Store s;
  s.root = std::filesystem::temp_directory_path() / "ww-bench-mapped";
  ww::List employees, entries;
  for (int w = 0; w < kWorkers; ++w) {
    ww::Record e{{"id", "e" + std::to_string(w)},
                 {"first_name", "First" + std::to_string(w)},
                 {"last_name", "Last" + std::to_string(w)},
                 {"worker_id", std::to_string(1000 + w)},
                 {"classification", "Laborer"},
                 {"st_rate", "30"}};
    employees.emplace_back(e);
    // Workers 0 to 149 are in the week and in the employees; 150 to 299 are employees only.
    if (w < kWorkers / 2) entries.emplace_back(e);
  }
  // The export's jobs "Main Job" and "J-1" are this project's name and number; "Other A" is
  // neither.
  ww::Record project{{"id", "p1"}, {"name", "Main Job"}, {"number", "J-1"}};
  ww::Record week{{"id", "w1"},
                  {"project_id", "p1"},
                  {"ending", "2026-10-23"},
                  {"payroll_no", "1"},
                  {"entries", ww::Value(entries)}};
  s.Data = ww::Record{{"projects", ww::List{ww::Value(project)}},
                      {"employees", ww::Value(employees)},
                      {"weeks", ww::List{ww::Value(week)}}};
  return s;
}

// Built on the first call and kept, so the benchmarks share one grid and none builds it inside its
// timed loop.
const ww::Grid& rows() {
  static const ww::Grid r = exportRows();
  return r;
}

// Plans against week 0, the store's only one. The store is static because the library may call a
// benchmark several times while it settles the iteration count.
void plan(benchmark::State& state, std::string_view name, const std::string& bytes) {
  static const ww::Store store = weekStore();
  for (auto _ : state) {
    auto got = ww::planImport(store, 0, name, bytes);
    if (!got) {
      state.SkipWithError(got.error().message.c_str());
      break;
    }
    benchmark::DoNotOptimize(got);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
}

void BM_DailyCsvPlanned(benchmark::State& state) {
  static const std::string csv = csvOf(rows());
  plan(state, "time.csv", csv);
}
BENCHMARK(BM_DailyCsvPlanned)->Unit(benchmark::kMillisecond);

void BM_DailyCsvReadOnly(benchmark::State& state) {
  static const std::string csv = csvOf(rows());
  for (auto _ : state) {
    // A new grid each round, so every parse starts empty and pays for its own allocation.
    ww::Grid grid;
    auto got = ww::parseCSV(csv, grid, nullptr, ww::kMaxMappedRows + 2);
    benchmark::DoNotOptimize(got);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * csv.size()));
}
BENCHMARK(BM_DailyCsvReadOnly)->Unit(benchmark::kMillisecond);

void BM_DailyXlsxPlanned(benchmark::State& state) {
  static const std::string wb = xlsxOf(rows());
  plan(state, "time.xlsx", wb);
}
BENCHMARK(BM_DailyXlsxPlanned)->Unit(benchmark::kMillisecond);

void BM_DailyXlsxReadOnly(benchmark::State& state) {
  static const std::string wb = xlsxOf(rows());
  for (auto _ : state) {
    // The same row cap as the CSV reader's benchmark.
    auto got = ww::readSheetGrid(wb, ww::kMaxMappedRows + 2);
    if (!got) {
      state.SkipWithError(got.error().message.c_str());
      break;
    }
    benchmark::DoNotOptimize(got);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * wb.size()));
}
BENCHMARK(BM_DailyXlsxReadOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
