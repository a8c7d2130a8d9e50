// Delete Week, Delete Employee and Delete Project in the window: where the
// buttons sit, the question each asks (No the default, so Enter keeps the
// record), and the page after.
#include "core/json.h"
#include "desktop/fixture.h"

namespace ww::desktop::test {
namespace {

// Drives the three delete buttons through a headless window over a small set of records in which
// every week belongs to project p1 and p2 has none. The deleting tests open a page, pick a row
// where the first is not wanted, and let deleteWith click the button and answer the question. The
// boxes it returns are checked for wording and flags, then records.json, the list rows and the
// selection are checked to agree. Week w3 repeats payroll number 1 after payroll 2, which the last
// test builds on.
constexpr std::string_view kRecords = R"({
  "projects": [{"id": "p1", "name": "Harbor Pump Station"}, {"id": "p2", "name": "Stray Project"}],
  "employees": [
    {"id": "e1", "first_name": "Marco", "last_name": "Ruiz", "classification": "Carpenter", "status": "J"},
    {"id": "e2", "first_name": "Tyler", "last_name": "Benally", "classification": "Laborer", "status": "J"}],
  "weeks": [
    {"id": "w1", "project_id": "p1", "ending": "2026-12-04", "payroll_no": "1", "entries": [
      {"first_name": "Marco", "last_name": "Ruiz", "classification": "Carpenter", "status": "J"}]},
    {"id": "w2", "project_id": "p1", "ending": "2026-12-11", "payroll_no": "2", "entries": []},
    {"id": "w3", "project_id": "p1", "ending": "2026-12-18", "payroll_no": "1", "entries": []}
  ]})";

class DeleteScreens : public ShellTest {
 protected:
  // The records go in before open(), so the window starts with them.
  void SetUp() override {
    ShellTest::SetUp();
    withRecords(kRecords);
    open();
  }
  std::string recordsBytes() { return readFile(dir / "records.json").value_or(""); }
  std::vector<std::string> rows(std::string_view k) { return ui.at(ctlOf(k)).rows; }
  // Reads the ids from records.json and not from store.Data, so a deletion made only in memory
  // would be noticed. A file that is missing or does not parse counts as an empty record.
  std::vector<std::string> stored(std::string_view group) {
    std::vector<std::string> ids;
    const Record disk = parseJSONObject(recordsBytes()).value_or(Record());
    for (const Value& r : listOf(disk, group)) ids.push_back(get(r, "id"));
    return ids;
  }
  // Clicks the delete button and answers its question; gives the boxes.
  std::vector<Box> deleteWith(int button, int answer) {
    // Old boxes are dropped so that the result holds only what this click showed. The answer is
    // cleared afterwards too: where the button refuses without asking, it must not be left over
    // for a later question.
    ui.boxes.clear();
    ui.boxAnswers = {answer};
    ui.clickId(button);
    ui.boxAnswers.clear();
    return ui.boxes;
  }
};

TEST_F(DeleteScreens, EachPageHasItsDeleteButtonClearOfTheOthers) {
  struct Place {
    int page, id;
    const char* text;
    int x, y, w, h;
  };
  const Place places[] = {
      {ID_PROJECTS, ID_DELETEPROJECT, "Delete Project", 1003, 690, 175, 40},
      {ID_EMPLOYEES, ID_DELETEEMPLOYEE, "Delete Employee", 985, 684, 190, 40},
      {ID_WEEKS, ID_DELETEWEEK, "Delete Week", 1085, 470, 155, 40},
  };
  for (const Place& p : places) {
    ui.clickId(p.page);
    const Control& b = ui.at(ui.byId(p.id));
    EXPECT_EQ(std::tie(b.text, b.x, b.y, b.w, b.h), std::tie(p.text, p.x, p.y, p.w, p.h));
    EXPECT_EQ(a().buttonRoles[b.handle], "outline") << p.text;
    // A drop-down list is counted by its closed box.
    for (Handle h : a().transient) {
      const Control& c = ui.at(h);
      if (h == b.handle || c.cls == "SCROLLBAR") continue;
      // The height of a combo box includes its dropped list, which covers other controls only
      // while open, so 30 stands in for the closed box.
      const int bottom = c.y + (c.cls == "COMBOBOX" ? 30 : c.h);
      // Two rectangles are clear of each other when one ends before the other begins, across or
      // down; touching edges pass. Delete Week covers x 1085 to 1240 and y 470 to 510, so a
      // control starting at x 1240 or y 510 is still clear.
      EXPECT_TRUE(c.x + c.w <= b.x || b.x + b.w <= c.x || bottom <= b.y || b.y + b.h <= c.y)
          << p.text << " and " << c.cls << " " << c.text << " at " << c.x << "," << c.y;
    }
  }
}

