// The PDF history in the window: the states on the Reports list and the
// weekly page, the history list, the amended question and the box of a
// PDF written but not recorded.
#include <filesystem>

#include "app/pdf_history.h"
#include "desktop/fixture.h"
#include "store/fault.h"
#include "support/text_shape.h"

namespace ww::desktop::test {
namespace {

namespace fs = std::filesystem;

class PdfHistoryWindow : public SampleShellTest {
 protected:
  // This refers straight into the live records: a change made through it reaches the pages' data
  // at once, but the file only after store.save(). It needs at least one week in the store.
  Record& sampleWeek() { return store.Data["weeks"].as_array()[0].as_object(); }
  std::string reportRow() { return ui.at(ctlOf("weeks")).rows.at(0); }
  // Saves the week's PDF from the Reports page as `name`, answering the
  // amended question (if asked) with `answer`.
  std::vector<Box> savePdf(const std::string& name, int answer = 1) {
    // The PDF button is on the Reports page. The answers are queued before the click because the
    // click runs the whole action, boxes and file dialog included, before it returns.
    onPage("reports");
    ui.boxAnswers = {answer};
    ui.dialogAnswers = {pathText(dir / name)};
    ui.clickId(ID_PDF);
    // The boxes are copied out before the clearing. An answer the action never asked for is
    // dropped too; left in the queue, it would be taken by the next save.
    std::vector<Box> boxes = ui.boxes;
    ui.boxes.clear();
    ui.boxAnswers.clear();
    ui.dialogAnswers.clear();
    return boxes;
  }
  void changeHours() {
    sampleWeek()["entries"].as_array()[0].as_object()["day1_st"] = "7";
    // A failed ASSERT leaves just this helper; the calling test goes on and fails at its own
    // checks.
    ASSERT_TRUE(store.save());
  }
};

TEST_F(PdfHistoryWindow, StatesAndHistoryAfterASave) {
  onPage("reports");
  EXPECT_EQ(reportRow(), "2026-10-23 | Payroll #1 | 3 worker(s)");
  // A handle of 0 means the page made no such control: the history list appears once the week has
  // a recorded PDF.
  EXPECT_EQ(ctlOf("pdfhistory"), 0u);

  std::vector<Box> boxes = savePdf("first.pdf");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Draft payroll PDF saved:\r\n" + pathText(dir / "first.pdf"));
  // The day is read from the record and not from the clock, so a run across midnight still
  // compares equal.
  const std::string day = pdfStatus(store, Value(sampleWeek())).savedOn;
  EXPECT_EQ(reportRow(), "2026-10-23 | Payroll #1 | 3 worker(s) | saved as PDF on " + day);
  ASSERT_NE(ctlOf("pdfhistory"), 0u);
  const std::vector<std::string> rows = ui.at(ctlOf("pdfhistory")).rows;
  ASSERT_EQ(rows.size(), 1u);
  // The time of saving differs from run to run, so the row is matched by shape while the file
  // name, workers and gross amount stay literal.
  EXPECT_TRUE(ww::test::hasShape(rows[0], "####-##-## ##:## UTC | first.pdf | not amended | 3 worker(s) | gross 3066.00"))
      << rows[0];
  onPage("weeks");
  EXPECT_EQ(ui.at(ctlOf("pdfstate")).text, "WH-347 PDF: saved as PDF on " + day);

  changeHours();
  onPage("reports");
  EXPECT_EQ(reportRow(), "2026-10-23 | Payroll #1 | 3 worker(s) | changed since saved as PDF on " + day);
  onPage("weeks");
  EXPECT_EQ(ui.at(ctlOf("pdfstate")).text, "WH-347 PDF: changed since saved as PDF on " + day);
}

// Cancel saves nothing; Yes marks the document amended, No leaves it
// unmarked; an unchanged week is not asked.
TEST_F(PdfHistoryWindow, AChangedWeekAsksYesNoCancel) {
  // The question needs both a recorded PDF and a change after it, so this first save goes through
  // with one box and no question.
  ASSERT_EQ(savePdf("first.pdf").size(), 1u);
  changeHours();
  const std::string day = pdfStatus(store, Value(sampleWeek())).savedOn;
  struct Case {
    int answer;
    const char* file;
    const char* amended;  // nullptr: nothing saved
  };
  // The order matters: Cancel records nothing and leaves the week changed, so the next pass is
  // asked again. After Yes the new PDF matches the week and no question would come.
  const Case cases[] = {{2, "cancel.pdf", nullptr}, {IDYES, "yes.pdf", "true"}};
  for (const Case& c : cases) {
    std::vector<Box> boxes = savePdf(c.file, c.answer);
    // A save that goes through adds its own message after the question, so the count differs
    // between the answers.
    ASSERT_GE(boxes.size(), 1u) << c.file;
    EXPECT_EQ(boxes[0].caption, kAmendedQuestionCaption);
    EXPECT_EQ(boxes[0].flags, MB_YESNOCANCEL_Q);
    EXPECT_NE(boxes[0].text.find("AMENDED PAYROLL: replaces payroll 1 saved as PDF on " + day),
              std::string::npos);
    EXPECT_EQ(fs::exists(dir / c.file), c.amended != nullptr) << c.file;
    // The named value keeps a list that refers into it valid for the rest of the pass.
    const Value week(sampleWeek());
    const List& history = pdfHistory(week);
    if (c.amended) {
      EXPECT_EQ(get(history.back(), "amended"), c.amended);
    }
  }
  // The two are first.pdf and yes.pdf.
  EXPECT_EQ(pdfHistory(Value(sampleWeek())).size(), 2u);
  // Saved again: unchanged, no question.
  std::vector<Box> boxes = savePdf("again.pdf");
  ASSERT_EQ(boxes.size(), 1u);
  // The amended mark belongs to one PDF and is not inherited: yes.pdf before it was "true".
  EXPECT_EQ(get(pdfHistory(Value(sampleWeek())).back(), "amended"), "false");
  sampleWeek()["entries"].as_array()[0].as_object()["day1_st"] = "6";
  ASSERT_TRUE(store.save());
  boxes = savePdf("no.pdf", IDNO);
  // The question comes first and the saved message second, so No still writes and records the PDF.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(get(pdfHistory(Value(sampleWeek())).back(), "amended"), "false");
}

TEST_F(PdfHistoryWindow, APdfWrittenButNotRecordedSaysSoInOneBox) {
  onPage("reports");
  int pdfSteps = 0;
  {
    // Zero makes no step fail and just counts those of one private file write. If that took 4
    // steps, the fault below would hit step 5, the first one after the PDF's own.
    FailFileStepAt count(0);
    ASSERT_TRUE(writeFilePrivate(dir / "count.pdf", "x"));
    pdfSteps = count.steps();
  }
  std::vector<Box> boxes;
  {
    FailFileStepAt fail(pdfSteps + 1);  // the record's save, after the PDF
    boxes = savePdf("kept.pdf");
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("The PDF was saved:\r\n" + pathText(dir / "kept.pdf") +
                               "\r\n\r\nbut it could not be recorded in the week's PDF history: "),
            std::string::npos)
      << boxes[0].text;
  EXPECT_TRUE(fs::exists(dir / "kept.pdf"));
  // The failed save must leave no history entry in memory either, or the list row would claim a
  // recorded PDF.
  EXPECT_TRUE(pdfHistory(Value(sampleWeek())).empty());
  EXPECT_EQ(reportRow(), "2026-10-23 | Payroll #1 | 3 worker(s)");
}

}  // namespace
}  // namespace ww::desktop::test
