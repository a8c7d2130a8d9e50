// Safety copies: records.json kept as it was before every restore and at
// the first save of each day, named with what it holds, the older ones
// removed, and never a reason for a save to fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/json.h"
#include "store/fault.h"
#include "store/safety_copies.h"
#include "store/store.h"
#include "test_util.h"

namespace ww {
namespace {

namespace fs = std::filesystem;

// 2026-05-14 (a Thursday), in days since 1970-01-01.
constexpr long kDay = 20587;

std::string slurp(const fs::path& p) { return readFile(p).value_or("<unreadable>"); }

std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    names.insert(pathText(it->path().filename()));
  return names;
}

// A data folder whose records.json the program wrote (one project), open in
// a store whose clock the test sets.
class SafetyCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    auto first = newStore(t.path());
    ASSERT_TRUE(first);
    first->Data["projects"].get_array().push_back(test::rec(R"({"id":"p1","name":"Harbor Pump Station"})"));
    ASSERT_TRUE(first->save());
    auto s = newStore(t.path());
    ASSERT_TRUE(s);
    store = std::move(*s);
    store.safety.clock = [this] { return now; };
  }
  fs::path folder() const { return t.path() / kSafetyCopiesFolder; }
  std::vector<std::string> copyNames() {
    std::vector<std::string> names;
    for (const SafetyCopy& c : listSafetyCopies(t.path())) names.push_back(pathText(c.file.filename()));
    return names;
  }
  // A change and its save; gives the file as it was before.
  std::string changeAndSave(CopyReason reason = CopyReason::FirstSaveOfDay) {
    const std::string before = slurp(t.path() / "records.json");
    store.Data["employees"].get_array().push_back(
        test::rec(R"({"id":"e)" + std::to_string(++changes) + R"(","first_name":"Ana"})"));
    EXPECT_TRUE(store.save(reason));
    return before;
  }

  test::TempDir t;
  Store store;
  LocalTime now{kDay, 9 * 3600 + 30 * 60 + 12};
  int changes = 0;
};

TEST(SafetyCopyNames, SayWhenWhyAndWhatAndReadBack) {
  struct Case {
    SafetyCopy copy;
    const char* name;
  } cases[] = {
      {{{kDay, 9 * 3600 + 30 * 60 + 12}, 1, CopyReason::FirstSaveOfDay, {3, 40, 212}, {}},
       "2026-05-14 09-30-12 first save of the day, 3 projects, 40 employees, 212 weeks.json"},
      {{{kDay, 86399}, 2, CopyReason::BeforeRestore, {1, 1, 1}, {}},
       "2026-05-14 23-59-59-2 before restore, 1 project, 1 employee, 1 week.json"},
      {{{kDay + 1, 0}, 1, CopyReason::BeforeRestore, {0, 0, 0}, {}},
       "2026-05-15 00-00-00 before restore, 0 projects, 0 employees, 0 weeks.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(safetyCopyName(c.copy), c.name);
    auto read = parseSafetyCopyName(c.name);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->at, c.copy.at);
    EXPECT_EQ(read->serial, c.copy.serial);
    EXPECT_EQ(read->reason, c.copy.reason);
    EXPECT_EQ(read->counts, c.copy.counts);
  }
  // Anything but the exact names the program writes is someone's own file.
  for (const char* other :
       {"notes.json", "2026-05-14 09-30-12 first save of the day, 1 projects, 0 employees, 0 weeks.json",
        "2026-05-14 09-30-12-1 before restore, 1 project, 1 employee, 1 week.json",
        "2026-05-14 24-00-00 before restore, 1 project, 1 employee, 1 week.json",
        "2026-02-30 09-30-12 before restore, 1 project, 1 employee, 1 week.json",
        "2026-05-14 09-30-12 before restore, 1 project, 1 employee, 1 week.json.tmp",
        "2026-05-14 09-30-12 after lunch, 1 project, 1 employee, 1 week.json",
        "2026-05-14 09-30-12 before restore, 1 project, 1 employee.json", "2026-05-14", ""}) {
    EXPECT_FALSE(parseSafetyCopyName(other)) << other;
  }
}

