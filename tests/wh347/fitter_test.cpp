#include <gtest/gtest.h>

#include "wh347/fitter.h"

namespace ww {
namespace {

using Strings = std::vector<std::string>;

enum Kind { Cell, Number, Center };

struct Placement {
  Kind kind;
  int x2, y2, w2;
  std::string value, context;
  double font, minFont;
  std::string drawn;  // the text line appended, or empty
  std::string error;  // the message recorded, or empty
};

TEST(OfficialFitter, Placements) {
  const Placement cases[] = {
      {Cell, 89, 290, 292, "Main Street Bridge", "project name", 7, 4.7,
       "BT /F1 7.0 Tf 1 0 0 1 47.5 467.0 Tm (Main Street Bridge) Tj ET\n", ""},
      // Seven steps of 0.15 from 6.3 reach just below 5.25, written 5.2.
      {Cell, 128, 596, 94, "Abcdefghijklmnop", "worker last name", 6.3, 4.4,
       "BT /F1 5.2 Tf 1 0 0 1 67.0 314.0 Tm (Abcdefghijklmnop) Tj ET\n", ""},
      {Cell, 128, 596, 94, "Abcdefghijklmnopqrstuvwx", "worker last name", 6.3, 4.4, "",
       "worker last name \"Abcdefghijklmnopqrstuvwx\" is longer than its cell on page 1 holds (about 19 characters "
       "at the smallest size)"},
      // Trimmed first; only spaces is empty, even in a too-narrow cell.
      {Cell, 10, 20, 4, "   ", "narrow", 7, 5, "", ""},
      {Cell, 10, 20, 7, "x", "narrow", 7, 5, "", "Invalid cell width: narrow"},
      {Cell, 10, 20, 100, "  Ann  ", "name", 6, 5, "BT /F1 6.0 Tf 1 0 0 1 8.0 602.0 Tm (Ann) Tj ET\n", ""},
      {Cell, 10, 20, 100, "a\xFF", "name", 6, 5, "", "Invalid Unicode text in name"},
      // Letters of the overlay font's encoding are drawn as their codes.
      {Cell, 10, 20, 100, "Jos\xC3\xA9", "fringe worker name", 6, 5,
       "BT /F1 6.0 Tf 1 0 0 1 8.0 602.0 Tm (Jos\\351) Tj ET\n", ""},
      {Cell, 10, 20, 200, "Zo\xC3\xAB \xC3\x98" "deg\xC3\xA5rd \xE2\x80\x94 \xC5\x92uvre", "name", 6, 5,
       "BT /F1 6.0 Tf 1 0 0 1 8.0 602.0 Tm (Zo\\353 \\330deg\\345rd \\227 \\214uvre) Tj ET\n", ""},
      // Outside it: refused, the message unchanged.
      {Cell, 10, 20, 100, "\xC5\x81ukasz", "fringe worker name", 6, 5, "",
       "fringe worker name contains a character not supported by this review PDF font: \"\xC5\x81ukasz\""},
      {Cell, 10, 20, 100, "\xE6\x9D\x8E\xE5\xA8\x9C", "worker last name", 6, 5, "",
       "worker last name contains a character not supported by this review PDF font: \"\xE6\x9D\x8E\xE5\xA8\x9C\""},
      {Cell, 10, 20, 100, "a\x7F", "name", 6, 5, "",
       "name contains a character not supported by this review PDF font: \"a\\x7f\""},
      {Cell, 10, 20, 100, "a\tb", "name", 6, 5, "",
       "name contains a character not supported by this review PDF font: \"a\\tb\""},
      {Number, 1107, 596, 50, "12345.67", "project gross", 5.9, 4.8,
       "BT /F1 5.2 Tf 1 0 0 1 554.8 314.0 Tm (12345.67) Tj ET\n", ""},
      {Number, 1107, 596, 50, "1234.50", "project gross", 5.9, 4.8,
       "BT /F1 5.9 Tf 1 0 0 1 555.2 314.0 Tm (1234.50) Tj ET\n", ""},
      {Number, 1107, 596, 50, "1234567890.12", "project gross", 5.9, 4.8, "",
       "project gross \"1234567890.12\" is longer than its cell on page 1 holds (about 8 characters at the smallest "
       "size)"},
      {Number, 1107, 596, 50, "1\xE2\x82\xAC", "project gross", 5.9, 4.8,
       "BT /F1 5.9 Tf 1 0 0 1 569.9 314.0 Tm (1\\200) Tj ET\n", ""},
      {Number, 1107, 596, 50, "1\xC5\x81", "project gross", 5.9, 4.8, "", "Unsupported character in project gross"},
      {Number, 1107, 596, 50, "1\xFF", "project gross", 5.9, 4.8, "", "Unsupported character in project gross"},
      {Center, 683, 465, 27, "Mo", "weekday", 4.9, 4.4, "BT /F1 4.9 Tf 1 0 0 1 344.8 379.5 Tm (Mo) Tj ET\n", ""},
      // No character test: Ł counts one em and is written as escapePDF gives it.
      {Center, 683, 465, 27, "\xC5\x81", "weekday", 4.9, 4.4,
       "BT /F1 4.9 Tf 1 0 0 1 345.8 379.5 Tm (?) Tj ET\n", ""},
      {Center, 712, 584, 22, "123456", "daily hours", 5.7, 4.5, "",
       "daily hours \"123456\" is longer than its cell on page 1 holds (about 3 characters at the smallest size)"},
  };
  for (const Placement& c : cases) {
    pdfPage page;
    officialFitter f(page, 1);
    if (c.kind == Cell) f.cell(c.x2, c.y2, c.w2, c.value, c.context, c.font, c.minFont);
    if (c.kind == Number) f.numberCell(c.x2, c.y2, c.w2, c.value, c.context, c.font, c.minFont);
    if (c.kind == Center) f.centerCell(c.x2, c.y2, c.w2, c.value, c.context, c.font, c.minFont);
    EXPECT_EQ(page.commands, c.drawn) << c.value;
    if (c.error.empty()) {
      EXPECT_TRUE(f.errors.empty()) << c.value << ": " << (f.errors.empty() ? "" : f.errors[0]);
    } else {
      ASSERT_EQ(f.errors.size(), 1u) << c.value;
      EXPECT_EQ(f.errors[0], c.error);
    }
  }
}

TEST(OfficialFitter, ExactlyAsWideAsTheCellFits) {
  // "xx" is exactly one em, so at a size equal to the usable width it is
  // exactly as wide as the cell allows: drawn at the starting size. One
  // more "x" at the same start must shrink.
  const int w2 = 30;
  const struct {
    Kind kind;
    double usable;
  } kinds[] = {{Cell, w2 / 2.0 - 5}, {Number, w2 / 2.0 - 3.2}, {Center, w2 / 2.0 - 2}};
  for (const auto& k : kinds) {
    for (const std::string value : {"xx", "xxx"}) {
      pdfPage page;
      officialFitter f(page, 1);
      if (k.kind == Cell) f.cell(0, 0, w2, value, "c", k.usable, 1);
      if (k.kind == Number) f.numberCell(0, 0, w2, value, "c", k.usable, 1);
      if (k.kind == Center) f.centerCell(0, 0, w2, value, "c", k.usable, 1);
      EXPECT_TRUE(f.errors.empty());
      const bool atStart = page.commands.find("/F1 " + fixed(k.usable, 1) + " Tf") != std::string::npos;
      EXPECT_EQ(atStart, value == "xx") << k.kind << " " << value << " " << page.commands;
    }
  }
}

TEST(OfficialFitter, HoursCell) {
  pdfPage page;
  officialFitter f(page, 1);
  f.hoursCell(683, 584, 27, Value("7.5"));
  f.hoursCell(683, 610, 27, Value("0"));
  EXPECT_EQ(page.commands, "BT /F1 5.7 Tf 1 0 0 1 342.7 320.0 Tm (7.50) Tj ET\n");
  EXPECT_TRUE(f.errors.empty());
}

TEST(OfficialFitter, TwoLineCellWritesWhatOneLineCannotHold) {
  // The plan name cell of page 2's first plan column: usable 42.5 points.
  const struct {
    std::string value;
    std::string drawn, error;
  } cases[] = {
      // One line holds it (at 4.2): drawn as cell draws it.
      {"Example Trades Fund", "BT /F1 4.2 Tf 1 0 0 1 188.5 277.0 Tm (Example Trades Fund) Tj ET\n", ""},
      // Too long for one line at 4.1: two lines, the first as full as the
      // size allows, at the largest size at which both hold.
      {"Arizona Carpenters Trust",
       "BT /F1 5.0 Tf 1 0 0 1 188.5 280.5 Tm (Arizona) Tj ET\n"
       "BT /F1 5.0 Tf 1 0 0 1 188.5 275.5 Tm (Carpenters Trust) Tj ET\n",
       ""},
      {"IBEW Local 640   Benefit Trust",
       "BT /F1 5.0 Tf 1 0 0 1 188.5 280.5 Tm (IBEW Local 640) Tj ET\n"
       "BT /F1 5.0 Tf 1 0 0 1 188.5 275.5 Tm (Benefit Trust) Tj ET\n",
       ""},
      // Three steps of 0.15 below 5 before both lines hold.
      {"Laborers Health and Welfare Trust Fund",
       "BT /F1 4.5 Tf 1 0 0 1 188.5 280.5 Tm (Laborers Health and) Tj ET\n"
       "BT /F1 4.5 Tf 1 0 0 1 188.5 275.5 Tm (Welfare Trust Fund) Tj ET\n",
       ""},
      // Neither one line nor two: nothing drawn, the message says so.
      {"Southwest Regional Council of Carpenters Trust Fund", "",
       "fringe plan name \"Southwest Regional Council of Carpenters Trust Fund\" is longer than its cell on page 2 "
       "holds in two lines (about 20 characters a line at the smallest size)"},
      // Lines break only at spaces.
      {"SouthwestRegionalCarpentersTrust", "",
       "fringe plan name \"SouthwestRegionalCarpentersTrust\" is longer than its cell on page 2 holds in two lines "
       "(about 20 characters a line at the smallest size)"},
  };
  for (const auto& c : cases) {
    pdfPage page;
    officialFitter f(page, 2);
    f.twoLineCell(371, 670, 95, c.value, "fringe plan name", 5.7, 4.1);
    EXPECT_EQ(page.commands, c.drawn) << c.value;
    EXPECT_EQ(f.errors, c.error.empty() ? Strings{} : Strings{c.error}) << c.value;
  }
}

TEST(OfficialFitter, AFailureIsEachRowsToCorrect) {
  pdfPage page;
  officialFitter f(page, 1);
  f.cell(128, 596, 94, "Abcdefghijklmnopqrstuvwx", "worker last name", 6.3, 4.4);
  f.rows = {"Row 2 (Ann Lee)", "Row 5 (Bo Ray)"};
  f.cell(10, 20, 100, "\xC5\x81ukasz", "fringe worker name", 6, 5);
  f.rows.clear();
  f.refuse("More than six benefit plans in one form block");
  EXPECT_EQ(f.errors,
            (Strings{"worker last name \"Abcdefghijklmnopqrstuvwx\" is longer than its cell on page 1 holds (about 19 "
                     "characters at the smallest size)",
                     "Row 2 (Ann Lee): fringe worker name contains a character not supported by this review PDF font: "
                     "\"\xC5\x81ukasz\"",
                     "Row 5 (Bo Ray): fringe worker name contains a character not supported by this review PDF font: "
                     "\"\xC5\x81ukasz\"",
                     "More than six benefit plans in one form block"}));
}

TEST(CellFormats, FmtHoursAndMoney2) {
  struct {
    Value in;
    std::string hours, money;
  } cases[] = {
      {Value("0"), "", "0.00"},          {Value("abc"), "", "0.00"},      {Value("0.0000001"), "", "0.00"},
      {Value(""), "", "0.00"},           {Value(), "", "0.00"},           {Value("8.00"), "8", "8.00"},
      {Value("7.5"), "7.50", "7.50"},    {Value("0.25"), "0.25", "0.25"}, {Value("-2"), "-2", "-2.00"},
      {Value("$1,200"), "1200", "1200.00"}, {Value(-5), "-5", "-5.00"},  {Value("2.675"), "2.67", "2.67"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fmtHours(c.in), c.hours) << S(c.in);
    EXPECT_EQ(money2(c.in), c.money) << S(c.in);
  }
}

}  // namespace
}  // namespace ww
