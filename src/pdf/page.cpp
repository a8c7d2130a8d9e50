#include "pdf/page.h"

#include <charconv>
#include <cmath>

#include "pdf/text.h"

namespace ww {

namespace {

// |n| with `decimals` digits after the point, and a sign for negative v.
void appendScaled(std::string& out, long long n, int decimals, bool negative) {
  char buf[32];
  char* end = buf + sizeof buf;
  char* p = end;
  for (int d = 0; d < decimals; ++d, n /= 10) *--p = static_cast<char>('0' + n % 10);
  if (decimals) *--p = '.';
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n);
  if (negative) *--p = '-';
  out.append(p, end);
}

}  // namespace

void appendFixed(std::string& out, double v, int decimals) {
  if (v == 0) v = 0;  // no "-0"
  // Page numbers are small with a digit or two after the point: they are
  // written from an integer when that gives to_chars' digits exactly.
  if (decimals >= 0 && decimals <= 3 && std::fabs(v) < 1e6) {
    static constexpr double kTen[] = {1, 10, 100, 1000};
    // Whole, half and quarter points: exact in those decimals.
    const double scaled = std::ldexp(v, decimals);
    if (scaled == std::trunc(scaled)) {
      static constexpr long long kFive[] = {1, 5, 25, 125};
      appendScaled(out, static_cast<long long>(std::fabs(scaled)) * kFive[decimals], decimals, v < 0);
      return;
    }
    // Otherwise v * 10^decimals is off the true product by far less than
    // 1e-6 (below 1e9 a double is finer than 1.2e-7), so unless it lies that
    // near a half, rounding it rounds the exact value the same way.
    const double r = std::fabs(v) * kTen[decimals];
    const double whole = std::floor(r);
    const double frac = r - whole;
    if (std::fabs(frac - 0.5) > 1e-6) {
      appendScaled(out, static_cast<long long>(whole) + (frac > 0.5 ? 1 : 0), decimals, v < 0);
      return;
    }
  }
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) {
    out += '0';
    return;
  }
  out.append(buf, r.ptr);
}

void pdfPage::text(double x, double y, double size, std::string_view value, bool bold) {
  commands += bold ? "BT /F2 " : "BT /F1 ";
  appendFixed(commands, size, 1);
  commands += " Tf 1 0 0 1 ";
  appendFixed(commands, x, 1);
  commands += ' ';
  appendFixed(commands, y, 1);
  commands += " Tm (";
  appendEscapedPDF(commands, value);
  commands += ") Tj ET\n";
}

void pdfPage::fillRect(double x, double y, double rw, double rh, double r, double g, double b) {
  for (double c : {r, g, b}) {
    appendFixed(commands, c, 3);
    commands += ' ';
  }
  commands += "rg ";
  for (double v : {x, y, rw}) {
    appendFixed(commands, v, 2);
    commands += ' ';
  }
  appendFixed(commands, rh, 2);
  commands += " re f 0 0 0 rg\n";
}

void pdfPage::heading(std::string_view title, std::string_view subtitle) {
  fillRect(0, h - 62, w, 62, 0.075, 0.14, 0.24);
  commands += "1 1 1 rg\n";
  text(34, h - 30, 17, title, true);
  text(34, h - 49, 9, subtitle, false);
  commands += "0 0 0 rg\n";
}

void pdfPage::watermark() {
  commands += "q 0.91 0.83 0.83 rg 0.84 0.54 -0.54 0.84 ";
  appendFixed(commands, 0.3 * w, 1);
  commands += ' ';
  appendFixed(commands, 0.43 * h, 1);
  commands += " cm BT /F2 38 Tf 0 0 Td (";
  appendEscapedPDF(commands, "UNSIGNED REVIEW COPY");
  commands += ") Tj ET Q\n";
}

}  // namespace ww
