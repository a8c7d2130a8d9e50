// "Validate Payroll": review one saved week, write the full checklist to
// Last_Validation_Report.txt in the data folder, and give the summary the
// window shows. No window code; the desktop and the CLI share it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/pdf_history.h"
#include "core/record.h"
#include "payroll/readiness.h"
#include "store/store.h"

namespace ww {

inline constexpr std::string_view kValidationReportName = "Last_Validation_Report.txt";

struct PayrollValidation {
  // Set when the action stops before reviewing: "Select and save a payroll
  // week first." or "Project not found.". Shown as a plain message; nothing
  // is written and the other fields are empty.
  std::string notice;
  // Whole report file text and where it was written.
  std::string report;
  std::filesystem::path reportPath;
  // The "PAYROLL CHECK" message box text.
  std::string summary;
  // The week validates and the review has no errors.
  bool ok = false;
  // The review's findings as documentReview made them (not reworded).
  PayrollReadiness review;
  // validateWeek's error text when the week fails validation.
  std::optional<std::string> weekError;
  // The week's PDF state the report was written with.
  PdfStatus pdf;
};

// The review of a week as Validate judges it: checkReadiness with the
// week's scope (the project's other weeks, other projects' of its ending), `notes` among the warnings before the "MANUAL:"
// reminders, and after the review's own errors those of the document, the
// values its official pages cannot hold (officialFitErrors, in the words of
// the PDF's refusal), so that Validate never passes a week the PDF refuses.
// A week whose values fit is reviewed exactly as checkReadiness reviews it.
PayrollReadiness documentReview(const Value& project, const Value& week, const ReviewScope& scope,
                                const std::vector<std::string>& notes = {});
// The same with the week's validateWeek result already in hand.
PayrollReadiness documentReview(const Value& project, const Value& week, const Result<Record>& validated,
                                const ReviewScope& scope, const std::vector<std::string>& notes = {});

// Where the fringe annualization worksheet (app/fringe.h) gives a row's
// plan a creditable rate below its fringe credit, annualizationWarnings
// come among the warnings, before the "MANUAL:" reminders.
// A week saved as PDF and changed since gets changedSinceSavedWarning
// among the review's warnings, before the "MANUAL:" reminders; a week with
// PDF records gets a "PDF: " line with its state under the report's title
// lines. A week without records reads exactly as before.
// Runs the action for `week` (a stored week; an empty id means none is
// selected) and `project` (its project, or nullptr when none was found).
// The report file is created or replaced (never appended), owner-only.
// An error is a failed write, for the failure box; no summary follows it.
Result<PayrollValidation> validatePayroll(const Store& store, const Value& week,
                                          const Record* project);

// One finding of a validation as the findings window lists it: its kind,
// its text as the report words it (plainFinding; a reminder without its
// "MANUAL: " lead, which its kind says), and the entry row it names
// (findingEntry), which a double-click opens.
enum class FindingKind { Error, Warning, Reminder };
struct FindingLine {
  FindingKind kind = FindingKind::Error;
  std::string text;
  std::optional<std::size_t> entry;
};
// "Error", "Warning", "Reminder".
std::string_view findingKindName(FindingKind kind);
// Every finding of `v`, errors first (validateWeek's own error before the
// review's), then the warnings, then the "MANUAL:" reminders; empty for a
// validation that stopped at its notice.
std::vector<FindingLine> findingLines(const PayrollValidation& v);
// The findings window's title: "Validation — <project>, week ending <date>".
std::string findingsTitle(const Value& project, const Value& week);
// Its line above the list: "Corrections required: 2   Warnings: 5
// Reminders: 3" ("No corrections required" in place of the first count
// when there are none).
std::string findingsHeading(const PayrollValidation& v);

}  // namespace ww
