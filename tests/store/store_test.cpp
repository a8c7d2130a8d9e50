#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/assets.h"
#include "core/json.h"
#include "payroll/week.h"
#include "store/fault.h"
#include "store/save_cache.h"
#include "store/store.h"
#include "test_util.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ww {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) { return readFile(p).value_or("<unreadable>"); }

TEST(Store, FirstStartCreatesFolderAndNoFile) {
  test::TempDir t;
  fs::path root = t.path() / "a" / "Wagewright";
  auto s = newStore(root);
  ASSERT_TRUE(s) << s.error().message;
  EXPECT_TRUE(fs::is_directory(root));
  EXPECT_FALSE(fs::exists(root / "records.json"));
  EXPECT_EQ(encodeJSON(s->Data), "{\n  \"employees\": [],\n  \"projects\": [],\n  \"weeks\": []\n}");
#ifndef _WIN32
  struct stat st;
  ASSERT_EQ(::stat(root.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
#endif
}

TEST(Store, ReadsPartialAndExtraKeysAndRefusesCorruptFiles) {
  test::TempDir t;
  writeFilePrivate(t.path() / "records.json", R"({"projects":[],"mine":{"x":1}})");
  auto s = newStore(t.path());
  ASSERT_TRUE(s);
  EXPECT_TRUE(listOf(s->Data, "weeks").empty());
  EXPECT_TRUE(s->Data.contains("mine"));
  ASSERT_TRUE(s->save());
  EXPECT_NE(slurp(t.path() / "records.json").find("\"mine\""), std::string::npos);
  ASSERT_TRUE(saveData(*s));
  EXPECT_EQ(slurp(t.path() / "records.json").find("\"mine\""), std::string::npos);

  for (const char* bad : {"not json", "[1,2]", "{\"projects\": [}"}) {
    writeFilePrivate(t.path() / "records.json", bad);
    auto c = newStore(t.path());
    ASSERT_FALSE(c) << bad;
    EXPECT_FALSE(c.error().message.empty());
    EXPECT_EQ(slurp(t.path() / "records.json"), bad);
  }
}

// Only a missing records.json is a first run: one that is there but cannot
// be read stops the start with the file's name and the system's reason, and
// nothing is written over it.
TEST(Store, RecordsThatCannotBeReadAreAnErrorNotAFirstRun) {
  test::TempDir t;
  const fs::path file = t.path() / "records.json";
  const std::string name = pathText(file);
  const std::string records = R"({"projects":[{"id":"p1","name":"Mine"}]})";
  // The start's error: "open|read FILE: reason", or "" when the store opened.
  auto refusal = [&] {
    auto s = newStore(t.path());
    EXPECT_FALSE(fs::exists(t.path() / "records.tmp"));
    return s ? std::string() : s.error().message;
  };

  // A folder in its place: unreadable for every user, root included.
  fs::create_directory(file);
#ifdef _WIN32
  EXPECT_TRUE(refusal().starts_with("open " + name + ": "));
#else
  EXPECT_EQ(refusal(), "read " + name + ": " + std::strerror(EISDIR));
#endif
  fs::remove(file);

  ASSERT_TRUE(writeFilePrivate(file, records));
#ifdef _WIN32
  {
    // Another program holding the file without sharing it (a backup or
    // sync tool) gives a sharing violation.
    HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::string m = refusal();
    CloseHandle(held);
    EXPECT_TRUE(m.starts_with("open " + name + ": ")) << m;
    EXPECT_GT(m.size(), name.size() + 8) << "the system's reason follows: " << m;
  }
#else
  if (::geteuid() != 0) {  // root reads a file of any mode
    fs::permissions(file, fs::perms::none);
    EXPECT_EQ(refusal(), "open " + name + ": " + std::strerror(EACCES));
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  }
#endif
  EXPECT_EQ(slurp(file), records);
  auto s = newStore(t.path());
  ASSERT_TRUE(s) << s.error().message;
  EXPECT_EQ(get(listOf(s->Data, "projects")[0], "name"), "Mine");
}

TEST(Store, WrittenFileReadsBackByteIdentical) {
  test::TempDir t;
  auto s = newStore(t.path());
  ASSERT_TRUE(s);
  ASSERT_TRUE(addSampleOnce(*s, embeddedAsset("sample.json")));
  std::string first = slurp(t.path() / "records.json");
  EXPECT_NE(first.back(), '\n');
  auto again = newStore(t.path());
  ASSERT_TRUE(again);
  ASSERT_TRUE(again->save());
  EXPECT_EQ(slurp(t.path() / "records.json"), first);
  EXPECT_FALSE(fs::exists(t.path() / "records.tmp"));
#ifndef _WIN32
  struct stat st;
  ASSERT_EQ(::stat((t.path() / "records.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
#endif
}

// A save of the tree the store last wrote, while the file is still that
// one, writes nothing (no file step is taken, the file's time stays); any
// difference, a refreshed file or another process's save is written or
// refused as before.
TEST(Store, ASaveOfTheTreeLastWrittenWritesNothing) {
  test::TempDir t;
  const fs::path file = t.path() / "records.json";
  auto s = newStore(t.path());
  ASSERT_TRUE(s);
  ASSERT_TRUE(addSampleOnce(*s, embeddedAsset("sample.json")));
  auto week = [&]() -> Record& { return s->Data["weeks"].get_array()[0].get_object(); };
  const Value payrollNo = week()["payroll_no"];  // the number 1: the text "1" would differ
  auto steps = [&](auto change, bool clean = true) {
    change();
    FailFileStepAt count(0);
    EXPECT_TRUE(clean ? saveData(*s) : s->save());
    return count.steps();
  };
  const std::string before = slurp(file);
  const auto time = fs::last_write_time(file);
  EXPECT_EQ(steps([] {}), 0);
  EXPECT_EQ(steps([] {}, false), 0);
  EXPECT_EQ(steps([&] {  // changed and changed back
              week()["payroll_no"] = "77";
              week()["payroll_no"] = payrollNo;
            }),
            0);
  EXPECT_TRUE(slurp(file) == before);
  EXPECT_TRUE(fs::last_write_time(file) == time);

  EXPECT_GT(steps([&] { week()["payroll_no"] = "77"; }), 0);
  EXPECT_EQ(get(readRecordsFile(file).value()["weeks"].get_array()[0], "payroll_no"), "77");
  EXPECT_EQ(steps([] {}), 0);
  EXPECT_GT(steps([&] { week()["payroll_no"] = payrollNo; }), 0);
  EXPECT_TRUE(slurp(file) == before);

  // A store that has only read the file writes it: the file may be in
  // another form than the one written.
  auto reader = newStore(t.path());
  ASSERT_TRUE(reader);
  {
    FailFileStepAt count(0);
    ASSERT_TRUE(saveData(*reader));
    EXPECT_GT(count.steps(), 0);
  }
  // s no longer knows the file the reader wrote: refused, even with no change.
  auto refused = saveData(*s);
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().recordsChanged);
}

// A folder whose records.json the program wrote: the sample's week and
// enough copies of it that a save copies runs of weeks.
void writeWeeks(const fs::path& root) {
  auto s = newStore(root);
  ASSERT_TRUE(s);
  ASSERT_TRUE(addSampleOnce(*s, embeddedAsset("sample.json")));
  List& weeks = s->Data["weeks"].get_array();
  const Value first = weeks[0];
  for (int i = 1; i < 150; ++i) {
    Value w = first;
    w.get_object()["id"] = "week-" + std::to_string(i);
    w.get_object()["payroll_no"] = std::to_string(i + 1);
    weeks.push_back(w);
  }
  ASSERT_TRUE(saveData(*s));
}

// The change of one week an action makes.
void changeOneWeek(Store& s) {
  s.Data["weeks"].get_array()[70].get_object()["entries"].get_array()[0].get_object()["day1_st"] = "7";
}

int saveSteps(Store& s) {
  FailFileStepAt count(0);
  EXPECT_TRUE(saveData(s));
  return count.steps();
}

// A store that prepared its saves knows records.json as if it had written
// it: every week's bytes where they are in the file, a save of no change
// writes nothing, and a change is saved as a store that never prepared
// saves it.
TEST(Store, PreparedSavesKnowTheFileTheProgramWrote) {
  test::TempDir warmDir, coldDir;
  writeWeeks(warmDir.path());
  fs::copy_file(warmDir.path() / "records.json", coldDir.path() / "records.json");
  auto warm = newStore(warmDir.path()), cold = newStore(coldDir.path());
  ASSERT_TRUE(warm && cold);
  const std::string file = slurp(warmDir.path() / "records.json");
  const std::string tree = encodeJSON(warm->Data);
  ASSERT_TRUE(prepareSaves(*warm));
  EXPECT_EQ(encodeJSON(warm->Data), tree);
  const SaveCache& cache = warm->saveCache.get();
  for (const Value& week : arr(warm->Data["weeks"])) {
    const SaveCache::Place* at = cache.placeOf(SaveCache::digestOf(week));
    ASSERT_NE(at, nullptr);
    std::string bytes;
    appendJSON(bytes, week, 2);
    EXPECT_EQ(file.substr(at->offset, at->size), bytes);
  }
  EXPECT_EQ(saveSteps(*warm), 0);
  EXPECT_EQ(slurp(warmDir.path() / "records.json"), file);

  changeOneWeek(*warm);
  changeOneWeek(*cold);
  EXPECT_GT(saveSteps(*warm), 0);
  EXPECT_GT(saveSteps(*cold), 0);
  EXPECT_EQ(slurp(warmDir.path() / "records.json"), slurp(coldDir.path() / "records.json"));
  EXPECT_NE(slurp(warmDir.path() / "records.json"), file);
  EXPECT_EQ(saveSteps(*warm), 0);
}

// A records.json in another form than the program writes, or a tree that
// cleaning would change, leaves the store as it was and its save cold: the
// save writes what it always did.
TEST(Store, PreparingSavesOfAnotherFormLeavesTheCacheCold) {
  test::TempDir t;
  writeWeeks(t.path());
  const std::string written = slurp(t.path() / "records.json");
  auto replaceAll = [](std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
      text.replace(at, from.size(), to);
    return text;
  };
  // {"employees": [...], "projects": [...], "weeks": ...} as written.
  const std::size_t projects = written.find(",\n  \"projects\": "), weeks = written.find(",\n  \"weeks\": ");
  ASSERT_TRUE(written.starts_with("{\n  \"employees\": ") && projects < weeks && weeks != std::string::npos);
  const std::string projectsFirst = "{\n  " + written.substr(projects + 4, weeks - projects - 4) + ",\n  " +
                                    written.substr(4, projects - 4) + written.substr(weeks);
  const std::pair<const char*, std::string> forms[] = {
      {"a line end after the last brace", written + "\n"},
      {"re-indented", replaceAll(written, "\n  ", "\n   ")},
      {"on one line", replaceAll(written, "\n", "")},
      {"projects before employees", projectsFirst},
      {"a list beside the three, which cleaning drops", "{\n  \"extra\": [],\n  " + written.substr(4)},
      {"an untrimmed name, which cleaning trims",
       replaceAll(written, "\"first_name\": \"Alex\"", "\"first_name\": \" Alex\"")},
  };
  for (const auto& [name, text] : forms) {
    SCOPED_TRACE(name);
    ASSERT_NE(text, written);
    test::TempDir warmDir, coldDir;
    ASSERT_TRUE(writeFilePrivate(warmDir.path() / "records.json", text));
    ASSERT_TRUE(writeFilePrivate(coldDir.path() / "records.json", text));
    auto warm = newStore(warmDir.path()), cold = newStore(coldDir.path());
    ASSERT_TRUE(warm && cold);
    const std::string tree = encodeJSON(warm->Data);
    EXPECT_FALSE(prepareSaves(*warm));
    EXPECT_EQ(encodeJSON(warm->Data), tree);
    EXPECT_EQ(slurp(warmDir.path() / "records.json"), text);
    EXPECT_FALSE(warm->saveCache.get().hasPlaces());
    changeOneWeek(*warm);
    changeOneWeek(*cold);
    EXPECT_EQ(saveData(*warm).has_value(), saveData(*cold).has_value());
    EXPECT_EQ(slurp(warmDir.path() / "records.json"), slurp(coldDir.path() / "records.json"));
  }
}

// Preparing stops where it is asked to, before cleaning or before the
// bytes, knowing nothing; asked again, it prepares as if never stopped.
TEST(Store, PreparingSavesStopsWhenAsked) {
  test::TempDir t;
  writeWeeks(t.path());
  const std::string file = slurp(t.path() / "records.json");
  auto s = newStore(t.path());
  ASSERT_TRUE(s);
  for (int yes : {0, 1}) {
    SCOPED_TRACE(yes);
    int asked = 0;
    EXPECT_FALSE(prepareSaves(*s, [&] { return asked++ < yes; }));
    EXPECT_EQ(asked, yes + 1);
    EXPECT_FALSE(s->saveCache.get().hasPlaces());
    EXPECT_EQ(s->saveCache.get().written(), SaveCache::Digest{});
  }
  int asked = 0;
  EXPECT_TRUE(prepareSaves(*s, [&] { return ++asked > 0; }));
  EXPECT_GE(asked, 2);
  EXPECT_EQ(saveSteps(*s), 0);
  EXPECT_EQ(slurp(t.path() / "records.json"), file);
}

// Another writer's save, before or after the store prepared its saves, is
// refused at its save as it always was.
TEST(Store, PreparedSavesStillRefuseAnotherWritersFile) {
  for (bool before : {true, false}) {
    SCOPED_TRACE(before ? "written before preparing" : "written after preparing");
    test::TempDir t;
    writeWeeks(t.path());
    auto s = newStore(t.path()), other = newStore(t.path());
    ASSERT_TRUE(s && other);
    if (!before) {
      EXPECT_TRUE(prepareSaves(*s));
    }
    changeOneWeek(*other);
    ASSERT_TRUE(saveData(*other));
    const std::string theirs = slurp(t.path() / "records.json");
    if (before) {
      EXPECT_FALSE(prepareSaves(*s));
    }
    auto unchanged = saveData(*s);
    ASSERT_FALSE(unchanged);
    EXPECT_TRUE(unchanged.error().recordsChanged);
    changeOneWeek(*s);
    s->Data["weeks"].get_array()[3].get_object()["payroll_no"] = "900";
    auto changed = saveData(*s);
    ASSERT_FALSE(changed);
    EXPECT_TRUE(changed.error().recordsChanged);
    EXPECT_EQ(slurp(t.path() / "records.json"), theirs);
  }
}

// Another program rewriting records.json in place, through the handle the
// file already has, with the same size and its time put back.
void rewriteInPlace(const fs::path& file, std::string_view text) {
  const auto time = fs::last_write_time(file);
  ASSERT_EQ(fs::file_size(file), text.size());
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  ASSERT_TRUE(f.is_open());
  f.write(text.data(), static_cast<std::streamsize>(text.size()));
  f.close();
  ASSERT_TRUE(f.good());
  fs::last_write_time(file, time);
  ASSERT_EQ(fs::last_write_time(file), time);
}

// A save that copies unchanged weeks from the old file copies only the
// bytes it last wrote there: bytes changed in place after the whole file's
// check read them (size and time as they were) refuse the save as another
// writer's, and records.json stays as that writer left it.
TEST(Store, BytesChangedInPlaceAreNeverCopiedIntoTheNextSave) {
  struct Meddling {
    const char* what;
    std::function<std::string(std::string)> change;
  };
  // The last digit of one week's payroll number made a 9.
  auto lastDigitOf = [](std::string number) {
    return [key = "\"payroll_no\": \"" + number + "\","](std::string text) {
      const std::size_t at = text.find(key);
      EXPECT_NE(at, std::string::npos);
      text[at + key.size() - 3] = '9';
      return text;
    };
  };
  const Meddling meddlings[] = {
      {"a value of a week copied in a run of weeks", lastDigitOf("4")},
      {"a value of a week copied on its own", lastDigitOf("72")},
      // Still JSON, but the weeks between no longer start where they did.
      {"weeks moved on by one byte",
       [](std::string text) {
         const std::size_t cut = text.find("\"payroll_no\": \"4\",") - 1;  // a space of its indent
         const std::size_t gap = text.find(std::string(kRecordSeparator), text.find("\"id\": \"week-100\""));
         EXPECT_LT(cut, gap);
         EXPECT_NE(gap, std::string::npos);
         text.insert(gap + 1, " ");
         text.erase(cut, 1);
         return text;
       }},
  };
  for (const bool prepared : {true, false}) {
    for (const Meddling& m : meddlings) {
      SCOPED_TRACE(std::string(prepared ? "prepared, " : "after a save, ") + m.what);
      test::TempDir t;
      const fs::path file = t.path() / "records.json";
      writeWeeks(t.path());
      auto s = newStore(t.path());
      ASSERT_TRUE(s);
      if (prepared) {
        ASSERT_TRUE(prepareSaves(*s));
      } else {
        changeOneWeek(*s);
        ASSERT_TRUE(saveData(*s));
      }
      s->Data["weeks"].get_array()[70].get_object()["payroll_no"] = "700";
      const std::string theirs = m.change(slurp(file));
      ASSERT_TRUE(parseJSONObject(theirs));
      Status saved;
      {
        AfterRecordsChecked meddle([&] { rewriteInPlace(file, theirs); });
        saved = saveData(*s);
      }
      EXPECT_FALSE(saved);
      if (!saved) {
        EXPECT_TRUE(saved.error().recordsChanged);
        EXPECT_EQ(saved.error().message, kRecordsChanged);
      }
      EXPECT_TRUE(slurp(file) == theirs);
      auto readable = readRecordsFile(file);
      EXPECT_TRUE(readable) << readable.error().message;
      EXPECT_FALSE(fs::exists(t.path() / "records.tmp"));
      // Read again, the store saves over the file as it now is.
      ASSERT_TRUE(s->reload());
      s->Data["weeks"].get_array()[70].get_object()["payroll_no"] = "700";
      auto again = saveData(*s);
      ASSERT_TRUE(again) << again.error().message;
      EXPECT_EQ(slurp(file), encodeJSON(s->Data));
    }
  }
}

TEST(Store, FailedSaveLeavesRecordsIntact) {
  test::TempDir t;
  auto s = newStore(t.path());
  ASSERT_TRUE(s);
  ASSERT_TRUE(addSampleOnce(*s, embeddedAsset("sample.json")));
  std::string before = slurp(t.path() / "records.json");

  // A week that no longer validates blocks the clean save: nothing written.
  s->Data["weeks"].get_array()[0].get_object()["payroll_no"] = "0";
  auto bad = saveData(*s);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().message, "payroll number must be 1 to 99999");
  EXPECT_EQ(slurp(t.path() / "records.json"), before);

  // A rename that cannot replace the target removes records.tmp: a stale
  // temporary file is only something for the user to wonder about.
  s->Data["weeks"].get_array()[0].get_object()["payroll_no"] = "2";
  s->seen.reset();  // the folder is changed under the store on purpose
  fs::remove(t.path() / "records.json");
  fs::create_directory(t.path() / "records.json");
  fs::create_directory(t.path() / "records.json" / "blocker");
  auto failed = s->save();
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().message.starts_with("rename " + pathText(t.path() / "records.tmp") + " "))
      << failed.error().message;
  EXPECT_FALSE(fs::exists(t.path() / "records.tmp"));
  EXPECT_TRUE(fs::is_directory(t.path() / "records.json"));
}

// Another process's save holds records.lock: a save waits for it, and
// gives up with a plain message when it never ends.
TEST(Store, SavesWaitForAnotherSaveAndGiveUpCleanly) {
  test::TempDir t;
  auto s = newStore(t.path());
  ASSERT_TRUE(s);
  auto taken = RecordsLock::take(t.path());
  ASSERT_TRUE(taken) << taken.error().message;
  std::optional<RecordsLock> other(std::move(*taken));

  auto refused = RecordsLock::take(t.path(), std::chrono::milliseconds(60));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message,
            "The records are being saved by another Wagewright window or command; try again.");
  EXPECT_FALSE(refused.error().recordsChanged);

  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.reset();
  });
  auto saved = s->save();
  release.join();
  ASSERT_TRUE(saved) << saved.error().message;
  EXPECT_TRUE(fs::exists(t.path() / "records.json"));
  EXPECT_TRUE(fs::exists(t.path() / "records.lock"));
}

