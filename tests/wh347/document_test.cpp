/*
 * Builds whole WH-347 documents with makePDF and checks them two ways: from the bytes, by finding
 * and decompressing the content streams, and from the printed result, by running qpdf, pdftotext
 * and pdftoppm on a saved copy. The byte checks need no outside tools, so they come before the
 * haveTools test; the rest is skipped where the tools are not installed. Positions are in points
 * from the lower left corner of the page. The refusal tests compare error messages, and the fit
 * errors that officialFitErrors lists are the ones makePDF joins into its message.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>

#include "payroll/week.h"
#include "store/store.h"
#include "wh347/bundle.h"
#include "wh347/pages.h"
#include "wh347/support.h"

namespace ww {
namespace {

using test::Word;

// /Count of the document's own page tree (the last one in the file).
int pageCount(const std::string& pdf) {
  // The search for the count starts at the last page tree, because a bundle's own objects may hold
  // an earlier one. The 7 skips "/Count ", and stoi stops at the first character that is not a
  // digit.
  const std::size_t at = pdf.rfind("<< /Type /Pages /Kids [");
  return std::stoi(pdf.substr(pdf.find("/Count ", at) + 7));
}

// Writes the file, checks it with qpdf and gives its path.
std::string checked(const std::string& pdf, const std::string& name) {
  // Callers test haveTools first, since without qpdf the run itself would fail. A failed check is
  // recorded with qpdf's output, which 2>&1 collects, and the path is still returned so that the
  // later checks run too.
  const std::string path = test::tempPath(name);
  test::writeBytes(path, pdf);
  std::string out;
  EXPECT_EQ(test::run("qpdf --check '" + path + "' 2>&1", &out), 0) << out;
  return path;
}

// Pages count from 1, as pdftotext counts them. The exit status is not looked at, so a failed run
// shows up only as text that the caller does not find.
std::string pageText(const std::string& path, int page) {
  std::string text;
  const std::string p = std::to_string(page);
  test::run("pdftotext -layout -f " + p + " -l " + p + " '" + path + "' - 2>/dev/null", &text);
  return text;
}

// A right-aligned figure whose box ends at `right` on the baseline y.
bool figureAt(const std::vector<Word>& words, const std::string& text, double right, double y) {
  // Word boxes measure y downwards from the top of the 612 point high page, so a baseline is
  // turned over first: 314 becomes 298, which must lie between the box's top and bottom. The right
  // edge may be off by 0.3, as drawn positions are rounded to a tenth.
  for (const Word& w : words)
    if (w.text == text && std::abs(w.xMax - right) < 0.3 && w.yMin < 612 - y && 612 - y <= w.yMax + 0.01) return true;
  return false;
}

TEST(MakePDF, SampleWeekValuesAtTheirCells) {
  const Value project = test::sampleProject();
  const Value week = test::sampleWeek();
  auto pdf = makePDF(project, week);
  ASSERT_TRUE(pdf) << pdf.error().message;
  // Read from the bytes, so this holds even where the tools are missing.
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
  // A value of several words is looked up by its first word, the one that starts at the cell's
  // left edge.
  for (const auto& w : starts) EXPECT_NE(test::wordAt(p1, w.text, w.x, w.y), nullptr) << w.text;
  // The first worker: 42 hours split 40.00 / 2.00, gross 1502.00, net
  // 1162.10, each ending 2 points inside its cell.
  EXPECT_TRUE(figureAt(p1, "40.00", (861 + 52) / 2.0 - 2, 320));
  EXPECT_TRUE(figureAt(p1, "2.00", (861 + 52) / 2.0 - 2, 307));
  // Cell positions and widths are in half points: the cell starts at 1107 and is 50 wide, so it
  // ends at 1157 / 2 = 578.5 and the figure at 576.5.
  EXPECT_TRUE(figureAt(p1, "1502.00", (1107 + 50) / 2.0 - 2, 314));
  EXPECT_TRUE(figureAt(p1, "339.90", (1387 + 37) / 2.0 - 2, 314));
  EXPECT_TRUE(figureAt(p1, "1162.10", (1432 + 60) / 2.0 - 2, 314));

  const auto p2 = test::pageWords(path, 2);
  EXPECT_NE(test::wordAt(p2, "Jordan", 483.5, 523.5), nullptr);  // certifying official
  EXPECT_NE(test::wordAt(p2, "Example", 61, 366.5), nullptr);    // apprenticeship program
  EXPECT_NE(test::wordAt(p2, "Alex", 61, 233), nullptr);         // fringe worker line 1
  EXPECT_TRUE(figureAt(p2, "4.00", (1433 + 81) / 2.0 - 2, 233));  // credit per hour

  std::string review;
  // The review's texts may fall on any page from 3 on, so its pages are joined before the search.
  for (int p = 3; p <= pageCount(*pdf); ++p) review += pageText(path, p);
  EXPECT_NE(review.find("WAGEWRIGHT - INTERNAL REVIEW"), std::string::npos);
  EXPECT_NE(review.find("Official WH-347 form pages prepared: 2"), std::string::npos);
  EXPECT_NE(review.find("REVIEW: MANUAL:"), std::string::npos);
  // Only the exit status counts here: a second program must be able to draw every page.
  EXPECT_EQ(test::run("pdftoppm -r 30 -png '" + path + "' '" + test::tempPath("render") + "'"), 0);
}

TEST(MakePDF, PageStreamDecompressesToItsContent) {
  const Value project = test::sampleProject();
  const Value week = test::sampleWeek();
  auto pdf = makePDF(project, week);
  ASSERT_TRUE(pdf);
  // Page 1's own stream is the object right after the page tree.
  const long M = readBundle(officialBundle())->MaxID;
  // The leading newline keeps the number whole; without it, a search for object 12 would also
  // match the end of object 112.
  const std::string open = "\n" + std::to_string(M + 2) + " 0 obj\n<< /Length ";
  const std::size_t at = pdf->find(open);
  ASSERT_NE(at, std::string::npos);
  const std::size_t len = std::stoul(pdf->substr(at + open.size()));
  const std::size_t data = pdf->find("stream\n", at) + 7;
  // uncompress does not enlarge its buffer: outLen goes in as the room available, 1 MiB, and comes
  // back as the length written. A longer page would give Z_BUF_ERROR.
  std::string out(1 << 20, '\0');
  uLongf outLen = out.size();
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &outLen,
                       reinterpret_cast<const Bytef*>(pdf->data() + data), len),
            Z_OK);
  out.resize(outLen);
  // The expected page is drawn from the validated entries, not the raw ones. The sample's three
  // workers fit one group, so the range runs from 0 to the end.
  const List rows = listOf(*validateWeek(week.get_object()), "entries");
  const std::string want = renameFontOperands(vectP1(project, week, rows, 0, rows.size()).page.commands);
  EXPECT_EQ(out, want);
  // The drawing code writes /F1, and renameFontOperands replaces it; no use of the old name may
  // remain in the finished stream.
  EXPECT_NE(out.find("BT /TOVIKREG 6.0 Tf"), std::string::npos);
  EXPECT_EQ(out.find("/F1 "), std::string::npos);
}

// Each started group of eight workers takes a page 1 and a page 2: 9 workers make 2 groups and 4
// pages, 300 make 38 groups and 76 pages.
TEST(MakePDF, OfficialPagesPerGroupOfEight) {
  struct {
    int workers, official;
  } cases[] = {{8, 2}, {9, 4}, {16, 4}, {300, 76}};
  for (const auto& c : cases) {
    auto pdf = makePDF(test::sampleProject(), test::weekOfWorkers(c.workers));
    ASSERT_TRUE(pdf) << pdf.error().message;
    // Goes on instead of skipping, so that every size is at least built without the tools.
    if (!test::haveTools()) continue;
    const std::string path = checked(*pdf, std::to_string(c.workers) + ".pdf");
    // The review starts right after the official pages, so finding the count on this page proves
    // both the number and the place.
    const std::string review = pageText(path, c.official + 1);
    EXPECT_NE(review.find("Official WH-347 form pages prepared: " + std::to_string(c.official)), std::string::npos)
        << c.workers;
    // The last group's page 1 numbers its first row 8 * groups - 7.
    const int lastStart = (c.official / 2 - 1) * 8 + 1;
    // The last two official pages belong to the last group, so its page 1 is one before the end.
    // For 300 workers that is page 75, whose first row is 37 * 8 + 1 = 297.
    const auto words = test::pageWords(path, c.official - 1);
    EXPECT_NE(test::wordAt(words, std::to_string(lastStart), 43, 314), nullptr) << c.workers;
    // Rows lie 28 points apart below the first at 314. Worker 300 is the fourth in its group, 299
    // % 8 = 3, so its number stands at 314 - 84 = 230.
    EXPECT_NE(test::wordAt(words, std::to_string(c.workers), 43, 314 - 28 * ((c.workers - 1) % 8)), nullptr);
    EXPECT_NE(pageText(path, c.official - 1).find("WH-347 page 1"), std::string::npos);
    EXPECT_NE(pageText(path, c.official).find("WH-347 page 2"), std::string::npos);
  }
}

TEST(MakePDF, FitErrorsOfAllPagesSortedAndNoBytes) {
  Value week = test::weekOfWorkers(10);
  auto& entries = week.get_object()["entries"].get_array();
  // Indexes count from 0 and rows from 1: entry 1 is Row 2, entry 9 is Row 10.
  entries[1].get_object()["last_name"] = "Abcdefghijklmnopqrstuvwx";  // first group, page 1
  entries[9].get_object()["first_name"] = "\xC5\x81ukasz";           // second group, pages 1 and 2: Ł is outside the font encoding
  auto pdf = makePDF(test::sampleProject(), week);
  ASSERT_FALSE(pdf);
  // The order is that of the text, not of rows or pages: "Row 10" comes before "Row 2" because 1
  // sorts before 2, and within Row 10 "fringe" comes before "worker".
  EXPECT_EQ(pdf.error().message,
            "official WH-347 field fit error (no output generated): "
            "Row 10 (\xC5\x81ukasz Sample): fringe worker name contains a character not supported by this review PDF "
            "font: \"\xC5\x81ukasz Sample\"; "
            "Row 10 (\xC5\x81ukasz Sample): worker first name contains a character not supported by this review PDF "
            "font: \"\xC5\x81ukasz\"; "
            "Row 2 (Worker2 Abcdefghijklmnopqrstuvwx): worker last name \"Abcdefghijklmnopqrstuvwx\" is longer than "
            "its cell on page 1 holds (about 19 characters at the smallest size)");
}

TEST(OfficialFitErrors, WhatTheRefusalListsEachOnce) {
  const Value project = test::sampleProject();
  EXPECT_TRUE(officialFitErrors(project, test::sampleWeek()).empty());

  // Two pairs of pages: the contractor's name is in both pages' headers of
  // each pair, and is named once for page 1 and once for page 2.
  Value longName = project;
  const std::string name = "Sample Builders of the Greater Metropolitan Area Incorporated, a Subsidiary of Example "
                           "Holdings, Doing Business as Sample Builders LLC";
  longName.get_object()["contractor"] = name;
  // Nine workers make two groups, so the name is refused on four pages; equal messages are merged,
  // and the page number keeps two apart.
  const Value week = test::weekOfWorkers(9);
  const std::vector<std::string> errors = officialFitErrors(longName, week);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_TRUE(errors[0].starts_with("contractor name " + quote(name) + " is longer than its cell on page 1 holds (about "))
      << errors[0];
  EXPECT_TRUE(errors[1].starts_with("contractor name " + quote(name) + " is longer than its cell on page 2 holds (about "))
      << errors[1];
  auto pdf = makePDF(longName, week);
  ASSERT_FALSE(pdf);
  EXPECT_EQ(pdf.error().message,
            "official WH-347 field fit error (no output generated): " + errors[0] + "; " + errors[1]);

  // A week that fails validation is named by that failure alone.
  Value badEnding = week;
  badEnding.get_object()["ending"] = "2026-13-01";
  // An empty list does not mean the week can be printed: the contractor's name is still too long
  // here, but month 13 fails validation first.
  EXPECT_TRUE(officialFitErrors(longName, badEnding).empty());
}

// The content streams of the document's own pages, decompressed: objects
// M + 2, M + 4, ... after the bundle's M objects.
std::vector<std::string> ownContents(const std::string& pdf) {
  const long m = readBundle(officialBundle())->MaxID;
  std::vector<std::string> out;
  // The loop has no upper limit of its own. It ends at the first number without a stream object of
  // this form, or at a stream that does not decompress, so a broken page shortens the list.
  for (long n = m + 2;; n += 2) {
    const std::size_t at = pdf.find("\n" + std::to_string(n) + " 0 obj\n<< /Length ");
    if (at == std::string::npos || pdf.compare(at, 20, "\n" + std::to_string(n + 1) + " 0 obj") == 0) break;
    const std::size_t head = pdf.find("/Length ", at) + 8;
    // The 10 is the length of ">>\nstream\n"; the compressed bytes start right behind it.
    const std::size_t data = pdf.find(">>\nstream\n", at) + 10;
    std::string text(1 << 20, '\0');
    uLongf len = text.size();
    if (uncompress(reinterpret_cast<Bytef*>(text.data()), &len, reinterpret_cast<const Bytef*>(pdf.data() + data),
                   std::stoul(pdf.substr(head))) != Z_OK)
      break;
    text.resize(len);
    out.push_back(std::move(text));
  }
  return out;
}

// The sample week is all ASCII: its pages must stay byte for byte what the
// program drew before the overlay fonts took WinAnsiEncoding.
TEST(MakePDF, AsciiContentIsPinned) {
  auto pdf = makePDF(test::sampleProject(), test::sampleWeek());
  ASSERT_TRUE(pdf) << pdf.error().message;
  const std::vector<std::string> pages = ownContents(*pdf);
  // Two official pages and two review pages. This must stop the test on a mismatch, because the
  // index below also names the golden file.
  ASSERT_EQ(pages.size(), 4u);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    auto want = readFile(pathFromText(std::string(WW_SOURCE_DIR) + "/tests/wh347/golden/sample_page" +
                                      std::to_string(i + 1) + ".txt"));
    ASSERT_TRUE(want) << want.error().message;
    EXPECT_EQ(pages[i], *want) << "page " << i + 1;
  }
}

TEST(MakePDF, AccentedNamesPrintAsGiven) {
  Value project = test::sampleProject();
  project.get_object()["name"] = "Library Renovation \xE2\x80\x94 Phase 2";  // em dash
  Value week = test::weekOfWorkers(3);
  // Some names are split into two literals because a hex escape takes in every hex digit that
  // follows: "\xB1ez" would read the e as part of the number.
  const struct {
    const char *first, *last;
  } names[] = {{"Jos\xC3\xA9", "N\xC3\xBA\xC3\xB1" "ez"},
               {"Zo\xC3\xAB", "\xC3\x98" "deg\xC3\xA5rd"},
               {"Fran\xC3\xA7ois", "\xC5\x92uvre"}};
  auto& entries = week.get_object()["entries"].get_array();
  for (std::size_t i = 0; i < 3; ++i) {
    entries[i].get_object()["first_name"] = names[i].first;
    entries[i].get_object()["last_name"] = names[i].last;
  }
  auto pdf = makePDF(project, week);
  ASSERT_TRUE(pdf) << pdf.error().message;
  // Content streams stay plain ASCII: the letters are octal escapes.
  for (const std::string& c : ownContents(*pdf))
    for (unsigned char ch : c) ASSERT_LT(ch, 128u);
  if (!test::haveTools()) GTEST_SKIP() << "qpdf/pdftotext not installed";
  const std::string path = checked(*pdf, "accents.pdf");

  const auto p1 = test::pageWords(path, 1);
  const std::string p2 = pageText(path, 2);
  std::string review;  // every review page
  // Without -l, pdftotext reads on to the last page.
  test::run("pdftotext -layout -f 3 '" + path + "' - 2>/dev/null", &review);
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string full = std::string(names[i].first) + " " + names[i].last;
    // Page 1: first and last name in their own cells of row i + 1.
    bool first = false, last = false;
    for (const Word& w : p1) {
      first = first || w.text == names[i].first;
      last = last || w.text == names[i].last;
    }
    EXPECT_TRUE(first && last) << full;
    EXPECT_NE(p2.find(full), std::string::npos) << full << "\n" << p2;
    // The review names each row with a cash fringe: "Row 1 (José Núñez): ...".
    EXPECT_NE(review.find("Row " + std::to_string(i + 1) + " (" + full + "):"), std::string::npos) << full;
  }
  EXPECT_NE(review.find("Project: Library Renovation \xE2\x80\x94 Phase 2"), std::string::npos) << review;
  EXPECT_NE(pageText(path, 1).find("Library Renovation \xE2\x80\x94 Phase 2"), std::string::npos);
}

TEST(MakePDF, NameOutsideTheFontEncodingIsRefused) {
  const struct {
    const char* first;
    const char* quoted;
  } cases[] = {{"\xC5\x81ukasz", "\"\xC5\x81ukasz\""}, {"\xE6\x9D\x8E", "\"\xE6\x9D\x8E\""}};
  for (const auto& c : cases) {
    Value week = test::weekOfWorkers(1);
    week.get_object()["entries"].get_array()[0].get_object()["first_name"] = c.first;
    auto pdf = makePDF(test::sampleProject(), week);
    ASSERT_FALSE(pdf) << c.first;
    // Searched for, not compared whole, because the message also carries the row's name and the
    // same letter's refusal on page 2. The name is quoted as given, not escaped.
    EXPECT_NE(pdf.error().message.find("worker first name contains a character not supported by this review PDF "
                                       "font: " + std::string(c.quoted)),
              std::string::npos)
        << pdf.error().message;
  }
}

TEST(MakePDF, RefusalsBeforeDrawing) {
  Value badEnding = test::sampleWeek();
  badEnding.get_object()["ending"] = "10/23/2026";
  auto pdf = makePDF(test::sampleProject(), badEnding);
  ASSERT_FALSE(pdf);
  // A validation failure is passed on as it is, without the field fit prefix, since nothing has
  // been drawn yet.
  EXPECT_EQ(pdf.error().message, "enter week ending as YYYY-MM-DD");

  // The third argument replaces the official form's bundle. This one is well-formed JSON with an
  // empty page list, so it is the page count that is refused.
  auto noBundle = makePDF(test::sampleProject(), test::sampleWeek(), R"({"objects":{},"max_id":0,"pages":[]})");
  ASSERT_FALSE(noBundle);
  EXPECT_EQ(noBundle.error().message, "official WH-347 must contain exactly two original pages");
}

}  // namespace
}  // namespace ww
