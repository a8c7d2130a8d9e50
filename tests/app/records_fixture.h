// A store in a fresh folder holding records given as JSON, saved by the
// program as every action saves (cleaned), for the action tests that start
// from a few records of their own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/assets.h"
#include "core/json.h"
#include "payroll/week.h"
#include "store/store.h"
#include "test_util.h"

namespace ww::test {

class RecordsTest : public ::testing::Test {
 protected:
  void withRecords(std::string_view json) {
    auto s = newStore(dir.path());
    ASSERT_TRUE(s) << s.error().message;
    store = std::move(*s);
    store.Data = rec(json);
    ASSERT_TRUE(saveData(store));
  }
  std::string recordsFile() { return readFile(dir.path() / "records.json").value_or("(none)"); }

  TempDir dir;
  Store store;
};

// The sample records carried in the program, saved so, with the bytes of
// records.json as saved and the rows of its week-demo (the first week:
// Alex Sample 1001 Electrician, Blair Example 1002 Electrician Apprentice,
// Casey Demo 1003 Laborer; the same three saved as employees).
class SampleRecordsTest : public RecordsTest {
 protected:
  void SetUp() override {
    withRecords(embeddedAsset("sample.json"));
    saved = recordsFile();
  }
  const List& entries() { return listOf(listOf(store.Data, "weeks")[0], "entries"); }

  std::string saved;
};

}  // namespace ww::test
