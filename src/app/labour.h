// The project's labour summary for a range of week endings: hours and pay
// by worker and classification, and the apprentices' share of the hours,
// all from calculateEntry over the stored weeks; nothing is stored.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"
#include "payroll/sheet.h"
#include "store/store.h"

namespace ww {

// Hours and money are kept in Hundredths (core/record.h), so totals add
// exactly.

// One worker in one classification with one worker type ("J", "RA", or
// empty). A worker who works in two classifications, or who moves from
// apprentice to journeyworker, has a row for each.
struct LabourWorker {
  std::string lastName, firstName, workerId, classification, status;
  int weeks = 0;  // weeks included in which the row has hours
  Hundredths stHours = 0, otHours = 0, hours = 0;
  Hundredths projectGross = 0, fringeCredit = 0, cashFringe = 0;
};

// A classification's hours; apprentices are the rows of type "RA", every
// other row counts as journeyworker hours.
struct LabourClassification {
  std::string classification;
  Hundredths journeyworkerHours = 0, apprenticeHours = 0;
  Hundredths hours() const { return journeyworkerHours + apprenticeHours; }
};

struct LabourWeek {
  enum class Kind { Included, NoWork, LeftOut };
  std::string ending, payrollNo;
  Kind kind = Kind::Included;
  std::string reason;  // LeftOut: the validation error
  std::size_t workers = 0;
  Hundredths hours = 0;
};

struct LabourSummary {
  std::string projectName, projectNumber, contractor;
  std::string from, to;  // as asked; empty: open
  std::vector<LabourWeek> weeks;                       // by ending, then payroll number
  std::vector<LabourWorker> workers;                   // by last, first name, classification
  std::vector<LabourClassification> classifications;   // by name
  LabourWorker total;                                  // the sums of all workers
  LabourClassification allClassifications;             // the sums of all classifications
};

// The project and its weeks whose ending lies within from..to (either may
// be empty), by ending, then payroll number (as numbers when they are).
// Refused as labourSummary is.
struct ReportWeeks {
  const Record* project = nullptr;
  std::vector<const Value*> weeks;
};
Result<ReportWeeks> projectWeeksInRange(const Store& store, std::string_view projectId, std::string_view from,
                                         std::string_view to);
// The week with its figures (validateWeek), or the reason a project report
// leaves it out: validateWeek's error, or that of a no-work week listing
// workers.
Result<Record> reportedWeek(const Value& week);

// The summary of the project's weeks whose ending lies within from..to
// (either may be empty; each YYYY-MM-DD or as parseTypedDate reads it, and
// kept as YYYY-MM-DD). Refused: "Project not found.", "Enter dates as
// YYYY-MM-DD." (a date that is not one), "The first week ending is after
// the last.", "No payroll weeks of this project end in this range.".
Result<LabourSummary> labourSummary(const Store& store, std::string_view projectId, std::string_view from,
                                    std::string_view to);

// part as a percentage of whole, to one decimal, rounded half up ("12.5");
// "0.0" when whole is 0.
std::string shareText(Hundredths part, Hundredths whole);
// "Included", "No work performed", "Left out: " and the reason.
std::string weekStatusText(const LabourWeek& week);

// Four sheets: Summary (project, range, counts, totals), Workers,
// Classifications and Weeks.
std::vector<Sheet> labourSheets(const LabourSummary& summary);
// The same tables as plain text: each sheet's name in capitals, then its
// rows with the cells separated by tabs (LF line ends).
std::string labourText(const LabourSummary& summary);
// The report as PDF: landscape letter pages with a heading band and page
// numbers, the worker and classification tables with every number
// right-aligned, and the weeks.
Result<std::string> labourPDF(const LabourSummary& summary);

// The file of a report for path by its extension in any letter case: its
// PDF (.pdf), its sheets as a workbook (.xlsx) or as CSV (.csv), or
// "Choose a PDF, XLSX or CSV file."; only the one asked for is made. The
// labour summary, the correction payroll and the fringe worksheet write
// their files so.
Result<std::string> reportFileBytes(const std::filesystem::path& path,
                                    const std::function<Result<std::string>()>& pdf,
                                    const std::function<std::vector<Sheet>()>& sheets);
// reportFileBytes of the labour summary.
Result<std::string> labourFileBytes(const LabourSummary& summary, const std::filesystem::path& path);
// The name with ".pdf" appended unless it ends in .pdf, .xlsx or .csv.
std::filesystem::path withLabourExtension(const std::filesystem::path& path);
// "Labor summary saved:" CR LF and the path.
std::string labourSavedMessage(const std::filesystem::path& path);

}  // namespace ww
