// Backup and restore of all records.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/backup.h"
#include "app/projects.h"
#include "core/assets.h"
#include "core/date.h"
#include "core/json.h"
#include "payroll/week.h"
#include "support/memory_bound.h"
#include "test_util.h"

namespace ww {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder and a store filled with the sample records: 1 project, 3
// employees and 1 week, the counts that the restore questions below expect.
class BackupTest : public ::testing::Test {
 protected:
  // An ASSERT that fails here keeps the test body from running, so no test works on a half-built
  // store.
  void SetUp() override {
    auto s = newStore(tmp.path() / "data");
    ASSERT_TRUE(s) << s.error().message;
    store = std::move(*s);
    ASSERT_TRUE(addSampleOnce(store, embeddedAsset("sample.json")));
  }
  // The file's exact bytes, so that comparing before and after shows any change on disk. A file
  // that cannot be read gives a text no real records file holds.
  std::string records() {
    auto b = readFile(store.root / "records.json");
    return b ? *b : std::string("(none)");
  }
  // Writes beside the store's data folder, not inside it, so that a test's input files never mix
  // with the store's own.
  fs::path file(std::string_view name, std::string_view bytes) {
    fs::path p = tmp.path() / name;
    EXPECT_TRUE(writeFilePrivate(p, bytes));
    return p;
  }

