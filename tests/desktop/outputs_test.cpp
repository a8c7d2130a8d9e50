// The Reports, Import and Backup pages and the actions that leave the
// window: validation report, PDF export and preview, worksheet import,
// backup and restore. Dialog answers are scripted; files are checked.
#include <filesystem>
#include <functional>

#include "app/projects.h"
#include "core/assets.h"
#include "core/json.h"
#include "desktop/fixture.h"

namespace ww::desktop::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

// The two flag values differ in the single bit 0x2. The dialog tests compare the flags for
// equality, so an option added to or dropped from either dialog fails them.
constexpr unsigned kOpenFlags = 0x80804;
constexpr unsigned kSaveFlags = 0x80806;  // with the overwrite prompt

class OutputsTest : public SampleShellTest {
 protected:
  // An unreadable records.json reads as an empty string, so two reads of a missing file compare
  // equal. The import and refused-restore tests call store.save() before taking their "before"
  // copy, so that there is real text to compare.
  std::string records() {
    auto b = readFile(dir / "records.json");
    return b ? *b : std::string();
  }
  // The "(none)" for an unreadable file differs from the empty string records() gives, so a backup
  // that was not written cannot pass as equal to records that were not there.
  std::string fileText(const fs::path& p) {
    auto b = readFile(p);
    return b ? *b : std::string("(none)");
  }
  // Input files go into an "in" folder of their own, apart from the records and reports the window
  // keeps in the data folder. A failed write is recorded by EXPECT_TRUE, but the path is still
  // returned and the test goes on.
  fs::path write(std::string_view name, std::string_view bytes) {
    fs::path p = dir / "in" / name;
    fs::create_directories(p.parent_path());
    EXPECT_TRUE(writeFilePrivate(p, bytes));
    return p;
  }
  // The text of the one box shown since the last look.
  std::string oneBox() {
    // Any count other than one comes back as text such as "(0 boxes)" or "(2 boxes)". That matches
    // no expected message, so a missing or surplus box fails the comparison and the output shows
    // how many there were.
    std::vector<std::string> b = takeBoxes();
    return b.size() == 1 ? b[0] : "(" + std::to_string(b.size()) + " boxes)";
  }
  // This is a reference into store.Data, so an edit through it changes the records in memory and
  // leaves the file alone until a save. Call it again after store.Data is assigned instead of
  // keeping the reference.
  Record& sampleWeek() { return store.Data["weeks"].as_array()[0].as_object(); }
  // The first worker paid below the prevailing rate: a review error.
  void breakTheReview() {
    // The sample's first row pays 32.00 an hour, so a required basic rate of 99 puts it well
    // below. In the validation test this gives two corrections where there were none, and takes
    // the warnings from 10 to 9.
    Record& e = sampleWeek()["entries"].as_array()[0].as_object();
    e["required_basic_rate"] = "99";
    e["required_fringe_rate"] = "0";
  }
  // Each row sets either id or key and leaves the other as 0 or "". The failure messages print
  // both one after the other, which is enough to tell which row of the table went wrong.
  struct Place {
    int id;  // a button, or 0 for the control under key
    const char* key;
    const char* cls;
    int x, y, w, h;
    const char* role;  // button look or widget role
    std::string text;
  };
  void expectPage(const std::vector<Place>& places) {
    for (const Place& p : places) {
      Handle h = p.id ? ui.byId(p.id) : ctlOf(p.key);
      // The handle is checked before it is used for the lookup. ASSERT_NE leaves expectPage alone,
      // not the calling test, so the rows after a missing control go unchecked while the test
      // itself carries on.
      ASSERT_NE(h, 0u) << p.key << p.id;
      const Control& c = ui.at(h);
      EXPECT_EQ(std::tie(c.cls, c.x, c.y, c.w, c.h), std::tie(p.cls, p.x, p.y, p.w, p.h))
          << p.key << p.id;
      std::string role = p.id ? a().buttonRoles[h] : a().widgetRoles[h];
      EXPECT_EQ(role, p.role) << p.key << p.id;
      EXPECT_EQ(c.text, p.text) << p.key << p.id;
    }
  }
};

