// Two processes on one data folder (the window opened twice, or the window
// and wagewright-cli), as two stores: a save never undoes what another
// process saved since this one read the records.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/backup.h"
#include "app/employees.h"
#include "app/projects.h"
#include "core/json.h"
#include "test_util.h"

namespace ww {
namespace {

namespace fs = std::filesystem;

FormValues projectNamed(std::string name) { return {{"name", std::move(name)}}; }

Store opened(const fs::path& dir) {
  auto s = newStore(dir);
  if (!s) throw std::runtime_error(s.error().message);
  return std::move(*s);
}

std::string bytesOf(const fs::path& file) { return readFile(file).value_or("(none)"); }

std::vector<std::string> projectNames(std::string_view json) {
  std::vector<std::string> names;
  auto r = parseJSONObject(json);
  if (r)
    for (const Value& p : listOf(*r, "projects")) names.push_back(get(p, "name"));
  return names;
}

struct Meddling {
  const char* what;
  bool fileFirst;  // records.json exists before the window opens
  std::function<void(const fs::path& dir)> change;
};

TEST(SharedFolder, ASaveAfterAnotherProcessChangedTheFileIsRefusedAndShowsTheFile) {
  const Meddling cases[] = {
      {"the command line saved", true,
       [](const fs::path& dir) {
         Store cli = opened(dir);
         ASSERT_TRUE(saveProject(cli, -1, projectNamed("From the command line")).ok);
       }},
      {"first save of the command line", false,
       [](const fs::path& dir) {
         Store cli = opened(dir);
         ASSERT_TRUE(saveProject(cli, -1, projectNamed("From the command line")).ok);
       }},
      // Only the hash tells: same size, and the time put back.
      {"replaced with the same size and time", true,
       [](const fs::path& dir) {
         const fs::path file = dir / "records.json";
         const auto time = fs::last_write_time(file);
         std::string bytes = bytesOf(file);
         const auto at = bytes.find("Alpha");
         ASSERT_NE(at, std::string::npos);
         bytes.replace(at, 5, "Omega");
         ASSERT_TRUE(writeFilePrivate(file, bytes));
         fs::last_write_time(file, time);
         ASSERT_EQ(fs::last_write_time(file), time);
       }},
      {"deleted", true, [](const fs::path& dir) { fs::remove(dir / "records.json"); }},
  };
  for (const Meddling& m : cases) {
    SCOPED_TRACE(m.what);
    test::TempDir t;
    const fs::path file = t.path() / "records.json";
    if (m.fileFirst) {
      Store before = opened(t.path());
      ASSERT_TRUE(saveProject(before, -1, projectNamed("Alpha")).ok);
    }
    Store window = opened(t.path());
    m.change(t.path());
    const std::string theirs = bytesOf(file);

    Outcome o = saveProject(window, -1, projectNamed("Typed in the window"));
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.reloaded);
    ASSERT_TRUE(o.failure);
    EXPECT_TRUE(o.failure->recordsChanged);
    EXPECT_EQ(o.failure->message,
              "The records were changed by another Wagewright window or command since you opened "
              "them. Your last change was not saved; the current records are now shown.");
    EXPECT_EQ(bytesOf(file), theirs);
    EXPECT_FALSE(fs::exists(t.path() / "records.tmp"));
    // Memory is the file again (three empty lists when there is none).
    const Record empty{{"projects", List()}, {"employees", List()}, {"weeks", List()}};
    EXPECT_EQ(encodeJSON(window.Data), theirs == "(none)" ? encodeJSON(empty) : theirs);

    // From the file as it now is, the next save goes through.
    Outcome again = saveProject(window, -1, projectNamed("Typed again"));
    ASSERT_TRUE(again.ok) << again.failure->message;
    std::vector<std::string> expected = projectNames(theirs);
    expected.push_back("Typed again");
    EXPECT_EQ(projectNames(bytesOf(file)), expected);
  }
}

// Every writer goes through the check: an employee save, a restore and the
// sample merge are refused the same way, and reload the records.
TEST(SharedFolder, EveryKindOfSaveIsChecked) {
  test::TempDir t;
  const fs::path backup = t.path() / "backup.json";
  {
    Store s = opened(t.path());
    ASSERT_TRUE(saveProject(s, -1, projectNamed("Alpha")).ok);
    ASSERT_TRUE(backupRecords(s, backup).ok);
  }
  const std::function<Outcome(Store&)> saves[] = {
      [](Store& s) {
        return saveEmployee(s, -1, {{"first_name", "A"}, {"last_name", "B"}, {"classification", "C"}});
      },
      [&](Store& s) { return restoreRecords(s, backup); },
      [](Store& s) {
        auto r = mergeSample(s);
        return r ? succeeded(-1) : failedWith(r.error());
      },
  };
  int n = 0;
  for (const auto& save : saves) {
    SCOPED_TRACE(n++);
    Store window = opened(t.path());
    Store cli = opened(t.path());
    ASSERT_TRUE(saveProject(cli, -1, projectNamed("From the command line " + std::to_string(n))).ok);
    const std::string theirs = bytesOf(t.path() / "records.json");
    Outcome o = save(window);
    EXPECT_TRUE(o.reloaded);
    EXPECT_EQ(bytesOf(t.path() / "records.json"), theirs);
    EXPECT_EQ(encodeJSON(window.Data), theirs);
  }
}

// One process saving again and again, quicker than the clock moves, is never
// refused: what it wrote is what it remembers.
TEST(SharedFolder, ASingleWriterIsNeverRefused) {
  test::TempDir t;
  Store s = opened(t.path());
  ASSERT_TRUE(saveProject(s, -1, projectNamed("Name 00")).ok);
  for (int i = 10; i < 60; ++i) {
    Outcome o = i % 3 ? saveProject(s, 0, projectNamed("Name " + std::to_string(i)))
                      : saveEmployee(s, -1, {{"first_name", "A"}, {"last_name", "B"}, {"classification", "C"}});
    ASSERT_TRUE(o.ok) << i << ": " << o.failure->message;
  }
  EXPECT_EQ(encodeJSON(s.Data), bytesOf(t.path() / "records.json"));
}

// A backup holds what records.json holds: after another process changed
// it, the records are read again first and the message says so. A restore
// of that backup then loses nothing of the other process's change.
TEST(SharedFolder, ABackupAfterAnotherProcessSavedHoldsTheFileAndReadsItAgain) {
  const std::string reread =
      "The records were changed by another Wagewright window or command since you opened them. "
      "The current records are now shown";
  struct Case {
    const char* what;
    std::function<void(const fs::path& dir)> change;
    bool intoMissingFolder;
    bool ok, reloaded;
  };
  const Case cases[] = {
      {"nothing changed", [](const fs::path&) {}, false, true, false},
      {"the command line saved",
       [](const fs::path& dir) {
         Store cli = opened(dir);
         ASSERT_TRUE(saveProject(cli, -1, projectNamed("From the command line")).ok);
       },
       false, true, true},
      {"the command line saved, and the backup cannot be written",
       [](const fs::path& dir) {
         Store cli = opened(dir);
         ASSERT_TRUE(saveProject(cli, -1, projectNamed("From the command line")).ok);
       },
       true, false, true},
      {"records.json cannot be read now",
       [](const fs::path& dir) { ASSERT_TRUE(writeFilePrivate(dir / "records.json", "not records")); }, false,
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir t;
    {
      Store before = opened(t.path());
      ASSERT_TRUE(saveProject(before, -1, projectNamed("Alpha")).ok);
    }
    Store window = opened(t.path());
    const std::string ours = encodeJSON(window.Data);
    c.change(t.path());
    const std::string theirs = bytesOf(t.path() / "records.json");
    const fs::path backup = c.intoMissingFolder ? t.path() / "missing" / "backup.json" : t.path() / "backup.json";

    Outcome o = backupRecords(window, backup);
    EXPECT_EQ(o.ok, c.ok);
    EXPECT_EQ(o.reloaded, c.reloaded);
    EXPECT_EQ(bytesOf(t.path() / "records.json"), theirs);
    EXPECT_EQ(encodeJSON(window.Data), c.reloaded || c.ok ? theirs : ours);
    if (c.ok) {
      EXPECT_EQ(o.message, (c.reloaded ? reread + ", and the backup holds them.\r\n" : std::string()) +
                               "Backup saved:\r\n" + pathText(backup));
      EXPECT_EQ(bytesOf(backup), theirs);
      continue;
    }
    EXPECT_EQ(bytesOf(backup), "(none)");
    ASSERT_TRUE(o.failure);
    EXPECT_FALSE(o.failure->recordsChanged);
    if (c.reloaded) {
      EXPECT_EQ(o.message, reread + ".");
      EXPECT_NE(o.failure->message.find("missing"), std::string::npos) << o.failure->message;
    } else {
      EXPECT_TRUE(o.failure->message.starts_with(
          "The records were changed by another Wagewright window or command since you opened them, and "
          "cannot be read now: "))
          << o.failure->message;
    }
  }
}

}  // namespace
}  // namespace ww