  // Declared before the store so that it is destroyed after it: members go in reverse order.
  test::TempDir tmp;
  Store store;
};

TEST_F(BackupTest, BackupWritesTheWholeTreeOwnerOnlyAndReplacesAnOlderFile) {
  // Changed in memory only and never saved. The backup must equal store.Data below, so it is taken
  // from the records in memory and not copied from records.json.
  store.Data["extra"] = "kept in the backup";
  fs::path out = file("backup.json", "an older, longer file that must go away entirely");
  // Opens the old file to everyone, so that a backup written into it in place would keep these
  // permissions and fail the owner-only check.
  fs::permissions(out, fs::perms::all);

  Outcome o = backupRecords(store, out);
  ASSERT_TRUE(o.ok) << o.failure->message;
  EXPECT_EQ(o.message, "Backup saved:\r\n" + pathText(out));
  EXPECT_EQ(*readFile(out), encodeJSON(store.Data));
  // The backup is first written under the target's name with .tmp added; none of it may remain
  // after success.
  EXPECT_FALSE(fs::exists(tmp.path() / "backup.json.tmp"));
#ifndef _WIN32
  // Windows is left out because the standard library there maps permissions to little more than a
  // read-only flag.
  EXPECT_EQ(fs::status(out).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
#endif
}

TEST_F(BackupTest, AFailedBackupWriteLeavesNoFileBehind) {
  // The folder is missing: nothing at all is written.
  Outcome missing = backupRecords(store, tmp.path() / "no-such-folder" / "b.json");
  EXPECT_FALSE(missing.ok);
  ASSERT_TRUE(missing.failure);
  // The message has to name the missing folder, so the user can tell which path was wrong, and the
  // folder must not be created on the way.
  EXPECT_TRUE(missing.failure->message.find("no-such-folder") != std::string::npos);
  EXPECT_FALSE(fs::exists(tmp.path() / "no-such-folder"));

  // The temporary file cannot be made: an earlier backup stays whole.
  fs::path old = file("old.json", "earlier backup");
  // A folder with something in it takes the temporary file's name, so that file can neither be
  // opened nor simply removed first. The failure then comes before the old backup is touched.
  fs::create_directories(tmp.path() / "old.json.tmp" / "x");
  Outcome blocked = backupRecords(store, old);
  EXPECT_FALSE(blocked.ok);
  EXPECT_TRUE(blocked.failure);
  EXPECT_EQ(*readFile(old), "earlier backup");
}

TEST_F(BackupTest, BackUpAddAProjectRestoreGivesTheBackedUpRecordsBack) {
  std::string before = records();
  fs::path out = tmp.path() / "b.json";
  ASSERT_TRUE(backupRecords(store, out).ok);

  FormValues project{{"name", "Added after the backup"}};
  // Index -1 adds a new project instead of changing one, so the sample's single project becomes
  // two.
  ASSERT_TRUE(saveProject(store, -1, project).ok);
  ASSERT_EQ(listOf(store.Data, "projects").size(), 2u);

  Outcome o = restoreRecords(store, out);
  ASSERT_TRUE(o.ok) << o.failure->message;
  EXPECT_EQ(o.message, kBackupRestored);
  EXPECT_EQ(listOf(store.Data, "projects").size(), 1u);
  // Both the file and the memory are compared: a restore that changed only one of them would come
  // undone at the next start or the next save.
  EXPECT_EQ(records(), before);
  EXPECT_EQ(encodeJSON(store.Data), before);
}

// Here the source is the very file the restore then saves over, so its contents must be fully
// taken in before the save begins.
TEST_F(BackupTest, RestoringRecordsJsonItselfGivesTheSameRecords) {
  std::string before = records();
  Record data = store.Data;
  Outcome o = restoreRecords(store, store.root / "records.json");
  ASSERT_TRUE(o.ok) << o.failure->message;
  EXPECT_EQ(store.Data, data);
  EXPECT_EQ(records(), before);
}

TEST_F(BackupTest, MissingGroupsBecomeEmptyAndOtherKeysAreDropped) {
  fs::path in = file("p.json", R"({"projects":[{"id":"p1","name":"Only"}],"notes":"x"})");
  Outcome o = restoreRecords(store, in);
  ASSERT_TRUE(o.ok) << o.failure->message;
  // Employees and weeks are missing from the input and come back as empty lists, while the unknown
  // notes key is gone. The same text is then expected on disk.
  EXPECT_EQ(encodeJSON(store.Data), encodeJSON(test::rec(
      R"({"projects":[{"id":"p1","name":"Only"}],"employees":[],"weeks":[]})")));
  EXPECT_EQ(records(), encodeJSON(store.Data));
}

TEST_F(BackupTest, ARefusedFileChangesNothingInMemoryOrOnDisk) {
  // Builds 501 small projects, enough to pass the record limit while each one is valid by itself.
  // The comma goes before every item but the first.
  std::string manyProjects = R"({"projects":[)";
  for (int i = 0; i < 501; ++i)
    manyProjects += std::string(i ? "," : "") + R"({"id":"p)" + std::to_string(i) + R"(","name":"P"})";
  manyProjects += "]}";
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;  // a part of the failure's text
  } cases[] = {
      {"text.json", "not json at all", ""},
      {"list.json", "[1, 2]", "expected a JSON object"},
      {"orphan.json",
       R"({"projects":[],"weeks":[{"id":"w","project_id":"gone","ending":"2026-10-23","payroll_no":"1"}]})",
       "payroll refers to missing project"},
      {"many.json", manyProjects, "record limit exceeded"},
  };
  std::string before = records();
  Record data = store.Data;
  // Memory and disk are checked after each file, so a refusal that left something behind is pinned
  // to the case that caused it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o = restoreRecords(store, file(c.name, c.bytes));
    EXPECT_FALSE(o.ok);
    ASSERT_TRUE(o.failure);
    // An empty expected text is found in any message, so the first case only asks for a failure,
    // not for the parser's wording.
    EXPECT_NE(o.failure->message.find(c.error), std::string::npos) << o.failure->message;
    EXPECT_EQ(store.Data, data);
    EXPECT_EQ(records(), before);
  }
  Outcome absent = restoreRecords(store, tmp.path() / "absent.json");
  EXPECT_FALSE(absent.ok);
  EXPECT_TRUE(absent.failure);
  EXPECT_EQ(store.Data, data);
}

