// Opening, cleaning, encoding and saving a large store: 2,600 weeks of 25
// workers (65,000 entries), the size of a busy contractor's decade.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "core/json.h"
#include "core/store.h"
#include "core/week.h"

namespace {

namespace fs = std::filesystem;
using namespace ww;

Record makeData() {
  std::mt19937 rng(7);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const char* classes[] = {"Electrician", "Laborer", "Carpenter", "Plumber", "Operator"};
  const char* last[] = {"Garcia", "Smith", "Nguyen", "Johnson", "Martinez", "Brown", "Lee"};
  const char* first[] = {"Ana", "Ben", "Chris", "Dana", "Eli", "Fay", "Gus", "Hana"};
  List projects, employees, weeks;
  for (int p = 0; p < 20; ++p)
    projects.push_back(Record{{"id", "project-" + std::to_string(p)},
                              {"name", "Project " + std::to_string(p)},
                              {"contractor", "Bench Builders LLC"},
                              {"contractor_type", "Prime Contractor"},
                              {"location", "Example County, Illinois"},
                              {"business_address", "1 Example Way"},
                              {"wage_determination", "IL20260001 Mod 1"},
                              {"number", "C-" + std::to_string(p)}});
  for (int e = 0; e < 200; ++e)
    employees.push_back(Record{{"id", "emp" + std::to_string(e)}, {"first_name", first[e % 8]},
                               {"last_name", last[e % 7]}, {"classification", classes[e % 5]}});
  for (int w = 0; w < 2600; ++w) {
    List entries;
    for (int i = 0; i < 25; ++i) {
      Record e;
      e["worker_id"] = std::to_string(1000 + i);
      e["first_name"] = first[i % 8];
      e["last_name"] = last[i % 7];
      e["classification"] = classes[i % 5];
      e["status"] = i % 6 == 0 ? "RA" : "J";
      e["st_rate"] = std::to_string(pick(25, 55)) + ".50";
      e["ot_rate"] = std::to_string(pick(40, 80)) + ".25";
      e["fringe_credit_rate"] = "4.00";
      e["cash_fringe_rate"] = "1.25";
      e["fringe_plan_name"] = "Trades Benefit Fund";
      e["required_basic_rate"] = "25.00";
      e["required_fringe_rate"] = "5.00";
      e["gross_all"] = "0";
      e["tax_withheld"] = std::to_string(pick(80, 300));
      e["fica"] = std::to_string(pick(50, 150)) + ".40";
      e["other_deductions"] = "0";
      for (int d = 1; d <= 7; ++d) {
        e[dayKey(d, false)] = d <= 5 ? "8" : "0";
        e[dayKey(d, true)] = d == 6 ? std::to_string(pick(0, 4)) : "0";
      }
      entries.push_back(std::move(e));
    }
    weeks.push_back(Record{{"id", "week-" + std::to_string(w)},
                           {"project_id", "project-" + std::to_string(w % 20)},
                           {"ending", "2026-10-23"},
                           {"payroll_no", std::to_string(w % 99999 + 1)},
                           {"final", false},
                           {"entries", std::move(entries)}});
  }
  Record data{{"projects", projects}, {"employees", employees}, {"weeks", weeks}};
  auto cleaned = cleanData(data);  // store as saved: normalised entries
  return *cleaned;
}

struct Fixture {
  fs::path dir;
  Record data;
  std::size_t bytes = 0;
  Fixture() {
    dir = fs::temp_directory_path() / "ww-bench-store";
    fs::remove_all(dir);
    fs::create_directories(dir);
    data = makeData();
    Store s{data, dir};
    (void)s.save();
    bytes = fs::file_size(dir / "records.json");
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_newStore(benchmark::State& st) {
  Fixture& f = fixture();
  for (auto _ : st) {
    auto s = newStore(f.dir);
    benchmark::DoNotOptimize(s);
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * f.bytes));
}

void BM_cleanData(benchmark::State& st) {
  Fixture& f = fixture();
  for (auto _ : st) {
    st.PauseTiming();
    Record copy = f.data;
    st.ResumeTiming();
    auto c = cleanData(copy);
    benchmark::DoNotOptimize(c);
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * f.bytes));
}

void BM_encodeJSON(benchmark::State& st) {
  Fixture& f = fixture();
  for (auto _ : st) {
    std::string s = encodeJSON(f.data);
    benchmark::DoNotOptimize(s);
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * f.bytes));
}

void BM_saveData(benchmark::State& st) {
  Fixture& f = fixture();
  Store s{f.data, f.dir};
  for (auto _ : st) {
    auto r = saveData(s);
    if (!r) st.SkipWithError(r.error().message.c_str());
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * f.bytes));
  st.counters["file_MB"] = static_cast<double>(f.bytes) / 1e6;
}

BENCHMARK(BM_newStore)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_cleanData)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_encodeJSON)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_saveData)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
