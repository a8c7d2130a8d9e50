// records.json files that people meet after an editor, a crash or another
// program had them: each opens as the user would expect or stops the start
// with a message that names the file and the problem, never a crash.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/json.h"
#include "store/store.h"
#include "test_util.h"

namespace ww {
namespace {

namespace fs = std::filesystem;

std::string nested(int depth) {
  return "{\"projects\":" + std::string(static_cast<std::size_t>(depth), '[') +
         std::string(static_cast<std::size_t>(depth), ']') + "}";
}

struct Hostile {
  const char* name;
  std::string text;
  // Empty: the file opens, and `data` is what a save writes of it.
  // Otherwise the message after "<path of records.json>: ".
  std::string refusal;
  std::string data = {};
};

TEST(HostileRecords, OpenOrRefuseByName) {
  const std::string project = R"({"projects":[{"id":"p1","name":"Ann)";
  const Hostile cases[] = {
      // Notepad's UTF-8 starts the file with a byte-order mark: the records
      // are read as if it were absent.
      {"byte-order mark", "\xef\xbb\xbf" + project + "\"}]}", "",
       R"({"employees":[],"projects":[{"id":"p1","name":"Ann"}],"weeks":[]})"},
      {"byte-order mark before a fault", "\xef\xbb\xbf{\"projects\":x}",
       "invalid JSON at byte 15: syntax error"},
      // What a crash of the program writing it can leave.
      {"zeros", std::string(4096, '\0'), "invalid JSON at byte 0: zero bytes instead of JSON text (a damaged file)"},
      {"zeros after the start", "{\"projects\":[" + std::string(100, '\0'),
       "invalid JSON at byte 13: zero bytes instead of JSON text (a damaged file)"},
      {"empty", "", "invalid JSON: the file is empty"},
      // The parser keeps its own stack: depth is refused, not a stack overflow.
      {"nested 10000 deep", nested(10000), "invalid JSON at byte 523: nested more than 512 levels deep"},
      {"nested 500 deep", nested(500), "", R"({"employees":[],"projects":)" + std::string(500, '[') +
                                               std::string(500, ']') + R"(,"weeks":[]})"},
      // Infinity cannot be written back: refused rather than kept. The place
      // is just after the number.
      {"1e400", R"({"projects":[],"n":1e400})", "invalid JSON at byte 24: number out of range: 1e400"},
      {"-1e400", R"({"n":-1e400,"projects":[]})", "invalid JSON at byte 11: number out of range: -1e400"},
      // Below the smallest double: zero, as any decimal is rounded.
      {"1e-400", R"({"n":1e-400})", "", R"({"employees":[],"n":0,"projects":[],"weeks":[]})"},
      // Keeping either value would silently lose the other. The place is
      // the end of the record that holds the key twice.
      {"duplicate key", project + R"(","name":"Bob"}]})",
       "invalid JSON at byte 49: the key \"name\" appears twice in one record"},
      {"duplicate group", R"({"projects":[],"weeks":[],"projects":[{"id":"p1"}]})",
       "invalid JSON at byte 50: the key \"projects\" appears twice in one record"},
      // Two keys that a save would write alike are the same key.
      {"keys alike when written", "{\"a\xff\":1,\"a\xfe\":2}",
       "invalid JSON at byte 14: the key \"a\xef\xbf\xbd\" appears twice in one record"},
      // Text that is not UTF-8 is kept and written as U+FFFD, as ever.
      {"invalid UTF-8 in a string", project + "\xe9\"}]}", "",
       R"({"employees":[],"projects":[{"id":"p1","name":"Ann)" "\xe9" R"("}],"weeks":[]})"},
      {"invalid UTF-8 outside a string", "{\"projects\":[]\xff}",
       "invalid JSON at byte 14: byte 0xFF outside a string"},
      {"not an object", "[]", "invalid JSON: expected a JSON object"},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir t;
    const fs::path file = t.path() / "records.json";
    ASSERT_TRUE(writeFilePrivate(file, c.text));
    auto s = newStore(t.path());
    if (c.refusal.empty()) {
      ASSERT_TRUE(s) << s.error().message;
      EXPECT_EQ(encodeJSON(s->Data), encodeJSON(*parseJSONObject(c.data)));
    } else {
      ASSERT_FALSE(s);
      EXPECT_EQ(s.error().message, pathText(file) + ": " + c.refusal);
      EXPECT_EQ(readFile(file).value_or(""), c.text) << "left as it was";
    }
    // A backup file is read the same way (restore adds no path: the user
    // has just picked the file).
    auto restored = parseRecords(c.text);
    EXPECT_EQ(restored.has_value(), c.refusal.empty());
    if (!restored) {
      EXPECT_EQ(restored.error().message, c.refusal);
    }
  }
}

#if defined(__linux__)
// The process's peak resident memory in kB, reset first when `reset`.
long peakKB(bool reset) {
  if (reset) std::ofstream("/proc/self/clear_refs") << "5";
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  return -1;
}
#endif

// A 100 MB records.json is read in pieces: 100 MB of spaces cost no memory,
// and a 100 MB text costs about its own size, not the file's bytes beside it.
TEST(HostileRecords, HundredMegabyteFiles) {
  constexpr std::size_t kSize = 100u << 20;
  struct Big {
    const char* name;
    std::string head, fill, tail;
    std::string refusal;
    long budgetKB;  // memory the opening may take beyond the test's own
  } cases[] = {
      {"spaces inside an object", "{\"projects\":[]", " ", "}", "", 32 << 10},
      {"spaces and a broken end", "{\"projects\":[]", " ", "x",
       "invalid JSON at byte " + std::to_string(kSize + 14) + ": syntax error", 32 << 10},
      {"a 100 MB text", "{\"projects\":[],\"note\":\"", "a", "\"}", "", 256 << 10},
  };
  for (const Big& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir t;
    const fs::path file = t.path() / "records.json";
    {
      std::ofstream out(file, std::ios::binary);
      out << c.head;
      const std::string block(1 << 20, c.fill[0]);
      for (std::size_t i = 0; i < kSize / block.size(); ++i) out << block;
      out << c.tail;
      ASSERT_TRUE(out.good());
    }
#if defined(__linux__)
    const long before = peakKB(true);
#endif
    {
      auto s = newStore(t.path());
      if (c.refusal.empty()) {
        ASSERT_TRUE(s) << s.error().message;
        EXPECT_EQ(listOf(s->Data, "projects").size(), 0u);
      } else {
        ASSERT_FALSE(s);
        EXPECT_EQ(s.error().message, pathText(file) + ": " + c.refusal);
      }
    }
#if defined(__linux__)
    const long used = peakKB(false) - before;
    std::printf("%s: peak memory %ld MB over the test's own\n", c.name, used >> 10);
#if !defined(__SANITIZE_ADDRESS__)
    if (before > 0) {
      EXPECT_LT(used, c.budgetKB);
    }
#endif
#endif
  }
}

}  // namespace
}  // namespace ww
