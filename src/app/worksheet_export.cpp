/*
 * Turns one saved week into a worksheet and writes it as CSV or XLSX. exportWeekWorksheet drives
 * the steps: weekWorksheet validates the week and lays out the rows, worksheetFormat reads the
 * format from the file name, worksheetBytes encodes the sheet, and only then is the file written.
 * A failure in an earlier step returns its error before the path is written to.
 */
#include "app/worksheet_export.h"

#include "app/import.h"
#include "payroll/week.h"
#include "xlsx/writer.h"

namespace ww {

const std::array<FigureColumn, 9> weekFigureColumns = {{
    {"ST hours", "st_hours"},
    {"OT hours", "ot_hours"},
    {"Total hours", "hours"},
    {"Fringe credit (6B)", "fringe_credit"},
    {"Paid in lieu of fringe (6C)", "fringe_cash"},
    {"Gross this project (7A)", "gross_project"},
    {"Gross all work (7B)", "gross_all_calc"},
    {"Total deductions", "total_deductions"},
    {"Net pay", "net_pay"},
}};

// Letter case does not matter: "Week.XLSX" counts as XLSX.
std::optional<WorksheetFormat> worksheetFormat(const std::filesystem::path& path) {
  const std::string name = lower(pathText(path.filename()));
  if (name.ends_with(".csv")) return WorksheetFormat::CSV;
  if (name.ends_with(".xlsx")) return WorksheetFormat::XLSX;
  return std::nullopt;
}

// Adds the extension and does not replace one: "week.txt" becomes "week.txt.xlsx", while
// "week.csv" stays as it is.
std::filesystem::path withWorksheetExtension(const std::filesystem::path& path) {
  if (worksheetFormat(path)) return path;
  return pathFromText(pathText(path) + ".xlsx");
}

Result<Sheet> weekWorksheet(const Value& week) {
  if (get(week, "id").empty() || !week.is_object()) return err(std::string(kSelectWeekFirst));
  auto checked = validateWeek(week.get_object());
  if (!checked) return std::unexpected(checked.error());

  Sheet sheet;
  sheet.name = "Week ending " + get(week, "ending");
  // Header and rows must walk allfields and then weekFigureColumns in the same order, or values
  // land under the wrong heading.
  SheetRow header;
  for (std::string_view key : allfields) header.push_back(SheetCell::headingCell(key));
  for (const FigureColumn& f : weekFigureColumns) header.push_back(SheetCell::headingCell(f.title));
  sheet.rows.push_back(std::move(header));
  // Reads the entries of the validated record, not of the week passed in, as the figure columns
  // take their values from it.
  for (const Value& entry : listOf(*checked, "entries")) {
    SheetRow row;
    row.reserve(allfields.size() + weekFigureColumns.size());
    for (std::string_view key : allfields) {
      const std::string value = get(entry, key);
      // An amount typed as "$1,250.00" stays text, so it comes back as typed.
      SheetCell cell = SheetCell::textCell(value);
      // The cell is a number only when its column is numeric and its text is a plain number;
      // digits in any other column stay text.
      cell.number = isNumeric(key) && plainNumber(value);
      row.push_back(std::move(cell));
    }
    for (const FigureColumn& f : weekFigureColumns) row.push_back(SheetCell::figure(get(entry, f.key)));
    sheet.rows.push_back(std::move(row));
  }
  return sheet;
}

Result<std::string> worksheetBytes(const Sheet& sheet, WorksheetFormat format) {
  if (format == WorksheetFormat::CSV) return sheetCSV({sheet});
  return writeXLSX({sheet});
}

Status exportWeekWorksheet(const Value& week, const std::filesystem::path& path) {
  auto sheet = weekWorksheet(week);
  if (!sheet) return std::unexpected(sheet.error());
  const auto format = worksheetFormat(path);
  if (!format) return err(std::string(kChooseWorksheet));
  auto bytes = worksheetBytes(*sheet, *format);
  if (!bytes) return std::unexpected(bytes.error());
  return writeFilePrivate(path, *bytes);
}

std::string worksheetSavedMessage(const std::filesystem::path& path) {
  return "Payroll worksheet saved:\r\n" + pathText(path);
}

}  // namespace ww
