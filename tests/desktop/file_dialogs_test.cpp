// Each action's file dialog: its title, the name it suggests, and the
// folder it opens in, remembered per kind of file from run to run.
#include "app/file_names.h"
#include "core/date.h"
#include "desktop/fixture.h"

namespace ww::desktop::test {
namespace {

namespace fs = std::filesystem;

// Opens the file dialog of each action and checks its title, suggested name and starting folder.
// No real dialog appears: Headless records each FileDialog and replies from dialogAnswers, where
// nullopt is a cancel. Both tests walk the table from actions(). The first cancels every dialog
// and expects nothing to be remembered; the second saves two files, then opens another window on
// the same data folder to see which folders were kept.
class FileDialogsTest : public SampleShellTest {
 protected:
  struct Action {
    const char* page;
    int id;
    const char* title;
    bool save;
    std::string suggested;
  };
  // Built on each call because the backup's name carries today's date.
  std::vector<Action> actions() const {
    return {
        {"rates", ID_IMPORTRATES, "Import Wage Determination", false, ""},
        {"weeks", ID_IMPORTWEEK, "Import Worksheet", false, ""},
        {"reports", ID_PDF, "Save WH-347 PDF", true, "WH347_EX-2026-0042_P1_2026-10-23.pdf"},
        {"reports", ID_EXPORTWEEK, "Export Week", true,
         "Week 2026-10-23 Example Library Renovation (Sample).xlsx"},
        {"reports", ID_LABOUR, "Save Labor Summary", true,
         "Labor summary Example Library Renovation (Sample).pdf"},
        {"backup", ID_BACKUPBTN, "Create Backup", true,
         "Wagewright backup " + formatDate(todayLocal()) + ".json"},
        {"backup", ID_RESTOREBTN, "Restore Backup", false, ""},
    };
  }
  // The dialog the action opens, cancelled.
  FileDialog dialogOf(const Action& action) {
    // The suggested names come from the selected project and week, so both are set to the sample's
    // first.
    a().projSelection = 0;
    a().weekSelection = 0;
    onPage(action.page);
    ui.dialogs.clear();
    ui.dialogAnswers = {std::nullopt};
    ui.clickId(action.id);
    EXPECT_EQ(ui.dialogs.size(), 1u) << action.title;
    // EXPECT does not stop the test, so an empty dialog is returned when none opened, and the
    // caller's checks fail without reading past the end of the list.
    return ui.dialogs.empty() ? FileDialog{} : ui.dialogs[0];
  }
};

TEST_F(FileDialogsTest, EachActionTitlesItsDialogAndSuggestsAName) {
  for (const Action& action : actions()) {
    const FileDialog d = dialogOf(action);
    EXPECT_EQ(d.title, action.title);
    EXPECT_EQ(d.save, action.save) << action.title;
    EXPECT_EQ(d.fileName, action.suggested) << action.title;
    EXPECT_EQ(d.initialFolder, ui.documents) << action.title << ": the first opens in Documents";
  }
  EXPECT_TRUE(takeBoxes().empty()) << "a cancelled dialog says nothing";
  EXPECT_FALSE(fs::exists(settingsPath(dir))) << "a cancel remembers nothing";
}

TEST_F(FileDialogsTest, TheLastFolderOfEachKindIsRememberedFromRunToRun) {
  const fs::path pdfs = dir / "pdfs", backups = dir / "backups";
  fs::create_directories(pdfs);
  fs::create_directories(backups);
  onPage("reports");
  ui.dialogAnswers = {pathText(pdfs / "week.pdf")};
  ui.clickId(ID_PDF);
  onPage("backup");
  ui.dialogAnswers = {pathText(backups / "all.json")};
  ui.clickId(ID_BACKUPBTN);
  ASSERT_TRUE(fs::exists(pdfs / "week.pdf"));
  ASSERT_TRUE(fs::exists(backups / "all.json"));
  takeBoxes();

  // Another run of the program on the same data folder.
  resetApp(nullptr, nullptr);
  // This store gets only the folder and reads the rest from disk, so a folder it knows must have
  // been saved there.
  Store again;
  again.root = dir;
  ASSERT_TRUE(again.reload());
  Headless other;
  resetApp(&other, &again);
  ASSERT_TRUE(openWindow(again).has_value());
  ui.dialogs.clear();
  // The folder goes with the kind of file, not the button: the labor summary follows the PDF, and
  // restore follows backup. The other three kinds were not used, so they still open in Documents.
  const std::map<int, std::string> expected = {
      {ID_PDF, pathText(pdfs)},          {ID_LABOUR, pathText(pdfs)},
      {ID_BACKUPBTN, pathText(backups)}, {ID_RESTOREBTN, pathText(backups)},
      {ID_EXPORTWEEK, other.documents},  {ID_IMPORTRATES, other.documents},
      {ID_IMPORTWEEK, other.documents}};
  for (const Action& action : actions()) {
    // dialogOf works on the fixture's window, so its steps are repeated here for the second one.
    a().projSelection = 0;
    a().weekSelection = 0;
    a().currentPage = action.page;
    render();
    other.dialogs.clear();
    other.dialogAnswers = {std::nullopt};
    other.clickId(action.id);
    ASSERT_EQ(other.dialogs.size(), 1u) << action.title;
    EXPECT_EQ(other.dialogs[0].initialFolder, expected.at(action.id)) << action.title;
  }
  // A restore replaces the records only: the folders stay known, and
  // records.json never holds them.
  a().currentPage = "backup";
  render();
  // The restore first takes the file, then a Yes to its question.
  other.dialogAnswers = {pathText(backups / "all.json")};
  other.boxAnswers = {IDYES};
  other.clickId(ID_RESTOREBTN);
  ASSERT_FALSE(other.boxes.empty());
  EXPECT_NE(other.boxes.back().text.find("restored"), std::string::npos) << other.boxes.back().text;
  EXPECT_EQ(lastFolder(dir, FileKind::Pdf), pdfs);
  EXPECT_EQ(lastFolder(dir, FileKind::Backup), backups);
  Result<std::string> records = readFile(dir / "records.json");
  ASSERT_TRUE(records);
  EXPECT_EQ(records->find("last_folders"), std::string::npos);
  // Both the second window and its store are locals, so the App lets go of them before they end
  // and is given back the fixture's own.
  resetApp(nullptr, nullptr);
  resetApp(&ui, &store);
}

}  // namespace
}  // namespace ww::desktop::test
