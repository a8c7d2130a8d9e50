#include "core/json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/value_stack.hpp>

#include "core/parallel.h"
#include "core/utf8.h"

namespace ww {

namespace {

constexpr std::size_t kMaxDepth = 512;

// Builds the value tree through Boost's value stack, which makes every list
// and record exactly as large as its elements (no spare capacity: the tree
// of a large store is most of the program's memory). Our own handler so that
// doubles are read with from_chars from their text (correctly rounded, so
// numbers round-trip exactly). A repeated key keeps its first place and its
// last value, unless `strict` refuses it.
struct TreeHandler {
  static constexpr std::size_t max_object_size = std::size_t(-1);
  static constexpr std::size_t max_array_size = std::size_t(-1);
  static constexpr std::size_t max_key_size = std::size_t(-1);
  static constexpr std::size_t max_string_size = std::size_t(-1);

  json::value_stack st;
  std::string number;  // number text being assembled
  // Why a handler call said no (the parser then stops); empty while none did.
  std::string problem;
  // The records format: a record holding a key twice is refused, since
  // keeping either value would silently drop the other.
  bool strict = false;
  // Strict only: the keys of the records still open, innermost last, as
  // they would be written (bytes that are not UTF-8 as U+FFFD, so two keys
  // that a save would write alike count as the same).
  std::string keys;
  std::vector<std::size_t> keyEnds;    // end of each key in `keys`
  std::vector<std::size_t> openKeys;   // first key of each open record
  std::size_t keyStart = std::string::npos;  // start of the key being read
  // The last key sequence seen without a repeat: the records of a store
  // mostly repeat one (every entry has the same keys), and a repeat of it
  // needs one comparison instead of a search.
  std::string distinctKeys;
  std::vector<std::size_t> distinctEnds;

  bool refuse(std::string why, boost::system::error_code& ec) {
    problem = std::move(why);
    ec = json::error::exception;
    return false;
  }

  bool on_document_begin(boost::system::error_code&) {
    st.reset();
    return true;
  }
  bool on_document_end(boost::system::error_code&) { return true; }
  bool on_array_begin(boost::system::error_code&) { return true; }
  bool on_array_end(std::size_t n, boost::system::error_code&) {
    st.push_array(n);
    return true;
  }
  bool on_object_begin(boost::system::error_code&) {
    if (strict) openKeys.push_back(keyEnds.size());
    return true;
  }
  bool on_object_end(std::size_t n, boost::system::error_code& ec) {
    if (strict) {
      const std::size_t first = openKeys.back();
      openKeys.pop_back();
      if (auto twice = repeatedKey(first)) return refuse("the key \"" + *twice + "\" appears twice in one record", ec);
      keys.resize(first == 0 ? 0 : keyEnds[first - 1]);
      keyEnds.resize(first);
    }
    st.push_object(n);
    return true;
  }
  bool on_string_part(json::string_view s, std::size_t, boost::system::error_code&) {
    st.push_chars(s);
    return true;
  }
  bool on_string(json::string_view s, std::size_t, boost::system::error_code&) {
    st.push_string(s);
    return true;
  }
  bool on_key_part(json::string_view s, std::size_t, boost::system::error_code&) {
    if (strict) {
      if (keyStart == std::string::npos) keyStart = keys.size();
      keys.append(s.data(), s.size());
    }
    st.push_chars(s);
    return true;
  }
  bool on_key(json::string_view s, std::size_t, boost::system::error_code&) {
    if (strict) {
      if (keyStart == std::string::npos) keyStart = keys.size();
      keys.append(s.data(), s.size());
      asWritten(keyStart);
      keyEnds.push_back(keys.size());
      keyStart = std::string::npos;
    }
    st.push_key(s);
    return true;
  }
  bool on_number_part(json::string_view s, boost::system::error_code&) {
    number.append(s.data(), s.size());
    return true;
  }
  bool on_int64(std::int64_t i, json::string_view, boost::system::error_code&) {
    number.clear();
    st.push_int64(i);
    return true;
  }
  bool on_uint64(std::uint64_t u, json::string_view, boost::system::error_code&) {
    number.clear();
    st.push_uint64(u);
    return true;
  }
  bool on_double(double d, json::string_view s, boost::system::error_code& ec) {
    number.append(s.data(), s.size());
    double exact = 0;
    auto r = std::from_chars(number.data(), number.data() + number.size(), exact);
    if (r.ec == std::errc() && r.ptr == number.data() + number.size()) {
      d = exact;
    } else if (r.ec == std::errc::result_out_of_range) {
      // Beyond double range: the parser's own value (0 or infinity). An
      // infinity cannot be stored (the file could not be written back), so
      // it is refused.
      if (!std::isfinite(d)) {
        std::string shown = number.size() > 24 ? number.substr(0, 24) + "..." : number;
        return refuse("number out of range: " + shown, ec);
      }
    }
    number.clear();
    st.push_double(d);
    return true;
  }
  bool on_bool(bool b, boost::system::error_code&) {
    st.push_bool(b);
    return true;
  }
  bool on_null(boost::system::error_code&) {
    st.push_null();
    return true;
  }
  bool on_comment_part(json::string_view, boost::system::error_code&) { return true; }
  bool on_comment(json::string_view, boost::system::error_code&) { return true; }