TEST_F(OutputsTest, TheThreePagesAsDesigned) {
  onPage("reports");
  EXPECT_EQ(a().currentPageTitle, "Reports");
  expectPage({{0, "reportlistheading", "STATIC", 260, 179, 310, 20, "section", "AVAILABLE PAYROLL WEEKS"},
              {0, "weeks", "LISTBOX", 260, 198, 620, 490, "", ""},
              {ID_PDF, "", "BUTTON", 920, 226, 260, 42, "primary", "Save Selected Report as PDF"},
              {0, "reportnote", "STATIC", 920, 308, 284, 105, "body",
               "Review all payroll figures and sign the Statement of Compliance."},
              {ID_PREVIEW, "", "BUTTON", 920, 430, 260, 40, "outline", "Preview PDF"}});
  EXPECT_EQ(ui.at(ctlOf("weeks")).rows, std::vector<std::string>{"2026-10-23 | Payroll #1 | 3 worker(s)"});
  // expectPage finds the list by its key and does not look at command ids, so the id is checked
  // apart.
  EXPECT_EQ(ui.at(ctlOf("weeks")).id, ID_WEEKLIST);

  onPage("import");
  EXPECT_EQ(a().currentPageTitle, "Import Payroll Data");
  expectPage({{0, "howto", "STATIC", 260, 190, 920, 26, "body",
               "1. Create a project and a payroll week on the Weekly Payroll page."},
              {0, "howto2", "STATIC", 260, 226, 920, 26, "body",
               "2. Select the week and click Import CSV / Excel."},
              {0, "howto3", "STATIC", 260, 262, 920, 26, "body",
               "3. The file must contain first_name, last_name and classification columns."},
              {0, "howto4", "STATIC", 260, 298, 920, 26, "body",
               "4. Imported rows are reviewed and can be replaced or amended in Excel."},
              {ID_WEEKS, "", "BUTTON", 260, 360, 220, 40, "outline", "Open Weekly Payroll"},
              {0, "importnote", "STATIC", 260, 430, 900, 40, "body",
               "A sample import file is included in the ZIP under "
               "samples/Sample_Weekly_Payroll_Import.xlsx."}});
  // The button on this page has the same id, ID_WEEKS, that other tests click from the Reports
  // page, so both ways lead to the weekly page.
  ui.clickId(ID_WEEKS);
  EXPECT_EQ(a().currentPage, "weeks");

  onPage("backup");
  EXPECT_EQ(a().currentPageTitle, "Backup and Restore");
  expectPage({{0, "loc", "STATIC", 260, 190, 980, 40, "body", "Data folder: " + pathText(dir)},
              {ID_BACKUPBTN, "", "BUTTON", 260, 250, 220, 40, "outline", "Create Backup File"},
              {ID_RESTOREBTN, "", "BUTTON", 500, 250, 220, 40, "outline", "Restore Backup File"},
              {ID_OPENFOLDER, "", "BUTTON", 740, 250, 220, 40, "subtle", "Open Data Folder"},
              {0, "backupnote", "STATIC", 260, 320, 980, 40, "body",
               "Restoring replaces the current project, employee and payroll records. Back up "
               "current work first."}});
}

TEST_F(OutputsTest, ReportsPageChoosesAWeekEvenInNewMode) {
  onPage("weeks");
  // The copy ends 2026-10-30, a week after the sample's 2026-10-23. With two weeks in the list,
  // the test can tell the row chosen by default from the row picked later.
  ui.clickId(ID_COPYWEEK);  // a second week, selected
  ui.clickId(ID_NEWWEEK);
  ASSERT_TRUE(a().weekNew);
  // In new mode on the weekly page no week counts as selected, and selectedReportWeek() gives a
  // record without an id. The same call after opening Reports gives week-demo, although weekNew is
  // still set, so the result depends on the page as well as on the flag.
  EXPECT_TRUE(get(Value(selectedReportWeek()), "id").empty()) << "weekly page in new mode";

  ui.clickId(ID_REPORTS);
  EXPECT_EQ(a().weekSelection, 0);
  EXPECT_TRUE(a().weekNew);
  EXPECT_EQ(ui.at(ctlOf("weeks")).current, 0);
  EXPECT_EQ(get(Value(selectedReportWeek()), "id"), "week-demo");
  // Picking a row ends new mode, which merely opening the page did not do.
  ui.pickRow(ctlOf("weeks"), 1);
  EXPECT_EQ(a().weekSelection, 1);
  EXPECT_FALSE(a().weekNew);
  EXPECT_EQ(get(Value(selectedReportWeek()), "ending"), "2026-10-30");

  // The pick above cleared the flag, so it is set by hand to see that the weekly page opens on the
  // empty form and not on the week chosen in Reports. The project's weeks end on 2026-10-23 and
  // 2026-10-30, so the form proposes 2026-11-06.
  a().weekNew = true;
  ui.clickId(ID_WEEKS);
  EXPECT_TRUE(ui.at(ctlOf("entries")).rows.empty()) << "the new-week form stays";
  // It is the week after the project's last, with that week's official.
  EXPECT_EQ(ui.at(ctlOf("ending")).text, "2026-11-06");
  EXPECT_EQ(ui.at(ctlOf("certifying_name")).text, "Jordan Placeholder");
}

