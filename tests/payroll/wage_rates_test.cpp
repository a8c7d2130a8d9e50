/*
 * Follows a project's wage rate table through its uses: filling the required rates of an entry,
 * adding findings to the review of a week, being checked when stored data is cleaned, and being
 * built from wage determination text or a worksheet and compared with an earlier table. The table
 * sits in the project record under kRatesKey. tableProject supplies the rows that the filling and
 * review tests look up by classification, so changing a rate there changes the expected values in
 * both.
 */
#include "payroll/wage_rates.h"

#include <gtest/gtest.h>


#include "payroll/readiness.h"
#include "payroll/week.h"
#include "test_util.h"
#include "support/wd_fixture.h"

namespace ww {
namespace {

using test::rec;

std::string fixture(std::string_view name) { return ww::test::wdFixture(name); }

Value projectWith(const Record& table) {
  Record p = rec(R"({"id":"p1","name":"Tower"})");
  p[kRatesKey] = table;
  return p;
}

// The rows are chosen for the cases that look them up. The two glaziers differ only in case and a
// trailing blank, so a lookup finds both and cannot choose. The millwright has a three-decimal
// fringe and a footnote, and the pipelayer has a below-minimum mark without a footnote of its own.
Value tableProject() {
  Record t;
  List rows;
  rows.emplace_back(manualRateRow("ELECTRICIAN", "36.56", "15.16"));
  rows.emplace_back(manualRateRow("LABORER:  Common or General", "17.95", "3.97"));
  Record glazierUnion = manualRateRow("GLAZIER", "38.15", "17.40");
  glazierUnion["rate_id"] = "GLAZ0001-002";
  Record glazierSurvey = manualRateRow("Glazier ", "22.00", "4.00");
  glazierSurvey["rate_id"] = "SUZZ2023-004";
  rows.emplace_back(std::move(glazierUnion));
  rows.emplace_back(std::move(glazierSurvey));
  Record millwright = manualRateRow("MILLWRIGHT", "41.20", "21.875");
  millwright["rate_id"] = "MILL0002-001";
  millwright["footnote"] = "a. Shift work: 10% of the basic rate.";
  rows.emplace_back(std::move(millwright));
  Record pipelayer = manualRateRow("LABORER:  Pipelayer", "16.77", "1.05");
  pipelayer["rate_id"] = "SUZZ2023-004";
  pipelayer["below_minimum"] = "**";
  rows.emplace_back(std::move(pipelayer));
  t["rows"] = std::move(rows);
  return projectWith(t);
}

// The two boxes are filled separately, and a box counts as empty when it is blank or zero. An
// apprentice's percentage scales the basic rate alone: 36.56 x 60% = 21.936, written as 21.94,
// while the fringe stays 15.16. Without a percentage neither box is filled.
TEST(WageRates, Filling) {
  struct Case {
    std::string name;
    std::string entry;  // JSON
    std::string basic, fringe;
  };
  const Case cases[] = {
      {"journeyworker, empty boxes", R"({"classification":"ELECTRICIAN","status":"J"})", "36.56", "15.16"},
      {"case and blank runs ignored", R"({"classification":" laborer: common   or general","status":"J",
        "required_basic_rate":"0","required_fringe_rate":"0.00"})", "17.95", "3.97"},
      {"3-decimal fringe kept exact", R"({"classification":"Millwright","required_fringe_rate":""})", "41.20",
       "21.875"},
      {"apprentice at 60%, half up to the cent", R"({"classification":"ELECTRICIAN","status":"RA",
        "apprentice_level":"Level 2 - 60%"})", "21.94", "15.16"},
      {"apprentice without a percentage is left as it is", R"({"classification":"ELECTRICIAN","status":"RA",
        "apprentice_level":"Level 2"})", "", ""},
      {"typed rates are never overwritten", R"({"classification":"ELECTRICIAN","required_basic_rate":"$40.00",
        "required_fringe_rate":"0"})", "$40.00", "15.16"},
      {"no match", R"({"classification":"CARPENTER"})", "", ""},
      {"two rows differing only in case and blanks: not filled", R"({"classification":"glazier"})", "", ""},
  };
  const Value project = tableProject();
  for (const Case& c : cases) {
    Record e = rec(c.entry);
    fillRequiredRates(e, project);
    EXPECT_EQ(get(e, "required_basic_rate"), c.basic) << c.name;
    EXPECT_EQ(get(e, "required_fringe_rate"), c.fringe) << c.name;
  }
  // Without a table nothing is touched, not even an absent key.
  Record e = rec(R"({"classification":"ELECTRICIAN"})");
  EXPECT_FALSE(fillRequiredRates(e, rec(R"({"id":"p1","name":"Tower"})")));
  EXPECT_FALSE(e.contains("required_basic_rate"));
  EXPECT_EQ(apprenticePercent("Step 3 (72.5 %)"), 72.5);
  // A negative result stands for no usable percentage, either because the text has no percent sign
  // or because the figure is over 100.
  EXPECT_LT(apprenticePercent("Level 2"), 0);
  EXPECT_LT(apprenticePercent("120%"), 0);
}

