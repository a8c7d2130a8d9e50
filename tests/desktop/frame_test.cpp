// The window's frame: the menu bar and what it greys, the keys that work
// with the focus in any box, the title and the status bar after actions.

#include "app/pdf_history.h"
#include "desktop/fixture.h"
#include "desktop/screens.h"
#include "support/text_shape.h"

namespace ww::desktop::test {
namespace {

constexpr unsigned kTab = 9, kEscape = 27, kF7 = 0x76;
constexpr int kCancel = 2;

class FrameTest : public SampleShellTest {
 protected:
  // The main window's title, as the system shows it.
  std::string title() { return ui.at(ui.mainWindow).text; }
  std::string status(std::size_t part) {
    return part < ui.statusParts.size() ? ui.statusParts[part] : std::string("(none)");
  }
  bool greyed(int id) { return ui.greyed.count(id) > 0; }
  void pressEnter() { ui.send(ui.mainWindow, msg::kCommand, kEnterCommand, 0); }
  void openWeek() {
    ui.clickId(ID_WEEKS);
    ui.pickRow(ctlOf("weeks"), 0);
    ASSERT_EQ(a().weekSelection, 0);
  }
};

TEST_F(FrameTest, EveryMenuItemSendsItsButtonsCommandAndHasAMnemonic) {
  struct Item {
    const char* text;
    int id;
  };
  // The commands each menu sends, as the pages' and the header's buttons do.
  const std::vector<std::vector<Item>> expected = {
      {{"&New", ID_TOOL_NEW}, {"&Save", ID_TOOL_SAVE}, {"&Import Worksheet...", ID_TOOL_IMPORT},
       {"Import &Wage Determination...", ID_IMPORTRATES}, {"&Export Week...", ID_EXPORTWEEK},
       {"Save WH-347 &PDF...", ID_PDF}, {"Pre&view", ID_PREVIEW}, {"Create &Backup...", ID_BACKUPBTN},
       {"&Restore Backup...", ID_RESTOREBTN}, {"Open &Data Folder", ID_OPENFOLDER}, {"E&xit", ID_EXIT}},
      {{"&Dashboard", ID_HOME}, {"&Projects", ID_PROJECTS}, {"&Employees", ID_EMPLOYEES},
       {"&Weekly Payroll", ID_WEEKS}, {"&Timesheet", ID_TIMESHEET}, {"&Reports", ID_REPORTS},
       {"&Backup && Restore", ID_BACKUP}},
      {{"&New Week", ID_NEWWEEK}, {"&Copy Next Week", ID_COPYWEEK}, {"Next No-&Work Week", ID_NOWORKWEEK},
       {"&Validate", ID_VALIDATE}, {"&Add Worker", ID_ADDEMP}, {"&Remove Worker", ID_DELETEENTRY}},
      {{"&README", ID_README}, {"&About Wagewright", ID_ABOUT}}};
  ASSERT_EQ(ui.menus.size(), 4u);
  const char* titles[] = {"&File", "&Go", "&Week", "&Help"};
  for (std::size_t m = 0; m < ui.menus.size(); ++m) {
    EXPECT_EQ(ui.menus[m].title, titles[m]);
    std::vector<std::pair<std::string, int>> items;
    std::set<char> letters;
    for (const MenuItem& item : ui.menus[m].items) {
      if (item.text.empty()) continue;  // a separator
      items.emplace_back(item.text, item.id);
      // One mnemonic each, no two alike in a menu.
      std::string t = item.text;
      for (std::size_t at = t.find("&&"); at != std::string::npos; at = t.find("&&")) t.erase(at, 2);
      const std::size_t mark = t.find('&');
      ASSERT_NE(mark, std::string::npos) << item.text;
      EXPECT_TRUE(letters.insert(static_cast<char>(std::tolower(t[mark + 1]))).second) << item.text;
    }
    std::vector<std::pair<std::string, int>> want;
    for (const Item& i : expected[m]) want.emplace_back(i.text, i.id);
    EXPECT_EQ(items, want) << titles[m];
  }
}

TEST_F(FrameTest, TheKeysOfTheMenuAreTheAcceleratorTable) {
  // Each shortcut the menu shows is a key of the table with the item's
  // command (Alt+F4 is the system's), and the table has only those and
  // the worker page's tab keys.
  std::map<std::string, int> shown;
  for (const Menu& m : ui.menus)
    for (const MenuItem& item : m.items)
      if (!item.shortcut.empty() && item.shortcut != "Alt+F4") shown[item.shortcut] = item.id;
  std::map<std::string, int> table;
  for (const Accelerator& k : ui.accelerators) {
    std::string name = std::string(k.ctrl ? "Ctrl+" : "") + (k.shift ? "Shift+" : "");
    if (k.key == kTab) name += "Tab";
    else if (k.key == kF7) name += "F7";
    else name += static_cast<char>(k.key);
    table[name] = k.id;
  }
  shown["Ctrl+Tab"] = ID_NEXTTAB;
  shown["Ctrl+Shift+Tab"] = ID_PREVTAB;
  EXPECT_EQ(table, shown);
  EXPECT_EQ(table.at("Ctrl+S"), ID_TOOL_SAVE);
  EXPECT_EQ(table.at("Ctrl+N"), ID_NEWWEEK);
  EXPECT_EQ(table.at("Ctrl+T"), ID_TIMESHEET);
  EXPECT_EQ(table.at("Ctrl+P"), ID_PDF);
  EXPECT_EQ(table.at("F7"), ID_VALIDATE);
}

TEST_F(FrameTest, ItemsAreGreyedExactlyWhenTheirActionWouldRefuse) {
  struct State {
    const char* name;
    std::function<void()> reach;
    std::set<int> greyed;
  };
  const State states[] = {
      {"the dashboard, no week chosen", [] {},
       {ID_TOOL_SAVE, ID_PDF, ID_PREVIEW, ID_EXPORTWEEK, ID_VALIDATE, ID_COPYWEEK, ID_NOWORKWEEK,
        ID_TIMESHEET, ID_ADDEMP, ID_DELETEENTRY, ID_IMPORTRATES}},
      // Import Wage Determination is for the project chosen on the Projects
      // page, and none is yet.
      {"a week open, no worker chosen", [this] { openWeek(); }, {ID_DELETEENTRY, ID_IMPORTRATES}},
      {"a worker chosen", [this] { ui.pickRow(ctlOf("entries"), 1); }, {ID_IMPORTRATES}},
      {"a new week being made", [this] { ui.clickId(ID_NEWWEEK); },
       {ID_PDF, ID_PREVIEW, ID_EXPORTWEEK, ID_VALIDATE, ID_COPYWEEK, ID_NOWORKWEEK, ID_TIMESHEET, ID_ADDEMP,
        ID_DELETEENTRY, ID_IMPORTRATES}},
      {"the Projects page, its first project chosen", [this] { ui.clickId(ID_PROJECTS); },
       {ID_PDF, ID_PREVIEW, ID_EXPORTWEEK, ID_VALIDATE, ID_COPYWEEK, ID_NOWORKWEEK, ID_TIMESHEET, ID_ADDEMP,
        ID_DELETEENTRY}},
  };
  for (const State& s : states) {
    s.reach();
    std::set<int> greyedNow;
    for (const Menu& m : ui.menus)
      for (const MenuItem& item : m.items)
        if (item.id != 0 && greyed(item.id)) greyedNow.insert(item.id);
    EXPECT_EQ(greyedNow, s.greyed) << s.name;
    // A greyed command sent all the same (its page's button) refuses with
    // the words the greying stands for, and changes nothing.
    for (int id : s.greyed) {
      const std::optional<std::string> why = commandRefusal(id);
      ASSERT_TRUE(why) << s.name << " " << id;
      const std::string records = encodeJSON(Value(store.Data));
      const std::string page = a().currentPage;
      ui.send(ui.mainWindow, msg::kCommand, static_cast<std::uintptr_t>(id), 0);
      EXPECT_EQ(takeBoxes(), std::vector<std::string>{*why}) << s.name << " " << id;
      EXPECT_EQ(encodeJSON(Value(store.Data)), records);
      EXPECT_EQ(a().currentPage, page);
    }
  }
  // A greyed item cannot be chosen, and its key sends nothing.
  ui.clickId(ID_HOME);
  a().weekSelection = -1;
  updateFrame();
  EXPECT_FALSE(ui.chooseMenu(ID_VALIDATE));
  EXPECT_FALSE(ui.pressAccelerator(kF7, false));
  EXPECT_TRUE(takeBoxes().empty());
}

TEST_F(FrameTest, MenuItemsAndKeysDoWhatTheirButtonsDo) {
  EXPECT_TRUE(ui.pressAccelerator('2', true));
  EXPECT_EQ(a().currentPage, "projects");
  EXPECT_TRUE(ui.chooseMenu(ID_EMPLOYEES));
  EXPECT_EQ(a().currentPage, "employees");
  // Ctrl+N: a new week, from any page.
  EXPECT_TRUE(ui.pressAccelerator('N', true));
  EXPECT_EQ(a().currentPage, "weeks");
  EXPECT_TRUE(a().weekNew);
  ui.pickRow(ctlOf("weeks"), 0);
  // F7 validates the open week, as the page's Validate does.
  EXPECT_TRUE(ui.pressAccelerator(kF7, false));
  const Findings byKey = takeFindings();
  ui.clickId(ID_VALIDATE);
  const Findings byButton = takeFindings();
  ASSERT_TRUE(byKey.open);
  EXPECT_EQ(byButton.title, byKey.title);
  EXPECT_EQ(byButton.findings, byKey.findings);
  EXPECT_TRUE(takeBoxes().empty());
  // Ctrl+T opens the Timesheet; Ctrl+S there is Save Hours.
  EXPECT_TRUE(ui.pressAccelerator('T', true));
  EXPECT_EQ(a().currentPage, "timesheet");
  ui.type(ctlOf("timesheet_cell"), "9");
  EXPECT_TRUE(ui.pressAccelerator('S', true));
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Hours saved."});
  EXPECT_EQ(get(listOf(listOf(store.Data, "weeks")[0], "entries")[0], "day1_st"), "9");
  // Exit closes the window as its close box does.
  EXPECT_TRUE(ui.chooseMenu(ID_EXIT));
  EXPECT_FALSE(ui.at(ui.mainWindow).alive);
}

TEST_F(FrameTest, CtrlSAndEnterSaveThePagesFormAndLeavingAsksFirst) {
  ui.clickId(ID_PROJECTS);
  ui.type(ctlOf("name"), "Harbor Pump Station");
  ui.boxAnswers = {IDYES};  // "Replace ... with ...?": this record
  EXPECT_TRUE(ui.pressAccelerator('S', true));
  EXPECT_EQ(get(listOf(store.Data, "projects")[0], "name"), "Harbor Pump Station");
  EXPECT_TRUE(ww::test::hasShape(status(2), "Saved ##:##")) << status(2);
  ui.boxes.clear();

  // Enter in a box presses the page's primary button.
  ui.type(ctlOf("name"), "Harbor Pump Station 2");
  ui.boxAnswers = {IDYES};
  pressEnter();
  EXPECT_EQ(get(listOf(store.Data, "projects")[0], "name"), "Harbor Pump Station 2");
  ui.boxes.clear();

  // Enter in the drop-down of the employee to add, or in a list, chooses
  // there and saves nothing (the week's form keeps what is typed).
  openWeek();
  ui.type(ctlOf("payroll_no"), "12");
  ui.pickRow(ctlOf("newemp"), 1);
  pressEnter();
  ui.pickRow(ctlOf("entries"), 0);
  pressEnter();
  EXPECT_EQ(get(listOf(store.Data, "weeks")[0], "payroll_no"), "1");
  EXPECT_EQ(ui.at(ctlOf("payroll_no")).text, "12");
  EXPECT_TRUE(ui.boxes.empty());
  ui.boxAnswers = {IDNO};  // leaving: the typed payroll number is not saved
  ui.clickId(ID_PROJECTS);
  ASSERT_EQ(a().currentPage, "projects");
  ui.boxes.clear();

  // Esc in a box (IDCANCEL from dialog navigation) leaves the page and what
  // is typed alone.
  ui.type(ctlOf("name"), "Typed, not saved");
  ui.send(ui.mainWindow, msg::kCommand, kCancel, 0);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(ui.at(ctlOf("name")).text, "Typed, not saved");

  // A key that leaves the page asks about what is typed, as a click does.
  ui.type(ctlOf("name"), "Typed, not saved");
  ui.boxAnswers = {kCancel};
  EXPECT_TRUE(ui.pressAccelerator('1', true));
  EXPECT_EQ(a().currentPage, "projects");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_NE(ui.boxes[0].text.find("Save changes"), std::string::npos) << ui.boxes[0].text;
}

TEST_F(FrameTest, CtrlTabGoesRoundTheWorkerPagesTabs) {
  openWeek();
  ui.pickRow(ctlOf("entries"), 0);
  ui.clickId(ID_EDITWORKER);
  ASSERT_EQ(a().currentPage, "worker");
  std::vector<std::string> tabs;
  for (int i = 0; i < 3; ++i) {
    ui.pressAccelerator(kTab, true);
    tabs.push_back(a().detailTab);
  }
  ui.pressAccelerator(kTab, true, true);
  tabs.push_back(a().detailTab);
  EXPECT_EQ(tabs, (std::vector<std::string>{"pay", "fringe", "hours", "fringe"}));
}

TEST_F(FrameTest, EscPutsACellBackAndTabFromTheLastCellGoesToSaveHours) {
  openWeek();
  ui.clickId(ID_TIMESHEET);
  const Handle cell = ctlOf("timesheet_cell");
  ui.type(cell, "11");
  ui.key(cell, kEscape);
  EXPECT_EQ(ui.at(cell).text, "8");
  // Shift+Tab from the first cell wraps to the last; Tab there leaves the
  // grid for Save Hours.
  ui.key(cell, kTab, true);
  EXPECT_EQ(ui.focus, cell);
  ui.key(cell, kTab);
  EXPECT_EQ(ui.focus, ui.byId(ID_SAVEHOURS));
  // Nothing typed is left: the page is left without a question.
  ui.clickId(ID_HOME);
  EXPECT_EQ(a().currentPage, "home");
  EXPECT_TRUE(takeBoxes().empty());
}

TEST_F(FrameTest, TitleAndStatusSayWhatIsOpenAndWhatTheLastActionDid) {
  EXPECT_EQ(title(), "No project open \u2014 Wagewright");
  EXPECT_EQ(status(0), "1 project, 3 employees, 1 week");
  EXPECT_EQ(status(1), "");
  EXPECT_EQ(status(2), "");
  openWeek();
  EXPECT_EQ(title(),
            "Example Library Renovation (Sample) \u2014 week ending 2026-10-23, payroll 1 \u2014 Wagewright");
  EXPECT_EQ(status(1), "Week saved");
  const std::string today = utcTimestamp().substr(0, 10);
  ui.dialogAnswers.push_back(pathText(dir / "week.pdf"));
  ui.clickId(ID_PDF);
  EXPECT_EQ(status(1), "Week saved as PDF on " + today);

  ui.pickRow(ctlOf("entries"), 2);
  ui.boxAnswers = {IDYES};
  ui.clickId(ID_DELETEENTRY);
  EXPECT_EQ(status(2), "Worker removed");
  EXPECT_EQ(status(1), "Week changed since saved as PDF on " + today);
  ui.clickId(ID_ADDEMP);
  EXPECT_EQ(status(2), "Worker added");
  ui.boxes.clear();
  ui.clickId(ID_COPYWEEK);
  EXPECT_EQ(status(2), "Week ending 2026-10-30 added");
  EXPECT_EQ(status(0), "1 project, 3 employees, 2 weeks");
  EXPECT_EQ(title(),
            "Example Library Renovation (Sample) \u2014 week ending 2026-10-30, payroll 2 \u2014 Wagewright");

  ui.clickId(ID_NEWWEEK);
  EXPECT_EQ(status(1), "New week, not saved");
  ui.clickId(ID_PROJECTS);
  EXPECT_EQ(title(), "Example Library Renovation (Sample) \u2014 Wagewright");
}

}  // namespace
}  // namespace ww::desktop::test
