// The wage determination texts kept under tests/fixtures/wd.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "store/store.h"

namespace ww::test {

inline std::string wdFixture(std::string_view name) {
  return readFile(std::filesystem::path(WW_SOURCE_DIR) / "tests/fixtures/wd" / std::string(name)).value_or("");
}

}  // namespace ww::test
