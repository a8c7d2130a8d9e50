// Worksheet import speed: a 300-row workbook, a workbook near the 7 MB
// limit, the largest sheet part the reader accepts (refused for its rows),
// a 300-row CSV, and CSVs near the 7 MB limit as UTF-8, Windows-1252 and
// UTF-16. Throughput is over the file's bytes. Also the writing of a
// 300-row workbook (export), over the workbook's bytes.
#include <benchmark/benchmark.h>

#include <random>

#include "../tests/support/utf16.h"
#include "../tests/support/zip_writer.h"
#include "core/record.h"
#include "payroll/tabular.h"
#include "xlsx/writer.h"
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

std::string csvText(const Rows& rows) {
  std::string s;
  for (const auto& r : rows) {
    for (std::size_t i = 0; i < r.size(); ++i) s += (i ? "," : "") + ("\"" + r[i] + "\"");
    s += "\r\n";
  }
  return s;
}

void readCSVFile(benchmark::State& state, const std::string& csv) {
  for (auto _ : state) {
    auto got = ww::readCSV(csv);
    if (!got) {
      state.SkipWithError(got.error().message.c_str());
      break;
    }
    benchmark::DoNotOptimize(got);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * csv.size()));
  state.counters["file_MB"] = static_cast<double>(csv.size()) / 1e6;
}

void BM_Csv300Rows(benchmark::State& state) {
  static const std::string csv = csvText(payrollRows(0));
  readCSVFile(state, csv);
}
BENCHMARK(BM_Csv300Rows)->Unit(benchmark::kMillisecond);

// Arg 0: UTF-8; 1: Windows-1252 (an accented letter in every note, so the
// whole file is decoded); 2: UTF-16 (Notepad's "Unicode").
void BM_CsvNear7MB(benchmark::State& state) {
  static const std::string utf8 = csvText(payrollRows(22'000));
  static const std::string windows1252 = [] {
    std::string s = utf8;
    for (std::size_t at = s.find("\r\n"); at != std::string::npos; at = s.find("\r\n", at + 2)) s[at - 2] = '\xE9';
    return s;
  }();
  static const std::string utf16 = ww::test::utf16(csvText(payrollRows(10'000)));
  const std::string& csv = state.range(0) == 0 ? utf8 : state.range(0) == 1 ? windows1252 : utf16;
  if (csv.size() > ww::kMaxCSVBytes) {
    state.SkipWithError("fixture over the limit");
    return;
  }
  readCSVFile(state, csv);
}
BENCHMARK(BM_CsvNear7MB)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_XlsxWrite300Rows(benchmark::State& state) {
  static const ww::Sheet sheet = [] {
    ww::Sheet s{"Week ending 2026-10-23", {}, true};
    for (const auto& r : payrollRows(0)) {
      ww::SheetRow row;
      for (const std::string& t : r) row.push_back(ww::SheetCell::textCell(t));
      s.rows.push_back(std::move(row));
    }
    return s;
  }();
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto book = ww::writeXLSX({sheet});
    if (!book) {
      state.SkipWithError(book.error().message.c_str());
      break;
    }
    bytes = book->size();
    benchmark::DoNotOptimize(book);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_XlsxWrite300Rows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
