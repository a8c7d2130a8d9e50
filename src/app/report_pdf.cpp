#include "app/report_pdf.h"

#include <algorithm>

#include "pdf/page.h"
#include "pdf/text.h"
#include "wh347/bundle.h"

namespace ww::report {

namespace {

constexpr double kBodySize = 8;
constexpr double kHeadSize = 7.5;
constexpr double kFirstLineY = 470;
constexpr double kLineStep = 13;
constexpr int kLinesPerPage = 31;  // down to y 80

// Bold letters run wider than the regular metrics say; headings are
// measured with this much to spare so that right-aligned ones stay inside.
constexpr double kBoldWidth = 1.08;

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

void Lines::header(const Table& t) { lines.push_back({Line::Kind::Header, &t, headerCells(t)}); }

Result<std::string> pdf(const Frame& f, const std::vector<Line>& lines) {
  const auto pages = paginate(lines);
  std::vector<vectorOutputPage> out;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    pdfPage page;
    page.heading(f.band, f.caption + ", page " + std::to_string(p + 1) + " of " + std::to_string(pages.size()) +
                             f.captionTail);
    page.text(35, 530, 9, f.projectLine, true);
    page.text(35, 514, 9, f.detailLine, false);
    page.text(35, 498, 9, f.rangeLine, false);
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
    page.text(35, 40, 7.5, f.footer, false);
    out.push_back(std::move(page).finish(0));
  }
  // The pages use only the two standard fonts of the embedded form bundle.
  return assembleOfficialPDF(out, officialBundle());
}

}  // namespace ww::report
