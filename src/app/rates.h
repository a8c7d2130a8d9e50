// The Wage Rates page and `rates` command: a project's wage determination
// rate table imported, changed row by row, and filled into worker rows.
//
//   1. readRatesFile, then planRatesImport: read a WD text (.txt), CSV or
//      XLSX file into a new table and list what it changes; the store is
//      not changed. ratesPreviewText is the Yes/No question.
//   2. applyRatesImport: the new table replaces the project's, and saves.
//   3. setRateRow / removeRateRow: one row by hand.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/action.h"
#include "app/projects.h"
#include "core/record.h"

namespace ww {

inline constexpr std::string_view kChooseRatesFile = "Choose a wage determination text, CSV or XLSX file.";

// The open-file dialog of "Import Wage Determination".
inline constexpr std::string_view kRatesFilterName = "Wage determination, Excel or CSV files";
inline constexpr std::string_view kRatesFilterPattern = "*.txt;*.csv;*.xlsx";
inline constexpr std::string_view kRatesDefaultExtension = "txt";

// The preview box: Yes/No with a question icon.
inline constexpr std::string_view kRatesPreviewCaption = "Review Wage Rates Import";
inline constexpr unsigned kRatesPreviewFlags = 36;
inline constexpr int kRatesAnswerYes = 6;

// The bytes of a rates file (at most one byte over the largest file a
// reader takes, so a larger one is refused by that reader's message).
Result<std::string> readRatesFile(const std::filesystem::path& path);

struct RatesPlan {
  int project = -1;
  std::string fileName;               // base name
  std::string kind;                   // "wage determination", "CSV" or "XLSX"
  Record table;                       // the new table
  std::vector<std::string> changes;   // rateTableChanges against the current table
  std::vector<std::string> unread;    // WD lines that fit no rule
};

// Reads the file by its extension (".csv", ".xlsx"; anything else, ".txt"
// included, is read as a WD text, or as CSV when it holds no WD header).
// Refusals: "Select and save a project first.", the readers' errors.
Result<RatesPlan> planRatesImport(const Store& store, int project, std::string_view fileName,
                                  std::string_view bytes);

// "Wage rates import preview", the file, the WD number and modification,
// the row count, the changes and the lines not read (the first 25 of each,
// then a count), CR LF line ends.
std::string ratesPreviewText(const RatesPlan& plan);
// The preview box's text: ratesPreviewText, then "YES: Replace the
// project's wage rates." and "NO: Do nothing.".
std::string ratesPreviewQuestion(const RatesPlan& plan);

// Puts the plan's table on the project and saves; on failure nothing changed.
// Message: "Wage rates imported: %d rows."
Outcome applyRatesImport(Store& store, const RatesPlan& plan);

// Row `row` of the project's table set to the values (row below 0 or past
// the table: a new row appended). Refusals: "Enter the classification.",
// "basic: invalid amount ..." and the other amount checks. A row read from
// a WD keeps its source. Gives the row's index.
Outcome setRateRow(Store& store, int project, int row, std::string_view classification, std::string_view basic,
                   std::string_view fringe);
// Removes row `row` of the project's table.
Outcome removeRateRow(Store& store, int project, int row);

// The one row of the project's table whose classification matches (letter
// case and blank runs ignored): its index, -1 when none. More than one
// match is the refusal "%q matches %d rows of the wage rates: ...".
Result<int> rateRowByClassification(const Store& store, int project, std::string_view classification);

// The table's header for the page: "WD AZ20240039, modification 7 (09/06/2024)",
// "Rates entered by hand" or "No wage rates yet".
std::string ratesHeading(const Value& project);
// "CLASSIFICATION  |  $BASIC + $FRINGE [**] [[footnote]]  |  RATE_ID" (or
// "by hand") for the page's list.
std::string rateListRow(const Value& row);

// The project of a week (the first with its project_id), or nullptr.
const Value* weekProjectValue(const Store& store, const Value& week);
// fillRequiredRates from the week's project's table (nothing when it has none).
void fillFromWeekProject(const Store& store, const Value& week, Record& entry);
void fillFromWeekProject(const Store& store, const Value& week, List& entries);

// Beside the worker page's required-rate boxes: "From wage rates: ELEC0640-002
// 07/01/2024 (ELECTRICIAN)", or why nothing was filled; empty when the
// week's project has no table.
std::string requiredRatesNote(const Store& store, const Value& week, const Value& entry);

}  // namespace ww
