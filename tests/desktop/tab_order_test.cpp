// Tab goes round every page in the order a reader meets its controls.
#include "desktop/fixture.h"

namespace ww::desktop::test {
namespace {

namespace fs = std::filesystem;

TEST(ReadingOrder, RowsTopToBottomEachLeftToRight) {
  struct Case {
    const char* layout;
    std::vector<Rect> boxes;
    std::vector<std::size_t> order;
  };
  const Case cases[] = {
      {"made bottom-up and right to left",
       {{500, 300, 600, 330}, {100, 300, 200, 330}, {500, 200, 600, 230}, {100, 200, 200, 230}},
       {3, 2, 1, 0}},
      // A 44-pixel button beside a 30-pixel box, or a combo a little lower,
      // is on the box's row; 13 pixels lower is the next row.
      {"tops close share a row",
       {{400, 208, 500, 252}, {100, 200, 200, 230}, {250, 212, 350, 242}, {100, 213, 200, 243}},
       // 0 and 2 are on 1's row, 3 starts the next.
       {1, 2, 0, 3}},
      // A list with a column of buttons to its right: the list, then the
      // column top to bottom; the buttons under both come last.
      {"a column beside a list",
       {{900, 430, 1100, 470}, {260, 200, 880, 690}, {900, 226, 1100, 268}, {260, 750, 400, 790},
        {900, 486, 1100, 526}},
       {1, 2, 0, 4, 3}},
      // A form beside a list reads row by row after the list; the list's
      // buttons come in the row they sit on.
      {"a form beside a list",
       {{260, 226, 576, 650}, {614, 240, 887, 270}, {910, 240, 1178, 270}, {614, 330, 887, 360},
        {260, 671, 430, 708}, {614, 690, 789, 730}},
       {0, 1, 2, 3, 4, 5}},
      {"equal positions keep their order", {{10, 10, 20, 20}, {10, 10, 20, 20}}, {0, 1}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(readingOrder(c.boxes), c.order) << c.layout;
}

class TabOrderTest : public SampleShellTest {
 protected:
  // Tab's round of the page: every shown tab stop, each where it shows.
  std::vector<const Control*> round() {
    std::vector<const Control*> out;
    for (Handle h : ui.tabOrder()) out.push_back(&ui.at(h));
    return out;
  }
  // Each stop reads after the one before: lower down, or on its row (tops
  // within 12 pixels) and further right.
  void expectReadingOrder(const std::string& where) {
    const std::vector<const Control*> stops = round();
    ASSERT_FALSE(stops.empty()) << where;
    for (std::size_t i = 1; i < stops.size(); ++i) {
      const Control& before = *stops[i - 1];
      const Control& after = *stops[i];
      const bool lower = after.y - before.y > 12;
      const bool sameRowRight = std::abs(after.y - before.y) <= 12 && after.x >= before.x;
      EXPECT_TRUE(lower || sameRowRight)
          << where << ": stop " << i << " (" << after.cls << " \"" << after.text << "\" at " << after.x
          << "," << after.y << ") comes after " << before.cls << " \"" << before.text << "\" at "
          << before.x << "," << before.y;
    }
  }
};

TEST_F(TabOrderTest, EveryPageInReadingOrder) {
  a().projSelection = 0;
  a().weekSelection = 0;
  a().entrySelection = 0;
  for (const char* p : {"home", "projects", "employees", "weeks", "worker", "contact", "reports",
                        "import", "backup", "rates", "ratios", "timesheet"}) {
    onPage(p);
    ASSERT_EQ(a().currentPage, p);
    expectReadingOrder(p);
  }
  onPage("worker");
  for (int tab : {ID_TABPAY, ID_TABFRINGE}) {
    ui.clickId(tab);
    expectReadingOrder("worker tab " + std::to_string(tab));
  }
  // Scrolled down, the weekly page's lower sections in their order too.
  onPage("weeks");
  setWeekScroll(weekScrollLimit);
  expectReadingOrder("weeks scrolled");
  // The column mapping of a time export, and new modes.
  const fs::path csv = dir / "time.csv";
  ASSERT_TRUE(writeFilePrivate(csv, "Date,Person,Regular\n10/19/2026,\"Sample, Alex\",7:45\n"));
  setWeekScroll(0);
  ui.dialogAnswers = {pathText(csv)};
  ui.clickId(ID_IMPORTWEEK);
  ASSERT_EQ(a().currentPage, "importmap");
  expectReadingOrder("importmap");
  onPage("weeks");
  ui.clickId(ID_NEWWEEK);
  expectReadingOrder("new week");
  onPage("projects");
  ui.clickId(ID_NEWPROJECT);
  expectReadingOrder("new project");
}

TEST_F(TabOrderTest, TheWeeklyFormGoesFromFinalPayrollToTheProjectBesideIt) {
  a().weekSelection = 0;
  onPage("weeks");
  std::vector<Handle> order = ui.tabOrder();
  auto at = [&](std::string_view key) { return std::ranges::find(order, ctlOf(key)) - order.begin(); };
  EXPECT_EQ(at("final_payroll") + 1, at("project"));
  EXPECT_EQ(at("project") + 1, at("no_work"));
}

TEST_F(TabOrderTest, PageControlsFollowTheShellsOwnAndOnlyTabStopsMove) {
  onPage("projects");
  const std::vector<Handle>& z = ui.siblingOrder;
  // The sidebar and toolbar, made first, stay first.
  for (std::size_t i = 0; i < a().permanent.size(); ++i) EXPECT_EQ(z[i], a().permanent[i]);
  // Labels keep the order they were made in.
  std::vector<Handle> labels, labelsMade;
  for (Handle h : z)
    if (ui.at(h).alive && ui.at(h).cls == "STATIC") labels.push_back(h);
  for (Handle h : a().transient)
    if (ui.at(h).cls == "STATIC") labelsMade.push_back(h);
  EXPECT_EQ(labels, labelsMade);
}

}  // namespace
}  // namespace ww::desktop::test
