// bundle_compiler: turns a two-page WH-347 PDF into the form bundle the
// program prints over (assets/wh347_vector_bundle.json, or the copy a user
// puts in the data folder).
//
//   bundle_compiler IN.pdf OUT.json [--description TEXT]
//   bundle_compiler --check BUNDLE.json
//
// Every object reachable from the document's trailer is renumbered 1..M in
// a fixed walk order and written as a plain body (stream dictionaries carry
// the exact /Length of their raw data); two Type 1 fonts, Helvetica and
// Helvetica-Bold with /Encoding /WinAnsiEncoding (the codes the overlay
// writes accented letters in), are added per page and listed in the page's
// /Font resources as /TOVIKREG and /TOVIKBOLD, the names the overlay draws
// with.
// The result reads back through qpdf without a single warning and passes
// the program's own bundle check, or nothing is written. The same input
// always gives the same bytes. --check holds an existing bundle to the
// program's check and then to the same qpdf read-back.
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "wh347/bundle.h"

namespace {

struct Refusal {
  std::string message;
};

struct PageRecord {
  std::string resources;
  std::vector<int> contents;
  std::string group;
};

struct Bundle {
  std::vector<std::string> bodies;  // object n is bodies[n - 1]
  PageRecord pages[2];
  int root = 0;
};

// ---- renumbering ----------------------------------------------------------

class Numbering {
 public:
  // Numbers every indirect object reachable from h, depth first, keys of a
  // dictionary in sorted order.
  void walk(QPDFObjectHandle h) {
    std::vector<QPDFObjectHandle> stack{h};
    while (!stack.empty()) {
      QPDFObjectHandle o = stack.back();
      stack.pop_back();
      if (o.isIndirect()) {
        if (o.isNull() || number_.contains(o.getObjGen())) continue;
        number_[o.getObjGen()] = static_cast<int>(order_.size()) + 1;
        order_.push_back(o);
      }
      std::vector<QPDFObjectHandle> children;
      if (o.isArray()) {
        for (int i = 0; i < o.getArrayNItems(); ++i) children.push_back(o.getArrayItem(i));
      } else if (o.isDictionary() || o.isStream()) {
        QPDFObjectHandle dict = o.isStream() ? o.getDict() : o;
        // A stream's /Length is rewritten as a number, so an indirect
        // length object is left behind.
        for (const auto& k : dict.getKeys())
          if (!(o.isStream() && k == "/Length")) children.push_back(dict.getKey(k));
      }
      // Pushed in reverse so that the first child is numbered first.
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
  }

  int of(QPDFObjectHandle h) const { return number_.at(h.getObjGen()); }
  const std::vector<QPDFObjectHandle>& order() const { return order_; }

 private:
  std::map<QPDFObjGen, int> number_;
  std::vector<QPDFObjectHandle> order_;
};

std::string name(const std::string& n) { return QPDFObjectHandle::newName(n).unparse(); }

// A value in PDF syntax with references under the new numbers. A
// reference to a missing or null object is written as null, which means
// the same.
std::string value(QPDFObjectHandle h, const Numbering& num, bool top = false) {
  if (h.isIndirect() && !top) {
    if (h.isNull()) return "null";
    return std::to_string(num.of(h)) + " 0 R";
  }
  if (h.isArray()) {
    std::string s = "[";
    for (int i = 0; i < h.getArrayNItems(); ++i) s += (i ? " " : "") + value(h.getArrayItem(i), num);
    return s + "]";
  }
  if (h.isDictionary()) {
    std::string s = "<<";
    for (const auto& k : h.getKeys()) s += " " + name(k) + " " + value(h.getKey(k), num);
    return s + " >>";
  }
  if (h.isStream()) throw Refusal{"a stream is used as a direct value"};
  if (h.isOperator() || h.isInlineImage()) throw Refusal{"a content operator appears outside a content stream"};
  return h.unparseResolved();
}

std::string body(QPDFObjectHandle h, const Numbering& num) {
  if (!h.isStream()) return value(h, num, true);
  QPDFObjectHandle dict = h.getDict();
  if (dict.hasKey("/F"))
    throw Refusal{"object " + std::to_string(num.of(h)) +
                  " is a stream whose data lies in an external file and cannot be written as a plain body"};
  std::shared_ptr<Buffer> raw;
  try {
    raw = h.getRawStreamData();
  } catch (const std::exception& e) {
    throw Refusal{"the data of stream object " + std::to_string(num.of(h)) + " cannot be read: " + e.what()};
  }
  const auto* data = reinterpret_cast<const char*>(raw->getBuffer());
  std::string s = "<<";
  for (const auto& k : dict.getKeys()) {
    if (k == "/Length") continue;
    s += " " + name(k) + " " + value(dict.getKey(k), num);
  }
  s += " /Length " + std::to_string(raw->getSize()) + " >>\nstream\n";
  s.append(data, raw->getSize());
  return s + "\nendstream";
}

// The page's resource dictionary, one top-level entry per line, with the
// two overlay fonts added to its /Font dictionary.
std::string resources(QPDFObjectHandle page, const Numbering& num, int reg, int bold) {
  QPDFObjectHandle res = page.getKey("/Resources");
  std::map<std::string, std::string> entries;
  if (res.isDictionary())
    for (const auto& k : res.getKeys()) entries[k] = value(res.getKey(k), num);
  else if (!res.isNull())
    throw Refusal{"a page's /Resources is not a dictionary"};
  std::map<std::string, std::string> fonts;
  QPDFObjectHandle f = res.isDictionary() ? res.getKey("/Font") : QPDFObjectHandle::newNull();
  if (f.isDictionary())
    for (const auto& k : f.getKeys()) fonts[k] = value(f.getKey(k), num);
  else if (!f.isNull())
    throw Refusal{"a page's /Font resources are not a dictionary"};
  fonts["/TOVIKREG"] = std::to_string(reg) + " 0 R";
  fonts["/TOVIKBOLD"] = std::to_string(bold) + " 0 R";
  std::string fontText = "<<";
  for (const auto& [k, v] : fonts) fontText += " " + name(k) + " " + v;
  entries["/Font"] = fontText + " >>";
  std::string s = "<<\n";
  for (const auto& [k, v] : entries) s += name(k) + " " + v + "\n";
  return s + ">>";
}

Bundle compile(QPDF& pdf) {
  if (pdf.isEncrypted())
    std::cerr << "bundle_compiler: note: the input is encrypted; its objects are written decrypted\n";
  pdf.pushInheritedAttributesToPage();
  const std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
  if (pages.size() != 2)
    throw Refusal{"the PDF has " + std::to_string(pages.size()) + " page" + (pages.size() == 1 ? "" : "s") +
                  "; a WH-347 bundle needs exactly two"};
  // The program prints on 792 x 612 pages with no rotation; a page of
  // another shape or turned would put every value in the wrong place.
  for (std::size_t p = 0; p < 2; ++p) {
    const std::string page = "page " + std::to_string(p + 1);
    QPDFObjectHandle pg = pages[p];
    QPDFObjectHandle box = pg.getKey("/MediaBox");
    const double want[4] = {0, 0, 792, 612};
    bool ok = box.isArray() && box.getArrayNItems() == 4;
    for (int i = 0; ok && i < 4; ++i) {
      QPDFObjectHandle v = box.getArrayItem(i);
      ok = v.isNumber() && std::abs(v.getNumericValue() - want[i]) < 0.01;
    }
    if (!ok)
      throw Refusal{page + " is not a 792 x 612 point (US Letter landscape) page with its origin at 0 0: /MediaBox " +
                    box.unparseResolved()};
    QPDFObjectHandle rotate = pg.getKey("/Rotate");
    if (rotate.isInteger() && rotate.getIntValue() % 360 != 0)
      throw Refusal{page + " is rotated (/Rotate " + rotate.unparse() + "); save it without rotation first"};
  }
  QPDFObjectHandle trailer = pdf.getTrailer();
  Numbering num;
  for (const char* k : {"/Info", "/Root"}) num.walk(trailer.getKey(k));
  if (!trailer.getKey("/Root").isIndirect()) throw Refusal{"the document has no catalog"};

  Bundle b;
  for (QPDFObjectHandle o : num.order()) b.bodies.push_back(body(o, num));
  b.root = num.of(trailer.getKey("/Root"));
  for (int p = 0; p < 2; ++p) {
    QPDFObjectHandle page = pages[static_cast<std::size_t>(p)];
    const int reg = static_cast<int>(b.bodies.size()) + 1;
    b.bodies.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    b.bodies.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    PageRecord& r = b.pages[p];
    r.resources = resources(page, num, reg, reg + 1);
    QPDFObjectHandle contents = page.getKey("/Contents");
    std::vector<QPDFObjectHandle> streams;
    if (contents.isArray()) {
      for (int i = 0; i < contents.getArrayNItems(); ++i) streams.push_back(contents.getArrayItem(i));
    } else if (!contents.isNull()) {
      streams.push_back(contents);
    }
    for (QPDFObjectHandle s : streams) {
      if (s.isNull()) continue;
      if (!s.isIndirect() || !s.isStream()) throw Refusal{"a page's /Contents holds something other than streams"};
      r.contents.push_back(num.of(s));
    }
    QPDFObjectHandle group = page.getKey("/Group");
    if (!group.isNull()) r.group = value(group, num);
  }
  return b;
}

// ---- read-back check --------------------------------------------------------

// Writes the objects into a small PDF (with the resource and group texts as
// extra objects) and reads it back with qpdf: every body must parse on its
// own without a warning, each stream exactly as long as its /Length says,
// and each page's /TOVIKREG and /TOVIKBOLD must name Type 1 Helvetica and
// Helvetica-Bold font objects with /Encoding /WinAnsiEncoding.
void verify(const Bundle& b) {
  const int m = static_cast<int>(b.bodies.size());
  std::vector<std::string> objs = b.bodies;
  // Each text stands inside an array, since a bare reference is not an
  // object body.
  int extra[2][2] = {{0, 0}, {0, 0}};
  for (int p = 0; p < 2; ++p) {
    objs.push_back("[" + b.pages[p].resources + "]");
    extra[p][0] = static_cast<int>(objs.size());
    if (!b.pages[p].group.empty()) {
      objs.push_back("[" + b.pages[p].group + "]");
      extra[p][1] = static_cast<int>(objs.size());
    }
  }
  objs.push_back("<< /Type /Catalog >>");
  const int root = b.root > 0 ? b.root : static_cast<int>(objs.size());
  std::string file = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objs.size(); ++i) {
    offsets.push_back(file.size());
    file += std::to_string(i + 1) + " 0 obj\n" + objs[i] + "\nendobj\n";
  }
  const std::size_t xref = file.size();
  file += "xref\n0 " + std::to_string(objs.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t off : offsets) {
    char line[21];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
    file += line;
  }
  file += "trailer\n<< /Root " + std::to_string(root) + " 0 R /Size " + std::to_string(objs.size() + 1) +
          " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";

