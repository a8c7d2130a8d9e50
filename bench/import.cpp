// Worksheet import speed: a 300-row workbook, a workbook near the 7 MB
// limit, the largest sheet part the reader accepts (refused for its rows),
// and a 300-row CSV. Throughput is over the file's bytes.
#include <benchmark/benchmark.h>

#include <random>

#include "../tests/support/zip_writer.h"
#include "core/record.h"
#include "payroll/tabular.h"
#include "xlsx/xlsx.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Header of every entry key plus a free-text column, then 300 workers.
Rows payrollRows(std::size_t noteBytes) {
  Rows rows(1);
  for (auto k : ww::allfields) rows[0].emplace_back(k);
  rows[0].push_back("notes");
  std::mt19937 rng(7);
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (int i = 0; i < 300; ++i) {
    std::vector<std::string> r;
    for (auto k : ww::allfields) {
      std::string key(k);
      if (key == "first_name") r.push_back("Worker" + std::to_string(i));
      else if (key == "last_name") r.push_back("Family" + std::to_string(i % 37));
      else if (key == "worker_id") r.push_back(std::to_string(1000 + i));
      else if (key == "classification") r.push_back(i % 3 ? "Electrician" : "Laborer");
      else if (key == "status") r.push_back(i % 5 ? "J" : "RA");
      else if (key.starts_with("day")) r.push_back(key.ends_with("st") ? "8" : "0");
      else if (ww::isNumeric(key)) r.push_back(std::to_string(10 + i % 40) + ".25");
      else r.push_back("Text for " + key);
    }
    std::string note(noteBytes, ' ');
    for (auto& c : note) c = alphabet[rng() % 64];
    r.push_back(note);
    rows.push_back(std::move(r));
  }
  return rows;
}

void readWorkbook(benchmark::State& state, const std::string& wb, bool expectOk) {
  for (auto _ : state) {
    auto got = ww::readXLSX(wb);
    if (got.has_value() != expectOk) {
      state.SkipWithError(got ? "unexpected success" : got.error().message.c_str());
      break;
    }
    benchmark::DoNotOptimize(got);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * wb.size()));
  state.counters["file_MB"] = static_cast<double>(wb.size()) / 1e6;
}

void BM_Xlsx300Rows(benchmark::State& state) {
  static const std::string wb = ww::testing::makeWorkbook(ww::testing::sheetXML(payrollRows(0)));
  readWorkbook(state, wb, true);
}
BENCHMARK(BM_Xlsx300Rows)->Unit(benchmark::kMillisecond);

void BM_XlsxNear7MB(benchmark::State& state) {
  // Long random notes keep the workbook close to 7,000,000 bytes.
  static const std::string wb = ww::testing::makeWorkbook(ww::testing::sheetXML(payrollRows(29'000)));
  if (wb.size() > ww::kMaxWorkbookBytes) {
    state.SkipWithError("fixture over the limit");
    return;
  }
  readWorkbook(state, wb, true);
}
BENCHMARK(BM_XlsxNear7MB)->Unit(benchmark::kMillisecond);

void BM_XlsxLargestSheetRefused(benchmark::State& state) {
  // A sheet part just under the 20,000,000-byte declared limit, all rows:
  // read to the end, then refused for having more than 300 rows.
  static const std::string wb = [] {
    std::string sheet = "<worksheet><sheetData>";
    const std::string row = "<row><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c></row>";
    while (sheet.size() + row.size() + 40 < ww::kMaxDeclaredPartBytes) sheet += row;
    sheet += "</sheetData></worksheet>";
    return ww::testing::makeWorkbook(sheet);
  }();
  readWorkbook(state, wb, false);
  state.counters["part_MB"] = 20.0;
}
BENCHMARK(BM_XlsxLargestSheetRefused)->Unit(benchmark::kMillisecond);

void BM_Csv300Rows(benchmark::State& state) {
  static const std::string csv = [] {
    std::string s;
    for (const auto& r : payrollRows(0)) {
      for (std::size_t i = 0; i < r.size(); ++i) s += (i ? "," : "") + ("\"" + r[i] + "\"");
      s += "\r\n";
    }
    return s;
  }();
  for (auto _ : state) {
    auto got = ww::readCSV(csv);
    if (!got) {
      state.SkipWithError(got.error().message.c_str());
      break;
    }
    benchmark::DoNotOptimize(got);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * csv.size()));
}
BENCHMARK(BM_Csv300Rows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
