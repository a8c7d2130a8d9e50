// Wage determination text reading: texts of 1 MB and of the largest size
// read (kMaxWdBytes, 4 MB) in the shapes that once took time growing with
// the square of their size, beside a plain WD text of each size. A 10 MB
// text is over the limit and refused before it is read. Throughput is over
// the text's bytes; the counters say what was read (or that the text was
// refused).
#include <benchmark/benchmark.h>

#include <string>

#include "payroll/wd_text.h"

namespace {

constexpr std::string_view kHeader =
    "General Decision Number: ZZ20250001 02/07/2025\n\nState: Nowhere\n\nConstruction Type: Building\n\n";
constexpr std::string_view kTable =
    "Modification Number     Publication Date\n          0              02/07/2025\n\n";
constexpr std::string_view kColumns = "\n                                  Rates          Fringes\n\n";
constexpr std::string_view kDashes = "----------------------------------------------------------------\n";
constexpr std::string_view kEnd = "\n================================================================\n";

std::string block(std::string_view id, std::string_view rows) {
  return std::string(id) + "\n" + std::string(kColumns) + std::string(rows) + std::string(kDashes);
}

// `unit` repeated until the text holds about `bytes`.
std::string repeated(std::string_view unit, std::size_t bytes) {
  std::string s;
  s.reserve(bytes + unit.size());
  while (s.size() < bytes) s += unit;
  return s;
}

enum class Shape { Plain, Counties, Plus, Heading, Footnotes };

std::string shaped(Shape shape, std::size_t bytes) {
  const std::string row = "CARPENTER........................$ 34.94            14.93\n";
  std::string s(kHeader);
  switch (shape) {
    case Shape::Plain: {
      // The Executive Order note's box before the modification table, then
      // blocks of a row, a wrapped name and a heading with two sub-rows as
      // the AZ texts print them: 1,520 rows (a table holds 2,000).
      std::string blocks;
      for (int i = 0; i < 380; ++i)
        blocks += block(" ZZZZ" + std::to_string(1000 + i) + "-001 01/01/2025",
                        row + "LABORER:  Mason Tender -\nCement/Concrete..................$ 18.11             3.64\n"
                              "POWER EQUIPMENT OPERATOR\n     Bulldozer...................$ 31.69            13.52\n"
                              "     Crane.......................$ 36.04            13.52\n");
      s += "County: Alpha County in Nowhere.\n\nBUILDING CONSTRUCTION PROJECTS\n\n";
      s += repeated("|  least $17.20 per hour (or the applicable    |\n", bytes - s.size() - blocks.size());
      s += "\n" + std::string(kTable) + blocks;
      break;
    }
    case Shape::Counties:
      // Every "County:" line once looked through all the header after it.
      s += repeated("County: X\n", bytes) + "\n" + std::string(kTable) + block(" ZZZZ0001-001 01/01/2025", row);
      break;
    case Shape::Plus:
      // One rate line of "+": each once moved the rest of the line.
      s += std::string(kTable) + block(" ZZZZ0001-001 01/01/2025", row + "X$ 1" + repeated(" +", bytes) + "\n");
      break;
    case Shape::Heading:
      // 2,000 rate-less lines heading every indented row after them: each
      // row a line not read, so reading stops at the 10,001st.
      s += std::string(kTable) + block(" ZZZZ0001-001 01/01/2025",
                                       row + repeated("HEADING LINE OF A VERY LONG GROUP HEADING TEXT\n", 2000 * 48) +
                                           repeated("     Sub-row........$ 10.00   1.00\n", bytes - 2000 * 48));
      break;
    case Shape::Footnotes:
      // Blocks of one row and a 4,000-character footnote.
      s += std::string(kTable);
      for (int i = 0; s.size() < bytes; ++i)
        s += block(" ZZZZ" + std::to_string(1000 + i % 9000) + "-001 01/01/2025",
                   row + "\nFOOTNOTE:\n" + repeated("  a. Shift work: 10% of the basic rate for hours worked.\n", 4000));
      break;
  }
  return s + std::string(kEnd);
}

void read(benchmark::State& state, Shape shape) {
  const std::string text = shaped(shape, static_cast<std::size_t>(state.range(0)));
  std::size_t rows = 0, unread = 0;
  bool refused = false;
  for (auto _ : state) {
    auto wd = ww::parseWdText(text);
    rows = wd ? wd->rows.size() : 0;
    unread = wd ? wd->unread.size() : 0;
    refused = !wd;
    benchmark::DoNotOptimize(wd);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["unread"] = static_cast<double>(unread);
  state.counters["refused"] = refused ? 1 : 0;
}

constexpr std::int64_t kOneMB = 1'000'000;
// The largest text read, less room for the header and the end rule.
constexpr std::int64_t kLargest = static_cast<std::int64_t>(ww::kMaxWdBytes) - 4'000;

void BM_WdPlain(benchmark::State& state) { read(state, Shape::Plain); }
void BM_WdCounties(benchmark::State& state) { read(state, Shape::Counties); }
void BM_WdPlusLine(benchmark::State& state) { read(state, Shape::Plus); }
void BM_WdLongHeading(benchmark::State& state) { read(state, Shape::Heading); }
void BM_WdFootnotes(benchmark::State& state) { read(state, Shape::Footnotes); }
BENCHMARK(BM_WdPlain)->Arg(kOneMB)->Arg(kLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WdCounties)->Arg(kOneMB)->Arg(kLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WdPlusLine)->Arg(kOneMB)->Arg(kLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WdLongHeading)->Arg(kOneMB)->Arg(kLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WdFootnotes)->Arg(kOneMB)->Arg(kLargest)->Unit(benchmark::kMillisecond);

void BM_WdRefused10MB(benchmark::State& state) {
  const std::string text = shaped(Shape::Counties, 10 * kOneMB);
  for (auto _ : state) {
    auto wd = ww::parseWdText(text);
    if (wd) {
      state.SkipWithError("a 10 MB text was read");
      break;
    }
    benchmark::DoNotOptimize(wd);
  }
  state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_WdRefused10MB)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
