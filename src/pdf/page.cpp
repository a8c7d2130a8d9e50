#include "pdf/page.h"

#include "core/record.h"
#include "pdf/text.h"

namespace ww {

void pdfPage::text(double x, double y, double size, std::string_view value, bool bold) {
  commands += "BT /";
  commands += bold ? "F2" : "F1";
  commands += ' ';
  commands += fixed(size, 1);
  commands += " Tf 1 0 0 1 ";
  commands += fixed(x, 1);
  commands += ' ';
  commands += fixed(y, 1);
  commands += " Tm (";
  commands += escapePDF(value);
  commands += ") Tj ET\n";
}

void pdfPage::fillRect(double x, double y, double rw, double rh, double r, double g, double b) {
  commands += fixed(r, 3) + ' ' + fixed(g, 3) + ' ' + fixed(b, 3) + " rg ";
  commands += fixed(x, 2) + ' ' + fixed(y, 2) + ' ' + fixed(rw, 2) + ' ' + fixed(rh, 2);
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
  commands += fixed(0.3 * w, 1) + ' ' + fixed(0.43 * h, 1);
  commands += " cm BT /F2 38 Tf 0 0 Td (" + escapePDF("UNSIGNED REVIEW COPY") + ") Tj ET Q\n";
}

}  // namespace ww