// A wrong file is refused at its first bad byte, as records.json would be,
// and never read whole into memory first: a gigabyte that is not JSON once
// took its size in memory (and ended the program under a memory limit).
TEST_F(BackupTest, AWrongHugeFileIsRefusedAtItsFirstBadByte) {
  // The full 1 GiB is used only where the memory bound is in force; elsewhere 8 MiB checks the
  // message alone.
  const std::uintmax_t size = testing::kMemoryBounded ? std::uintmax_t{1} << 30 : std::uintmax_t{8} << 20;
  const std::string before = records();
  const Record data = store.Data;
  struct Case {
    const char* name;
    std::string head;  // the file's first bytes; the rest are zero bytes
  } cases[] = {{"video.json", "x"}, {"open.json", "{\"projects\": [1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path big = file(c.name, c.head);
    // Growing a file this way fills it with zero bytes, which are not valid JSON outside a string.
    // So "x" fails at once and the open list fails right after its head.
    fs::resize_file(big, size);  // sparse where the system allows
    // The expected message comes from parsing the head and 64 zero bytes in memory. An equal
    // message for the huge file means that it was refused in the same way.
    const std::string want = parseRecords(c.head + std::string(64, '\0')).error().message;
    // The bound of 64 million bytes is far below 1 GiB, so reading the file whole would exceed it.
    EXPECT_EQ(testing::withMemoryBound(64'000'000, [&] {
                Outcome o = restoreRecords(store, big);
                return o.failure ? o.failure->message : "restored";
              }),
              want);
    EXPECT_EQ(store.Data, data);
    EXPECT_EQ(records(), before);
    fs::remove(big);
  }
}

TEST_F(BackupTest, AFailedSavePutsThePreviousRecordsBackInMemory) {
  std::string before = records();
  Record data = store.Data;
  fs::path in = file("p.json", R"({"projects":[{"id":"p1","name":"Only"}]})");
  // The input itself is good, so the restore gets as far as saving; the folder under the temporary
  // name makes that step fail, and the old records must return to memory.
  fs::create_directories(store.root / "records.tmp" / "x");  // the save cannot write
  Outcome o = restoreRecords(store, in);
  EXPECT_FALSE(o.ok);
  EXPECT_TRUE(o.failure);
  EXPECT_EQ(store.Data, data);
  EXPECT_EQ(records(), before);
}

TEST_F(BackupTest, TheRestoreQuestionSaysWhatGoesAndWhatComes) {
  struct Case {
    RestoreSource source;
    RecordCounts replaced, incoming;
    const char* question;
  } cases[] = {
      {RestoreSource::BackupFile, {3, 40, 212}, {2, 38, 199},
       "Replace 3 projects, 40 employees and 212 weeks with the backup's 2 projects, 38 employees and 199 weeks?"},
      {RestoreSource::SafetyCopy, {1, 1, 1}, {0, 0, 0},
       "Replace 1 project, 1 employee and 1 week with the safety copy's 0 projects, 0 employees and 0 weeks?"},
  };
  for (const Case& c : cases) {
    // The plan's records are left empty because the question is built from the counts alone. The
    // cases cover both sources and the singular, which is used for 1 but not for 0.
    RestorePlan plan{c.source, Record(), c.replaced, c.incoming};
    EXPECT_EQ(restoreQuestion(plan), c.question);
    EXPECT_EQ(restoreQuestionCaption(plan),
              c.source == RestoreSource::SafetyCopy ? "Restore Safety Copy" : "Restore Backup File");
  }
  // Counted from the records as they are and the file as it will be restored.
  fs::path in = file("p.json", R"({"projects":[{"id":"p1","name":"A"},{"id":"p2","name":"B"}]})");
  Result<RestorePlan> plan = planRestore(store, in);
  ASSERT_TRUE(plan) << plan.error().message;
  EXPECT_EQ(restoreQuestion(*plan),
            "Replace 1 project, 3 employees and 1 week with the backup's 2 projects, 0 employees and 0 weeks?");
}

// The records a restore replaces are kept as a safety copy, and restoring
// that copy gives them back; a plan alone touches nothing.
TEST_F(BackupTest, ARestoreIsUndoneByItsSafetyCopy) {
  const std::string before = records();
  const Record data = store.Data;
  fs::path in = file("p.json", R"({"projects":[{"id":"p1","name":"Only"}]})");
  // Planning reads and counts but writes nothing, not even a safety copy. That lets the user be
  // asked before anything is replaced.
  Result<RestorePlan> plan = planRestore(store, in);
  ASSERT_TRUE(plan) << plan.error().message;
  EXPECT_EQ(store.Data, data);
  EXPECT_EQ(records(), before);
  EXPECT_TRUE(safetyCopies(store).empty());

  // The plan is moved in and is used up by the restore; going back needs a new plan.
  Outcome o = applyRestore(store, std::move(*plan));
  ASSERT_TRUE(o.ok) << o.failure->message;
  EXPECT_EQ(o.message, kBackupRestored);
  const std::vector<SafetyCopy> copies = safetyCopies(store);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].reason, CopyReason::BeforeRestore);
  EXPECT_EQ(copies[0].counts, (RecordCounts{1, 3, 1}));
  // The copy holds the replaced records byte for byte, which is why restoring it below gives back
  // the same file.
  EXPECT_EQ(*readFile(copies[0].file), before);
  EXPECT_EQ(safetyCopyRow(copies[0]), formatDate(copies[0].at.day) + " " + formatClock(copies[0].at.second) +
                                          " | before restore | 1 project, 3 employees, 1 week");

  // Safety copies are numbered from 1, as the user sees them, while the vector above counts from
  // 0.
  Result<RestorePlan> back = planSafetyCopyRestore(store, 1);
  ASSERT_TRUE(back) << back.error().message;
  EXPECT_EQ(restoreQuestion(*back),
            "Replace 1 project, 0 employees and 0 weeks with the safety copy's 1 project, 3 employees and 1 week?");
  o = applyRestore(store, std::move(*back));
  ASSERT_TRUE(o.ok) << o.failure->message;
  EXPECT_EQ(o.message, kSafetyCopyRestored);
  EXPECT_EQ(records(), before);
  EXPECT_EQ(store.Data, data);
  EXPECT_EQ(safetyCopies(store).size(), 2u) << "that restore kept a copy too";

  // With two copies the valid numbers are 1 and 2, so 0 and 3 are the nearest ones outside on
  // either side.
  for (std::size_t n : {0, 3}) {
    Result<RestorePlan> none = planSafetyCopyRestore(store, n);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message, "No safety copy " + std::to_string(n) + "; there are 2.");
  }
  test::TempDir other;
  auto empty = newStore(other.path());
  ASSERT_TRUE(empty);
  EXPECT_EQ(planSafetyCopyRestore(*empty, 1).error().message, "No safety copy 1; there are none.");
}

