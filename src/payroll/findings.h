// The review's findings put in the user's words, the validation text, and
// the texts of the "Validate Payroll" action (report file and summary).
// Multi-line texts use CR LF line ends.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"
#include "payroll/readiness.h"

namespace ww {

// Rewords a finding so that it points at the screen where the value is
// entered; findings no rule covers come back unchanged.
std::string plainFinding(std::string_view finding);

// The week's entry row (counted from 0) a finding names by its lead,
// "Row N" followed by " (", ":" or a space ("Row 3 (Dana Whitehorse): ...",
// "Row 2: ...", "Row 4 duplicates ..."); nullopt for any other finding.
std::optional<std::size_t> findingEntry(std::string_view finding);

struct ValidationMessage {
  // validateWeek's error text alone, or the "FIX THESE BEFORE USING THE
  // REPORT:" and "REVIEW THESE ITEMS:" blocks (no trailing line break).
  std::string text;
  // The week validates and the review has no errors.
  bool ok = false;
  // validateWeek's error text when the week fails validation.
  std::optional<std::string> weekError;
};

// validateWeek, then checkReadiness (with the week's scope), with
// `notes` among the review's warnings, after the week's own findings and
// before the "MANUAL:" reminders. A week that is not a record is validated
// as an empty record.
ValidationMessage validationMessage(const Value& project, const Value& week, const ReviewScope& scope = {},
                                    const std::vector<std::string>& notes = {});
// validateWeek, then the text of `review`, the week's findings as the
// caller gathered them (checkReadiness and what it adds).
ValidationMessage validationMessage(const Value& week, const PayrollReadiness& review);
// The same with the week's validateWeek result already in hand.
ValidationMessage validationMessage(const Result<Record>& validated, const PayrollReadiness& review);
// Puts `notes` into the warnings before the first "MANUAL:" reminder.
void addBeforeReminders(PayrollReadiness& review, const std::vector<std::string>& notes);

// Last_Validation_Report.txt: title, project name, week ending, a blank line,
// the validation text and a final CR LF.
std::string validationReportText(const Value& project, const Value& week,
                                 std::string_view validationText);

// The "PAYROLL CHECK" message: counts, at most four reworded findings (errors
// first, then warnings) and where the full checklist was saved.
std::string payrollCheckSummary(bool ok, const PayrollReadiness& review,
                                std::string_view reportPath);

}  // namespace ww
