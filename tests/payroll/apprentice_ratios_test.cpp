// Apprenticeship ratios: reading them, the craft of a classification, the
// cleaning check, and the review's count of each day's apprentices.
#include "payroll/apprentice_ratios.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "payroll/readiness.h"
#include "payroll/wage_rates.h"
#include "payroll/week.h"
#include "review_fixture.h"
#include "test_util.h"

namespace ww {
namespace {

using Texts = std::vector<std::string>;

// An accepted text is parsed once and the result is then checked three ways: its stored form, its
// wording and its allowance. A refused text checks only the message, which quotes the input as
// given. The stored form is normalized, so " 1 : 3 " becomes 1:3 and "1:1, THEN 1:3" loses its
// comma and capitals.
TEST(ApprenticeRatios, ReadingAndAllowing) {
  struct Case {
    const char* text;
    const char* stored;  // "" refused
    const char* words;
    std::array<int, 8> allowed;  // beside 0 to 7 journeyworkers
  };
  // Allowances round down: 2:3 beside 2 journeyworkers gives 4/3, so 1. In a two-step ratio the
  // first step applies up to its own number of journeyworkers and the second only to those beyond
  // it. With 2:4 then 1:1, 3 journeyworkers allow 6/4, so 1, and 7 allow 2 + 3 = 5.
  const Case cases[] = {
      {"1:1", "1:1", "1 apprentice per journeyworker", {0, 1, 2, 3, 4, 5, 6, 7}},
      {" 1 : 3 ", "1:3", "1 apprentice per 3 journeyworkers", {0, 0, 0, 1, 1, 1, 2, 2}},
      {"2:3", "2:3", "2 apprentices per 3 journeyworkers", {0, 0, 1, 2, 2, 3, 4, 4}},
      {"1:1 then 1:3", "1:1 then 1:3", "1 apprentice for the first journeyworker, then 1 per 3 more",
       {0, 1, 1, 1, 2, 2, 2, 3}},
      {"1:1, THEN 1:3", "1:1 then 1:3", "1 apprentice for the first journeyworker, then 1 per 3 more",
       {0, 1, 1, 1, 2, 2, 2, 3}},
      {"2:4 then 1:1", "2:4 then 1:1", "2 apprentices for the first 4 journeyworkers, then 1 per additional journeyworker",
       {0, 0, 1, 1, 2, 3, 4, 5}},
      {"1/3", "", "", {}},
      {"0:3", "", "", {}},
      {"1:100", "", "", {}},
      {"1:3:4", "", "", {}},
      {"1.5:3", "", "", {}},
      {"1:1 then", "", "", {}},
      {"1:1 then 1:3 then 1:4", "", "", {}},
      {"", "", "", {}},
  };
  for (const Case& c : cases) {
    auto r = parseRatio(c.text);
    if (!*c.stored) {
      ASSERT_FALSE(r) << c.text;
      EXPECT_EQ(r.error().message, "invalid ratio " + quote(c.text) +
                                       ": write apprentices:journeyworkers, such as 1:3, or a first step and then "
                                       "the rest, such as 1:1 then 1:3 (whole numbers 1 to 99)");
      continue;
    }
    ASSERT_TRUE(r) << c.text;
    EXPECT_EQ(ratioText(*r), c.stored);
    EXPECT_EQ(ratioWords(*r), c.words);
    for (int j = 0; j < 8; ++j) EXPECT_EQ(allowedApprentices(*r, j), c.allowed[static_cast<std::size_t>(j)]) << c.text << " " << j;
  }
}

// craftKey lowercases the text and drops a trailing apprentice word or its short form, together
// with the separator or parentheses around it. The word must stand apart and leave something in
// front, so "Apprentice" and "Carpenterapprentice" stay whole. Other punctuation is kept, as
// "Laborer." shows.
TEST(ApprenticeRatios, TheCraftOfAClassification) {
  const std::pair<const char*, const char*> cases[] = {
      {"Carpenter", "carpenter"},
      {"Carpenter Apprentice", "carpenter"},
      {"CARPENTER  APPRENTICES", "carpenter"},
      {"Carpenter Appr.", "carpenter"},
      {"carpenter appr", "carpenter"},
      {"Carpenter - Apprentice", "carpenter"},
      {"Electrician (Apprentice)", "electrician"},
      {"POWER EQUIPMENT OPERATOR: Crane, apprentice", "power equipment operator: crane"},
      {"Apprentice", "apprentice"},
      {"Carpenterapprentice", "carpenterapprentice"},
      {"Laborer.", "laborer."},
  };
  for (const auto& [classification, craft] : cases) EXPECT_EQ(craftKey(classification), craft) << classification;
}

// The ratios are checked through cleanData on whole records, so a message starts with the
// project's name and counts rows from 1. Duplicates are found by craft and not by spelling:
// "carpenter apprentice" collides with "Carpenter" in row 1.
TEST(ApprenticeRatios, CleaningChecksTheTable) {
  struct Case {
    // JSON text pasted as it is into the project, so a case can also supply something other than a
    // list.
    std::string ratios;
    std::string error;  // "" passes
  };
  const Case cases[] = {
      {R"([{"craft":"Carpenter","ratio":"1:3"},{"craft":"Electrician","ratio":"1:1 then 1:3"}])", ""},
      {R"([])", ""},
      {R"({"craft":"Carpenter"})", "project \"Tower\": apprentice ratios: expected a list"},
      {R"([{"craft":" ","ratio":"1:3"}])", "project \"Tower\": apprentice ratios row 1: craft required"},
      {R"([{"craft":"Carpenter","ratio":"1:3"},{"craft":"Glazier","ratio":"x"}])",
       "project \"Tower\": apprentice ratios row 2: invalid ratio \"x\": write apprentices:journeyworkers, such as "
       "1:3, or a first step and then the rest, such as 1:1 then 1:3 (whole numbers 1 to 99)"},
      {R"([{"craft":"Carpenter","ratio":"1:3"},{"craft":"carpenter apprentice","ratio":"1:1"}])",
       "project \"Tower\": apprentice ratios row 2: \"carpenter apprentice\" has a ratio already in row 1"},
      {R"([7])", "project \"Tower\": apprentice ratios row 1: expected object"},
  };
  for (const Case& c : cases) {
    Record data = test::rec(R"({"projects":[{"id":"p1","name":"Tower","apprentice_ratios":)" + c.ratios +
                            R"(}],"employees":[],"weeks":[]})");
    auto r = cleanData(data);
    EXPECT_EQ(r ? std::string() : r.error().message, c.error) << c.ratios;
  }
  // One row over the limit, as the loop includes kMaxRatioRows itself. The craft names all differ,
  // so the duplicate check cannot be what refuses the table.
  std::string many = "[";
  for (std::size_t i = 0; i <= kMaxRatioRows; ++i)
    many += std::string(i ? "," : "") + R"({"craft":"C)" + std::to_string(i) + R"(","ratio":"1:1"})";
  Record data = test::rec(R"({"projects":[{"id":"p1","name":"Tower","apprentice_ratios":)" + many +
                          R"(]}],"employees":[],"weeks":[]})");
  auto r = cleanData(data);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message, "project \"Tower\": apprentice ratios: at most 500 rows");
}

// A row of the week ending 2026-11-13: name, type, classification, basic
// rate and the straight-time hours of days 1 to 7.
struct Row {
  std::string first, last, status, classification, rate;
  // A day left out is null and becomes "0" in entryOf, while "" is stored as empty text; either
  // way the day has no hours.
  std::array<const char*, 7> st{};
  // Applied last in entryOf, for values the other members cannot express, such as overtime hours
  // or a cash fringe rate.
  test::Changes more = {};
};

// Builds a clean entry from a row; n only serves to give the workers different ids, 1001 for the
// first row. The apprentice fields are filled in for journeyworkers too, so it is the status that
// sets the two apart.
Record entryOf(const Row& r, std::size_t n) {
  Record e = test::cleanEntry({{"first_name", r.first},
                               {"last_name", r.last},
                               {"worker_id", std::to_string(1001 + n)},
                               {"status", r.status},
                               {"classification", r.classification},
                               {"st_rate", r.rate},
                               {"required_basic_rate", "0"},
                               {"apprentice_program", "Carpenters JATC"},
                               {"apprentice_agency", "OA"},
                               {"apprentice_level", "Level 1"}});
  for (int d = 1; d <= 7; ++d) e[dayKey(d, false)] = r.st[static_cast<std::size_t>(d - 1)] ? r.st[static_cast<std::size_t>(d - 1)] : "0";
  test::apply(e, r.more);
  return e;
}

// The review's warnings that the project's ratios add (between the week's
// own and the reminders).
Texts ratioFindings(const std::string& ratios, const std::vector<Row>& rows, const std::string& rates = "") {
  // Reviews the same week twice, without and with the ratios, and returns only the warnings that
  // the ratios add. Both lists are expected to start alike and to end in the same three reminders,
  // so the added ones lie between. If plain has 5 warnings and all has 9, the result is items 2 to
  // 5 of all, counted from 0: four findings.
  List entries;
  for (std::size_t i = 0; i < rows.size(); ++i) entries.push_back(entryOf(rows[i], i));
  const Value week(test::cleanWeek(entries, {{"ending", "2026-11-13"}}));
  Record without = test::cleanProject();
  if (!rates.empty()) without[kRatesKey] = test::rec(R"({"rows":)" + rates + "}");
  // Copied after the rates are set, so the two projects differ in the ratios alone.
  Record with = without;
  // The list is wrapped as member r and taken out again, since test::rec yields a record.
  with[kRatiosKey] = test::rec(R"({"r":)" + ratios + "}").at("r");
  const Texts plain = checkReadiness(Value(without), week).Warnings;
  const Texts all = checkReadiness(Value(with), week).Warnings;
  // Stepping back three from the end needs both lists to hold at least the three reminders.
  EXPECT_EQ(Texts(all.end() - 3, all.end()), test::manualReminders());
  EXPECT_EQ(Texts(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(plain.size() - 3)),
            Texts(plain.begin(), plain.end() - 3));
  return Texts(all.begin() + static_cast<std::ptrdiff_t>(plain.size() - 3), all.end() - 3);
}

// Two journeyworkers every day; one apprentice more each day from Sunday:
// 0 to 4 apprentices (Sa 11/7 to We 11/11), paid 20, 22, 21 and 25.
const std::vector<Row> kCrew = {
    {"Jo", "Park", "J", "Carpenter", "36.56", {"8", "8", "8", "8", "8"}},
    {"Lu", "Chen", "J", "CARPENTER", "36.56", {"8", "8", "8", "8", "8"}},
    {"Ada", "Ames", "RA", "Carpenter Apprentice", "20", {"", "8", "8", "8", "8"}},
    {"Bo", "Bell", "RA", "carpenter", "22", {"", "", "8", "8", "8"}},
    {"Cy", "Cole", "RA", "CARPENTER APPR.", "21", {"", "", "", "8", "8"}},
    {"Di", "Dunn", "RA", "Carpenter - Apprentices", "25", {"", "", "", "", "8"}},
    // Apprentices of a craft without a ratio are not counted.
    {"Ed", "Eng", "RA", "Laborer", "15", {"8", "8", "8", "8", "8"}},
    {"Fe", "Fox", "RA", "Laborer", "15", {"8", "8", "8", "8", "8"}},
};

// Builds the expected warning for kCrew, which is why Carpenter and 2 journeyworkers are fixed in
// the text. No rate or shortfall appears, as the cases using it pass no wage rates.
std::string dayFinding(const char* day, int apprentices, const char* ratio, int allows, const char* beyond) {
  // The entries in beyond are separated by semicolons, so their count is one more than the
  // semicolons: two apprentices give one semicolon and n = 2. An empty text would still give 1, so
  // beyond needs at least one entry.
  const int n = static_cast<int>(std::count(beyond, beyond + std::strlen(beyond), ';')) + 1;
  return std::string(day) + ", Carpenter: " + std::to_string(apprentices) +
         (apprentices == 1 ? " apprentice" : " apprentices") + " worked beside 2 journeyworkers; the ratio " + ratio +
         " allows " + std::to_string(allows) + ". Hours of an apprentice beyond the ratio are owed the journeyworker rate: " +
         beyond + (n == 1 ? ". Counted beyond the ratio: the apprentice with the lowest basic rate that day."
                         : ". Counted beyond the ratio: the " + std::to_string(n) +
                               " apprentices with the lowest basic rates that day.");
}

// The same crew is reviewed under each ratio, and a day gets a finding only when it has more
// apprentices than allowed. Beside 2 journeyworkers 1:3 allows 0, 1:1 allows 2 and 2:1 allows 4,
// so 2:1 finds nothing even on Wednesday. Those beyond the ratio are listed from the lowest basic
// rate up, so the one paid 21 comes before the one paid 22 despite the later row. A ratio for a
// craft nobody in the crew works finds nothing.
TEST(ApprenticeRatios, DaysWithNoneToFourApprentices) {
  struct Case {
    const char* ratios;
    Texts findings;
  };
  const Case cases[] = {
      {R"([{"craft":"Carpenter","ratio":"1:3"}])",
       {dayFinding("Su 11/8", 1, "1:3", 0, "Ada Ames 8.00 h"),
        dayFinding("Mo 11/9", 2, "1:3", 0, "Ada Ames 8.00 h; Bo Bell 8.00 h"),
        dayFinding("Tu 11/10", 3, "1:3", 0, "Ada Ames 8.00 h; Cy Cole 8.00 h; Bo Bell 8.00 h"),
        dayFinding("We 11/11", 4, "1:3", 0, "Ada Ames 8.00 h; Cy Cole 8.00 h; Bo Bell 8.00 h; Di Dunn 8.00 h")}},
      {R"([{"craft":"Carpenter","ratio":"1:1"}])",
       {dayFinding("Tu 11/10", 3, "1:1", 2, "Ada Ames 8.00 h"),
        dayFinding("We 11/11", 4, "1:1", 2, "Ada Ames 8.00 h; Cy Cole 8.00 h")}},
      {R"([{"craft":"Carpenter","ratio":"1:1 then 1:3"}])",
       {dayFinding("Mo 11/9", 2, "1:1 then 1:3", 1, "Ada Ames 8.00 h"),
        dayFinding("Tu 11/10", 3, "1:1 then 1:3", 1, "Ada Ames 8.00 h; Cy Cole 8.00 h"),
        dayFinding("We 11/11", 4, "1:1 then 1:3", 1, "Ada Ames 8.00 h; Cy Cole 8.00 h; Bo Bell 8.00 h")}},
      {R"([{"craft":"Carpenter","ratio":"2:1"}])", {}},
      {R"([{"craft":"Electrician","ratio":"1:3"}])", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ratioFindings(c.ratios, kCrew), c.findings) << c.ratios;
  }
}

TEST(ApprenticeRatios, WhatTheHoursBeyondTheRatioAreShort) {
  // The journeyworker rate from the wage rates: 8 h x (36.56 + 15.16 -
  // (24.26 + 15.16)) = $98.40; the other apprentice, paid more, is within
  // the ratio.
  const std::vector<Row> harbor = {
      {"Ana", "Lopez", "J", "Carpenter", "36.56", {"", "", "", "", "8"}},
      {"Cy", "Ode", "J", "Carpenter", "36.56", {"", "", "", "", "8"}},
      {"Di", "Fay", "J", "Carpenter", "36.56", {"", "", "", "", "8"}},
      {"Ben", "Ito", "RA", "Carpenter Apprentice", "24.26", {"", "", "", "", "8"}, {{"cash_fringe_rate", "15.16"}}},
      {"Eva", "Moe", "RA", "Carpenter Apprentice", "30", {"", "", "", "", "8"}, {{"cash_fringe_rate", "15.16"}}},
  };
  // The 3 journeyworkers allow 1 of the 2 apprentices, so just the lower paid one is beyond. The
  // fringe is equal on both sides and cancels, leaving 8 x $12.30 = $98.40.
  EXPECT_EQ(ratioFindings(R"([{"craft":"Carpenter","ratio":"1:3"}])", harbor,
                          R"([{"classification":"CARPENTER","basic":"36.56","fringe":"15.16"}])"),
            Texts{"We 11/11, Carpenter: 2 apprentices worked beside 3 journeyworkers; the ratio 1:3 allows 1. Hours of "
                  "an apprentice beyond the ratio are owed the journeyworker rate $36.56 + $15.16: Ben Ito 8.00 h, "
                  "$98.40 short. Counted beyond the ratio: the apprentice with the lowest basic rate that day."});

  // WD electrician $40.00 + $15.00, apprentices at 60% ($24.00) with the
  // full fringe: 8 straight-time hours short 8 x $16.00 = $128.00; 2 hours
  // of overtime at $36.00 more, each short 40 + 15 + 20 - (36 + 15) = $24.00.
  const std::vector<Row> site = {
      {"Al", "Ng", "J", "Electrician", "40", {"8"}},
      {"Bea", "Orr", "J", "Electrician", "40", {"8"}},
      {"Cal", "Poe", "J", "Electrician", "40", {"8"}},
      {"Dee", "Quinn", "RA", "Electrician Apprentice", "24", {"8"},
       {{"cash_fringe_rate", "15"}, {"ot_rate", "36"}, {"day1_ot", "2"}}},
      {"Eli", "Ruiz", "RA", "Electrician Apprentice", "24", {"8"}, {{"cash_fringe_rate", "15"}}},
  };
  // Straight time and overtime of the day are summed in one figure: 8 + 2 = 10.00 hours, and
  // $128.00 + 2 x $24.00 = $176.00 short.
  EXPECT_EQ(ratioFindings(R"([{"craft":"Electrician","ratio":"1:3"}])", site,
                          R"([{"classification":"ELECTRICIAN","basic":"40.00","fringe":"15.00"}])"),
            Texts{"Sa 11/7, Electrician: 2 apprentices worked beside 3 journeyworkers; the ratio 1:3 allows 1. Hours "
                  "of an apprentice beyond the ratio are owed the journeyworker rate $40.00 + $15.00: Dee Quinn 10.00 "
                  "h, $176.00 short. Counted beyond the ratio: the apprentice with the lowest basic rate that day."});
  // Without Dee's overtime the first of the equal rates in row order.
  std::vector<Row> straight = site;
  // Replaces the whole set of changes, which drops the overtime rate and hours; the cash fringe is
  // given again to keep the shortage at $16.00 an hour.
  straight[3].more = {{"cash_fringe_rate", "15"}};
  EXPECT_EQ(ratioFindings(R"([{"craft":"Electrician","ratio":"1:3"}])", straight,
                          R"([{"classification":"ELECTRICIAN","basic":"40.00","fringe":"15.00"}])"),
            Texts{"Sa 11/7, Electrician: 2 apprentices worked beside 3 journeyworkers; the ratio 1:3 allows 1. Hours "
                  "of an apprentice beyond the ratio are owed the journeyworker rate $40.00 + $15.00: Dee Quinn 8.00 "
                  "h, $128.00 short. Counted beyond the ratio: the apprentice with the lowest basic rate that day."});
}

}  // namespace
}  // namespace ww
