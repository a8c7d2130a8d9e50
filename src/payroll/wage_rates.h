// A project's wage determination rate table: the prevailing rates its
// worker rows must meet, kept with the project in records.json.
//
// Layout, under the project's key "wage_rates" (absent: no table):
//   { "decision": "AZ20240039", "modification": "7", "published": "09/06/2024",
//     "state": ..., "construction_type": ..., "counties": ..., "source": file name,
//     "notes": [text, ...],
//     "rows": [ { "classification": "POWER EQUIPMENT OPERATOR: Crane",
//                 "basic": "36.04", "fringe": "13.52", "fringe_text": "13.52",
//                 "rate_id": "ENGI0428-016", "rate_date": "06/01/2023",
//                 "mark": "" or "*", "below_minimum": "**" or "",
//                 "footnote": "" or the block's footnote text }, ... ] }
// Every value is text. Rows are kept as read: the same classification may
// appear in two blocks (a union and a survey rate for different scopes).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"
#include "payroll/tabular.h"
#include "payroll/wd_text.h"

namespace ww {

inline constexpr std::string_view kRatesKey = "wage_rates";
constexpr std::size_t kMaxRateRows = 2000;

// The keys of a row, in the order they are written.
inline constexpr std::string_view kRateRowKeys[] = {"classification", "basic",     "fringe",
                                                    "fringe_text",    "rate_id",   "rate_date",
                                                    "mark",           "below_minimum", "footnote"};

// Letter case and runs of blanks do not matter when a worker's
// classification is looked up: lower case, blank runs as one blank, trimmed.
std::string classificationKey(std::string_view classification);

// A rate as entries read amounts (0 to 1e10, "$" and "," allowed), or
// "%s: invalid amount %q" / "%s: amount out of range %q" naming the column.
Result<double> rateAmount(std::string_view column, std::string_view value);

// The project's table (nullptr when it has none) and its rows.
const Record* rateTable(const Value& project);
const List& rateRows(const Value& project);

// The rows of the table whose classification matches, in table order.
std::vector<const Record*> matchingRates(const Value& project, std::string_view classification);

// Cleaning's check of a project's table (a missing table passes): a record
// with a list of at most kMaxRateRows rows, each with a classification and
// basic and fringe amounts that read like entry amounts (0 to 1e10, "$"
// and "," allowed). Errors: "wage rates: expected object",
// "wage rates: at most 2000 rows", "wage rates row %d: classification required",
// "wage rates row %d: basic: invalid amount %q", "... out of range".
Status checkRateTable(const Value& table);

// A table from a WD text, and from a worksheet grid whose header holds the
// columns classification, basic and fringe (any order, letter case ignored;
// other columns ignored). Worksheet errors: "rates worksheet needs the
// columns classification, basic, fringe", "rates worksheet has no rows",
// "rates row %d: ..." (the row counted from 1 below the header).
Record rateTableFromWd(const WdText& wd, std::string_view source);
Result<Record> rateTableFromGrid(const Grid& grid, std::size_t rowCount, std::string_view source);

// One row made by hand (no WD source).
Record manualRateRow(std::string_view classification, std::string_view basic, std::string_view fringe);

// What a new table changes against the current one, one line per row:
// "added: NAME  basic 33.00  fringe 18.91  (IRON0075-012 08/01/2024)",
// "removed: NAME ...", "changed: NAME (IRON0075-012): basic 32.00 -> 33.00;
// date 10/01/2023 -> 08/01/2024". Rows are matched by rate_id and
// classification key. Empty when nothing changes.
std::vector<std::string> rateTableChanges(const Value& before, const Value& after);

// The apprentice's percentage of the journeyworker rate stated in
// apprentice_level ("Level 2 - 60%" gives 60), or a negative number.
double apprenticePercent(std::string_view level);

// The required rates the table sets for an entry's worker, or found=false
// when its classification matches no row or more than one, or when the
// worker is an apprentice (RA) whose level states no percentage. The
// apprentice's basic rate is the table's times the percentage, rounded to
// the cent (half up); the fringe is the table's.
struct RequiredRates {
  bool found = false;
  std::string basic, fringe;
  const Record* row = nullptr;
};
RequiredRates requiredRatesFor(const Value& project, const Record& entry);

// Fills the entry's required_basic_rate and required_fringe_rate from the
// project's table where they are empty or 0; a rate typed by hand is never
// overwritten. Gives whether anything changed.
bool fillRequiredRates(Record& entry, const Value& project);
// fillRequiredRates on every record of the list.
void fillRequiredRates(List& entries, const Value& project);

// The review's findings for a week whose project has a table (none
// otherwise), one warning per problem, for rows in order.
std::vector<std::string> rateTableFindings(const Value& project, const Value& week);

// "ELEC0640-002 07/01/2024" or "entered by hand", for showing where a
// row's rates come from.
std::string rateSource(const Record& row);

}  // namespace ww
