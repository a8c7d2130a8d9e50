// Writes a small two-page form bundle: a frame, the header grid and the
// worker rows on page 1, the header, remarks and contact fields on page 2,
// and the words "WH-347 page 1" / "WH-347 page 2". It stands in for the
// drawn form so that documents can be built and checked.
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "core/json.h"
#include "core/record.h"
#include "pdf/compress.h"
#include "pdf/text.h"
#include "wh347/base64.h"

namespace {

using ww::fixed;

// Half-point position from the top-left corner to PDF points.
double px(double x2) { return x2 / 2; }
double py(double y2) { return 612 - y2 / 2; }

std::string rect(double x, double y, double w, double h) {
  return fixed(x, 2) + " " + fixed(y, 2) + " " + fixed(w, 2) + " " + fixed(h, 2) + " re S\n";
}
std::string line(double x1, double y1, double x2, double y2) {
  return fixed(x1, 2) + " " + fixed(y1, 2) + " m " + fixed(x2, 2) + " " + fixed(y2, 2) + " l S\n";
}
std::string label(double x, double y, double size, const std::string& text) {
  return "BT /FormBold " + fixed(size, 1) + " Tf 1 0 0 1 " + fixed(x, 2) + " " + fixed(y, 2) + " Tm (" +
         ww::escapePDF(text) + ") Tj ET\n";
}

// A header cell whose value baseline is y2: a box from 10 points above the
// baseline to 4 below, with a small label at the top.
std::string headerCell(int x2, int y2, int w2, const std::string& name) {
  return rect(px(x2), py(y2) - 4, w2 / 2.0, 16) + label(px(x2) + 2, py(y2) + 8.5, 4.5, name);
}

std::string page1Drawing() {
  std::string s = "q 0 0 0 RG 1 w\n" + rect(36, 20, 720, 572);
  s += "0.5 w\n";
  s += headerCell(89, 290, 292, "PROJECT NAME") + headerCell(403, 290, 184, "PROJECT NO.") +
       headerCell(687, 290, 120, "PAYROLL NO.") + headerCell(886, 290, 575, "BUSINESS NAME");
  s += headerCell(89, 355, 289, "PROJECT LOCATION") + headerCell(403, 355, 189, "WAGE DETERMINATION") +
       headerCell(687, 355, 120, "WEEK ENDING") + headerCell(886, 355, 575, "BUSINESS ADDRESS");
  // Eight worker blocks of 28 points below the day header.
  const double top = py(570);
  for (int i = 0; i <= 8; ++i) s += line(40, top - 28 * i, 752, top - 28 * i);
  for (int b : {682, 711, 735, 760, 785, 809, 834, 860}) s += line(px(b), py(450), px(b), top - 28 * 8);
  s += "Q\n";
  return s;
}

std::string page1Title() { return "q 0 0 0 rg\n" + label(40, 596, 10, "WH-347 page 1") + "Q\n"; }

std::string page2Drawing() {
  std::string s = "q 0 0 0 RG 0 0 0 rg 1 w\n" + rect(36, 20, 720, 572) + "0.5 w\n";
  s += label(40, 596, 10, "WH-347 page 2");
  s += headerCell(83, 116, 375, "PROJECT NAME") + headerCell(488, 116, 255, "PROJECT NO.") +
       headerCell(773, 116, 170, "PAYROLL NO.") + headerCell(960, 116, 522, "BUSINESS NAME");
  s += headerCell(83, 177, 648, "PROJECT LOCATION") + headerCell(773, 177, 166, "WEEK ENDING") +
       headerCell(961, 177, 525, "NAME AND TITLE");
  s += headerCell(78, 1016, 1426, "REMARKS");
  // The telephone field: a pale peach ground with a grey placeholder.
  s += "0.980 0.890 0.831 rg 475.50 58.50 137.00 13.00 re f\n";
  s += "0.6 0.6 0.6 rg\n" + label(479, 61, 6, "(000) 000-0000") + "0 0 0 rg\n";
  s += "Q\n";
  return s;
}

std::string stream(const std::string& content) { return ww::compressedContent(content); }

std::string font(const char* base) { return std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + base + " >>"; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: placeholder_bundle OUTPUT.json\n";
    return 2;
  }
  const std::map<int, std::string> objects = {
      {1, "<< /Type /Catalog /Pages 2 0 R >>"},
      {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
      {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 792 612] /Resources << /Font << /FormBold 13 0 R "
          "/TOVIKREG 9 0 R /TOVIKBOLD 10 0 R >> >> /Contents [5 0 R 6 0 R] /Group 7 0 R >>"},
      {4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 792 612] /Resources << /Font << /FormBold 13 0 R "
          "/TOVIKREG 11 0 R /TOVIKBOLD 12 0 R >> >> /Contents [8 0 R] >>"},
      {5, stream(page1Drawing())},
      {6, stream(page1Title())},
      {7, "<< /Type /Group /S /Transparency /CS /DeviceRGB >>"},
      {8, stream(page2Drawing())},
      {9, font("Helvetica")},
      {10, font("Helvetica-Bold")},
      {11, font("Helvetica")},
      {12, font("Helvetica-Bold")},
      {13, font("Helvetica-Bold")},
  };
  ww::Record objs;
  for (const auto& [n, body] : objects) objs[std::to_string(n)] = ww::encodeBase64(body);
  ww::Record page1{{"resources", "<< /Font << /FormBold 13 0 R /TOVIKREG 9 0 R /TOVIKBOLD 10 0 R >> >>"},
                   {"contents", ww::List{5, 6}},
                   {"group", "7 0 R"}};
  ww::Record page2{{"resources", "<< /Font << /FormBold 13 0 R /TOVIKREG 11 0 R /TOVIKBOLD 12 0 R >> >>"},
                   {"contents", ww::List{8}},
                   {"group", ""}};
  ww::Record bundle{{"description",
                     "Placeholder drawing of the two WH-347 pages (boxes and titles only), made by "
                     "tools/placeholder_bundle; not the official form."},
                    {"max_id", static_cast<std::int64_t>(objects.size())},
                    {"objects", std::move(objs)},
                    {"pages", ww::List{page1, page2}}};
  std::ofstream out(argv[1], std::ios::binary);
  out << ww::encodeJSON(bundle) << "\n";
  out.close();
  if (!out) {
    std::cerr << "cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