TEST_F(OutputsTest, ValidatePayrollWritesTheChecklistAndSummarises) {
  const fs::path report = dir / "Last_Validation_Report.txt";
  onPage("weeks");
  ui.clickId(ID_VALIDATE);
  EXPECT_TRUE(takeBoxes().empty());
  // Every finding in the window, each as the report words it.
  Findings shown = shownFindings();
  ASSERT_TRUE(shown.open);
  EXPECT_EQ(shown.heading, "No corrections required   Warnings: 10   Reminders: 3");
  // The 10 warnings and 3 reminders make 13. Warnings come first and fill indexes 0 to 9, which
  // puts the first reminder at index 10.
  ASSERT_EQ(shown.findings.size(), 13u);
  EXPECT_EQ(shown.findings[0], "Warning: Enter certifying official phone in Certifying Official on Weekly Payroll.");
  EXPECT_EQ(shown.findings[1], "Warning: Enter certifying official email in Certifying Official on Weekly Payroll.");
  EXPECT_TRUE(shown.findings[10].starts_with("Reminder: confirm the contract's governing wage determination"))
      << shown.findings[10];
  // Open Report opens the report file, as the preview opens its PDF.
  ui.clickId(ID_FINDINGSREPORT);
  ASSERT_EQ(ui.started.size(), 1u);
  EXPECT_EQ(ui.started[0].program, "rundll32.exe");
  EXPECT_EQ(ui.started[0].arguments, (std::vector<std::string>{"url.dll,FileProtocolHandler", pathText(report)}));
  ui.clickId(ID_FINDINGSCLOSE);
  EXPECT_FALSE(shownFindings().open);
  const std::string first = fileText(report);
  EXPECT_TRUE(first.starts_with("Wagewright v3.1 - Payroll Validation\r\nProject: "));
  EXPECT_EQ(first.find("FIX THESE"), std::string::npos);
  // Running the check a second time must give the same text byte for byte. This rules out
  // appending, and it also means the report may hold nothing that changes from run to run, such as
  // a time of day.
  ui.clickId(ID_VALIDATE);
  takeFindings();
  EXPECT_EQ(fileText(report), first) << "replaced, not appended";

  breakTheReview();
  ui.clickId(ID_VALIDATE);
  shown = takeFindings();
  // Errors first, and a finding no rule rewords stays as it is.
  EXPECT_EQ(shown.heading, "Corrections required: 2   Warnings: 9   Reminders: 3");
  ASSERT_FALSE(shown.findings.empty());
  EXPECT_EQ(shown.findings[0],
            "Error: Row 1 (Alex Sample): entered base wage $32.00/hr below entered required basic $99.00/hr");
  EXPECT_NE(fileText(report).find("FIX THESE BEFORE USING THE REPORT:\r\n"), std::string::npos);

  // Nothing to validate, or no project: a plain notice and no file.
  fs::remove(report);
  ui.clickId(ID_NEWWEEK);
  dispatch(ID_VALIDATE);
  EXPECT_EQ(oneBox(), "Select and save a payroll week first.");
  onPage("reports");  // the reports list chooses a week even in new mode
  sampleWeek()["project_id"] = "gone";
  dispatch(ID_VALIDATE);
  EXPECT_EQ(oneBox(), "Project not found.");
  EXPECT_FALSE(fs::exists(report));

  // A report that cannot be written: the failure box alone.
  sampleWeek()["project_id"] = "project-demo";
  // A folder with something in it now stands at the report's path, so the file can be neither
  // opened for writing nor put in its place. The project id is put back first, or the run would
  // stop at "Project not found." before it tried to write.
  fs::create_directories(report / "x");
  dispatch(ID_VALIDATE);
  EXPECT_TRUE(oneBox().starts_with("Operation could not be completed:\r\n\r\n"));
}

