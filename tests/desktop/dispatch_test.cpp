// Command routing through the window's message table.
#include <functional>
#include <new>
#include <stdexcept>

#include "core/assets.h"
#include "core/json.h"
#include "desktop/fixture.h"

namespace ww::desktop::test {
namespace {

// Sends commands to the window as clicks, list picks, raw messages and direct calls of dispatch,
// then checks the page, the selections and the boxes that follow. The state they share is the App
// behind a(): the current page, selection indexes where -1 means none, and the flags for a new
// project, employee or week. Tests often set this state by hand and render before sending a
// command, so a case need not be reached by clicking through the window. Tests that need records
// call withWeeks before open().
constexpr const char* kTwoWeeks = R"({
  "projects": [{"id": "p1", "name": "Library"}, {"id": "p2", "name": "Bridge"}],
  "weeks": [
    {"id": "w1", "ending": "2026-01-03", "payroll_no": "1", "project_id": "p1",
     "entries": [{"first_name": "A", "last_name": "B", "classification": "Laborer"}]},
    {"id": "w2", "ending": "2026-01-10", "payroll_no": "2", "project_id": "p1", "entries": []}
  ]})";

class DispatchTest : public ShellTest {
 protected:
  // Puts the records in memory only; nothing is written to records.json here. A failed ASSERT
  // leaves this helper but not the test that called it.
  void withWeeks() {
    Result<Value> v = parseJSON(kTwoWeeks);
    ASSERT_TRUE(v);
    store.Data = v->as_object();
  }
  // Goes to a page without the navigation command, so the selections and flags a test has set are
  // not touched by that command.
  void onPage(const char* p) {
    a().currentPage = p;
    render();
  }
};

TEST_F(DispatchTest, ToolbarNewFollowsThePage) {
  open();
  struct Case {
    const char* page;
    const char* after;
    bool projectNew, employeeNew, weekNew;
  };
  // Home, reports, import and backup hold no record of their own, so New starts a project from
  // there; the record pages start their own kind.
  const Case cases[] = {
      {"home", "projects", true, false, false},     {"reports", "projects", true, false, false},
      {"import", "projects", true, false, false},   {"backup", "projects", true, false, false},
      {"projects", "projects", true, false, false}, {"employees", "employees", false, true, false},
      {"weeks", "weeks", false, false, true},
  };
  for (const Case& c : cases) {
    // The flags start off and the selections at 3, so a flag that is on or a -1 found below was
    // set by this click and not by the case before.
    a().projectNew = a().employeeNew = a().weekNew = false;
    a().projSelection = a().empSelection = a().weekSelection = 3;
    onPage(c.page);
    ui.clickId(ID_TOOL_NEW);
    EXPECT_EQ(a().currentPage, c.after) << c.page;
    EXPECT_EQ(a().projectNew, c.projectNew) << c.page;
    EXPECT_EQ(a().employeeNew, c.employeeNew) << c.page;
    EXPECT_EQ(a().weekNew, c.weekNew) << c.page;
    if (c.projectNew) {
      EXPECT_EQ(a().projSelection, -1);
    }
    if (c.weekNew) {
      EXPECT_EQ(a().weekSelection, -1);
    }
  }
  EXPECT_TRUE(takeBoxes().empty());
}

TEST_F(DispatchTest, ToolbarNewFromWorkerAndContactStartsANewWeek) {
  withWeeks();
  open();
  for (const char* p : {"worker", "contact"}) {
    a().weekNew = false;
    // Set again on each pass, because the click below leaves both selections at -1 and these pages
    // show a worker or contact of a selected week.
    a().weekSelection = 0;
    a().entrySelection = 0;
    onPage(p);
    // Stops here if rendering moved to another page, since the click would then test the wrong
    // one.
    ASSERT_EQ(a().currentPage, p);
    ui.clickId(ID_TOOL_NEW);
    EXPECT_EQ(a().currentPage, "weeks");
    EXPECT_TRUE(a().weekNew);
    EXPECT_EQ(a().weekSelection, -1);
    EXPECT_EQ(a().entrySelection, -1);
  }
}

TEST_F(DispatchTest, ToolbarSaveOutsideRecordPagesExplains) {
  open();
  for (const char* p : {"home", "reports", "import", "backup"}) {
    onPage(p);
    ui.clickId(ID_TOOL_SAVE);
    // Comparing the whole list checks the words and also that exactly one box appeared.
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{
                               "Select Projects, Employees, or Weekly Payroll to save a record."})
        << p;
    EXPECT_EQ(a().currentPage, p);
  }
  // The record pages save their own form: with nothing typed, each says
  // what it misses.
  const std::pair<const char*, const char*> own[] = {
      {"projects", "Enter the project name."},
      {"employees", "Enter first name, last name and classification."},
      {"weeks", "Create a project first."}};
  for (const auto& [p, message] : own) {
    onPage(p);
    ui.clickId(ID_TOOL_SAVE);
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{message}) << p;
  }
}

