#include "app/validate.h"

#include "core/findings.h"

namespace ww {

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
  const ProjectWeeks others = otherWeeksOfProject(listOf(store.Data, "weeks"), week);
  ValidationMessage message = validationMessage(projectValue, week, others);
  v.ok = message.ok;
  v.weekError = message.weekError;
  v.report = validationReportText(projectValue, week, message.text);
  v.reportPath = store.root / std::string(kValidationReportName);
  if (auto written = writeFilePrivate(v.reportPath, v.report); !written)
    return std::unexpected(written.error());
  // The counts and first items come from the review even when the week
  // failed validation (the review may then find no errors at all).
  v.review = checkReadiness(projectValue, week, others);
  v.summary = payrollCheckSummary(v.ok, v.review, pathText(v.reportPath));
  return v;
}

}  // namespace ww
