// What the last save of a store wrote, record by record, so that the next
// save redoes only the records that changed since.
//
// Each element of a top-level list (a project, an employee, a week) keeps an
// exact image of itself as it was encoded, the bytes it encoded to, and
// whether it passed the week checks of cleaning as it stands. Actions change
// the data tree directly through references, so nothing says what changed:
// a record is reused only when it still equals its image, which holds
// whatever code changed the tree and however it did so.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/record.h"

namespace ww {

// The place of `key` in allfields, or -1. Entries keep their keys in
// allfields order (as normalised) or in sorted order (as read from the file),
// so the key is first looked for at `position` in those two orders.
int entryKeyIndex(std::string_view key, std::size_t position);

// An exact image of a value: two values have the same image only when they
// are equal kind for kind, number bits, text bytes and key order included.
void appendImage(std::string& out, const Value& v);
bool matchesImage(const Value& v, std::string_view image);

class SaveCache {
 public:
  // encodeJSON(data) as pieces to be written one after another, with the
  // bytes of every top-level list element that equals one encoded before
  // taken from the cache. The cache then holds exactly data's list elements.
  // The pieces stay valid until the cache is next used.
  std::vector<std::string_view> encode(const Record& data);

  // Cleaning with the cache. startCleaning once for the top-level list
  // `group`; then knownClean for its elements, from any threads (each index
  // once): true when the record equals one that passed the week checks of
  // cleaning unchanged. rememberClean then keeps the elements `indexes`,
  // which passed cleaning unchanged, for knownClean and for the next encode.
  void startCleaning(std::string_view group, const List& list);
  bool knownClean(std::size_t index, const Value& record);
  void rememberClean(const List& list, const std::vector<std::size_t>& indexes);

  // Between trustCleaning and forgetCleaning, encode takes the records that
  // knownClean has just compared as they were found, without comparing them
  // again, as long as each is still where it was. Only for saveData, which
  // cleans, puts the cleaned lists back and has them encoded with nothing in
  // between.
  void trustCleaning() { cleaning_.trusted = true; }
  void forgetCleaning() { cleaning_ = Cleaning(); }

 private:
  struct Saved {
    std::string image;
    std::string bytes;  // encoded at depth 2
    bool clean = false;
  };
  using SavedPtr = std::shared_ptr<const Saved>;
  struct Group {
    std::vector<SavedPtr> byPosition;
    std::unordered_map<std::string, std::size_t> byID;  // id -> position
    std::vector<SavedPtr> cleaned;  // rememberClean since the last encode
  };
  const SavedPtr* find(const Group& g, std::size_t index, const Value& record, bool clean) const;
  static SavedPtr make(const Value& record, bool clean, std::string& scratch);

  // What knownClean found: by index, the record it compared and the saved
  // record it equals.
  struct Cleaning {
    std::string group;
    std::vector<const Value*> at;
    std::vector<const SavedPtr*> found;
    bool trusted = false;
  };

  std::map<std::string, Group, std::less<>> groups_;
  Cleaning cleaning_;
  std::deque<std::string> glue_;  // the pieces between records
};

}  // namespace ww
