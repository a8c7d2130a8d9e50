// A page's content stream, written in points measured from the top-left
// corner of a 792 x 612 page (the way the overlay tables measure), turned
// into PDF user space on the way out.
#pragma once

#include <string>
#include <string_view>

namespace form {

inline constexpr double kPageW = 792;
inline constexpr double kPageH = 612;

// Fixed-point number, at most two decimals, trailing zeros dropped.
std::string num(double v);
// Advance width of ASCII text in the standard Helvetica (bold) font.
double textWidth(std::string_view s, double size, bool bold);

class Canvas {
 public:
  void line(double x0, double y0, double x1, double y1, double width, double gray = 0);
  void box(double x0, double y0, double x1, double y1, double width);
  void fill(double x0, double y0, double x1, double y1, double r, double g, double b);
  void fillGray(double x0, double y0, double x1, double y1, double gray) { fill(x0, y0, x1, y1, gray, gray, gray); }
  void text(double x, double baseline, double size, bool bold, std::string_view s, double gray = 0);
  void centred(double cx, double baseline, double size, bool bold, std::string_view s, double gray = 0);
  void right(double x1, double baseline, double size, bool bold, std::string_view s, double gray = 0);
  // Wraps at spaces between x0 and x1 from the first baseline down; gives
  // the baseline of the last line written.
  double paragraph(double x0, double x1, double baseline, double size, double leading, bool bold,
                   std::string_view s);
  // Stacked heading lines ('\n' separated) centred in a box; the size
  // shrinks until the widest line leaves a small margin.
  void heading(double x0, double y0, double x1, double y1, double size, bool bold, std::string_view s);

  const std::string& ops() const { return ops_; }

 private:
  std::string ops_;
};

}  // namespace form
