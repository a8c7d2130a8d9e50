// Reading and writing the records.json encoding.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/record.h"

namespace ww {

// Parses JSON text. Invalid UTF-8 in strings is kept (written back as
// \ufffd); duplicate keys: the last one wins. Errors carry the reader's
// message and the byte offset.
Result<Value> parseJSON(std::string_view text);
// Parses and requires an object ("expected a JSON object" otherwise).
Result<Record> parseJSONObject(std::string_view text);

// Parses a JSON object handed over piece by piece (a file as it is read), so
// that the whole text and the tree it becomes are never in memory together.
// A valid text gives the tree parseJSONObject gives; an invalid one gives
// nothing, and the exact message comes from parseJSONObject of the whole
// text (rare, so reading it again costs nothing that matters).
class JSONObjectReader {
 public:
  JSONObjectReader();
  ~JSONObjectReader();
  JSONObjectReader(const JSONObjectReader&) = delete;
  JSONObjectReader& operator=(const JSONObjectReader&) = delete;

  // False once the text read so far is known not to be valid JSON.
  bool write(std::string_view piece);
  // The object, when the pieces together are one.
  std::optional<Record> finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The records.json encoding: two-space indentation, keys in ascending byte
// order, no trailing newline, <>& and U+2028/2029 escaped, invalid UTF-8 as
// \ufffd, numbers in shortest round-trip form (exponent below 1e-6 and from
// 1e21), [] and {} for empty containers.
std::string encodeJSON(const Value& v);
// encodeJSON(v) appended to out as written `depth` levels deep (the records
// of the top-level lists are at depth 2).
void appendJSON(std::string& out, const Value& v, int depth);

}  // namespace ww
