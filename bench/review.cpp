// Reviewing one week in a large store: 2,600 weeks of 25 workers (about
// 82 MB as records.json) in 20 projects of 130 weekly payrolls each. The
// review of a week looks at its project's other weeks for the payroll
// sequence, and at the other projects' weeks of the same ending for each
// worker's hours across projects; its cost must follow those weeks, not
// the store's. The same crew works every project's week (20 payrolls of
// 40 hours each): the most the hours across projects can cost.
//   review         Validate Payroll's work for one week: validateWeek, the
//                  readiness review with its scope (one walk of the
//                  store's weeks), the document's fit check, the validation
//                  text (the report file's write left out)
//   review_alone   the week's review and validation text with no other
//                  weeks and no fit check: the anchor
//   scope          the walk of the store's weeks alone (reviewScope)
//   fit_check      the document's fit check alone (officialFitErrors:
//                  validateWeek and drawing the official pages)
//   sequence       finding the project's weeks and checking the sequence
//   sequence_N     the sequence alone against N weeks of one project, to
//                  show it grows with the project's weeks
#include <benchmark/benchmark.h>

#include "cpu_time.h"

#include "app/validate.h"
#include "payroll/findings.h"
#include "wh347/pages.h"
#include "core/json.h"
#include "payroll/review_scope.h"
#include "payroll/sequence.h"
#include "payroll/week.h"
#include "core/date.h"

namespace {

using namespace ww;

using bench::cpuNow;

constexpr int kProjects = 20, kWeeksPerProject = 130, kWorkers = 25;

// A journeyworker of 40 straight-time hours whose review finds nothing.
Record worker(int i) {
  static const char* classes[] = {"Electrician", "Laborer", "Carpenter", "Plumber", "Operator"};
  Record e;
  for (std::string_view key : allfields) e[key] = "0";
  const std::pair<const char*, std::string> values[] = {
      {"worker_id", std::to_string(1000 + i)}, {"first_name", "Worker"},
      {"last_name", "Number" + std::to_string(i)}, {"classification", classes[i % 5]},
      {"status", "J"}, {"st_rate", "40.50"}, {"ot_rate", "60.75"}, {"fringe_credit_rate", "4.00"},
      {"fringe_plan_name", "Trades Benefit Fund"}, {"fringe_plan_type", "Health"},
      {"fringe_plan_number", "P-1"}, {"fringe_plan_funded", "Funded"},
      {"required_basic_rate", "40.00"}, {"required_fringe_rate", "4.00"},
      {"tax_withheld", "210"}, {"fica", "123.93"}};
  for (const auto& [key, value] : values) e[key] = value;
  for (int d = 1; d <= 5; ++d) e[dayKey(d, false)] = "8";
  return e;
}

struct Fixture {
  Record data;
  Value project;
  std::size_t reviewed = 0;  // a week in the middle of the first project
  std::size_t bytes = 0;
  Fixture() {
    List projects, weeks;
    // Projects whose review finds nothing, one id and name each.
    const Record base{{"contractor", "Bench Builders LLC"}, {"contractor_type", "Prime Contractor"},
                      {"location", "Example County, Illinois"}, {"business_address", "1 Example Way"},
                      {"wage_determination", "IL20260001 Mod 1"}};
    for (int p = 0; p < kProjects; ++p) {
      Record project = base;
      project["id"] = "project-" + std::to_string(p);
      project["name"] = "Project " + std::to_string(p);
      projects.push_back(std::move(project));
    }
    List crew;
    for (int i = 0; i < kWorkers; ++i) crew.push_back(worker(i));
    const long first = *parseDate("2024-01-05");
    // Week by week, the projects' payrolls interleaved as they are saved.
    for (int w = 0; w < kWeeksPerProject; ++w)
      for (int p = 0; p < kProjects; ++p)
        weeks.push_back(Record{{"id", "week-" + std::to_string(p) + "-" + std::to_string(w)},
                               {"project_id", "project-" + std::to_string(p)},
                               {"ending", formatDate(first + 7L * w)},
                               {"payroll_no", std::to_string(w + 1)},
                               {"final", false},
                               {"certifying_name", "Pat Doe"},
                               {"certifying_title", "Owner"},
                               {"certifying_phone", "555-0100"},
                               {"certifying_email", "pat@example.com"},
                               {"entries", crew}});
    reviewed = static_cast<std::size_t>(kWeeksPerProject / 2) * kProjects;
    data = Record{{"projects", projects}, {"employees", List()}, {"weeks", weeks}};
    project = listOf(data, "projects")[0];
    bytes = encodeJSON(data).size();
  }
  const List& weeks() const { return listOf(data, "weeks"); }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

template <class Work>
void timed(benchmark::State& state, Work work) {
  double total = 0;
  for (auto _ : state) {
    const double t0 = cpuNow();
    work();
    total += cpuNow() - t0;
  }
  state.counters["ms"] = total / static_cast<double>(state.iterations()) * 1e3;
  state.counters["store_MB"] = static_cast<double>(fixture().bytes) / 1e6;
  state.counters["weeks"] = static_cast<double>(fixture().weeks().size());
}

void BM_review(benchmark::State& state) {
  const Fixture& f = fixture();
  const Value& week = f.weeks()[f.reviewed];
  timed(state, [&] {
    const Result<Record> validated = validateWeek(week);
    ValidationMessage m =
        validationMessage(validated, documentReview(f.project, week, validated, reviewScope(f.data, week)));
    if (!m.ok) std::abort();  // a clean chain: nothing to correct
    benchmark::DoNotOptimize(m);
  });
}
BENCHMARK(BM_review)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_review_alone(benchmark::State& state) {
  const Fixture& f = fixture();
  const Value& week = f.weeks()[f.reviewed];
  timed(state, [&] { benchmark::DoNotOptimize(validationMessage(f.project, week)); });
}
BENCHMARK(BM_review_alone)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_scope(benchmark::State& state) {
  const Fixture& f = fixture();
  const Value& week = f.weeks()[f.reviewed];
  timed(state, [&] { benchmark::DoNotOptimize(reviewScope(f.data, week)); });
}
BENCHMARK(BM_scope)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_fit_check(benchmark::State& state) {
  const Fixture& f = fixture();
  const Value& week = f.weeks()[f.reviewed];
  timed(state, [&] {
    if (!officialFitErrors(f.project, week).empty()) std::abort();  // every value fits
  });
}
BENCHMARK(BM_fit_check)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_sequence(benchmark::State& state) {
  const Fixture& f = fixture();
  const Value& week = f.weeks()[f.reviewed];
  timed(state, [&] { benchmark::DoNotOptimize(checkSequence(week, otherWeeksOfProject(f.weeks(), week))); });
}
BENCHMARK(BM_sequence)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// One project's weeks only, N of them: the sequence check by itself.
void BM_sequence_N(benchmark::State& state) {
  const Fixture& f = fixture();
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  ProjectWeeks others;
  for (std::size_t i = 0; i < f.weeks().size() && others.size() < n; i += kProjects) others.push_back(&f.weeks()[i]);
  const Value& week = *others.back();
  others.pop_back();
  timed(state, [&] { benchmark::DoNotOptimize(checkSequence(week, others)); });
}
BENCHMARK(BM_sequence_N)->Arg(13)->Arg(130)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