TEST_F(OutputsTest, ValidateNamesAPlanNameThePdfWouldRefuse) {
  const std::string unfit =
      "Row 1 (Alex Sample): fringe plan name \"Southwest Regional Council of Carpenters Trust Fund\" is longer than "
      "its cell on page 2 holds in two lines (about 20 characters a line at the smallest size)";
  // The name has 51 characters, and two lines of about 20 hold about 40, so it does not fit. The
  // edit adds one correction and leaves the 10 warnings as they were.
  sampleWeek()["entries"].as_array()[0].as_object()["fringe_plan_name"] =
      "Southwest Regional Council of Carpenters Trust Fund";
  onPage("weeks");
  ui.clickId(ID_VALIDATE);
  const Findings shown = takeFindings();
  EXPECT_EQ(shown.heading, "Corrections required: 1   Warnings: 10   Reminders: 3");
  ASSERT_FALSE(shown.findings.empty());
  EXPECT_EQ(shown.findings[0], "Error: " + unfit);
  // The PDF refuses it in the same words, before asking for a file.
  ui.dialogAnswers = {pathText(dir / "never.pdf")};
  ui.clickId(ID_PDF);
  EXPECT_EQ(oneBox(), "Operation could not be completed:\r\n\r\nofficial WH-347 field fit error (no output "
                      "generated): " + unfit);
  EXPECT_TRUE(ui.dialogs.empty());
}

TEST_F(OutputsTest, SavePdfAsksForAFileAndWritesWhereChosen) {
  onPage("weeks");
  struct Case {
    std::optional<std::string> answer;  // nullopt: cancel
    std::string written;                // "" when nothing is written
  };
  fs::create_directories(dir / "out");
  const std::string out = pathText(dir / "out") + "/";
  // The cancelled case has to come first, because it expects the "out" folder to be empty and the
  // later cases leave files there. The others fix the extension rule: "UPPER.PDF" already counts
  // as a PDF name and is kept, while "report.txt" gets ".pdf" added after its own extension.
  const Case cases[] = {
      {std::nullopt, ""},
      {out + "week.pdf", out + "week.pdf"},
      {out + "UPPER.PDF", out + "UPPER.PDF"},
      {out + "report.txt", out + "report.txt.pdf"},
      // A folder gets the default name in it, never a file named ".pdf".
      {out, out + "WH347_2026-10-23.pdf"},
      {pathText(dir / "out"), pathText(dir / "out" / "WH347_2026-10-23.pdf")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    ui.dialogAnswers = {c.answer};
    ui.clickId(ID_PDF);
    ASSERT_EQ(ui.dialogs.size(), 1u);
    const FileDialog& d = ui.dialogs[0];
    EXPECT_TRUE(d.save);
    EXPECT_EQ(d.flags, kSaveFlags);
    // The sv suffix keeps the zero characters inside the literal and counts them in its length.
    // Compared as a plain C string, the filter would end after "PDF files" and the pattern would
    // go unchecked.
    EXPECT_EQ(d.filter, "PDF files\0*.pdf\0\0\0"sv);
    EXPECT_EQ(d.defaultExtension, "pdf");
    EXPECT_EQ(d.title, "Save WH-347 PDF");
    EXPECT_EQ(d.owner, ui.mainWindow);
    ui.dialogs.clear();
    if (c.written.empty()) {
      EXPECT_TRUE(takeBoxes().empty());
      EXPECT_TRUE(fs::is_empty(dir / "out"));
      continue;
    }
    EXPECT_EQ(oneBox(), "Draft payroll PDF saved:\r\n" + c.written);
    EXPECT_TRUE(fileText(pathFromText(c.written)).starts_with("%PDF-"));
#ifndef _WIN32
    // The PDF holds payroll data, so outside Windows its mode must be exactly read and write for
    // the owner, with nothing for group or others.
    EXPECT_EQ(fs::status(pathFromText(c.written)).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
#endif
  }
  // These are the names a wrong extension rule would produce: "UPPER.PDF.pdf" if the extension
  // were compared by case, and ".pdf" if it were added to the folder path that ends in a slash.
  EXPECT_FALSE(fs::exists(dir / "out" / "UPPER.PDF.pdf"));
  EXPECT_FALSE(fs::exists(dir / "out" / ".pdf"));

  // A write that fails goes to the failure box.
  ui.dialogAnswers = {pathText(dir / "missing" / "x.pdf")};
  ui.clickId(ID_PDF);
  EXPECT_TRUE(oneBox().starts_with("Operation could not be completed:\r\n\r\n"));
}

TEST_F(OutputsTest, SavePdfRefusesBeforeTheDialog) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string box;  // the start of the one box
  };
  const Case cases[] = {
      {"new week", [this] { onPage("weeks"); ui.clickId(ID_NEWWEEK); },
       "Select and save a payroll week first."},
      {"no project", [this] { sampleWeek()["project_id"] = "gone"; onPage("weeks"); },
       "Project not found."},
      {"review errors", [this] { breakTheReview(); onPage("weeks"); },
       "Correct these entries before saving PDF:\r\nFIX THESE BEFORE USING THE REPORT:\r\n- "},
      {"broken form bundle",
       [this] {
         onPage("weeks");
         // A file of this name in the data folder is used when the PDF is made, so an empty object
         // there breaks the export. It fails in the general failure box, still before the dialog
         // opens.
         ASSERT_TRUE(writeFilePrivate(dir / "wh347_vector_bundle.json", "{}"));
       },
       "Operation could not be completed:\r\n\r\n"},
  };
  // The cases edit store.Data in memory, so each one starts from this copy. weekNew is cleared as
  // well, because the first case leaves the form in new mode and the later ones would then be
  // refused for the wrong reason.
  const Record sample = store.Data;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store.Data = sample;
    a().weekNew = false;
    c.arrange();
    ui.dialogAnswers = {pathText(dir / "never.pdf")};
    ui.clickId(ID_PDF);
    EXPECT_TRUE(oneBox().starts_with(c.box));
    EXPECT_TRUE(ui.dialogs.empty());
    EXPECT_FALSE(fs::exists(dir / "never.pdf"));
    ui.dialogAnswers.clear();
    // fs::remove just returns false when there is no such file, so it can run after every case.
    // Left in place, the broken bundle would also spoil the save that follows the loop.
    fs::remove(dir / "wh347_vector_bundle.json");
  }
  // On the reports page the week of its list is saved, new mode or not.
  a().weekNew = true;
  onPage("reports");
  ui.dialogAnswers = {pathText(dir / "listed.pdf")};
  ui.clickId(ID_PDF);
  EXPECT_EQ(oneBox(), "Draft payroll PDF saved:\r\n" + pathText(dir / "listed.pdf"));
}

