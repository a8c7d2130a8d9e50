// Backup and restore of all records.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/backup.h"
#include "app/projects.h"
#include "core/assets.h"
#include "core/json.h"
#include "payroll/week.h"
#include "support/memory_bound.h"
#include "test_util.h"

namespace ww {
namespace {

namespace fs = std::filesystem;

class BackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto s = newStore(tmp.path() / "data");
    ASSERT_TRUE(s) << s.error().message;
    store = std::move(*s);
    ASSERT_TRUE(addSampleOnce(store, embeddedAsset("sample.json")));
  }
  std::string records() {
    auto b = readFile(store.root / "records.json");
    return b ? *b : std::string("(none)");
  }
  fs::path file(std::string_view name, std::string_view bytes) {
    fs::path p = tmp.path() / name;
    EXPECT_TRUE(writeFilePrivate(p, bytes));
    return p;
  }

  test::TempDir tmp;
  Store store;
};

TEST_F(BackupTest, BackupWritesTheWholeTreeOwnerOnlyAndReplacesAnOlderFile) {
  store.Data["extra"] = "kept in the backup";
  fs::path out = file("backup.json", "an older, longer file that must go away entirely");
  fs::permissions(out, fs::perms::all);

  Outcome o = backupRecords(store, out);
  ASSERT_TRUE(o.ok) << o.failure->message;
  EXPECT_EQ(o.message, "Backup saved:\r\n" + pathText(out));
  EXPECT_EQ(*readFile(out), encodeJSON(store.Data));
  EXPECT_FALSE(fs::exists(tmp.path() / "backup.json.tmp"));
#ifndef _WIN32
  EXPECT_EQ(fs::status(out).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
#endif
}

TEST_F(BackupTest, AFailedBackupWriteLeavesNoFileBehind) {
  // The folder is missing: nothing at all is written.
  Outcome missing = backupRecords(store, tmp.path() / "no-such-folder" / "b.json");
  EXPECT_FALSE(missing.ok);
  ASSERT_TRUE(missing.failure);
  EXPECT_TRUE(missing.failure->message.find("no-such-folder") != std::string::npos);
  EXPECT_FALSE(fs::exists(tmp.path() / "no-such-folder"));

  // The temporary file cannot be made: an earlier backup stays whole.
  fs::path old = file("old.json", "earlier backup");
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
  ASSERT_TRUE(saveProject(store, -1, project).ok);
  ASSERT_EQ(listOf(store.Data, "projects").size(), 2u);

  Outcome o = restoreRecords(store, out);
  ASSERT_TRUE(o.ok) << o.failure->message;
  EXPECT_EQ(o.message, kBackupRestored);
  EXPECT_EQ(listOf(store.Data, "projects").size(), 1u);
  EXPECT_EQ(records(), before);
  EXPECT_EQ(encodeJSON(store.Data), before);
}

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
  EXPECT_EQ(encodeJSON(store.Data), encodeJSON(test::rec(
      R"({"projects":[{"id":"p1","name":"Only"}],"employees":[],"weeks":[]})")));
  EXPECT_EQ(records(), encodeJSON(store.Data));
}

TEST_F(BackupTest, ARefusedFileChangesNothingInMemoryOrOnDisk) {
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o = restoreRecords(store, file(c.name, c.bytes));
    EXPECT_FALSE(o.ok);
    ASSERT_TRUE(o.failure);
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
    fs::resize_file(big, size);  // sparse where the system allows
    const std::string want = parseRecords(c.head + std::string(64, '\0')).error().message;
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
  fs::create_directories(store.root / "records.tmp" / "x");  // the save cannot write
  Outcome o = restoreRecords(store, in);
  EXPECT_FALSE(o.ok);
  EXPECT_TRUE(o.failure);
  EXPECT_EQ(store.Data, data);
  EXPECT_EQ(records(), before);
}

}  // namespace
}  // namespace ww
