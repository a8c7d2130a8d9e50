// Time-tracking and payroll exports with their own header names, mapped
// onto a week's worker rows: a row a day (a date column), a row a pay
// period with money, or a row a week with day columns. Window-free; the
// import action (app/import.h) reads the file and applies the result.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/record.h"
#include "payroll/tabular.h"
#include "store/store.h"

namespace ww {

// Column targets beyond the entry keys.
inline constexpr std::string_view kIgnoreColumn = "ignore";
inline constexpr std::string_view kMappedFields[] = {"name",  "date",      "st_hours", "ot_hours",
                                                     "hours", "hour_type", "project",  "net_pay"};

// Data rows a mapped export may hold, beside the week's 300 worker rows.
constexpr std::size_t kMaxMappedRows = 100'000;

// The header cell as the table compares it: lower case, every run of
// characters other than letters and digits a word break, words sorted
// ("O/T Hours" and "hours o-t" are one name).
std::string headerWords(std::string_view header);
// The target of a well-known header name, or "" (for the week's day
// columns see dayColumnTarget).
std::string_view suggestedTarget(std::string_view header);
// A day name ("Mon", "Monday") or a date (M/D/YYYY, YYYY-MM-DD) of the
// week ending `ending` (days since 1970): its straight-time key "dayN_st",
// or "".
std::string dayColumnTarget(std::string_view header, long ending);
// An entry key, a mapped field or "ignore".
bool knownTarget(std::string_view target);
// A header holding an entry key exactly as written is the worksheet of
// entry keys (tabular), never mapped.
bool entryKeyHeader(const std::vector<std::string>& header);

// Hours as text (decimal "7.75" or "7:45") in units of 1/600000 hour, so
// that minutes and up to five decimals add up exactly; nullopt when not a
// duration (negative, other text).
using HourUnits = long long;
constexpr HourUnits kUnitsPerHour = 600'000;
std::optional<HourUnits> parseDuration(std::string_view text);
// A workbook number shown as a time ([h]:mm, h:mm:ss): a fraction of a day,
// as hour units rounded to the nearest (0.3229166666 days is 7:45); nullopt
// when not a non-negative number; an empty cell is 0.
std::optional<HourUnits> parseDayFraction(std::string_view text);
// The units rounded to hundredths of an hour, half up.
Hundredths unitsToHundredths(HourUnits units);
// M/D/YYYY, M/D/YY (20YY), YYYY-MM-DD, or a workbook's date serial (a whole
// number, 1900 date system), as days since 1970; nullopt otherwise.
std::optional<long> parseExportDate(std::string_view text, bool workbook);

enum class ExportShape { Daily, Weekly, Register };
std::string_view shapeName(ExportShape shape);

struct MappedColumn {
  std::string header;
  std::string target;       // "ignore" when left out
  std::string firstValue;   // of the first data row
  bool remembered = false;  // from a mapping kept by an earlier import
  bool given = false;       // from --map or the preview's choice
};

// One row as it will land.
struct LandingRow {
  std::string worker;  // "First Last"
  std::string classification;
  bool added = false;   // a new worker row
  std::string days[7];  // ST+OT hours of the days (hours shapes)
  std::string money;    // "gross 1200.00, tax 120.00, ..." (register)
};

struct MappedImport {
  ExportShape shape = ExportShape::Daily;
  std::vector<MappedColumn> columns;
  std::size_t rowsRead = 0;
  std::size_t otherWeek = 0;  // rows left out: dated outside the week
  std::size_t otherJob = 0;   // rows left out: another job
  std::vector<LandingRow> landing;
  std::vector<std::string> netDifferences;  // "Ana Diaz: net pay 812.40 in the file, 812.00 here"
  MergedRows replacing;
  MergedRows keeping;
};

// Column targets given by the user: (header, target), the header compared
// trimmed and in any letter case.
using ColumnChoices = std::vector<std::pair<std::string, std::string>>;

// The stored mapping of this header row (records.json "import_mappings"),
// as choices; empty when none.
ColumnChoices rememberedMapping(const Store& store, const std::vector<std::string>& header);
// The mapping kept against the header row in the store's data (replacing
// an earlier one); not saved.
void rememberMapping(Store& store, const std::vector<MappedColumn>& columns);

// Maps the grid (header first) onto week `weekIndex`: choices first, then
// the remembered mapping, then the header table. The store is not changed.
// Refusals name the file's row (the header is row 1), the column's header
// and the value. `columns`, when given, gets the columns and their targets
// as soon as they are known, even when a later refusal follows. `timeCells`
// marks a workbook's cells formatted as times (SheetGrid::timeCells): their
// hours are read as fractions of a day.
Result<MappedImport> mapExport(const Store& store, std::size_t weekIndex, const Grid& grid, bool workbook,
                               const ColumnChoices& choices, std::vector<MappedColumn>* columns = nullptr,
                               const std::vector<std::vector<bool>>& timeCells = {});

// The preview's lines of a mapped export: the shape, each column and its
// target, the rows left out and why, the rows that will land (the first
// `maxRows`, then a count) and the net pay differences.
std::vector<std::string> mappedSummary(const MappedImport& m, std::size_t maxRows);

}  // namespace ww
