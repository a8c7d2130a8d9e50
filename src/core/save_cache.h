// Which records of a store passed the week checks of cleaning as they
// stand, so that the next save cleans only the records that changed since.
//
// Each week that passed keeps an exact image of itself (a compact form, a
// fraction of its encoded size). Actions change the data tree directly
// through references, so nothing says what changed: a week is taken as
// clean only when it still equals its image, which holds whatever code
// changed the tree and however it did so. Encoded bytes are not kept: a
// save encodes the tree as it writes (encodeJSONInBlocks), so the file is
// never held in memory beside the tree.
#pragma once

#include <cstddef>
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
  // Cleaning with the cache. startCleaning once for the top-level list
  // `group`; then knownClean for its elements, from any threads (each index
  // once): true when the record equals one that passed the week checks of
  // cleaning unchanged. rememberClean then keeps, for the next knownClean,
  // exactly the elements of the list that passed: those knownClean knew and
  // the elements `indexes`, which passed cleaning unchanged.
  void startCleaning(std::string_view group, const List& list);
  bool knownClean(std::size_t index, const Value& record);
  void rememberClean(const List& list, const std::vector<std::size_t>& indexes);
  // Drops what knownClean found (after a cleaning that failed).
  void forgetCleaning() { cleaning_ = Cleaning(); }

 private:
  struct Saved {
    std::string image;
  };
  using SavedPtr = std::shared_ptr<const Saved>;
  struct Group {
    std::vector<SavedPtr> byPosition;
    std::unordered_map<std::string, std::size_t> byID;  // id -> position
  };
  const SavedPtr* find(const Group& g, std::size_t index, const Value& record) const;
  static SavedPtr make(const Value& record, std::string& scratch);

  // What knownClean found: by index, the saved record it equals.
  struct Cleaning {
    std::string group;
    std::vector<const SavedPtr*> found;
  };

  std::map<std::string, Group, std::less<>> groups_;
  Cleaning cleaning_;
};

}  // namespace ww
