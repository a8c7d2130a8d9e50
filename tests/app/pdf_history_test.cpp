// The record a saved PDF leaves in its week, the week's state read from it,
// and the amended mark.
#include "app/pdf_history.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/backup.h"
#include "app/copy_week.h"
#include "app/export.h"
#include "app/projects.h"
#include "app/validate.h"
#include "app/weeks.h"
#include "core/assets.h"
#include "core/json.h"
#include "core/sha256.h"
#include "store/fault.h"
#include "support/text_shape.h"
#include "test_util.h"
#include "wh347/pages.h"

namespace ww {
namespace {

namespace fs = std::filesystem;

// Runs the PDF history code against a real store in a temporary folder, with week 0 of the sample
// as the subject. A test saves that week as a PDF, edits the records in memory, and reads the
// state that pdfStatus gets by comparing the week and its project with the last record. The save
// must come before the edit, since without a record the state is NotSaved. Changes made through
// week() stay in store_, while storedWeek() opens the folder again and shows what reached the
// disk. The last test needs no store and checks how history lines print their times.
class PdfHistory : public ::testing::Test {
 public:
  void SetUp() override { freshStore("data"); }
  // The sample in a new data folder of its own.
  void freshStore(const std::string& folder) {
    // Takes a folder name so that one test can start over several times under the same dir_. A
    // failed ASSERT here returns from this helper alone; a test that calls it in a loop would
    // carry on with the store it had.
    auto s = newStore(dir_.path() / folder);
    ASSERT_TRUE(s) << s.error().message;
    store_ = std::move(*s);
    ASSERT_TRUE(mergeSample(store_));
  }
  // A reference into the live data, so an edit through it counts at once for status() without a
  // save. Fetch it again after a call that may replace or extend the weeks, such as a restore or a
  // copy.
  Record& week() { return store_.Data["weeks"].get_array()[0].get_object(); }
  Value weekValue() { return Value(week()); }
  PdfStatus status() { return pdfStatus(store_, weekValue()); }
  fs::path out(std::string_view name) { return dir_.path() / name; }
  Outcome save(std::string_view name, bool amended = false) {
    return savePDFWithRecord(store_, 0, out(name), amended);
  }
  // The week as records.json now holds it.
  Value storedWeek() {
    // A second store on the same root reads records.json afresh, so edits not yet saved in store_
    // do not show. The check below is an EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    auto again = newStore(store_.root);
    EXPECT_TRUE(again);
    return listOf(again->Data, "weeks")[0];
  }

