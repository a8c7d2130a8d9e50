// A small strict XML pull reader for worksheet parts. Element and attribute
// names are given by local name (any namespace prefix dropped). Character
// and entity references are decoded, CDATA is text, comments and processing
// instructions are skipped, and a DOCTYPE is skipped without defining
// anything: only the five predefined entities exist. Input must be UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"

namespace ww::xml {

enum class Token { Start, End, Text, EndOfDocument };

struct Attribute {
  std::string name;  // local name
  std::string value;  // decoded
};

class Reader {
 public:
  // `doc` must outlive the reader.
  explicit Reader(std::string_view doc);

  // The next token. A self-closing element gives Start then End. Errors read
  // "XML syntax error on line %d: ...".
  Result<Token> next();

  // Local name of the element just started or ended.
  std::string_view name() const { return local_; }
  // Attributes of the element just started.
  const std::vector<Attribute>& attributes() const { return attrs_; }
  // Text of a Text token (references decoded, line ends as LF).
  const std::string& text() const { return text_; }
  // Elements open after the current token (a Start counts its element).
  std::size_t depth() const { return open_.size(); }

 private:
  Error fail(std::size_t at, std::string_view what) const;
  Result<Token> startTag();
  Result<Token> endTag();
  Result<bool> skipMarkup();
  std::string_view readName();
  bool decodeInto(std::string_view raw, std::string& out, std::size_t& badAt, std::string& why) const;

  std::string_view doc_;
  std::size_t pos_ = 0;
  bool checked_ = false;
  bool rootSeen_ = false;
  bool pendingEnd_ = false;
  std::vector<std::string_view> open_;  // qualified names of open elements
  std::string_view local_;
  std::vector<Attribute> attrs_;
  std::string text_;
};

// Reads the whole document; the first error, if any.
Status check(std::string_view doc);

// Deepest nesting accepted.
constexpr std::size_t kMaxDepth = 10000;
// Most attributes one element may have. Each costs far more memory than its
// few bytes of text, and no worksheet element has more than a dozen.
constexpr std::size_t kMaxAttributes = 1000;

}  // namespace ww::xml
