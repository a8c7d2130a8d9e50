// The document of a week marked No work performed: one pair of official
// pages (page 1 with the header and the mark, page 2 as for any week), then
// the review pages.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "wh347/bundle.h"
#include "wh347/pages.h"
#include "wh347/support.h"

namespace ww {
namespace {

Value noWorkWeek() {
  Value week = test::sampleWeek();
  Record& w = week.get_object();
  w["entries"] = List();
  w["no_work"] = true;
  w["ending"] = "2026-11-13";
  w["payroll_no"] = "9";
  w["final"] = true;
  return week;
}

Value accentedProject() {
  Value project = test::sampleProject();
  project.get_object()["contractor"] = "Ávila Construcción LLC";
  return project;
}

// The share of dark pixels in a rectangle (points from the top-left corner)
// of page `page` drawn in grey at 36 pixels per inch.
double darkShare(const std::string& pdfPath, int page, double x0, double y0, double x1, double y1) {
  const std::string base = test::tempPath("grey" + std::to_string(page));
  const std::string p = std::to_string(page);
  if (test::run("pdftoppm -r 36 -gray -singlefile -f " + p + " -l " + p + " '" + pdfPath + "' '" + base + "'") != 0)
    return -1;
  std::ifstream in(base + ".pgm", std::ios::binary);
  std::string magic;
  int w = 0, h = 0, max = 0;
  in >> magic >> w >> h >> max;
  in.get();
  std::string pixels((std::istreambuf_iterator<char>(in)), {});
  if (magic != "P5" || pixels.size() < static_cast<std::size_t>(w * h)) return -1;
  const double scale = 36.0 / 72;
  int dark = 0, all = 0;
  for (int y = static_cast<int>(y0 * scale); y < static_cast<int>(y1 * scale); ++y)
    for (int x = static_cast<int>(x0 * scale); x < static_cast<int>(x1 * scale); ++x, ++all)
      if (static_cast<unsigned char>(pixels[static_cast<std::size_t>(y * w + x)]) < 128) ++dark;
  return all ? static_cast<double>(dark) / all : -1;
}

TEST(NoWorkPDF, HeaderMarkStatementAndReview) {
  auto pdf = makePDF(accentedProject(), noWorkWeek());
  ASSERT_TRUE(pdf) << pdf.error().message;
  if (!test::haveTools()) GTEST_SKIP() << "qpdf/pdftotext not installed";
  const std::string path = test::tempPath("nowork.pdf");
  test::writeBytes(path, *pdf);
  std::string out;
  ASSERT_EQ(test::run("qpdf --check '" + path + "' 2>&1", &out), 0) << out;
  ASSERT_EQ(test::run("qpdf --show-npages '" + path + "'", &out), 0);
  EXPECT_EQ(out, "3\n");  // page 1, page 2, one review page

  // Page 1: every header cell as for any week, the days of the week ending
  // Friday 2026-11-13, and the mark with its sentence.
  const auto p1 = test::pageWords(path, 1);
  struct {
    std::string text;
    double x, y;
  } starts[] = {
      {"Example", 47.5, 467},        // project name
      {"EX-2026-0042", 204.5, 467},  // project number
      {"9", 346.5, 467},             // payroll number
      {"Ávila", 446, 467},           // contractor, accented
      {"Sangamon", 47.5, 434.5},     // location
      {"2026-11-13", 346.5, 434.5},  // week ending
      {"100", 446, 434.5},           // contractor address
  };
  for (const auto& w : starts) EXPECT_NE(test::wordAt(p1, w.text, w.x, w.y), nullptr) << w.text;
  std::string words;
  for (const test::Word& w : p1) words += w.text + " ";
  for (const char* want : {"NO WORK PERFORMED", "No work was performed on this project during the week ending 2026-11-13.",
                           "Sa 7 Su 8 Mo 9 Tu 10 We 11 Th 12 Fr 13"})
    EXPECT_NE(words.find(want), std::string::npos) << want << "\n" << words;

  // Page 2: the Statement of Compliance with the official, nothing ticked
  // or signed by the program.
  std::string page2;
  test::run("pdftotext -layout -f 2 -l 2 '" + path + "' - 2>/dev/null", &page2);
  EXPECT_NE(page2.find("STATEMENT OF COMPLIANCE"), std::string::npos);
  EXPECT_NE(page2.find("Jordan Placeholder Payroll Manager"), std::string::npos);
  std::string review;
  test::run("pdftotext -layout -f 3 -l 3 '" + path + "' - 2>/dev/null", &review);
  EXPECT_NE(review.find("Official WH-347 form pages prepared: 2"), std::string::npos);
  EXPECT_EQ(review.find("No workers"), std::string::npos);

  // As a picture: the mark's box is dark with its heavy letters where a
  // week with workers has its rows' thin lines; the header band is the
  // same in both.
  auto working = makePDF(test::sampleProject(), test::sampleWeek());
  ASSERT_TRUE(working);
  const std::string workingPath = test::tempPath("working.pdf");
  test::writeBytes(workingPath, *working);
  const double mark = darkShare(path, 1, 270, 377, 515, 393);  // the heavy letters
  EXPECT_GT(mark, 0.3);
  EXPECT_LT(darkShare(workingPath, 1, 270, 377, 515, 393), mark / 2);
  // Inside the box, below the letters: white where the rows' lines run.
  EXPECT_EQ(darkShare(path, 1, 240, 396, 540, 403), 0);
  EXPECT_GT(darkShare(workingPath, 1, 240, 396, 540, 403), 0.03);
  EXPECT_GT(darkShare(path, 1, 40, 130, 750, 180), 0.02);  // the header's values
}

TEST(NoWorkPDF, RefusedWithWorkersOrWithoutTheMark) {
  Value marked = test::sampleWeek();
  marked.get_object()["no_work"] = "yes";
  auto withWorkers = makePDF(test::sampleProject(), marked);
  ASSERT_FALSE(withWorkers);
  EXPECT_EQ(withWorkers.error().message,
            "payroll validation: The week is marked No work performed but lists 3 workers; remove the workers or "
            "clear the No work performed mark");
  Value unmarked = noWorkWeek();
  unmarked.get_object()["no_work"] = false;
  auto empty = makePDF(test::sampleProject(), unmarked);
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.error().message, "payroll validation: No workers in weekly payroll");
}

TEST(NoWorkPDF, SequenceErrorsStopTheDocument) {
  const Value week = noWorkWeek();
  Value twin = test::sampleWeek();
  twin.get_object()["id"] = "week-twin";
  twin.get_object()["payroll_no"] = "9";
  auto pdf = makePDF(test::sampleProject(), week, officialBundle(), ProjectWeeks{&twin});
  ASSERT_FALSE(pdf);
  EXPECT_EQ(pdf.error().message,
            "payroll validation: The week ending 2026-10-23 of this project also has payroll number 9.");
}

}  // namespace
}  // namespace ww