TEST_F(DispatchTest, GuardMessagesWithoutWeeksOrSelection) {
  open();
  struct Case {
    int id;
    const char* message;
    const char* pageAfter;
  };
  // Import is the only one of these that changes the page: it goes to the weeks page, where the
  // missing week can be made.
  const Case cases[] = {
      {ID_TOOL_VALIDATE, "Create a payroll week before validating.", "home"},
      {ID_TOOL_PDF, "Create a payroll week before generating WH-347.", "home"},
      {ID_TOOL_IMPORT, "Create and save a payroll week before importing Excel data.", "weeks"},
      {ID_EDITWORKER, "Select a worker row first.", "home"},
      {ID_WEEKCONTACT, "Save a week first.", "home"},
  };
  for (const Case& c : cases) {
    onPage("home");
    // Called directly, so the command needs no button on the home page.
    dispatch(c.id);
    std::vector<std::string> boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u) << c.id;
    EXPECT_EQ(boxes[0], c.message);
    EXPECT_EQ(a().currentPage, c.pageAfter) << c.id;
    // A refused command must not leave a selection behind.
    EXPECT_EQ(a().weekSelection, -1);
  }
}

TEST_F(DispatchTest, MessageBoxesAreInformationBoxesOwnedByTheWindow) {
  open();
  dispatch(ID_EDITWORKER);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].caption, "Wagewright");
  // 64 is MB_ICONINFORMATION with no button flag, which gives a box with just OK.
  EXPECT_EQ(ui.boxes[0].flags, 64u);
  EXPECT_EQ(ui.boxes[0].owner, ui.mainWindow);
}

TEST_F(DispatchTest, HeaderCommandsSelectTheFirstWeekWhenNoneIsSelected) {
  withWeeks();
  open();
  // Each reaches its action on the first week: the validation's findings
  // window, and the export's refusal of that unfinished week.
  const std::pair<int, const char*> commands[] = {
      {ID_TOOL_VALIDATE, nullptr},
      {ID_TOOL_PDF, "Correct these entries before saving PDF:\r\n"}};
  for (const auto& [id, box] : commands) {
    // Cleared for each command, so that each has to select the first week by itself.
    a().weekSelection = -1;
    onPage("home");
    dispatch(id);
    EXPECT_EQ(a().weekSelection, 0) << id;
    std::vector<std::string> boxes = takeBoxes();
    // A null box marks the command that answers with the findings window instead of a message box.
    if (!box) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_TRUE(takeFindings().title.ends_with(", week ending 2026-01-03"));
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u) << id;
    EXPECT_TRUE(boxes[0].starts_with(box)) << boxes[0];
  }
  EXPECT_NE(readFile(dir / "Last_Validation_Report.txt")->find("Week ending: 2026-01-03\r\n"),
            std::string::npos);
  // The export was refused before it asked where to save.
  EXPECT_TRUE(ui.dialogs.empty());
  // A selection already made must be kept: w2 is not replaced by the first week.
  a().weekSelection = 1;
  dispatch(ID_TOOL_PDF);
  EXPECT_EQ(a().weekSelection, 1);

  a().weekSelection = -1;
  onPage("home");
  dispatch(ID_TOOL_IMPORT);
  EXPECT_EQ(a().currentPage, "weeks");
  EXPECT_EQ(a().weekSelection, 0);
}

TEST_F(DispatchTest, EditSelectedWorkerNeedsARowOfTheCurrentWeek) {
  withWeeks();
  open();
  struct Case {
    int week, entry;
    bool weekNew;
    bool opens;
  };
  // Only the first case names a real row. Week 0 has one entry, so entry 1 is past its end; week 1
  // has none; and with weekNew set the saved week's rows do not count, though both indexes are
  // valid.
  const Case cases[] = {
      {0, 0, false, true}, {0, 1, false, false}, {0, -1, false, false},
      {1, 0, false, false}, {0, 0, true, false},
  };
  for (const Case& c : cases) {
    onPage("weeks");
    // Set after the render, so that drawing the page cannot change them before the command runs.
    a().weekSelection = c.week, a().entrySelection = c.entry, a().weekNew = c.weekNew;
    // Starts on another tab, so that "hours" below proves that opening a worker sets the tab.
    a().detailTab = "pay";
    dispatch(ID_EDITWORKER);
    std::vector<std::string> boxes = takeBoxes();
    if (c.opens) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(a().currentPage, "worker");
      EXPECT_EQ(a().detailTab, "hours");
      EXPECT_EQ(a().currentPageTitle, "Worker Payroll Detail");
    } else {
      EXPECT_EQ(boxes, std::vector<std::string>{"Select a worker row first."});
      EXPECT_EQ(a().currentPage, "weeks");
    }
  }
}