TEST_F(OutputsTest, PreviewWritesIntoTheDataFolderAndStartsTheViewer) {
  const fs::path preview = dir / "WH347_Preview_2026-10-23.pdf";
  // An older file already stands under the preview's name. The preview has to replace it without
  // asking, so no box and no dialog may appear.
  ASSERT_TRUE(writeFilePrivate(preview, "an earlier preview"));
  onPage("reports");
  ui.clickId(ID_PREVIEW);
  EXPECT_TRUE(takeBoxes().empty());
  EXPECT_TRUE(ui.dialogs.empty());
  EXPECT_TRUE(fileText(preview).starts_with("%PDF-"));
  ASSERT_EQ(ui.started.size(), 1u);
  EXPECT_EQ(ui.started[0].program, "rundll32.exe");
  EXPECT_EQ(ui.started[0].arguments,
            (std::vector<std::string>{"url.dll,FileProtocolHandler", pathText(preview)}));

  // The file is written before the viewer is started. When the start fails, the preview is
  // therefore still there and the box says where to find it.
  ui.startFails = true;
  dispatch(ID_PREVIEW);
  EXPECT_EQ(oneBox(), "Preview saved. Open from data folder:\r\n" + pathText(preview));

  breakTheReview();
  dispatch(ID_PREVIEW);
  EXPECT_TRUE(oneBox().starts_with("Cannot preview: FIX THESE BEFORE USING THE REPORT:"));
  a().weekNew = true;
  onPage("weeks");
  dispatch(ID_PREVIEW);
  EXPECT_EQ(oneBox(), "Select a payroll week first.");
  // One start succeeded and one failed, and the failed one is counted too. The two refusals after
  // them started nothing.
  EXPECT_EQ(ui.started.size(), 2u);
}

// Alex Sample is already in the sample week at 32.00, so the 45.00 here shows whether that row was
// replaced. Dana and Eli are new. The row of bare commas is skipped, so the preview counts 3 rows:
// 2 new and 1 match. With the sample's 3 workers the week ends up with 5.
constexpr std::string_view kCrew =
    "worker_id,first_name,last_name,classification,st_rate,day1_st\n"
    "1001,Alex,Sample,Electrician,45.00,8\n"
    ",,,,,\n"
    "2001,Dana,New,Laborer,30,8\n"
    "2002,Eli,New,Laborer,30,4\n";

