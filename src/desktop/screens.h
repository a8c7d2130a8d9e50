// The screens behind the page names and the actions their buttons start.
// Each page lives in the file named for it.
#pragma once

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

void saveProject();
void saveEmployee();
void saveWeek();
void importWeek();
void addEmployeeRow();
void saveHours();
void removeWorker();
void exportPDF();
void previewPDF();
void doBackup(bool restore);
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
void saveRate();
void removeRate();
void importRates();

}  // namespace ww::desktop
