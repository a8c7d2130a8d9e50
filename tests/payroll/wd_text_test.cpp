/*
 * Checks how parseWdText turns the text of a wage determination into rate rows, header fields,
 * notes and a list of lines it could not read. Two fixture documents are compared row by row,
 * while wd() and block() build small ones around a single rule. rowText flattens a row to one
 * string, so a whole result can be compared at once. The expected line numbers rest on the fixed
 * header that wd() puts ahead of the blocks. Text that yields no rate row, or exceeds the limits
 * on size, rows or unread lines, is refused as a whole.
 */
#include "payroll/wd_text.h"
#include "payroll/wage_rates.h"
#include "support/wd_fixture.h"

#include <gtest/gtest.h>


namespace ww {
namespace {

std::string fixture(std::string_view name) { return ww::test::wdFixture(name); }

// One row as "mark id date | name | basic | fringe [**] [FN]".
std::string rowText(const WdRow& r) {
  // Only the presence of a footnote shows, as FN; its text is checked in tests of its own.
  return r.mark + r.rateId + " " + r.rateDate + " | " + r.classification + " | " + r.basic + " | " + r.fringe +
         (r.belowMinimum ? " **" : "") + (r.footnote.empty() ? "" : " FN");
}

std::vector<std::string> rowTexts(const WdText& wd) {
  std::vector<std::string> out;
  for (const WdRow& r : wd.rows) out.push_back(rowText(r));
  return out;
}

// Kept in document order, which other checks rely on: the mod6 comparison replaces index 5, the
// ironworker, and the line check reads index 13, the pipelayer.
const std::vector<std::string> kMod7 = {
    "BRAZ0003-001 07/01/2023 | BRICKLAYER | 32.74 | 9.52",
    "CARP1912-001 07/01/2024 | CARPENTER | 34.94 | 14.93",
    "ELEC0640-002 07/01/2024 | ELECTRICIAN | 36.56 | 15.16",
    "ENGI0428-016 06/01/2023 | POWER EQUIPMENT OPERATOR: Bulldozer | 31.69 | 13.52",
    "ENGI0428-016 06/01/2023 | POWER EQUIPMENT OPERATOR: Crane | 36.04 | 13.52",
    "IRON0075-012 08/01/2024 | IRONWORKER | 33.00 | 18.91",
    "*PLUM0469-010 07/01/2024 | PIPEFITTER | 48.40 | 15.75",
    "*PLUM0469-010 07/01/2024 | PLUMBER | 48.40 | 19.50",
    "SHEE0359-001 07/01/2024 | SHEET METAL WORKER | 46.81 | 19.52",
    "*SUAZ2019-002 06/12/2023 | CEMENT MASON/CONCRETE FINISHER | 22.41 | 0.00",
    "*SUAZ2019-002 06/12/2023 | DRYWALL HANGER | 20.02 | 0.00",
    "*SUAZ2019-002 06/12/2023 | LABORER:  Common or General | 17.95 | 3.97",
    "*SUAZ2019-002 06/12/2023 | LABORER:  Mason Tender - Cement/Concrete | 18.11 | 3.64",
    "*SUAZ2019-002 06/12/2023 | LABORER:  Pipelayer | 16.77 | 1.05 **",
    "*SUAZ2019-002 06/12/2023 | OPERATOR: Backhoe/Excavator/Trackhoe | 24.61 | 3.42",
    "*SUAZ2019-002 06/12/2023 | OPERATOR:  Loader | 17.53 | 5.08",
    "*SUAZ2019-002 06/12/2023 | OPERATOR:  Roller | 23.62 | 6.44",
    "*SUAZ2019-002 06/12/2023 | PAINTER | 19.85 | 3.54",
    "*SUAZ2019-002 06/12/2023 | TILE SETTER | 21.50 | 0.00",
};

TEST(WdText, RealModificationsGiveTheirTables) {
  auto mod7 = parseWdText(fixture("AZ20240039-mod7.txt"));
  ASSERT_TRUE(mod7) << mod7.error().message;
  EXPECT_EQ(mod7->decision, "AZ20240039");
  EXPECT_EQ(mod7->date, "09/06/2024");
  EXPECT_EQ(mod7->superseded, "AZ20230039");
  EXPECT_EQ(mod7->state, "Arizona");
  EXPECT_EQ(mod7->constructionType, "Building");
  EXPECT_EQ(mod7->counties, "Maricopa County in Arizona.");
  EXPECT_EQ(mod7->scope,
            "BUILDING CONSTRUCTION PROJECTS (does not include single family homes or apartments up to and "
            "including 4 stories).");
  EXPECT_EQ(mod7->modification, "7");
  EXPECT_EQ(mod7->modificationDate, "09/06/2024");
  EXPECT_EQ(rowTexts(*mod7), kMod7);
  // The rows alone would not show a rate line that was passed over; the empty list does, because
  // lines that fit no rule are put there.
  EXPECT_EQ(mod7->unread, std::vector<std::string>{});
  ASSERT_EQ(mod7->notes.size(), 1u);
  EXPECT_EQ(mod7->notes[0],
            "WELDERS - Receive rate prescribed for craft performing operation to which welding is incidental.");
  EXPECT_EQ(mod7->rows[13].line, 129);

  auto mod6 = parseWdText(fixture("AZ20240039-mod6.txt"));
  ASSERT_TRUE(mod6) << mod6.error().message;
  EXPECT_EQ(mod6->modification, "6");
  EXPECT_EQ(mod6->date, "08/30/2024");
  std::vector<std::string> want = kMod7;
  want[5] = "IRON0075-012 10/01/2023 | IRONWORKER | 32.00 | 18.91";
  EXPECT_EQ(rowTexts(*mod6), want);
  EXPECT_EQ(mod6->unread, std::vector<std::string>{});
}

// A WD around `blocks`: header, modification table, the blocks, the end of
// the rate section and the legend with its look-alike identifiers.
std::string wd(std::string_view blocks, bool endRule = true) {
  std::string s =
      "General Decision Number: ZZ20250001 02/07/2025\n\nState: Nowhere\n\nConstruction Types: Heavy\n\n"
      "Counties: Alpha, Beta and\nGamma Counties in Nowhere.\n\nHEAVY CONSTRUCTION PROJECTS\n\n"
      "Note: box with $17.75 per hour\n|  least $17.75 per hour (or  |\n\n"
      "Modification Number     Publication Date\n          0              01/03/2025\n"
      "          1              02/07/2025\n\n";
  s += blocks;
  // Without the rule the legend follows the blocks directly, and its own text has to end the rate
  // section.
  if (endRule) s += "\n================================================================\n";
  // The legend has identifiers with dates, and the appeals line has leader dots and amounts like a
  // rate row. Reading on past the end of the section would let them into the result.
  s += "\n** Workers in this classification may be entitled ($17.75)\n\n"
       "PLUM0198-005 07/01/2014. PLUM is an abbreviation\n"
       " SULA2012-007 5/13/2014\nUAVG-OH-0010\n08/29/2014\n"
       "----------------------------------------------------------------\n"
       "*  Appeals text $ 12.00 ....$ 1.00 2.00\n          END OF GENERAL DECISI";
  return s;
}

constexpr std::string_view kHead = "\n                                  Rates          Fringes\n\n";
constexpr std::string_view kDashes = "----------------------------------------------------------------\n";

// rows must end in a newline, because the closing dashes are appended straight after it and would
// otherwise join the last rate line.
std::string block(std::string_view idLine, std::string_view rows) {
  return std::string(idLine) + "\n" + std::string(kHead) + std::string(rows) + std::string(kDashes);
}

// A line without a rate is held until a rate line completes it. If that line is not indented, the
// pieces are joined with a blank into one wrapped name. Over indented rows the held text is a
// heading, put before each of them with a colon unless it already ends in one, as in "LABORERS:
// GROUP 1". The next unindented name ends the heading.
TEST(WdText, FragmentRules) {
  struct Case {
    std::string name;
    std::string text;
    // A ** after the basic rate or after the fringe sets the same flag. Amounts lose their
    // thousands comma, so $ 1,104.50 reads 1104.50, and a fringe of 0 stays "0". FN appears on
    // every row of a block that has a footnote and on none of the next block.
    std::vector<std::string> rows;
    // Lines of the rate section that fit no rule, with their line numbers. Text after a block's
    // last rate is both kept as a footnote and listed here, unless a FOOTNOTE heading introduces
    // it. The WELDERS paragraph is expected text and is not listed.
    std::vector<std::string> unread;
  };
  // A percentage in a fringe is taken on the basic rate and added to the fixed part: 3% of 41.20
  // is 1.236, plus 14.54 gives 15.776; 4.5% of 50.00 is 2.25, plus 4.35 gives 6.60. Letters after
  // the fringe refer to footnotes and stay out of the amount.
  const Case cases[] = {
      {"wrapped name over three lines",
       wd(block(" GLAZ0001-002 06/01/2024",
                "GLAZIER - CURTAIN WALL AND   \nSTOREFRONT SYSTEMS (Field\n"
                "Glazing Only)....................$ 38.15            17.40\n")),
       {"GLAZ0001-002 06/01/2024 | GLAZIER - CURTAIN WALL AND STOREFRONT SYSTEMS (Field Glazing Only) | 38.15 | "
        "17.40"},
       {}},
      {"wrapped heading over indented sub-rows in text order",
       wd(block(" BOIL0004-001 01/01/2025",
                "BOILERMAKER\n(Field Erection)\n     100 ft and over.............$ 44.10            21.30\n"
                "     25 ft and under.............$ 39.80            21.30\n"
                "     26 to 99 ft.................$ 41.95            21.30\n"
                "MILLWRIGHT.......................$ 41.20           21.875\n")),
       {"BOIL0004-001 01/01/2025 | BOILERMAKER (Field Erection): 100 ft and over | 44.10 | 21.30",
        "BOIL0004-001 01/01/2025 | BOILERMAKER (Field Erection): 25 ft and under | 39.80 | 21.30",
        "BOIL0004-001 01/01/2025 | BOILERMAKER (Field Erection): 26 to 99 ft | 41.95 | 21.30",
        "BOIL0004-001 01/01/2025 | MILLWRIGHT | 41.20 | 21.875"},
       {}},
      {"two headings, a wrapped sub-row, and a heading ending in a colon",
       wd(block(" LABO0002-003 01/01/2025",
                "LABORERS:\n     GROUP 1.....................$ 30.00            20.00\n"
                "     GROUP 2 - Pipelayers and\n     tunnel workers..............$ 31.50            20.00\n"
                "TRUCK DRIVER\n     Dump........................$ 28.00            19.00\n")),
       {"LABO0002-003 01/01/2025 | LABORERS: GROUP 1 | 30.00 | 20.00",
        "LABO0002-003 01/01/2025 | LABORERS: GROUP 2 - Pipelayers and tunnel workers | 31.50 | 20.00",
        "LABO0002-003 01/01/2025 | TRUCK DRIVER: Dump | 28.00 | 19.00"},
       {}},
      {"survey block with blank separators, a short leader, ** and no star",
       wd(block("*  SUZZ2023-004 11/20/2023",
                "CEMENT MASON/CONCRETE FINISHER...$ 22.41             0.00\n  \n"
                "LABORER:  Mason Tender -   \nCement/Concrete..................$ 18.11             3.64\n  \n"
                "LABORER:  Pipelayer..............$ 16.77 **          1.05\n  \n"
                "OPERATOR:    \nBackhoe..........................$ 9.75**            0\n") +
          block("SAZZ2024-001 5/3/2024", "ROOFER $ 1,104.50 12.00\n")),
       {"*SUZZ2023-004 11/20/2023 | CEMENT MASON/CONCRETE FINISHER | 22.41 | 0.00",
        "*SUZZ2023-004 11/20/2023 | LABORER:  Mason Tender - Cement/Concrete | 18.11 | 3.64",
        "*SUZZ2023-004 11/20/2023 | LABORER:  Pipelayer | 16.77 | 1.05 **",
        "*SUZZ2023-004 11/20/2023 | OPERATOR: Backhoe | 9.75 | 0 **",
        "SAZZ2024-001 5/3/2024 | ROOFER | 1104.50 | 12.00"},
       {}},
      {"fringe formulas worked out on the basic rate, footnote letters after the fringe",
       wd(block("#ELEC0001-001 06/01/2024",
                "ELECTRICIAN......................$ 41.20         3%+14.54\n"
                "LINEMAN..........................$ 50.00       4.35+4.5% a\n"
                "TECHNICIAN.......................$ 30.00   6.5%  b,c\n"
                "TRACER...........................$ 20.00   1.00 + 10%  (a) **\n")),
       {"#ELEC0001-001 06/01/2024 | ELECTRICIAN | 41.20 | 15.776",
        "#ELEC0001-001 06/01/2024 | LINEMAN | 50.00 | 6.60",
        "#ELEC0001-001 06/01/2024 | TECHNICIAN | 30.00 | 1.95",
        "#ELEC0001-001 06/01/2024 | TRACER | 20.00 | 3.00 **"},
       {}},
      {"a footnote block is kept on every row of its block only",
       wd(block(" MILL0002-001 04/01/2024",
                "MILLWRIGHT.......................$ 41.20            22.45\n"
                "MILLWRIGHT FOREMAN...............$ 43.20            22.45\n\nFOOTNOTE:\n"
                "  a.Shift work: 10% of the basic rate for hours worked on a\n  second or third shift.\n"
                "  b. Travel allowance of 18.00 per day beyond 60 miles.\n\n") +
          block(" PAIN0086-001 07/01/2024", "PAINTER..........................$ 30.00            10.00\n")),
       {"MILL0002-001 04/01/2024 | MILLWRIGHT | 41.20 | 22.45 FN",
        "MILL0002-001 04/01/2024 | MILLWRIGHT FOREMAN | 43.20 | 22.45 FN",
        "PAIN0086-001 07/01/2024 | PAINTER | 30.00 | 10.00"},
       {}},
      {"lines that fit no rule are reported; the rows around them are kept",
       wd(block(" CARP0001-001 06/01/2024",
                "CARPENTER........................$ 34.94            14.93\n"
                "DIVER............................$ per day        100.00\n"
                "b. Travel allowance of $18.00 per day\n"
                "PILEDRIVER.......................$ 35.00            14.93\n"
                "CARPENTER CLASSIFICATIONS: includes form work\n") +
          "Stray text between blocks\n\nWELDERS - Receive rate prescribed for craft performing\n"
          "operation to which welding is incidental.\n"),
       {"CARP0001-001 06/01/2024 | CARPENTER | 34.94 | 14.93 FN",
        "CARP0001-001 06/01/2024 | PILEDRIVER | 35.00 | 14.93 FN"},
       {"line 24: DIVER............................$ per day        100.00",
        "line 25: b. Travel allowance of $18.00 per day",
        "line 27: text after the last rate of CARP0001-001, kept as its footnote: CARPENTER CLASSIFICATIONS: "
        "includes form work",
        "line 29: Stray text between blocks"}},
      {"no end rule: the boilerplate after the blocks still ends the rate section",
       wd(block(" IRON0075-012 08/01/2024", "IRONWORKER.......................$ 33.00            18.91\n"), false),
       {"IRON0075-012 08/01/2024 | IRONWORKER | 33.00 | 18.91"},
       {}},
  };
  for (const Case& c : cases) {
    auto r = parseWdText(c.text);
    ASSERT_TRUE(r) << c.name << ": " << r.error().message;
    EXPECT_EQ(rowTexts(*r), c.rows) << c.name;
    EXPECT_EQ(r->unread, c.unread) << c.name;
    EXPECT_EQ(r->decision, "ZZ20250001") << c.name;
    // The modification table lists 0 and then 1, and the last line is the one taken.
    EXPECT_EQ(r->modification, "1") << c.name;
    EXPECT_EQ(r->counties, "Alpha, Beta and Gamma Counties in Nowhere.") << c.name;
    EXPECT_EQ(r->constructionType, "Heavy") << c.name;
  }
}

TEST(WdText, FootnoteTextAndFringeAsPrinted) {
  // The first item starts on the heading's own line and wraps. The heading is dropped, a wrapped
  // line is joined with a blank, and a new letter starts a new line in the stored text.
  auto r = parseWdText(wd(block(" MILL0002-001 04/01/2024",
                                "MILLWRIGHT.......................$ 41.20         3%+14.54\n\nFOOTNOTES: "
                                "a.Shift work: 10% of\n  the basic rate.\n  b. Travel: 18.00 per day.\n")));
  ASSERT_TRUE(r) << r.error().message;
  ASSERT_EQ(r->rows.size(), 1u);
  EXPECT_EQ(r->rows[0].footnote, "a.Shift work: 10% of the basic rate.\nb. Travel: 18.00 per day.");
  // The formula survives here as printed, while the rows' fringe holds the amount worked out from
  // it.
  EXPECT_EQ(r->rows[0].fringeText, "3%+14.54");
}

TEST(WdText, QuotingLineEndsAndOddBytes) {
  // The whole document is one quoted cell, as CSV writes it, with the quotes inside it doubled:
  // ""Brush"" must come back as "Brush".
  std::string quoted = "\"" + wd(block(" PAIN0086-001 07/01/2024",
                                       "PAINTER (\"\"Brush\"\")..............$ 30.00            10.00\n"
                                       "GLAZIER \x93Storefront\x94 \xFF.....$ 31.00            11.00\n")) +
                       "\"\n";
  std::string crlf;
  for (char c : quoted) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // All three forms must give the same rows. In the last one the byte order mark stands before the
  // opening quote, so the quote is not the first byte.
  for (const std::string& text : {quoted, crlf, "\xEF\xBB\xBF" + crlf}) {
    auto r = parseWdText(text);
    ASSERT_TRUE(r) << r.error().message;
    ASSERT_EQ(r->rows.size(), 2u);
    EXPECT_EQ(r->rows[0].classification, "PAINTER (\"Brush\")");
    // Windows-1252 curly quotes; a byte that is no character reads as U+00FF.
    EXPECT_EQ(r->rows[1].classification, "GLAZIER \u201CStorefront\u201D \u00FF");
    EXPECT_EQ(r->decision, "ZZ20250001");
  }
}

TEST(WdText, Refusals) {
  EXPECT_EQ(parseWdText("").error().message, "no wage determination rate rows found");
  // The legend alone (outside any rate section) gives no blocks.
  EXPECT_EQ(parseWdText(wd("")).error().message, "no wage determination rate rows found");
  EXPECT_EQ(parseWdText(std::string(kMaxWdBytes + 1, 'x')).error().message,
            "wage determination text exceeds safe size");
  EXPECT_TRUE(looksLikeWdText(fixture("AZ20240039-mod6.txt")));
  // A rates worksheet in CSV form also holds classifications and amounts but must not be taken for
  // a wage determination.
  EXPECT_FALSE(looksLikeWdText("classification,basic,fringe\nCARPENTER,34.94,14.93\n"));
}

TEST(WdText, NamesLongerThanAnEntrysClassificationAreNotRead) {
  // The lengths sit around the limit of 160: 100 + a blank + 59 = 160, and one more W makes 161.
  // "GROUP: " + 154 is 161 too, and three heading lines of 59 with two blanks make 179.
  const std::string w99(99, 'W'), w100(100, 'W'), w59(59, 'W'), h(59, 'H'), sub(154, 'S');
  std::string e160, e161;
  // This letter takes two bytes in UTF-8, so 160 of them are 320 bytes, and a limit on bytes would
  // refuse the name.
  for (int i = 0; i < 160; ++i) e160 += "\u00E9";
  e161 = e160 + "\u00E9";
  const std::string rate = "....$ 10.00 1.00\n";
  struct Case {
    std::string name;
    std::string rows;  // the block's rows, from line 23
    std::vector<std::string> want;
    std::vector<std::string> unread;
  };
  // TAIL after a refused name shows that reading goes on. A refused heading takes its indented
  // rows with it, each listed apart, even one without a name, until the unindented TAIL ends it.
  // Names are shown cut to 160 characters, so "GROUP: " leaves 153 for the sub-row; a line that is
  // no rate is cut to 4,000, here "$ " and 3,998 more.
  const Case cases[] = {
      {"a wrapped name of 160 characters is read", w100 + "\n" + w59 + rate,
       {"ZZZZ0001-001 01/01/2025 | " + w100 + " " + w59 + " | 10.00 | 1.00"}, {}},
      {"a wrapped name of 161 characters is not", w100 + "\n" + w59 + "W" + rate + "TAIL" + rate,
       {"ZZZZ0001-001 01/01/2025 | TAIL | 10.00 | 1.00"},
       {"lines 23-24: classification longer than 160 characters, not read: " + w100 + " " + w59 + "..."}},
      {"characters are counted, not bytes", e160 + rate + e161 + rate,
       {"ZZZZ0001-001 01/01/2025 | " + e160 + " | 10.00 | 1.00"},
       {"line 24: classification longer than 160 characters, not read: " + e160 + "..."}},
      {"a heading longer than 160 characters is reported once, its rows each",
       h + "\n" + h + "\n" + h + "\n     Bulldozer" + rate + "     Crane" + rate + "     " + rate + "TAIL" + rate,
       {"ZZZZ0001-001 01/01/2025 | TAIL | 10.00 | 1.00"},
       {"lines 23-25: heading longer than 160 characters, not read: " + h + " " + h + " " + h.substr(0, 40) + "...",
        "line 26: rate under the heading of lines 23-25, not read: Bulldozer",
        "line 27: rate under the heading of lines 23-25, not read: Crane",
        "line 28: rate under the heading of lines 23-25, not read"}},
      {"a short heading and a long sub-row", "GROUP\n     " + sub + rate + "     Short" + rate,
       {"ZZZZ0001-001 01/01/2025 | GROUP: Short | 10.00 | 1.00"},
       {"lines 23-24: classification longer than 160 characters, not read: GROUP: " + sub.substr(0, 153) + "..."}},
      {"a line that is no rate is shown cut to 4,000 characters", "$ " + std::string(5000, 'x') + "\nTAIL" + rate,
       {"ZZZZ0001-001 01/01/2025 | TAIL | 10.00 | 1.00"},
       {"line 23: $ " + std::string(3998, 'x') + "..."}},
  };
  for (const Case& c : cases) {
    auto r = parseWdText(wd(block(" ZZZZ0001-001 01/01/2025", c.rows)));
    ASSERT_TRUE(r) << c.name << ": " << r.error().message;
    EXPECT_EQ(rowTexts(*r), c.want) << c.name;
    EXPECT_EQ(r->unread, c.unread) << c.name;
  }
}

// Both limits are inclusive, and going past either refuses the whole text, so a caller does not
// get a shortened table that looks complete.
TEST(WdText, ReadingStopsPastTheBoundsOfRowsAndOfLinesNotRead) {
  auto repeated = [](std::string_view line, std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += line;
    return s;
  };
  struct Case {
    std::string rows;
    // For a refused text these are 0 and are not compared.
    std::size_t rowsRead, unread;
    std::string error;  // "" when the text is read
  };
  // "A$1" has no fringe and still reads as a rate, while "$" alone does not and counts as unread.
  // The unread cases begin with one rate because a text without any would be refused for that
  // instead.
  const Case cases[] = {
      {repeated("A$1\n", kMaxRateRows), kMaxRateRows, 0, ""},
      {repeated("A$1\n", kMaxRateRows + 1), 0, 0, "wage rates: at most 2000 rows"},
      {"A$1\n" + repeated("$\n", kMaxUnreadLines), 1, kMaxUnreadLines, ""},
      {"A$1\n" + repeated("$\n", kMaxUnreadLines + 1), 0, 0,
       "wage determination text: more than 10000 lines not read as rates"},
  };
  for (const Case& c : cases) {
    auto r = parseWdText(wd(block(" ZZZZ0001-001 01/01/2025", c.rows)));
    if (!c.error.empty()) {
      ASSERT_FALSE(r) << c.error;
      EXPECT_EQ(r.error().message, c.error);
      continue;
    }
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(r->rows.size(), c.rowsRead);
    EXPECT_EQ(r->unread.size(), c.unread);
  }
}

TEST(WdText, ABlocksFootnoteIsHeldOnce) {
  auto r = parseWdText(wd(block(" MILL0002-001 04/01/2024",
                                "MILLWRIGHT.......................$ 41.20            22.45\n"
                                "FOREMAN..........................$ 43.20            22.45\n"
                                "FOOTNOTE:\n  a. " + std::string(3000, 'f') + "\n")));
  ASSERT_TRUE(r) << r.error().message;
  ASSERT_EQ(r->rows.size(), 2u);
  // Views leave data() pointing at the stored text; string copies made here would have addresses
  // of their own.
  const std::string_view a = r->rows[0].footnote, b = r->rows[1].footnote;
  EXPECT_EQ(a, "a. " + std::string(3000, 'f'));
  // Equal text is not enough: both rows must point at the same characters. With a copy for each
  // row, a long footnote would be multiplied by the number of rows in its block.
  EXPECT_EQ(a.data(), b.data());
}

}  // namespace
}  // namespace ww