  // Declared before store_ and so destroyed after it: the folder object outlives the store whose
  // root lies inside it.
  test::TempDir dir_;
  Store store_;
};

TEST_F(PdfHistory, ASaveRecordsTheFileItWroteAndAWeekWithoutRecordsIsUnchanged) {
  // The document of a week without records is byte for byte the one made
  // before there were records.
  const std::string before = *makePDF(Value(*selectedProject(store_, weekValue())), weekValue());
  EXPECT_EQ(status().state, PdfState::NotSaved);
  EXPECT_EQ(pdfStateText(status()), "not yet saved as PDF");

  const Outcome o = save("Week 1.pdf");
  ASSERT_TRUE(o.ok) << o.message << (o.failure ? o.failure->message : "");
  EXPECT_EQ(o.message, pdfSavedMessage(out("Week 1.pdf")));
  const std::string bytes = *readFile(out("Week 1.pdf"));
  EXPECT_EQ(bytes, before);

  // Kept under a name so that history, a reference, does not outlive the value it may point into.
  const Value stored = storedWeek();
  const List& history = pdfHistory(stored);
  ASSERT_EQ(history.size(), 1u);
  const Value& r = history[0];
  // The time comes from the clock, so the test can pin its shape but not its value.
  EXPECT_TRUE(ww::test::hasShape(get(r, "saved_at"), "####-##-##T##:##:##Z")) << get(r, "saved_at");
  EXPECT_EQ(get(r, "file_name"), "Week 1.pdf");
  EXPECT_EQ(get(r, "file_sha256"), sha256Hex(bytes));
  EXPECT_EQ(get(r, "payroll_no"), "1");
  EXPECT_EQ(get(r, "workers"), "3");
  EXPECT_EQ(get(r, "gross"), "3066.00");
  EXPECT_EQ(get(r, "net"), "2992.90");
  EXPECT_EQ(get(r, "amended"), "false");
  // The fingerprint leaves the history out. Were it part of the hash, adding the record would
  // itself alter the week, and a week just saved would read as changed.
  Record bare = week();
  bare.erase(kPdfHistoryKey);
  EXPECT_EQ(get(r, "week_sha256"), sha256Hex(encodeJSON(Value(bare))));
  EXPECT_EQ(get(r, "project_sha256"), sha256Hex(encodeJSON(Value(*selectedProject(store_, weekValue())))));

  // The first ten characters are the date: 2026-12-18T05:39:47Z gives 2026-12-18. The state text
  // must show this date as saved_at has it.
  const std::string today = get(r, "saved_at").substr(0, 10);
  EXPECT_EQ(status().state, PdfState::Saved);
  EXPECT_EQ(pdfStateText(status()), "saved as PDF on " + today);
  ASSERT_EQ(pdfHistoryLines(weekValue()).size(), 1u);
  // The search begins at the bar after the time, because the printed time depends on the clock and
  // the local zone.
  EXPECT_NE(pdfHistoryLines(weekValue())[0].find("| Week 1.pdf | not amended | 3 worker(s) | gross 3066.00"),
            std::string::npos);
}

TEST_F(PdfHistory, RefusedOrPreviewedDocumentsRecordNothing) {
  // The raw text of the file is the measure here: comparing it before and after shows that nothing
  // was written, not even the same data in another layout.
  const std::string records = *readFile(store_.root / "records.json");
  PreparedPDF preview = preparePDF(store_, weekValue(), PdfAction::Preview);
  ASSERT_TRUE(preview.ready());
  EXPECT_EQ(*readFile(store_.root / "records.json"), records);

  // Changed in memory and not saved, so the final comparison with the file still holds. The
  // refusal must come before the PDF is written, hence the check that x.pdf does not exist.
  week()["project_id"] = "no-such-project";
  const Outcome refused = save("x.pdf");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.message, "Project not found.");
  EXPECT_FALSE(fs::exists(out("x.pdf")));
  EXPECT_TRUE(pdfHistory(weekValue()).empty());
  EXPECT_FALSE(savePDFWithRecord(store_, 5, out("y.pdf"), false).ok);
  EXPECT_EQ(*readFile(store_.root / "records.json"), records);
}

// Changed exactly when what the document is made from differs; changing it
// back is no change; the form bundle is not part of it.
TEST_F(PdfHistory, ChangedExactlyWhenWeekOrProjectDiffer) {
  ASSERT_TRUE(save("a.pdf").ok);
  struct Case {
    const char* what;
    // The change takes the fixture by its base type, which is why the fixture's members are
    // public: a test class derived from it may not reach protected members through a PdfHistory
    // reference.
    std::function<void(PdfHistory&)> change;
    PdfState state;
  };
  // The cases share one save and run in order, each on top of the one before: hours go from 8 to 7
  // and back to 8, then the project changes. The project case must stay last, since the check
  // after the loop expects the state to be Changed.
  const std::vector<Case> cases = {
      {"nothing", [](PdfHistory&) {}, PdfState::Saved},
      {"a worker's hours", [](PdfHistory& t) { t.week()["entries"].get_array()[0].get_object()["day1_st"] = "7"; },
       PdfState::Changed},
      {"hours changed back", [](PdfHistory& t) { t.week()["entries"].get_array()[0].get_object()["day1_st"] = "8"; },
       PdfState::Saved},
      {"the project", [](PdfHistory& t) { t.store_.Data["projects"].get_array()[0].get_object()["location"] = "X"; },
       PdfState::Changed},
  };
  // The third case puts back a literal "8", which is a return to the saved week just as long as
  // the sample starts with 8. This check fails first if the sample is altered.
  const std::string original = get(week()["entries"].get_array()[0], "day1_st");
  ASSERT_EQ(original, "8");
  for (const Case& c : cases) {
    c.change(*this);
    EXPECT_EQ(status().state, c.state) << c.what;
  }
  EXPECT_TRUE(ww::test::hasShape(pdfStateText(status()), "changed since saved as PDF on ####-##-##"))
      << pdfStateText(status());
}

// The sample's payroll number is the JSON number 1; the weekly page shows
// it as "1" and saves that text back.
TEST_F(PdfHistory, SavingTheWeekAsShownIsNoChange) {
  ASSERT_TRUE(save("a.pdf").ok);
  WeekForm form;
  // get gives the text of a value whatever its JSON type, so the form receives "1" for the number
  // 1, as a page would show it.
  for (std::string_view key : {"ending", "payroll_no"}) form.values[std::string(key)] = get(week(), key);
  for (const FormField& f : weekCertifyingFields) form.values[std::string(f.key)] = get(week(), f.key);
  form.project = weekFormProject(store_, weekValue());
  ASSERT_TRUE(saveWeek(store_, 0, form).ok);
  // Proves that the save really turned the number into a string; without that the Saved state
  // below would say nothing about the two forms being equal.
  ASSERT_TRUE(week().at("payroll_no").is_string());
  EXPECT_EQ(status().state, PdfState::Saved) << pdfStateText(status());
  auto validated = validatePayroll(store_, weekValue(), selectedProject(store_, weekValue()));
  ASSERT_TRUE(validated);
  // Validation must agree with the state: a week that merely changed from number to text may not
  // bring up the advice to send an amended payroll.
  for (const std::string& w : validated->review.Warnings) EXPECT_EQ(w.find("has changed since"), std::string::npos) << w;
}

// A number and the text a form shows for it (and saves back) are the same
// value; any other text is a change. Each case: the value as the PDF was
// made from it, the value now.
TEST_F(PdfHistory, ANumberIsTheSameAsItsText) {
  struct Case {
    const char* where;  // "week", "entry" (the first worker) or "project"
    const char* key;
    const char* then;   // JSON
    const char* now;    // JSON
    PdfState state;
  };
  // The comparison is of text, not of amounts, so 114.9 equals "114.9" but not "114.90". The memo
  // rows pin how a number is written out: minus zero loses its sign, and 1e21 and 1e-7 appear in
  // full digits without an exponent. 9007199254740993 is one above 2 to the power 53 and has no
  // exact double; it rounds to 9007199254740992, and so matches that text.
  const std::vector<Case> cases = {
      {"week", "payroll_no", "1", R"("1")", PdfState::Saved},
      {"week", "payroll_no", R"("1")", "1", PdfState::Saved},
      {"week", "payroll_no", "1", "1", PdfState::Saved},
      {"week", "payroll_no", "1", R"("01")", PdfState::Changed},
      {"week", "payroll_no", "1", R"("1.0")", PdfState::Changed},
      {"week", "payroll_no", "1", R"(" 1")", PdfState::Changed},
      {"week", "payroll_no", "1", "2", PdfState::Changed},
      {"entry", "fica", "114.9", R"("114.9")", PdfState::Saved},
      {"entry", "fica", "114.9", R"("114.90")", PdfState::Changed},
      {"entry", "tax_withheld", "1.5", R"("1.5")", PdfState::Saved},
      {"entry", "tax_withheld", "1.5", R"("1.50")", PdfState::Changed},
      {"week", "memo", "-0.0", R"("0")", PdfState::Saved},
      {"week", "memo", "1e21", R"("1000000000000000000000")", PdfState::Saved},
      {"week", "memo", "1e-7", R"("0.0000001")", PdfState::Saved},
      {"week", "memo", "0.30000000000000004", R"("0.30000000000000004")", PdfState::Saved},
      {"week", "memo", "0.30000000000000004", R"("0.3")", PdfState::Changed},
      {"week", "memo", "9007199254740993", R"("9007199254740992")", PdfState::Saved},
      {"project", "number", "42", R"("42")", PdfState::Saved},
      {"project", "number", "42", R"("42.5")", PdfState::Changed},
  };
  // A new store for each case keeps one case's history and edited values out of the next.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    freshStore("case" + std::to_string(i));
    // Finds the value anew at each call instead of keeping a reference, because the save between
    // the two uses may replace the data such a reference would point into.
    auto place = [&]() -> Value& {
      if (std::string_view(c.where) == "week") return week()[c.key];
      if (std::string_view(c.where) == "entry") return week()["entries"].get_array()[0].get_object()[c.key];
      return store_.Data["projects"].get_array()[0].get_object()[c.key];
    };
    // The first value goes in before the save and so into the fingerprint; the second goes in
    // after it and is what the state is judged on.
    place() = parseJSON(c.then).value();
    ASSERT_TRUE(save("a.pdf").ok) << c.key << " " << c.then;
    place() = parseJSON(c.now).value();
    EXPECT_EQ(status().state, c.state) << c.where << " " << c.key << ": " << c.then << " then " << c.now;
  }
}

