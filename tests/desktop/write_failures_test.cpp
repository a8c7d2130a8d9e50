// A write failing at one of its steps reaches the user as the failure box
// with the system's reason, and leaves the records and the chosen file as
// they were. (Every action and every step: tests/app/write_failures_test.)
#include <filesystem>

#include "core/assets.h"
#include "desktop/fixture.h"
#include "store/fault.h"

namespace ww::desktop::test {
namespace {

namespace fs = std::filesystem;

class WriteFailureBoxTest : public ShellTest {
 protected:
  std::string bytesOf(const fs::path& p) {
    auto b = readFile(p);
    return b ? *b : std::string("(none)");
  }
};

TEST_F(WriteFailureBoxTest, FailedStepsShowTheSystemsReason) {
  ASSERT_TRUE(addSampleOnce(store, embeddedAsset("sample.json")));
  open();
  const std::string records = bytesOf(dir / "records.json");
  const std::string prefix = "Operation could not be completed:\r\n\r\n";

  ui.clickId(ID_PROJECTS);
  ui.clickId(ID_NEWPROJECT);
  ui.type(ctlOf("name"), "Depot");
  {
    FailFileStepAt fault(static_cast<int>(FileStep::Write));
    ui.clickId(ID_SAVEPROJECT);
  }
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{prefix + "write " + pathText(dir / "records.tmp") + ": " +
                                                  injectedReason(FileStep::Write)});
  EXPECT_EQ(bytesOf(dir / "records.json"), records);
  EXPECT_EQ(listOf(store.Data, "projects").size(), 1u);

  const fs::path backup = dir / "saved.json";
  ASSERT_TRUE(writeFilePrivate(backup, "earlier"));
  ui.boxAnswers = {IDNO};  // the unsaved new project is let go
  ui.clickId(ID_BACKUP);
  takeBoxes();
  ui.dialogAnswers = {pathText(backup)};
  {
    FailFileStepAt fault(static_cast<int>(FileStep::Rename));
    ui.clickId(ID_BACKUPBTN);
  }
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{prefix + "rename " + pathText(backup) + ".tmp " +
                                                  pathText(backup) + ": " + injectedReason(FileStep::Rename)});
  EXPECT_EQ(bytesOf(backup), "earlier");
  EXPECT_FALSE(fs::exists(pathText(backup) + ".tmp"));
  EXPECT_FALSE(fs::exists(dir / "records.tmp"));
}

}  // namespace
}  // namespace ww::desktop::test
