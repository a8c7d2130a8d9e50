/*
 * Encodes a store's top-level record as JSON, reusing the text of list elements that have not
 * changed since the last encode. Each element is kept as a compact binary image beside its encoded
 * bytes, and an element whose value still matches its image gets those bytes again. Elements that
 * passed cleaning go in through rememberClean, encode carries them into the group it builds, and
 * from then on knownClean can recognise them. The groups are the shared state: encode reads the
 * old ones, builds a full new set and swaps it in at the end.
 */
#include "core/save_cache.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/json.h"
#include "core/parallel.h"
#include "core/store.h"

namespace ww {

namespace {

// The first byte of every value in an image. The three number kinds have separate tags, so integer
// 1 and double 1.0 do not match.
enum Tag : unsigned char { kNull, kFalse, kTrue, kInt64, kUint64, kDouble, kString, kArray, kObject };

// Entry keys are stored as their place in allfields when they sit at that
// place (as in every normalised entry); other keys as text.
constexpr std::size_t kKnownKeys = allfields.size();

// Writes seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes
// AC 02, and anything below 128 takes one byte.
void putSize(std::string& out, std::size_t n) {
  while (n >= 0x80) {
    out += static_cast<char>((n & 0x7F) | 0x80);
    n >>= 7;
  }
  out += static_cast<char>(n);
}

// Reads what putSize wrote and moves p past it. False when the bytes run out before one without
// the high bit, or after ten bytes.
bool getSize(const char*& p, const char* end, std::size_t& n) {
  n = 0;
  for (int shift = 0; p != end && shift < 64; shift += 7) {
    const auto b = static_cast<unsigned char>(*p++);
    n |= static_cast<std::size_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return true;
  }
  return false;
}

// Copies the number's memory as it is, so comparison is by bits: 0.0 and -0.0 differ, while a NaN
// equals the same NaN.
template <class T>
void putBits(std::string& out, Tag tag, T v) {
  char b[sizeof v];
  std::memcpy(b, &v, sizeof v);
  out += static_cast<char>(tag);
  out.append(b, sizeof v);
}

template <class T>
bool sameBits(const char*& p, const char* end, T v) {
  if (static_cast<std::size_t>(end - p) < sizeof v || std::memcmp(p, &v, sizeof v) != 0) return false;
  p += sizeof v;
  return true;
}

bool sameText(const char*& p, const char* end, std::string_view s) {
  std::size_t n;
  if (!getSize(p, end, n) || n != s.size() || static_cast<std::size_t>(end - p) < n) return false;
  // An empty text may have a null data pointer, which memcmp must not be given even for zero
  // bytes.
  if (n && std::memcmp(p, s.data(), n) != 0) return false;
  p += n;
  return true;
}

// Walks the value and the image in step, so no second image is built and the first difference ends
// the walk. After false, p may stand anywhere in the image and must not be used further. The
// layout read here has to stay the one appendImage writes.
bool matches(const Value& v, const char*& p, const char* end) {
  if (p == end) return false;
  const auto tag = static_cast<unsigned char>(*p++);
  switch (v.kind()) {
    case json::kind::null: return tag == kNull;
    case json::kind::bool_: return tag == (v.get_bool() ? kTrue : kFalse);
    case json::kind::int64: return tag == kInt64 && sameBits(p, end, v.get_int64());
    case json::kind::uint64: return tag == kUint64 && sameBits(p, end, v.get_uint64());
    case json::kind::double_: return tag == kDouble && sameBits(p, end, v.get_double());
    case json::kind::string: return tag == kString && sameText(p, end, v.get_string());
    case json::kind::array: {
      const List& a = v.get_array();
      std::size_t n;
      if (tag != kArray || !getSize(p, end, n) || n != a.size()) return false;
      for (const Value& e : a)
        if (!matches(e, p, end)) return false;
      return true;
    }
    case json::kind::object: {
      const Record& o = v.get_object();
      std::size_t n;
      if (tag != kObject || !getSize(p, end, n) || n != o.size()) return false;
      for (const auto& kv : o) {
        std::size_t code;
        if (!getSize(p, end, code)) return false;
        const std::string_view key = kv.key();
        // A code below 39 is a place in allfields; a higher one is 39 plus the key's length, with
        // the key's bytes following. A five-byte key stored as text has code 44.
        if (code < kKnownKeys) {
          if (key != allfields[code]) return false;
        } else {
          const std::size_t len = code - kKnownKeys;
          if (len != key.size() || static_cast<std::size_t>(end - p) < len) return false;
          if (len && std::memcmp(p, key.data(), len) != 0) return false;
          p += len;
        }
        if (!matches(kv.value(), p, end)) return false;
      }
      return true;
    }
  }
  return false;
}

// The "id" text of a record, for finding it again after the list moved.
std::string_view idOf(const Value& record) {
  // The view points into the record and lasts only while that text is unchanged. An id that is not
  // text counts as none, so such a record is found by position alone.
  if (!record.is_object()) return {};
  const Value* id = record.get_object().if_contains("id");
  return id && id->is_string() ? std::string_view(id->get_string()) : std::string_view();
}

// Records are handed to the threads in batches of this many.
constexpr std::size_t kBatch = 32;

}  // namespace

void appendImage(std::string& out, const Value& v) {
  switch (v.kind()) {
    case json::kind::null: out += static_cast<char>(kNull); return;
    case json::kind::bool_: out += static_cast<char>(v.get_bool() ? kTrue : kFalse); return;
    case json::kind::int64: putBits(out, kInt64, v.get_int64()); return;
    case json::kind::uint64: putBits(out, kUint64, v.get_uint64()); return;
    case json::kind::double_: putBits(out, kDouble, v.get_double()); return;
    case json::kind::string: {
      const json::string& s = v.get_string();
      out += static_cast<char>(kString);
      putSize(out, s.size());
      out.append(s.data(), s.size());
      return;
    }
    case json::kind::array: {
      const List& a = v.get_array();
      out += static_cast<char>(kArray);
      putSize(out, a.size());
      for (const Value& e : a) appendImage(out, e);
      return;
    }
    case json::kind::object: {
      const Record& o = v.get_object();
      out += static_cast<char>(kObject);
      putSize(out, o.size());
      std::size_t i = 0;
      for (const auto& kv : o) {
        const std::string_view key = kv.key();
        // The place counts only when the key sits at that same position, so equal records with
        // equal key order give the same image.
        if (i < kKnownKeys && key == allfields[i]) {
          putSize(out, i);
        } else {
          putSize(out, kKnownKeys + key.size());
          out.append(key);
        }
        appendImage(out, kv.value());
        ++i;
      }
      return;
    }
  }
}

bool matchesImage(const Value& v, std::string_view image) {
  const char* p = image.data();
  const char* end = p + image.size();
  return matches(v, p, end) && p == end;
}

// The caller vouches for clean; nothing is checked here. Depth 2 suits an element of a list inside
// the top-level object, where encode puts these bytes.
SaveCache::SavedPtr SaveCache::make(const Value& record, bool clean) {
  auto s = std::make_shared<Saved>();
  appendImage(s->image, record);
  // The encoding is about twice the image of a record of text values.
  s->bytes.reserve(s->image.size() * 2 + 64);
  appendJSON(s->bytes, record, 2);
  s->clean = clean;
  return s;
}

// Returns a pointer into g, good only until g changes. With clean set, cleaned is not consulted,
// so a record just remembered is recognised once encode has moved it to byPosition.
const SaveCache::SavedPtr* SaveCache::find(const Group& g, std::size_t index, const Value& record,
                                        bool clean) const {
  auto usable = [&](const SavedPtr& s) {
    return s && (!clean || s->clean) && matchesImage(record, s->image);
  };
  // Tried first so that encode picks up the copy marked clean; an equal but unmarked one in
  // byPosition would lose the mark.
  if (!clean && index < g.cleaned.size() && usable(g.cleaned[index])) return &g.cleaned[index];
  if (index < g.byPosition.size() && usable(g.byPosition[index])) return &g.byPosition[index];
  // The record may have moved (a record inserted or removed before it).
  const std::string_view id = idOf(record);
  if (!id.empty()) {
    auto it = g.byID.find(std::string(id));
    // If the record at 4 is removed, the one from 5 now stands at 4 and its id leads back to 5.
    // The same index was already compared above.
    if (it != g.byID.end() && it->second != index && usable(g.byPosition[it->second]))
      return &g.byPosition[it->second];
  }
  return nullptr;
}

bool SaveCache::knownClean(std::string_view group, std::size_t index, const Value& record) const {
  auto it = groups_.find(group);
  return it != groups_.end() && find(it->second, index, record, true) != nullptr;
}

void SaveCache::rememberClean(std::string_view group, const List& list, const std::vector<std::size_t>& indexes) {
  auto it = groups_.find(group);
  if (it == groups_.end()) it = groups_.emplace(std::string(group), Group()).first;
  Group& g = it->second;
  // Sized before the threads start, as growing would move the slots they write. The indexes must
  // be distinct and within the list, so that each slot has one writer.
  g.cleaned.resize(std::max(g.cleaned.size(), list.size()));
  forRanges(indexes.size(), kBatch, [&](std::size_t b, std::size_t e) {
    for (std::size_t k = b; k < e; ++k) g.cleaned[indexes[k]] = make(list[indexes[k]], true);
  });
}

std::string SaveCache::encode(const Record& data) {
  std::vector<const json::key_value_pair*> top;
  for (const auto& kv : data) top.push_back(&kv);
  std::sort(top.begin(), top.end(), [](auto* a, auto* b) {
    return std::string_view(a->key()) < std::string_view(b->key());
  });

  // Each non-empty top-level list, element by element: the saved record it
  // still equals, or a new one.
  std::map<std::string, Group, std::less<>> next;
  for (const json::key_value_pair* kv : top) {
    // Other values and empty lists get no group and are encoded afresh below; a list that became
    // empty thereby loses its saved records.
    if (!kv->value().is_array() || kv->value().get_array().empty()) continue;
    const List& list = kv->value().get_array();
    auto old = groups_.find(std::string_view(kv->key()));
    static const Group none;
    const Group& before = old == groups_.end() ? none : old->second;
    Group& g = next[std::string(kv->key())];
    g.byPosition.resize(list.size());
    forRanges(list.size(), kBatch, [&](std::size_t b, std::size_t e) {
      for (std::size_t i = b; i < e; ++i) {
        const SavedPtr* s = find(before, i, list[i], false);
        // Copying the pointer shares ownership, so a reused record outlives the old groups. Each
        // thread writes only its own slots and merely reads before.
        g.byPosition[i] = s ? *s : make(list[i], false);
      }
    });
    // Filled after the threads are done, since they would otherwise share one map. With duplicate
    // ids emplace keeps the first position.
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string_view id = idOf(list[i]);
      if (!id.empty()) g.byID.emplace(std::string(id), i);
    }
  }

