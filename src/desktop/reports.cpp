// The Reports page and the week's three outputs: the validation report, the
// WH-347 PDF saved where the user chooses, and the preview in the viewer.
#include "app/export.h"
#include "app/pdf_history.h"
#include "app/projects.h"
#include "app/validate.h"
#include "payroll/week_marks.h"

#include "desktop/screens.h"
#include "desktop/shell.h"

namespace ww::desktop {

namespace {

std::string reportRow(const Store& store, const Value& week) {
  std::size_t workers = 0;
  if (const Value* e = week.is_object() ? week.as_object().if_contains("entries") : nullptr)
    workers = arr(*e).size();
  std::string row = get(week, "ending") + " | Payroll #" + get(week, "payroll_no") + " | " +
                    (listsNoWork(week) ? std::string("no work") : std::to_string(workers) + " worker(s)");
  // A week never saved as PDF keeps the row it always had.
  const PdfStatus pdf = pdfStatus(store, week);
  if (pdf.state != PdfState::NotSaved) row += " | " + pdfStateText(pdf);
  return row;
}

// The week whose PDF the Save button makes: the list's on this page, the
// page's own on the weekly page (none in new mode).
int selectedReportIndex() {
  const App& a = app();
  if (a.currentPage == "reports") return a.weekSelection;
  return a.weekNew ? -1 : a.weekSelection;
}

// The document of the week, or nothing after saying why not.
std::optional<std::string> preparedDocument(const Value& week, PdfAction action) {
  PreparedPDF pdf = preparePDF(*app().appStore, week, action);
  if (pdf.ready()) return std::move(pdf.bytes);
  if (pdf.failure) {
    fail(Error{pdf.message});
    return std::nullopt;
  }
  // A refusal too long for a box the screen holds shows its first lines;
  // the whole checklist goes to the report file it names.
  const std::string shown = capLines(pdf.message, kMessageBoxLines, kValidationReportName);
  if (shown.size() != pdf.message.size())
    (void)validatePayroll(*app().appStore, week, selectedProject(*app().appStore, week));
  popup(shown);
  return std::nullopt;
}

}  // namespace

void renderReports() {
  App& a = app();
  page("Reports",
       "Generate WH-347 field-aligned review PDFs and check entered rates against your project "
       "wage determination");
  richLabel("reportlistheading", "AVAILABLE PAYROLL WEEKS", 260, 179, 310, 20, "section");
  Handle weekList = list("weeks", ID_WEEKLIST, 260, 198, 620, 490);
  // With the weeks of all projects in the list, each row names its project
  // (of one project alone there is nothing to tell apart).
  std::map<std::string, std::string, std::less<>> names;
  for (const Value& p : allProjects()) names.try_emplace(get(p, "id"), get(p, "name"));
  const bool allProjectsShown = a.weekFilter.empty() && allProjects().size() > 1;
  // Unlike the weekly page, new mode does not stop the first week being
  // chosen here; new mode itself stays. The filter sits right of the
  // list's heading, above the list.
  weekListWithFilter(
      weekList,
      [&](const Value& w) {
        std::string row = reportRow(*a.appStore, w);
        if (!allProjectsShown) return row;
        auto name = names.find(get(w, "project_id"));
        return name == names.end() ? row : row + " | " + name->second;
      },
      true, 578, 168);
  const std::vector<std::string> history = pdfHistoryLines(Value(selectedReportWeek()));
  if (!history.empty()) {
    // Inside the page's panel (ends at 778), clear of the labour summary's note; the list scrolls.
    richLabel("pdfhistoryheading", "PDF HISTORY OF THE SELECTED WEEK (NEWEST FIRST)", 260, 698, 620, 20,
              "section");
    Handle saved = list("pdfhistory", 0, 260, 718, 650, 52);
    for (const std::string& line : history) addList(saved, line, false);
  }
  button(ID_PDF, "Save Selected Report as PDF", 920, 226, 260, 42, true);
  label("reportnote", "Review all payroll figures and sign the Statement of Compliance.", 920, 308,
        284, 105);
  button(ID_PREVIEW, "Preview PDF", 920, 430, 260, 40, true);
  renderReportFiles();
}

void validateSelected() {
  App& a = app();
  const Value week(selectedReportWeek());
  const Record* project = selectedProject(*a.appStore, week);
  Result<PayrollValidation> v = validatePayroll(*a.appStore, week, project);
  if (!v) {
    fail(v.error());
    return;
  }
  if (!v->notice.empty()) {
    popup(v->notice);
    return;
  }
  showFindings(*v, Value(*project), week, a.currentPage == "reports" ? a.weekSelection : currentWeekIndex());
}

bool openWithSystem(const std::filesystem::path& file) {
  const std::string arguments[] = {"url.dll,FileProtocolHandler", pathText(file)};
  return app().ui->startProgram("rundll32.exe", arguments);
}

void exportPDF() {
  App& a = app();
  const Value week(selectedReportWeek());
  // Refusals come before any question or dialog.
  if (!preparedDocument(week, PdfAction::Export)) return;
  const PdfStatus pdf = pdfStatus(*a.appStore, week);
  bool amended = false;
  if (pdf.state == PdfState::Changed) {
    const int answer = a.ui->messageBox(a.hWindow, amendedQuestion(pdf), kAmendedQuestionCaption, MB_YESNOCANCEL_Q);
    if (answer != IDYES && answer != IDNO) return;
    amended = answer == IDYES;
  }
  Result<std::string> chosen = chooseFile({.save = true,
                                           .title = "Save WH-347 PDF",
                                           .filter = kFilterPdf,
                                           .extension = "pdf",
                                           .kind = FileKind::Pdf,
                                           .suggestedName = suggestedPdfName(*a.appStore, week)});
  if (!chosen) return;
  const std::filesystem::path file = pdfOutputPath(pathFromText(*chosen), week);
  const Outcome saved = savePDFWithRecord(*a.appStore, selectedReportIndex(), file, amended);
  if (saved.reloaded) {
    showOutcome(saved);
    return;
  }
  // The lists show the new state (the file may be written even when the
  // record was not); the weekly page stays where the user had scrolled it.
  const int scroll = a.weekScroll;
  render();
  setWeekScroll(scroll);
  showOutcome(saved);
}

void previewPDF() {
  App& a = app();
  const Value week(selectedReportWeek());
  std::optional<std::string> bytes = preparedDocument(week, PdfAction::Preview);
  if (!bytes) return;
  const std::filesystem::path file = previewPDFPath(a.appStore->root, week);
  if (Status s = writePDF(file, *bytes); !s) {
    fail(s.error());
    return;
  }
  if (!openWithSystem(file))
    popup("Preview saved. Open from data folder:\r\n" + pathText(file));
}

}  // namespace ww::desktop
