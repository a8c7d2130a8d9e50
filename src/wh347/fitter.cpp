#include "wh347/fitter.h"

#include <cmath>

#include "core/utf8.h"
#include "pdf/text.h"

namespace ww {

namespace {

constexpr double kPageHeight = 612;

// The size reached by stepping down from `font` while the value (`em` wide
// at size 1) is too wide, never below `minFont`.
double fitSize(double em, double usable, double font, double minFont, double step) {
  double size = font;
  while (size > minFont && em * size > usable) size -= step;
  return size < minFont ? minFont : size;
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

std::string tooLong(std::string_view context, std::string_view v, int page, int chars) {
  return std::string(context) + " " + quote(v) + " is longer than its cell on page " + std::to_string(page) +
         " holds (about " + std::to_string(chars) + " characters at the smallest size)";
}

}  // namespace

void officialFitter::refuse(const std::string& message) {
  if (rows.empty()) errors.push_back(message);
  for (const std::string& lead : rows) errors.push_back(lead + ": " + message);
}

void officialFitter::cell(int x2, int y2, int w2, std::string_view value, std::string_view context, double font,
                          double minFont) {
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
  if (em * size > usable) {
    refuse(tooLong(context, v, formPage, fittingChars(v, usable / minFont)));
    return;
  }
  p.text(x2 / 2.0 + 3, baseline(y2), size, v, false);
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
    refuse(tooLong(context, v, formPage, fittingChars(v, usable / minFont)));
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
    refuse(tooLong(context, v, formPage, fittingChars(v, usable / minFont)));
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