// A copy that cannot be made (here a file where its folder should be)
// never stops the restore or the save; the user is told that the undo is
// missing.
TEST_F(BackupTest, AMissingSafetyCopyIsToldNotFatal) {
  ASSERT_TRUE(writeFilePrivate(store.root / kSafetyCopiesFolder, "in the way"));
  const std::string reason = "mkdir " + pathText(store.root / kSafetyCopiesFolder) + ": not a folder";
  Outcome o = restoreRecords(store, file("p.json", R"({"projects":[{"id":"p1","name":"Only"}]})"));
  ASSERT_TRUE(o.ok) << o.failure->message;
  EXPECT_EQ(records(), encodeJSON(store.Data));
  // The restore succeeds and the failed copy is reported apart from its outcome, so a caller has
  // to ask for the notice. Asking also clears it, as the next check shows.
  EXPECT_EQ(safetyCopyNotice(store),
            "The records were restored, but no safety copy of the records they replaced could be made:\r\n\r\n" +
                reason);
  EXPECT_EQ(safetyCopyNotice(store), std::nullopt) << "told once";

  // The day's first save (the restore's copy failed, so none of today is there).
  FormValues project{{"name", "Added"}};
  // This save tries the daily copy, meets the same blocked folder, and leaves a notice of its own
  // with different wording.
  ASSERT_TRUE(saveProject(store, -1, project).ok);
  EXPECT_EQ(safetyCopyNotice(store),
            "The change was saved, but today's safety copy of the records could not be made:\r\n\r\n" + reason +
                "\r\n\r\nEach save tries again.");
}

}  // namespace
}  // namespace ww
