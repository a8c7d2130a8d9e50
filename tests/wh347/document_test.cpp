#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>

#include "core/week.h"
#include "wh347/bundle.h"
#include "wh347/pages.h"
#include "wh347/support.h"

namespace ww {
namespace {

using test::Word;

// /Count of the document's own page tree (the last one in the file).
int pageCount(const std::string& pdf) {
  const std::size_t at = pdf.rfind("<< /Type /Pages /Kids [");
  return std::stoi(pdf.substr(pdf.find("/Count ", at) + 7));
}

// Writes the file, checks it with qpdf and gives its path.
std::string checked(const std::string& pdf, const std::string& name) {
  const std::string path = test::tempPath(name);
  test::writeBytes(path, pdf);
  std::string out;
  EXPECT_EQ(test::run("qpdf --check '" + path + "' 2>&1", &out), 0) << out;
  return path;
}

std::string pageText(const std::string& path, int page) {
  std::string text;
  const std::string p = std::to_string(page);
  test::run("pdftotext -layout -f " + p + " -l " + p + " '" + path + "' - 2>/dev/null", &text);
  return text;
}

// A right-aligned figure whose box ends at `right` on the baseline y.
bool figureAt(const std::vector<Word>& words, const std::string& text, double right, double y) {
  for (const Word& w : words)
    if (w.text == text && std::abs(w.xMax - right) < 0.3 && w.yMin < 612 - y && 612 - y <= w.yMax + 0.01) return true;
  return false;
}

TEST(MakePDF, SampleWeekValuesAtTheirCells) {
  const Value project = test::sampleProject();
  const Value week = test::sampleWeek();
  auto pdf = makePDF(project, week);
  ASSERT_TRUE(pdf) << pdf.error().message;
  EXPECT_GE(pageCount(*pdf), 3);  // page 1, page 2, the review pages
  if (!test::haveTools()) GTEST_SKIP() << "qpdf/pdftotext not installed";
  const std::string path = checked(*pdf, "sample.pdf");

  const auto p1 = test::pageWords(path, 1);
  struct {
    std::string text;
    double x, y;
  } starts[] = {
      {"Example", 47.5, 467},         // project name
      {"EX-2026-0042", 204.5, 467},   // project number
      {"1", 346.5, 467},              // payroll number
      {"Sample", 446, 467},           // contractor
      {"Sangamon", 47.5, 434.5},      // location
      {"2026-10-23", 346.5, 434.5},   // week ending
      {"1", 43, 314},                 // row number
      {"Sample", 67, 314},            // first worker's last name
      {"Alex", 118.5, 314},
      {"Electrician", 258, 314},
  };
  for (const auto& w : starts) EXPECT_NE(test::wordAt(p1, w.text, w.x, w.y), nullptr) << w.text;
  // The first worker: 42 hours split 40.00 / 2.00, gross 1502.00, net
  // 1162.10, each ending 2 points inside its cell.
  EXPECT_TRUE(figureAt(p1, "40.00", (861 + 52) / 2.0 - 2, 320));
  EXPECT_TRUE(figureAt(p1, "2.00", (861 + 52) / 2.0 - 2, 307));
  EXPECT_TRUE(figureAt(p1, "1502.00", (1107 + 50) / 2.0 - 2, 314));
  EXPECT_TRUE(figureAt(p1, "339.90", (1387 + 37) / 2.0 - 2, 314));
  EXPECT_TRUE(figureAt(p1, "1162.10", (1432 + 60) / 2.0 - 2, 314));

  const auto p2 = test::pageWords(path, 2);
  EXPECT_NE(test::wordAt(p2, "Jordan", 483.5, 523.5), nullptr);  // certifying official
  EXPECT_NE(test::wordAt(p2, "Example", 61, 366.5), nullptr);    // apprenticeship program
  EXPECT_NE(test::wordAt(p2, "Alex", 61, 233), nullptr);         // fringe worker line 1
  EXPECT_TRUE(figureAt(p2, "4.00", (1433 + 81) / 2.0 - 2, 233));  // credit per hour

  std::string review;
  for (int p = 3; p <= pageCount(*pdf); ++p) review += pageText(path, p);
  EXPECT_NE(review.find("WAGEWRIGHT - INTERNAL REVIEW"), std::string::npos);
  EXPECT_NE(review.find("Official WH-347 form pages prepared: 2"), std::string::npos);
  EXPECT_NE(review.find("REVIEW: MANUAL:"), std::string::npos);
  EXPECT_EQ(test::run("pdftoppm -r 30 -png '" + path + "' '" + test::tempPath("render") + "'"), 0);
}

TEST(MakePDF, PageStreamDecompressesToItsContent) {
  const Value project = test::sampleProject();
  const Value week = test::sampleWeek();
  auto pdf = makePDF(project, week);
  ASSERT_TRUE(pdf);
  // Page 1's own stream is the object right after the page tree.
  const long M = readBundle(officialBundle())->MaxID;
  const std::string open = "\n" + std::to_string(M + 2) + " 0 obj\n<< /Length ";
  const std::size_t at = pdf->find(open);
  ASSERT_NE(at, std::string::npos);
  const std::size_t len = std::stoul(pdf->substr(at + open.size()));
  const std::size_t data = pdf->find("stream\n", at) + 7;
  std::string out(1 << 20, '\0');
  uLongf outLen = out.size();
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &outLen,
                       reinterpret_cast<const Bytef*>(pdf->data() + data), len),
            Z_OK);
  out.resize(outLen);
  const List rows = listOf(*validateWeek(week.get_object()), "entries");
  const std::string want = renameFontOperands(vectP1(project, week, rows, 0, rows.size()).page.commands);
  EXPECT_EQ(out, want);
  EXPECT_NE(out.find("BT /TOVIKREG 6.0 Tf"), std::string::npos);
  EXPECT_EQ(out.find("/F1 "), std::string::npos);
}

