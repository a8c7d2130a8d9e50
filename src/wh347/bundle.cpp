/*
 * Builds a PDF in memory from a JSON bundle of Base64 PDF objects and a list of output pages with
 * drawing commands. readBundle checks the shape of the JSON; checkBundle turns it into decoded
 * objects numbered 1..M and two pages whose overlay fonts are usable. assembleOfficialPDF writes
 * those objects unchanged, then its own page tree, pages and catalog, and last the cross-reference
 * table. Each page's commands pass through renameFontOperands first, so that their font names
 * match the bundle's resources.
 */
#include "wh347/bundle.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "core/assets.h"
#include "core/json.h"
#include "pdf/compress.h"
#include "wh347/base64.h"

namespace ww {

namespace {

// Accepts a value only when it survives the trip through long, which has 32 bits on Windows: there
// 2^32 + 5 would otherwise arrive as 5. On false, `out` may already hold the cut value, so callers
// must not use it.
bool integerOf(const Value& v, long& out) {
  if (v.is_int64()) {
    out = static_cast<long>(v.get_int64());
    return static_cast<std::int64_t>(out) == v.get_int64();
  }
  if (v.is_uint64()) {
    out = static_cast<long>(v.get_uint64());
    // The sign test is needed: 2^64 - 1 can become -1, and -1 cast back equals the original again.
    return out >= 0 && static_cast<std::uint64_t>(out) == v.get_uint64();
  }
  return false;
}

std::string text(const Value& v) { return std::string(v.get_string()); }

constexpr long kMaxObjectNumber = 999999999;

// An object number: [1-9][0-9]{0,8}, nothing else (from_chars alone would
// take a minus sign).
bool objectNumber(std::string_view key, long& n) {
  // Nine digits at most keep n within a 32-bit long. Refusing a leading zero gives each number one
  // spelling, so two different keys can never mean the same object; checkBundle counts on that.
  if (key.empty() || key.size() > 9 || key[0] < '1' || key[0] > '9') return false;
  n = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  return true;
}

// Character classes of content-stream syntax, one lookup each.
enum : unsigned char { kSpace = 1, kDelim = 2, kStop = 4, kInString = 8 };
constexpr std::array<unsigned char, 256> kSyntax = [] {
  std::array<unsigned char, 256> t{};
  // White space also carries kDelim, so one pdfDelimiter test ends a token at either kind.
  for (unsigned char c : {' ', '\n', '\r', '\t', '\f', '\0'}) t[c] |= kSpace | kDelim;
  for (unsigned char c : {'(', ')', '<', '>', '[', ']', '{', '}', '/', '%'}) t[c] |= kDelim;
  for (unsigned char c : {'(', '%', '/'}) t[c] |= kStop;  // where something other than a copy begins
  for (unsigned char c : {'(', ')', '\\'}) t[c] |= kInString;
  return t;
}();

bool is(char c, unsigned char cls) { return kSyntax[static_cast<unsigned char>(c)] & cls; }

bool pdfSpace(char c) { return is(c, kSpace); }
bool pdfDelimiter(char c) { return is(c, kDelim); }

// The next regular token from `at` on, after white space ("12", "R",
// "/Name" with its slash); empty at a delimiter or the end.
std::string_view token(std::string_view s, std::size_t& at) {
  while (at < s.size() && pdfSpace(s[at])) ++at;
  const std::size_t start = at;
  // The slash is itself a delimiter: unless it is stepped over first, the loop below would stop on
  // it and a name would come back empty.
  if (at < s.size() && s[at] == '/') ++at;
  while (at < s.size() && !pdfDelimiter(s[at])) ++at;
  return s.substr(start, at - start);
}

// The position just after the whole name `name` in `s`, or npos:
// "/TOVIKREGX" is not "/TOVIKREG".
std::size_t afterName(std::string_view s, std::string_view name) {
  // A hit that runs on into a longer name, as "/Type" does in "/Type1", is passed over and the
  // search resumes one character later.
  for (std::size_t at = s.find(name); at != std::string_view::npos; at = s.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    if (end == s.size() || pdfDelimiter(s[end])) return end;
  }
  return std::string_view::npos;
}

// The object that `key` refers to in a resource text ("/TOVIKREG 75 0 R"),
// or 0.
long fontReference(std::string_view resources, std::string_view key) {
  std::size_t at = afterName(resources, key);
  if (at == std::string_view::npos) return 0;
  long n = 0;
  // Each token call moves `at` on, so the number, the "0" and the "R" must be asked for in this
  // order. 0 can stand for "no reference" because objectNumber never accepts it.
  if (!objectNumber(token(resources, at), n)) return 0;
  if (token(resources, at) != "0" || token(resources, at) != "R") return 0;
  return n;
}

// The name after `key` in a dictionary body ("/BaseFont /Helvetica"), or
// empty.
std::string_view nameEntry(std::string_view body, std::string_view key) {
  std::size_t at = afterName(body, key);
  if (at == std::string_view::npos) return {};
  const std::string_view v = token(body, at);
  // A value that is not a name, such as the reference "12 0 R", counts as absent. The view
  // returned points into `body` and lives no longer than it.
  return v.starts_with('/') ? v : std::string_view{};
}

// Why a page's overlay font is unusable, or empty. The overlay writes
// accented letters as WinAnsi codes; a font without that encoding would
// show other glyphs in their place.
std::string overlayFontFault(const checkedBundle& b, std::size_t page, std::string_view key,
                             std::string_view baseFont) {
  // Object numbers start at 1 and the vector at 0, hence n - 1. A missing reference (0) or a
  // number beyond the bundle leaves `body` null and gets the first message. The encoding is tested
  // apart from the rest because its message tells the user what to do about it.
  const long n = fontReference(b.Pages[page].Resources, key);
  const std::string* body = n >= 1 && n <= static_cast<long>(b.Objects.size()) ? &b.Objects[n - 1] : nullptr;
  if (!body || nameEntry(*body, "/Type") != "/Font" || nameEntry(*body, "/Subtype") != "/Type1" ||
      nameEntry(*body, "/BaseFont") != baseFont)
    return "page " + std::to_string(page + 1) + " resources lack " + std::string(key) + ", a reference to a Type 1 " +
           std::string(baseFont.substr(1)) + " font with /Encoding /WinAnsiEncoding";
  if (nameEntry(*body, "/Encoding") != "/WinAnsiEncoding")
    return "page " + std::to_string(page + 1) + ": the " + std::string(key) +
           " font has no /Encoding /WinAnsiEncoding; compile the form again with bundle_compiler";
  return {};
}

void appendInt(std::string& out, long n) { out += std::to_string(n); }

void appendPadded(std::string& out, std::size_t n) {
  std::string digits = std::to_string(n);
  // Cross-reference offsets have a fixed width of ten digits: 1234 becomes "0000001234".
  if (digits.size() < 10) out.append(10 - digits.size(), '0');
  out += digits;
}

}  // namespace

std::string_view officialBundle() { return embeddedAsset("wh347_vector_bundle.json"); }

// Checks types only. A key that is absent or null leaves its field as vectorBundle made it, and
// unknown keys are ignored; counts, ranges and references are left to checkBundle.
Result<vectorBundle> readBundle(std::string_view json) {
  if (json.empty()) return err("official WH-347 form bundle is empty or missing");
  auto parsed = parseJSONObject(json);
  if (!parsed) return std::unexpected(parsed.error());
  const Record& root = *parsed;
  vectorBundle b;
  if (const Value* objs = root.if_contains("objects"); objs && !objs->is_null()) {
    if (!objs->is_object()) return err("form bundle: \"objects\" must be a record");
    for (const auto& kv : objs->get_object()) {
      if (!kv.value().is_string())
        return err("form bundle: object " + quote(kv.key()) + " must be Base64 text");
      // Still Base64 here: checkBundle decodes it once the object numbers are known to be good.
      b.Objects[std::string(kv.key())] = text(kv.value());
    }
  }
  if (const Value* m = root.if_contains("max_id"); m && !m->is_null()) {
    if (!integerOf(*m, b.MaxID)) return err("form bundle: \"max_id\" must be an integer");
  }
  if (const Value* pages = root.if_contains("pages"); pages && !pages->is_null()) {
    if (!pages->is_array()) return err("form bundle: \"pages\" must be a list");
    for (const Value& pv : pages->get_array()) {
      if (!pv.is_object()) return err("form bundle: each page must be a record");
      const Record& p = pv.get_object();
      vectorBundlePage page;
      if (const Value* r = p.if_contains("resources"); r && !r->is_null()) {
        if (!r->is_string()) return err("form bundle: page \"resources\" must be text");
        page.Resources = text(*r);
      }
      if (const Value* c = p.if_contains("contents"); c && !c->is_null()) {
        if (!c->is_array()) return err("form bundle: page \"contents\" must be a list");
        for (const Value& n : c->get_array()) {
          long id = 0;
          if (!integerOf(n, id)) return err("form bundle: page \"contents\" must hold integers");
          page.Contents.push_back(id);
        }
      }
      if (const Value* g = p.if_contains("group"); g && !g->is_null()) {
        if (!g->is_string()) return err("form bundle: page \"group\" must be text");
        page.Group = text(*g);
      }
      b.Pages.push_back(std::move(page));
    }
  }
  return b;
}

// The order of the checks matters: the numbers are proved to be 1..M before anything is sized or
// indexed by them, and the objects are decoded before the fonts are looked up in them.
Result<checkedBundle> checkBundle(std::string_view json) {
  auto read = readBundle(json);
  if (!read) return std::unexpected(read.error());
  vectorBundle& b = *read;
  if (b.Pages.size() != 2) return err("official WH-347 must contain exactly two original pages");
  const long M = b.MaxID;
  if (M < 1 || M > kMaxObjectNumber) return err("form bundle: \"max_id\" out of range");

  // The numbers first, and whether they cover 1..M: a file of a few bytes
  // may claim any max_id, so nothing is sized by it before this.
  std::vector<long> numbers;
  numbers.reserve(b.Objects.size());
  for (const auto& kv : b.Objects) {
    long n = 0;
    if (!objectNumber(kv.first, n)) return err("invalid PDF object number " + quote(kv.first));
    if (n > M) return err("PDF object number " + kv.first + " is above max_id " + std::to_string(M));
    numbers.push_back(n);
  }
  // The keys are distinct canonical numbers, so they cover 1..M exactly
  // when there are M of them.
  std::sort(numbers.begin(), numbers.end());
  // With 1, 2, 4 and max_id 4, index 2 holds 4 instead of 3, so object 3 is reported. With 1, 2
  // and max_id 3 this loop finds no gap, and the count below it reports object 3.
  for (std::size_t i = 0; i < numbers.size(); ++i)
    if (numbers[i] != static_cast<long>(i) + 1) return err("missing PDF object " + std::to_string(i + 1));
  if (static_cast<long>(numbers.size()) != M) return err("missing PDF object " + std::to_string(numbers.size() + 1));

  checkedBundle out;
  // M now equals the number of entries read, so this size is bounded by the input itself.
  out.Objects.resize(static_cast<std::size_t>(M));
  for (auto& [key, body] : b.Objects) {
    long n = 0;
    objectNumber(key, n);  // checked above
    auto bytes = decodeBase64(body);
    if (!bytes) return err("PDF object " + key + ": " + bytes.error().message);
    // Placed by number, so the order in which the map yields its keys does not matter.
    out.Objects[static_cast<std::size_t>(n - 1)] = std::move(*bytes);
    // The swap gives the buffer back at once, where clear() may keep it, so the encoded and
    // decoded forms are not both held in full.
    std::string().swap(body);  // its Base64 text is done with
  }
  // assembleOfficialPDF writes these numbers as references without looking at them again.
  for (const vectorBundlePage& bp : b.Pages)
    for (long c : bp.Contents)
      if (c < 1 || c > M)
        return err("form bundle page content " + std::to_string(c) + " is not a bundle object");
  // Must come before the font check, which reads the pages from `out`.
  out.Pages = std::move(b.Pages);
  for (std::size_t p = 0; p < 2; ++p)
    for (auto [key, base] : {std::pair{"/TOVIKREG", "/Helvetica"}, std::pair{"/TOVIKBOLD", "/Helvetica-Bold"}})
      if (std::string why = overlayFontFault(out, p, key, base); !why.empty()) return err(why);
  return out;
}

// Copies the commands piece by piece, every branch moving i forward by at least one. "/F1 9 Tf"
// becomes "/TOVIKREG 9 Tf", while "(/F1 9 Tf) Tj" and "/F10 9 Tf" stay as they are.
std::string renameFontOperands(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '(') {
      // A literal string: copied untouched, with its escapes and nesting.
      std::size_t j = i + 1;
      // Parentheses may nest unescaped inside a string, so only the one that brings the depth back
      // to 0 ends it.
      int depth = 1;
      while (j < s.size() && depth > 0) {
        if (!is(s[j], kInString)) ++j;
        else if (s[j] == '\\') j += 2;
        else {
          if (s[j] == '(') ++depth;
          else --depth;
          ++j;
        }
      }
      // An escape skips two bytes, so a backslash at the very end puts j one past the text. A
      // string that is never closed is copied to the end.
      j = std::min(j, s.size());
      out.append(s.substr(i, j - i));
      i = j;
    } else if (c == '%') {
      // The comment ends before its line break, which the last branch then copies. Without a line
      // break, npos is cut to the end of the text.
      const std::size_t j = std::min(s.find_first_of("\r\n", i), s.size());
      out.append(s.substr(i, j - i));
      i = j;
    } else if (c == '/') {
      std::size_t j = i + 1;
      while (j < s.size() && !pdfDelimiter(s[j])) ++j;
      const std::string_view name = s.substr(i, j - i);
      // The operand counts only when a number and "Tf" follow it.
      std::size_t k = j;
      while (k < s.size() && pdfSpace(s[k])) ++k;
      const std::size_t numStart = k;
      while (k < s.size() && (std::isdigit(static_cast<unsigned char>(s[k])) || s[k] == '.' || s[k] == '-' || s[k] == '+')) ++k;
      const bool number = k > numStart;
      const std::size_t numEnd = k;
      while (k < s.size() && pdfSpace(s[k])) ++k;
      // White space is required between the number and "Tf", so "/F1 9Tf" is left alone, and "Tf"
      // must be a whole token.
      const bool tf = number && k > numEnd && s.substr(k, 2) == "Tf" && (k + 2 == s.size() || pdfDelimiter(s[k + 2]));
      if (tf && name == "/F1") out += "/TOVIKREG";
      else if (tf && name == "/F2") out += "/TOVIKBOLD";
      else out.append(name);
      // k only looked ahead: the number and "Tf" are copied by the next pass.
      i = j;
    } else {
      // Up to the next string, comment or name, in one piece.
      std::size_t j = i + 1;
      while (j < s.size() && !is(s[j], kStop)) ++j;
      out.append(s.substr(i, j - i));
      i = j;
    }
  }
  return out;
}

