// Helpers shared by the test suites.
#pragma once

#include <filesystem>
#include <random>
#include <string>

#include "core/json.h"
#include "core/record.h"

namespace ww::test {

// A fresh empty folder under the system's temporary folder, removed when
// the object goes away.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("ww-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A record from JSON text (the test fails loudly on bad text).
inline Record rec(std::string_view json) {
  auto r = parseJSONObject(json);
  if (!r) throw std::runtime_error("bad test JSON: " + r.error().message);
  return *r;
}

}  // namespace ww::test
