#include "wh347/fitter.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/utf8.h"
#include "pdf/text.h"

namespace ww {

namespace {

constexpr double kPageHeight = 612;
// The two lines of twoLineCell, in half-points from the one line's baseline.
constexpr int kFirstLineAbove2 = 7, kSecondLineBelow2 = 3;

// The size reached by stepping down from `font` while `fits` says no,
// never below `minFont`.
template <class Fits>
double stepDown(double font, double minFont, double step, Fits fits) {
  double size = font;
  while (size > minFont && !fits(size)) size -= step;
  return size < minFont ? minFont : size;
}

// The size reached by stepping down from `font` while the value (`em` wide
// at size 1) is too wide, never below `minFont`.
double fitSize(double em, double usable, double font, double minFont, double step) {
  return stepDown(font, minFont, step, [&](double size) { return em * size <= usable; });
}

double baseline(int y2) { return kPageHeight - y2 / 2.0; }

// How many leading characters of v are at most `maxEm` wide together.
int fittingChars(std::string_view v, double maxEm) {
  int n = 0;
  double em = 0;
  for (std::size_t i = 0; i < v.size(); ++n) {
    const std::size_t len = utf8::decode(v, i).len;
    em += helveticaEm(v.substr(i, len));
    if (em > maxEm) break;
    i += len;
  }
  return n;
}

std::string tooLong(std::string_view context, std::string_view v, int page, int chars, bool twoLines) {
  return std::string(context) + " " + quote(v) + " is longer than its cell on page " + std::to_string(page) +
         " holds" + (twoLines ? " in two lines" : "") + " (about " + std::to_string(chars) + " characters" +
         (twoLines ? " a line" : "") + " at the smallest size)";
}

struct Lines {
  std::string_view first, second;
};

// s without the spaces at its start (`atStart`) or end.
std::string_view withoutSpaces(std::string_view s, bool atStart) {
  if (atStart) s.remove_prefix(std::min(s.find_first_not_of(' '), s.size()));
  else s.remove_suffix(s.size() - (s.find_last_not_of(' ') + 1));
  return s;
}

// v broken at a space into a first line as full as `maxEm` allows and the
// rest, when the rest is no wider; none when no break does.
std::optional<Lines> breakInTwo(std::string_view v, double maxEm) {
  std::optional<Lines> best;
  for (std::size_t at = v.find(' '); at != std::string_view::npos; at = v.find(' ', at + 1)) {
    const std::string_view first = withoutSpaces(v.substr(0, at), false);
    if (helveticaEm(first) > maxEm) break;
    if (!first.empty()) best = Lines{first, withoutSpaces(v.substr(at + 1), true)};
  }
  if (best && helveticaEm(best->second) > maxEm) return std::nullopt;
  return best;
}

}  // namespace

void officialFitter::refuse(const std::string& message) {
  if (rows.empty()) errors.push_back(message);
  for (const std::string& lead : rows) errors.push_back(lead + ": " + message);
}

void officialFitter::cell(int x2, int y2, int w2, std::string_view value, std::string_view context, double font,
                          double minFont) {
  textCell(x2, y2, w2, value, context, font, minFont, false);
}

void officialFitter::twoLineCell(int x2, int y2, int w2, std::string_view value, std::string_view context,
                                 double font, double minFont) {
  textCell(x2, y2, w2, value, context, font, minFont, true);
}

void officialFitter::textCell(int x2, int y2, int w2, std::string_view value, std::string_view context,
                              double font, double minFont, bool twoLines) {
  const std::string v = trim(value);
  if (v.empty()) return;
  if (w2 < 8) {
    refuse("Invalid cell width: " + std::string(context));
    return;
  }
  const TextMeasure m = measureText(v);
  if (!m.valid) {
    refuse("Invalid Unicode text in " + std::string(context));
    return;
  }
  if (!m.shown) {
    refuse(std::string(context) + " contains a character not supported by this review PDF font: " + quote(v));
    return;
  }
  const double usable = w2 / 2.0 - 5;
  const double em = m.em;
  const double size = fitSize(em, usable, font, minFont, 0.15);
  if (em * size <= usable) {
    p.text(x2 / 2.0 + 3, baseline(y2), size, v, false);
    return;
  }
  if (twoLines && placeTwoLines(x2, y2, v, usable, font, minFont)) return;
  refuse(tooLong(context, v, formPage, fittingChars(v, usable / minFont), twoLines));
}

bool officialFitter::placeTwoLines(int x2, int y2, std::string_view v, double usable, double font,
                                   double minFont) {
  const double size = stepDown(std::min(font, kTwoLineSize), minFont, 0.15,
                               [&](double s) { return breakInTwo(v, usable / s).has_value(); });
  const auto lines = breakInTwo(v, usable / size);
  if (!lines) return false;
  p.text(x2 / 2.0 + 3, baseline(y2 - kFirstLineAbove2), size, lines->first, false);
  p.text(x2 / 2.0 + 3, baseline(y2 + kSecondLineBelow2), size, lines->second, false);
  return true;
}

void officialFitter::numberCell(int x2, int y2, int w2, std::string_view value, std::string_view context,
                                double font, double minFont) {
  const std::string v = trim(value);
  if (v.empty()) return;
  const TextMeasure m = measureText(v);
  if (!m.shown) {
    refuse("Unsupported character in " + std::string(context));
    return;
  }
  const double usable = w2 / 2.0 - 3.2;
  const double em = m.em;
  const double size = fitSize(em, usable, font, minFont, 0.1);
  const double width = em * size;
  if (width > usable) {
    refuse(tooLong(context, v, formPage, fittingChars(v, usable / minFont), false));
    return;
  }
  p.text((x2 + w2) / 2.0 - width - 2, baseline(y2), size, v, false);
}

void officialFitter::centerCell(int x2, int y2, int w2, std::string_view value, std::string_view context,
                                double font, double minFont) {
  const std::string v = trim(value);
  if (v.empty()) return;
  const double usable = w2 / 2.0 - 2;
  const double em = helveticaEm(v);
  const double size = fitSize(em, usable, font, minFont, 0.1);
  const double width = em * size;
  if (width > usable) {
    refuse(tooLong(context, v, formPage, fittingChars(v, usable / minFont), false));
    return;
  }
  p.text(x2 / 2.0 + (w2 / 2.0 - width) / 2, baseline(y2), size, v, false);
}

void officialFitter::hoursCell(int x2, int y2, int w2, const Value& value) {
  centerCell(x2, y2, w2, fmtHours(value), "daily hours", 5.7, 4.5);
}

// fixed() through the page's own number writer: the same text, made quicker
// for the small amounts and hours of the official pages.
std::string fmtHours(const Value& v) {
  const double h = amount(v);
  if (std::fabs(h) < 0.000001) return "";
  std::string out;
  appendFixed(out, h, std::trunc(h) == h ? 0 : 2);
  return out;
}

std::string money2(const Value& v) {
  std::string out;
  appendFixed(out, amount(v), 2);
  return out;
}

}  // namespace ww
