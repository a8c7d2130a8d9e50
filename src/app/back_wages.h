// Back wages of a project for a range of week endings: per worker row and
// week what the hours paid below the wage determination owe, with totals by
// worker and by week, and the correction payroll that pays them. All from
// calculateEntry over the stored weeks; nothing is stored.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"
#include "payroll/back_wages.h"
#include "payroll/sheet.h"
#include "store/store.h"

namespace ww {

// Some hours of a row owed other required rates than the row's own: an
// apprentice beyond the ratio (the journeyworker's rates for those hours),
// or one paid below the program's percentage (that percentage of the
// journeyworker's rate). The review of apprentices gives these; without
// them every row is owed its own required rates.
struct RequiredRatesFinding {
  std::string weekId;
  std::size_t row = 0;                  // the week's entry, from 0
  Hundredths stHours = 0, otHours = 0;  // of the row's hours
  RateUnits requiredBasic = 0, requiredFringe = 0;
  std::string reason;  // shown on the line, e.g. "beyond the apprentice ratio"
};

// One worker row of one week (or the part of it a finding names) that is
// owed something.
struct BackWageLine {
  std::string weekId, ending, payrollNo;
  std::size_t row = 0;  // the row's number on the week, from 1
  std::string lastName, firstName, workerId, classification, status;
  Hundredths stHours = 0, otHours = 0;
  PaidRates rates;
  RateUnits stAdjustment = 0, otAdjustment = 0;  // per hour; zero or less owes nothing
  Hundredths owed = 0;
  std::string reason;  // a finding's; empty for the row's own rates
};

struct BackWageWeek {
  std::string ending, payrollNo;
  bool leftOut = false;
  std::string reason;            // leftOut: why its figures cannot be computed
  std::size_t withoutRates = 0;  // rows with no required basic rate, not compared
  Hundredths owed = 0;
};

// A worker in one classification: the hours of the lines listed and their
// back wages.
struct BackWageWorker {
  std::string lastName, firstName, workerId, classification;
  Hundredths stHours = 0, otHours = 0, owed = 0;
};

struct BackWages {
  std::string projectName, projectNumber, contractor;
  std::string from, to;            // as asked; empty: open
  std::vector<BackWageWeek> weeks;  // every week of the range, by ending, then payroll number
  std::vector<BackWageLine> lines;  // by week, then row
  std::vector<BackWageWorker> workers;  // by last, first name, worker ID, classification
  Hundredths total = 0;
};

// The back wages of the project's weeks whose ending lies within from..to
// (either may be empty), refused as the labour summary is. Where the fringe
// annualization worksheet (app/fringe.h) gives a row's plan and year a
// creditable rate, a fringe credit above it counts at that rate.
Result<BackWages> backWages(const Store& store, std::string_view projectId, std::string_view from,
                            std::string_view to, std::span<const RequiredRatesFinding> findings = {});

// What marks a worker on the correction payroll: more than $10.00 owed.
bool owedMoreThanTenDollars(const BackWageWorker& w);

// The lines as text: one line a worker-week, then the weeks left out, and a
// last line "Total back wages: 506.50" (LF line ends).
std::string backWagesText(const BackWages& b);
// The Back Wages page's list: each line as two rows of its fields apart by
// "  |  " (the week, payroll, row, worker, classification and amount; then,
// indented, the hours at the adjustment rates, the rates paid and
// required) and its reason, indented, under them; then the weeks left out,
// or the one line that nothing is owed.
std::vector<std::string> backWageRows(const BackWages& b);
// "Annex  |  2026-01-03 to 2026-01-17  |  Total back wages: 578.50  |
// 1 worker over $10.00".
std::string backWagesHeading(const BackWages& b);
// The lines, weeks, workers and total as a JSON document.
Value backWagesDocument(const BackWages& b);
// Four sheets: Summary, Back wages (the lines), Workers and Weeks.
std::vector<Sheet> backWageSheets(const BackWages& b);
// The correction payroll as PDF in the labour summary's look.
Result<std::string> correctionPayrollPDF(const BackWages& b);
// The file for path by its extension (.pdf, .xlsx, .csv), or "Choose a PDF,
// XLSX or CSV file.".
Result<std::string> correctionPayrollFileBytes(const BackWages& b, const std::filesystem::path& path);
// "Correction payroll saved:" CR LF and the path.
std::string correctionPayrollSavedMessage(const std::filesystem::path& path);

}  // namespace ww