// The record keeps the fingerprint as records.json encodes the week; the
// reading with numbers as text is added only where it differs, so records
// of weeks of text are as they were, and records made before it was kept
// still read as saved while the week is as it was.
TEST_F(PdfHistory, RecordsOfWeeksOfTextAreAsBeforeAndOlderRecordsStillMatch) {
  ASSERT_TRUE(save("a.pdf").ok);
  Record bare = week();
  bare.erase(kPdfHistoryKey);
  // The payroll number is the one value of the sample week that is not text, so replacing 1 with
  // "1" gives the whole reading with numbers as text. The sample project holds no numbers, hence
  // no project_text_sha256 below.
  bare["payroll_no"] = "1";
  const Value record = pdfHistory(weekValue()).back();
  EXPECT_EQ(get(record, "week_text_sha256"), sha256Hex(encodeJSON(Value(bare))));
  EXPECT_FALSE(record.get_object().contains("project_text_sha256"));

  // Made before: no reading as text.
  week()[kPdfHistoryKey].get_array().back().get_object().erase("week_text_sha256");
  // With the text reading gone, week_sha256 alone must decide. The payroll number is still the
  // JSON number 1, so the encoding matches until the hours become 7, and matches again at 8.
  EXPECT_EQ(status().state, PdfState::Saved);
  week()["entries"].get_array()[0].get_object()["day1_st"] = "7";
  EXPECT_EQ(status().state, PdfState::Changed);
  week()["entries"].get_array()[0].get_object()["day1_st"] = "8";
  EXPECT_EQ(status().state, PdfState::Saved);

  // A week of text only.
  week().erase(kPdfHistoryKey);
  // Now the week's own encoding and its reading as text are the same, so a second fingerprint
  // would add nothing and is left out. bare already has "1" here, which is why its hash must equal
  // week_sha256.
  week()["payroll_no"] = "1";
  ASSERT_TRUE(save("b.pdf").ok);
  const Record plain = pdfHistory(weekValue()).back().get_object();
  EXPECT_FALSE(plain.contains("week_text_sha256"));
  EXPECT_FALSE(plain.contains("project_text_sha256"));
  EXPECT_EQ(get(plain, "week_sha256"), sha256Hex(encodeJSON(Value(bare))));
  EXPECT_EQ(status().state, PdfState::Saved);
}

