/*
 * Builds PDF content-stream operators as text, appended to one string in drawing order. Callers
 * pass points measured from the top-left, and the drawing calls subtract y from kPageH because PDF
 * user space starts at the bottom-left. Wrapped, centred and right-aligned text is measured with
 * textWidth and then goes through Canvas::text, which escapes it and picks the font. Black fill is
 * the resting state between calls, so whatever changes the fill colour restores it with 0 g.
 */
#include "canvas.h"

#include <array>
#include <charconv>
#include <vector>

namespace form {
namespace {

// Advance widths (thousandths of an em) of characters 32..126 in the
// standard Helvetica and Helvetica-Bold metrics.
constexpr std::array<short, 95> kRegular{
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // space../
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // 0..?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // @..O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,   // P.._
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,   // `..o
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};       // p..~
constexpr std::array<short, 95> kBold{
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611,
    975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556,
    333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611,
    611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584};

// Parentheses delimit a PDF literal string and backslash escapes within it, so a bare one could
// end the string early or alter the next character.
std::string escaped(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string colour(double gray, const char* op) {
  return num(gray) + " " + op + "\n";
}

}  // namespace

std::string num(double v) {
  std::array<char, 64> buf{};
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, 2);
  std::string s(buf.data(), end);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  // A tiny negative such as -0.001 prints as -0.00 and the stripping above leaves -0; this turns
  // it into 0.
  if (s == "-0") s = "0";
  return s;
}

double textWidth(std::string_view s, double size, bool bold) {
  const auto& t = bold ? kBold : kRegular;
  double em = 0;
  // A byte outside 32..126 counts as a full em, so a two-byte UTF-8 character measures 2000.
  // Regular "Jo" is 500 + 556 = 1056, or 10.56 points at size 10.
  for (unsigned char c : s) em += (c >= 32 && c <= 126) ? t[c - 32] : 1000;
  return em / 1000 * size;
}

void Canvas::line(double x0, double y0, double x1, double y1, double width, double gray) {
  ops_ += num(gray) + " G " + num(width) + " w " + num(x0) + " " + num(kPageH - y0) + " m " + num(x1) + " " +
          num(kPageH - y1) + " l S\n";
}

void Canvas::box(double x0, double y0, double x1, double y1, double width) {
  // The re operator gets the lower-left corner, so y1 is the edge flipped: y0 100 and y1 150 give
  // y 462 and height 50.
  ops_ += "0 G " + num(width) + " w " + num(x0) + " " + num(kPageH - y1) + " " + num(x1 - x0) + " " +
          num(y1 - y0) + " re S\n";
}

void Canvas::fill(double x0, double y0, double x1, double y1, double r, double g, double b) {
  ops_ += num(r) + " " + num(g) + " " + num(b) + " rg " + num(x0) + " " + num(kPageH - y1) + " " +
          num(x1 - x0) + " " + num(y1 - y0) + " re f 0 g\n";
}

void Canvas::text(double x, double baseline, double size, bool bold, std::string_view s, double gray) {
  if (gray != 0) ops_ += colour(gray, "g");
  ops_ += "BT /" + std::string(bold ? "F2 " : "F1 ") + num(size) + " Tf " + num(x) + " " +
          num(kPageH - baseline) + " Td (" + escaped(s) + ") Tj ET\n";
  if (gray != 0) ops_ += "0 g\n";
}

void Canvas::centred(double cx, double baseline, double size, bool bold, std::string_view s, double gray) {
  text(cx - textWidth(s, size, bold) / 2, baseline, size, bold, s, gray);
}

void Canvas::right(double x1, double baseline, double size, bool bold, std::string_view s, double gray) {
  text(x1 - textWidth(s, size, bold), baseline, size, bold, s, gray);
}

double Canvas::paragraph(double x0, double x1, double baseline, double size, double leading, bool bold,
                         std::string_view s) {
  std::string lineText;
  auto flush = [&] {
    text(x0, baseline, size, bold, lineText);
    baseline += leading;
    lineText.clear();
  };
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t j = s.find(' ', i);
    if (j == std::string_view::npos) j = s.size();
    std::string_view word = s.substr(i, j - i);
    i = j + 1;
    if (word.empty()) continue;
    std::string candidate = lineText.empty() ? std::string(word) : lineText + " " + std::string(word);
    // The first word on a line is accepted whatever its width, so one wider than the column runs
    // past x1 instead of being split.
    if (!lineText.empty() && textWidth(candidate, size, bold) > x1 - x0) {
      flush();
      lineText = word;
    } else {
      lineText = candidate;
    }
  }
  if (!lineText.empty()) flush();
  // Each flush moves baseline one leading past the line it wrote, so this steps back to it. Text
  // without words writes nothing and yields one leading above the start.
  return baseline - leading;
}

void Canvas::heading(double x0, double y0, double x1, double y1, double size, bool bold, std::string_view s) {
  std::vector<std::string_view> lines;
  for (std::size_t i = 0;;) {
    std::size_t j = s.find('\n', i);
    lines.push_back(s.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i));
    if (j == std::string_view::npos) break;
    i = j + 1;
  }
  double widest = 0;
  for (auto l : lines) widest = std::max(widest, textWidth(l, 1, bold));
  const double room = x1 - x0 - 2;
  // Widths were taken at size 1 and scale linearly, so widest 5 and room 40 turn size 10 into 8.
  if (widest * size > room) size = room / widest;
  const double leading = size * 1.18;
  const double block = leading * static_cast<double>(lines.size() - 1) + size * 0.72;
  // Centres the whole stack vertically. Two lines at size 10 in a box from 0 to 40 give leading
  // 11.8 and block 19, so the baselines fall at 17.7 and 29.5.
  double baseline = (y0 + y1) / 2 - block / 2 + size * 0.72;
  for (auto l : lines) {
    centred((x0 + x1) / 2, baseline, size, bold, l);
    baseline += leading;
  }
}

}  // namespace form
