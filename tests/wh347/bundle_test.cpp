/*
 * Checks how an official form bundle and overlay pages become a PDF, and which bundles are refused
 * with which message. BundleSpec supplies a small valid bundle as JSON, and the tests break one
 * detail of it at a time. The assembled bytes are read back through readObjects, which follows the
 * cross-reference table as a PDF reader would, and inflateStream unpacks the overlay streams it
 * finds. The embedded bundle is also passed to external tools when they are installed. Tables for
 * the font renaming and the Base64 decoder cover the two steps that can be tested on their own.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <map>

#include "core/json.h"
#include "wh347/base64.h"
#include "wh347/bundle.h"
#include "wh347/support.h"

namespace ww {
namespace {

// A bundle of five objects whose page 1 has two content streams and a
// group, page 2 one stream.
struct BundleSpec {
  // The keys are strings rather than numbers so that a test can add a malformed one such as "01"
  // or "+6". Each /Length matches its stream: "0 0 m S\n" is 8 bytes and "q Q" is 3, the newline
  // before endstream not being counted.
  std::map<std::string, std::string> objects = {
      {"1", "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"},
      {"2", "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>"},
      {"3", "<< /Length 8 >>\nstream\n0 0 m S\n\nendstream"},
      {"4", "<< /Length 3 >>\nstream\nq Q\nendstream"},
      {"5", "<< /Type /Group /S /Transparency >>"},
  };
  // Equal to the highest key in objects. Raising it to 6 leaves a gap at 6, and lowering it to 4
  // puts object 5 out of bounds; both are refused.
  long maxID = 5;
  // At most 2, since json() uses it to index the two arrays below.
  int pages = 2;
  // The names point at objects 1 and 2, the regular and the bold font, which the refusal cases
  // swap, misspell or point at nothing.
  std::string resources[2] = {"<< /Font << /TOVIKREG 1 0 R /TOVIKBOLD 2 0 R >> >>",
                              "<< /Font << /TOVIKREG 1 0 R /TOVIKBOLD 2 0 R >> >>"};
  // Stream 4 belongs to both pages, so assembly has to cope with a shared object.
  List pageContents[2] = {List{3, 4}, List{4}};

  std::string json() const {
    Record objs;
    for (const auto& [k, v] : objects) objs[k] = encodeBase64(v);
    List ps;
    for (int i = 0; i < pages; ++i) {
      Record p{{"resources", resources[i]}};
      p["contents"] = pageContents[i];
      // Page 2 has an empty group, and its page object is expected to have no /Group entry at all.
      p["group"] = i == 0 ? "5 0 R" : "";
      ps.push_back(std::move(p));
    }
    return encodeJSON(Record{{"objects", objs}, {"max_id", maxID}, {"pages", ps}});
  }
};

// The body of object n, found through the cross-reference table, which is
// checked on the way: 20-byte lines, each offset at "n 0 obj".
std::map<long, std::string> readObjects(const std::string& pdf) {
  std::map<long, std::string> out;
  // The 15 bytes are the 9 of the version line, a percent sign, four bytes above 127 that mark the
  // file as binary, and a newline.
  EXPECT_EQ(pdf.substr(0, 15), "%PDF-1.6\n%\xE2\xE3\xCF\xD3\n");
  // Searched from the end, because a reader starts there and the same word could also occur inside
  // a stream.
  const std::size_t tail = pdf.rfind("startxref\n");
  EXPECT_TRUE(pdf.ends_with("\n%%EOF\n"));
  const std::size_t xref = std::stoul(pdf.substr(tail + 10));
  // Comparing the whole remainder also rules out leading zeros or stray bytes around the offset.
  EXPECT_EQ(pdf.substr(tail + 10), std::to_string(xref) + "\n%%EOF\n");
  EXPECT_EQ(pdf.substr(xref, 7), "xref\n0 ");
  const std::size_t countEnd = pdf.find('\n', xref + 7);
  // The count includes the free entry 0, so a file with 13 objects says 14 and the loop below
  // stops after 13.
  const long count = std::stol(pdf.substr(xref + 7, countEnd - xref - 7));
  std::size_t line = countEnd + 1;
  EXPECT_EQ(pdf.substr(line, 20), "0000000000 65535 f \n");
  for (long n = 1; n < count; ++n) {
    // Advanced before reading, so the first pass skips entry 0. An entry is a 10-digit offset
    // followed by the 10 bytes checked below.
    line += 20;
    const std::string entry = pdf.substr(line, 20);
    EXPECT_EQ(entry.substr(10), " 00000 n \n");
    const std::size_t at = std::stoul(entry.substr(0, 10));
    const std::string open = std::to_string(n) + " 0 obj\n";
    EXPECT_EQ(pdf.substr(at, open.size()), open) << "object " << n;
    const std::size_t body = at + open.size();
    const std::size_t end = pdf.find("\nendobj\n", body);
    out[n] = pdf.substr(body, end - body);
  }
  // After the loop, line is at the last entry, so the trailer must begin exactly 20 bytes on; a
  // wrong count would show here.
  EXPECT_EQ(pdf.substr(line + 20, 8), "trailer\n");
  return out;
}

// Unpacks an overlay stream written by the assembler. It relies on the body beginning with "<<
// /Length ", which is 11 characters, so the number is read from there; stoul stops at the first
// non-digit.
std::string inflateStream(const std::string& body) {
  const std::size_t at = body.find("stream\n") + 7;
  const std::size_t len = std::stoul(body.substr(11));
  // Room for 4 MiB of output. uncompress does not write past it and reports an error if the data
  // needs more, which fails the check.
  std::string out(1 << 22, '\0');
  uLongf outLen = out.size();
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &outLen,
                       reinterpret_cast<const Bytef*>(body.data() + at), len),
            Z_OK);
  out.resize(outLen);
  return out;
}

// The first member of a page picks its background: 1 or 2 for an original page, 0 for none. With
// highest bundle number 5 and pages counted from 0, page i has its overlay at 7 + 2i and its page
// object at 8 + 2i.
TEST(AssembleOfficialPDF, NumbersObjectsAndBuildsPages) {
  const BundleSpec spec;
  const std::vector<vectorOutputPage> pages = {{1, "BT /F1 7.0 Tf 1 0 0 1 1.0 2.0 Tm (a) Tj ET\n"},
                                               {2, "q Q\n"},
                                               {0, "BT /F2 9.0 Tf 1 0 0 1 1.0 2.0 Tm (b) Tj ET\n"}};
  auto pdf = assembleOfficialPDF(pages, spec.json());
  ASSERT_TRUE(pdf) << pdf.error().message;
  const auto objs = readObjects(*pdf);
  // M = 5: tree 6, contents 7 9 11, pages 8 10 12, catalog 13.
  ASSERT_EQ(objs.size(), 13u);
  EXPECT_EQ(objs.at(3), spec.objects.at("3"));  // copied byte for byte
  const std::string res = "<< /Font << /TOVIKREG 1 0 R /TOVIKBOLD 2 0 R >> >>";
  EXPECT_EQ(objs.at(6), "<< /Type /Pages /Kids [8 0 R 10 0 R 12 0 R] /Count 3 >>");
  // The original streams come before overlay 7, since PDF paints contents in order and the overlay
  // must end up on top.
  EXPECT_EQ(objs.at(8), "<< /Type /Page /Parent 6 0 R /MediaBox [0 0 792 612] /Resources " + res +
                            " /Contents [3 0 R 4 0 R 7 0 R] /Group 5 0 R >>");
  EXPECT_EQ(objs.at(10),
            "<< /Type /Page /Parent 6 0 R /MediaBox [0 0 792 612] /Resources " + res + " /Contents [4 0 R 9 0 R] >>");
  // Without a background there are no original streams, but the resources are still needed: the
  // overlay's font names are looked up there.
  EXPECT_EQ(objs.at(12),
            "<< /Type /Page /Parent 6 0 R /MediaBox [0 0 792 612] /Resources " + res + " /Contents [11 0 R] >>");
  EXPECT_EQ(objs.at(13), "<< /Type /Catalog /Pages 6 0 R >>");
  // The overlay was written with /F1, a name the page resources do not define, so it must have
  // been renamed before compression.
  EXPECT_EQ(inflateStream(objs.at(7)), "BT /TOVIKREG 7.0 Tf 1 0 0 1 1.0 2.0 Tm (a) Tj ET\n");
  EXPECT_EQ(inflateStream(objs.at(11)), "BT /TOVIKBOLD 9.0 Tf 1 0 0 1 1.0 2.0 Tm (b) Tj ET\n");
  // /Size is one more than the highest object number, 13 here, because entry 0 counts too.
  EXPECT_NE(pdf->find("trailer\n<< /Root 13 0 R /Size 14 >>\nstartxref\n"), std::string::npos);
}

// No bundle is passed, so the embedded one is used. The structural check runs first and needs no
// tools; only the rest is skipped where they are not installed.
TEST(AssembleOfficialPDF, EmbeddedBundlePassesQpdf) {
  const std::vector<vectorOutputPage> pages = {{1, "q BT /F1 7.0 Tf 1 0 0 1 40.0 500.0 Tm (Overlay one) Tj ET Q\n"},
                                               {2, "q BT /F2 7.0 Tf 1 0 0 1 40.0 500.0 Tm (Overlay two) Tj ET Q\n"},
                                               {0, "BT /F1 9.0 Tf 1 0 0 1 40.0 500.0 Tm (Review) Tj ET\n"}};
  auto pdf = assembleOfficialPDF(pages);
  ASSERT_TRUE(pdf) << pdf.error().message;
  // Called for the expectations inside it; the returned map is not needed.
  readObjects(*pdf);
  if (!test::haveTools()) GTEST_SKIP() << "qpdf/pdftotext not installed";
  const std::string path = test::tempPath("doc.pdf");
  test::writeBytes(path, *pdf);
  std::string out;
  EXPECT_EQ(test::run("qpdf --check '" + path + "' 2>&1", &out), 0) << out;
  EXPECT_NE(out.find("No syntax or stream encoding errors"), std::string::npos) << out;
  std::string text;
  test::run("pdftotext '" + path + "' - 2>/dev/null", &text);
  // The two "WH-347 page" texts are in none of the overlays, so finding them shows that the
  // backgrounds were kept as well.
  for (const char* want : {"WH-347 page 1", "Overlay one", "WH-347 page 2", "Overlay two", "Review"})
    EXPECT_NE(text.find(want), std::string::npos) << want << " in " << text;
}

// A name changes only when it is exactly /F1 or /F2, lies outside a string, and is followed by a
// number and the whole operator Tf. So /F12, the operator gs and the word Tfx leave it alone. In
// the nested case the inner bracket closes first and " still" is yet part of the string; only the
// /F2 after the outer bracket is renamed.
TEST(RenameFontOperands, OnlyTfOperands) {
  struct {
    std::string in, want;
  } cases[] = {
      {"BT /F1 7.0 Tf 1 0 0 1 1.0 2.0 Tm (/F1 7.0 Tf) Tj ET\n",
       "BT /TOVIKREG 7.0 Tf 1 0 0 1 1.0 2.0 Tm (/F1 7.0 Tf) Tj ET\n"},
      {"q BT /F2 38 Tf 0 0 Td (x) Tj ET Q\n", "q BT /TOVIKBOLD 38 Tf 0 0 Td (x) Tj ET Q\n"},
      // Escaped brackets keep the string open; names that are not font
      // operands stay.
      {"BT /F1 6.0 Tf (a\\) /F2 5 Tf \\(b) Tj ET /F1 gs /F12 5 Tf /F1 5 Tfx",
       "BT /TOVIKREG 6.0 Tf (a\\) /F2 5 Tf \\(b) Tj ET /F1 gs /F12 5 Tf /F1 5 Tfx"},
      {"(nested (/F1 1 Tf) still) /F2 1.5 Tf", "(nested (/F1 1 Tf) still) /TOVIKBOLD 1.5 Tf"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(renameFontOperands(c.in), c.want);
}

// Most rows start from a fresh valid BundleSpec and change one thing, so the expected message can
// have only that cause. The accepted max_id values end at 999999999: that one gets as far as the
// missing object 6, while 1000000000 is out of range. Byte positions in Base64 errors count from
// 0, so the '*' after "QUJD" is at byte 4.
TEST(AssembleOfficialPDF, Refusals) {
  // A valid page list, so that in the rows using it the bundle is what gets refused.
  const std::vector<vectorOutputPage> one = {{1, "q Q\n"}};
  struct {
    std::string bundle;
    std::vector<vectorOutputPage> pages;
    std::string error;
  } cases[] = {
      {[] { BundleSpec b; b.pages = 1; return b.json(); }(), one, "official WH-347 must contain exactly two original pages"},
      {BundleSpec().json(), {{1, "q Q\n"}, {3, ""}}, "invalid official form background"},
      {BundleSpec().json(), {{0, ""}, {2, ""}, {-1, ""}}, "invalid official form background"},
      {[] { BundleSpec b; b.objects.erase("4"); return b.json(); }(), one, "missing PDF object 4"},
      {[] { BundleSpec b; b.maxID = 6; return b.json(); }(), one, "missing PDF object 6"},
      {[] { BundleSpec b; b.maxID = 4; return b.json(); }(), one, "PDF object number 5 is above max_id 4"},
      {[] { BundleSpec b; b.objects["x1"] = ""; return b.json(); }(), one, "invalid PDF object number \"x1\""},
      {[] { BundleSpec b; b.objects["01"] = ""; return b.json(); }(), one, "invalid PDF object number \"01\""},
      // An object number is [1-9][0-9]{0,8}: no sign, no leading zero, no
      // other notation; a negative one once wrote before the object table.
      {[] { BundleSpec b; b.objects["-1"] = ""; return b.json(); }(), one, "invalid PDF object number \"-1\""},
      {R"({"max_id":1,"objects":{"-100000":"QUFBQQ==","1":"PDwgPj4="},"pages":[{"resources":"<< >>","contents":[1]},{"resources":"<< >>","contents":[1]}]})",
       one, "invalid PDF object number \"-100000\""},
      {[] { BundleSpec b; b.objects["+6"] = ""; return b.json(); }(), one, "invalid PDF object number \"+6\""},
      {[] { BundleSpec b; b.objects["0"] = ""; return b.json(); }(), one, "invalid PDF object number \"0\""},
      {[] { BundleSpec b; b.objects[" 6"] = ""; return b.json(); }(), one, "invalid PDF object number \" 6\""},
      {[] { BundleSpec b; b.objects["6 "] = ""; return b.json(); }(), one, "invalid PDF object number \"6 \""},
      {[] { BundleSpec b; b.objects["1e1"] = ""; return b.json(); }(), one, "invalid PDF object number \"1e1\""},
      {[] { BundleSpec b; b.objects["1000000000"] = ""; return b.json(); }(), one,
       "invalid PDF object number \"1000000000\""},
      // max_id and the numbers present: the first gap is named.
      {[] { BundleSpec b; b.maxID = 0; return b.json(); }(), one, "form bundle: \"max_id\" out of range"},
      {[] { BundleSpec b; b.maxID = 1000000000; return b.json(); }(), one, "form bundle: \"max_id\" out of range"},
      {[] { BundleSpec b; b.objects.erase("1"); return b.json(); }(), one, "missing PDF object 1"},
      {[] { BundleSpec b; b.maxID = 999999999; return b.json(); }(), one, "missing PDF object 6"},
      {[] { BundleSpec b; b.maxID = 7; b.objects["7"] = "null"; return b.json(); }(), one, "missing PDF object 6"},
      {R"({"max_id":100000000,"pages":[{},{}]})", one, "missing PDF object 1"},
      // The overlay fonts: whole names, references to font objects of the
      // bundle with the right base font and WinAnsiEncoding.
      {[] { BundleSpec b; b.resources[0] = "<< /Font << /TOVIKREGX 1 0 R /TOVIKBOLD 2 0 R >> >>"; return b.json(); }(),
       one, "page 1 resources lack /TOVIKREG, a reference to a Type 1 Helvetica font with /Encoding /WinAnsiEncoding"},
      {[] { BundleSpec b; b.resources[0] = "<< /Font << /TOVIKREG 2 0 R /TOVIKBOLD 2 0 R >> >>"; return b.json(); }(),
       one, "page 1 resources lack /TOVIKREG, a reference to a Type 1 Helvetica font with /Encoding /WinAnsiEncoding"},
      {[] { BundleSpec b; b.resources[1] = "<< /Font << /TOVIKREG 1 0 R /TOVIKBOLD 6 0 R >> >>"; return b.json(); }(),
       one, "page 2 resources lack /TOVIKBOLD, a reference to a Type 1 Helvetica-Bold font with /Encoding /WinAnsiEncoding"},
      {[] { BundleSpec b; b.resources[1] = "<< /Font << /TOVIKREG 1 0 R /TOVIKBOLD 2 R >> >>"; return b.json(); }(),
       one, "page 2 resources lack /TOVIKBOLD, a reference to a Type 1 Helvetica-Bold font with /Encoding /WinAnsiEncoding"},
      {[] { BundleSpec b; b.objects["1"] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"; return b.json(); }(),
       one, "page 1: the /TOVIKREG font has no /Encoding /WinAnsiEncoding; compile the form again with bundle_compiler"},
      {[] { BundleSpec b; b.objects["2"] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncodingX >>"; return b.json(); }(),
       one, "page 1: the /TOVIKBOLD font has no /Encoding /WinAnsiEncoding; compile the form again with bundle_compiler"},
      {[] { BundleSpec b; b.pageContents[1] = List{6}; return b.json(); }(), one,
       "form bundle page content 6 is not a bundle object"},
      {R"({"objects":{"1":"QUJD*AAA"},"max_id":1,"pages":[{},{}]})", one, "PDF object 1: invalid Base64 data at byte 4"},
      {R"({"objects":[],"pages":[{},{}]})", one, "form bundle: \"objects\" must be a record"},
      {"", one, "official WH-347 form bundle is empty or missing"},
  };
  for (const auto& c : cases) {
    auto pdf = assembleOfficialPDF(c.pages, c.bundle);
    ASSERT_FALSE(pdf) << c.error;
    // The full text is compared, because a bundle refused for some other reason would otherwise
    // pass.
    EXPECT_EQ(pdf.error().message, c.error);
  }
  // Not JSON: the reader's own message.
  EXPECT_FALSE(assembleOfficialPDF(one, "{not json"));
}

// Decoding is strict: padding must complete the last group of four and end the text, and line
// breaks and the URL alphabet's '-' are refused. Unused bits must be zero: "QQ==" ends in Q,
// 010000, whose low four bits are zero, while the R of "QR==" is 010001, leaving a 1 that encodes
// nothing.
TEST(Base64, DecodeTable) {
  struct {
    std::string in;
    bool ok;
    std::string out;
  } cases[] = {
      {"", true, ""},          {"QQ==", true, "A"},      {"QUI=", true, "AB"},   {"QUJD", true, "ABC"},
      {"+/8=", true, "\xfb\xff"}, {"QQ=", false, ""},   {"Q===", false, ""},    {"QQ==QUJD", false, ""},
      {"QR==", false, ""},     {"QUJ=", false, ""},     {"QU\nJD", false, ""},  {"QUJ-", false, ""},
  };
  for (const auto& c : cases) {
    auto r = decodeBase64(c.in);
    EXPECT_EQ(r.has_value(), c.ok) << c.in;
    // The output is compared only where success was expected; a wrongly accepted text has already
    // failed above.
    if (r && c.ok) {
      EXPECT_EQ(*r, c.out);
    }
  }
  // Lengths 1, 2 and 3 give two, one and no padding characters. The last string needs its explicit
  // length, since a plain literal would end at its leading zero byte.
  for (std::string s : {std::string("x"), std::string("xy"), std::string("xyz"), std::string("\0\xff\x10", 3)})
    EXPECT_EQ(*decodeBase64(encodeBase64(s)), s);
}

}  // namespace
}  // namespace ww
