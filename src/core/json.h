// Reading and writing the records.json encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/record.h"

namespace ww {

// Parses JSON text. Invalid UTF-8 in strings is kept (written back as
// \ufffd); duplicate keys: the last one wins. Errors carry the reader's
// message and the byte offset ("invalid JSON at byte N: ..."). Nesting
// deeper than 512 levels and numbers beyond the range of a double are
// refused.
Result<Value> parseJSON(std::string_view text);
// Parses and requires an object ("expected a JSON object" otherwise).
Result<Record> parseJSONObject(std::string_view text);

// Reads a records.json (or a backup, which is one) as parseJSONObject does,
// except that a leading UTF-8 byte-order mark is skipped (a file saved by
// Notepad), a record with a key twice is refused (keeping either value would
// lose the other; keys compare as a save writes them) and an empty file is
// named as such. Byte offsets count from the start of the file.
Result<Record> parseRecords(std::string_view text);

// parseRecords of a text handed over piece by piece (a file as it is read),
// so that the whole text and the tree it becomes are never in memory
// together. Gives what parseRecords of the whole text gives, tree or error
// (only a broken literal such as "tru", or an escape such as "\u00x9" or a
// lone surrogate, that a piece's end cuts may be named by a place up to 12
// bytes away, with the byte or the reason found there).
class JSONObjectReader {
 public:
  JSONObjectReader();
  ~JSONObjectReader();
  JSONObjectReader(const JSONObjectReader&) = delete;
  JSONObjectReader& operator=(const JSONObjectReader&) = delete;

  // False once the text read so far is known not to be valid.
  bool write(std::string_view piece);
  // The object, or why the pieces together are not one.
  Result<Record> finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The records.json encoding: two-space indentation, keys in ascending byte
// order, no trailing newline, <>& and U+2028/2029 escaped, invalid UTF-8 as
// \ufffd, numbers in shortest round-trip form (exponent below 1e-6 and from
// 1e21), [] and {} for empty containers.
std::string encodeJSON(const Value& v);
// encodeJSON(data) handed to `put` piece by piece as it is made, the
// records of the top-level lists encoded on all cores a few at a time, so
// that no more than a few records' bytes are held at once. Stops at the
// first piece put refuses, and gives its error.
// What separates two records of a top-level list in the text.
inline constexpr std::string_view kRecordSeparator = ",\n    ";

// With `hooks`, the records of a top-level list go in windows of a few dozen.
// For a window [from, from + count), `run(key, from, count, offset)` (on the
// calling thread) may give the encoding of all its records, separated by
// kRecordSeparator, that is to be put at `offset` of the whole text: it is
// put as it is, and the hook keeps where each record went. Otherwise, for
// each record (from any thread), `copy(key, index, out)` may append the
// record's encoding itself (as written two levels deep) and return true,
// instead of its being encoded; then `placed(key, index, offset, bytes)` is
// told where the record's bytes went in the whole text, and given them (on
// the calling thread, once they were put).
struct RecordHooks {
  std::function<std::optional<std::string_view>(std::string_view key, std::size_t from, std::size_t count,
                                                std::uint64_t offset)>
      run;
  std::function<bool(std::string_view key, std::size_t index, std::string& out)> copy;
  std::function<void(std::string_view key, std::size_t index, std::uint64_t offset, std::string_view bytes)>
      placed;
};
Status encodeJSONInBlocks(const Record& data, const std::function<Status(std::string_view)>& put,
                          const RecordHooks* hooks = nullptr);
// encodeJSON(v) appended to out as written `depth` levels deep (the records
// of the top-level lists are at depth 2).
void appendJSON(std::string& out, const Value& v, int depth);

}  // namespace ww