// Ana's rates equal the table's and give no finding; each of the other five rows gives one. Ed has
// no required rates, so his only finding is the footnote. The classifications of Di and Fe differ
// from the table's in case or blanks and must still match.
std::string weekJSON() {
  std::string row = R"("worker_id":"1","status":"J","st_rate":"40","day1_st":"8")";
  return R"({"id":"w1","project_id":"p1","ending":"2025-01-04","payroll_no":"1","entries":[
    {"first_name":"Ana","last_name":"Ruiz","classification":"ELECTRICIAN","required_basic_rate":"36.56",
     "required_fringe_rate":"15.16",)" + row + R"(},
    {"first_name":"Bo","last_name":"Lee","classification":"Carpenter","required_basic_rate":"30",)" + row + R"(},
    {"first_name":"Cy","last_name":"Ode","classification":"GLAZIER","required_basic_rate":"30",)" + row + R"(},
    {"first_name":"Di","last_name":"Fay","classification":"electrician","required_basic_rate":"36",
     "required_fringe_rate":"15.16",)" + row + R"(},
    {"first_name":"Ed","last_name":"Moe","classification":"MILLWRIGHT",)" + row + R"(},
    {"first_name":"Fe","last_name":"Nix","classification":"LABORER: Pipelayer","required_basic_rate":"16.77",
     "required_fringe_rate":"1.05",)" + row + R"(}]})";
}

TEST(WageRates, ReviewFindingsAfterTheWeeksOwnBeforeManual) {
  const Value week = rec(weekJSON());
  const Value project = tableProject();
  const std::vector<std::string> want = {
      "Row 2 (Bo Lee): classification \"Carpenter\" is not on the project's wage determination; work outside the "
      "wage determination's classifications needs an approved conformance request before it is paid",
      "Row 3 (Cy Ode): classification \"GLAZIER\" matches 2 wage determination rows (GLAZIER (GLAZ0001-002), "
      "Glazier (SUZZ2023-004)); required rates not filled: choose the applicable rate and enter it",
      "Row 4 (Di Fay): entered required rates $36.00 basic + $15.16 fringe differ from the wage determination's "
      "$36.56 + $15.16 for ELECTRICIAN",
      "Row 5 (Ed Moe): see the wage determination's footnote for MILLWRIGHT (MILL0002-001): a. Shift work: 10% of "
      "the basic rate.",
      "Row 6 (Fe Nix): see the wage determination's footnote for LABORER:  Pipelayer (SUZZ2023-004): ** the rate "
      "is below the Executive Order minimum wage, which may apply instead",
  };
  EXPECT_EQ(rateTableFindings(project, week), want);

  PayrollReadiness with = checkReadiness(project, week);
  // The same project id and name without a table, so a difference between the two reviews can only
  // come from the table.
  PayrollReadiness without = checkReadiness(rec(R"({"id":"p1","name":"Tower"})"), week);
  // The same review plus the table's findings just before the three reminders.
  ASSERT_EQ(with.Warnings.size(), without.Warnings.size() + want.size());
  // Relies on the review without a table ending in three reminders; the table's findings go in
  // ahead of them.
  std::vector<std::string> expected(without.Warnings.begin(), without.Warnings.end() - 3);
  expected.insert(expected.end(), want.begin(), want.end());
  expected.insert(expected.end(), without.Warnings.end() - 3, without.Warnings.end());
  EXPECT_EQ(with.Warnings, expected);
  // The table adds warnings only, so a week that departs from it gains no errors.
  EXPECT_EQ(with.Errors, without.Errors);
}

