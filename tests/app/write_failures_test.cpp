// Every writing action with each step of its file write failing in turn
// (store/fault.h): records.json keeps its bytes, memory agrees with it, the
// failure carries the system's reason, no temporary file stays behind, and
// the same action then succeeds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/backup.h"
#include "app/copy_week.h"
#include "app/delete.h"
#include "app/employees.h"
#include "app/export.h"
#include "app/import.h"
#include "app/projects.h"
#include "app/validate.h"
#include "app/weeks.h"
#include "app/worker.h"
#include "core/assets.h"
#include "core/json.h"
#include "payroll/week.h"
#include "store/fault.h"
#include "test_util.h"

namespace ww {
namespace {

namespace fs = std::filesystem;

// The data folder and a folder of the user's for chosen files.
struct Folders {
  fs::path data, out;
};

Status fromOutcome(const Outcome& o) {
  if (o.ok) return {};
  if (o.failure) return std::unexpected(*o.failure);
  return err("refused: " + o.message);
}

template <class T>
Status fromResult(const Result<T>& r) {
  if (r) return {};
  return std::unexpected(r.error());
}

Value firstWeek(const Store& s) { return listOf(s.Data, "weeks")[0]; }

Status writeDocument(Store& s, PdfAction action, const fs::path& path) {
  PreparedPDF pdf = preparePDF(s, firstWeek(s), action);
  if (!pdf.ready()) return err("refused: " + pdf.message);
  return writePDF(path, pdf.bytes);
}

constexpr std::string_view kRows =
    "worker_id,first_name,last_name,classification,st_rate,day1_st\n"
    "1001,Alex,Sample,Electrician,45.00,8\n"
    "2001,Dana,New,Laborer,30,8\n";

struct WritingAction {
  const char* name;
  std::function<Status(Store&, const Folders&)> run;
  // The file it writes; empty: records.json.
  std::function<fs::path(const Folders&)> output = {};
};

// Test names and failure messages show the action by its name.
void PrintTo(const WritingAction& a, std::ostream* os) { *os << a.name; }

const std::vector<WritingAction>& writingActions() {
  static const std::vector<WritingAction> actions = {
      {"SaveNewProject",
       [](Store& s, const Folders&) {
         return fromOutcome(saveProject(s, -1, {{"name", "Depot"}, {"number", "D-2"}}));
       }},
      {"SaveEmployee",
       [](Store& s, const Folders&) {
         return fromOutcome(saveEmployee(
             s, 0, {{"first_name", "Alex"}, {"last_name", "Sample"}, {"classification", "Electrician"},
                    {"status", "J"}, {"st_rate", "33.00"}}));
       }},
      {"SaveWeek",
       [](Store& s, const Folders&) {
         WeekForm form;
         form.values = {{"ending", "2026-10-23"}, {"payroll_no", "2"}, {"certifying_name", "Pat"}};
         form.project = 0;
         return fromOutcome(saveWeek(s, 0, form));
       }},
      {"SaveWorkerDetails",
       [](Store& s, const Folders&) {
         return fromOutcome(saveWorkerDetails(s, 0, 0, {{"day7_st", "3"}, {"fica", "120"}}, false));
       }},
      {"SaveWeekContact",
       [](Store& s, const Folders&) {
         return fromOutcome(saveWeekContact(
             s, 0, {{"certifying_name", "Pat"}, {"certifying_phone", "555-0100"}}));
       }},
      {"AddWorkerRow", [](Store& s, const Folders&) { return fromOutcome(addEmployeeRow(s, 0, 1)); }},
      {"RemoveWorker", [](Store& s, const Folders&) { return fromOutcome(removeWorker(s, 0, 1)); }},
      {"CopyWeek", [](Store& s, const Folders&) { return fromOutcome(copyWeek(s, 0)); }},
      {"DeleteWeek", [](Store& s, const Folders&) { return fromOutcome(deleteWeek(s, 0)); }},
      {"DeleteEmployee", [](Store& s, const Folders&) { return fromOutcome(deleteEmployee(s, 0)); }},
      {"AddSample",
       [](Store& s, const Folders&) { return fromResult(addSampleOnce(s, embeddedAsset("sample.json"))); }},
      {"Import",
       [](Store& s, const Folders&) {
         auto plan = planImport(s, 0, "rows.csv", kRows);
         if (!plan) return fromResult(plan);
         return fromResult(applyImport(s, *plan, true));
       }},
      {"Restore",
       [](Store& s, const Folders& f) { return fromOutcome(restoreRecords(s, f.out / "restore.json")); }},
      {"Backup", [](Store& s, const Folders& f) { return fromOutcome(backupRecords(s, f.out / "backup.json")); },
       [](const Folders& f) { return f.out / "backup.json"; }},
      {"ValidationReport",
       [](Store& s, const Folders&) {
         const Value week = firstWeek(s);
         auto v = validatePayroll(s, week, selectedProject(s, week));
         if (v && !v->notice.empty()) return Status(err("refused: " + v->notice));
         return fromResult(v);
       },
       [](const Folders& f) { return f.data / std::string(kValidationReportName); }},
      {"ExportPDF",
       [](Store& s, const Folders& f) {
         return writeDocument(s, PdfAction::Export, withPdfExtension(f.out / "week"));
       },
       [](const Folders& f) { return f.out / "week.pdf"; }},
      {"PreviewPDF",
       [](Store& s, const Folders& f) {
         return writeDocument(s, PdfAction::Preview, previewPDFPath(f.data, firstWeek(s)));
       },
       [](const Folders& f) { return f.data / "WH347_Preview_2026-10-23.pdf"; }},
  };
  return actions;
}

// The starting state every run gets a fresh copy of: the sample records
// without its last employee (so the sample merge has one to add), saved by
// the program, an earlier file at every output path and a backup to
// restore (the whole sample and one project more).
struct StartingState {
  std::string records;
  std::string restore;

