// Reading and writing the records.json encoding.
#pragma once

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

// The records.json encoding: two-space indentation, keys in ascending byte
// order, no trailing newline, <>& and U+2028/2029 escaped, invalid UTF-8 as
// \ufffd, numbers in shortest round-trip form (exponent below 1e-6 and from
// 1e21), [] and {} for empty containers.
std::string encodeJSON(const Value& v);

}  // namespace ww