TEST_F(OutputsTest, ImportPreviewsThenMergesAsAnswered) {
  const fs::path csv = write("PAYROLL.CSV", kCrew);
  struct Case {
    int answer;
    std::string done;  // "" when nothing changes
    const char* rate;  // the first worker's st_rate afterwards
  };
  // The answers correspond to the choices the box spells out: 6 is YES, 7 is NO and 2 is CANCEL.
  // With 7 Alex's rate stays 32.00, and with 6 it becomes 45.00. Closing the box in another way
  // must change nothing, just like Cancel.
  const Case cases[] = {
      {2, "", "32.00"},
      {1, "", "32.00"},  // the box closed some other way
      {7, "Import complete.\r\nAdded: 2\r\nReplaced: 0\r\nTotal worker rows: 5", "32.00"},
      {6, "Import complete.\r\nAdded: 2\r\nReplaced: 1\r\nTotal worker rows: 5", "45.00"},
  };
  const Record sample = store.Data;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    store.Data = sample;
    // Saving the restored sample undoes the previous case's merge on disk too, so "before" is the
    // same starting point for every answer.
    ASSERT_TRUE(store.save());
    const std::string before = records();
    onPage("weeks");
    // With a worker selected, the test can see both results: a cancelled import keeps selection 1,
    // and a finished one resets it to -1 because the list has been rebuilt.
    ui.pickRow(ctlOf("entries"), 1);
    ASSERT_EQ(a().entrySelection, 1);
    ui.dialogAnswers = {pathText(csv)};
    ui.boxAnswers = {c.answer};
    ui.clickId(ID_IMPORTWEEK);

    ASSERT_EQ(ui.dialogs.size(), 1u);
    const FileDialog& d = ui.dialogs[0];
    EXPECT_FALSE(d.save);
    EXPECT_EQ(d.flags, kOpenFlags);
    EXPECT_EQ(d.filter, "Excel or CSV files\0*.xlsx;*.csv\0All files\0*.*\0\0\0"sv);
    EXPECT_EQ(d.defaultExtension, "xlsx");
    EXPECT_EQ(d.title, "Import Worksheet");
    ui.dialogs.clear();

    ASSERT_GE(ui.boxes.size(), 1u);
    // The caption, flags and owner are read here because takeBoxes() returns just the texts.
    EXPECT_EQ(ui.boxes[0].caption, "Review Payroll Import");
    EXPECT_EQ(ui.boxes[0].flags, 35u);
    EXPECT_EQ(ui.boxes[0].owner, ui.mainWindow);
    EXPECT_EQ(ui.boxes[0].text,
              "Import preview\r\n\r\nFile: PAYROLL.CSV\r\nRows in file: 3\r\n"
              "New workers/classifications: 2\r\nExisting matches: 1\r\n\r\n"
              "YES: Replace matching rows, and add new rows.\r\n"
              "NO: Keep existing rows, add only new rows.\r\nCANCEL: Do nothing.");
    std::vector<std::string> after = takeBoxes();
    const Value& week = listOf(store.Data, "weeks")[0];
    EXPECT_EQ(get(listOf(week, "entries")[0], "st_rate"), c.rate);
    if (c.done.empty()) {
      // The preview itself counts as one box, so a cancelled import shows one and a finished
      // import shows two.
      EXPECT_EQ(after.size(), 1u);
      EXPECT_EQ(records(), before);
      EXPECT_EQ(a().entrySelection, 1);
      continue;
    }
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1], c.done);
    EXPECT_EQ(a().entrySelection, -1);
    EXPECT_EQ(ui.at(ctlOf("entries")).rows.size(), 5u) << "the page was built again";
    // The file is parsed again to show that the import saved the merged rows and did not merely
    // change them in memory.
    auto disk = parseJSONObject(records());
    ASSERT_TRUE(disk);
    EXPECT_EQ(listOf(listOf(*disk, "weeks")[0], "entries").size(), 5u);
  }
}