TEST_F(DispatchTest, BackupButtonOpensTheBackupPageAndMarksItself) {
  open();
  ui.clickId(ID_BACKUP);
  EXPECT_EQ(a().currentPage, "backup");
  EXPECT_TRUE(activeId(ID_BACKUP));
  EXPECT_FALSE(activeId(ID_HOME));
}

TEST_F(DispatchTest, OpenDataFolderStartsExplorerWithoutRendering) {
  open();
  onPage("backup");
  // The test adds the button itself and clicks it by its handle. The list of controls is copied
  // after that, so it includes the button.
  Handle b = button(ID_OPENFOLDER, "Open Data Folder", 740, 250, 220, 40, true);
  std::vector<Handle> before = a().transient;
  ui.click(b);
  ASSERT_EQ(ui.started.size(), 1u);
  EXPECT_EQ(ui.started[0].program, "explorer.exe");
  EXPECT_EQ(ui.started[0].arguments, std::vector<std::string>{pathText(dir)});
  // A render replaces the page's controls, so an unchanged list of handles means the page was not
  // rebuilt.
  EXPECT_EQ(a().transient, before);
}

TEST_F(DispatchTest, AboutShowsTheAboutBox) {
  open();
  std::vector<Handle> before = a().transient;
  ui.clickId(ID_ABOUT);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].caption, "About Wagewright");
  EXPECT_EQ(ui.boxes[0].flags, 64u);
  EXPECT_EQ(ui.boxes[0].text,
            "Wagewright\r\nVersion 3.8.0\r\n\r\n"
            "Windows software for preparing weekly certified payroll reports and WH-347 "
            "documents.\r\n\r\nPublisher: TOVIK Incorporated\r\nWebsite: tovik.example\r\n\r\n"
            "Generated documents require review and signature by an authorized representative. "
            "The software does not certify compliance or submit reports automatically.");
  EXPECT_EQ(a().transient, before);
}

TEST_F(DispatchTest, DashboardListOpensTheChosenProject) {
  withWeeks();
  open();
  // Turned on first, so that the pick has to end the new project as well as select row 1.
  a().projectNew = true;
  Handle l = ctlOf("home_projects");
  ASSERT_NE(l, 0u);
  ui.pickRow(l, 1);
  EXPECT_EQ(a().currentPage, "projects");
  EXPECT_EQ(a().projSelection, 1);
  EXPECT_FALSE(a().projectNew);
}

TEST_F(DispatchTest, DashboardListIgnoresRowsBeyondTheProjects) {
  withWeeks();
  open();
  // There are two projects, so rows 0 and 1 are valid. 2 is the first index past the end, -1 is
  // what a list box answers when nothing is selected, and 200000 does not fit in 16 bits.
  for (std::intptr_t answer : {std::intptr_t{2}, std::intptr_t{-1}, std::intptr_t{200000}}) {
    // The list gives this answer whatever row is picked, so the handler has to check the index it
    // reads.
    ui.forcedSelection = answer;
    ui.pickRow(ctlOf("home_projects"), 0);
    EXPECT_EQ(a().currentPage, "home") << answer;
    EXPECT_EQ(a().projSelection, -1);
  }
}