  if (const char* dump = std::getenv("BUNDLE_COMPILER_DUMP")) std::ofstream(dump, std::ios::binary) << file;
  QPDF check;
  check.setSuppressWarnings(true);
  auto warned = [&](const std::string& what) {
    if (check.anyWarnings()) throw Refusal{what + ": " + check.getWarnings().front().what()};
  };
  try {
    check.processMemoryFile("bundle objects", file.data(), file.size());
    warned("the objects do not read back as a PDF");
    for (int n = 1; n <= m; ++n) {
      QPDFObjectHandle o = check.getObjectByID(n, 0);
      o.isNull();  // resolves the object
      const std::string what = "object " + std::to_string(n) + " is not a plain body with a correct /Length";
      warned(what);
      if (!o.isStream()) continue;
      auto raw = o.getRawStreamData();
      warned(what);
      const std::string& whole = b.bodies[static_cast<std::size_t>(n - 1)];
      const std::size_t at = whole.find(">>\nstream\n");
      if (at == std::string::npos) continue;
      const std::size_t from = at + 10;
      if (whole.size() < from + 10 || raw->getSize() != whole.size() - from - 10 ||
          whole.compare(from, raw->getSize(), reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize()) != 0)
        throw Refusal{what};
    }
    for (int p = 0; p < 2; ++p) {
      const std::string page = "page " + std::to_string(p + 1);
      QPDFObjectHandle res = check.getObjectByID(extra[p][0], 0);
      warned(page + " resources do not parse");
      if (!(res.isArray() && res.getArrayNItems() == 1 && res.getArrayItem(0).isDictionary()))
        throw Refusal{page + " resources are not one dictionary"};
      QPDFObjectHandle fonts = res.getArrayItem(0).getKey("/Font");
      for (auto [key, base] : {std::pair{"/TOVIKREG", "/Helvetica"}, std::pair{"/TOVIKBOLD", "/Helvetica-Bold"}}) {
        QPDFObjectHandle f = fonts.isDictionary() ? fonts.getKey(key) : QPDFObjectHandle::newNull();
        const bool ok = f.isIndirect() && f.getObjectID() <= m && f.isDictionary() &&
                        f.getKey("/Type").isNameAndEquals("/Font") && f.getKey("/Subtype").isNameAndEquals("/Type1") &&
                        f.getKey("/BaseFont").isNameAndEquals(base) &&
                        f.getKey("/Encoding").isNameAndEquals("/WinAnsiEncoding");
        if (!ok)
          throw Refusal{page + " resources lack " + std::string(key) + ", a reference to a Type 1 " +
                        std::string(base).substr(1) + " font with /Encoding /WinAnsiEncoding"};
      }
      for (int c : b.pages[p].contents)
        if (c < 1 || c > m || !check.getObjectByID(c, 0).isStream())
          throw Refusal{page + " content " + std::to_string(c) + " is not a stream object of the bundle"};
      if (extra[p][1]) {
        QPDFObjectHandle g = check.getObjectByID(extra[p][1], 0);
        warned(page + " group does not parse");
        if (!(g.isArray() && g.getArrayNItems() == 1 && g.getArrayItem(0).isDictionary()))
          throw Refusal{page + " group is not a dictionary"};
      }
    }
  } catch (const QPDFExc& e) {
    throw Refusal{std::string("the objects do not read back: ") + e.what()};
  }
}

// ---- output -------------------------------------------------------------------

std::string base64(const std::string& in) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    const unsigned v = static_cast<unsigned char>(in[i]) << 16 | static_cast<unsigned char>(in[i + 1]) << 8 |
                       static_cast<unsigned char>(in[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += abc[(v >> s) & 63];
  }
  if (i < in.size()) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    out += abc[(v >> 18) & 63];
    out += abc[(v >> 12) & 63];
    out += i + 1 < in.size() ? abc[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string jsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char u[7];
          std::snprintf(u, sizeof u, "\\u%04x", c);
          out += u;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string json(const Bundle& b, const std::string& description) {
  std::string s = "{\n\"description\": " + jsonString(description) + ",\n";
  s += "\"max_id\": " + std::to_string(b.bodies.size()) + ",\n\"pages\": [\n";
  for (int p = 0; p < 2; ++p) {
    const PageRecord& r = b.pages[p];
    s += "{\"resources\": " + jsonString(r.resources) + ",\n \"contents\": [";
    for (std::size_t i = 0; i < r.contents.size(); ++i) s += (i ? ", " : "") + std::to_string(r.contents[i]);
    s += "],\n \"group\": " + jsonString(r.group) + "}" + (p == 0 ? ",\n" : "\n");
  }
  s += "],\n\"objects\": {\n";
  for (std::size_t i = 0; i < b.bodies.size(); ++i)
    s += "\"" + std::to_string(i + 1) + "\": \"" + base64(b.bodies[i]) + "\"" +
         (i + 1 < b.bodies.size() ? ",\n" : "\n");
  return s + "}\n}\n";
}

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Reads a bundle file under the program's own rules (checkBundle), so that
// the check passes exactly the files the program takes, then into the form
// the read-back check works on.
Bundle readBundle(const std::string& text) {
  auto checked = ww::checkBundle(text);
  if (!checked) throw Refusal{checked.error().message};
  Bundle b;
  b.bodies = std::move(checked->Objects);
  for (int p = 0; p < 2; ++p) {
    const ww::vectorBundlePage& from = checked->Pages[static_cast<std::size_t>(p)];
    PageRecord& r = b.pages[p];
    r.resources = from.Resources;
    r.group = from.Group;
    for (long c : from.Contents) r.contents.push_back(static_cast<int>(c));
  }
  return b;
}

int usage() {
  std::cerr << "usage: bundle_compiler IN.pdf OUT.json [--description TEXT]\n"
               "       bundle_compiler --check BUNDLE.json\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  std::optional<std::string> description;
  bool checkOnly = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--check") {
      checkOnly = true;
    } else if (a == "--description") {
      if (i + 1 >= argc) return usage();
      description = argv[++i];
    } else if (a.starts_with("--")) {
      return usage();
    } else {
      files.push_back(a);
    }
  }
  if (checkOnly) {
    if (files.size() != 1 || description) return usage();
    try {
      auto text = readFile(files[0]);
      if (!text) throw Refusal{"cannot be read"};
      Bundle b = readBundle(*text);
      verify(b);
      std::cout << files[0] << ": a valid form bundle of " << b.bodies.size() << " objects; page 1 has "
                << b.pages[0].contents.size() << " content streams" << (b.pages[0].group.empty() ? "" : " and a group")
                << ", page 2 has " << b.pages[1].contents.size() << (b.pages[1].group.empty() ? "" : " and a group")
                << "\n";
      return 0;
    } catch (const Refusal& r) {
      std::cerr << "bundle_compiler: " << files[0] << ": " << r.message << "\n";
    } catch (const std::exception& e) {
      std::cerr << "bundle_compiler: " << files[0] << ": " << e.what() << "\n";
    }
    return 1;
  }
  if (files.size() != 2) return usage();
  const std::string& in = files[0];
  const std::string& out = files[1];
  const std::string shown = std::filesystem::path(in).filename().string();
  if (!description)
    description = "WH-347 form pages compiled by bundle_compiler from " + shown + ".";

  std::string text;
  try {
    auto bytes = readFile(in);
    if (!bytes) throw Refusal{"cannot be read"};
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile(shown.c_str(), bytes->data(), bytes->size());
    Bundle b = compile(pdf);
    for (const auto& w : pdf.getWarnings()) std::cerr << "bundle_compiler: warning: " << w.what() << "\n";
    verify(b);
    text = json(b, *description);
    readBundle(text);
  } catch (const Refusal& r) {
    std::cerr << "bundle_compiler: " << in << ": " << r.message << "; no bundle written\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "bundle_compiler: " << in << ": not a readable PDF: " << e.what() << "; no bundle written\n";
    return 1;
  }
  std::ofstream f(out, std::ios::binary | std::ios::trunc);
  f << text;
  if (!f.flush()) {
    std::cerr << "bundle_compiler: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}
