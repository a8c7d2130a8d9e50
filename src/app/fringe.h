// The fringe annualization worksheet: per employee, plan and plan year, the
// employer's contribution divided by the hours of all work in the year (the
// program's own hours of the worker in every project's weeks ending in that
// year, plus other hours typed for work it does not hold), to the cent,
// rounded down. A plan marked exempt (defined contribution with immediate
// participation and essentially immediate vesting) is credited as
// contributed and not annualized.
//
// Stored on the employee record under "fringe_contributions": a list of
// {"plan", "year", "amount", "other_hours", "exempt"} texts; an employee
// without one is written as before.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/action.h"
#include "core/record.h"
#include "payroll/sheet.h"
#include "store/store.h"

namespace ww {

struct FringeYear {
  std::string employeeId, lastName, firstName, workerId;
  std::string workerKey;  // as a week's rows are matched (payroll/entry.h)
  std::string plan, year;
  Hundredths contribution = 0, programHours = 0, otherHours = 0;
  bool exempt = false;
  std::size_t weeksLeftOut = 0;  // weeks of the year with the worker whose hours cannot be computed
  Hundredths allHours() const { return programHours + otherHours; }
  // Cents an hour: contribution / all hours, rounded down; -1 when exempt
  // or there are no hours.
  Hundredths creditable() const;
};

// Every stored contribution (of the year when `year` is not empty), by
// last, first name, plan and year. Refused: "Enter the year as YYYY.".
Result<std::vector<FringeYear>> fringeWorksheet(const Store& store, std::string_view year);

// The creditable rate in cents an hour for the worker of a week's row, its
// plan (fringe_plan_name) and the year of the week's ending, where a
// worksheet row annualizes it; -1 otherwise.
struct FringeRates {
  std::vector<FringeYear> rows;
  Hundredths creditableFor(const Value& entry, std::string_view ending) const;
};
FringeRates fringeRates(const Store& store);

// The review's warnings for a week's rows whose fringe credit rate is above
// the creditable rate of the worker's plan for the year of the week's
// ending, with both rates and the hours affected: "Row 1 (Mia Cruz): fringe
// credit $8.50/hr above the annualized creditable $3.00/hr of Health Fund
// for 2026 (40.00 hours affected)". None without a worksheet.
std::vector<std::string> annualizationWarnings(const FringeRates& rates, const Value& week);

// Saves (or replaces) the employee's contribution to a plan for a year.
// Refused: "Employee not found.", "Enter the plan name.", "Enter the year as
// YYYY.", "Enter the contribution as an amount.", "Enter other hours as a
// number.".
Outcome setFringeContribution(Store& store, std::string_view employeeId, std::string_view plan,
                              std::string_view year, std::string_view amount, std::string_view otherHours,
                              bool exempt);

// Contributions from a CSV or XLSX worksheet (by the name's extension) whose
// header names the columns employee (an employee's worker ID, id, or first
// and last name), plan, year, amount, and optionally other_hours and exempt
// (yes). Each saved as setFringeContribution saves it; a row that is
// refused refuses the file ("Row 3: Enter the year as YYYY.") and nothing
// changes. Gives "2 contributions imported.".
Outcome importFringeContributions(Store& store, std::string_view fileName, std::string_view bytes);

// One line an employee, plan and year: name, plan, year, contribution, the
// hours and the creditable rate, tab-separated (LF line ends).
std::string fringeText(const std::vector<FringeYear>& rows);
// The Fringe Plans page's two rows of a plan year, apart by "  |  ": the
// plan, year and creditable rate; then, indented, the contribution, the
// hours and the weeks left out.
std::vector<std::string> fringeYearRows(const FringeYear& y);
// The worksheet rows of one employee (its id), every year.
std::vector<FringeYear> employeeFringeWorksheet(const Store& store, std::string_view employeeId);
std::vector<Sheet> fringeSheets(const std::vector<FringeYear>& rows);
// The worksheet as PDF in the labour summary's look.
Result<std::string> fringePDF(const std::vector<FringeYear>& rows);
// .pdf, .xlsx or .csv by extension, or "Choose a PDF, XLSX or CSV file.".
Result<std::string> fringeFileBytes(const std::vector<FringeYear>& rows, const std::filesystem::path& path);
// "Fringe worksheet saved:" CR LF and the path.
std::string fringeSavedMessage(const std::filesystem::path& path);

}  // namespace ww
