/*
 * Walks an XML document with a cursor and hands back one token per call to next(), without
 * building a tree. The first call checks the encoding of the whole input, so later steps can work
 * byte by byte. After that the byte at the cursor picks the path: text and CDATA are decoded into
 * a buffer, comments and declarations are skipped, and tags go to startTag() or endTag(). Those
 * two share a stack of open names, which enforces matching tags, a single root and the depth
 * limit.
 */
#include "xlsx/xml.h"

#include <algorithm>

namespace ww::xml {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool nameStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}
bool nameChar(unsigned char c) {
  return nameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// A code point that XML 1.0 allows in a document.
bool xmlChar(std::uint32_t cp) {
  // The gaps leave out the surrogates 0xD800 to 0xDFFF and the values 0xFFFE and 0xFFFF. Numeric
  // references are tested here too, so &#0; cannot bring in what raw text may not hold.
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
         (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// Position of the first byte that is not valid UTF-8 or not an XML
// character, or npos.
std::size_t firstBadChar(std::string_view s, std::string& why) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    unsigned char c = p[i];
    if (c < 0x80) {
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
        why = "illegal character code " + std::to_string(c);
        return i;
      }
      ++i;
      continue;
    }
    std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (len == 0 || c > 0xF4 || n - i < len) {
      why = "invalid UTF-8";
      return i;
    }
    // Keeps the payload bits of the lead byte: 5, 4 or 3 for lengths 2, 3 and 4. For C2 A9 this is
    // 2, and the loop makes it 2 << 6 | 0x29 = 0xA9.
    std::uint32_t cp = c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) {
        why = "invalid UTF-8";
        return i;
      }
      cp = cp << 6 | (p[i + k] & 0x3F);
    }
    // Smallest code point that needs a sequence of the given length. C0 80 decodes to 0, below
    // 0x80, so this overlong form is refused instead of passing as a second spelling of NUL.
    static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || !xmlChar(cp)) {
      why = cp < kMin[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF ? "invalid UTF-8"
                                                                               : "illegal character code";
      return i;
    }
    i += len;
  }
  return std::string_view::npos;
}

void appendUTF8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The part of a qualified name after its prefix.
std::string_view localName(std::string_view q) {
  // x:row gives row. A name with nothing before or after its first colon, such as :row or x:,
  // comes back whole, so a non-empty name never turns into an empty one.
  std::size_t colon = q.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == q.size()) return q;
  return q.substr(colon + 1);
}

bool equalsFold(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
         });
}

// Line end handling: CR LF and a lone CR become LF.
void appendText(std::string& out, std::string_view raw) {
  // Meant for literal text: a CR written as &#13; is appended by decodeInto() directly and so
  // survives.
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r') {
      out += '\n';
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    } else {
      out += raw[i];
    }
  }
}

}  // namespace

Reader::Reader(std::string_view doc) : doc_(doc) {}

Error Reader::fail(std::size_t at, std::string_view what) const {
  at = std::min(at, doc_.size());
  auto line = 1 + std::count(doc_.begin(), doc_.begin() + static_cast<std::ptrdiff_t>(at), '\n');
  return Error{"XML syntax error on line " + std::to_string(line) + ": " + std::string(what)};
}

std::string_view Reader::readName() {
  std::size_t start = pos_;
  if (pos_ >= doc_.size() || !nameStart(static_cast<unsigned char>(doc_[pos_]))) return {};
  ++pos_;
  while (pos_ < doc_.size() && nameChar(static_cast<unsigned char>(doc_[pos_]))) ++pos_;
  return doc_.substr(start, pos_ - start);
}