TEST(Store, SampleMergeAddsOnceAndKeepsUserRecords) {
  test::TempDir t;
  writeFilePrivate(t.path() / "records.json",
                   R"({"projects":[{"id":"project-demo","name":"Mine"}],"employees":[],"weeks":[]})");
  auto s = newStore(t.path());
  ASSERT_TRUE(s);
  ASSERT_TRUE(addSampleOnce(*s, embeddedAsset("sample.json")));
  ASSERT_TRUE(addSampleOnce(*s, embeddedAsset("sample.json")));
  EXPECT_EQ(listOf(s->Data, "projects").size(), 1u);
  EXPECT_EQ(get(listOf(s->Data, "projects")[0], "name"), "Mine");
  EXPECT_EQ(listOf(s->Data, "employees").size(), 3u);
  EXPECT_EQ(listOf(s->Data, "weeks").size(), 1u);

  // A week of the user's that refers to a missing project stops the merge.
  test::TempDir t2;
  std::string broken = R"({"projects":[],"weeks":[{"project_id":"x","ending":"2026-10-23","payroll_no":1}]})";
  writeFilePrivate(t2.path() / "records.json", broken);
  auto s2 = newStore(t2.path());
  ASSERT_TRUE(s2);
  auto r = addSampleOnce(*s2, embeddedAsset("sample.json"));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message, "payroll refers to missing project");
  EXPECT_EQ(slurp(t2.path() / "records.json"), broken);
  EXPECT_TRUE(listOf(s2->Data, "projects").empty());
}

