/*
 * Reads fields of JSON-like records as text and numbers, and holds the tables of field names. An
 * amount goes from a record through get and S to text, through decText to a double, and then
 * through cents to whole hundredths or through money to a rounded double. Missing and null fields
 * become empty text, which reads as 0, while text that is no number is an error until amount or
 * hundredthsOf turns it into 0. The text helpers below walk UTF-8 one code point at a time and
 * step over an invalid byte singly, so broken text still gets through.
 */
#include "core/record.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>

#include "core/json.h"
#include "core/utf8.h"

namespace ww {

const std::array<std::string_view, 25> fields = {
    "worker_entry_no",    "last_name",          "first_name",         "middle_initial",
    "worker_id",          "status",             "apprentice_level",   "apprentice_program",
    "apprentice_agency",  "classification",     "st_rate",            "ot_rate",
    "fringe_credit_rate", "cash_fringe_rate",   "fringe_plan_name",   "fringe_plan_type",
    "fringe_plan_number", "fringe_plan_funded", "required_basic_rate", "required_fringe_rate",
    "gross_all",          "tax_withheld",       "fica",               "other_deductions",
    "other_description"};

namespace {

// "day%d_%s" for day 1..7 and st/ot, built once.
constexpr std::array<std::string_view, 14> kDayKeys = {
    "day1_st", "day1_ot", "day2_st", "day2_ot", "day3_st", "day3_ot", "day4_st",
    "day4_ot", "day5_st", "day5_ot", "day6_st", "day6_ot", "day7_st", "day7_ot"};

// The 39 is the 25 names of f plus the 14 day keys. The writes to out are unchecked, so a name
// added to either table needs both sizes changed with it.
constexpr std::array<std::string_view, 39> makeAllFields(
    const std::array<std::string_view, 25>& f) {
  std::array<std::string_view, 39> out{};
  for (std::size_t i = 0; i < f.size(); ++i) out[i] = f[i];
  for (std::size_t i = 0; i < kDayKeys.size(); ++i) out[f.size() + i] = kDayKeys[i];
  return out;
}

}  // namespace

// The order of fields is kept and the day keys follow, so index 25 is day1_st and index 38 is
// day7_ot.
const std::array<std::string_view, 39> allfields = makeAllFields(fields);

// Ten rates and sums plus the 14 day keys, repeated by hand, so a key renamed in kDayKeys has to
// be renamed here too.
const std::array<std::string_view, 24> numeric = {
    "st_rate",      "ot_rate",  "fringe_credit_rate", "cash_fringe_rate", "required_basic_rate",
    "required_fringe_rate", "gross_all", "tax_withheld", "fica", "other_deductions",
    "day1_st", "day1_ot", "day2_st", "day2_ot", "day3_st", "day3_ot", "day4_st",
    "day4_ot", "day5_st", "day5_ot", "day6_st", "day6_ot", "day7_st", "day7_ot"};

bool isNumeric(std::string_view key) {
  return std::find(numeric.begin(), numeric.end(), key) != numeric.end();
}

// The keys lie in pairs, straight time first: day 3 with overtime is (3 - 1) * 2 + 1 = 5,
// "day3_ot". A day outside 1 to 7 gives an empty view.
std::string_view dayKey(int day, bool overtime) {
  if (day < 1 || day > 7) return {};
  return kDayKeys[static_cast<std::size_t>((day - 1) * 2 + (overtime ? 1 : 0))];
}

// Without a precision, to_chars writes the fewest digits that read back as the same double, and
// the fixed format rules out an exponent. The 400 bytes hold even the largest double, which has
// 309 digits.
std::string shortestPlain(double v) {
  if (v == 0) v = 0;  // no "-0"
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}

// Rounds the exact binary value, so 0.125 at two decimals gives "0.12" where money gives 0.13. So
// many decimals that the buffer overflows give "0".
std::string fixed(double v, int decimals) {
  if (v == 0) v = 0;
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}

// Integers pass through double and are therefore exact up to 2^53. The text for null is empty,
// which decText reads as 0, but "true" or a rendered list is an error there.
std::string S(const Value& v) {
  switch (v.kind()) {
    case json::kind::null:
      return {};
    case json::kind::string:
      return std::string(v.get_string());
    case json::kind::double_:
      return shortestPlain(v.get_double());
    case json::kind::int64:
      return shortestPlain(static_cast<double>(v.get_int64()));
    case json::kind::uint64:
      return shortestPlain(static_cast<double>(v.get_uint64()));
    case json::kind::bool_:
      return v.get_bool() ? "true" : "false";
    default:
      // Lists and records: a diagnostic rendering only.
      return encodeJSON(v);
  }
}

// A missing key and a null value both come back as empty text, so a caller that must tell them
// apart has to look in the record itself.
std::string get(const Record& rec, std::string_view key) {
  const Value* v = rec.if_contains(key);
  return v ? S(*v) : std::string();
}

std::string get(const Value& rec, std::string_view key) {
  return rec.is_object() ? get(rec.get_object(), key) : std::string();
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Expects a character that isHexDigit accepts; anything else gives a meaningless number.
int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// Hexadecimal floating-point text after "0x": mantissa digits with an
// optional point, then a mandatory p exponent. Rounds through ldexp on a
// 64-bit mantissa, which is exact for every double.
std::optional<double> parseHexFloat(std::string_view s) {
  std::size_t i = 0;
  unsigned long long mant = 0;
  long long exp2 = 0;
  bool any = false, point = false, sticky = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c == '.') {
      if (point) return std::nullopt;
      point = true;
      continue;
    }
    if (!isHexDigit(c)) break;
    any = true;
    if (mant >> 56) {
      // Mantissa full: later digits only move the exponent (and stickiness).
      if (hexValue(c) != 0) sticky = true;
      if (!point) exp2 += 4;
    } else {
      // Reached only with mant below 2^56, so the product stays below 2^60 and cannot overflow.
      // Each digit behind the point is undone by 4 in the exponent: "1.8p1" gives mant 24 and exp2
      // -4 + 1 = -3, which is 3.
      mant = mant * 16 + static_cast<unsigned>(hexValue(c));
      if (point) exp2 -= 4;
    }
  }
  if (!any || i >= s.size() || (s[i] != 'p' && s[i] != 'P')) return std::nullopt;
  ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (i >= s.size()) return std::nullopt;
  long long e = 0;
  for (; i < s.size(); ++i) {
    if (!isDigit(s[i])) return std::nullopt;
    // The exponent stops growing once it reaches 100000, so a long one cannot overflow, yet its
    // remaining characters are still checked to be digits.
    if (e < 100000) e = e * 10 + (s[i] - '0');
  }
  // Dropped nonzero digits leave a trace in the lowest bit, so that a value just above a halfway
  // point is not rounded as an exact tie.
  if (sticky) mant |= 1;
  exp2 += neg ? -e : e;
  // Keeps the exponent within an int for ldexp. A nonzero mantissa at these limits ends as
  // infinity, which parseFloat refuses, or as 0.
  if (exp2 > 100000) exp2 = 100000;
  if (exp2 < -100000) exp2 = -100000;
  return std::ldexp(static_cast<double>(mant), static_cast<int>(exp2));
}