 private:
  // Replaces the bytes of keys[from..] that are not UTF-8 with U+FFFD.
  void asWritten(std::size_t from) {
    std::string_view key = std::string_view(keys).substr(from);
    if (std::all_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }) ||
        utf8::valid(key))
      return;
    std::string fixed = utf8::repaired(key);
    keys.resize(from);
    keys += fixed;
  }

  // A key that appears twice among the keys of the record whose first key
  // is keyEnds[first], if one does.
  std::optional<std::string> repeatedKey(std::size_t first) {
    const std::size_t begin = first == 0 ? 0 : keyEnds[first - 1];
    const std::size_t count = keyEnds.size() - first;
    if (count < 2) return std::nullopt;
    std::string_view all = std::string_view(keys).substr(begin);
    if (count == distinctEnds.size() && all == distinctKeys &&
        std::equal(distinctEnds.begin(), distinctEnds.end(), keyEnds.begin() + static_cast<std::ptrdiff_t>(first),
                   [&](std::size_t a, std::size_t b) { return a == b - begin; }))
      return std::nullopt;
    std::vector<std::string_view> sorted;
    sorted.reserve(count);
    for (std::size_t i = first, at = begin; i < keyEnds.size(); at = keyEnds[i++])
      sorted.push_back(std::string_view(keys).substr(at, keyEnds[i] - at));
    std::sort(sorted.begin(), sorted.end());
    auto twice = std::adjacent_find(sorted.begin(), sorted.end());
    if (twice != sorted.end()) {
      std::string_view k = *twice;
      if (k.size() > 60) k = k.substr(0, utf8::lastStart(k, 61));
      return std::string(k);
    }
    distinctKeys.assign(all);
    distinctEnds.clear();
    for (std::size_t i = first; i < keyEnds.size(); ++i) distinctEnds.push_back(keyEnds[i] - begin);
    return std::nullopt;
  }
};

json::parse_options parseOptions() {
  json::parse_options opt;
  opt.allow_invalid_utf8 = true;
  opt.max_depth = kMaxDepth;
  return opt;
}

// The message of a parse that stopped at byte `at`; `there` is the byte at
// that place, or -1 past the end of the text.
Error parseError(std::size_t at, boost::system::error_code ec, const TreeHandler& h, int there) {
  std::string why;
  if (!h.problem.empty()) {
    why = h.problem;
  } else if (ec == json::error::too_deep) {
    why = "nested more than " + std::to_string(kMaxDepth) + " levels deep";
  } else if (there == 0) {
    // What a file left by a crash in the middle of its writing often holds.
    why = "zero bytes instead of JSON text (a damaged file)";
  } else if (there >= 0x80 && ec == json::error::syntax) {
    static const char* hex = "0123456789ABCDEF";
    why = std::string("byte 0x") + hex[there >> 4] + hex[there & 15] + " outside a string";
  } else {
    why = ec.message();
  }
  return Error{"invalid JSON at byte " + std::to_string(at) + ": " + why};
}

int byteAt(std::string_view text, std::size_t at) {
  return at < text.size() ? static_cast<unsigned char>(text[at]) : -1;
}

constexpr std::string_view kBOM = "\xef\xbb\xbf";
const char* const kEmpty = "invalid JSON: the file is empty";

