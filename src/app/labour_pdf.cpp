// The labour summary as a plain report in the look of the review pages:
// landscape letter, the dark heading band with page numbers, tables whose
// numbers are right-aligned; headings repeat on every page a table runs on.
#include <algorithm>

#include "app/labour.h"
#include "pdf/page.h"
#include "pdf/text.h"
#include "wh347/bundle.h"

namespace ww {

namespace {

constexpr double kBodySize = 8;
constexpr double kHeadSize = 7.5;
constexpr double kFirstLineY = 470;
constexpr double kLineStep = 13;
constexpr int kLinesPerPage = 31;  // down to y 80

// Bold letters run wider than the regular metrics say; headings are
// measured with this much to spare so that right-aligned ones stay inside.
constexpr double kBoldWidth = 1.08;

struct Column {
  std::string_view title;
  double x;      // left edge, or right edge when right-aligned
  double width;  // room for the text
  bool right;
};

struct Table {
  std::vector<Column> columns;
};

const Table kWorkers{{{"Worker", 35, 145, false},
                      {"Worker ID", 183, 42, false},
                      {"Classification", 228, 122, false},
                      {"Type", 353, 25, false},
                      {"Weeks", 410, 30, true},
                      {"ST hours", 458, 46, true},
                      {"OT hours", 506, 46, true},
                      {"Total hours", 560, 52, true},
                      {"Project gross", 630, 68, true},
                      {"Fringe credits", 697, 65, true},
                      {"Cash fringes", 757, 58, true}}};
const Table kClasses{{{"Classification", 35, 220, false},
                      {"Journeyworker hours", 345, 85, true},
                      {"Apprentice hours", 430, 80, true},
                      {"Total hours", 505, 70, true},
                      {"Apprentice % of classification", 635, 125, true},
                      {"Apprentice % of all hours", 757, 100, true}}};
const Table kWeeks{{{"Week ending", 35, 70, false},
                    {"Payroll #", 150, 45, true},
                    {"Workers", 205, 50, true},
                    {"Hours", 265, 55, true},
                    {"Status", 285, 472, false}}};

// One line of the report.
struct Line {
  enum class Kind { Title, Text, Header, Row, Total, Blank } kind = Kind::Blank;
  const Table* table = nullptr;
  std::vector<std::string> cells;  // Title/Text: one cell
};

// The text shortened with ".." until it fits the width.
std::string fitted(std::string_view s, double size, double width, bool bold) {
  const double scale = bold ? kBoldWidth : 1.0;
  if (helveticaWidth(s, size) * scale <= width) return std::string(s);
  for (int n = static_cast<int>(s.size()); n > 2; --n) {
    std::string t = truncate(s, n);
    if (helveticaWidth(t, size) * scale <= width) return t;
  }
  return "..";
}

void drawCells(pdfPage& page, double y, const Table& table, const std::vector<std::string>& cells, double size,
               bool bold) {
  for (std::size_t c = 0; c < table.columns.size() && c < cells.size(); ++c) {
    const Column& col = table.columns[c];
    const std::string t = fitted(cells[c], size, col.width, bold);
    const double w = helveticaWidth(t, size) * (bold ? kBoldWidth : 1.0);
    page.text(col.right ? col.x - w : col.x, y, size, t, bold);
  }
}

std::vector<std::string> headerCells(const Table& t) {
  std::vector<std::string> out;
  for (const Column& c : t.columns) out.emplace_back(c.title);
  return out;
}

std::vector<Line> reportLines(const LabourSummary& s) {
  std::vector<Line> lines;
  auto title = [&](std::string text) { lines.push_back({Line::Kind::Title, nullptr, {std::move(text)}}); };
  auto header = [&](const Table& t) { lines.push_back({Line::Kind::Header, &t, headerCells(t)}); };
  auto row = [&](const Table& t, std::vector<std::string> cells, bool total) {
    lines.push_back({total ? Line::Kind::Total : Line::Kind::Row, &t, std::move(cells)});
  };
  auto blank = [&] { lines.push_back({}); };

  title("Hours and pay by worker and classification");
  header(kWorkers);
  auto workerRow = [&](const LabourWorker& w, bool total) {
    std::vector<std::string> cells;
    if (total)
      cells = {"All workers", "", "", "", ""};
    else
      cells = {w.lastName + ", " + w.firstName, w.workerId, w.classification, w.status, std::to_string(w.weeks)};
    for (Hundredths v : {w.stHours, w.otHours, w.hours, w.projectGross, w.fringeCredit, w.cashFringe})
      cells.push_back(hundredthsText(v));
    row(kWorkers, std::move(cells), total);
  };
  for (const LabourWorker& w : s.workers) workerRow(w, false);
  workerRow(s.total, true);
  blank();

  const Hundredths all = s.allClassifications.hours();
  title("Apprentice utilisation by classification (RA = registered apprentice; all other hours journeyworker)");
  header(kClasses);
  auto classRow = [&](const LabourClassification& c, bool total) {
    row(kClasses,
        {total ? "All classifications" : c.classification, hundredthsText(c.journeyworkerHours),
         hundredthsText(c.apprenticeHours), hundredthsText(c.hours()), shareText(c.apprenticeHours, c.hours()),
         shareText(c.apprenticeHours, all)},
        total);
  };
  for (const LabourClassification& c : s.classifications) classRow(c, false);
  classRow(s.allClassifications, true);
  blank();

  title("Weeks");
  header(kWeeks);
  for (const LabourWeek& w : s.weeks)
    row(kWeeks, {w.ending, w.payrollNo, std::to_string(w.workers), hundredthsText(w.hours), weekStatusText(w)},
        false);
  return lines;
}

// Lines in pages: a table that runs on to a new page starts it with its
// title line again ("continued") and its header.
std::vector<std::vector<Line>> paginate(const std::vector<Line>& lines) {
  std::vector<std::vector<Line>> pages(1);
  std::string currentTitle;
  const Line* currentHeader = nullptr;
  for (const Line& line : lines) {
    if (line.kind == Line::Kind::Title) currentTitle = line.cells[0];
    if (line.kind == Line::Kind::Header) currentHeader = &line;
    const bool startsBlock = line.kind == Line::Kind::Title;
    // A title never ends a page without at least its header and one row.
    const std::size_t need = startsBlock ? 3 : 1;
    if (pages.back().size() + need > kLinesPerPage) {
      pages.emplace_back();
      if (line.kind == Line::Kind::Blank) continue;
      if ((line.kind == Line::Kind::Row || line.kind == Line::Kind::Total) && currentHeader) {
        pages.back().push_back({Line::Kind::Title, nullptr, {currentTitle + " (continued)"}});
        pages.back().push_back(*currentHeader);
      }
    }
    pages.back().push_back(line);
  }
  return pages;
}

}  // namespace

Result<std::string> labourPDF(const LabourSummary& s) {
  const auto pages = paginate(reportLines(s));
  std::size_t included = 0, noWork = 0, leftOut = 0;
  for (const LabourWeek& w : s.weeks)
    (w.kind == LabourWeek::Kind::Included ? included : w.kind == LabourWeek::Kind::NoWork ? noWork : leftOut)++;
  const std::string first = s.from.empty() ? s.weeks.front().ending : s.from;
  const std::string last = s.to.empty() ? s.weeks.back().ending : s.to;
  const std::string projectLine = "Project: " + truncate(s.projectName, 105);
  std::string detailLine = "Project no.: " + truncate(s.projectNumber, 30) + "   Contractor: " + truncate(s.contractor, 60);
  const std::string rangeLine = "Week endings " + first + " to " + last + "   Weeks included: " + std::to_string(included) +
                                "   No-work weeks: " + std::to_string(noWork) +
                                "   Left out (failing validation): " + std::to_string(leftOut);

  std::vector<vectorOutputPage> out;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    pdfPage page;
    page.heading("WAGEWRIGHT - LABOUR SUMMARY", "Project labour summary, page " + std::to_string(p + 1) + " of " +
                                                    std::to_string(pages.size()) +
                                                    " | Not part of WH-347 or a federal certification");
    page.text(35, 530, 9, projectLine, true);
    page.text(35, 514, 9, detailLine, false);
    page.text(35, 498, 9, rangeLine, false);
    double y = kFirstLineY;
    for (const Line& line : pages[p]) {
      switch (line.kind) {
        case Line::Kind::Title: page.text(35, y, 9, line.cells[0], true); break;
        case Line::Kind::Text: page.text(35, y, kBodySize, line.cells[0], false); break;
        case Line::Kind::Header:
          page.fillRect(31, y - 4, 730, kLineStep, 0.88, 0.91, 0.95);
          drawCells(page, y, *line.table, line.cells, kHeadSize, true);
          break;
        case Line::Kind::Row: drawCells(page, y, *line.table, line.cells, kBodySize, false); break;
        case Line::Kind::Total:
          page.fillRect(31, y + 9, 730, 0.6, 0.2, 0.2, 0.2);
          drawCells(page, y, *line.table, line.cells, kBodySize, true);
          break;
        case Line::Kind::Blank: break;
      }
      y -= kLineStep;
    }
    page.text(35, 40, 7.5,
              "Figures are computed from the stored weekly payrolls (hours; WH-347 columns 6B fringe credits, 6C cash "
              "fringes, 7A project gross). Internal report; nothing here is certified.",
              false);
    out.push_back(std::move(page).finish(0));
  }
  // The pages use only the two standard fonts of the embedded form bundle.
  return assembleOfficialPDF(out, officialBundle());
}

}  // namespace ww
