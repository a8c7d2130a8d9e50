// Lower-casing speed: the identities the review and the import merge build
// for every row, in plain ASCII and in accented, Greek and Vietnamese text.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/record.h"

namespace {

void lowerAll(benchmark::State& state, const std::vector<std::string>& words) {
  std::size_t bytes = 0;
  for (const auto& w : words) bytes += w.size();
  for (auto _ : state) {
    for (const auto& w : words) {
      std::string l = ww::lower(w);
      benchmark::DoNotOptimize(l);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * words.size()));
}

void BM_LowerAscii(benchmark::State& state) {
  static const std::vector<std::string> words = {"1001|ELECTRICIAN", "ana|diaz|laborer",
                                                 "Worker12|Family5", "CARPENTER", "Operator"};
  lowerAll(state, words);
}
BENCHMARK(BM_LowerAscii);

void BM_LowerAccented(benchmark::State& state) {
  static const std::vector<std::string> words = {"NGUYỄN|VĂN ĐỨC", "ÇELİK|ŞÜKRÜ", "ΆΝΝΑ|ΠΑΠΑΔΟΠΟΥΛΟΥ",
                                                 "JOSÉ|NÚÑEZ|ELECTRICIAN", "ДМИТРИЙ|ОРЛОВ"};
  lowerAll(state, words);
}
BENCHMARK(BM_LowerAccented);

}  // namespace

BENCHMARK_MAIN();
