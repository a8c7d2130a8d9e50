// A no-work week on the window: the "No work performed" list beside the
// final one, Next No-Work Week, Validate, the PDF, and "no work" on the
// Reports page.
#include <algorithm>

#include "core/assets.h"
#include "core/json.h"
#include "desktop/fixture.h"
#include "desktop/screens.h"

namespace ww::desktop::test {
namespace {

class NoWorkScreens : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(addSampleOnce(store, embeddedAsset("sample.json")));
    open();
    ui.clickId(ID_WEEKS);
  }
  const Control& at(std::string_view k) { return ui.at(ctlOf(k)); }
  const Value& storedWeek(std::size_t i) {
    disk = parseJSONObject(readFile(dir / "records.json").value_or("{}")).value_or(Record());
    return listOf(disk, "weeks").at(i);
  }
  Record disk;
};

TEST_F(NoWorkScreens, MarkSaveValidateAndPrint) {
  // Where the design puts them, overlapping nothing.
  const Control& heading = at("noworkheading");
  const Control& list = at("no_work");
  EXPECT_EQ(std::tie(heading.cls, heading.x, heading.y, heading.w, heading.h),
            std::make_tuple(std::string("STATIC"), 720, 399, 190, 22));
  EXPECT_EQ(std::tie(list.cls, list.x, list.y, list.w, list.h), std::make_tuple(std::string("COMBOBOX"), 720, 424, 190, 160));
  const Control& next = ui.at(ui.byId(ID_NOWORKWEEK));
  EXPECT_EQ(std::tie(next.text, next.x, next.y, next.w, next.h), std::make_tuple(std::string("Next No-Work Week"), 428, 518, 190, 38));
  EXPECT_EQ(a().buttonRoles[next.handle], "outline");
  for (const Control* mine : {&heading, &list, &next})
    for (Handle h : a().transient) {
      const Control& c = ui.at(h);
      if (c.handle == mine->handle || c.cls == "SCROLLBAR") continue;
      const int bottom = c.y + (c.cls == "COMBOBOX" ? 30 : c.h);
      const int mineBottom = mine->y + (mine->cls == "COMBOBOX" ? 30 : mine->h);
      EXPECT_TRUE(c.x + c.w <= mine->x || mine->x + mine->w <= c.x || bottom <= mine->y || mineBottom <= c.y)
          << c.cls << " at " << c.x << "," << c.y << " and " << mine->cls << " at " << mine->x << "," << mine->y;
    }
  EXPECT_EQ(list.rows, (std::vector<std::string>{"No", "Yes"}));
  EXPECT_EQ(list.current, 0);

  // A new week, marked, saved without workers. It takes the certifying
  // official of the week before, so the review asks only for the phone
  // and email.
  ui.clickId(ID_NEWWEEK);
  ui.type(ctlOf("ending"), "2026-10-30");
  ui.type(ctlOf("payroll_no"), "2");
  ui.pickRow(ctlOf("no_work"), 1);
  ui.clickId(ID_SAVEWEEK);
  EXPECT_TRUE(takeBoxes().empty());
  EXPECT_TRUE(storedWeek(1).at("no_work").as_bool());
  EXPECT_EQ(at("no_work").current, 1);

  ui.clickId(ID_VALIDATE);
  EXPECT_TRUE(takeBoxes().empty());
  Findings shown = takeFindings();
  EXPECT_EQ(shown.heading, "No corrections required   Warnings: 2   Reminders: 3");
  EXPECT_EQ(shown.findings.size(), 5u);
  for (const std::string& f : shown.findings) EXPECT_EQ(f.find("No workers"), std::string::npos) << f;

  const std::string pdf = (dir / "nowork.pdf").string();
  ui.dialogAnswers.push_back(pdf);
  ui.clickId(ID_PDF);
  std::vector<std::string> boxes = takeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].starts_with("Draft payroll PDF saved:")) << boxes[0];
  EXPECT_TRUE(readFile(pdf).value_or("").starts_with("%PDF-"));

  // The next idle week follows it, shown at once.
  ui.clickId(ID_NOWORKWEEK);
  EXPECT_TRUE(takeBoxes().empty());
  EXPECT_EQ(a().weekSelection, 2);
  EXPECT_EQ(at("ending").text, "2026-11-06");
  EXPECT_EQ(at("payroll_no").text, "3");
  EXPECT_EQ(at("no_work").current, 1);
  EXPECT_EQ(at("final_payroll").current, 0);
  EXPECT_TRUE(at("entries").rows.empty());

  // The saved week shows its PDF state; the next no-work week has no history.
  const std::string savedOn =
      std::string(storedWeek(1).at("pdf_history").as_array().back().at("saved_at").as_string()).substr(0, 10);
  ui.clickId(ID_REPORTS);
  EXPECT_EQ(at("weeks").rows,
            (std::vector<std::string>{"2026-10-23 | Payroll #1 | 3 worker(s)",
                                      "2026-10-30 | Payroll #2 | no work | saved as PDF on " + savedOn,
                                      "2026-11-06 | Payroll #3 | no work"}));

  // Clearing the mark brings the old refusal back.
  ui.clickId(ID_WEEKS);
  ui.pickRow(ctlOf("no_work"), 0);
  ui.clickId(ID_SAVEWEEK);
  EXPECT_FALSE(storedWeek(2).at("no_work").as_bool());
  ui.clickId(ID_VALIDATE);
  shown = takeFindings();
  EXPECT_NE(std::find(shown.findings.begin(), shown.findings.end(), "Error: No workers in weekly payroll"),
            shown.findings.end());

  // Refused as Copy Next Week is: nothing selected.
  ui.clickId(ID_NEWWEEK);
  ui.clickId(ID_NOWORKWEEK);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Select a payroll week first."});
}

}  // namespace
}  // namespace ww::desktop::test
