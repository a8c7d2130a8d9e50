/*
 * Checks the building blocks of PDF output against exact expected bytes or numbers: page
 * operators, string escaping, the Windows-1252 mapping, Helvetica widths, truncation, compressed
 * streams and decimal formatting. A page gathers its operators as text in commands, and text
 * values pass through the escaping on the way. Escaping and measuring must agree on which
 * characters the encoding holds: one outside it is written as a question mark and measured as one
 * em.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <random>
#include <string>

#include "core/record.h"
#include "pdf/compress.h"
#include "pdf/page.h"
#include "pdf/text.h"

namespace ww {
namespace {

TEST(PdfPage, TextOperatorIsExact) {
  // Coordinates and sizes are written with one decimal, rounded from the exact binary value: 0.35
  // is stored slightly below 0.35 and so gives 0.3. Bold selects /F2, otherwise /F1.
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
    // A new page for each case, since commands accumulates everything drawn.
    pdfPage p;
    p.text(c.x, c.y, c.size, c.value, c.bold);
    EXPECT_EQ(p.commands, c.want);
  }
}

TEST(PdfPage, FillRectHeadingAndWatermark) {
  pdfPage p;
  // Colours get three decimals and geometry two: 250 / 255 is 0.98039 and becomes 0.980. The
  // closing 0 0 0 rg sets the fill back to black, or later text would take the rectangle's colour.
  p.fillRect(475.5, 58.5, 137, 13, 250 / 255.0, 227 / 255.0, 212 / 255.0);
  EXPECT_EQ(p.commands, "0.980 0.890 0.831 rg 475.50 58.50 137.00 13.00 re f 0 0 0 rg\n");

  pdfPage h;
  // The band starts at 550 and is 62 high, so it ends at 612, the top edge of the page. The text
  // on it is white, and black is restored afterwards.
  h.heading("Title", "Sub");
  EXPECT_EQ(h.commands,
            "0.075 0.140 0.240 rg 0.00 550.00 792.00 62.00 re f 0 0 0 rg\n"
            "1 1 1 rg\n"
            "BT /F2 17.0 Tf 1 0 0 1 34.0 582.0 Tm (Title) Tj ET\n"
            "BT /F1 9.0 Tf 1 0 0 1 34.0 563.0 Tm (Sub) Tj ET\n"
            "0 0 0 rg\n");

  pdfPage w;
  // q and Q save and restore the graphics state, so neither the pale colour nor the rotation of
  // about 33 degrees reaches what is drawn later.
  w.watermark();
  EXPECT_EQ(w.commands,
            "q 0.91 0.83 0.83 rg 0.84 0.54 -0.54 0.84 237.6 263.2 cm BT /F2 38 Tf 0 0 Td (UNSIGNED REVIEW COPY) Tj "
            "ET Q\n");
  // The default page is US Letter in landscape, 11 by 8.5 inches at 72 points to the inch.
  EXPECT_EQ(w.w, 792);
  EXPECT_EQ(w.h, 612);
  EXPECT_EQ(w.background, 0);
}

TEST(EscapePDF, Table) {
  // The input is a std::string because the last case holds a zero byte, which a plain C string
  // would end at. Literals such as "\xFF" "b" are split because a hex escape would otherwise take
  // in the following letter as a digit.
  struct {
    std::string in, want;
  } cases[] = {
      {"", ""},
      {"A(b)\\c", "A\\(b\\)\\\\c"},
      {"line\nbreak\r!", "line break !"},
      {"tab\there", "tab?here"},
      {" ~", " ~"},
      // WinAnsi codes from 128 up as three octal digits, so the stream stays ASCII.
      {"Jos\xC3\xA9 N\xC3\xBA\xC3\xB1" "ez", "Jos\\351 N\\372\\361ez"},
      {"\xC2\xA0\xC2\xAD\xC3\xBF\xC3\x80", "\\240\\255\\377\\300"},  // nbsp, soft hyphen, ÿ, À
      {"\xE2\x82\xAC", "\\200"},                                      // euro sign
      {"\xC5\x92uvre", "\\214uvre"},                                  // Œ
      {"\xE2\x80\x93\xE2\x80\x94\xE2\x80\x99", "\\226\\227\\222"},    // – — ’
      {"\xC5\xB8\xC5\xBE\xE2\x84\xA2", "\\237\\236\\231"},            // Ÿ ž ™
      {"\x7F", "?"},                                                  // DEL is a control
      {"\xC2\x81\xC2\x90", "??"},                                     // C1 controls, not the 1252 codes
      {"\xC5\x81ukasz", "?ukasz"},                                    // Ł: outside the encoding
      {"\xE6\x9D\x8E", "?"},                                          // 李
      {"a\xFF" "b", "a?b"},                                           // invalid byte
      {"\xE2\x82" "A", "??A"},                                        // cut sequence: one ? per byte
      {"\xEF\xBF\xBD", "?"},                                          // U+FFFD itself
      {std::string("nul\0x", 5), "nul?x"},                            // other controls
  };
  for (const auto& c : cases) EXPECT_EQ(escapePDF(c.in), c.want) << c.in;
}

TEST(EscapePDF, EveryPrintableAsciiCharacterIsItself) {
  for (char c = 32; c < 127; ++c) {
    const std::string s(1, c);
    // Parentheses delimit a PDF string and the backslash starts an escape, so these three alone
    // gain a backslash.
    EXPECT_EQ(escapePDF(s), (c == '(' || c == ')' || c == '\\') ? "\\" + s : s) << c;
  }
}

TEST(WinAnsiCode, CodePage1252) {
  struct {
    // Characters from 0xA0 to 0xFF keep their own number as code, while 0x80 to 0x9F are reached
    // from other code points, such as the euro sign 0x20AC at 0x80. The result is -1 where there
    // is no code.
    char32_t cp;
    int code;
  } cases[] = {{U' ', 32},      {U'~', 126},    {0x7F, -1},     {0x80, -1},     {0x9F, -1},
               {0xA0, 0xA0},    {0xFF, 0xFF},   {0x20AC, 0x80}, {0x201A, 0x82}, {0x0152, 0x8C},
               {0x017D, 0x8E},  {0x2018, 0x91}, {0x2014, 0x97}, {0x0178, 0x9F}, {0x0141, -1},
               {0x00, -1},      {U'\t', -1},    {0xFFFD, -1},   {0x1F600, -1}};
  for (const auto& c : cases) EXPECT_EQ(winAnsiCode(c.cp), c.code) << static_cast<unsigned>(c.cp);
  // Each code from 128 up belongs to exactly one character, and the five
  // codes the code page leaves empty to none.
  int shown = 0;
  // Each comparison adds 0 or 1. The total of 123 is 27 used codes from 0x80 to 0x9F plus the 96
  // from 0xA0 up.
  for (char32_t cp = 0; cp < 0x10000; ++cp) shown += winAnsiCode(cp) >= 128;
  EXPECT_EQ(shown, 128 - 5);
}

TEST(HelveticaWidth, TableAndMeasure) {
  // One width for each code from 32 to 255, so the index is the code minus 32. The size is
  // asserted first because the rows below index the table directly.
  ASSERT_EQ(helveticaWidths.size(), 224u);
  struct {
    char ch;
    double em;
  } rows[] = {{' ', 0.278}, {'0', 0.556}, {'9', 0.556}, {'A', 0.667}, {'W', 0.944}, {'a', 0.556},
              {'i', 0.222}, {'l', 0.222}, {'m', 0.833}, {'@', 1.015}, {'|', 0.26},  {'\'', 0.191},
              {'`', 0.333}, {'~', 0.584}, {'{', 0.334}, {'"', 0.355}};
  for (const auto& r : rows) EXPECT_DOUBLE_EQ(helveticaWidths[r.ch - 32], r.em) << r.ch;

  // Glyphs past ASCII, measured through their UTF-8 text.
  struct {
    const char* text;
    double em;
  } glyphs[] = {{"\xC3\xA9", 0.556},     {"\xC3\x91", 0.722},     {"\xC3\x9F", 0.611},     {"\xE2\x82\xAC", 0.556},
                {"\xE2\x80\x93", 0.556}, {"\xE2\x80\x94", 1.0},   {"\xE2\x80\x99", 0.222}, {"\xC5\x92", 1.0},
                {"\xC5\x93", 0.944},     {"\xC3\x98", 0.778},     {"\xC3\xB8", 0.611},     {"\xC3\x86", 1.0},
                {"\xC3\xA6", 0.889},     {"\xC3\xA7", 0.5},       {"\xC3\xBF", 0.5},       {"\xC3\xBD", 0.5},
                {"\xC2\xA0", 0.278},     {"\xC2\xA9", 0.737},     {"\xC2\xB6", 0.537},     {"\xC2\xBC", 0.834},
                {"\xE2\x80\xA2", 0.35},  {"\xC3\x8D", 0.278},     {"\xC3\x9E", 0.667},     {"\xC3\xB0", 0.556},
                {"\xC5\xA0", 0.667},     {"\xC5\xBD", 0.611},     {"\xE2\x80\xA6", 1.0},   {"\xC2\xAA", 0.37}};
  // At size 1 the measured width is the em value itself.
  for (const auto& g : glyphs) EXPECT_NEAR(helveticaWidth(g.text, 1), g.em, 1e-12) << g.text;

  // Widths add up and scale with the size: W 0.944 plus H 0.722 is 1.666 em, or 16.66 at size 10.
  EXPECT_NEAR(helveticaWidth("WH", 10), 16.66, 1e-9);
  EXPECT_NEAR(helveticaWidth("Jos\xC3\xA9", 10), 10 * (0.5 + 0.556 + 0.5 + 0.556), 1e-9);
  EXPECT_NEAR(helveticaWidth("\xC5\x81", 10), 10, 1e-9);      // Ł: one em outside the encoding
  EXPECT_NEAR(helveticaWidth("\x7F\xC2\x81", 1), 2, 1e-9);    // DEL and a C1 control
  EXPECT_NEAR(helveticaWidth("\xFF\xFE", 1), 2, 1e-9);        // each invalid byte one em
  EXPECT_NEAR(helveticaWidth("Abcdefghijklmnop", 1), 7.892, 1e-9);
  EXPECT_NEAR(helveticaWidth("12345.67", 1), 4.17, 1e-9);
  EXPECT_NEAR(helveticaWidth("Main Street Bridge", 7), 57.967, 1e-9);
  EXPECT_EQ(helveticaWidth("", 12), 0);
}

TEST(Truncate, CountsCodePoints) {
  const std::string s105(105, 'x');
  EXPECT_EQ(truncate(s105, 105), s105);
  const std::string s106(106, 'y');
  // The two dots count towards the limit, so 103 characters are kept and the result is 105 long.
  EXPECT_EQ(truncate(s106, 105), std::string(103, 'y') + "..");
  EXPECT_EQ(truncate(s106, 105).size(), 105u);
  // 6 characters of which 4 are two-byte: kept whole at n 6, cut at n 5.
  const std::string accents = "\xC3\xA9\xC3\xA9" "ab\xC3\xA9\xC3\xA9";
  EXPECT_EQ(truncate(accents, 6), accents);
  // Three characters and two dots make 5. Counting bytes instead could cut a two-byte character in
  // half.
  EXPECT_EQ(truncate(accents, 5), "\xC3\xA9\xC3\xA9" "a..");
}

// Checks the framing of a stream object while taking it apart, and returns the decompressed
// content. The stated length must end exactly at the newline before endstream. The output buffer
// is 1 MiB, so longer content would make uncompress fail.
std::string inflate(std::string_view body, std::size_t& length) {
  const std::string head = "<< /Length ";
  EXPECT_EQ(body.substr(0, head.size()), head);
  // stoul stops at the first character that is no digit, here the space before /Filter.
  length = std::stoul(std::string(body.substr(head.size())));
  const std::string mid = " /Filter /FlateDecode >>\nstream\n";
  const std::size_t dataAt = body.find(mid) + mid.size();
  EXPECT_EQ(body.substr(dataAt + length), "\nendstream");
  std::string out(1 << 20, '\0');
  // Goes in as the buffer's capacity and comes back as the number of bytes written.
  uLongf outLen = out.size();
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &outLen,
                       reinterpret_cast<const Bytef*>(body.data() + dataAt), length),
            Z_OK);
  out.resize(outLen);
  return out;
}

TEST(CompressedContent, RoundTripsAndStatesItsLength) {
  // Empty content must still give a valid stream; the 50000 equal bytes cover one that shrinks a
  // lot.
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

TEST(AppendFixed, WritesWhatFixedWrites) {
  // Whole, half and quarter points take a short way; ties, values in
  // between and large ones must come out as fixed gives them.
  std::string got;
  for (double v : {0.0, -0.0, 34.0, 0.5, -0.5, 0.25, 0.75, -2.5, 0.125, 0.375, 612.0 - 1107 / 2.0, 1e9, 2e9,
                   -1e12, 0.1, 6.85, 7 - 0.15 * 3, 250 / 255.0, 1e-300, 123456.875})
    for (int d = 0; d <= 3; ++d) {
      // appendFixed adds to the string it is given, so the text of the previous round has to go
      // first.
      got.clear();
      appendFixed(got, v, d);
      EXPECT_EQ(got, fixed(v, d)) << v << " with " << d << " decimals";
    }
  // Values near the ties of every kind, of either sign.
  std::mt19937_64 rng(11);
  for (int i = 0; i < 200000; ++i) {
    const int d = static_cast<int>(rng() % 4);
    const double step = std::pow(10.0, -d);
    // An odd multiple of half a step is a tie: with one decimal, 3 * 0.1 / 2 is 0.15, midway
    // between 0.1 and 0.2. Even multiples are whole steps.
    double v = (static_cast<double>(rng() % 2000000) - 1000000) * step / 2;  // on or near a tie
    // The next double upwards, just off the tie, where rounding must no longer treat it as one.
    if (i % 3 == 1) v = std::nextafter(v, 1e300);
    // Shifting by 11 leaves 53 random bits, as many as a double holds. Scaled, they give values
    // from -500000 up to but not including 500000.
    if (i % 3 == 2) v = std::ldexp(static_cast<double>(rng() >> 11), -53) * 1e6 - 5e5;
    got.clear();
    appendFixed(got, v, d);
    // Hexfloat shows the exact bits of a value that decimal output would round, and the assertion
    // stops at the first mismatch.
    ASSERT_EQ(got, fixed(v, d)) << std::hexfloat << v << " with " << d << " decimals";
  }
}

}  // namespace
}  // namespace ww
