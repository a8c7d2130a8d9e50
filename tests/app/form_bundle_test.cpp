// The form bundle in the data folder takes the place of the embedded one;
// a broken one is refused by name.
#include "app/export.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/assets.h"
#include "core/json.h"
#include "store/store.h"
#include "test_util.h"
#include "wh347/base64.h"
#include "wh347/bundle.h"

namespace ww {
namespace {

// Binary mode writes the bytes exactly as given, with no newline translation on Windows, and a
// file already at that path is overwritten.
void put(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

// A small valid bundle: two pages, each with the two overlay fonts.
std::string smallBundle(const std::string& reg = "/TOVIKREG", int pages = 2,
                        const std::string& encoding = " /Encoding /WinAnsiEncoding") {
  // The two fonts become objects 1 and 2, the numbers the page's resources refer to as 1 0 R and 2
  // 0 R, and max_id has to cover both. Object bodies are stored as Base64, so the encoding text
  // has to be joined on before this step.
  const std::string helv = encodeBase64("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica" + encoding + " >>");
  const std::string bold = encodeBase64("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold" + encoding + " >>");
  // Only the first font's name comes from reg. With "/OTHER" the page still offers /TOVIKBOLD, so
  // a refusal can be pinned on the one missing name.
  std::string page = R"({"resources": "<< /Font << )" + reg + R"( 1 0 R /TOVIKBOLD 2 0 R >> >>", "contents": [], "group": ""})";
  std::string list = page;
  // The list already holds one page, so the loop adds pages - 1 more: one for 2, none for 1.
  for (int i = 1; i < pages; ++i) list += ", " + page;
  return R"({"description": "test", "max_id": 2, "objects": {"1": ")" + helv + R"(", "2": ")" + bold +
         R"("}, "pages": [)" + list + "]}";
}

TEST(FormBundle, EmbeddedWhenTheDataFolderHasNone) {
  test::TempDir dir;
  auto b = formBundle(dir.path());
  ASSERT_TRUE(b) << b.error().message;
  EXPECT_EQ(*b, officialBundle());
}

TEST(FormBundle, DataFolderFileIsUsed) {
  test::TempDir dir;
  put(dir.path() / "wh347_vector_bundle.json", smallBundle());
  auto b = formBundle(dir.path());
  ASSERT_TRUE(b) << b.error().message;
  EXPECT_EQ(*b, smallBundle());
  auto pdf = assembleOfficialPDF({{1, "BT /F1 7.0 Tf 1 0 0 1 10.0 10.0 Tm (x) Tj ET\n"}}, *b);
  ASSERT_TRUE(pdf) << pdf.error().message;
  // The expected text is the page resources of smallBundle() carried through to the document, with
  // the font still at object number 1.
  EXPECT_NE(pdf->find("/Resources << /Font << /TOVIKREG 1 0 R"), std::string::npos);
}

TEST(FormBundle, BrokenFileIsRefusedByName) {
  // Each case holds a broken bundle, and why is a piece of the message expected for it. The cases
  // built with smallBundle() depart from its defaults in one argument, so nothing else can cause
  // the refusal.
  const struct {
    const char* name;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"not JSON", "{\"objects\": {", ""},
      {"one page", smallBundle("/TOVIKREG", 1), "exactly two original pages"},
      {"no overlay font", smallBundle("/OTHER"), "/TOVIKREG"},
      // Compiled before the overlay fonts carried an encoding: accented
      // names would print as other letters.
      {"fonts without encoding", smallBundle("/TOVIKREG", 2, ""),
       "the /TOVIKREG font has no /Encoding /WinAnsiEncoding; compile the form again with bundle_compiler"},
      {"another encoding", smallBundle("/TOVIKREG", 2, " /Encoding /MacRomanEncoding"), "/WinAnsiEncoding"},
      {"bad Base64", R"({"max_id": 1, "objects": {"1": "#"}, "pages": [{"resources": "<< /TOVIKREG /TOVIKBOLD >>"},
                         {"resources": "<< /TOVIKREG /TOVIKBOLD >>"}]})", "PDF object 1"},
      {"object missing", R"({"max_id": 2, "objects": {"1": "MQ=="}, "pages": [{"resources": "<< /TOVIKREG /TOVIKBOLD >>"},
                         {"resources": "<< /TOVIKREG /TOVIKBOLD >>"}]})", "missing PDF object 2"},
      {"empty file", "", ""},
      // A signed object number once wrote before the object table.
      {"negative object number",
       R"({"max_id":1,"objects":{"-100000":"QUFBQQ==","1":"PDwgPj4="},"pages":[{"resources":"<< >>","contents":[1]},{"resources":"<< >>","contents":[1]}]})",
       "invalid PDF object number \"-100000\""},
      // 36 bytes that claimed a form of 100,000,000 objects.
      {"max_id beyond the objects", R"({"max_id":100000000,"pages":[{},{}]})", "missing PDF object 1"},
  };
  for (const auto& c : cases) {
    // A fresh folder for each case keeps one broken file from being met by the next.
    test::TempDir dir;
    const auto file = dir.path() / "wh347_vector_bundle.json";
    put(file, c.bytes);
    auto b = formBundle(dir.path());
    ASSERT_FALSE(b) << c.name;
    // The message has to carry the full path, so that whoever reads it can find the file to
    // replace or remove.
    EXPECT_NE(b.error().message.find("form bundle " + pathText(file) + " cannot be used: "), std::string::npos)
        << c.name << ": " << b.error().message;
    EXPECT_NE(b.error().message.find(c.why), std::string::npos) << c.name << ": " << b.error().message;
    // No document either.
    Store store;
    // With root at the same folder, preparePDF meets the same broken file that formBundle has just
    // refused.
    store.root = dir.path();
    store.Data = *parseJSONObject(embeddedAsset("sample.json"));
    Value& week = store.Data["weeks"].get_array()[0];
    // A refused bundle must stop the export instead of letting the embedded form take its place:
    // the failure is set, no bytes come back, and the message is the one from formBundle,
    // unchanged.
    const PreparedPDF doc = preparePDF(store, week, PdfAction::Export);
    EXPECT_TRUE(doc.failure) << c.name;
    EXPECT_TRUE(doc.bytes.empty()) << c.name;
    EXPECT_EQ(doc.message, b.error().message) << c.name;
  }
}

TEST(FormBundle, AFolderInPlaceOfTheFileIsRefused) {
  test::TempDir dir;
  // A directory under the bundle's name is something present but unreadable as a file. It has to
  // give an error, not count as a missing file, which would bring back the embedded form.
  std::filesystem::create_directory(dir.path() / "wh347_vector_bundle.json");
  auto b = formBundle(dir.path());
  ASSERT_FALSE(b);
  EXPECT_NE(b.error().message.find("wh347_vector_bundle.json"), std::string::npos) << b.error().message;
}

}  // namespace
}  // namespace ww