// Decodes references and line ends of `raw` into `out`; false with the
// offset and reason of a bad reference.
bool Reader::decodeInto(std::string_view raw, std::string& out, std::size_t& badAt, std::string& why) const {
  // Appends, so callers pass an empty string. On failure badAt counts from the start of raw, and
  // callers add raw's own position to get a document offset.
  std::size_t i = 0;
  while (i < raw.size()) {
    std::size_t amp = raw.find('&', i);
    if (amp == std::string_view::npos) {
      appendText(out, raw.substr(i));
      return true;
    }
    appendText(out, raw.substr(i, amp - i));
    std::size_t semi = raw.find(';', amp + 1);
    std::string_view ref = semi == std::string_view::npos ? raw.substr(amp + 1) : raw.substr(amp + 1, semi - amp - 1);
    badAt = amp;
    if (semi == std::string_view::npos || ref.empty()) {
      why = "invalid character entity &" + firstCodePoints(ref, 16) + " (no semicolon)";
      return false;
    }
    if (ref[0] == '#') {
      bool hex = ref.size() > 1 && ref[1] == 'x';
      std::string_view digits = ref.substr(hex ? 2 : 1);
      std::uint32_t cp = 0;
      // Eight digits keep the value below 2^32 in both bases, so cp cannot wrap round to an
      // allowed character. &#x41; gives 4 * 16 + 1 = 65, the letter A.
      bool ok = !digits.empty() && digits.size() <= 8;
      for (char c : digits) {
        int d = c >= '0' && c <= '9' ? c - '0'
                : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                              : -1;
        if (d < 0) {
          ok = false;
          break;
        }
        cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
      }
      if (!ok || !xmlChar(cp)) {
        why = "invalid character entity &" + firstCodePoints(ref, 16) + ";";
        return false;
      }
      appendUTF8(out, cp);
    } else if (ref == "lt") {
      out += '<';
    } else if (ref == "gt") {
      out += '>';
    } else if (ref == "amp") {
      out += '&';
    } else if (ref == "apos") {
      out += '\'';
    } else if (ref == "quot") {
      out += '"';
    } else {
      why = "invalid character entity &" + firstCodePoints(ref, 32) + ";";
      return false;
    }
    // Goes on after the semicolon and never rescans the output, so &amp;lt; becomes the text &lt;
    // and not a bare less-than sign.
    i = semi + 1;
  }
  return true;
}