TEST_F(DispatchTest, ListSelectionsSetTheirSelection) {
  withWeeks();
  open();
  struct Case {
    int id;
    const char* key;
    // A pointer to the member lets one loop check a different selection for each list.
    int App::*selection;
  };
  const Case cases[] = {{ID_PROJLIST, "projects", &App::projSelection},
                        {ID_EMPLIST, "employees", &App::empSelection},
                        {ID_WEEKLIST, "weeks", &App::weekSelection},
                        {ID_ENTRYLIST, "entries", &App::entrySelection}};
  for (const Case& c : cases) {
    onPage("reports");
    // All three flags are on and the entry is 5, so the checks below see what each list clears. A
    // picked week has to drop the entry, whose index belonged to the week before.
    a().projectNew = a().employeeNew = a().weekNew = true;
    a().entrySelection = 5;
    Handle l = list(c.key, c.id, 260, 198, 620, 490);
    addList(l, "row 0", false);
    addList(l, "row 1", false);
    ui.pickRow(l, 1);
    EXPECT_EQ(a().*c.selection, 1) << c.key;
    EXPECT_EQ(a().currentPage, "reports");
    if (c.id == ID_PROJLIST) {
      EXPECT_FALSE(a().projectNew);
    }
    if (c.id == ID_EMPLIST) {
      EXPECT_FALSE(a().employeeNew);
    }
    if (c.id == ID_WEEKLIST) {
      EXPECT_FALSE(a().weekNew);
      EXPECT_EQ(a().entrySelection, -1);
    }
    // A worker row is only chosen: the page stays, scrolled where it was.
    EXPECT_EQ(ui.at(l).alive, c.id == ID_ENTRYLIST) << "the page was rebuilt";
  }
}

TEST_F(DispatchTest, CommandsThatChangeNothingRenderNothing) {
  open();
  Handle c = combo("project", ID_PROJCOMBO, 300, 300, 200, 200);
  addList(c, "x", true);
  edit("ending", "", 300, 500, 200);
  std::vector<Handle> before = a().transient;
  ui.pickRow(c, 0);  // combo selection: read only when a button is pressed
  ui.send(ui.mainWindow, msg::kCommand, 1, 0);  // Enter through dialog handling
  ui.send(ui.mainWindow, msg::kCommand, 2, 0);  // Escape
  ui.type(ctlOf("ending"), "typed");           // edit notifications
  EXPECT_EQ(a().transient, before);
  EXPECT_TRUE(ui.boxes.empty());
  // Empty means that the window handled these messages itself and passed none on.
  EXPECT_TRUE(ui.defaultProcessed.empty());
}

TEST_F(DispatchTest, WheelAndScrollOutsideTheWeeklyPageGoToDefaultProcessing) {
  open();
  // One notch of the wheel, towards the user.
  ui.wheel(-120);
  ui.vscroll(0x1234, 1);
  EXPECT_EQ(ui.defaultProcessed, (std::vector<unsigned>{msg::kMouseWheel, msg::kVScroll}));
  EXPECT_EQ(a().weekScroll, 0);
}

// An exception escaping an action (std::bad_alloc when the records outgrow
// the memory left) once left the window's procedure and ended the program.
// It ends the action as a refused one: the failure box, and the records in
// memory and in records.json as they were, whatever the action had changed.
TEST_F(DispatchTest, AnExceptionEndsTheActionAsARefusedOne) {
  // The sample gives the records something to lose. The file and the memory are copied before the
  // window opens and compared after each failure.
  ASSERT_TRUE(addSampleOnce(store, embeddedAsset("sample.json")));
  const std::string file = *readFile(dir / "records.json");
  const Record data = store.Data;
  open();
  // Running out of memory gets fixed words; the other exception is shown by its own what() text.
  struct Case {
    int command;
    const char* page;
    std::function<void()> thrower;
    std::string box;
  } cases[] = {
      {ID_RESTOREBTN, "backup", [] { throw std::bad_alloc(); },
       "Operation could not be completed:\r\n\r\nNot enough memory to complete this action."},
      {ID_IMPORTWEEK, "weeks", [] { throw std::length_error("basic_string::_M_create"); },
       "Operation could not be completed:\r\n\r\nThis action stopped: basic_string::_M_create"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.box);
    onPage(c.page);
    a().weekSelection = 0;
    // The hook runs while the file dialog is up, which is in the middle of the action. It changes
    // the records, the selection and the page before throwing, so the checks below pass only if
    // all three are put back.
    ui.duringDialog = [&] {
      // Half an action: the records in memory already changed.
      store.Data["projects"] = List();
      a().weekSelection = 5;
      a().currentPage = "home";
      c.thrower();
    };
    ui.clickId(c.command);
    // The hook refers to this pass's case, so it is removed before anything else opens a dialog.
    ui.duringDialog = nullptr;
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{c.box});
    EXPECT_EQ(store.Data, data);
    EXPECT_EQ(*readFile(dir / "records.json"), file);
    EXPECT_EQ(a().currentPage, c.page);
    EXPECT_EQ(a().weekSelection, 0);
  }
  // The window goes on: the next action runs as ever.
  ui.clickId(ID_PROJECTS);
  // Shows that the failures left the window able to take commands.
  EXPECT_EQ(a().currentPage, "projects");
  EXPECT_TRUE(takeBoxes().empty());
}

}  // namespace
}  // namespace ww::desktop::test