TEST_F(OutputsTest, ImportRefusalsChangeNothing) {
  const fs::path xls = write("payroll.xls", kCrew);
  // Day 1 has 25 hours, over the limit of 24. The worker is new and follows the sample's three
  // rows, which is why the message speaks of row 4 and not of row 1 of the file.
  const fs::path late = write("late.csv", "first_name,last_name,classification,day1_st\nA,B,C,25\n");
  const fs::path bad = write("bad.csv", "first_name,last_name\nA,B\n");
  const fs::path huge = write("huge.csv", std::string(7000001, ','));
  struct Case {
    const char* what;
    std::optional<std::string> answer;
    std::string box;  // start of the one box; "" for none
  };
  const Case cases[] = {
      {"cancel", std::nullopt, ""},
      {"wrong kind", pathText(xls), "Choose an XLSX or CSV file."},
      {"missing file", pathText(dir / "in" / "gone.csv"),
       "Operation could not be completed:\r\n\r\nopen "},
      {"reader error", pathText(bad),
       "Operation could not be completed:\r\n\r\nmissing required column classification"},
      {"over the size limit", pathText(huge),
       "Operation could not be completed:\r\n\r\nCSV file exceeds safe size"},
      {"breaks the week", pathText(late),
       "Operation could not be completed:\r\n\r\nrow 4: day 1 exceeds 24 hours (ST plus OT)"},
  };
  ASSERT_TRUE(store.save());
  const std::string before = records();
  const Record data = store.Data;
  onPage("weeks");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.dialogAnswers = {c.answer};
    ui.boxAnswers = {6};  // Yes, should the preview come
    ui.clickId(ID_IMPORTWEEK);
    EXPECT_EQ(ui.dialogs.size(), 1u);
    ui.dialogs.clear();
    std::vector<std::string> boxes;
    // A file that can be read may show the preview before the merge is refused, as late.csv can.
    // Boxes are picked by caption so that the preview does not count as the refusal.
    for (const Box& b : ui.boxes)
      if (b.caption == "Wagewright") boxes.push_back(b.text);
    ui.boxes.clear();
    // Refusals that come before the preview leave the scripted Yes unused. It is dropped here so
    // that it cannot answer a later box.
    ui.boxAnswers.clear();
    if (c.box.empty()) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_TRUE(boxes[0].starts_with(c.box)) << boxes[0];
    }
    // Memory and file are both compared, since a merge that failed halfway could leave rows in
    // store.Data without having saved them.
    EXPECT_EQ(store.Data, data);
    EXPECT_EQ(records(), before);
  }
  // No saved week: said before any dialog.
  ui.clickId(ID_NEWWEEK);
  ui.dialogAnswers = {pathText(xls)};
  ui.clickId(ID_IMPORTWEEK);
  EXPECT_EQ(oneBox(), "Select and save a payroll week first.");
  EXPECT_TRUE(ui.dialogs.empty());
}

TEST_F(OutputsTest, ImportOfAWorkbook) {
  onPage("weeks");
  ui.dialogAnswers = {std::string(WW_SOURCE_DIR) + "/tests/fixtures/libreoffice_payroll.xlsx"};
  // Answer 7 adds the new rows and keeps the matching ones. The check on the second box stops
  // after the two added rows and leaves the replaced and total counts open.
  ui.boxAnswers = {7};
  ui.clickId(ID_IMPORTWEEK);
  std::vector<std::string> boxes = takeBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find("File: libreoffice_payroll.xlsx\r\n"), std::string::npos);
  EXPECT_TRUE(boxes[1].starts_with("Import complete.\r\nAdded: 2\r\n")) << boxes[1];
}

TEST_F(OutputsTest, BackupThenRestoreBringsTheRecordsBack) {
  const fs::path file = dir / "saved.json";
  onPage("backup");
  // No dialog answer has been scripted yet, and that acts as Cancel for both dialogs. The loop
  // below relies on the click order: index 0 is the backup's save dialog and index 1 the restore's
  // open dialog.
  ui.clickId(ID_BACKUPBTN);   // cancelled
  ui.clickId(ID_RESTOREBTN);  // cancelled
  EXPECT_TRUE(takeBoxes().empty());
  ASSERT_EQ(ui.dialogs.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const FileDialog& d = ui.dialogs[i];
    EXPECT_EQ(d.save, i == 0);
    EXPECT_EQ(d.flags, i == 0 ? kSaveFlags : kOpenFlags);
    EXPECT_EQ(d.filter, "JSON backup\0*.json\0\0\0"sv);
    EXPECT_EQ(d.defaultExtension, "json");
  }
  ui.dialogs.clear();
  EXPECT_FALSE(fs::exists(file));
  const std::string before = records();

  ui.dialogAnswers = {pathText(file)};
  ui.clickId(ID_BACKUPBTN);
  EXPECT_EQ(oneBox(), "Backup saved:\r\n" + pathText(file));
  EXPECT_EQ(fileText(file), before);

  // The added project makes the current records differ from the backup, hence "2 projects" against
  // "1 project" in the question. The selections are then set by hand so that their reset to -1 can
  // be seen.
  dispatch(ID_NEWPROJECT);
  ui.type(ctlOf("name"), "Added after the backup");
  ui.clickId(ID_SAVEPROJECT);
  ASSERT_EQ(ui.at(ctlOf("projects")).rows.size(), 2u);
  a().empSelection = 2;
  a().weekSelection = 0;

  ui.dialogAnswers = {pathText(file)};
  ui.boxAnswers = {IDYES};
  // ID_BACKUP opens the Backup page, while ID_BACKUPBTN is the button on it that makes the file.
  ui.clickId(ID_BACKUP);
  ui.clickId(ID_RESTOREBTN);
  EXPECT_EQ(takeBoxes(), (std::vector<std::string>{"Replace 2 projects, 3 employees and 1 week with the backup's "
                                                    "1 project, 3 employees and 1 week?",
                                                    "Backup restored."}));
  EXPECT_EQ(a().projSelection, -1);
  EXPECT_EQ(a().empSelection, -1);
  EXPECT_EQ(a().weekSelection, -1);
  EXPECT_EQ(a().currentPage, "backup");
  EXPECT_EQ(records(), before);
  ui.clickId(ID_PROJECTS);
  EXPECT_EQ(ui.at(ctlOf("projects")).rows.size(), 1u);
}