Result<Token> Reader::next() {
  // Runs ahead of the first token, so a bad byte near the end fails the document before the caller
  // has acted on any of it.
  if (!checked_) {
    checked_ = true;
    std::string why;
    if (std::size_t bad = firstBadChar(doc_, why); bad != std::string_view::npos)
      return std::unexpected(fail(bad, why));
    if (doc_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
  }
  // Second half of a self-closing element. Its Start left the name on the stack so that depth()
  // counted it; the End takes it off here without moving pos_.
  if (pendingEnd_) {
    pendingEnd_ = false;
    local_ = localName(open_.back());
    open_.pop_back();
    attrs_.clear();
    return Token::End;
  }
  for (;;) {
    if (pos_ >= doc_.size()) {
      if (!open_.empty()) return std::unexpected(fail(pos_, "unexpected EOF"));
      if (!rootSeen_) return std::unexpected(fail(pos_, "no root element"));
      return Token::EndOfDocument;
    }
    std::string_view rest = doc_.substr(pos_);
    if (rest[0] != '<') {
      std::size_t lt = doc_.find('<', pos_);
      if (lt == std::string_view::npos) lt = doc_.size();
      std::string_view raw = doc_.substr(pos_, lt - pos_);
      if (open_.empty()) {
        if (!std::all_of(raw.begin(), raw.end(), isSpace))
          return std::unexpected(fail(pos_, "text outside the root element"));
        pos_ = lt;
        continue;
      }
      // One run of character data can arrive as several Text tokens: a<![CDATA[b]]>c gives three,
      // and a comment splits it too. A caller that wants the whole value has to join them, because
      // the buffer is reused.
      text_.clear();
      std::size_t badAt = 0;
      std::string why;
      if (!decodeInto(raw, text_, badAt, why)) return std::unexpected(fail(pos_ + badAt, why));
      pos_ = lt;
      return Token::Text;
    }
    // Must come before the general <! case, where skipMarkup() would refuse it as unexpected
    // markup. References inside are left undecoded.
    if (rest.starts_with("<![CDATA[")) {
      if (open_.empty()) return std::unexpected(fail(pos_, "CDATA outside the root element"));
      std::size_t end = rest.find("]]>");
      if (end == std::string_view::npos) return std::unexpected(fail(pos_, "unterminated CDATA section"));
      text_.clear();
      appendText(text_, rest.substr(9, end - 9));
      pos_ += end + 3;
      return Token::Text;
    }
    if (rest.starts_with("<?") || rest.starts_with("<!")) {
      auto skipped = skipMarkup();
      if (!skipped) return std::unexpected(skipped.error());
      continue;
    }
    if (rest.starts_with("</")) return endTag();
    return startTag();
  }
}

Result<bool> Reader::skipMarkup() {
  const std::size_t at = pos_;
  std::string_view rest = doc_.substr(pos_);
  if (rest.starts_with("<?")) {
    // The search starts past the opening marker so that its question mark cannot also serve as the
    // closing one, as it would in <?>.
    std::size_t end = rest.find("?>", 2);
    if (end == std::string_view::npos) return std::unexpected(fail(at, "unterminated processing instruction"));
    pos_ += 2;
    std::string_view target = readName();
    if (target.empty()) return std::unexpected(fail(at, "expected target name after <?"));
    if (equalsFold(target, "xml")) {
      // The declaration must stand at the very start, after an optional byte order mark, and be in
      // lower case. A target such as xml-stylesheet is read whole by readName() and does not
      // match.
      std::size_t start = doc_.starts_with("\xEF\xBB\xBF") ? 3 : 0;
      if (at != start || target != "xml") return std::unexpected(fail(at, "misplaced XML declaration"));
      std::string_view decl = rest.substr(5, end - 5);
      // A missing encoding is fine because the bytes were already checked as UTF-8, of which
      // US-ASCII is a subset. Another label is refused even if the bytes pass, since they could
      // stand for other characters.
      if (std::size_t e = decl.find("encoding"); e != std::string_view::npos) {
        std::size_t q = decl.find_first_of("\"'", e);
        std::size_t q2 = q == std::string_view::npos ? q : decl.find(decl[q], q + 1);
        if (q2 == std::string_view::npos) return std::unexpected(fail(at, "malformed XML declaration"));
        std::string_view enc = decl.substr(q + 1, q2 - q - 1);
        if (!equalsFold(enc, "utf-8") && !equalsFold(enc, "us-ascii"))
          return std::unexpected(fail(at, "unsupported encoding " + firstCodePoints(enc, 40)));
      }
    }
    pos_ = at + end + 2;
    return true;
  }
  if (rest.starts_with("<!--")) {
    std::size_t end = rest.find("-->", 4);
    if (end == std::string_view::npos) return std::unexpected(fail(at, "unterminated comment"));
    pos_ += end + 3;
    return true;
  }
  if (rest.starts_with("<!DOCTYPE")) {
    // Skipped whole: declarations in it are never acted on, so no entity
    // can be defined, let alone expanded.
    if (rootSeen_) return std::unexpected(fail(at, "DOCTYPE after the root element"));
    pos_ += 9;
    // The closing > counts outside quotes, comments and brackets. In <!DOCTYPE a [<!ENTITY b
    // "]>">]> the quoted ]> is ignored, the next > falls inside the bracket, and the last one ends
    // the declaration.
    int brackets = 0;
    char quote = 0;
    while (pos_ < doc_.size()) {
      char c = doc_[pos_];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (doc_.substr(pos_).starts_with("<!--")) {
        // Skipped as a unit because an apostrophe in a comment would otherwise open a quote and
        // hide the real end.
        std::size_t end = doc_.find("-->", pos_ + 4);
        if (end == std::string_view::npos) break;
        pos_ = end + 3;
        continue;
      } else if (c == '[') {
        ++brackets;
      } else if (c == ']') {
        if (--brackets < 0) return std::unexpected(fail(pos_, "unbalanced ] in DOCTYPE"));
      } else if (c == '>' && brackets == 0) {
        ++pos_;
        return true;
      }
      ++pos_;
    }
    return std::unexpected(fail(at, "unterminated DOCTYPE"));
  }
  return std::unexpected(fail(at, "unexpected markup"));
}

Result<Token> Reader::startTag() {
  const std::size_t at = pos_;
  if (rootSeen_ && open_.empty()) return std::unexpected(fail(at, "content after the root element"));
  if (open_.size() >= kMaxDepth) return std::unexpected(fail(at, "elements nested too deeply"));
  ++pos_;
  std::string_view qname = readName();
  if (qname.empty()) return std::unexpected(fail(at, "expected element name after <"));
  attrs_.clear();
  bool selfClosing = false;
  for (;;) {
    // Remembers where white space began. If none was skipped and the tag does not end here, two
    // parts touch, as in a="1"b="2", which is an error.
    std::size_t ws = pos_;
    while (pos_ < doc_.size() && isSpace(doc_[pos_])) ++pos_;
    if (pos_ >= doc_.size()) return std::unexpected(fail(pos_, "unexpected EOF"));
    char c = doc_[pos_];
    if (c == '>') {
      ++pos_;
      break;
    }
    if (c == '/') {
      if (pos_ + 1 >= doc_.size() || doc_[pos_ + 1] != '>')
        return std::unexpected(fail(pos_, "expected /> in element"));
      pos_ += 2;
      selfClosing = true;
      break;
    }
    if (ws == pos_) return std::unexpected(fail(pos_, "expected white space before attribute"));
    if (attrs_.size() == kMaxAttributes) return std::unexpected(fail(pos_, "too many attributes in element"));
    std::string_view aname = readName();
    if (aname.empty()) return std::unexpected(fail(pos_, "expected attribute name in element"));
    while (pos_ < doc_.size() && isSpace(doc_[pos_])) ++pos_;
    if (pos_ >= doc_.size() || doc_[pos_] != '=')
      return std::unexpected(fail(pos_, "attribute name without = in element"));
    ++pos_;
    while (pos_ < doc_.size() && isSpace(doc_[pos_])) ++pos_;
    if (pos_ >= doc_.size() || (doc_[pos_] != '"' && doc_[pos_] != '\''))
      return std::unexpected(fail(pos_, "unquoted or missing attribute value in element"));
    char quote = doc_[pos_];
    std::size_t close = doc_.find(quote, pos_ + 1);
    if (close == std::string_view::npos) return std::unexpected(fail(pos_, "unexpected EOF"));
    std::string_view raw = doc_.substr(pos_ + 1, close - pos_ - 1);
    // Checked before decoding, so &lt; in a value stays legal while a literal one is reported at
    // its own position.
    if (std::size_t lt = raw.find('<'); lt != std::string_view::npos)
      return std::unexpected(fail(pos_ + 1 + lt, "unescaped < inside attribute value"));
    Attribute a{std::string(localName(aname)), {}};
    std::size_t badAt = 0;
    std::string why;
    if (!decodeInto(raw, a.value, badAt, why)) return std::unexpected(fail(pos_ + 1 + badAt, why));
    attrs_.push_back(std::move(a));
    pos_ = close + 1;
  }
  // The element is entered only after its whole tag has parsed. The stack holds the qualified name
  // for endTag() to compare, while callers see the local one.
  rootSeen_ = true;
  open_.push_back(qname);
  local_ = localName(qname);
  pendingEnd_ = selfClosing;
  return Token::Start;
}

Result<Token> Reader::endTag() {
  const std::size_t at = pos_;
  pos_ += 2;
  std::string_view qname = readName();
  if (qname.empty()) return std::unexpected(fail(at, "expected element name after </"));
  while (pos_ < doc_.size() && isSpace(doc_[pos_])) ++pos_;
  if (pos_ >= doc_.size() || doc_[pos_] != '>')
    return std::unexpected(fail(pos_, "invalid characters between </" + firstCodePoints(qname, 40) + " and >"));
  ++pos_;
  if (open_.empty())
    return std::unexpected(fail(at, "unexpected end element </" + firstCodePoints(qname, 40) + ">"));
  // Qualified names are compared, so <a:x></b:x> fails although both have the local name x.
  if (open_.back() != qname)
    return std::unexpected(fail(at, "element <" + firstCodePoints(open_.back(), 40) + "> closed by </" +
                                        firstCodePoints(qname, 40) + ">"));
  open_.pop_back();
  local_ = localName(qname);
  attrs_.clear();
  return Token::End;
}

Status check(std::string_view doc) {
  // The tokens are thrown away; reaching EndOfDocument is what proves that a root exists and all
  // elements are closed.
  Reader r(doc);
  for (;;) {
    auto t = r.next();
    if (!t) return std::unexpected(t.error());
    if (*t == Token::EndOfDocument) return {};
  }
}

}  // namespace ww::xml