TEST_F(SafetyCopies, TheFirstSaveOfADayKeepsTheFileAsItWas) {
  const std::string before = changeAndSave();
  ASSERT_EQ(copyNames(), std::vector<std::string>{
                             "2026-05-14 09-30-12 first save of the day, 1 project, 0 employees, 0 weeks.json"});
  EXPECT_EQ(slurp(listSafetyCopies(t.path())[0].file), before);
#ifndef _WIN32
  // Owner-only, as the data folder and records.json.
  EXPECT_EQ(fs::status(folder()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(listSafetyCopies(t.path())[0].file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
#endif

  // Later saves of the day copy nothing, in this store or in another.
  now.second += 3600;
  changeAndSave();
  auto other = newStore(t.path());
  ASSERT_TRUE(other);
  other->safety.clock = [this] { return now; };
  other->Data["weeks"] = List();
  other->Data["employees"] = List();
  ASSERT_TRUE(other->save());
  EXPECT_EQ(copyNames().size(), 1u);
  ASSERT_TRUE(store.reload());

  // The next day's first save keeps the file as the day before left it.
  now = {kDay + 1, 7 * 3600};
  const std::string yesterday = changeAndSave();
  ASSERT_EQ(copyNames().size(), 2u);
  EXPECT_EQ(copyNames()[0], "2026-05-15 07-00-00 first save of the day, 1 project, 0 employees, 0 weeks.json");
  EXPECT_EQ(slurp(listSafetyCopies(t.path())[0].file), yesterday);
  EXPECT_EQ(namesIn(folder()).size(), 2u) << "no temporary file left";
}

TEST_F(SafetyCopies, EveryRestoreKeepsTheFileAsItWas) {
  const std::string first = changeAndSave(CopyReason::BeforeRestore);
  const std::string second = changeAndSave(CopyReason::BeforeRestore);
  // In the same second: the later copy has its own name, the earlier is kept.
  ASSERT_EQ(copyNames(), (std::vector<std::string>{
                             "2026-05-14 09-30-12-2 before restore, 1 project, 1 employee, 0 weeks.json",
                             "2026-05-14 09-30-12 before restore, 1 project, 0 employees, 0 weeks.json"}));
  EXPECT_EQ(slurp(listSafetyCopies(t.path())[0].file), second);
  EXPECT_EQ(slurp(listSafetyCopies(t.path())[1].file), first);
  // A restore's copy of today holds the day's first state: the day's first
  // ordinary save copies nothing more.
  changeAndSave();
  EXPECT_EQ(copyNames().size(), 2u);
}

TEST_F(SafetyCopies, NothingToCopyNothingCopied) {
  // A first start: no records.json, no copy.
  test::TempDir fresh;
  auto s = newStore(fresh.path());
  ASSERT_TRUE(s);
  s->Data["projects"].get_array().push_back(test::rec(R"({"id":"p1","name":"New"})"));
  ASSERT_TRUE(s->save(CopyReason::BeforeRestore));
  EXPECT_FALSE(fs::exists(fresh.path() / kSafetyCopiesFolder));

  // A store that has only read the file writes it again, the same bytes:
  // nothing is replaced, nothing copied.
  ASSERT_TRUE(store.save());
  EXPECT_TRUE(namesIn(folder()).empty());

  // A save that writes nothing (the tree this store last wrote) replaces
  // nothing: the next day's copy is not made, and no temporary file stays.
  changeAndSave();
  const std::set<std::string> made = namesIn(folder());
  ASSERT_EQ(made.size(), 1u);
  now.day += 1;
  const auto time = fs::last_write_time(t.path() / "records.json");
  ASSERT_TRUE(store.save());
  EXPECT_TRUE(fs::last_write_time(t.path() / "records.json") == time);
  EXPECT_EQ(namesIn(folder()), made);
  EXPECT_FALSE(store.takeSafetyCopyFailure());
}

TEST_F(SafetyCopies, NoCopyOfAFileAnotherProcessWrote) {
  auto other = newStore(t.path());
  ASSERT_TRUE(other);
  other->Data["projects"] = List();
  ASSERT_TRUE(other->save());  // before today's first save: copied by its own
  const std::vector<std::string> copies = copyNames();
  ASSERT_EQ(copies.size(), 1u);
  store.Data["projects"] = List();
  auto refused = store.save();
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().recordsChanged);
  EXPECT_EQ(copyNames(), copies);
  EXPECT_EQ(namesIn(folder()).size(), 1u) << "no temporary file left";
}

TEST_F(SafetyCopies, TheLastFourteenDaysAndFiveRestoresAreKept) {
  ASSERT_TRUE(makePrivateFolder(folder()));
  // Twenty days of copies and eight restores made earlier, a stopped copy's
  // temporary files, and a file of the user's own.
  for (long d = 0; d < 20; ++d)
    ASSERT_TRUE(writeFilePrivate(folder() / safetyCopyName({{kDay - 30 + d, 3600}, 1, CopyReason::FirstSaveOfDay, {}, {}}), "x"));
  for (int r = 0; r < 8; ++r)
    ASSERT_TRUE(writeFilePrivate(folder() / safetyCopyName({{kDay - 5, 7200 + r}, 1, CopyReason::BeforeRestore, {}, {}}), "x"));
  const std::string stopped = safetyCopyName({{kDay - 1, 60}, 1, CopyReason::BeforeRestore, {}, {}});
  for (const std::string& tmp : {stopped + ".tmp", stopped + ".a1b2c3d4e5.tmp"})
    ASSERT_TRUE(writeFilePrivate(folder() / tmp, "half"));
  ASSERT_TRUE(writeFilePrivate(folder() / "my notes.txt", "mine"));

  changeAndSave();
  const std::vector<SafetyCopy> copies = listSafetyCopies(t.path());
  std::vector<long> days;
  std::vector<int> restores;
  for (const SafetyCopy& c : copies)
    if (c.reason == CopyReason::FirstSaveOfDay) days.push_back(c.at.day);
    else restores.push_back(c.at.second);
  ASSERT_EQ(days.size(), kDailyCopiesKept);
  EXPECT_EQ(days.front(), kDay);
  EXPECT_EQ(days.back(), kDay - 30 + 7);  // today's and the 13 days before it that had a copy
  EXPECT_EQ(restores, (std::vector<int>{7207, 7206, 7205, 7204, 7203}));
  EXPECT_EQ(namesIn(folder()).size(), kDailyCopiesKept + kRestoreCopiesKept + 1) << "the user's file stays";
  EXPECT_TRUE(namesIn(folder()).contains("my notes.txt"));
}

// Each step of the copy failing in turn (a full disk, an I/O error): the
// save goes through, the copy's temporary file goes, and why is told once
// for the first save of a day (each later save tries again) and every time
// before a restore.
TEST_F(SafetyCopies, AFailingCopyNeverStopsTheSave) {
  int steps = 0;
  {
    FailFileStepAt counting(0, StepsOf::SafetyCopies);
    FailFileStepAt saveSteps(0);
    changeAndSave();
    steps = counting.steps();
    EXPECT_EQ(saveSteps.steps(), 6) << "the save's own steps are counted apart";
  }
  ASSERT_EQ(steps, 6);
  for (int n = 1; n <= steps; ++n) {
    SCOPED_TRACE(n);
    now.day += 1;
    for (CopyReason reason : {CopyReason::FirstSaveOfDay, CopyReason::BeforeRestore}) {
      const std::size_t before = copyNames().size();
      std::optional<FileStep> failed;
      std::string saved;
      {
        FailFileStepAt fault(n, StepsOf::SafetyCopies);
        changeAndSave(reason);
        failed = fault.failed();
      }
      ASSERT_TRUE(failed);
      EXPECT_EQ(slurp(t.path() / "records.json"), encodeJSON(store.Data)) << "saved";
      std::set<std::string> names = namesIn(folder());
      EXPECT_TRUE(std::none_of(names.begin(), names.end(), [](const std::string& f) { return f.ends_with(".tmp"); }));
      std::optional<SafetyCopyFailure> told = store.takeSafetyCopyFailure();
      if (*failed == FileStep::FolderFlush) {
        // The copy is in its place before the folder is flushed.
        EXPECT_EQ(copyNames().size(), before + 1);
        EXPECT_FALSE(told);
        break;
      }
      EXPECT_EQ(copyNames().size(), before);
      ASSERT_TRUE(told);
      EXPECT_EQ(told->reason, reason);
      EXPECT_TRUE(told->error.message.ends_with(": " + injectedReason(*failed))) << told->error.message;
      EXPECT_NE(told->error.message.find(std::string(kSafetyCopiesFolder)), std::string::npos);
    }
  }

  // Told once a day: the next saves of the day try again and stay quiet.
  const fs::path blocked = folder();
  fs::remove_all(blocked);
  ASSERT_TRUE(writeFilePrivate(blocked, "a file where the folder should be"));
  now.day += 1;
  changeAndSave();
  std::optional<SafetyCopyFailure> told = store.takeSafetyCopyFailure();
  ASSERT_TRUE(told);
  EXPECT_EQ(told->error.message, "mkdir " + pathText(blocked) + ": not a folder");
  changeAndSave();
  EXPECT_FALSE(store.takeSafetyCopyFailure());
  changeAndSave(CopyReason::BeforeRestore);
  EXPECT_TRUE(store.takeSafetyCopyFailure()) << "before a restore, every time";
  now.day += 1;
  changeAndSave();
  EXPECT_TRUE(store.takeSafetyCopyFailure()) << "a new day";
  EXPECT_EQ(slurp(t.path() / "records.json"), encodeJSON(store.Data));
}

}  // namespace
}  // namespace ww