TEST_F(PdfHistory, ValidateWarnsOfAChangedWeekBeforeTheReminders) {
  auto validate = [&] { return *validatePayroll(store_, weekValue(), selectedProject(store_, weekValue())); };
  const PayrollValidation plain = validate();
  ASSERT_TRUE(save("a.pdf").ok);
  // plain was taken before the save, so equal lists show that a saved and unchanged week adds no
  // warning.
  EXPECT_EQ(validate().review.Warnings, plain.review.Warnings);
  week()["entries"].get_array()[0].get_object()["day1_st"] = "7";
  const PayrollValidation v = validate();
  const std::string warning = "Payroll 1 was saved as a PDF on " + status().savedOn +
                              " and has changed since; send an amended payroll if the first one was submitted.";
  const auto& w = v.review.Warnings;
  auto at = std::find(w.begin(), w.end(), warning);
  // The neighbours fix the place: the next warning is a MANUAL reminder and the one before is not,
  // so this warning ends the findings and the reminders follow. The tests against end() come first
  // because the entries are then read.
  ASSERT_NE(at, w.end());
  ASSERT_NE(at + 1, w.end());
  EXPECT_TRUE((at + 1)->starts_with("MANUAL:"));
  EXPECT_FALSE((at - 1)->starts_with("MANUAL:"));
  EXPECT_NE(v.report.find("- " + warning + "\r\n- MANUAL:"), std::string::npos);
  EXPECT_NE(v.report.find("Week ending: 2026-10-23\r\nPDF: changed since saved as PDF on "), std::string::npos);
}

