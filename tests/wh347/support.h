// Shared fixtures of the document tests: the sample week, weeks of many
// workers, and reading produced PDF files back with qpdf and poppler.
#pragma once

#include <string>
#include <vector>

#include "core/record.h"

namespace ww::test {

// The embedded sample's project and week.
Value sampleProject();
Value sampleWeek();
// The sample week with `workers` entries copied from its first one, each
// with its own name and worker ID.
Value weekOfWorkers(int workers);

// A fresh file path in the test's temporary folder.
std::string tempPath(const std::string& name);
void writeBytes(const std::string& path, std::string_view bytes);
// Runs a shell command; gives its exit status and standard output.
int run(const std::string& command, std::string* output = nullptr);
// Tools present on this machine (qpdf, pdftotext); checks skip otherwise.
bool haveTools();

// A word of `pdftotext -bbox` output, in points from the top-left corner.
struct Word {
  std::string text;
  double xMin, yMin, xMax, yMax;
};
// Words of page `page` (from 1).
std::vector<Word> pageWords(const std::string& pdfPath, int page);
// The first word equal to `text` whose box holds the baseline y (from the
// bottom) and starts at x within half a point; nullptr when none.
const Word* wordAt(const std::vector<Word>& words, const std::string& text, double x, double y);

}  // namespace ww::test
