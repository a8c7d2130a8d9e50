// The Reports page's "Export Week as Excel / CSV" and "Labor Summary":
// where they sit, what they ask, what they write and what they say.
#include <filesystem>

#include "app/labour.h"
#include "core/assets.h"
#include "desktop/fixture.h"
#include "payroll/tabular.h"
#include "xlsx/xlsx.h"

namespace ww::desktop::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

constexpr unsigned kSaveFlags = 0x80806;  // explorer style, with the overwrite prompt

class ReportFilesTest : public ShellTest {
 protected:
  // The sample goes in before the window opens. The page is then set directly, so render() is
  // needed to build its controls.
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(addSampleOnce(store, embeddedAsset("sample.json")));
    open();
    a().currentPage = "reports";
    render();
  }
  // Returns the text of the single box, or a count such as "(2 boxes)", so that a failed
  // comparison shows what happened. It takes the boxes away, leaving none for the next check.
  std::string oneBox() {
    std::vector<std::string> b = takeBoxes();
    return b.size() == 1 ? b[0] : "(" + std::to_string(b.size()) + " boxes)";
  }
};

TEST_F(ReportFilesTest, ControlsBelowThePreview) {
  // A nonzero id finds the control by its command; with 0 the key is used instead.
  struct Place {
    int id;
    const char* key;
    const char* cls;
    int x, y, w, h;
    const char* text;
  };
  const Place places[] = {
      {ID_EXPORTWEEK, "", "BUTTON", 920, 486, 260, 40, "Export Week as Excel / CSV"},
      {0, "labourheading", "STATIC", 920, 546, 260, 20, "LABOR SUMMARY"},
      {0, "labourproject", "COMBOBOX", 920, 570, 260, 200, ""},
      {0, "lab_labourfrom", "STATIC", 920, 608, 125, 20, "From"},
      {0, "labourfrom", "EDIT", 920, 631, 125, 30, ""},
      {0, "lab_labourto", "STATIC", 1055, 608, 125, 20, "To"},
      {0, "labourto", "EDIT", 1055, 631, 125, 30, ""},
      {ID_LABOUR, "", "BUTTON", 920, 676, 125, 40, "Labor Summary"},
      {ID_BACKWAGES, "", "BUTTON", 1055, 676, 125, 40, "Back Wages"},
      {0, "labournote", "STATIC", 920, 724, 284, 40, "Week endings as YYYY-MM-DD; leave empty for all weeks."},
  };
  for (const Place& p : places) {
    Handle h = p.id ? ui.byId(p.id) : ctlOf(p.key);
    ASSERT_NE(h, 0u) << p.key << p.id;
    const Control& c = ui.at(h);
    // Class, place, size and text are compared together, so one failure covers the six values of a
    // control.
    EXPECT_EQ(std::tie(c.cls, c.x, c.y, c.w, c.h, c.text), std::tie(p.cls, p.x, p.y, p.w, p.h, p.text))
        << p.key << p.id;
  }
  EXPECT_EQ(a().buttonRoles[ui.byId(ID_EXPORTWEEK)], "outline");
  const Control& projects = ui.at(ctlOf("labourproject"));
  EXPECT_EQ(projects.rows, std::vector<std::string>{"Example Library Renovation (Sample)"});
  EXPECT_EQ(projects.current, 0) << "the project of the chosen week";
}

