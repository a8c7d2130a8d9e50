// The screens behind the page names and the actions their buttons start.
// Each page lives in the file named for it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/record.h"
#include "desktop/window_system.h"

namespace ww {
struct PayrollValidation;
}

namespace ww::desktop {

void renderProjects();
void renderEmployees();
void renderWeeks();
void renderWorkerDetails();
void renderWeekContact();
void renderReports();
void renderImport();
void renderBackup();
void renderRates();

bool saveProject();
bool saveEmployee();
bool saveWeek();
// Delete Project, Delete Employee and Delete Week: asked first.
void deleteProject();
void deleteEmployee();
void deleteWeek();
// The project a new week is for: the one chosen in the weekly form's
// project list while the page shows it, else the current week's (in new
// mode, the one the form is for).
std::string newWeekProject();
// A project chosen in the weekly form's list: in new mode the boxes that
// still show the form's defaults take the chosen project's.
void newWeekProjectChosen();
void importWeek();
// The mapping page of a time or payroll export (import.cpp): a target per
// column, the preview beside them; its buttons.
void renderImportMapping();
void importMappingCommand(int id);
void addEmployeeRow();
// Add Last Week's Crew: the previous week's workers not on this week yet.
void addLastWeeksCrew();
void saveHours();
void removeWorker();
void exportPDF();
void previewPDF();
void doBackup(bool restore);
// The Backup and Restore page's "Restore Safety Copy": the copy chosen in its list.
void restoreSafetyCopy();
void copyWeek();
void nextNoWorkWeek();
void validateSelected();
// Validate's findings window (findings.cpp), over the main window until
// closed: `weekIndex` is the stored week validated, whose rows a
// double-click opens. Without a second window the summary box shows.
void showFindings(const PayrollValidation& v, const Value& project, const Value& week, int weekIndex);
bool isFindingsWindow(Handle hwnd);
// Its messages, as onMessage's for the main window.
std::optional<std::intptr_t> findingsMessage(Handle hwnd, unsigned message, std::uintptr_t wparam,
                                             std::intptr_t lparam);
// Opens a file with the program the system has for its type; false when
// none could be started.
bool openWithSystem(const std::filesystem::path& file);
// The Reports page's worksheet and labour summary (report_files.cpp).
void renderReportFiles();
void exportWeekSheet();
void saveLabourSummary();
// The Back Wages page (back_wages.cpp) of the Reports page's project and
// range, and its correction payroll saved (report_files.cpp).
void openBackWages();
void renderBackWages();
void saveCorrectionPayroll();
// A report saved where the save dialog (its title and suggested name) says, as PDF, XLSX or CSV by the
// name's extension (PDF without one): `bytes` of that file written and
// `saved` of it shown, or why not (report_files.cpp).
struct ReportDialog {
  std::string_view title;
  std::string suggestedName;
};
void saveReportAs(const ReportDialog& dialog,
                  const std::function<Result<std::string>(const std::filesystem::path&)>& bytes,
                  std::string (*saved)(const std::filesystem::path&));
// The Fringe Plans page of the employee chosen on the Employees page
// (fringe.cpp): its contributions per plan and year, typed or imported,
// and the annualization worksheet saved.
void openFringe();
void renderFringe();
void saveFringeContribution();
void importFringe();
void saveFringeWorksheet();
// true when the tab's values were saved (or there was nothing to save).
bool saveWorkerDetails(bool quiet);
bool saveWeekContact();
// The Wage Rates page of the project selected on the Projects page.
void openRates();
bool saveRate();
void removeRate();
void importRates();
// The project the Wage Rates and Apprentice Ratios pages are for: the
// Projects page's selection when it is saved, else -1.
int ratesPageProject();
// Opens one of those pages (Wage Rates, Apprentice Ratios) with no row of
// its list chosen, or says "Select and save a project first.".
void openProjectPage(std::string_view name, int& selection);
// The project such a page is built for; without one the Projects page is
// built instead and nullptr given.
const Value* projectPageProject();
// The Apprentice Ratios page of that project (ratios.cpp), beside Wage Rates.
void renderRatios();
void openRatios();
void saveRatio();
void removeRatio();
// The Timesheet page (timesheet.cpp): the current week's hours in one grid.
void openTimesheet();
void renderTimesheet();
void saveTimesheetHours();
// Its Hours or Pay view (what is typed in either stays), and the Pay view's
// "Copy last week's amounts".
void showTimesheetView(bool pay);
void copyLastWeekAmounts();
// Leaving the page: true when it may be left (nothing typed is unsaved, or
// the person saved it or chose not to); false keeps the page.
bool leaveTimesheet();
// The grid's messages: its edit box's text and keys, scrolling, painting.
void timesheetTyped();
void timesheetClicked();
std::optional<std::intptr_t> timesheetKey(Handle control, std::uintptr_t key, bool shift);
void onTimesheetVScroll(std::uintptr_t wparam);
void onTimesheetWheel(std::uintptr_t wparam);
void paintTimesheet(const DrawItem* item);

}  // namespace ww::desktop
