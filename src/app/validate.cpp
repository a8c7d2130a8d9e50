#include "app/validate.h"

#include "app/fringe.h"
#include "app/pdf_history.h"
#include "payroll/findings.h"
#include "payroll/week.h"
#include "wh347/pages.h"

namespace ww {

PayrollReadiness documentReview(const Value& project, const Value& week, const ReviewScope& scope,
                                const std::vector<std::string>& notes) {
  return documentReview(project, week, validateWeek(week), scope, notes);
}

PayrollReadiness documentReview(const Value& project, const Value& week, const Result<Record>& validated,
                                const ReviewScope& scope, const std::vector<std::string>& notes) {
  PayrollReadiness r = checkReadiness(project, week, scope);
  addBeforeReminders(r, notes);
  std::vector<std::string> unfit = officialFitErrors(project, week, validated);
  r.Errors.insert(r.Errors.end(), std::make_move_iterator(unfit.begin()), std::make_move_iterator(unfit.end()));
  return r;
}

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
  ValidationMessage message = validationMessage(validated, review);
  v.ok = message.ok;
  v.weekError = message.weekError;
  v.report = validationReportText(projectValue, week, message.text);
  if (pdf.state != PdfState::NotSaved) {
    // After the title, project and week ending lines.
    std::size_t at = 0;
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

}  // namespace ww
