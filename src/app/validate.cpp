/*
 * Checks a payroll week with its project and turns the outcome into a report file, a summary and a
 * list of findings. validatePayroll gathers the notes about the saved PDF and the fringe rates,
 * validates the week once, and passes that result to both the document review and the report text.
 * findingLines then flattens the returned value into one list, and findingsHeading counts those
 * same lines, so the two agree.
 */
#include "app/validate.h"

#include "app/fringe.h"
#include "app/pdf_history.h"
#include "payroll/findings.h"
#include "payroll/week.h"
#include "wh347/pages.h"

namespace ww {

// For callers that have no validation result yet; one that does should pass it to the other
// overload and spare a second run.
PayrollReadiness documentReview(const Value& project, const Value& week, const ReviewScope& scope,
                                const std::vector<std::string>& notes) {
  return documentReview(project, week, validateWeek(week), scope, notes);
}

PayrollReadiness documentReview(const Value& project, const Value& week, const Result<Record>& validated,
                                const ReviewScope& scope, const std::vector<std::string>& notes) {
  PayrollReadiness r = checkReadiness(project, week, scope);
  addBeforeReminders(r, notes);
  std::vector<std::string> unfit = officialFitErrors(project, week, validated);
  // The fit errors go after those the readiness check found, which keep their place at the front.
  r.Errors.insert(r.Errors.end(), std::make_move_iterator(unfit.begin()), std::make_move_iterator(unfit.end()));
  return r;
}

// An unsaved week or a missing project is not an error: the result comes back with only the notice
// set. The error return is kept for a report that could not be written.
Result<PayrollValidation> validatePayroll(const Store& store, const Value& week,
                                          const Record* project) {
  PayrollValidation v;
  if (get(week, "id").empty()) {
    v.notice = "Select and save a payroll week first.";
    return v;
  }
  if (project == nullptr) {
    v.notice = "Project not found.";
    return v;
  }
  const Value projectValue(*project);
  const ReviewScope scope = reviewScope(store.Data, week);
  const PdfStatus pdf = pdfStatus(store, week);
  std::vector<std::string> notes;
  if (pdf.state == PdfState::Changed) notes.push_back(changedSinceSavedWarning(pdf));
  for (std::string& w : annualizationWarnings(fringeRates(store), week)) notes.push_back(std::move(w));
  // One validation of the week serves the document's fit check and the text.
  const Result<Record> validated = validateWeek(week);
  PayrollReadiness review = documentReview(projectValue, week, validated, scope, notes);
  // Reads the review, so it has to come before the review is moved into the result below.
  ValidationMessage message = validationMessage(validated, review);
  v.ok = message.ok;
  v.weekError = message.weekError;
  v.report = validationReportText(projectValue, week, message.text);
  if (pdf.state != PdfState::NotSaved) {
    // After the title, project and week ending lines.
    std::size_t at = 0;
    // Each pass steps over one line end, leaving the position at the start of the fourth line. A
    // report with fewer than three line ends gets no PDF line.
    for (int line = 0; line < 3 && at != std::string::npos; ++line) {
      at = v.report.find("\r\n", at);
      if (at != std::string::npos) at += 2;
    }
    if (at != std::string::npos) v.report.insert(at, "PDF: " + pdfStateText(pdf) + "\r\n");
  }
  v.reportPath = store.root / std::string(kValidationReportName);
  if (auto written = writeFilePrivate(v.reportPath, v.report); !written)
    return std::unexpected(written.error());
  // The counts and first items come from the review even when the week
  // failed validation (the review may then find no errors at all).
  v.review = std::move(review);
  v.summary = payrollCheckSummary(v.ok, v.review, pathText(v.reportPath));
  v.pdf = pdf;
  return v;
}

std::string_view findingKindName(FindingKind kind) {
  switch (kind) {
    case FindingKind::Error: return "Error";
    case FindingKind::Warning: return "Warning";
    case FindingKind::Reminder: return "Reminder";
  }
  return "";
}

// Reminders arrive among the warnings, marked by their prefix, so the warnings are walked twice:
// first for the real ones, then for the reminders, which end up last.
std::vector<FindingLine> findingLines(const PayrollValidation& v) {
  std::vector<FindingLine> lines;
  if (!v.notice.empty()) return lines;
  constexpr std::string_view reminder = "MANUAL:";
  auto add = [&lines](FindingKind kind, std::string_view finding) {
    lines.push_back({kind, plainFinding(finding), findingEntry(finding)});
  };
  if (v.weekError) add(FindingKind::Error, *v.weekError);
  for (const std::string& e : v.review.Errors) add(FindingKind::Error, e);
  for (const std::string& w : v.review.Warnings)
    if (!w.starts_with(reminder)) add(FindingKind::Warning, w);
  for (const std::string& w : v.review.Warnings)
    if (w.starts_with(reminder)) {
      // "MANUAL:  Sign it" becomes "Sign it"; a reminder is not tied to a worker entry.
      std::string_view rest = std::string_view(w).substr(reminder.size());
      while (rest.starts_with(' ')) rest.remove_prefix(1);
      lines.push_back({FindingKind::Reminder, std::string(rest), std::nullopt});
    }
  return lines;
}

std::string findingsTitle(const Value& project, const Value& week) {
  return "Validation \u2014 " + get(project, "name") + ", week ending " + get(week, "ending");
}

std::string findingsHeading(const PayrollValidation& v) {
  // Indexed by the value of the kind, which relies on Error, Warning and Reminder being 0, 1 and
  // 2. A further kind would need a larger array.
  std::size_t counts[3] = {0, 0, 0};
  for (const FindingLine& line : findingLines(v)) ++counts[static_cast<int>(line.kind)];
  const std::string tail = "   Warnings: " + std::to_string(counts[1]) + "   Reminders: " + std::to_string(counts[2]);
  if (counts[0] == 0) return "No corrections required" + tail;
  return "Corrections required: " + std::to_string(counts[0]) + tail;
}

}  // namespace ww