TEST_F(DeleteScreens, DeleteWeekAsksWithNoTheDefaultThenDeletes) {
  ui.clickId(ID_WEEKS);
  // Row 2 is w3, the payroll 1 that ends 2026-12-18 and has no entries.
  ui.pickRow(ctlOf("weeks"), 2);
  const std::string before = recordsBytes();

  // Enter answers No: nothing changes.
  std::vector<Box> boxes = deleteWith(ID_DELETEWEEK, Headless::kEnter);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Delete Week");
  EXPECT_EQ(boxes[0].text, "Delete payroll 1 (week ending 2026-12-18) of Harbor Pump Station?\r\n\r\n"
                           "It lists no workers.");
  EXPECT_EQ(boxes[0].flags, MB_YESNO_DESTROYS);
  // Works out from the flags which button Enter presses, so a change of the default button fails
  // here even if the wording stays.
  EXPECT_EQ(Headless::enterAnswer(boxes[0].flags), IDNO);
  EXPECT_EQ(recordsBytes(), before);
  EXPECT_EQ(rows("weeks").size(), 3u);
  EXPECT_EQ(a().weekSelection, 2);

  // Yes: the week goes, the page is built again, then says so.
  std::vector<std::string> listed;
  // The rows are read while the closing message is still up. Read after the click they would look
  // the same whether the page was rebuilt before the message or after it.
  ui.duringBox = [&] {
    if (ui.boxes.back().text == "Week deleted.") listed = rows("weeks");
  };
  boxes = deleteWith(ID_DELETEWEEK, IDYES);
  // The hook writes to a local of this test, so it is taken off before the next deletions show
  // their boxes.
  ui.duringBox = nullptr;
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, "Week deleted.");
  EXPECT_EQ(listed, (std::vector<std::string>{"2026-12-04  #1  Harbor Pump Station",
                                               "2026-12-11  #2  Harbor Pump Station"}));
  EXPECT_EQ(stored("weeks"), (std::vector<std::string>{"w1", "w2"}));
  EXPECT_EQ(a().weekSelection, 1);  // the last row went: the one before it
  EXPECT_EQ(ui.at(ctlOf("ending")).text, "2026-12-11");

  // The first row goes: the row that took its place is shown.
  ui.pickRow(ctlOf("weeks"), 0);
  // With w1 gone, w2 moves from row 1 to row 0: the index stays and the record under it changes.
  deleteWith(ID_DELETEWEEK, IDYES);
  EXPECT_EQ(a().weekSelection, 0);
  EXPECT_EQ(ui.at(ctlOf("ending")).text, "2026-12-11");

  // A new week is not a saved one.
  ui.clickId(ID_NEWWEEK);
  // Yes is offered, but the only box is a notice, so the answer has no question to reach and w2
  // stays stored.
  boxes = deleteWith(ID_DELETEWEEK, IDYES);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Select and save a payroll week first.");
  EXPECT_EQ(boxes[0].flags, MB_INFO);
  EXPECT_EQ(stored("weeks"), std::vector<std::string>{"w2"});
}

TEST_F(DeleteScreens, DeleteEmployeeLeavesTheWeeksAsTheyAre) {
  ui.clickId(ID_EMPLOYEES);
  // Marco also stands in the entries of w1. Comparing the encoded weeks before and after shows any
  // change a deletion might make there.
  const std::string weeks = encodeJSON(Value(listOf(store.Data, "weeks")));
  std::vector<Box> boxes = deleteWith(ID_DELETEEMPLOYEE, IDNO);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Delete Employee");
  EXPECT_EQ(boxes[0].text, "Delete employee Marco Ruiz (Carpenter)?\r\n\r\n"
                           "Payroll weeks keep their own copy of the worker's values: no week changes.");
  EXPECT_EQ(Headless::enterAnswer(boxes[0].flags), IDNO);
  EXPECT_EQ(stored("employees").size(), 2u);

  // The same button again, now with Yes: the refusal above left the employee selected.
  boxes = deleteWith(ID_DELETEEMPLOYEE, IDYES);
  EXPECT_EQ(boxes.back().text, "Employee deleted.");
  EXPECT_EQ(stored("employees"), std::vector<std::string>{"e2"});
  EXPECT_EQ(rows("employees"), std::vector<std::string>{"Benally, Tyler - Laborer"});
  // Index 0 now means Tyler, who moved up from row 1.
  EXPECT_EQ(a().empSelection, 0);
  EXPECT_EQ(encodeJSON(Value(listOf(store.Data, "weeks"))), weeks);
}

