/*
 * Words the main window's title and status bar from the records passed in, and changes none of
 * them. A project counts as open when it has a name, a week when it has an id. The week's state
 * line depends on the order of its tests, as the first that applies decides the text.
 */
#include "app/window_texts.h"

#include "app/pdf_history.h"
#include "payroll/week_marks.h"

namespace ww {

namespace {

constexpr std::string_view kProductTail = " \u2014 Wagewright";

// Only 1 takes the singular: 0 gives "0 weeks".
std::string counted(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

std::string windowTitle(const Value& project, const Value& week) {
  const std::string name = get(project, "name");
  // Without a project name the week is not mentioned, even when one is open.
  if (name.empty()) return "No project open" + std::string(kProductTail);
  std::string title = name;
  if (!get(week, "id").empty()) {
    title += " \u2014 week ending " + get(week, "ending");
    if (const std::string payroll = get(week, "payroll_no"); !payroll.empty()) title += ", payroll " + payroll;
  }
  return title + std::string(kProductTail);
}

std::string recordCountsText(const Store& store) {
  const Value data(store.Data);
  return counted(listOf(data, "projects").size(), "project", "projects") + ", " +
         counted(listOf(data, "employees").size(), "employee", "employees") + ", " +
         counted(listOf(data, "weeks").size(), "week", "weeks");
}

std::string weekStateText(const Store& store, const Value& week, bool makingNew) {
  if (makingNew) return "New week, not saved";
  if (get(week, "id").empty()) return {};
  const PdfStatus pdf = pdfStatus(store, week);
  // The PDF state comes before the no-work mark: a no-work week saved as PDF shows the PDF line,
  // and only one not saved as PDF reaches the test below.
  switch (pdf.state) {
    case PdfState::Saved: return "Week saved as PDF on " + pdf.savedOn;
    case PdfState::Changed: return "Week changed since saved as PDF on " + pdf.savedOn;
    case PdfState::NotSaved: break;
  }
  if (listsNoWork(week)) return "No work performed this week";
  return "Week saved";
}

std::string weekAddedResult(const Value& week) { return "Week ending " + get(week, "ending") + " added"; }

std::string savedAtText(std::time_t when) {
  std::tm local{};
#ifdef _WIN32
  // The two platforms take these arguments in opposite order; both fill the local struct.
  localtime_s(&local, &when);
#else
  localtime_r(&when, &local);
#endif
  char text[16];
  std::strftime(text, sizeof text, "%H:%M", &local);
  return "Saved " + std::string(text);
}

}  // namespace ww
