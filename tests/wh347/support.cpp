/*
 * Makes test weeks out of the embedded sample and reads finished PDF files through command-line
 * tools. The sample is parsed anew on every call, so a test may edit its project or week without
 * affecting another. pageWords() gets its text through run(), and wordAt() searches those words,
 * turning a baseline counted from the bottom into the tool's count from the top. Where haveTools()
 * gives false, pageWords() has no output to read.
 */
#include "wh347/support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/assets.h"
#include "core/json.h"

namespace ww::test {

Value sampleProject() {
  auto data = parseJSONObject(embeddedAsset("sample.json"));
  return listOf(*data, "projects")[0];
}

Value sampleWeek() {
  auto data = parseJSONObject(embeddedAsset("sample.json"));
  return listOf(*data, "weeks")[0];
}

Value weekOfWorkers(int workers) {
  Value week = sampleWeek();
  // Taken before "entries" is replaced below. Each worker starts from this entry and differs only
  // in name and ID, so the ninth is Worker9 Sample with ID W9.
  const Value first = listOf(week, "entries")[0];
  List entries;
  for (int i = 0; i < workers; ++i) {
    Value e = first;
    e.get_object()["first_name"] = "Worker" + std::to_string(i + 1);
    e.get_object()["last_name"] = "Sample";
    e.get_object()["worker_id"] = "W" + std::to_string(i + 1);
    entries.push_back(std::move(e));
  }
  week.get_object()["entries"] = std::move(entries);
  return week;
}

std::string tempPath(const std::string& name) {
  // There is a current test only while one is running, so this must be called from inside a test.
  // Suite and test name go into the file name, which keeps tests using the same name apart.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "ww_wh347_tests";
  std::filesystem::create_directories(dir);
  return (dir / (std::string(info->test_suite_name()) + "_" + info->name() + "_" + name)).string();
}

void writeBytes(const std::string& path, std::string_view bytes) {
  // Binary mode keeps line ends as they are, where a text stream could change them.
  std::ofstream f(path, std::ios::binary);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Gives -1 if the command can't be started or doesn't exit normally, for instance when a signal
// ends it. The output replaces what the string held.
int run(const std::string& command, std::string* output) {
#ifdef _WIN32
  (void)command;
  (void)output;
  return -1;
#else
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  std::size_t n;
  std::string out;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // The output has been read to its end by now, so the command can't be left waiting on a full
  // pipe.
  const int status = pclose(p);
  if (output) *output = std::move(out);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

bool haveTools() {
#ifdef _WIN32
  return false;
#else
  // The && makes the status 0 only if both tools are found.
  return run("command -v qpdf >/dev/null && command -v pdftotext >/dev/null") == 0;
#endif
}

std::vector<Word> pageWords(const std::string& pdfPath, int page) {
  std::string html;
  const std::string p = std::to_string(page);
  run("pdftotext -bbox -f " + p + " -l " + p + " '" + pdfPath + "' - 2>/dev/null", &html);
  // Lines such as: <word xMin="47.5" yMin="139.1" xMax="80.2" yMax="146.2">Main</word>
  std::vector<Word> out;
  const std::string open = "<word xMin=\"";
  for (std::size_t at = html.find(open); at != std::string::npos; at = html.find(open, at + 1)) {
    // Searches from this word's tag onward, so the first hit is its own attribute. The 2 skips the
    // equals sign and the quote, and stod stops at the closing quote.
    auto attr = [&](const char* name) {
      const std::size_t k = html.find(std::string(name) + "=\"", at);
      return std::stod(html.substr(k + std::strlen(name) + 2));
    };
    const std::size_t textStart = html.find('>', at) + 1;
    std::string text = html.substr(textStart, html.find("</word>", textStart) - textStart);
    for (auto [from, to] : {std::pair{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}}) {
      for (std::size_t k; (k = text.find(from)) != std::string::npos;) text.replace(k, std::strlen(from), to);
    }
    out.push_back({text, attr("xMin"), attr("yMin"), attr("xMax"), attr("yMax")});
  }
  return out;
}

const Word* wordAt(const std::vector<Word>& words, const std::string& text, double x, double y) {
  // A baseline of 467 gives 612 - 467 = 145, which lies inside a box from 139.1 to 146.2.
  const double top = 612 - y;
  for (const Word& w : words)
    if (w.text == text && std::fabs(w.xMin - x) <= 0.5 && w.yMin < top && top <= w.yMax + 0.01) return &w;
  return nullptr;
}

}  // namespace ww::test