  StartingState() {
    test::TempDir t;
    auto s = newStore(t.path());
    if (!s || !addSampleOnce(*s, embeddedAsset("sample.json"))) throw std::runtime_error("sample");
    Record full = s->Data;
    full["projects"].get_array().push_back(test::rec(R"({"id":"p2","name":"Depot"})"));
    restore = encodeJSON(full);
    s->Data["employees"].get_array().pop_back();
    if (!saveData(*s)) throw std::runtime_error("save");
    records = *readFile(t.path() / "records.json");
  }

  // Lays the state out in a fresh folder.
  Folders layOut(const fs::path& base) const {
    Folders f{base / "data", base / "out"};
    fs::create_directories(f.data);
    fs::create_directories(f.out);
    put(f.data / "records.json", records);
    put(f.out / "restore.json", restore);
    for (const WritingAction& a : writingActions())
      if (a.output) put(a.output(f), std::string("earlier ") + a.name);
    return f;
  }
  // Plain writes: flushing every copy to the disk would only slow the test.
  static void put(const fs::path& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
};

const StartingState& startingState() {
  static const StartingState state;
  return state;
}

std::string bytesOf(const fs::path& p) {
  auto b = readFile(p);
  return b ? *b : "(unreadable: " + b.error().message + ")";
}

std::vector<std::string> tmpFiles(const Folders& f) {
  std::vector<std::string> found;
  for (const fs::path& dir : {f.data, f.out})
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.path().extension() == ".tmp") found.push_back(pathText(e.path()));
  return found;
}

// The error a failed step gives, as the write functions word it.
std::string expectedFailure(FileStep step, const fs::path& target) {
  const fs::path tmp = target.filename() == "records.json" ? target.parent_path() / "records.tmp"
                                                           : fs::path(pathText(target) + ".tmp");
  const std::string t = pathText(tmp);
  std::string what;
  switch (step) {
    case FileStep::Create: what = "open " + t; break;
    case FileStep::Write: what = "write " + t; break;
    case FileStep::Flush: what = "sync " + t; break;
    case FileStep::Close: what = "close " + t; break;
    case FileStep::Rename: what = "rename " + t + " " + pathText(target); break;
    case FileStep::FolderFlush: what = "(no failure)"; break;
  }
  return what + ": " + injectedReason(step);
}

class WriteFailures : public ::testing::TestWithParam<WritingAction> {
 protected:
  // Memory and records.json agree: the store's data encodes to the file's
  // bytes exactly.
  static void expectMemoryIsTheFile(const Store& s, const Folders& f) {
    EXPECT_EQ(encodeJSON(s.Data), bytesOf(f.data / "records.json"));
  }
};

TEST_P(WriteFailures, EveryStepCanFailAndNothingIsLost) {
  const WritingAction& action = GetParam();
  const StartingState& start = startingState();

  int steps = 0;
  {
    test::TempDir t;
    const Folders f = start.layOut(t.path());
    auto s = newStore(f.data);
    ASSERT_TRUE(s) << s.error().message;
    FailFileStepAt counting(0);
    Status done = action.run(*s, f);
    ASSERT_TRUE(done) << done.error().message;
    steps = counting.steps();
    expectMemoryIsTheFile(*s, f);
  }
  // One atomic write each.
  EXPECT_EQ(steps, 6);
  RecordProperty("steps", steps);

  for (int n = 1; n <= steps; ++n) {
    test::TempDir t;
    const Folders f = start.layOut(t.path());
    auto s = newStore(f.data);
    ASSERT_TRUE(s) << s.error().message;
    const fs::path output = action.output ? action.output(f) : f.data / "records.json";
    const std::string outputBefore = bytesOf(output);

    Status failed;
    std::optional<FileStep> step;
    {
      FailFileStepAt fault(n);
      failed = action.run(*s, f);
      step = fault.failed();
    }
    ASSERT_TRUE(step) << n;
    SCOPED_TRACE(std::string(action.name) + ", step " + std::to_string(n) + " (" +
                 std::string(fileStepName(*step)) + ")");
    EXPECT_TRUE(tmpFiles(f).empty()) << tmpFiles(f)[0];
    expectMemoryIsTheFile(*s, f);
    if (*step == FileStep::FolderFlush) {
      // The new file is in place before the folder is flushed: the action
      // stands (and memory, checked above, holds it as the file does).
      EXPECT_TRUE(failed) << failed.error().message;
      continue;
    }
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, expectedFailure(*step, output));
    EXPECT_EQ(bytesOf(f.data / "records.json"), start.records);
    EXPECT_EQ(bytesOf(output), outputBefore);

    // Nothing stays broken: the same action now goes through.
    Status again = action.run(*s, f);
    EXPECT_TRUE(again) << again.error().message;
    expectMemoryIsTheFile(*s, f);
    EXPECT_NE(bytesOf(output), outputBefore);
    EXPECT_TRUE(tmpFiles(f).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(EachAction, WriteFailures, ::testing::ValuesIn(writingActions()),
                         [](const ::testing::TestParamInfo<WritingAction>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ww
