// Back wages over a long project: 500 weekly payrolls of 25 workers, every
// fifth worker paid $1.00 below the required basic rate (so a fifth of the
// rows are owed and listed), the labour summary of the same weeks beside it
// as the anchor (both read every row through validateWeek).
//   back_wages        backWages over all 500 weeks
//   back_wages_annualized  the same with a fringe worksheet row for each
//                     worker for one year (its 52 weeks read again for the
//                     worker's hours of the year)
//   back_wages_apprentices  the same with the project's wage rates and a
//                     ratio of 1:3 for its electricians, two of the five
//                     apprentices at 60% (one beyond the ratio every day)
//   labour_summary    labourSummary over the same weeks
//   correction_pdf    the correction payroll's PDF of the back wages
//   correction_xlsx   its workbook
#include <benchmark/benchmark.h>

#include "cpu_time.h"

#include "app/back_wages.h"
#include "app/labour.h"
#include "core/date.h"
#include "xlsx/writer.h"

namespace {

using namespace ww;
using bench::cpuNow;

constexpr int kWeeks = 500, kWorkers = 25;

Record worker(int i) {
  static const char* classes[] = {"Electrician", "Laborer", "Carpenter", "Plumber", "Operator"};
  Record e;
  const std::pair<const char*, std::string> values[] = {
      {"worker_id", std::to_string(1000 + i)}, {"first_name", "Worker"},
      {"last_name", "Number" + std::to_string(i)}, {"classification", classes[i % 5]},
      {"status", "J"}, {"st_rate", i % 5 == 0 ? "39.00" : "40.50"}, {"ot_rate", "60.75"},
      {"fringe_credit_rate", "4.00"}, {"required_basic_rate", "40.00"}, {"required_fringe_rate", "4.00"}};
  for (const auto& [key, value] : values) e[key] = value;
  for (int d = 1; d <= 5; ++d) e[dayKey(d, false)] = "8";
  e[dayKey(5, true)] = "2";
  return e;
}

struct Fixture {
  Store store, annualized, apprenticed;
  BackWages wages;
  Fixture() {
    List weeks;
    long ending = parseDate("2016-01-02").value();
    for (int w = 0; w < kWeeks; ++w) {
      List entries;
      for (int i = 0; i < kWorkers; ++i) entries.emplace_back(worker(i));
      Record week{{"id", "w" + std::to_string(w)}, {"project_id", "p1"}, {"ending", formatDate(ending)},
                  {"payroll_no", std::to_string(w + 1)}, {"entries", std::move(entries)}};
      weeks.emplace_back(std::move(week));
      ending += 7;
    }
    store.Data["projects"] = List{Record{{"id", "p1"}, {"name", "Long project"}}};
    store.Data["weeks"] = std::move(weeks);
    wages = backWages(store, "p1", "", "").value();
    annualized = store;
    List employees;
    for (int i = 0; i < kWorkers; ++i) {
      Record e = worker(i);
      e["id"] = "e" + std::to_string(i);
      e["fringe_contributions"] = List{Record{{"plan", ""}, {"year", "2020"}, {"amount", "6000"},
                                              {"other_hours", "500"}, {"exempt", ""}}};
      employees.emplace_back(std::move(e));
    }
    annualized.Data["employees"] = std::move(employees);
    apprenticed = store;
    Record& project = apprenticed.Data["projects"].as_array()[0].as_object();
    List rates;
    for (const char* c : {"ELECTRICIAN", "LABORER", "CARPENTER", "PLUMBER", "OPERATOR"})
      rates.emplace_back(Record{{"classification", c}, {"basic", "40.00"}, {"fringe", "4.00"}});
    project["wage_rates"] = Record{{"rows", std::move(rates)}};
    project["apprentice_ratios"] = List{Record{{"craft", "Electrician"}, {"ratio", "1:3"}}};
    for (Value& w : apprenticed.Data["weeks"].as_array())
      for (int i : {0, 5}) {
        Record& e = w.as_object()["entries"].as_array()[static_cast<std::size_t>(i)].as_object();
        e["status"] = "RA";
        e["apprentice_level"] = "Level 1 - 60%";
      }
  }
};

const Fixture& fixture() {
  static const Fixture f;
  return f;
}

template <class Work>
void timed(benchmark::State& state, Work work) {
  fixture();  // built before the clock starts
  double total = 0;
  for (auto _ : state) {
    const double t0 = cpuNow();
    work();
    total += cpuNow() - t0;
  }
  state.counters["ms"] = total / static_cast<double>(state.iterations()) * 1e3;
  state.counters["lines"] = static_cast<double>(fixture().wages.lines.size());
}

void BM_back_wages(benchmark::State& state) {
  timed(state, [] { benchmark::DoNotOptimize(backWages(fixture().store, "p1", "", "")); });
}
BENCHMARK(BM_back_wages)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_back_wages_annualized(benchmark::State& state) {
  timed(state, [] { benchmark::DoNotOptimize(backWages(fixture().annualized, "p1", "", "")); });
}
BENCHMARK(BM_back_wages_annualized)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_back_wages_apprentices(benchmark::State& state) {
  timed(state, [] { benchmark::DoNotOptimize(backWages(fixture().apprenticed, "p1", "", "")); });
}
BENCHMARK(BM_back_wages_apprentices)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_labour_summary(benchmark::State& state) {
  timed(state, [] { benchmark::DoNotOptimize(labourSummary(fixture().store, "p1", "", "")); });
}
BENCHMARK(BM_labour_summary)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_correction_pdf(benchmark::State& state) {
  timed(state, [] { benchmark::DoNotOptimize(correctionPayrollPDF(fixture().wages)); });
}
BENCHMARK(BM_correction_pdf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_correction_xlsx(benchmark::State& state) {
  timed(state, [] { benchmark::DoNotOptimize(writeXLSX(backWageSheets(fixture().wages))); });
}
BENCHMARK(BM_correction_xlsx)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