void appendNumber(std::string& out, double v) {
  char buf[64];
  double a = std::fabs(v);
  std::to_chars_result r;
  if (a != 0 && (a < 1e-6 || a >= 1e21)) {
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    // "1e-07" -> "1e-7": a two-digit exponent loses its leading zero.
    std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
    std::size_t e = s.find('e');
    if (e != std::string_view::npos && s.size() - e == 4 && s[e + 2] == '0') {
      out.append(s.substr(0, e + 2));
      out += s[e + 3];
      return;
    }
    out.append(s);
    return;
  }
  r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  out.append(buf, r.ptr);
}

// Bytes that stand for themselves inside a JSON string: printable ASCII
// other than the quote, the backslash and the three HTML characters.
constexpr std::array<bool, 256> kPlainByte = [] {
  std::array<bool, 256> t{};
  for (int c = 0x20; c < 0x80; ++c) t[static_cast<std::size_t>(c)] = true;
  for (unsigned char c : {'"', '\\', '<', '>', '&'}) t[c] = false;
  return t;
}();

void appendString(std::string& out, std::string_view s) {
  static const char* hex = "0123456789abcdef";
  out += '"';
  const unsigned char* u = reinterpret_cast<const unsigned char*>(s.data());
  std::size_t i = 0, n = s.size();
  while (i < n) {
    std::size_t j = i;
    while (j < n && kPlainByte[u[j]]) ++j;
    if (j > i) {
      out.append(s.data() + i, j - i);
      i = j;
      if (i == n) break;
    }
    unsigned char c = u[i];
    if (c < 0x80) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default: {
          const char esc[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
          out.append(esc, 6);
        }
      }
      ++i;
      continue;
    }
    utf8::Decoded d = utf8::decode(s, i);
    if (!d.valid) {
      out += "\\ufffd";
      ++i;
      continue;
    }
    if (d.cp == 0x2028 || d.cp == 0x2029) {
      out += d.cp == 0x2028 ? "\\u2028" : "\\u2029";
    } else {
      out.append(s.data() + i, d.len);
    }
    i += d.len;
  }
  out += '"';
}

// A line break and the indentation of `depth` levels.
void newline(std::string& out, int depth) {
  static constexpr std::string_view kLine =
      "\n                                                                ";
  std::size_t n = 1 + static_cast<std::size_t>(depth) * 2;
  if (n <= kLine.size()) {
    out.append(kLine.data(), n);
  } else {
    out += '\n';
    out.append(n - 1, ' ');
  }
}

// The sorted order of an object's keys. The records of a store repeat a few
// key sequences (every entry has the same keys in the same order), so the
// last few orders are remembered and a repeat costs one comparison of the
// keys instead of a sort.
class KeyOrders {
 public:
  const std::uint32_t* of(const Record& o) {
    for (Memo& m : memos_)
      if (m.keys.size() == o.size() && sameKeys(m, o)) return m.order.data();
    Memo& m = memos_[next_++ % memos_.size()];
    m.keys.clear();
    for (const auto& kv : o) m.keys.push_back(kv.key());
    m.order.resize(o.size());
    for (std::uint32_t i = 0; i < m.order.size(); ++i) m.order[i] = i;
    std::sort(m.order.begin(), m.order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return m.keys[a] < m.keys[b]; });
    return m.order.data();
  }

 private:
  struct Memo {
    std::vector<std::string_view> keys;
    std::vector<std::uint32_t> order;
  };
  static bool sameKeys(const Memo& m, const Record& o) {
    std::size_t i = 0;
    for (const auto& kv : o)
      if (std::string_view(kv.key()) != m.keys[i++]) return false;
    return true;
  }
  std::array<Memo, 4> memos_;
  std::size_t next_ = 0;
};

