/*
 * Takes a payroll week from the records to PDF bytes and on to a file. preparePDF checks the week
 * and its project, then builds the document. It returns bytes when ready, a message when the user
 * has entries to correct, or a failure when building breaks down. The remaining functions choose
 * the output path, write the bytes and word the confirmation. The tests load the sample records
 * straight into memory and change them there, with a temporary folder as the store's root.
 */
#include "app/export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/assets.h"
#include "core/json.h"
#include "wh347/base64.h"

namespace ww {
namespace {

namespace fs = std::filesystem;

class ExportPDF : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and a generated id keep the tests' folders apart, so a bundle file written by
    // one test is not picked up by another.
    dir_ = fs::temp_directory_path() / (std::string("ww_export_") + info->name() + "_" + nowID("t"));
    fs::create_directories(dir_);
    store_.root = dir_;
    reset();
  }
  // Replaces all records, which undoes a case's changes. References from weekRecord() or week()
  // are no longer valid afterwards.
  void reset() {
    store_.Data = *parseJSONObject(embeddedAsset("sample.json"));
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Same element as week(), but open to changes.
  Record& weekRecord() { return store_.Data["weeks"].get_array()[0].get_object(); }
  const Value& week() { return store_.Data["weeks"].get_array()[0]; }

  fs::path dir_;
  Store store_;
};

TEST_F(ExportPDF, ChecksInOrderWithEachActionsWords) {
  struct {
    std::function<void(Record&)> change;
    std::string exportMessage, previewMessage;
  } cases[] = {
      {[](Record& w) { w["id"] = ""; }, "Select and save a payroll week first.", "Select a payroll week first."},
      {[](Record& w) { w["project_id"] = "gone"; }, "Project not found.", "Project not found."},
      {[](Record& w) { w["ending"] = "2026-13-01"; }, "Correct these entries before saving PDF:\r\nenter week ending as YYYY-MM-DD",
       "Cannot preview: enter week ending as YYYY-MM-DD"},
  };
  for (const auto& c : cases) {
    reset();
    // Called after reset(), so each case breaks exactly one thing in otherwise valid records.
    c.change(weekRecord());
    const PreparedPDF e = preparePDF(store_, week(), PdfAction::Export);
    EXPECT_FALSE(e.ready());
    // A wrong entry is reported through the message alone; failure stays unset.
    EXPECT_FALSE(e.failure);
    EXPECT_EQ(e.message, c.exportMessage);
    EXPECT_TRUE(e.bytes.empty());
    EXPECT_EQ(preparePDF(store_, week(), PdfAction::Preview).message, c.previewMessage);
  }
}

TEST_F(ExportPDF, ReviewErrorsStopBeforeTheDocument) {
  // An empty contractor type passes the first checks and is found by the report's own list of
  // errors, which follows the same opening line.
  store_.Data["projects"].get_array()[0].get_object()["contractor_type"] = "";
  const PreparedPDF e = preparePDF(store_, week(), PdfAction::Export);
  EXPECT_TRUE(e.message.starts_with("Correct these entries before saving PDF:\r\nFIX THESE BEFORE USING THE REPORT:"))
      << e.message;
}

TEST_F(ExportPDF, BuildErrorsAreFailures) {
  // 24 letters, where the cell holds about 19. This shows only while the form is being filled in,
  // so it is a failure and not a list of entries to correct.
  weekRecord()["entries"].get_array()[0].get_object()["last_name"] = "Abcdefghijklmnopqrstuvwx";
  const PreparedPDF e = preparePDF(store_, week(), PdfAction::Export);
  EXPECT_TRUE(e.failure);
  EXPECT_EQ(e.message,
            "official WH-347 field fit error (no output generated): Row 1 (Alex Abcdefghijklmnopqrstuvwx): worker last "
            "name \"Abcdefghijklmnopqrstuvwx\" is longer than its cell on page 1 holds (about 19 characters at the "
            "smallest size)");
}

TEST_F(ExportPDF, BuildsOverTheDataFolderBundleWhenPresent) {
  // The folder has no bundle file yet, so the embedded one is used.
  const PreparedPDF embedded = preparePDF(store_, week(), PdfAction::Export);
  ASSERT_TRUE(embedded.ready()) << embedded.message;
  EXPECT_TRUE(embedded.bytes.starts_with("%PDF-1.6\n"));
  // A bundle in the data folder is used instead; a broken one is reported.
  ASSERT_TRUE(writeFilePrivate(dir_ / "wh347_vector_bundle.json", R"({"objects":{},"max_id":0,"pages":[{}]})"));
  // The bundle just written has one page where two are required. The error names the file, and
  // there is no silent return to the embedded bundle.
  const PreparedPDF own = preparePDF(store_, week(), PdfAction::Export);
  EXPECT_TRUE(own.failure);
  EXPECT_EQ(own.message, "form bundle " + pathText(dir_ / "wh347_vector_bundle.json") +
                            " cannot be used: official WH-347 must contain exactly two original pages");
}

TEST_F(ExportPDF, FileNamesAndWriting) {
  // The extension is recognized in any case and then left as typed. Only a real ".pdf" ending
  // counts, so "pdf" and "x.pdfx" both get one added.
  struct {
    std::string in, out;
  } names[] = {{"report.txt", "report.txt.pdf"}, {"A.PDF", "A.PDF"}, {"b.pdf", "b.pdf"},
               {"c.Pdf", "c.Pdf"},             {"pdf", "pdf.pdf"},  {"x.pdfx", "x.pdfx.pdf"}};
  for (const auto& n : names) EXPECT_EQ(pathText(withPdfExtension(pathFromText(n.in))), n.out);

  // A chosen path that names a folder gets the default name in it: once a
  // folder's "DIR/" became a hidden file "DIR/.pdf".
  const fs::path folder = dir_ / "out";
  // Created so that the path without a trailing separator is still recognized as a folder. "new/"
  // does not exist and is recognized by its separator alone.
  fs::create_directories(folder);
  // On Windows the separator is a wchar_t, hence the cast.
  const std::string sep(1, static_cast<char>(fs::path::preferred_separator));
  struct {
    fs::path chosen, file;
  } outputs[] = {{pathFromText(pathText(folder) + sep), folder / "WH347_2026-10-23.pdf"},
                 {folder, folder / "WH347_2026-10-23.pdf"},
                 {pathFromText(pathText(dir_) + "/new/"), dir_ / "new" / "WH347_2026-10-23.pdf"},
                 {fs::path(), fs::path("WH347_2026-10-23.pdf")},
                 {folder / "a.txt", folder / "a.txt.pdf"},
                 {folder / "week", folder / "week.pdf"}};
  // Both sides are normalized, so only the place meant counts and not how its separators are
  // written.
  for (const auto& o : outputs)
    EXPECT_EQ(pdfOutputPath(o.chosen, week()).lexically_normal(), o.file.lexically_normal()) << pathText(o.chosen);

  const fs::path preview = previewPDFPath(dir_, week());
  EXPECT_EQ(preview, dir_ / "WH347_Preview_2026-10-23.pdf");
  ASSERT_TRUE(writePDF(preview, "first"));
  ASSERT_TRUE(writePDF(preview, "second"));  // a later preview replaces it
  EXPECT_EQ(*readFile(preview), "second");
#ifndef _WIN32
  // Only the owner may read or write the file. Windows has no matching permission bits, so the
  // check is left out there.
  EXPECT_EQ(fs::status(preview).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
#endif
  EXPECT_EQ(pdfSavedMessage(preview), "Draft payroll PDF saved:\r\n" + pathText(preview));
}

}  // namespace
}  // namespace ww