// True when decimal text that from_chars called out of range is too small
// (underflow) rather than too large.
bool decimalUnderflows(std::string_view s) {
  long long pos = 0;  // decimal exponent of the first significant digit
  bool seenPoint = false, seenSig = false;
  std::size_t i = 0;
  long long intDigits = 0, leadingFracZeros = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c == '.') {
      seenPoint = true;
      continue;
    }
    if (!isDigit(c)) break;
    if (!seenSig && c == '0') {
      if (seenPoint) ++leadingFracZeros;
      continue;
    }
    if (!seenSig) seenSig = true;
    if (!seenPoint) ++intDigits;
  }
  // Nothing but zeros before the exponent is 0 whatever the exponent says.
  if (!seenSig) return true;
  pos = intDigits > 0 ? intDigits : -leadingFracZeros;
  long long e = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    for (; i < s.size() && isDigit(s[i]); ++i)
      if (e < 1000000) e = e * 10 + (s[i] - '0');
    if (neg) e = -e;
  }
  // Only the sign counts, as out-of-range values lie hundreds of powers of ten from 1. "1e-400"
  // gives 1 - 400 = -399, an underflow; "0.001e400" gives -2 + 400 = 398, an overflow.
  return pos + e < 0;
}

// Decimal or hexadecimal floating-point text with an optional sign; no
// infinities or NaN. Underflow reads as 0.
std::optional<double> parseFloat(std::string_view t) {
  bool neg = false;
  std::string_view s = t;
  // The sign is taken off first because from_chars does not accept a plus. A second sign, as in
  // "--5", then fails the digit test below.
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    neg = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  double v = 0;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    auto h = parseHexFloat(s.substr(2));
    if (!h) return std::nullopt;
    v = *h;
  } else {
    if (!isDigit(s[0]) && s[0] != '.') return std::nullopt;  // no inf/nan
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // The whole text must be used up, so "12abc" is refused. A bare "0x" also ends here, since
    // from_chars stops after the 0.
    if (r.ec == std::errc::invalid_argument || r.ptr != s.data() + s.size()) return std::nullopt;
    if (r.ec == std::errc::result_out_of_range) {
      if (!decimalUnderflows(s)) return std::nullopt;
      v = 0;
    }
  }
  // Catches a hexadecimal value that ldexp turned into infinity.
  if (!std::isfinite(v)) return std::nullopt;
  return neg ? -v : v;
}