void encode(std::string& out, const Value& v, int depth, KeyOrders& orders) {
  switch (v.kind()) {
    case json::kind::null: out += "null"; return;
    case json::kind::bool_: out += v.get_bool() ? "true" : "false"; return;
    case json::kind::int64: appendNumber(out, static_cast<double>(v.get_int64())); return;
    case json::kind::uint64: appendNumber(out, static_cast<double>(v.get_uint64())); return;
    case json::kind::double_: appendNumber(out, v.get_double()); return;
    case json::kind::string: appendString(out, v.get_string()); return;
    case json::kind::array: {
      const List& a = v.get_array();
      if (a.empty()) {
        out += "[]";
        return;
      }
      out += '[';
      bool first = true;
      for (const Value& e : a) {
        if (!first) out += ',';
        first = false;
        newline(out, depth + 1);
        encode(out, e, depth + 1, orders);
      }
      newline(out, depth);
      out += ']';
      return;
    }
    case json::kind::object: {
      const Record& o = v.get_object();
      if (o.empty()) {
        out += "{}";
        return;
      }
      // A copy of the order: the records inside may push it out of the memo.
      const std::uint32_t* memo = orders.of(o);
      std::array<std::uint32_t, 64> small;
      std::vector<std::uint32_t> large;
      const std::uint32_t* order = small.data();
      if (o.size() <= small.size()) {
        std::copy(memo, memo + o.size(), small.begin());
      } else {
        large.assign(memo, memo + o.size());
        order = large.data();
      }
      const json::key_value_pair* kv = o.begin();
      out += '{';
      for (std::size_t i = 0; i < o.size(); ++i) {
        if (i) out += ',';
        newline(out, depth + 1);
        const json::key_value_pair& p = kv[order[i]];
        appendString(out, p.key());
        out += ": ";
        encode(out, p.value(), depth + 1, orders);
      }
      newline(out, depth);
      out += '}';
      return;
    }
  }
}

}  // namespace

namespace {

Result<Value> parseText(std::string_view text, bool strict) {
  json::basic_parser<TreeHandler> p(parseOptions());
  p.handler().strict = strict;
  boost::system::error_code ec;
  std::size_t used = p.write_some(false, text.data(), text.size(), ec);
  if (!ec && used < text.size()) ec = json::error::extra_data;
  if (ec) return std::unexpected(parseError(used, ec, p.handler(), byteAt(text, used)));
  return p.handler().st.release();
}

Result<Record> objectOf(Result<Value> v) {
  if (!v) return std::unexpected(v.error());
  if (!v->is_object()) return err("invalid JSON: expected a JSON object");
  return std::move(v->get_object());
}

}  // namespace

Result<Value> parseJSON(std::string_view text) { return parseText(text, false); }

Result<Record> parseJSONObject(std::string_view text) { return objectOf(parseText(text, false)); }

Result<Record> parseRecords(std::string_view text) {
  if (text.empty()) return err(kEmpty);
  if (!text.starts_with(kBOM)) return objectOf(parseText(text, true));
  auto v = parseText(text.substr(kBOM.size()), true);
  if (!v) {
    // Offsets count the file's bytes, the mark's included.
    std::string m = v.error().message;
    constexpr std::string_view at = "invalid JSON at byte ";
    if (m.starts_with(at)) {
      std::size_t end = m.find(':', at.size());
      std::size_t n = std::stoull(m.substr(at.size(), end - at.size())) + kBOM.size();
      m = std::string(at) + std::to_string(n) + m.substr(end);
    }
    return err(std::move(m));
  }
  return objectOf(std::move(v));
}

struct JSONObjectReader::State {
  json::basic_parser<TreeHandler> parser{parseOptions()};
  std::size_t consumed = 0;  // bytes of the file the parser has taken
  std::string head;          // the first bytes, held until a mark can be told
  bool started = false;      // past the place of a byte-order mark
  std::optional<Error> error;

  State() { parser.handler().strict = true; }

  bool feed(std::string_view piece, bool more) {
    boost::system::error_code ec;
    std::size_t used = parser.write_some(more, piece.data(), piece.size(), ec);
    if (!ec && used < piece.size()) ec = json::error::extra_data;
    if (ec) error = parseError(consumed + used, ec, parser.handler(), byteAt(piece, used));
    consumed += used;
    return !error;
  }
};

JSONObjectReader::JSONObjectReader() : state_(std::make_unique<State>()) {}
JSONObjectReader::~JSONObjectReader() = default;

bool JSONObjectReader::write(std::string_view piece) {
  State& s = *state_;
  if (s.error) return false;
  if (!s.started) {
    s.head.append(piece);
    if (s.head.size() < kBOM.size() && kBOM.starts_with(s.head)) return true;
    s.started = true;
    if (s.head.starts_with(kBOM)) s.consumed = kBOM.size();
    std::string head = std::move(s.head);
    return s.feed(std::string_view(head).substr(s.consumed), true);
  }
  return s.feed(piece, true);
}

