/*
 * Checks how findings are wrapped into lines and how the internal review pages lay those lines
 * out. Each finding that isn't blank ends with an empty line, and that line counts when pages are
 * filled: 18 lines go on a page, 18 points apart, from y 426 down to 120. Headings and the closing
 * part are compared as exact stream text, so a changed font size, coordinate or drawing order
 * there fails the test.
 */
#include <gtest/gtest.h>

#include "wh347/pages.h"
#include "wh347/support.h"

namespace ww {
namespace {

using Strings = std::vector<std::string>;

// Runs of spaces, tabs and line breaks become one space, and findings of nothing else are dropped.
// If none is left, the one fixed sentence stands without an empty line after it. A word over the
// limit starts on a line of its own, even behind a short "REVIEW:", and is cut into full pieces:
// 250 = 119 + 119 + 12.
TEST(AuditWrappedLines, Table) {
  const std::string w250(250, 'w');
  const std::string words = "alpha beta gamma delta epsilon zeta eta theta iota kappa";  // 56 bytes
  struct {
    Strings findings;
    int limit;
    Strings want;
  } cases[] = {
      {{}, 119, {"No automated findings. Independent verification of actual compliance is required."}},
      {{"  ", "\t\n"}, 119, {"No automated findings. Independent verification of actual compliance is required."}},
      {{w250}, 119, {w250.substr(0, 119), w250.substr(119, 119), w250.substr(238), ""}},
      {{"REVIEW: " + w250}, 119, {"REVIEW:", w250.substr(0, 119), w250.substr(119, 119), w250.substr(238), ""}},
      {{"  one   two\tthree ", "four"}, 119, {"one two three", "", "four", ""}},
      // A limit below 24 is raised to 24.
      {{words}, 10, {"alpha beta gamma delta", "epsilon zeta eta theta", "iota kappa", ""}},
      // Exactly at the limit joins; one byte over breaks.
      {{"abcdefghijk abcdefghijkl"}, 24, {"abcdefghijk abcdefghijkl", ""}},
      {{"abcdefghijk abcdefghijklm"}, 24, {"abcdefghijk", "abcdefghijklm", ""}},
      // Cut at bytes, even inside a character.
      {{std::string(23, 'x') + "\xC3\xA9" + std::string(10, 'z')}, 24,
       {std::string(23, 'x') + "\xC3", "\xA9" + std::string(10, 'z'), ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(auditWrappedLines(c.findings, c.limit), c.want);
  // A word longer than the limit followed by ordinary ones: no line may pass 119 bytes, wherever
  // the breaks fall.
  for (const auto& line : auditWrappedLines({std::string(500, 'q') + " " + words + " " + words}, 119))
    EXPECT_LE(line.size(), 119u);
}

TEST(VectorAuditPages, LayoutAndPaging) {
  Value project = test::sampleProject();
  // The name is too long for its heading and is cut to 103 letters and two dots, so the line has 9
  // + 103 + 2 = 114 characters.
  project.get_object()["name"] = std::string(110, 'P');
  const Value week = test::sampleWeek();
  // Eight one-line findings and one of two lines: 19 lines, two pages.
  Strings warnings;
  // Each of these takes two lines, its text and an empty one, which makes 16. The long finding
  // adds three.
  for (int i = 0; i < 8; ++i) warnings.push_back("warning " + std::to_string(i));
  std::string longOne;
  // Ten words of five letters and ten of six make 129 characters with their spaces. "REVIEW: "
  // brings that to 137, which needs a second line.
  for (int i = 0; i < 20; ++i) longOne += "word" + std::to_string(i) + " ";
  warnings.push_back(longOne);
  const auto pages = vectorAuditPages(project, week, 4, {}, warnings);
  ASSERT_EQ(pages.size(), 2u);
  const std::string& first = pages[0].commands;
  EXPECT_EQ(pages[0].background, 0);
  // The white text must come after the dark bar, and the fill returns to black for the lines
  // below. Consecutive findings are 36 points apart, 426 to 390, because of the empty line between
  // them.
  EXPECT_TRUE(first.starts_with(
      "0.075 0.140 0.240 rg 0.00 550.00 792.00 62.00 re f 0 0 0 rg\n1 1 1 rg\n"
      "BT /F2 17.0 Tf 1 0 0 1 34.0 582.0 Tm (WAGEWRIGHT - INTERNAL REVIEW) Tj ET\n"
      "BT /F1 9.0 Tf 1 0 0 1 34.0 563.0 Tm (All findings, page 1 of 2 | Not part of WH-347 or a federal "
      "certification) Tj ET\n0 0 0 rg\n"
      "BT /F2 9.0 Tf 1 0 0 1 35.0 517.0 Tm (Project: " +
      std::string(103, 'P') +
      "..) Tj ET\n"
      "BT /F1 9.0 Tf 1 0 0 1 35.0 500.0 Tm (Week ending: 2026-10-23   Payroll #: 1) Tj ET\n"
      "BT /F1 9.0 Tf 1 0 0 1 35.0 483.0 Tm (Official WH-347 form pages prepared: 4) Tj ET\n"
      "BT /F1 8.0 Tf 1 0 0 1 35.0 466.0 Tm (Check source payroll, contract wage determination, apprentices, fringe "
      "credits and deductions.) Tj ET\n"
      "BT /F1 8.0 Tf 1 0 0 1 35.0 450.0 Tm (No certification selections or signatures were applied by this "
      "software.) Tj ET\n"
      "BT /F1 8.3 Tf 1 0 0 1 35.0 426.0 Tm (REVIEW: warning 0) Tj ET\n"
      "BT /F1 8.3 Tf 1 0 0 1 35.0 390.0 Tm (REVIEW: warning 1) Tj ET\n"))
      << first;
  // The large mark is the last thing drawn, so it lies over the findings. Its matrix turns it by
  // about 33 degrees, and q and Q keep that turn and its color to itself.
  EXPECT_TRUE(first.ends_with(
      "BT /F2 8.0 Tf 1 0 0 1 35.0 52.0 Tm (REVIEW COPY. A contractor must verify and sign the official Statement of "
      "Compliance.) Tj ET\n"
      "q 0.91 0.83 0.83 rg 0.84 0.54 -0.54 0.84 237.6 263.2 cm BT /F2 38 Tf 0 0 Td (UNSIGNED REVIEW COPY) Tj ET Q\n"));
  // The 17th and 18th lines are the long finding's two lines (y 138, 120);
  // the 19th, its blank line, is alone on page 2 and draws nothing.
  EXPECT_NE(first.find("35.0 138.0 Tm (REVIEW: word0"), std::string::npos);
  EXPECT_NE(first.find("35.0 120.0 Tm (word"), std::string::npos);
  EXPECT_NE(pages[1].commands.find("(All findings, page 2 of 2 |"), std::string::npos);
  EXPECT_EQ(pages[1].commands.find("Tm (REVIEW: "), std::string::npos);
  EXPECT_EQ(pages[1].commands.find("426.0 Tm"), std::string::npos);
}

TEST(VectorAuditPages, ErrorsBeforeWarnings) {
  const auto pages = vectorAuditPages(test::sampleProject(), test::sampleWeek(), 2, {"e1"}, {"w1"});
  ASSERT_EQ(pages.size(), 1u);
  const std::string& c = pages[0].commands;
  EXPECT_LT(c.find("426.0 Tm (ERROR: e1)"), c.find("390.0 Tm (REVIEW: w1)"));
  // Needed besides the comparison above: a missing warning would give npos, the largest value, and
  // the order check would pass without it.
  EXPECT_NE(c.find("390.0 Tm (REVIEW: w1)"), std::string::npos);
}

}  // namespace
}  // namespace ww
