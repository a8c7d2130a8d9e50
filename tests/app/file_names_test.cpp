/*
 * Covers how names are suggested for exported files and how the last folder used is remembered.
 * Suggested names are put together from project, payroll number and dates; windowsFileName shows
 * the rules for text that Windows would not accept as a name. Folders are stored per file kind in
 * a settings file inside the data folder, apart from records.json. rememberFolder writes that file
 * and lastFolder reads it back, giving no answer when the entry is missing, damaged or points to a
 * folder that is gone.
 */
#include "app/file_names.h"

#include <gtest/gtest.h>

#include "core/date.h"
#include "store/store.h"
#include "test_util.h"

namespace ww {
namespace {

TEST(WindowsFileName, ForbiddenCharactersTrailingDotsAndDeviceNames) {
  // Each forbidden or control character becomes one underscore, and dots and spaces at the end are
  // dropped; if nothing is left, the name is "_". Device names match in any case on the part
  // before the first dot, where the underscore goes: "Nul.tar.gz" gives "Nul_.tar.gz". A space
  // before the dot does not hide one, as "AUX .txt" shows. COM0 and CONSOLE are not device names
  // and stay.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Harbor Pump Station", "Harbor Pump Station"},
      {R"(A<B>C:D"E/F\G|H?I*J)", "A_B_C_D_E_F_G_H_I_J"},
      {"tab\there\nline\x01", "tab_here_line_"},
      {"ends with dots...", "ends with dots"},
      {"ends with spaces . . ", "ends with spaces"},
      {"...", "_"},
      {"", "_"},
      {"CON", "CON_"},
      {"con.pdf", "con_.pdf"},
      {"Nul.tar.gz", "Nul_.tar.gz"},
      {"COM1", "COM1_"},
      {"lpt9.json", "lpt9_.json"},
      {"COM0.pdf", "COM0.pdf"},
      {"CONSOLE.pdf", "CONSOLE.pdf"},
      {"AUX .txt", "AUX _.txt"},
      {"Núñez & Zoë", "Núñez & Zoë"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(windowsFileName(name), expected) << name;
}

// Four projects for the naming rules: one with a number, one with only a name, one with neither,
// and one whose name is too long.
class SuggestedNames : public ::testing::Test {
 protected:
  Store store;
  void SetUp() override {
    store.Data = test::rec(R"({"projects": [
      {"id": "p1", "number": "EX-2026/0042", "name": "Harbor: Pump Station"},
      {"id": "p2", "number": "", "name": "Library \"North\" Wing."},
      {"id": "p3", "number": "", "name": ""}]})");
    Record longName;
    longName["id"] = "p4";
    // The é takes two bytes and is the 100th character, at bytes 100 and 101. A cut counted in
    // bytes would split it.
    longName["name"] = std::string(99, 'x') + "\xC3\xA9" + std::string(150, 'y');
    store.Data["projects"].as_array().push_back(longName);
  }
  static Value week(std::string_view project, std::string_view payroll, std::string_view ending) {
    Record w;
    w["project_id"] = project;
    w["payroll_no"] = payroll;
    w["ending"] = ending;
    return w;
  }
};

TEST_F(SuggestedNames, EachActionNamesItsFileFromTheRecords) {
  struct Case {
    Value week;
    std::string pdf, sheet;
  };
  // The PDF name uses the project number, or the project name when there is no number; the sheet
  // name uses the project name. Empty parts are left out with their separator, so an unknown
  // project with no payroll number or date leaves just "WH347.pdf". The dot ending "Wing." is
  // dropped although more text follows, so parts are cleaned before they are joined.
  const Case cases[] = {
      {week("p1", "7", "2026-12-18"), "WH347_EX-2026_0042_P7_2026-12-18.pdf",
       "Week 2026-12-18 Harbor_ Pump Station.xlsx"},
      {week("p2", "12", "2026-11-06"), "WH347_Library _North_ Wing_P12_2026-11-06.pdf",
       "Week 2026-11-06 Library _North_ Wing.xlsx"},
      {week("p3", "1", "2026-01-02"), "WH347_P1_2026-01-02.pdf", "Week 2026-01-02.xlsx"},
      {week("gone", "", ""), "WH347.pdf", "Week.xlsx"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(suggestedPdfName(store, c.week), c.pdf);
    EXPECT_EQ(suggestedWeekSheetName(store, c.week, "xlsx"), c.sheet);
  }
  EXPECT_EQ(suggestedWeekSheetName(store, week("p1", "7", "2026-12-18"), "csv"),
            "Week 2026-12-18 Harbor_ Pump Station.csv");
  EXPECT_EQ(suggestedBackupName(*parseCalendarDay("2026-12-18")), "Wagewright backup 2026-12-18.json");
  const List& projects = listOf(store.Data, "projects");
  EXPECT_EQ(suggestedLaborSummaryName(projects[0]), "Labor summary Harbor_ Pump Station.pdf");
  EXPECT_EQ(suggestedLaborSummaryName(projects[1]), "Labor summary Library _North_ Wing.pdf");
  EXPECT_EQ(suggestedLaborSummaryName(projects[2]), "Labor summary.pdf");
  // A long project name is cut to its first 100 characters, never inside one.
  const std::string cut = std::string(99, 'x') + "\xC3\xA9";
  EXPECT_EQ(suggestedLaborSummaryName(projects[3]), "Labor summary " + cut + ".pdf");
  // The same limit applies here, because p4 has no number and its name is used instead.
  EXPECT_EQ(suggestedPdfName(store, week("p4", "3", "2026-01-09")), "WH347_" + cut + "_P3_2026-01-09.pdf");
  EXPECT_EQ(suggestedReportName("Fringe worksheet", "Ode, Cy (W-7)"), "Fringe worksheet Ode, Cy (W-7).pdf");
  // The outer spaces are trimmed, and the slash, colon and both quotes each become an underscore.
  EXPECT_EQ(suggestedReportName("Correction payroll", " A/B: \"C\" "), "Correction payroll A_B_ _C_.pdf");
  EXPECT_EQ(suggestedReportName("Correction payroll", ""), "Correction payroll.pdf");
  EXPECT_EQ(suggestedReportName("Fringe worksheet", std::string(150, 'y')),
            "Fringe worksheet " + std::string(100, 'y') + ".pdf");
}

TEST(LastFolders, RememberedPerKindAcrossStoresAndBrokenFilesIgnored) {
  test::TempDir data, pdfs, backups;
  EXPECT_FALSE(lastFolder(data.path(), FileKind::Pdf));

  // Takes the path of the chosen file and keeps its folder. The file itself does not have to
  // exist.
  ASSERT_TRUE(rememberFolder(data.path(), FileKind::Pdf, pdfs.path() / "a.pdf"));
  ASSERT_TRUE(rememberFolder(data.path(), FileKind::Backup, backups.path() / "b.json"));
  EXPECT_EQ(lastFolder(data.path(), FileKind::Pdf), pdfs.path());
  EXPECT_EQ(lastFolder(data.path(), FileKind::Backup), backups.path());
  // A kind that was never remembered has no answer, even though two others do.
  EXPECT_FALSE(lastFolder(data.path(), FileKind::WageDetermination));
  // Nothing else of the data folder is touched.
  EXPECT_FALSE(std::filesystem::exists(data.path() / "records.json"));

  // Other keys of the file stay.
  Result<std::string> text = readFile(settingsPath(data.path()));
  ASSERT_TRUE(text);
  Record settings = test::rec(*text);
  // A key these functions do not know must survive, so rememberFolder has to change the existing
  // settings and not write a new set.
  settings["something_else"] = 3;
  ASSERT_TRUE(writeFilePrivate(settingsPath(data.path()), encodeJSON(Value(settings))));
  ASSERT_TRUE(rememberFolder(data.path(), FileKind::Pdf, backups.path() / "c.pdf"));
  settings = test::rec(*readFile(settingsPath(data.path())));
  EXPECT_EQ(settings["something_else"], 3);
  EXPECT_EQ(lastFolder(data.path(), FileKind::Pdf), backups.path());

  // A folder that is gone is no answer.
  std::filesystem::remove_all(backups.path());
  // The entry is still stored; the folder is looked up when it is read.
  EXPECT_FALSE(lastFolder(data.path(), FileKind::Pdf));

  // Broken files read as none and are replaced by the next choice.
  for (std::string_view broken : {"{not json", "[1, 2]", R"({"last_folders": "x"})",
                                  R"({"last_folders": {"pdfs": 5}})"}) {
    // The four texts break at different depths: no JSON at all, an array instead of an object,
    // text where the folder table belongs, and a number where a folder belongs.
    ASSERT_TRUE(writeFilePrivate(settingsPath(data.path()), broken));
    EXPECT_FALSE(lastFolder(data.path(), FileKind::Pdf)) << broken;
    // A damaged file must not make this fail, or no folder could be remembered again until someone
    // deleted the file.
    ASSERT_TRUE(rememberFolder(data.path(), FileKind::Pdf, pdfs.path() / "d.pdf")) << broken;
    EXPECT_EQ(lastFolder(data.path(), FileKind::Pdf), pdfs.path()) << broken;
  }
}

}  // namespace
}  // namespace ww