// Whether every comma of s separates thousands in its whole part: after
// an optional sign, one to three digits, then groups of a comma and
// exactly three digits, and no comma anywhere else. A comma read any
// other way ("12,5" as 125, a decimal comma) would change the amount
// tenfold without a word.
bool thousandsGrouped(std::string_view s) {
  // "1,234.50" passes: one digit before the comma, three after it, and the scan stops at the
  // point. "12,5" fails on its last group and "1234,567" on its first. Text with no comma gives
  // false, so callers test for one first.
  std::size_t i = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
  std::size_t digits = 0;
  bool grouped = false;
  for (; i < s.size() && (isDigit(s[i]) || s[i] == ','); ++i) {
    if (s[i] != ',') {
      ++digits;
      continue;
    }
    if (digits == 0 || digits > 3 || (grouped && digits != 3)) return false;
    grouped = true;
    digits = 0;
  }
  if (!grouped || digits != 3) return false;
  return s.find(',', i) == std::string_view::npos;
}

}  // namespace

Result<double> decText(std::string_view text) {
  // Plain numbers (the common case) need no copy: no separators, no spaces.
  bool plain = !text.empty();
  // Bytes from 0x80 up count as not plain because they may belong to a Unicode space that trim
  // removes.
  for (char c : text) {
    if (c == ',' || c == '$' || static_cast<unsigned char>(c) <= ' ' ||
        static_cast<unsigned char>(c) >= 0x80) {
      plain = false;
      break;
    }
  }
  std::string cleaned;
  std::string_view s = text;
  if (!plain) {
    cleaned.assign(text);
    // Dollar signs go before trimming, so that the space in "$ 5" is at the edge and is trimmed
    // too.
    std::erase(cleaned, '$');
    cleaned = trim(cleaned);
    s = cleaned;
  }
  // Blank text, or a lone "$", is a valid 0 and not an error.
  if (s.empty()) return 0.0;
  // Declared out here because s may view it until the end of the function, as it may view cleaned.
  std::string ungrouped;
  if (s.find(',') != std::string_view::npos) {
    if (!thousandsGrouped(s)) return err("invalid amount " + quote(s));
    ungrouped.assign(s);
    std::erase(ungrouped, ',');
    s = ungrouped;
  }
  auto d = parseFloat(s);
  if (!d) return err("invalid amount " + quote(s));
  return *d;
}

Result<double> dec(const Value& v) {
  if (v.is_string()) return decText(v.get_string());
  return decText(S(v));
}

// Unreadable values count as 0 here; use dec where the error has to be reported.
double amount(const Value& v) { return dec(v).value_or(0.0); }

// The extra 0.0000001 makes up for halves that binary holds slightly too low: 1.005 * 100 is just
// under 100.5, yet gives 101. Halves go upward for negative values too, so -0.125 gives -12.
double cents(double v) { return std::floor(v * 100 + 0.5000001); }

double money(double v) { return cents(v) / 100; }

Hundredths hundredthsOf(const Value& rec, std::string_view key) {
  return static_cast<Hundredths>(cents(decText(get(rec, key)).value_or(0)));
}

std::string hundredthsText(Hundredths v) {
  const bool negative = v < 0;
  // Negating in unsigned arithmetic is defined even for the lowest signed value. The sign is kept
  // apart because m / 100 may be 0: -5 becomes "-0.05".
  const unsigned long long m = negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  std::string frac = std::to_string(m % 100);
  if (frac.size() < 2) frac.insert(frac.begin(), '0');
  return (negative ? "-" : "") + std::to_string(m / 100) + "." + frac;
}

