// Each step of a file write failing in turn: the error names the step's
// file and the system's reason, the target keeps its previous bytes and no
// temporary file stays behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "store/fault.h"
#include "store/store.h"
#include "test_util.h"

namespace ww {
namespace {

namespace fs = std::filesystem;

TEST(WriteSteps, EveryStepFailsCleanly) {
  test::TempDir t;
  const fs::path target = t.path() / "report.txt";
  const fs::path tmp = t.path() / "report.txt.tmp";
  ASSERT_TRUE(writeFilePrivate(target, "old"));

  int steps = 0;
  {
    FailFileStepAt counting(0);
    ASSERT_TRUE(writeFilePrivate(target, "new"));
    steps = counting.steps();
    EXPECT_FALSE(counting.failed());
  }
  ASSERT_EQ(steps, 6);

  const std::string tmpText = pathText(tmp);
  const std::string expected[] = {
      "open " + tmpText, "write " + tmpText, "sync " + tmpText, "close " + tmpText,
      "rename " + tmpText + " " + pathText(target)};
  for (int n = 1; n <= steps; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(writeFilePrivate(target, "old"));
    FailFileStepAt fault(n);
    Status s = writeFilePrivate(target, "new");
    ASSERT_TRUE(fault.failed());
    EXPECT_EQ(static_cast<int>(*fault.failed()), n);
    if (*fault.failed() == FileStep::FolderFlush) {
      // The new file is in place before the folder is flushed; that flush
      // failing cannot take it back, so the write stands.
      EXPECT_TRUE(s);
      EXPECT_EQ(*readFile(target), "new");
    } else {
      ASSERT_FALSE(s);
      EXPECT_EQ(s.error().message,
                expected[n - 1] + ": " + injectedReason(*fault.failed()));
      EXPECT_EQ(*readFile(target), "old");
    }
    EXPECT_FALSE(fs::exists(tmp));
  }
}

TEST(WriteSteps, StepsAreCountedOnlyInsideTheGuard) {
  test::TempDir t;
  {
    FailFileStepAt fault(1);
    EXPECT_FALSE(writeFilePrivate(t.path() / "a", "x"));
  }
  // Gone with its guard: nothing fails and nothing is counted.
  EXPECT_TRUE(writeFilePrivate(t.path() / "a", "x"));
  FailFileStepAt counting(0);
  EXPECT_EQ(counting.steps(), 0);
  EXPECT_TRUE(writeFilePrivate(t.path() / "b", "y"));
  EXPECT_TRUE(writeFilePrivate(t.path() / "c", "z"));
  EXPECT_EQ(counting.steps(), 12);
}

// The names in a folder, sorted.
std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(pathText(e.path().filename()));
  return names;
}

#ifndef _WIN32
// Something put at the temporary file's usual name before a write, in a
// folder others can write (an office share): a link there once carried the
// bytes into the file it points to (a PDF over the user's records.json),
// and a file there was truncated and taken over. The write goes through a
// name of its own and leaves what it found exactly as it was.
TEST(WriteSteps, WhatLiesAtTheTemporaryNameIsLeftAlone) {
  struct Case {
    const char* what;
    const char* target;  // written with writeFilePrivate, or "records.json" by a save
  } cases[] = {
      {"link to a file", "WH347_2026-10-23.pdf"},
      {"link to nowhere", "backup.json"},
      {"file", "report.txt"},
      {"link to a file", "records.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " at " + c.target + ".tmp");
    test::TempDir t;
    const fs::path dir = t.path() / "share";
    fs::create_directories(dir);
    const fs::path victim = t.path() / "records.json";  // the user's own file, elsewhere
    ASSERT_TRUE(writeFilePrivate(victim, "the user's records"));
    const std::string target = c.target;
    const fs::path tmp = target == "records.json" ? dir / "records.tmp" : dir / (target + ".tmp");
    const std::string what = c.what;
    if (what == "link to a file") fs::create_symlink(victim, tmp);
    if (what == "link to nowhere") fs::create_symlink(t.path() / "made-by-the-link", tmp);
    if (what == "file") {
      ASSERT_TRUE(writeFilePrivate(tmp, "another writer's bytes"));
    }

    if (target == "records.json") {
      auto store = newStore(dir);
      ASSERT_TRUE(store) << store.error().message;
      store->Data["extra"] = "saved";
      ASSERT_TRUE(store->save());
      // records.tmp in the data folder is the save's own name: what lies
      // there is removed (the link, never what it points to).
      EXPECT_EQ(namesIn(dir), (std::set<std::string>{"records.json", "records.lock"}));
    } else {
      ASSERT_TRUE(writeFilePrivate(dir / target, "new bytes"));
      EXPECT_EQ(*readFile(dir / target), "new bytes");
      EXPECT_EQ(namesIn(dir), (std::set<std::string>{target, pathText(tmp.filename())}));
      EXPECT_EQ(fs::is_symlink(tmp), what != "file");
      if (what == "file") {
        EXPECT_EQ(*readFile(tmp), "another writer's bytes");
      } else {
        EXPECT_EQ(fs::read_symlink(tmp).filename(), what == "link to a file" ? "records.json" : "made-by-the-link");
      }
    }
    EXPECT_EQ(*readFile(victim), "the user's records");
    EXPECT_FALSE(fs::exists(t.path() / "made-by-the-link"));
    EXPECT_EQ(fs::status(dir / target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
  }
}
#endif

// Two processes writing one report or preview at once once shared the one
// temporary name: one renamed the other's file away and failed with "No
// such file or directory". Each write now has a file of its own.
TEST(WriteSteps, TwoWritersOfOneFileNeverCollide) {
  test::TempDir t;
  const fs::path target = t.path() / "WH347_Preview_2026-10-23.pdf";
  const std::string bytes[] = {std::string(200'000, 'a'), std::string(150'000, 'b')};
  std::vector<std::string> failures[2];
  auto writer = [&](int w) {
    for (int i = 0; i < 100; ++i)
      if (Status s = writeFilePrivate(target, bytes[w]); !s) failures[w].push_back(s.error().message);
  };
  std::thread other(writer, 1);
  writer(0);
  other.join();
  EXPECT_TRUE(failures[0].empty()) << failures[0].front();
  EXPECT_TRUE(failures[1].empty()) << failures[1].front();
  const std::string got = *readFile(target);
  EXPECT_TRUE(got == bytes[0] || got == bytes[1]);
  EXPECT_EQ(namesIn(t.path()), std::set<std::string>{pathText(target.filename())});
}

}  // namespace
}  // namespace ww