TEST_F(DeleteScreens, DeleteProjectOnlyWithoutWeeks) {
  ui.clickId(ID_PROJECTS);
  const std::string before = recordsBytes();
  // A project with weeks: no question, the reason.
  std::vector<Box> boxes = deleteWith(ID_DELETEPROJECT, IDYES);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "Harbor Pump Station has 3 payroll weeks; only a project without weeks can be deleted. Delete its "
            "weeks first.");
  EXPECT_EQ(boxes[0].flags, MB_INFO);
  EXPECT_EQ(recordsBytes(), before);

  // Row 1 is p2, which no week refers to, so this time the question is asked.
  ui.pickRow(ctlOf("projects"), 1);
  boxes = deleteWith(ID_DELETEPROJECT, Headless::kEnter);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Delete Project");
  EXPECT_EQ(boxes[0].text, "Delete project Stray Project?\r\n\r\nIt has no payroll weeks.");
  EXPECT_EQ(recordsBytes(), before);

  boxes = deleteWith(ID_DELETEPROJECT, IDYES);
  EXPECT_EQ(boxes.back().text, "Project deleted.");
  EXPECT_EQ(stored("projects"), std::vector<std::string>{"p1"});
  EXPECT_EQ(rows("projects"), std::vector<std::string>{"Harbor Pump Station  []"});
  EXPECT_EQ(a().projSelection, 0);

  // New mode: nothing selected to delete.
  ui.clickId(ID_NEWPROJECT);
  boxes = deleteWith(ID_DELETEPROJECT, IDYES);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Select and save a project first.");
}

// A stray payroll 1 after payroll 2: the new week it would lead to takes
// payroll 2 again and is refused before anything is stored; once the stray
// week is deleted, the new week follows payroll 2.
TEST_F(DeleteScreens, ANewWeekAfterAStrayOneIsRefusedUntilItIsDeleted) {
  ui.clickId(ID_WEEKS);
  ui.pickRow(ctlOf("weeks"), 2);
  ui.clickId(ID_TOOL_NEW);
  // The new week continues from w3: seven days after 2026-12-18, and payroll 1 + 1 = 2, the number
  // w2 already has.
  EXPECT_EQ(ui.at(ctlOf("ending")).text, "2026-12-25");
  EXPECT_EQ(ui.at(ctlOf("payroll_no")).text, "2");
  const std::string before = recordsBytes();
  ui.boxes.clear();
  ui.clickId(ID_SAVEWEEK);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text,
            "Operation could not be completed:\r\n\r\nThe week ending 2026-12-11 of this project also has payroll "
            "number 2.");
  EXPECT_EQ(recordsBytes(), before);
  // The refused week stays a new one, so the form can be corrected and saved again.
  EXPECT_TRUE(a().weekNew);
  EXPECT_EQ(ui.at(ctlOf("payroll_no")).text, "2");  // kept to correct

  // Nothing was stored, so w3 is still row 2. Picking it also leaves the unsaved new week.
  ui.pickRow(ctlOf("weeks"), 2);
  deleteWith(ID_DELETEWEEK, IDYES);
  ui.clickId(ID_NEWWEEK);
  // With w3 gone the new week continues from w2: 2026-12-11 plus seven days, and payroll 2 + 1 =
  // 3.
  EXPECT_EQ(ui.at(ctlOf("ending")).text, "2026-12-18");
  EXPECT_EQ(ui.at(ctlOf("payroll_no")).text, "3");
  ui.boxes.clear();
  ui.clickId(ID_SAVEWEEK);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(rows("weeks").back(), "2026-12-18  #3  Harbor Pump Station");
}

}  // namespace
}  // namespace ww::desktop::test