TEST(MakePDF, OfficialPagesPerGroupOfEight) {
  struct {
    int workers, official;
  } cases[] = {{8, 2}, {9, 4}, {16, 4}, {300, 76}};
  for (const auto& c : cases) {
    auto pdf = makePDF(test::sampleProject(), test::weekOfWorkers(c.workers));
    ASSERT_TRUE(pdf) << pdf.error().message;
    if (!test::haveTools()) continue;
    const std::string path = checked(*pdf, std::to_string(c.workers) + ".pdf");
    const std::string review = pageText(path, c.official + 1);
    EXPECT_NE(review.find("Official WH-347 form pages prepared: " + std::to_string(c.official)), std::string::npos)
        << c.workers;
    // The last group's page 1 numbers its first row 8 * groups - 7.
    const int lastStart = (c.official / 2 - 1) * 8 + 1;
    const auto words = test::pageWords(path, c.official - 1);
    EXPECT_NE(test::wordAt(words, std::to_string(lastStart), 43, 314), nullptr) << c.workers;
    EXPECT_NE(test::wordAt(words, std::to_string(c.workers), 43, 314 - 28 * ((c.workers - 1) % 8)), nullptr);
    EXPECT_NE(pageText(path, c.official - 1).find("WH-347 page 1"), std::string::npos);
    EXPECT_NE(pageText(path, c.official).find("WH-347 page 2"), std::string::npos);
  }
}

TEST(MakePDF, FitErrorsOfAllPagesSortedAndNoBytes) {
  Value week = test::weekOfWorkers(10);
  auto& entries = week.get_object()["entries"].get_array();
  entries[1].get_object()["last_name"] = "Abcdefghijklmnopqrstuvwx";  // first group, page 1
  entries[9].get_object()["first_name"] = "Jos\xC3\xA9";              // second group, pages 1 and 2
  auto pdf = makePDF(test::sampleProject(), week);
  ASSERT_FALSE(pdf);
  EXPECT_EQ(pdf.error().message,
            "official WH-347 field fit error (no output generated): "
            "fringe worker name contains a character not supported by this review PDF font: \"Jos\xC3\xA9 Sample\"; "
            "worker first name contains a character not supported by this review PDF font: \"Jos\xC3\xA9\"; "
            "worker last name is too long for its official WH-347 cell: \"Abcdefghijklmnopqrstuvwx\"");
}

TEST(MakePDF, RefusalsBeforeDrawing) {
  Value badEnding = test::sampleWeek();
  badEnding.get_object()["ending"] = "10/23/2026";
  auto pdf = makePDF(test::sampleProject(), badEnding);
  ASSERT_FALSE(pdf);
  EXPECT_EQ(pdf.error().message, "enter week ending as YYYY-MM-DD");

  auto noBundle = makePDF(test::sampleProject(), test::sampleWeek(), R"({"objects":{},"max_id":0,"pages":[]})");
  ASSERT_FALSE(noBundle);
  EXPECT_EQ(noBundle.error().message, "official WH-347 must contain exactly two original pages");
}

}  // namespace
}  // namespace ww
