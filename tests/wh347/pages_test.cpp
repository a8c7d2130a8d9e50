/*
 * Checks the two form page builders by reading the texts back out of their PDF content streams. A
 * test prepares a project, a week and worker rows, passes them to vectP1 or vectP2 with a first
 * row and a row count, and gives the resulting commands to shown(). onLine() and find() then pick
 * texts by baseline or by content. Expected baselines are half-points counted down from the top of
 * the 612-point page, while the stream counts points up from the bottom. Page 1 tests with workers
 * take their rows from calculated(); page 2 tests pass hand-made records directly.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "payroll/week.h"
#include "pdf/text.h"
#include "wh347/pages.h"
#include "wh347/support.h"

namespace ww {
namespace {

// One text object of a content stream.
struct Shown {
  bool bold;
  double size, x, y;
  std::string text;
};

// Looks only for text objects, so fills and other operators between them are passed over. Results
// keep the drawing order, and escapes inside a PDF string stay as written.
std::vector<Shown> shown(const std::string& commands) {
  // Each line "BT /F1 7.0 Tf 1 0 0 1 47.5 467.0 Tm (text) Tj ET".
  std::vector<Shown> out;
  std::size_t at = 0;
  while ((at = commands.find("BT /F", at)) != std::string::npos) {
    // The next search starts at this end. If the closing operators are missing, end is npos: the
    // line then runs to the end of the stream and the following find stops the loop.
    const std::size_t end = commands.find(") Tj ET\n", at);
    const std::string line = commands.substr(at, end - at);
    at = end;
    // A text placed without the plain 1 0 0 1 matrix, such as a rotated one, has no x and y that
    // could be compared here, so it is skipped.
    if (line.find(" Tf 1 0 0 1 ") == std::string::npos) continue;
    Shown s;
    // In "BT /F2 8.0 Tf" the font digit is at index 5 and the size starts at 7, where stod reads
    // up to the space.
    s.bold = line[5] == '2';
    s.size = std::stod(line.substr(7));
    // 12 is the length of the searched text, which puts m on the first digit of x.
    const std::size_t m = line.find(" Tf 1 0 0 1 ") + 12;
    std::size_t used = 0;
    // used receives the number of characters x took, so reading y starts right behind it.
    s.x = std::stod(line.substr(m), &used);
    s.y = std::stod(line.substr(m + used));
    // Skips the five characters of " Tm ("; the closing parenthesis was already cut off with the
    // line's end.
    s.text = line.substr(line.find(" Tm (") + 5);
    out.push_back(s);
  }
  return out;
}

// Texts drawn on the baseline y2 (half-points from the top), left to right.
std::vector<std::string> onLine(const std::vector<Shown>& s, int y2) {
  std::vector<Shown> hits;
  for (const Shown& t : s)
    if (std::abs(t.y - (612 - y2 / 2.0)) < 0.01) hits.push_back(t);
  // The stream's order need not be the order of the columns, so the hits are sorted by x before
  // they are compared.
  std::sort(hits.begin(), hits.end(), [](const Shown& a, const Shown& b) { return a.x < b.x; });
  std::vector<std::string> out;
  for (const Shown& t : hits) out.push_back(t.text);
  return out;
}

// Gives the first match in drawing order, or nullptr. The pointer refers into s, so s must outlive
// it and stay unchanged.
const Shown* find(const std::vector<Shown>& s, const std::string& text) {
  for (const Shown& t : s)
    if (t.text == text) return &t;
  return nullptr;
}

// The rows come from the validated result, not from the week passed in. A failed validation is
// reported with its message.
List calculated(const Value& week) {
  auto v = validateWeek(week.get_object());
  EXPECT_TRUE(v) << (v ? "" : v.error().message);
  return listOf(*v, "entries");
}

using Strings = std::vector<std::string>;

// A worker row is 56 half-points high with its main line at 596, so worker i (from 0) has that
// line at 596 + 56 * i. Straight time sits 12 above it and overtime 14 below.
TEST(VectP1, HeaderRowsAndFrame) {
  Value project = test::sampleProject();
  project.get_object()["name"] = "Main Street Bridge";
  const Value week = test::sampleWeek();
  const List rows = calculated(week);
  const officialPage p = vectP1(project, week, rows, 0, rows.size());
  EXPECT_EQ(p.page.background, 1);
  EXPECT_TRUE(p.errors.empty());
  // The q at the start and the Q at the end enclose the page's drawing, so the black fill and
  // stroke set here end with it.
  EXPECT_TRUE(p.page.commands.starts_with(
            "q 0 0 0 rg 0 0 0 RG\nBT /F1 7.0 Tf 1 0 0 1 47.5 467.0 Tm (Main Street Bridge) Tj ET\n"));
  EXPECT_TRUE(p.page.commands.ends_with("BT /F2 8.0 Tf 1 0 0 1 605.0 8.0 Tm (REVIEW COPY) Tj ET\nQ\n"));

  const auto s = shown(p.page.commands);
  // First worker: 8 hours on days 1-5 and 2 overtime hours on day 6.
  EXPECT_EQ(onLine(s, 584), (Strings{"8", "8", "8", "8", "8", "40.00", "32.00"}));
  EXPECT_EQ(onLine(s, 610), (Strings{"2", "2.00", "48.00"}));
  // The amounts must add up: 40 x 32.00 + 2 x 48.00 + 126.00 = 1502.00. The deductions 210.00 +
  // 114.90 + 15.00 make 339.90, which leaves 1162.10.
  EXPECT_EQ(onLine(s, 596), (Strings{"1", "Sample", "Alex", "1001", "J", "Electrician", "168.00", "126.00", "1502.00",
                                     "1502.00", "210.00", "114.90", "15.00", "339.90", "1162.10"}));
  // The apprentice's classification splits; the third worker has no overtime.
  EXPECT_EQ(onLine(s, 590 + 56), (Strings{"Electrician"}));
  EXPECT_EQ(onLine(s, 602 + 56), (Strings{"Apprentice"}));
  // Without overtime the day cells stay blank, but the total 0.00 and the rate are still printed.
  EXPECT_EQ(onLine(s, 610 + 112), (Strings{"0.00", "37.50"}));
  EXPECT_EQ(find(s, "Electrician")->size, 5.5);
  // Rows 4 to 8 stay empty.
  for (int i = 3; i < 8; ++i) EXPECT_TRUE(onLine(s, 596 + 56 * i).empty());
  // Net pay right-aligned in its cell: ends 2 points inside (1432 + 60) / 2.
  const Shown* net = find(s, "1162.10");
  // x is printed with one decimal and can be off by 0.05, hence the tolerance of 0.06.
  EXPECT_NEAR(net->x + helveticaWidth("1162.10", net->size), 746 - 2, 0.06);
}

// The week ends on Saturday, 4 January 2025. Counting six days back crosses a month and a year, so
// the dates must run 29, 30, 31 and then start again at 1.
TEST(VectP1, DayHeader) {
  Value week = test::sampleWeek();
  week.get_object()["ending"] = "2025-01-04";
  const officialPage p = vectP1(test::sampleProject(), week, List{}, 0, 0);
  const auto s = shown(p.page.commands);
  EXPECT_EQ(onLine(s, 465), (Strings{"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}));
  EXPECT_EQ(onLine(s, 492), (Strings{"29", "30", "31", "1", "2", "3", "4"}));
}

TEST(VectP1, RowNumbersClassificationsAndHours) {
  Value week = test::weekOfWorkers(9);
  auto& entries = week.get_object()["entries"].get_array();
  entries[8].get_object()["classification"] = "Electrician Journeyman";
  entries[8].get_object()["day1_st"] = "7.5";
  const List rows = calculated(week);
  // First row 8 and count 1 put the ninth worker into the top row of the page. The printed number
  // must stay 9, since numbering runs on over the pages.
  const officialPage p = vectP1(test::sampleProject(), week, rows, 8, 1);
  const auto s = shown(p.page.commands);
  EXPECT_EQ(onLine(s, 596).front(), "9");
  EXPECT_EQ(onLine(s, 590), (Strings{"Electrician"}));
  EXPECT_EQ(onLine(s, 602), (Strings{"Journeyman"}));
  EXPECT_EQ(find(s, "Journeyman")->size, 5.0);
  // A whole number of hours prints bare, as "8"; a fraction prints with two decimals.
  EXPECT_EQ(onLine(s, 584).front(), "7.50");
  EXPECT_TRUE(onLine(s, 596 + 56).empty());

  // Carpenter stays on the middle line; a long word without a space
  // shrinks on it.
  entries[0].get_object()["classification"] = "Carpenter";
  entries[1].get_object()["classification"] = "Tilesetterfinishing1";
  // The entries were edited after the first validation, so the rows must be calculated again.
  const List rows2 = calculated(week);
  const auto s2 = shown(vectP1(test::sampleProject(), week, rows2, 0, 8).page.commands);
  EXPECT_EQ(find(s2, "Carpenter")->size, 5.5);
  EXPECT_NEAR(find(s2, "Carpenter")->y, 612 - 298, 0.01);
  const Shown* longOne = find(s2, "Tilesetterfinishing1");
  ASSERT_NE(longOne, nullptr);
  EXPECT_LT(longOne->size, 5.5);
  // Shrinking may go down to 4.4 points and no further; the word stays on the second row's main
  // line, (596 + 56) / 2 = 326 points from the top.
  EXPECT_GE(longOne->size, 4.4);
  EXPECT_NEAR(longOne->y, 612 - (596 + 56) / 2.0, 0.01);
}

// The last name has 24 letters where about 19 fit at the smallest size. The page is still built,
// but without the name, and the single error gives row, worker, field and page so that the entry
// can be found.
TEST(VectP1, TooLongValueIsLeftOutAndNamed) {
  Value week = test::sampleWeek();
  week.get_object()["entries"].get_array()[0].get_object()["last_name"] = "Abcdefghijklmnopqrstuvwx";
  const officialPage p = vectP1(test::sampleProject(), week, calculated(week), 0, 3);
  ASSERT_EQ(p.errors.size(), 1u);
  EXPECT_EQ(p.errors[0],
            "Row 1 (Alex Abcdefghijklmnopqrstuvwx): worker last name \"Abcdefghijklmnopqrstuvwx\" is longer than its "
            "cell on page 1 holds (about 19 characters at the smallest size)");
  EXPECT_EQ(p.page.commands.find("Abcdefghijklmnopqrstuvwx"), std::string::npos);
}

// The credit rate is 0, so these rows exercise only the apprentice lines.
Value entry(std::string first, std::string status, std::string program, std::string cls) {
  return Record{{"first_name", first},        {"last_name", "Doe"},   {"status", status},
                {"apprentice_program", program}, {"classification", cls}, {"fringe_credit_rate", "0"}};
}

// No status is set, so the row doesn't count as an apprentice and only the plan and credit parts
// are exercised.
Value planEntry(std::string first, std::string plan, std::string number, std::string rate) {
  return Record{{"first_name", first},           {"last_name", "Doe"},         {"fringe_plan_name", plan},
                {"fringe_plan_type", "Health"},  {"fringe_plan_number", number}, {"fringe_plan_funded", "Funded"},
                {"fringe_credit_rate", rate},    {"classification", "Laborer"}};
}

// Name and title join with one space, and no space may trail when the title is empty. A phone of
// blanks counts as no phone.
TEST(VectP2, HeaderAndContact) {
  const Value project = test::sampleProject();
  struct {
    std::string name, title, phone, header;
    bool rect;
  } cases[] = {
      {"Jordan Placeholder", "", "", "Jordan Placeholder", false},
      {"", "", "  ", "", false},
      {"Jordan", "Owner", "555-0100", "Jordan Owner", true},
  };
  for (const auto& c : cases) {
    Value week = test::sampleWeek();
    auto& w = week.get_object();
    w["certifying_name"] = c.name;
    w["certifying_title"] = c.title;
    w["certifying_phone"] = c.phone;
    const officialPage p = vectP2(project, week, List{}, 0, 0);
    EXPECT_EQ(p.page.background, 2);
    const auto s = shown(p.page.commands);
    const auto line = onLine(s, 177);
    // Two other texts always share this baseline, so the header is the third, and the rightmost.
    EXPECT_EQ(line.size(), c.header.empty() ? 2u : 3u);
    if (!c.header.empty()) {
      EXPECT_EQ(line.back(), c.header);
    }
    const std::string rect = "0.980 0.890 0.831 rg 475.50 58.50 137.00 13.00 re f 0 0 0 rg\n";
    const std::size_t at = p.page.commands.find(rect);
    EXPECT_EQ(at != std::string::npos, c.rect);
    // PDF paints in stream order: a rectangle drawn after the phone number would cover it. The
    // fill also has to return to black, or the text would take the rectangle's color.
    if (c.rect) {
      EXPECT_LT(at, p.page.commands.find("(" + c.phone + ")"));
    }
  }
}

// Lines are made per pair of program and classification, not per worker. The status matches in
// either case, and the "J" row adds no line.
TEST(VectP2, Apprentices) {
  const Value project = test::sampleProject();
  const Value week = test::sampleWeek();
  // Four apprentices of one program and classification: one line.
  List same;
  for (int i = 0; i < 4; ++i) same.push_back(entry("A" + std::to_string(i), i % 2 ? "ra" : "RA", "JATC", "Electrician"));
  same.push_back(entry("J", "J", "Other", "Laborer"));
  officialPage p = vectP2(project, week, same, 0, same.size());
  EXPECT_TRUE(p.errors.empty());
  auto s = shown(p.page.commands);
  EXPECT_EQ(onLine(s, 491), (Strings{"JATC", "Electrician"}));
  EXPECT_TRUE(onLine(s, 514).empty());

  // Four combinations: three lines and the limit message; an empty program
  // still takes a line.
  const List four = {entry("a", "RA", "P1", "C"), entry("b", "RA", "", "C2"), entry("c", "RA", "P3", "C"),
                     entry("d", "RA", "P4", "C")};
  p = vectP2(project, week, four, 0, 4);
  s = shown(p.page.commands);
  EXPECT_EQ(onLine(s, 491), (Strings{"P1", "C"}));
  EXPECT_EQ(onLine(s, 514), (Strings{"C2"}));
  EXPECT_EQ(onLine(s, 537), (Strings{"P3", "C"}));
  // Only the row that brings the fourth pair gets the error; the three before it stay on the page.
  ASSERT_EQ(p.errors.size(), 1u);
  EXPECT_EQ(p.errors[0],
            "Row 4 (d Doe): More than three apprenticeship program/classification combinations on WH-347 page 2; "
            "cannot silently omit additional programs");
}

// A plan is told apart by name and number together: Ann and Di share Fund 1, and Bob's Fund 2
// takes a second column. Di's "$1,000" also shows that a dollar sign and a comma are accepted in a
// rate.
TEST(VectP2, PlansAndCredits) {
  const Value project = test::sampleProject();
  const Value week = test::sampleWeek();
  const List rows = {planEntry("Ann", "Fund", "1", "4.5"), planEntry("Bob", "Fund", "2", "3"),
                     planEntry("Cy", "Zero", "9", "0"), planEntry("Di", "Fund", "1", "$1,000")};
  const officialPage p = vectP2(project, week, rows, 0, rows.size());
  EXPECT_TRUE(p.errors.empty());
  const auto s = shown(p.page.commands);
  EXPECT_EQ(onLine(s, 670), (Strings{"Fund", "Fund"}));  // two plans: same name, other number
  EXPECT_EQ(onLine(s, 716), (Strings{"1", "2"}));
  EXPECT_EQ(onLine(s, 758), (Strings{"Ann Doe", "4.50", "4.50"}));
  EXPECT_EQ(onLine(s, 781), (Strings{"Bob Doe", "3.00", "3.00"}));
  EXPECT_EQ(onLine(s, 804), (Strings{"Cy Doe"}));  // rate 0: name only, no plan
  EXPECT_EQ(onLine(s, 827), (Strings{"Di Doe", "1000.00", "1000.00"}));
  // Bob's credit sits in the second plan column: right edge (582 + 77) / 2 - 2.
  for (const Shown& t : s) {
    // The same figure is printed once in the plan's column and once further right; x below 400
    // picks the first of these.
    if (t.text == "3.00" && t.x < 400) {
      EXPECT_NEAR(t.x + helveticaWidth("3.00", t.size), 329.5 - 2, 0.06);
    }
  }
}

// One-line names sit at 670 and types at 693. In two lines a name moves to 663 and 673, a type to
// 686 and 696. Di repeats Ann's plan, so its texts must appear only once.
TEST(VectP2, LongPlanNamesAndTypesInTwoLines) {
  auto plan = [](std::string first, std::string name, std::string type) {
    Value e = planEntry(std::move(first), std::move(name), "1", "2");
    e.get_object()["fringe_plan_type"] = std::move(type);
    return e;
  };
  const std::string tooLong = "Southwest Regional Council of Carpenters Trust Fund";
  const List rows = {plan("Ann", "Arizona Carpenters Trust", "Health, pension, training"),
                     plan("Bob", tooLong, "Pension"), plan("Cy", tooLong, "Pension"),
                     plan("Di", "Arizona Carpenters Trust", "Health, pension, training")};
  const officialPage p = vectP2(test::sampleProject(), test::sampleWeek(), rows, 0, rows.size());
  const auto s = shown(p.page.commands);
  // Each line 3.5 points above and 1.5 below the one line's baseline.
  EXPECT_EQ(onLine(s, 663), (Strings{"Arizona"}));
  EXPECT_EQ(onLine(s, 673), (Strings{"Carpenters Trust"}));
  EXPECT_EQ(onLine(s, 686), (Strings{"Health, pension,"}));
  EXPECT_EQ(onLine(s, 696), (Strings{"training"}));
  EXPECT_EQ(onLine(s, 693), (Strings{"Pension"}));  // one line holds it
  // The plan Bob and Cy share is each one's to correct.
  const std::string what = "fringe plan name \"" + tooLong +
                           "\" is longer than its cell on page 2 holds in two lines (about 20 characters a line at "
                           "the smallest size)";
  EXPECT_EQ(p.errors, (Strings{"Row 2 (Bob Doe): " + what, "Row 3 (Cy Doe): " + what}));
}

// Plans 0 to 5 fill the six columns. Both workers on the seventh plan get an error, though it is
// the same plan, and the six that fit are still printed.
TEST(VectP2, SeventhPlanIsRecordedPerEntry) {
  List rows;
  for (int i = 0; i < 6; ++i) rows.push_back(planEntry("W" + std::to_string(i), "Plan" + std::to_string(i), "1", "1"));
  rows.push_back(planEntry("X", "Plan6", "1", "1"));
  rows.push_back(planEntry("Y", "Plan6", "1", "1"));
  const officialPage p = vectP2(test::sampleProject(), test::sampleWeek(), rows, 0, 8);
  EXPECT_EQ(p.errors, (Strings{"Row 7 (X Doe): More than six benefit plans in one form block",
                               "Row 8 (Y Doe): More than six benefit plans in one form block"}));
  EXPECT_EQ(onLine(shown(p.page.commands), 670).size(), 6u);
}

}  // namespace
}  // namespace ww