TEST_F(PdfHistory, AmendedOnlyWhenAsked) {
  ASSERT_TRUE(save("a.pdf").ok);
  week()["entries"].get_array()[0].get_object()["day1_st"] = "7";
  // Taken before the next save, while the last record is still a.pdf. After b.pdf is recorded the
  // week would read as saved, and the line could no longer name the payroll being replaced.
  const PdfStatus changed = status();
  EXPECT_EQ(amendedPayrollLine(changed), "AMENDED PAYROLL: replaces payroll 1 saved as PDF on " + changed.savedOn);
  ASSERT_TRUE(save("b.pdf", true).ok);
  // The week has changed since a.pdf, yet this save asks for no mark and must get none: the flag
  // decides, not the state.
  ASSERT_TRUE(save("c.pdf", false).ok);
  const Value stored = storedWeek();
  const List& history = pdfHistory(stored);
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(get(history[1], "amended"), "true");
  EXPECT_EQ(get(history[2], "amended"), "false");
  const std::string marked = *readFile(out("b.pdf")), unmarked = *readFile(out("c.pdf"));
  EXPECT_NE(marked, unmarked);
  // A plain export made now, with three records in the history, gives the same bytes as c.pdf. The
  // history therefore does not enter the document, and making it twice gives the same result.
  EXPECT_EQ(unmarked, preparePDF(store_, weekValue(), PdfAction::Export).bytes);
  EXPECT_EQ(status().state, PdfState::Saved);
}

TEST_F(PdfHistory, CopyNextWeekDropsTheHistoryBackupAndRestoreKeepIt) {
  ASSERT_TRUE(save("a.pdf").ok);
  const Outcome copied = copyWeek(store_, 0);
  ASSERT_TRUE(copied.ok);
  // The copy's place in the list comes from the outcome, so the test does not rely on where
  // copyWeek puts the new week.
  const Value copy = listOf(store_.Data, "weeks")[static_cast<std::size_t>(copied.index)];
  EXPECT_FALSE(copy.get_object().contains(kPdfHistoryKey));
  EXPECT_EQ(pdfStatus(store_, copy).state, PdfState::NotSaved);
  EXPECT_EQ(pdfHistory(weekValue()).size(), 1u);

  const fs::path backup = out("backup.json");
  ASSERT_TRUE(backupRecords(store_, backup).ok);
  // Held by value, so it survives the erase below and can be compared with the restored record as
  // a whole.
  const Value kept = pdfHistory(weekValue())[0];
  week().erase(kPdfHistoryKey);
  ASSERT_TRUE(restoreRecords(store_, backup).ok);
  ASSERT_EQ(pdfHistory(weekValue()).size(), 1u);
  EXPECT_EQ(pdfHistory(weekValue())[0], kept);
  const Value stored = storedWeek();
  EXPECT_EQ(pdfHistory(stored)[0], kept);
  EXPECT_EQ(status().state, PdfState::Saved);
}