Result<Record> JSONObjectReader::finish() {
  State& s = *state_;
  if (!s.error && !s.started) {
    if (s.head.empty()) return err(kEmpty);
    s.started = true;
    std::string head = std::move(s.head);
    s.feed(head, true);
  }
  if (!s.error) s.feed({}, false);
  if (s.error) return std::unexpected(*s.error);
  Value v = s.parser.handler().st.release();
  if (!v.is_object()) return err("invalid JSON: expected a JSON object");
  return std::move(v.get_object());
}

void appendJSON(std::string& out, const Value& v, int depth) {
  KeyOrders orders;
  encode(out, v, depth, orders);
}

Status encodeJSONInBlocks(const Record& data, const std::function<Status(std::string_view)>& put,
                          const RecordHooks* hooks) {
  if (data.empty()) return put("{}");
  std::vector<const json::key_value_pair*> top;
  top.reserve(data.size());
  for (const auto& kv : data) top.push_back(&kv);
  std::sort(top.begin(), top.end(), [](auto* a, auto* b) {
    return std::string_view(a->key()) < std::string_view(b->key());
  });
  std::uint64_t done = 0;  // bytes put so far
  auto putCounted = [&](std::string_view bytes) -> Status {
    done += bytes.size();
    return put(bytes);
  };
  const bool copying = hooks && hooks->copy, placing = hooks && hooks->placed;
  // Records go to the threads in batches, a window of them at a time: a
  // window's bytes are all that is held (a few MB even of 300-worker weeks).
  constexpr std::size_t kBatch = 4, kWindow = 64;
  std::vector<std::string> parts;
  std::vector<std::pair<std::size_t, std::size_t>> where;  // in its part: start, size
  std::string text;
  KeyOrders orders;
  for (const json::key_value_pair* kv : top) {
    text += kv == top.front() ? "{\n  " : ",\n  ";
    appendString(text, kv->key());
    text += ": ";
    const Value& v = kv->value();
    if (!v.is_array() || v.get_array().empty()) {
      encode(text, v, 1, orders);
      continue;
    }
    const std::string_view key = kv->key();
    const List& list = v.get_array();
    text += "[\n    ";
    for (std::size_t from = 0; from < list.size(); from += kWindow) {
      const std::size_t count = std::min(kWindow, list.size() - from);
      if (hooks && hooks->run) {
        const std::size_t gap = from ? kRecordSeparator.size() : 0;
        if (std::optional<std::string_view> bytes = hooks->run(key, from, count, done + text.size() + gap)) {
          if (from) text += kRecordSeparator;
          if (Status s = putCounted(text); !s) return s;
          text.clear();
          if (Status s = putCounted(*bytes); !s) return s;
          continue;
        }
      }
      parts.resize((count + kBatch - 1) / kBatch);
      where.resize(count);
      forRanges(count, kBatch, [&](std::size_t b, std::size_t e) {
        std::string& out = parts[b / kBatch];
        out.clear();
        KeyOrders own;
        for (std::size_t i = from + b; i < from + e; ++i) {
          if (i) out += kRecordSeparator;
          const std::size_t start = out.size();
          if (!copying || !hooks->copy(key, i, out)) encode(out, list[i], 2, own);
          where[i - from] = {start, out.size() - start};
        }
      });
      if (!text.empty()) {
        if (Status s = putCounted(text); !s) return s;
        text.clear();
      }
      for (std::size_t p = 0; p < parts.size(); ++p) {
        const std::uint64_t at = done;
        if (Status s = putCounted(parts[p]); !s) return s;
        if (placing)
          for (std::size_t i = p * kBatch; i < std::min(count, (p + 1) * kBatch); ++i)
            hooks->placed(key, from + i, at + where[i].first,
                          std::string_view(parts[p]).substr(where[i].first, where[i].second));
      }
    }
    text += "\n  ]";
  }
  text += "\n}";
  return putCounted(text);
}

std::string encodeJSON(const Value& v) {
  std::string out;
  appendJSON(out, v, 0);
  return out;
}

}  // namespace ww