TEST_F(ReportFilesTest, ExportWeekAsWorkbookOrCSV) {
  struct Case {
    const char* typed;
    const char* written;
  };
  // A name without an extension gets .xlsx. A CSV extension counts in capitals too and is kept as
  // typed. Another extension is not replaced but added to, so w.txt becomes w.txt.xlsx.
  for (const Case& c : {Case{"week", "week.xlsx"}, Case{"Week.CSV", "Week.CSV"}, Case{"w.txt", "w.txt.xlsx"}}) {
    SCOPED_TRACE(c.typed);
    // Dialogs of the earlier pass are dropped, or the count of one below would fail from the
    // second pass on.
    ui.dialogs.clear();
    ui.dialogAnswers = {pathText(dir / c.typed)};
    ui.clickId(ID_EXPORTWEEK);
    const fs::path file = dir / c.written;
    EXPECT_EQ(oneBox(), "Payroll worksheet saved:\r\n" + pathText(file));
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_TRUE(ui.dialogs[0].save);
    EXPECT_EQ(ui.dialogs[0].flags, kSaveFlags);
    EXPECT_EQ(ui.dialogs[0].defaultExtension, "xlsx");
    // The filter has zero characters inside it. The sv suffix keeps its full length, where a plain
    // C string would end at the first of them.
    EXPECT_TRUE(ui.dialogs[0].filter.starts_with("Excel workbook\0*.xlsx\0CSV (comma-separated)\0*.csv\0\0"sv));
    auto bytes = readFile(file);
    ASSERT_TRUE(bytes);
    // The reader is chosen by the name on disk, so a workbook written under a CSV name would not
    // pass.
    auto rows = std::string(c.written).ends_with(".CSV") ? readCSV(*bytes) : readXLSX(*bytes);
    ASSERT_TRUE(rows) << rows.error().message;
    // One row for each of the sample week's three workers.
    EXPECT_EQ(rows->size(), 3u);
  }
  // Cancelled: nothing written, nothing said.
  ui.dialogAnswers = {std::nullopt};
  ui.clickId(ID_EXPORTWEEK);
  EXPECT_TRUE(takeBoxes().empty());

  // A week that fails validation is refused before the dialog.
  store.Data["weeks"].as_array()[0].as_object()["ending"] = "2026-10-32";
  // The list is emptied first so that it can prove no dialog was opened.
  ui.dialogs.clear();
  dispatch(ID_EXPORTWEEK);
  EXPECT_EQ(oneBox(), "Operation could not be completed:\r\n\r\nenter week ending as YYYY-MM-DD");
  EXPECT_TRUE(ui.dialogs.empty());
  store.Data["weeks"].as_array().clear();
  // The selection must go together with the weeks, or it would point past the end of the empty
  // list.
  a().weekSelection = -1;
  render();
  dispatch(ID_EXPORTWEEK);
  EXPECT_EQ(oneBox(), "Select and save a payroll week first.");
}

TEST_F(ReportFilesTest, LabourSummaryOfTheChosenProjectAndRange) {
  // The range takes in the sample's week ending, 2026-10-23.
  ui.type(ctlOf("labourfrom"), "2026-10-01");
  ui.type(ctlOf("labourto"), "2026-10-31");
  // Without an extension the name becomes october.pdf.
  ui.dialogAnswers = {pathText(dir / "october")};
  ui.clickId(ID_LABOUR);
  const fs::path pdf = dir / "october.pdf";
  EXPECT_EQ(oneBox(), "Labor summary saved:\r\n" + pathText(pdf));
  ASSERT_EQ(ui.dialogs.size(), 1u);
  EXPECT_EQ(ui.dialogs[0].flags, kSaveFlags);
  EXPECT_EQ(ui.dialogs[0].defaultExtension, "pdf");
  // The content is checked as well as the name: a PDF file begins with this signature.
  EXPECT_TRUE(readFile(pdf)->starts_with("%PDF-"));

  ui.dialogAnswers = {pathText(dir / "october.csv")};
  // The dates typed before the first summary are still in their boxes, as the range line of the
  // CSV shows.
  ui.clickId(ID_LABOUR);
  EXPECT_EQ(oneBox(), "Labor summary saved:\r\n" + pathText(dir / "october.csv"));
  EXPECT_NE(readFile(dir / "october.csv")->find("Week endings,2026-10-01 to 2026-10-31\r\n"), std::string::npos);

  // Refusals come before the dialog, in the action's words.
  const std::pair<const char*, const char*> refusals[] = {
      {"10/32/2026", "Enter dates as YYYY-MM-DD."},
      {"2026-11-01", "The first week ending is after the last."},
  };
  // The end of the range is still 2026-10-31, which is what puts the second case, starting on
  // 2026-11-01, after the last date.
  for (const auto& [from, message] : refusals) {
    ui.dialogs.clear();
    ui.type(ctlOf("labourfrom"), from);
    ui.clickId(ID_LABOUR);
    EXPECT_EQ(oneBox(), message);
    EXPECT_TRUE(ui.dialogs.empty());
  }
  // An empty start sets no lower limit. The end, 2026-01-01, lies before the only week ending,
  // 2026-10-23, so nothing is left to sum up.
  ui.type(ctlOf("labourfrom"), "");
  ui.type(ctlOf("labourto"), "2026-01-01");
  ui.clickId(ID_LABOUR);
  EXPECT_EQ(oneBox(), "No payroll weeks of this project end in this range.");
}

}  // namespace
}  // namespace ww::desktop::test
