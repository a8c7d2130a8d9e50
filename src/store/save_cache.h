// Which records of a store passed the week checks of cleaning as they
// stand, so that the next save cleans only the records that changed since.
//
// Each week that passed keeps a 128-bit digest of its exact image (a compact
// form in which every difference that shows in the file shows), keyed with
// a secret drawn when the program starts, so that no text typed into a
// record can be made to match another's digest. Actions change the data tree
// directly through references, so nothing says what changed: a week is
// taken as clean only when the digest of its image as it now stands is one
// that passed, whatever code changed the tree and however it did so. A few
// dozen bytes a week (the digest, and where the week's bytes are in the file
// last written, with their hash), and one digest of the whole tree last
// written, so that a save of that same tree writes nothing: neither the
// images nor the encoded bytes are kept. A save encodes the tree as it
// writes (encodeJSONInBlocks) and copies the weeks unchanged since the last
// save from the old file, so no copy of the records is held beside the
// tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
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
  // once): true when the record's image has the digest of one that passed
  // the week checks of cleaning unchanged. rememberClean then keeps, for the
  // next knownClean, exactly the elements of the list that passed: those
  // knownClean knew and the elements `indexes`, which passed cleaning
  // unchanged.
  void startCleaning(std::string_view group, const List& list);
  bool knownClean(std::size_t index, const Value& record);
  void rememberClean(const List& list, const std::vector<std::size_t>& indexes);
  // Drops what knownClean found (after a cleaning that failed), and the
  // digests rememberClean left for the save.
  void forgetCleaning() {
    cleaning_ = Cleaning();
    digests_.clear();
  }
  // forgetCleaning once it goes out of scope, however the work that cleaned
  // through the cache ends.
  struct ForgetCleaningAtEnd {
    SaveCache& cache;
    ~ForgetCleaningAtEnd() { cache.forgetCleaning(); }
  };

  struct Digest {
    std::uint64_t a = 0, b = 0;
    bool operator==(const Digest&) const = default;
  };
  struct DigestHash {
    std::size_t operator()(const Digest& d) const { return static_cast<std::size_t>(d.a); }
  };
  // The keyed digest of a record's image (appendImage).
  static Digest digestOf(const Value& record);

  // The digests of the weeks, by index, as the cleaning just done left them
  // ({0, 0} where it has none), for the save that follows it; empty when no
  // cleaning came since the last save. Taken once.
  std::vector<Digest> takeDigests() { return std::exchange(digests_, {}); }

  // Where the bytes of each week were in records.json as this store last
  // wrote it, by the digest of the week, and the ContentHash of those bytes:
  // a week that still has that digest is those bytes, and a save copies
  // them rather than encoding the week again, once the bytes it reads there
  // have that hash.
  struct Place {
    std::uint64_t offset = 0;
    std::size_t size = 0;
    std::uint64_t hash = 0;
  };
  using Places = std::unordered_map<Digest, Place, DigestHash>;
  const Place* placeOf(const Digest& d) const {
    auto it = places_.find(d);
    return it == places_.end() ? nullptr : &it->second;
  }
  bool hasPlaces() const { return !places_.empty(); }

  // The digest of the whole tree `data` with its weeks given by their
  // digests (one for each week, none {0, 0}): equal for two trees only when
  // every top-level key and value, every week and their order are.
  static Digest treeDigestOf(const Record& data, const std::vector<Digest>& weeks);
  // The treeDigestOf what records.json holds as this store last wrote it;
  // {0, 0} before its first save.
  const Digest& written() const { return written_; }

  // After a save that wrote records.json: where its weeks now are, and the
  // digest of the tree written.
  void setWritten(Places places, const Digest& tree) {
    places_ = std::move(places);
    written_ = tree;
  }

 private:
  struct Group {
    std::vector<Digest> byPosition;  // {0, 0}: nothing passed there
    std::unordered_map<std::string, std::size_t> byID;  // id -> position
  };
  // What knownClean found: by index, the digest it matched ({0, 0}: none).
  struct Cleaning {
    std::string group;
    std::vector<Digest> found;
  };

  std::map<std::string, Group, std::less<>> groups_;
  Cleaning cleaning_;
  std::vector<Digest> digests_;
  Places places_;
  Digest written_;
};

}  // namespace ww
