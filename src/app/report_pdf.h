// The plain internal reports (labour summary, correction payroll) in the
// look of the review pages: landscape letter, the dark heading band with
// page numbers, tables whose numbers are right-aligned; headings repeat on
// every page a table runs on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"

namespace ww::report {

struct Column {
  std::string_view title;
  double x;      // left edge, or right edge when right-aligned
  double width;  // room for the text
  bool right;
};

struct Table {
  std::vector<Column> columns;
};

// One line of the report.
struct Line {
  enum class Kind { Title, Text, Header, Row, Total, Blank } kind = Kind::Blank;
  const Table* table = nullptr;
  std::vector<std::string> cells;  // Title/Text: one cell
};

// Adds lines to a report.
struct Lines {
  std::vector<Line> lines;
  void title(std::string text) { lines.push_back({Line::Kind::Title, nullptr, {std::move(text)}}); }
  void text(std::string text) { lines.push_back({Line::Kind::Text, nullptr, {std::move(text)}}); }
  void header(const Table& t);
  void row(const Table& t, std::vector<std::string> cells, bool total) {
    lines.push_back({total ? Line::Kind::Total : Line::Kind::Row, &t, std::move(cells)});
  }
  void blank() { lines.push_back({}); }
};

// What every page shows around the lines: the band's title, the caption
// before ", page n of N", its tail after it, the three lines under the band
// (the first bold) and the note at the foot.
struct Frame {
  std::string band, caption, captionTail;
  std::string projectLine, detailLine, rangeLine;
  std::string footer;
};

Result<std::string> pdf(const Frame& frame, const std::vector<Line>& lines);

}  // namespace ww::report
