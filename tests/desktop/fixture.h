// A shell started on the headless window system over a store in a fresh
// temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "core/assets.h"
#include "core/json.h"
#include "desktop/headless.h"
#include "desktop/shell.h"
#include "payroll/week.h"
#include "store/store.h"

namespace ww::desktop::test {

inline std::filesystem::path freshFolder() {
  static std::atomic<int> n{0};
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string("ww_desktop_") + (info ? info->name() : "x") + "_" +
                     std::to_string(++n);
  for (char& c : name)
    if (c == '/') c = '_';
  auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

class ShellTest : public ::testing::Test {
 protected:
  Headless ui;
  Store store;
  std::filesystem::path dir = freshFolder();

  void SetUp() override {
    store.root = dir;
    resetApp(&ui, &store);
  }
  void TearDown() override {
    resetApp(nullptr, nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // The start sequence up to the message loop.
  void open() { ASSERT_TRUE(openWindow(store).has_value()); }
  App& a() { return app(); }
  // The store holds these records (JSON), saved as an action saves them.
  void withRecords(std::string_view json) {
    auto data = parseJSONObject(json);
    ASSERT_TRUE(data) << data.error().message;
    store.Data = std::move(*data);
    ASSERT_TRUE(saveData(store));
  }
  // Box texts shown since the last call.
  std::vector<std::string> takeBoxes() {
    std::vector<std::string> out;
    for (const Box& b : ui.boxes) out.push_back(b.text);
    ui.boxes.clear();
    return out;
  }
  // What the findings window Validate opened shows: its title, the line
  // above its list, and each finding whole (the rows a long one wraps onto
  // joined again).
  struct Findings {
    bool open = false;
    std::string title, heading;
    std::vector<std::string> findings;
  };
  Findings shownFindings() {
    Findings f;
    const Handle list = ui.byId(ID_FINDINGSLIST);
    if (list == 0) return f;
    const Handle window = ui.at(list).parent;
    f.open = ui.at(window).alive;
    f.title = ui.at(window).text;
    for (const auto& [h, c] : ui.controls)
      if (c.alive && c.parent == window && c.cls == "STATIC") {
        f.heading = c.text;
        break;
      }
    for (const std::string& row : ui.at(list).rows) {
      if (row.starts_with("        ") && !f.findings.empty()) f.findings.back() += " " + row.substr(8);
      else f.findings.push_back(row);
    }
    return f;
  }
  // The findings shown, then the window closed with its Close button.
  Findings takeFindings() {
    Findings f = shownFindings();
    if (f.open) ui.clickId(ID_FINDINGSCLOSE);
    return f;
  }
};

// The shell opened over the sample records, on any page.
class SampleShellTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(addSampleOnce(store, embeddedAsset("sample.json")));
    open();
  }
  void onPage(const char* p) {
    a().currentPage = p;
    render();
  }
};

}  // namespace ww::desktop::test
