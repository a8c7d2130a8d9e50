// "Export Week as Excel / CSV": a week's worker rows as a worksheet that the
// import reads back into a week unchanged. The header is the 39 entry keys
// the import reads, then the computed figures under titles of their own,
// which the import drops as unknown columns.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/record.h"
#include "payroll/sheet.h"
#include "store/store.h"

namespace ww {

// A figure column: its title and the calculateEntry key it shows.
struct FigureColumn {
  std::string_view title;
  std::string_view key;
};
extern const std::array<FigureColumn, 9> weekFigureColumns;

// The save dialog: filters and default extension.
inline constexpr std::string_view kWorksheetDefaultExtension = "xlsx";

enum class WorksheetFormat { CSV, XLSX };

// By the name's extension in any letter case: ".csv" or ".xlsx"; nullopt
// for anything else.
std::optional<WorksheetFormat> worksheetFormat(const std::filesystem::path& path);
// The name with ".xlsx" appended unless it ends in ".xlsx" or ".csv" (any
// letter case), as the PDF's name gets ".pdf".
std::filesystem::path withWorksheetExtension(const std::filesystem::path& path);

// The week as a sheet: the header row, then one row per calculated entry
// in the week's order. Entry keys holding a plain number ("32.00") are
// numbers, every other entry value text as stored; figures are numbers
// with two decimals. Refused: a week without id ("Select and save a
// payroll week first."), the validateWeek error of a week that fails it.
Result<Sheet> weekWorksheet(const Value& week);

// The file's bytes in the format: the CSV of sheetCSV or the workbook.
Result<std::string> worksheetBytes(const Sheet& sheet, WorksheetFormat format);

// weekWorksheet and worksheetBytes for the file at path, then the file
// written (created or replaced, owner-only). Refused as weekWorksheet, or
// "Choose an XLSX or CSV file." for another extension; write errors.
Status exportWeekWorksheet(const Value& week, const std::filesystem::path& path);

// "Payroll worksheet saved:" CR LF and the path.
std::string worksheetSavedMessage(const std::filesystem::path& path);

}  // namespace ww