// The pointer leads into v itself, so changes through it change v, and it holds only while v lives
// and stays an object.
Result<Record*> object(Value& v) {
  if (!v.is_object()) return err("expected object");
  return &v.get_object();
}

Result<const Record*> object(const Value& v) {
  if (!v.is_object()) return err("expected object");
  return &v.get_object();
}

// Anything that is not a list reads as an empty one, so callers can loop without a test. The
// static list gives the returned reference something lasting to refer to.
const List& arr(const Value& v) {
  static const List empty;
  return v.is_array() ? v.get_array() : empty;
}

std::string nowID(std::string_view prefix) {
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::system_clock::now().time_since_epoch())
                .count();
  unsigned long long n = ns < 0 ? 0 : static_cast<unsigned long long>(ns);
  char digits[32];
  int len = 0;
  // Digits come out lowest first and are reversed below: 46 yields 'a' then '1', written "1a". The
  // loop runs at least once, so 0 becomes "0", and 64 bits need at most 13 digits.
  do {
    digits[len++] = "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36];
    n /= 36;
  } while (n);
  std::string out(prefix);
  out += '-';
  while (len) out += digits[--len];
  return out;
}

std::string quote(std::string_view s) {
  static const char* hex = "0123456789abcdef";
  std::string out = "\"";
  std::size_t i = 0;
  while (i < s.size()) {
    utf8::Decoded d = utf8::decode(s, i);
    if (!d.valid) {
      unsigned char b = static_cast<unsigned char>(s[i]);
      out += "\\x";
      out += hex[b >> 4];
      out += hex[b & 15];
      i += 1;
      continue;
    }
    char32_t c = d.cp;
    std::string_view raw = s.substr(i, d.len);
    // Stepped before the switch, because its cases continue the outer loop directly and would
    // otherwise read the same character forever.
    i += d.len;
    switch (c) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\a': out += "\\a"; continue;
      case '\b': out += "\\b"; continue;
      case '\f': out += "\\f"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case '\v': out += "\\v"; continue;
      default: break;
    }
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += hex[(c >> 4) & 15];
      out += hex[c & 15];
    } else if (!utf8::isPrintable(c)) {
      // Four hexadecimal digits are enough below 0x10000; higher code points take the eight-digit
      // form.
      int n = c < 0x10000 ? 4 : 8;
      out += n == 4 ? "\\u" : "\\U";
      for (int k = n - 1; k >= 0; --k) out += hex[(c >> (4 * k)) & 15];
    } else {
      out += raw;
    }
  }
  out += '"';
  return out;
}

std::string trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e) {
    utf8::Decoded d = utf8::decode(s, b);
    if (!d.valid || !utf8::isSpace(d.cp)) break;
    b += d.len;
  }
  // For text that is all spaces, b has already reached e, so this loop is skipped and the result
  // is empty.
  while (e > b) {
    std::size_t start = utf8::lastStart(s, e);
    utf8::Decoded d = utf8::decode(s, start);
    // The character must end exactly at e; otherwise stray bytes follow it, and trimming stops to
    // keep them.
    if (!d.valid || start + d.len != e || !utf8::isSpace(d.cp)) break;
    e = start;
  }
  return std::string(s.substr(b, e - b));
}

std::string lower(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {  // most identities are plain ASCII
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      ++i;
      continue;
    }
    utf8::Decoded d = utf8::decode(s, i);
    if (!d.valid) {
      out += s[i++];
      continue;
    }
    // The lowercase form may take a different number of bytes, so it is encoded afresh and not
    // written over the old bytes.
    utf8::append(out, utf8::toLower(d.cp));
    i += d.len;
  }
  return out;
}

// An invalid byte counts as one, which also keeps the loop moving.
std::size_t codePoints(std::string_view s) {
  std::size_t n = 0, i = 0;
  while (i < s.size()) {
    utf8::Decoded d = utf8::decode(s, i);
    i += d.valid ? d.len : 1;
    ++n;
  }
  return n;
}

// Steps exactly as codePoints does, so the cut falls between characters and not inside a valid
// one. An n beyond the end returns the whole text.
std::string firstCodePoints(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < n && i < s.size(); ++k) {
    utf8::Decoded d = utf8::decode(s, i);
    i += d.valid ? d.len : 1;
  }
  return std::string(s.substr(0, i));
}

}  // namespace ww
