#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "pdf/compress.h"
#include "pdf/page.h"
#include "pdf/text.h"

namespace ww {
namespace {

TEST(PdfPage, TextOperatorIsExact) {
  struct Case {
    double x, y, size;
    std::string value;
    bool bold;
    std::string want;
  } cases[] = {
      {34, 550, 17, "Hello", true, "BT /F2 17.0 Tf 1 0 0 1 34.0 550.0 Tm (Hello) Tj ET\n"},
      {47.5, 467, 7, "Main Street Bridge", false, "BT /F1 7.0 Tf 1 0 0 1 47.5 467.0 Tm (Main Street Bridge) Tj ET\n"},
      {1, 2, 8.3, "a(b)", false, "BT /F1 8.3 Tf 1 0 0 1 1.0 2.0 Tm (a\\(b\\)) Tj ET\n"},
      // 7 - 0.15 lies just below 6.85; 0.25 is halfway and goes to the even digit.
      {0.25, 0.35, 7 - 0.15, "x", false, "BT /F1 6.8 Tf 1 0 0 1 0.2 0.3 Tm (x) Tj ET\n"},
      {554.82, 314, 5.9 - 0.1 * 7, "", false, "BT /F1 5.2 Tf 1 0 0 1 554.8 314.0 Tm () Tj ET\n"},
  };
  for (const Case& c : cases) {
    pdfPage p;
    p.text(c.x, c.y, c.size, c.value, c.bold);
    EXPECT_EQ(p.commands, c.want);
  }
}

TEST(PdfPage, FillRectHeadingAndWatermark) {
  pdfPage p;
  p.fillRect(475.5, 58.5, 137, 13, 250 / 255.0, 227 / 255.0, 212 / 255.0);
  EXPECT_EQ(p.commands, "0.980 0.890 0.831 rg 475.50 58.50 137.00 13.00 re f 0 0 0 rg\n");

  pdfPage h;
  h.heading("Title", "Sub");
  EXPECT_EQ(h.commands,
            "0.075 0.140 0.240 rg 0.00 550.00 792.00 62.00 re f 0 0 0 rg\n"
            "1 1 1 rg\n"
            "BT /F2 17.0 Tf 1 0 0 1 34.0 582.0 Tm (Title) Tj ET\n"
            "BT /F1 9.0 Tf 1 0 0 1 34.0 563.0 Tm (Sub) Tj ET\n"
            "0 0 0 rg\n");

  pdfPage w;
  w.watermark();
  EXPECT_EQ(w.commands,
            "q 0.91 0.83 0.83 rg 0.84 0.54 -0.54 0.84 237.6 263.2 cm BT /F2 38 Tf 0 0 Td (UNSIGNED REVIEW COPY) Tj "
            "ET Q\n");
  EXPECT_EQ(w.w, 792);
  EXPECT_EQ(w.h, 612);
  EXPECT_EQ(w.background, 0);
}

TEST(EscapePDF, Table) {
  struct {
    std::string in, want;
  } cases[] = {
      {"", ""},
      {"A(b)\\c", "A\\(b\\)\\\\c"},
      {"line\nbreak\r!", "line break !"},
      {"tab\there", "tab?here"},
      {"\xC3\xA9", "\xC3\xA9"},             // é stays as its two UTF-8 bytes
      {"\x7F", "\x7F"},                     // DEL as one byte
      {"\xC3\xBF", "\xC3\xBF"},             // U+00FF
      {"\xE2\x82\xAC", "?"},                // euro sign, above 255
      {"a\xFF" "b", "a?b"},                 // invalid byte
      {"\xE2\x82" "A", "??A"},              // cut sequence: one ? per byte
      {"\xEF\xBF\xBD", "?"},                // U+FFFD itself
      {std::string("nul\0x", 5), "nul?x"},  // other controls
  };
  for (const auto& c : cases) EXPECT_EQ(escapePDF(c.in), c.want) << c.in;
}

TEST(HelveticaWidth, TableAndMeasure) {
  ASSERT_EQ(helveticaWidths.size(), 95u);
  struct {
    char ch;
    double em;
  } rows[] = {{' ', 0.278}, {'0', 0.556}, {'9', 0.556}, {'A', 0.667}, {'W', 0.944}, {'a', 0.556},
              {'i', 0.222}, {'l', 0.222}, {'m', 0.833}, {'@', 1.015}, {'|', 0.26},  {'\'', 0.191},
              {'`', 0.333}, {'~', 0.584}, {'{', 0.334}, {'"', 0.355}};
  for (const auto& r : rows) EXPECT_DOUBLE_EQ(helveticaWidths[r.ch - 32], r.em) << r.ch;

  EXPECT_NEAR(helveticaWidth("WH", 10), 16.66, 1e-9);
  EXPECT_NEAR(helveticaWidth("\xC3\xA9", 10), 10, 1e-9);  // one em outside ASCII
  EXPECT_NEAR(helveticaWidth("\xFF\xFE", 1), 2, 1e-9);    // each invalid byte one em
  EXPECT_NEAR(helveticaWidth("Abcdefghijklmnop", 1), 7.892, 1e-9);
  EXPECT_NEAR(helveticaWidth("12345.67", 1), 4.17, 1e-9);
  EXPECT_NEAR(helveticaWidth("Main Street Bridge", 7), 57.967, 1e-9);
  EXPECT_EQ(helveticaWidth("", 12), 0);
}

TEST(Truncate, CountsCodePoints) {
  const std::string s105(105, 'x');
  EXPECT_EQ(truncate(s105, 105), s105);
  const std::string s106(106, 'y');
  EXPECT_EQ(truncate(s106, 105), std::string(103, 'y') + "..");
  EXPECT_EQ(truncate(s106, 105).size(), 105u);
  // 6 characters of which 4 are two-byte: kept whole at n 6, cut at n 5.
  const std::string accents = "\xC3\xA9\xC3\xA9" "ab\xC3\xA9\xC3\xA9";
  EXPECT_EQ(truncate(accents, 6), accents);
  EXPECT_EQ(truncate(accents, 5), "\xC3\xA9\xC3\xA9" "a..");
}

std::string inflate(std::string_view body, std::size_t& length) {
  const std::string head = "<< /Length ";
  EXPECT_EQ(body.substr(0, head.size()), head);
  length = std::stoul(std::string(body.substr(head.size())));
  const std::string mid = " /Filter /FlateDecode >>\nstream\n";
  const std::size_t dataAt = body.find(mid) + mid.size();
  EXPECT_EQ(body.substr(dataAt + length), "\nendstream");
  std::string out(1 << 20, '\0');
  uLongf outLen = out.size();
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &outLen,
                       reinterpret_cast<const Bytef*>(body.data() + dataAt), length),
            Z_OK);
  out.resize(outLen);
  return out;
}

TEST(CompressedContent, RoundTripsAndStatesItsLength) {
  for (std::string content : {std::string(), std::string("BT /F1 7.0 Tf (x) Tj ET\n"), std::string(50000, 'q')}) {
    const std::string body = compressedContent(content);
    std::size_t length = 0;
    EXPECT_EQ(inflate(body, length), content);
    // zlib framing: two-byte header with the default-level flags.
    const std::size_t at = body.find("stream\n") + 7;
    EXPECT_EQ(static_cast<unsigned char>(body[at]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(body[at + 1]), 0x9C);
  }
}

}  // namespace
}  // namespace ww
