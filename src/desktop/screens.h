// The screens behind the page names and the actions their buttons start.
// Each page lives in the file named for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/record.h"
#include "desktop/window_system.h"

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
// The Reports page's worksheet and labour summary (report_files.cpp).
void renderReportFiles();
void exportWeekSheet();
void saveLabourSummary();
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
