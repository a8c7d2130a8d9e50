#include "core/json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/value_stack.hpp>

#include "core/utf8.h"

namespace ww {

namespace {

// Builds the value tree through Boost's value stack, which makes every list
// and record exactly as large as its elements (no spare capacity: the tree
// of a large store is most of the program's memory). Our own handler so that
// doubles are read with from_chars from their text (correctly rounded, so
// numbers round-trip exactly). A repeated key keeps its first place and its
// last value.
struct TreeHandler {
  static constexpr std::size_t max_object_size = std::size_t(-1);
  static constexpr std::size_t max_array_size = std::size_t(-1);
  static constexpr std::size_t max_key_size = std::size_t(-1);
  static constexpr std::size_t max_string_size = std::size_t(-1);

  json::value_stack st;
  std::string number;  // number text being assembled
  bool refused = false;  // a handler call said no (the parser stops)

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
  bool on_object_begin(boost::system::error_code&) { return true; }
  bool on_object_end(std::size_t n, boost::system::error_code&) {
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
    st.push_chars(s);
    return true;
  }
  bool on_key(json::string_view s, std::size_t, boost::system::error_code&) {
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
  bool on_double(double d, json::string_view s, boost::system::error_code&) {
    number.append(s.data(), s.size());
    double exact = 0;
    auto r = std::from_chars(number.data(), number.data() + number.size(), exact);
    if (r.ec == std::errc() && r.ptr == number.data() + number.size()) {
      d = exact;
    } else if (r.ec == std::errc::result_out_of_range) {
      // Beyond double range: the parser's own value (0 or infinity). An
      // infinity cannot be stored, so it is refused like the encoder would.
      if (!std::isfinite(d)) {
        refused = true;
        return false;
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
};

json::parse_options parseOptions() {
  json::parse_options opt;
  opt.allow_invalid_utf8 = true;
  opt.max_depth = 512;
  return opt;
}

Error parseError(std::size_t at, boost::system::error_code ec) {
  return Error{"invalid JSON at byte " + std::to_string(at) + ": " + ec.message()};
}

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

Result<Value> parseJSON(std::string_view text) {
  json::basic_parser<TreeHandler> p(parseOptions());
  boost::system::error_code ec;
  std::size_t used = p.write_some(false, text.data(), text.size(), ec);
  if (!ec && used < text.size()) ec = json::error::extra_data;
  if (ec) return std::unexpected(parseError(used, ec));
  return p.handler().st.release();
}

Result<Record> parseJSONObject(std::string_view text) {
  auto v = parseJSON(text);
  if (!v) return std::unexpected(v.error());
  if (!v->is_object()) return err("invalid JSON: expected a JSON object");
  return std::move(v->get_object());
}

struct JSONObjectReader::State {
  json::basic_parser<TreeHandler> parser{parseOptions()};
  bool failed = false;
};

JSONObjectReader::JSONObjectReader() : state_(std::make_unique<State>()) {}
JSONObjectReader::~JSONObjectReader() = default;

bool JSONObjectReader::write(std::string_view piece) {
  State& s = *state_;
  if (s.failed) return false;
  boost::system::error_code ec;
  std::size_t used = s.parser.write_some(true, piece.data(), piece.size(), ec);
  s.failed = ec || s.parser.handler().refused || used < piece.size();
  return !s.failed;
}

std::optional<Record> JSONObjectReader::finish() {
  State& s = *state_;
  if (s.failed) return std::nullopt;
  boost::system::error_code ec;
  s.parser.write_some(false, nullptr, 0, ec);
  if (ec || s.parser.handler().refused) return std::nullopt;
  Value v = s.parser.handler().st.release();
  if (!v.is_object()) return std::nullopt;
  return std::move(v.get_object());
}

void appendJSON(std::string& out, const Value& v, int depth) {
  KeyOrders orders;
  encode(out, v, depth, orders);
}

std::string encodeJSON(const Value& v) {
  std::string out;
  appendJSON(out, v, 0);
  return out;
}

}  // namespace ww