// The file stays and the one failure says it was written but not recorded,
// whatever step of the record's save fails.
TEST_F(PdfHistory, AFailedRecordSaveKeepsThePDFAndSaysSo) {
  int pdfSteps = 0;
  {
    // Step 0 makes nothing fail here and is used to count the file steps of writing a PDF. The
    // block ends the count before another FailFileStepAt is made.
    FailFileStepAt count(0);
    PreparedPDF doc = preparePDF(store_, weekValue(), PdfAction::Export);
    ASSERT_TRUE(writePDF(out("count.pdf"), doc.bytes));
    pdfSteps = count.steps();
  }
  const std::string records = *readFile(store_.root / "records.json");
  // Steps past pdfSteps belong to the record's save: if the PDF took 4, steps 5 to 9 would fail in
  // turn. The save needs at least five steps of its own, or a late pass would succeed and trip the
  // ASSERT on o.ok.
  for (int step = pdfSteps + 1; step <= pdfSteps + 5; ++step) {
    const fs::path file = out("step" + std::to_string(step) + ".pdf");
    Outcome o;
    {
      // The block ends the forced failure before the checks below read files again.
      FailFileStepAt fail(step);
      o = savePDFWithRecord(store_, 0, file, false);
    }
    ASSERT_FALSE(o.ok) << step;
    ASSERT_TRUE(o.failure) << step;
    EXPECT_TRUE(o.failure->message.starts_with("The PDF was saved:\r\n" + pathText(file) +
                                               "\r\n\r\nbut it could not be recorded in the week's PDF history: "))
        << o.failure->message;
    EXPECT_TRUE(fs::exists(file)) << step;
    // The record must be gone from memory as well as from the file; otherwise the week would claim
    // a saved PDF that a restart would not show.
    EXPECT_TRUE(pdfHistory(weekValue()).empty()) << step;
    EXPECT_EQ(*readFile(store_.root / "records.json"), records) << step;
  }

  // Another process changed records.json: the same, after reading it again.
  auto other = newStore(store_.root);
  // This second store saves after store_ has read the file, so store_ holds old data when it comes
  // to record late.pdf. It must reload and not write over the other change.
  ASSERT_TRUE(other);
  other->Data["projects"].get_array()[0].get_object()["location"] = "Elsewhere";
  ASSERT_TRUE(other->save());
  const Outcome o = save("late.pdf");
  ASSERT_TRUE(o.failure);
  EXPECT_TRUE(o.reloaded);
  EXPECT_NE(o.failure->message.find("but it could not be recorded"), std::string::npos);
  EXPECT_TRUE(fs::exists(out("late.pdf")));
  EXPECT_TRUE(pdfHistory(weekValue()).empty());
}

}  // namespace
}  // namespace ww

namespace ww {
namespace {

#ifndef _WIN32
// Left out on Windows because setenv, unsetenv and tzset are POSIX calls.
TEST(PdfHistoryLines, TimesInLocalTimeWithTheZone) {
  auto week = parseJSON(R"({"pdf_history": [
      {"saved_at": "2026-12-18T05:39:47Z", "file_name": "a.pdf", "workers": "3", "gross": "10.00"},
      {"saved_at": "2026-07-01T12:00:00Z", "file_name": "b.pdf", "workers": "3", "gross": "10.00", "amended": true},
      {"saved_at": "yesterday", "file_name": "c.pdf", "workers": "1", "gross": "1.00"}]})");
  ASSERT_TRUE(week);
  const char* was = std::getenv("TZ");
  // Copied into a string at once, since the pointer from getenv may no longer be valid after
  // setenv.
  const std::string saved = was ? was : "";
  // The rule is spelled out in full, so no zone database is needed: five hours behind UTC, and
  // four from the second Sunday in March to the first Sunday in November.
  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  tzset();
  const std::vector<std::string> lines = pdfHistoryLines(*week);
  // The zone is put back before the first ASSERT, which could otherwise leave the test early and
  // pass the changed zone on to later tests.
  if (was) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
  ASSERT_EQ(lines.size(), 3u);
  // Lines come in reverse of the stored order, the last record first. A time that cannot be read
  // is printed as it stands, and a record without an amended key counts as not amended.
  EXPECT_EQ(lines[0], "yesterday | c.pdf | not amended | 1 worker(s) | gross 1.00");
  // July falls in summer time, so 12:00 UTC becomes 08:00; December does not, so 05:39 becomes
  // 00:39.
  EXPECT_EQ(lines[1], "2026-07-01 08:00 UTC-04:00 | b.pdf | amended | 3 worker(s) | gross 10.00");
  EXPECT_EQ(lines[2], "2026-12-18 00:39 UTC-05:00 | a.pdf | not amended | 3 worker(s) | gross 10.00");
}
#endif

}  // namespace
}  // namespace ww