  // An estimate to avoid regrowth: 6 covers the comma, line break and four spaces before an
  // element, 16 the punctuation around a key. Values without a group are not counted, and the
  // string grows for them.
  std::size_t total = 2;
  for (const json::key_value_pair* kv : top) total += kv->key().size() + 16;
  for (const auto& [key, g] : next)
    for (const SavedPtr& s : g.byPosition) total += s->bytes.size() + 6;
  std::string out;
  out.reserve(total);
  if (top.empty()) {
    out = "{}";
  } else {
    out += '{';
    bool firstKey = true;
    for (const json::key_value_pair* kv : top) {
      if (!firstKey) out += ',';
      firstKey = false;
      out += "\n  ";
      appendJSON(out, Value(kv->key()), 0);
      out += ": ";
      auto g = next.find(std::string_view(kv->key()));
      if (g == next.end()) {
        appendJSON(out, kv->value(), 1);
        continue;
      }
      out += '[';
      bool first = true;
      for (const SavedPtr& s : g->second.byPosition) {
        out += first ? "\n    " : ",\n    ";
        first = false;
        out += s->bytes;
      }
      out += "\n  ]";
    }
    out += "\n}";
  }
  // Swapped in only when the text is complete, so an exception before this leaves the old groups
  // in place. Records no longer in data are dropped here, and the new groups start with cleaned
  // empty.
  groups_ = std::move(next);
  return out;
}

SaveCacheHolder::SaveCacheHolder() noexcept = default;
// A copy starts without a cache, which costs only a full encoding the first time.
SaveCacheHolder::SaveCacheHolder(const SaveCacheHolder&) noexcept {}
SaveCacheHolder::SaveCacheHolder(SaveCacheHolder&&) noexcept = default;
// Takes nothing from other and drops the target's own cache, so the next get starts an empty one.
// Self-assignment keeps it.
SaveCacheHolder& SaveCacheHolder::operator=(const SaveCacheHolder& other) noexcept {
  if (this != &other) cache_.reset();
  return *this;
}
SaveCacheHolder& SaveCacheHolder::operator=(SaveCacheHolder&&) noexcept = default;
SaveCacheHolder::~SaveCacheHolder() = default;

SaveCache& SaveCacheHolder::get() {
  if (!cache_) cache_ = std::make_unique<SaveCache>();
  return *cache_;
}

}  // namespace ww
