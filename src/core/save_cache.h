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
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/record.h"

namespace ww {

// An exact image of a value: two values have the same image only when they
// are equal kind for kind, number bits, text bytes and key order included.
void appendImage(std::string& out, const Value& v);
bool matchesImage(const Value& v, std::string_view image);

class SaveCache {
 public:
  // encodeJSON(data), with the bytes of every top-level list element that
  // equals one encoded before taken from the cache. The cache then holds
  // exactly data's list elements.
  std::string encode(const Record& data);

  // True when `record`, element `index` of the top-level list `group`, equals
  // a record that passed the week checks of cleaning unchanged. Safe to call
  // from several threads at once.
  bool knownClean(std::string_view group, std::size_t index, const Value& record) const;
  // Remembers the elements `indexes` of list `group`, which passed cleaning
  // unchanged, for knownClean and for the next encode.
  void rememberClean(std::string_view group, const List& list, const std::vector<std::size_t>& indexes);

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
  static SavedPtr make(const Value& record, bool clean);

  std::map<std::string, Group, std::less<>> groups_;
};

}  // namespace ww
