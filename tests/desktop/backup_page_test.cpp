// The Backup and Restore page's safety copies and the question every
// restore asks first: what it says, that No is its default and changes
// nothing, and that Yes restores.
#include <filesystem>
#include <tuple>

#include "app/backup.h"
#include "core/json.h"
#include "desktop/fixture.h"

namespace ww::desktop::test {
namespace {

namespace fs = std::filesystem;

class BackupPageTest : public SampleShellTest {
 protected:
  std::string records() { return readFile(dir / "records.json").value_or(""); }
  // A change saved through the window's form: the day's first save keeps
  // the records as they were.
  void addProject(std::string_view name) {
    ui.clickId(ID_NEWPROJECT);
    ui.type(ctlOf("name"), std::string(name));
    ui.clickId(ID_SAVEPROJECT);
  }
  const Box& lastBox() const { return ui.boxes.back(); }
};

TEST_F(BackupPageTest, ThePageListsTheCopiesNewestFirst) {
  const std::string sample = records();
  addProject("Harbor Pump Station");
  onPage("backup");
  const Control& list = ui.at(ctlOf("safety_copies"));
  EXPECT_EQ(std::make_tuple(list.cls, list.id, list.x, list.y, list.w, list.h),
            std::make_tuple(std::string("LISTBOX"), int(ID_COPYLIST), 260, 398, 660, 400));
  const std::vector<SafetyCopy> copies = safetyCopies(store);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(*readFile(copies[0].file), sample);
  EXPECT_EQ(list.rows, std::vector<std::string>{safetyCopyRow(copies[0])});
  EXPECT_TRUE(list.rows[0].ends_with(" | first save of the day | 1 project, 3 employees, 1 week")) << list.rows[0];
  const Control& button = ui.at(ui.byId(ID_RESTORECOPY));
  EXPECT_EQ(std::make_tuple(button.text, button.x, button.y, button.w, button.h),
            std::make_tuple(std::string("Restore Safety Copy"), 950, 426, 220, 40));
  EXPECT_EQ(a().buttonRoles[ui.byId(ID_RESTORECOPY)], "outline");
  const Control& heading = ui.at(ctlOf("copiesheading"));
  EXPECT_EQ(std::make_tuple(heading.text, heading.x, heading.y),
            std::make_tuple(std::string("SAFETY COPIES (NEWEST FIRST)"), 260, 379));
  EXPECT_EQ(a().widgetRoles[ctlOf("copiesheading")], "section");
  EXPECT_NE(ui.at(ctlOf("copiesnote")).text.find("the last 14 days and the last 5 restores"), std::string::npos);
}

// Asked with Yes and No, No the default (Enter on the box keeps the
// records); No changes nothing and shows nothing more.
TEST_F(BackupPageTest, ARestoreAsksFirstAndNoKeepsEverything) {
  const fs::path backup = dir / "in" / "backup.json";
  fs::create_directories(backup.parent_path());
  ASSERT_TRUE(writeFilePrivate(backup, R"({"projects":[{"id":"p1","name":"Only"}]})"));
  onPage("backup");
  a().weekSelection = 0;
  const std::string before = records();
  const std::vector<Handle> page = a().transient;
  for (int round = 0; round < 2; ++round) {
    ui.dialogAnswers = {pathText(backup)};
    ui.boxAnswers = {IDNO};
    ui.clickId(ID_RESTOREBTN);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text,
              "Replace 1 project, 3 employees and 1 week with the backup's 1 project, 0 employees and 0 weeks?");
    EXPECT_EQ(lastBox().caption, "Restore Backup File");
    EXPECT_EQ(lastBox().flags, 4u | 48u | 256u) << "Yes/No, a warning, No the default";
    ui.boxes.clear();
    EXPECT_EQ(records(), before);
    EXPECT_TRUE(safetyCopies(store).empty());
    EXPECT_EQ(a().weekSelection, 0);
    EXPECT_EQ(a().transient, page) << "not rendered";
  }
}

TEST_F(BackupPageTest, RestoreSafetyCopyBringsTheChosenCopyBack) {
  const std::string sample = records();
  addProject("Harbor Pump Station");
  const std::string withHarbor = records();
  onPage("backup");
  ui.boxes.clear();

  ui.clickId(ID_RESTORECOPY);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Select a safety copy first."});

  ui.pickRow(ctlOf("safety_copies"), 0);
  ui.boxAnswers = {IDYES};
  ui.clickId(ID_RESTORECOPY);
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text,
            "Replace 2 projects, 3 employees and 1 week with the safety copy's 1 project, 3 employees and 1 week?");
  EXPECT_EQ(ui.boxes[0].caption, "Restore Safety Copy");
  EXPECT_EQ(ui.boxes[0].flags, kRestoreQuestionFlags);
  EXPECT_EQ(ui.boxes[1].text, "Safety copy restored.");
  ui.boxes.clear();
  EXPECT_EQ(records(), sample);
  EXPECT_EQ(a().projSelection, -1);

  // The restore kept what it replaced, listed first: the undo of the undo.
  const Control& list = ui.at(ctlOf("safety_copies"));
  ASSERT_EQ(list.rows.size(), 2u);
  EXPECT_TRUE(list.rows[0].ends_with(" | before restore | 2 projects, 3 employees, 1 week")) << list.rows[0];
  ui.pickRow(ctlOf("safety_copies"), 0);
  ui.boxAnswers = {IDYES};
  ui.clickId(ID_RESTORECOPY);
  EXPECT_EQ(records(), withHarbor);
}

// The row chosen is the copy restored, even when the folder changed since
// the page was drawn (another window's restore made a copy).
TEST_F(BackupPageTest, TheRowRestoredIsTheRowShown) {
  const std::string sample = records();
  addProject("Harbor Pump Station");
  onPage("backup");
  ui.boxes.clear();
  ASSERT_TRUE(writeFilePrivate(dir / std::string(kSafetyCopiesFolder) /
                                   safetyCopyName({{todayLocal() + 1, 0}, 1, CopyReason::BeforeRestore, {}, {}}),
                               R"({"projects":[]})"));
  ui.pickRow(ctlOf("safety_copies"), 0);
  ui.boxAnswers = {IDYES};
  ui.clickId(ID_RESTORECOPY);
  EXPECT_EQ(records(), sample);
}

// A copy that cannot be made does not stop the save; the window says so
// once, after the action's own box.
TEST_F(BackupPageTest, AMissingSafetyCopyIsSaid) {
  ASSERT_TRUE(writeFilePrivate(dir / std::string(kSafetyCopiesFolder), "in the way"));
  addProject("Harbor Pump Station");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_TRUE(lastBox().text.starts_with(
      "The change was saved, but today's safety copy of the records could not be made:\r\n\r\nmkdir "))
      << lastBox().text;
  EXPECT_NE(records().find("Harbor Pump Station"), std::string::npos);
  ui.boxes.clear();
  addProject("Depot");
  EXPECT_TRUE(ui.boxes.empty()) << "said once a day";
}

}  // namespace
}  // namespace ww::desktop::test
