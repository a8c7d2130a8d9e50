// Start, exit statuses, fonts, and the dialogs.
#include "core/assets.h"
#include "desktop/fixture.h"
#include "store/save_cache.h"

namespace ww::desktop::test {
namespace {

// Runs the program against a headless window and a data folder, then checks what a user would
// meet: the window, message boxes, dialogs, written files and exit status. To play out a session,
// a test sets ui.duringLoop before calling desktopMain; the callback acts as the user inside the
// message loop and closes the window so that the call returns. Tests of icons, the banner, the
// failure box and file dialogs call open() instead and work on the open window. Either way the
// Headless object records what happened for the checks that follow.
class StartTest : public ShellTest {};

TEST_F(StartTest, ClosingTheWindowEndsWithStatusZero) {
  // Stays false if the callback never runs, so the check after desktopMain also proves that the
  // loop was reached.
  bool scrolled = false;
  ui.duringLoop = [&](Headless& h) {
    h.clickId(ID_WEEKS);
    h.vscroll(app().weekScrollbar, 3);
    scrolled = app().weekScroll == 400;
    h.close();
  };
  EXPECT_EQ(desktopMain(ui, dir), 0);
  EXPECT_TRUE(scrolled);
  EXPECT_TRUE(ui.quitPosted);
  EXPECT_FALSE(ui.at(ui.mainWindow).alive);
  // An ordinary close comes back as desktopMain's return value; only the fatal starts further down
  // record an exit status here.
  EXPECT_FALSE(ui.exitStatus.has_value());
  EXPECT_TRUE(ui.boxes.empty());
}

// Once drawn, the window prepares the store's first save on a timer; a
// click or a key waiting stops that, and it is tried again later.
TEST_F(StartTest, PreparingTheFirstSaveGivesWayToTheUser) {
  {
    // The writer lives in its own block, so it is gone before desktopMain opens the same folder
    // and the sample reaches the app through the files alone.
    auto writer = newStore(dir);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(addSampleOnce(*writer, embeddedAsset("sample.json")));
  }
  std::vector<bool> warm, timing;
  ui.duringLoop = [&](Headless& h) {
    // A copy, for two reasons: handling a timer message can remove entries from h.timers during
    // the walk, and the later comparison needs the starting set.
    const auto started = h.timers;
    // The order matters. With input waiting, the cache stays unprepared and the timers stay set;
    // the second round, with no input, prepares it and stops the timer.
    for (bool waiting : {true, false}) {
      h.inputWaits = waiting;
      // Sends every timer that was running, so the test need not know which id belongs to the
      // preparation.
      for (const auto& [id, ms] : started) h.send(h.mainWindow, msg::kTimer, id, 0);
      warm.push_back(app().appStore->saveCache.get().hasPlaces());
      timing.push_back(h.timers == started);
    }
    h.close();
  };
  ASSERT_EQ(desktopMain(ui, dir), 0);
  EXPECT_EQ(warm, (std::vector<bool>{false, true}));
  EXPECT_EQ(timing, (std::vector<bool>{true, false}));
  EXPECT_TRUE(ui.timers.empty());
}

TEST_F(StartTest, TheWindowOpensOnTheDashboard) {
  ui.duringLoop = [](Headless& h) { h.close(); };
  ASSERT_EQ(desktopMain(ui, dir), 0);
  const Control& w = ui.at(ui.mainWindow);
  EXPECT_EQ(w.text, "No project open \u2014 Wagewright");
  EXPECT_EQ(std::tie(w.w, w.h, w.style), std::make_tuple(1340, 940, 0x02CF0000u));
  EXPECT_TRUE(w.visible);
  EXPECT_EQ(app().currentPageTitle, "Dashboard");
  // Six fonts, in order, as the design sets them.
  std::vector<std::pair<int, int>> fonts;
  for (const auto& [h, f] : ui.fonts) fonts.push_back(f);
  EXPECT_EQ(fonts, (std::vector<std::pair<int, int>>{
                       {-17, 400}, {-24, 700}, {-16, 600}, {-13, 400}, {-19, 700}, {-15, 600}}));
}

TEST_F(StartTest, FatalStartsShowTheErrorAndEndWithStatusOne) {
  struct Case {
    // Not just a label: the checks below pick out "corrupt" and "unreadable" by this text, so
    // renaming a case would silently drop them.
    const char* name;
    std::function<void(Headless&, const std::filesystem::path&)> arrange;
    const char* message;  // empty: only the prefix of the reader's error is known
  };
  const Case cases[] = {
      {"register", [](Headless& h, const auto&) { h.failRegister = true; },
       "Cannot register native window"},
      {"create", [](Headless& h, const auto&) { h.failingClasses.insert("Wagewright_Native_v29"); },
       "Cannot create native Windows window"},
      {"loop", [](Headless& h, const auto&) { h.loopFails = true; }, "Windows event loop failure"},
      {"corrupt", [](Headless&, const auto& d) { ASSERT_TRUE(writeFilePrivate(d / "records.json", "{\"projects\": [")); },
       ""},
      // A records.json that is there but cannot be read is not a first run.
      {"unreadable", [](Headless&, const auto& d) { std::filesystem::create_directory(d / "records.json"); },
       ""},
  };
  for (const Case& c : cases) {
    // Each case gets its own Headless and folder instead of the fixture's, so an arranged failure
    // cannot carry over and the count of one box stays exact.
    Headless h;
    auto folder = freshFolder();
    // A failed ASSERT inside arrange leaves only the lambda, so the case still runs on to the
    // checks below.
    c.arrange(h, folder);
    EXPECT_EQ(desktopMain(h, folder), 1) << c.name;
    EXPECT_EQ(h.exitStatus, 1) << c.name;
    ASSERT_EQ(h.boxes.size(), 1u) << c.name;
    EXPECT_EQ(h.boxes[0].caption, "Wagewright");
    EXPECT_EQ(h.boxes[0].flags, 64u);
    if (*c.message) {
      EXPECT_EQ(h.boxes[0].text, c.message);
    } else {
      EXPECT_FALSE(h.boxes[0].text.empty());
    }
    if (std::string_view(c.name) == "corrupt" || std::string_view(c.name) == "unreadable") {
      // Opens the same folder directly to get the reader's message, which the box must repeat word
      // for word without the prefix that fail() adds.
      Result<Store> direct = newStore(folder);
      ASSERT_FALSE(direct);
      EXPECT_EQ(h.boxes[0].text, direct.error().message) << "the reader's own error";
      EXPECT_EQ(h.mainWindow, 0u) << "the window never opens";
      // With no window made yet, the box has no owner.
      EXPECT_EQ(h.boxes[0].owner, 0u);
      // The damaged file is left as it was, and nothing was written.
      if (std::string_view(c.name) == "corrupt") {
        EXPECT_EQ(*readFile(folder / "records.json"), "{\"projects\": [");
        // The box names the damaged file by its full path first.
        EXPECT_EQ(h.boxes[0].text, pathText(folder / "records.json") + ": invalid JSON at byte 14: incomplete JSON");
      } else {
        // Only the path prefix is fixed here; the comparison with the reader's error above covers
        // the rest.
        EXPECT_NE(h.boxes[0].text.find(pathText(folder / "records.json") + ": "), std::string::npos);
      }
      EXPECT_FALSE(std::filesystem::exists(folder / "records.tmp"));
    }
    std::filesystem::remove_all(folder);
  }
}

TEST_F(StartTest, IconIsWrittenOverAnEarlierCopyAndLoaded) {
  if (embeddedAsset("payroll.ico").empty()) GTEST_SKIP() << "no icon carried in this build";
  // The old content differs from the embedded icon, so the comparison below fails if an existing
  // file is kept.
  ASSERT_TRUE(writeFilePrivate(dir / "payroll_app.ico", "old"));
  open();
  EXPECT_EQ(*readFile(dir / "payroll_app.ico"), std::string(embeddedAsset("payroll.ico")));
  const Control& w = ui.at(ui.mainWindow);
  EXPECT_NE(w.largeIcon, 0u);
  EXPECT_EQ(w.largeIcon, w.smallIcon);
}

TEST_F(StartTest, AnIconThatCannotBeWrittenLeavesTheDefaultIcon) {
  // A folder where the icon file should be: neither written nor loadable.
  std::filesystem::create_directories(dir / "payroll_app.ico");
  open();
  // A missing icon does not stop the start: the window shows and no box is raised.
  EXPECT_EQ(ui.at(ui.mainWindow).largeIcon, 0u);
  EXPECT_TRUE(ui.at(ui.mainWindow).visible);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(StartTest, BannerIsWrittenLoadedAndReleasedOnTheNextPage) {
  if (embeddedAsset("native_hero.bmp").empty()) GTEST_SKIP() << "no banner carried in this build";
  open();
  Handle bmp = app().hBitmap;
  ASSERT_NE(bmp, 0u);
  EXPECT_EQ(*readFile(dir / "hero_dashboard.bmp"), std::string(embeddedAsset("native_hero.bmp")));
  // Guards the loop below, whose position check would pass unnoticed if no control carried the
  // bitmap.
  bool picture = false;
  for (Handle h : app().transient)
    if (ui.at(h).image == bmp) {
      picture = true;
      EXPECT_EQ(std::tie(ui.at(h).x, ui.at(h).y, ui.at(h).w, ui.at(h).h),
                std::make_tuple(255, 176, 1000, 190));
    }
  EXPECT_TRUE(picture);
  ui.clickId(ID_PROJECTS);
  // Changing page must both clear the handle and delete the bitmap; clearing alone would leak it,
  // and deleting alone would leave a stale handle.
  EXPECT_EQ(app().hBitmap, 0u);
  EXPECT_EQ(ui.deleted.back(), bmp);
}

TEST_F(StartTest, FailTexts) {
  open();
  // No error means no box, so callers can pass an optional result straight in.
  fail(std::nullopt);
  EXPECT_TRUE(ui.boxes.empty());
  fail(Error{"row 2: invalid amount \"x\""});
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Operation could not be completed:\r\n\r\nrow 2: invalid amount \"x\"");
  EXPECT_EQ(ui.boxes[0].caption, "Wagewright");
  EXPECT_EQ(ui.boxes[0].flags, 64u);
  EXPECT_EQ(ui.boxes[0].owner, ui.mainWindow);
}

TEST_F(StartTest, ChooseFileAsksTheSystemDialogAndTreatsCancelAsNoFile) {
  open();
  // Answers are used in order, one per dialog: the first call gets a path, and the second gets
  // nullopt, which stands for Cancel.
  ui.dialogAnswers = {std::string("C:\\out\\week.pdf"), std::nullopt};
  Result<std::string> chosen = chooseFile(true, kFilterPdf, "pdf");
  ASSERT_TRUE(chosen);
  EXPECT_EQ(*chosen, "C:\\out\\week.pdf");
  Result<std::string> cancelled = chooseFile(false, kFilterImport, "xlsx");
  ASSERT_FALSE(cancelled);
  EXPECT_EQ(cancelled.error().message, "no file selected");
  ASSERT_EQ(ui.dialogs.size(), 2u);
  EXPECT_TRUE(ui.dialogs[0].save);
  EXPECT_EQ(ui.dialogs[0].title, "Save File");
  // The two flag values differ in one bit, 0x2, which asks before replacing and so is absent when
  // choosing a file to open.
  EXPECT_EQ(ui.dialogs[0].flags, 0x80806u) << "a save asks before replacing a file";
  EXPECT_EQ(ui.dialogs[1].title, "Choose File");
  EXPECT_EQ(ui.dialogs[1].flags, 0x80804u);
  EXPECT_EQ(ui.dialogs[1].maxFile, 1024);
  EXPECT_EQ(ui.dialogs[1].defaultExtension, "xlsx");
  EXPECT_EQ(ui.dialogs[1].owner, ui.mainWindow);
  using namespace std::string_literals;
  // The filter is label and pattern pairs separated by NUL characters. The s suffix keeps the
  // embedded NULs; a plain literal would be compared only up to the first one.
  EXPECT_EQ(ui.dialogs[1].filter, "Excel or CSV files\0*.xlsx;*.csv\0All files\0*.*\0\0\0"s);
  // Cancelling comes back as an error value, but chooseFile itself shows nothing.
  EXPECT_TRUE(ui.boxes.empty());
}

}  // namespace
}  // namespace ww::desktop::test