// The command line saved while the window was open: the backup holds the
// records as the command line left them, and the window shows them again.
TEST_F(OutputsTest, ABackupAfterTheCommandLineSavedHoldsItsRecordsAndShowsThemAgain) {
  const fs::path file = dir / "saved.json";
  onPage("backup");
  a().projSelection = a().empSelection = a().weekSelection = 0;
  // A second store on the same folder plays the command line. Its save changes records.json while
  // the window's own store still holds the records it read before, which is the state the backup
  // has to notice.
  auto cli = newStore(dir);
  ASSERT_TRUE(cli);
  ASSERT_TRUE(ww::saveProject(*cli, -1, {{"name", "From the command line"}}).ok);
  const std::string theirs = records();

  ui.dialogAnswers = {pathText(file)};
  ui.clickId(ID_BACKUPBTN);
  EXPECT_EQ(oneBox(),
            "The records were changed by another Wagewright window or command since you opened them. The "
            "current records are now shown, and the backup holds them.\r\nBackup saved:\r\n" +
                pathText(file));
  EXPECT_EQ(fileText(file), theirs);
  EXPECT_EQ(records(), theirs);
  // The window's records must now encode to the very text on disk, so they were read again and not
  // written over the other save. The selections are indexes into the old lists, so they go back to
  // -1.
  EXPECT_EQ(encodeJSON(store.Data), theirs);
  EXPECT_EQ(a().projSelection, -1);
  EXPECT_EQ(a().empSelection, -1);
  EXPECT_EQ(a().weekSelection, -1);
  EXPECT_EQ(a().currentPage, "backup");
  ui.clickId(ID_PROJECTS);
  EXPECT_EQ(ui.at(ctlOf("projects")).rows.size(), 2u);
}

TEST_F(OutputsTest, ARefusedRestoreChangesNothing) {
  // This file is proper JSON, but its week names project "gone" while the project list is empty.
  // The second file does not parse at all, so the two cover a refusal by content and one by
  // format.
  const fs::path orphan = write(
      "orphan.json",
      R"({"projects":[],"weeks":[{"id":"w","project_id":"gone","ending":"2026-10-23","payroll_no":"1"}]})");
  const fs::path notJson = write("notes.json", "not a backup");
  ASSERT_TRUE(store.save());
  const std::string before = records();
  const Record data = store.Data;
  onPage("backup");
  a().projSelection = a().empSelection = a().weekSelection = 0;
  // Drawing the page again would replace its controls, so an unchanged list of handles shows that
  // the page was left alone. The selections were set to 0 beforehand for the same purpose, as a
  // finished restore sets them to -1.
  const std::vector<Handle> page = a().transient;
  for (const fs::path& f : {orphan, notJson}) {
    ui.dialogAnswers = {pathText(f)};
    ui.clickId(ID_RESTOREBTN);
    // oneBox() also shows that the question about replacing the records was not asked: the file is
    // refused before that point.
    EXPECT_TRUE(oneBox().starts_with("Operation could not be completed:\r\n\r\n"));
    EXPECT_EQ(store.Data, data);
    EXPECT_EQ(records(), before);
    EXPECT_EQ(a().weekSelection, 0);
    EXPECT_EQ(a().transient, page) << "not rendered";
  }
  ui.dialogAnswers = {pathText(orphan)};
  ui.clickId(ID_RESTOREBTN);
  EXPECT_EQ(oneBox(), "Operation could not be completed:\r\n\r\npayroll refers to missing project");
}

}  // namespace
}  // namespace ww::desktop::test
