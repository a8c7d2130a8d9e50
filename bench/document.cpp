// Building a week's WH-347 document: weeks of 8, 80 and 300 workers (the
// largest week, 76 official pages). Reports pages per second and, beside
// it, zlib alone compressing the same page streams as many times: ratio is
// makePDF's time over zlib's.
#include <benchmark/benchmark.h>

#include "cpu_time.h"

#include "core/assets.h"
#include "core/json.h"
#include "payroll/readiness.h"
#include "payroll/week.h"
#include "pdf/compress.h"
#include "wh347/bundle.h"
#include "wh347/pages.h"

namespace {

using namespace ww;

using bench::cpuNow;

struct Fixture {
  Value project, week;
};

// The sample week with `workers` copies of its first worker, each with its
// own name and ID.
Fixture weekOf(int workers) {
  auto data = parseJSONObject(embeddedAsset("sample.json"));
  Fixture f{listOf(*data, "projects")[0], listOf(*data, "weeks")[0]};
  Value first = listOf(f.week, "entries")[0];
  List entries;
  for (int i = 0; i < workers; ++i) {
    Value e = first;
    e.get_object()["first_name"] = "Worker" + std::to_string(i + 1);
    e.get_object()["worker_id"] = "W" + std::to_string(i + 1);
    entries.push_back(std::move(e));
  }
  f.week.get_object()["entries"] = std::move(entries);
  return f;
}

// The pages makePDF draws for the week, as the assembly receives them.
std::vector<vectorOutputPage> pagesOf(const Fixture& f) {
  const List rows = listOf(*validateWeek(f.week.get_object()), "entries");
  std::vector<vectorOutputPage> pages;
  for (std::size_t start = 0; start < rows.size(); start += 8) {
    const std::size_t n = std::min<std::size_t>(8, rows.size() - start);
    pages.push_back(vectP1(f.project, f.week, rows, start, n).page);
    pages.push_back(vectP2(f.project, f.week, rows, start, n).page);
  }
  const PayrollReadiness review = checkReadiness(f.project, f.week);
  for (auto& p : vectorAuditPages(f.project, f.week, static_cast<int>(pages.size()), review.Errors, review.Warnings))
    pages.push_back(std::move(p));
  return pages;
}

void BM_MakePDF(benchmark::State& state) {
  const Fixture f = weekOf(static_cast<int>(state.range(0)));
  const std::vector<vectorOutputPage> pages = pagesOf(f);
  // The page streams as the assembly compresses them.
  std::vector<std::string> renamed;
  for (const auto& p : pages) renamed.push_back(renameFontOperands(p.commands));
  std::size_t bytes = 0;
  double total = 0, compress = 0;
  for (auto _ : state) {
    // The document, then zlib alone on the same content: in turn, so that
    // both meet the same load on a shared machine.
    const double t0 = cpuNow();
    auto pdf = makePDF(f.project, f.week);
    const double t1 = cpuNow();
    for (const auto& text : renamed) benchmark::DoNotOptimize(compressedContent(text));
    total += t1 - t0;
    compress += cpuNow() - t1;
    if (!pdf) {
      state.SkipWithError(pdf.error().message.c_str());
      return;
    }
    bytes = pdf->size();
    benchmark::DoNotOptimize(pdf);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["pages"] = static_cast<double>(pages.size());
  state.counters["pages_per_s"] = static_cast<double>(pages.size()) * n / total;
  state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024;
  state.counters["ms"] = total / n * 1e3;
  state.counters["zlib_ms"] = compress / n * 1e3;
  state.counters["ratio"] = total / compress;
}
BENCHMARK(BM_MakePDF)->Arg(8)->Arg(80)->Arg(300)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