Result<std::string> assembleOfficialPDF(const std::vector<vectorOutputPage>& pages, std::string_view bundleJSON) {
  auto checked = checkBundle(bundleJSON);
  if (!checked) return std::unexpected(checked.error());
  const checkedBundle& b = *checked;
  const std::vector<std::string>& objects = b.Objects;
  const long M = static_cast<long>(objects.size());

  const long N = static_cast<long>(pages.size());
  // Numbers go on from the bundle's own. With M = 80 and two pages, the tree is 81, the first
  // page's content 82 and page object 83, the second's 84 and 85, and the catalog 86.
  const long treeID = M + 1;
  const long catalogID = M + 2 + 2 * N;
  std::vector<std::string> added;  // M+2 .. M+1+2N
  added.reserve(2 * pages.size());
  std::string kids;
  for (long i = 0; i < N; ++i) {
    const vectorOutputPage& page = pages[i];
    if (page.background < 0 || page.background > 2) return err("invalid official form background");
    const long c = M + 2 + 2 * i;
    const long g = M + 3 + 2 * i;
    // Content first, page object second: the loop that writes the file finds them in `added` by
    // position, so this order must agree with c and g.
    added.push_back(compressedContent(renameFontOperands(page.commands)));
    // Background 0 draws no form but still takes the first bundle page's resources, where the
    // overlay fonts are.
    const vectorBundlePage& bp = b.Pages[page.background == 2 ? 1 : 0];
    std::string contents;
    std::string group;
    if (page.background != 0) {
      // The form's streams are listed before the page's own, because a PDF viewer paints them in
      // order and the overlay must end up on top.
      for (long id : bp.Contents) {
        appendInt(contents, id);
        contents += " 0 R ";
      }
      if (!bp.Group.empty()) group = " /Group " + bp.Group;
    }
    std::string obj = "<< /Type /Page /Parent ";
    appendInt(obj, treeID);
    obj += " 0 R /MediaBox [0 0 792 612] /Resources " + bp.Resources + " /Contents [" + contents;
    appendInt(obj, c);
    obj += " 0 R]" + group + " >>";
    added.push_back(std::move(obj));
    if (i) kids += ' ';
    appendInt(kids, g);
    kids += " 0 R";
  }
  const std::string tree = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(N) + " >>";
  const std::string catalog = "<< /Type /Catalog /Pages " + std::to_string(treeID) + " 0 R >>";

  // An estimate to spare reallocations: 20 bytes for each cross-reference entry, and 32 for the
  // lines around each object. A low one would cost only time.
  std::size_t total = 1024 + tree.size() + catalog.size() + 20 * static_cast<std::size_t>(catalogID);
  for (const auto& o : objects) total += o.size() + 32;
  for (const auto& o : added) total += o.size() + 32;
  std::string out;
  out.reserve(total);
  // The four bytes above 127 in the comment line tell programs that handle the file that it is
  // binary.
  out += "%PDF-1.6\n%\xE2\xE3\xCF\xD3\n";
  // One entry more than there are objects, so that an object number indexes it directly; entry 0
  // stays unused.
  std::vector<std::size_t> offsets(static_cast<std::size_t>(catalogID) + 1, 0);
  for (long n = 1; n <= catalogID; ++n) {
    const std::string* body;
    if (n <= M) {
      body = &objects[n - 1];
    } else if (n == treeID) {
      body = &tree;
    } else if (n == catalogID) {
      body = &catalog;
    } else {
      // Object M + 2 is added[0], since the page tree takes M + 1.
      body = &added[n - M - 2];
    }
    // Taken before the object's number is written, as the table must point at the first digit of
    // "n 0 obj".
    offsets[n] = out.size();
    appendInt(out, n);
    out += " 0 obj\n";
    out += *body;
    out += "\nendobj\n";
  }
  const std::size_t xref = out.size();
  // Entry 0 is the head of the free list, which the format requires. The space before each line
  // break makes an entry exactly 20 bytes, the size readers use to jump to one.
  out += "xref\n0 " + std::to_string(catalogID + 1) + "\n0000000000 65535 f \n";
  for (long n = 1; n <= catalogID; ++n) {
    appendPadded(out, offsets[n]);
    out += " 00000 n \n";
  }
  // /Size is the highest object number plus one, counting entry 0; startxref gives the byte where
  // "xref" begins.
  out += "trailer\n<< /Root " + std::to_string(catalogID) + " 0 R /Size " + std::to_string(catalogID + 1) +
         " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

}  // namespace ww