TEST(WageRates, CleaningChecksTheTable) {
  struct Case {
    std::string rows;
    std::string error;  // "" passes
  };
  // An empty amount and an empty list pass. A refusal names the project, the row counted from 1
  // where one is at fault, and the column for a bad amount.
  const Case cases[] = {
      {R"([{"classification":"A","basic":"$1,234.50","fringe":""}])", ""},
      {R"([])", ""},
      {R"([{"classification":"A","basic":"1","fringe":"2"},{"classification":" ","basic":"1","fringe":"2"}])",
       "project \"Tower\": wage rates row 2: classification required"},
      {R"([{"classification":"A","basic":"abc","fringe":"2"}])",
       "project \"Tower\": wage rates row 1: basic: invalid amount \"abc\""},
      {R"([{"classification":"A","basic":"1","fringe":"-2"}])",
       "project \"Tower\": wage rates row 1: fringe: amount out of range \"-2\""},
      {R"([{"classification":"A","basic":"10000000001","fringe":"0"}])",
       "project \"Tower\": wage rates row 1: basic: amount out of range \"10000000001\""},
      {R"("x")", "project \"Tower\": wage rates: rows must be a list"},
  };
  for (const Case& c : cases) {
    Record data = rec(R"({"projects":[{"id":"p1","name":"Tower","wage_rates":{"rows":)" + c.rows +
                      R"(}}],"employees":[],"weeks":[]})");
    auto r = cleanData(data);
    EXPECT_EQ(r ? std::string() : r.error().message, c.error) << c.rows;
  }
  std::string many = "[";
  // The <= makes one row more than kMaxRateRows, each valid by itself, so the count alone is what
  // fails.
  for (std::size_t i = 0; i <= kMaxRateRows; ++i)
    many += std::string(i ? "," : "") + R"({"classification":"A","basic":"1","fringe":"1"})";
  Record data = rec(R"({"projects":[{"id":"p1","name":"Tower","wage_rates":{"rows":)" + many +
                    R"(]}}],"employees":[],"weeks":[]})");
  auto r = cleanData(data);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message, "project \"Tower\": wage rates: at most 2000 rows");
}

TEST(WageRates, NewModificationChangesOneBlock) {
  auto mod6 = parseWdText(fixture("AZ20240039-mod6.txt"));
  auto mod7 = parseWdText(fixture("AZ20240039-mod7.txt"));
  ASSERT_TRUE(mod6 && mod7);
  const Value t6 = rateTableFromWd(*mod6, "mod6.txt"), t7 = rateTableFromWd(*mod7, "mod7.txt");
  // Rows are paired across the two tables and the line lists just the fields that moved: the
  // fringe stayed at 18.91 and is not mentioned.
  EXPECT_EQ(rateTableChanges(t6, t7),
            std::vector<std::string>{"changed: IRONWORKER (IRON0075-012): basic 32.00 -> 33.00; date 10/01/2023 -> "
                                     "08/01/2024"});
  EXPECT_EQ(rateTableChanges(t7, t7), std::vector<std::string>{});
  // An empty Value stands for no table, so all 19 rows of the newer one count as added; with the
  // arguments swapped they count as removed.
  auto fromNothing = rateTableChanges(Value(), t7);
  ASSERT_EQ(fromNothing.size(), 19u);
  EXPECT_EQ(fromNothing[0], "added: BRICKLAYER  basic 32.74  fringe 9.52  (BRAZ0003-001 07/01/2023)");
  EXPECT_EQ(rateTableChanges(t7, Value()).back(),
            "removed: TILE SETTER  basic 21.50  fringe 0.00  (SUAZ2019-002 06/12/2023)");
  EXPECT_TRUE(checkRateTable(t7));
  EXPECT_EQ(get(t7, "decision"), "AZ20240039");
  EXPECT_EQ(get(t7, "modification"), "7");
  EXPECT_EQ(get(t7, "published"), "09/06/2024");
}

TEST(WageRates, WorksheetTables) {
  // Columns are found by header name in any case and order, the unknown "note" is ignored and the
  // blank row is skipped. Amounts stay as typed, "$36.56" included.
  Grid grid = {{"Fringe", "CLASSIFICATION", "Basic", "note"},
               {"15.16", "ELECTRICIAN", "$36.56", "x"},
               {"", "", "", ""},
               {"0", "LABORER", "17.95"}};
  auto t = rateTableFromGrid(grid, grid.size(), "rates.csv");
  ASSERT_TRUE(t) << t.error().message;
  const List& rows = listOf(*t, "rows");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(get(rows[0], "classification"), "ELECTRICIAN");
  EXPECT_EQ(get(rows[0], "basic"), "$36.56");
  EXPECT_EQ(get(rows[1], "fringe"), "0");
  EXPECT_EQ(rateSource(rows[1].get_object()), "entered by hand");

  // The header is not counted in these row numbers: "B" is in the grid's third row and is reported
  // as row 2.
  const std::pair<Grid, std::string> bad[] = {
      {{{"classification", "basic"}, {"A", "1"}}, "rates worksheet needs the columns classification, basic, fringe"},
      {{{"classification", "basic", "fringe"}}, "rates worksheet has no rows"},
      {{{"classification", "basic", "fringe"}, {"A", "1", "2"}, {"B", "x", "2"}},
       "rates row 2: basic: invalid amount \"x\""},
      {{{"classification", "basic", "fringe"}, {"", "1", "2"}}, "rates row 1: classification required"},
  };
  for (const auto& [g, message] : bad) {
    auto r = rateTableFromGrid(g, g.size(), "x.csv");
    EXPECT_EQ(r ? std::string("no error") : r.error().message, message);
  }
}

}  // namespace
}  // namespace ww
