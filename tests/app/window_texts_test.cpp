// The main window's title and status texts.
#include <gtest/gtest.h>


#include "app/pdf_history.h"
#include "app/window_texts.h"
#include "core/json.h"
#include "support/text_shape.h"

namespace ww {
namespace {

// JSON that fails to parse becomes an empty record here, so a slip in a case shows up as a wrong
// title rather than a parse error.
Value parsed(std::string_view json) { return Value(parseJSONObject(json).value_or(Record())); }

TEST(WindowTitle, NamesTheProjectAndTheOpenWeek) {
  struct Case {
    const char *project, *week, *title;
  };
  // The week appears in the title only when it has an id, and the payroll part only when it has a
  // number. With no project name the title falls back to its own fixed text.
  const Case cases[] = {
      {"{}", "{}", "No project open \u2014 Wagewright"},
      {R"({"name": "Harbor Pump Station"})", "{}", "Harbor Pump Station \u2014 Wagewright"},
      {R"({"name": "Harbor Pump Station"})", R"({"id": "w1", "ending": "2026-12-18", "payroll_no": "7"})",
       "Harbor Pump Station \u2014 week ending 2026-12-18, payroll 7 \u2014 Wagewright"},
      {R"({"name": "Harbor Pump Station"})", R"({"id": "w1", "ending": "2026-12-18"})",
       "Harbor Pump Station \u2014 week ending 2026-12-18 \u2014 Wagewright"},
      // A week not saved yet is not open.
      {R"({"name": "Harbor Pump Station"})", R"({"ending": "2026-12-18"})", "Harbor Pump Station \u2014 Wagewright"},
  };
  for (const Case& c : cases) EXPECT_EQ(windowTitle(parsed(c.project), parsed(c.week)), c.title) << c.title;
}

TEST(StatusTexts, CountsStatesAndResults) {
  Store store;
  store.Data = parseJSONObject(R"({"projects": [{"id": "p1", "name": "A"}], "employees": [],
      "weeks": [{"id": "w1", "project_id": "p1", "ending": "2026-12-18", "payroll_no": "7", "entries": []},
                {"id": "w2", "project_id": "p1", "ending": "2026-12-25", "no_work": true, "entries": []}]})")
                   .value_or(Record());
  // Only a count of one takes the singular; zero reads as a plural.
  EXPECT_EQ(recordCountsText(store), "1 project, 0 employees, 2 weeks");
  const Value saved(listOf(store.Data, "weeks")[0]);
  const Value noWork(listOf(store.Data, "weeks")[1]);
  EXPECT_EQ(weekStateText(store, saved, false), "Week saved");
  EXPECT_EQ(weekStateText(store, noWork, false), "No work performed this week");
  // The same saved week as above: the last argument alone turns the text into that of a new week,
  // whatever id the record carries.
  EXPECT_EQ(weekStateText(store, saved, true), "New week, not saved");
  // Neither new nor saved, so there is no state to show.
  EXPECT_EQ(weekStateText(store, Value(Record()), false), "");
  EXPECT_EQ(weekAddedResult(saved), "Week ending 2026-12-18 added");
  // Only the shape is compared, because the digits depend on the clock when the test runs.
  EXPECT_TRUE(test::hasShape(savedAtText(std::time(nullptr)), "Saved ##:##"));
}

}  // namespace
}  // namespace ww
