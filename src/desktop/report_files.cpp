// The Reports page's files for other programs: the chosen week as an Excel
// or CSV worksheet, and a project's labor summary and correction payroll as
// PDF, Excel or CSV.
#include "app/back_wages.h"
#include "app/import.h"
#include "app/labour.h"
#include "app/weeks.h"
#include "app/worksheet_export.h"

#include "desktop/screens.h"
#include "desktop/shell.h"

namespace ww::desktop {

using namespace std::string_view_literals;

namespace {

// The dialog's default extension follows the file type chosen in it.
constexpr std::string_view kFilterWorksheet = "Excel workbook\0*.xlsx\0CSV (comma-separated)\0*.csv\0\0"sv;

// The project chosen in the page's list, or none after asking for one.
const Value* chosenProject() {
  const List& projects = allProjects();
  // The list's row number serves directly as an index into allProjects(), because
  // renderReportFiles adds the names in that order without skipping any. Sorting or filtering one
  // of them alone would pick the wrong project.
  const int p = sel(ctlOf("labourproject"), "combo");
  if (p < 0 || static_cast<std::size_t>(p) >= projects.size()) {
    popup("Choose a project.");
    return nullptr;
  }
  return &projects[static_cast<std::size_t>(p)];
}

// Takes bytes that are already made or failed, so a failure in making them leaves the disk
// untouched. The success message is shown only after the write succeeded.
void saveAndTell(const std::filesystem::path& file, const Result<std::string>& bytes, const std::string& saved) {
  if (!bytes) {
    fail(bytes.error());
    return;
  }
  if (Status s = writeFilePrivate(file, *bytes); !s) {
    fail(s.error());
    return;
  }
  popup(saved);
}

}  // namespace

// Shared by the labor summary and the correction payroll. The contents come as a function of the
// path because the format is not known until the user has chosen a file.
void saveReportAs(const ReportDialog& dialog,
                  const std::function<Result<std::string>(const std::filesystem::path&)>& bytes,
                  std::string (*saved)(const std::filesystem::path&)) {
  // The dialog's default extension follows the file type chosen in it.
  constexpr std::string_view filter =
      "PDF report\0*.pdf\0Excel workbook\0*.xlsx\0CSV (comma-separated)\0*.csv\0\0"sv;
  Result<std::string> chosen = chooseFile({.save = true,
                                           .title = dialog.title,
                                           .filter = filter,
                                           .extension = "pdf",
                                           .kind = FileKind::Pdf,
                                           .suggestedName = dialog.suggestedName});
  if (!chosen) return;
  // The extension is settled before the contents and the message are made, so all three agree on
  // the final name.
  const std::filesystem::path file = withLabourExtension(pathFromText(*chosen));
  saveAndTell(file, bytes(file), saved(file));
}

void renderReportFiles() {
  App& a = app();
  button(ID_EXPORTWEEK, "Export Week as Excel / CSV", 920, 486, 260, 40, true);
  richLabel("labourheading", "LABOR SUMMARY", 920, 546, 260, 20, "section");
  Handle projects = combo("labourproject", 0, 920, 570, 260, 200);
  for (const Value& p : allProjects()) addList(projects, get(p, "name"), true);
  // The project of the week chosen in the list, else the first.
  const Value week(selectedReportWeek());
  // Without a week the first project is preselected, index 0, or -1 when there are no projects.
  // With a week, weekFormProject finds its project's row.
  const int chosen = get(week, "id").empty() ? (allProjects().empty() ? -1 : 0) : weekFormProject(*a.appStore, week);
  setSel(projects, chosen, true);
  // Back from the Back Wages page, its range again.
  field("labourfrom", "From", a.backWagesFrom, 920, 608, 125);
  field("labourto", "To", a.backWagesTo, 1055, 608, 125);
  button(ID_LABOUR, "Labor Summary", 920, 676, 125, 40, true);
  button(ID_BACKWAGES, "Back Wages", 1055, 676, 125, 40, true);
  label("labournote", "Week endings as YYYY-MM-DD; leave empty for all weeks.", 920, 724, 284, 40);
}

void exportWeekSheet() {
  const Value week(selectedReportWeek());
  // An empty id is how a missing week shows here.
  if (get(week, "id").empty()) {
    popup(kSelectWeekFirst);
    return;
  }
  // The sheet is made before the dialog, so a week that cannot be exported is refused before the
  // user is asked for a file name.
  Result<Sheet> sheet = weekWorksheet(week);
  if (!sheet) {
    fail(sheet.error());
    return;
  }
  Result<std::string> chosen = chooseFile({.save = true,
                                           .title = "Export Week",
                                           .filter = kFilterWorksheet,
                                           .extension = kWorksheetDefaultExtension,
                                           .kind = FileKind::WeekExport,
                                           .suggestedName = suggestedWeekSheetName(
                                               *app().appStore, week, kWorksheetDefaultExtension)});
  if (!chosen) return;
  const std::filesystem::path file = withWorksheetExtension(pathFromText(*chosen));
  // The format follows the final file name; a name that gives no known format is written as an
  // Excel workbook.
  saveAndTell(file, worksheetBytes(*sheet, worksheetFormat(file).value_or(WorksheetFormat::XLSX)),
              worksheetSavedMessage(file));
}

void saveLabourSummary() {
  App& a = app();
  const Value* project = chosenProject();
  if (!project) return;
  // The summary is worked out before the dialog, so a bad range is refused first. Spaces around
  // the dates are trimmed, and a field holding only spaces counts as empty.
  Result<LabourSummary> summary =
      labourSummary(*a.appStore, get(*project, "id"), trim(getField("labourfrom")), trim(getField("labourto")));
  if (!summary) {
    popup(summary.error().message);
    return;
  }
  // The function borrows summary by reference, which holds because saveReportAs calls it before
  // returning.
  saveReportAs({"Save Labor Summary", suggestedLaborSummaryName(*project)},
               [&](const std::filesystem::path& file) { return labourFileBytes(*summary, file); }, labourSavedMessage);
}

void openBackWages() {
  App& a = app();
  const Value* chosen = chosenProject();
  if (!chosen) return;
  // The project is kept by id and not by list position, so it can be found again after the list
  // changes. The range is read here, while the Reports page's fields still exist.
  const std::string project = get(*chosen, "id");
  const std::string from = trim(getField("labourfrom")), to = trim(getField("labourto"));
  // Refused as the labor summary is, before the page.
  if (Result<BackWages> wages = backWages(*a.appStore, project, from, to); !wages) {
    popup(wages.error().message);
    return;
  }
  // Set after the check, so a refused request leaves the earlier project and range in place, and
  // before go, so the new page starts with them. The range also refills From and To when the user
  // returns to Reports.
  a.backWagesProject = project;
  a.backWagesFrom = from;
  a.backWagesTo = to;
  go("backwages");
}

void saveCorrectionPayroll() {
  App& a = app();
  // Worked out again from the kept project and range, not from the form, so the file reflects the
  // store as it is at the time of saving.
  Result<BackWages> wages = backWages(*a.appStore, a.backWagesProject, a.backWagesFrom, a.backWagesTo);
  if (!wages) {
    popup(wages.error().message);
    return;
  }
  // The suggested name uses the project's number when its name is empty.
  saveReportAs({"Save Correction Payroll",
                suggestedReportName("Correction payroll", wages->projectName.empty() ? wages->projectNumber
                                                                                     : wages->projectName)},
               [&](const std::filesystem::path& file) { return correctionPayrollFileBytes(*wages, file); },
               correctionPayrollSavedMessage);
}

}  // namespace ww::desktop
