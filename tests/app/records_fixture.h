// A store in a fresh folder holding records given as JSON, saved by the
// program as every action saves (cleaned), for the action tests that start
// from a few records of their own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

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

}  // namespace ww::test