TEST(Store, NonAsciiFolder) {
  test::TempDir t;
  fs::path root = t.path() / pathFromText("José Núñez") / "Wagewright";
  auto s = newStore(root);
  ASSERT_TRUE(s) << s.error().message;
  ASSERT_TRUE(addSampleOnce(*s, embeddedAsset("sample.json")));
  EXPECT_TRUE(fs::exists(root / "records.json"));
  EXPECT_NE(pathText(root).find("José Núñez"), std::string::npos);
}

#ifdef _WIN32
// A program reading records.json without delete sharing (a virus scanner, a
// backup or sync program, `type`) once made the replace fail with "Access
// is denied." and the user's change was refused. Saves made while such
// readers come and go all succeed: the replace waits for them.
TEST(Store, ReadersHoldingRecordsOpenNeverFailASave) {
  test::TempDir t;
  auto s = newStore(t.path());
  ASSERT_TRUE(s) << s.error().message;
  ASSERT_TRUE(s->save());
  const fs::path file = t.path() / "records.json";
  auto holdRecords = [&] {
    return CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  };

  // What such a reader does to a plain replace: refused while it reads.
  HANDLE reader = holdRecords();
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(writeFilePrivate(t.path() / "other.json", "{}"));
  EXPECT_FALSE(MoveFileExW((t.path() / "other.json").c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING));
  CloseHandle(reader);

  // Three readers one after another, each holding the file a few hundred
  // milliseconds, while saves run.
  std::atomic<bool> reading{true};
  std::thread readers([&] {
    for (int i = 0; i < 3; ++i) {
      HANDLE h = holdRecords();
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    reading = false;
  });
  int saves = 0;
  std::vector<std::string> failures;
  while (reading || saves < 5) {
    s->Data["projects"] = List{Value(Record{{"id", "p"}, {"name", "Save " + std::to_string(++saves)}})};
    if (Status saved = s->save(); !saved) failures.push_back(saved.error().message);
  }
  readers.join();
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << saves << " saves failed: " << failures.front();
  EXPECT_EQ(slurp(file), encodeJSON(Value(s->Data)));
  EXPECT_FALSE(fs::exists(t.path() / "records.tmp"));
}
#endif

}  // namespace
}  // namespace ww
