// Record model and value helpers: the one vocabulary every module shares.
// A record is a JSON object; values are text, number, boolean, list, record
// or missing (absent key or null, read alike).
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/string.hpp>
#include <boost/json/value.hpp>

namespace ww {

namespace json = boost::json;
using Value = json::value;
using Record = json::object;
using List = json::array;

// An error is a message a person can read.
struct Error {
  std::string message;
  // records.json was changed by another process since this one read or
  // wrote it (store/records_guard.h): the save was refused, nothing written.
  bool recordsChanged = false;
};

template <class T>
using Result = std::expected<T, Error>;
using Status = std::expected<void, Error>;

// Shorthand for returning an error from a function that gives Result<T>.
inline std::unexpected<Error> err(std::string message) {
  return std::unexpected<Error>(Error{std::move(message)});
}

// The 25 entry keys copied from an employee into a new entry, in order.
extern const std::array<std::string_view, 25> fields;
// fields followed by day1_st, day1_ot ... day7_st, day7_ot (39 keys).
extern const std::array<std::string_view, 39> allfields;
// Keys holding amounts or hours (24 keys), in allfields order.
extern const std::array<std::string_view, 24> numeric;
bool isNumeric(std::string_view key);
// "day%d_st" / "day%d_ot" for day 1..7.
std::string_view dayKey(int day, bool overtime);

// Value to text: missing -> "", text as is, numbers in shortest round-trip
// form without exponent, booleans "true"/"false".
std::string S(const Value& v);
// S of the value under key; missing when rec is not a record or lacks it.
std::string get(const Value& rec, std::string_view key);
std::string get(const Record& rec, std::string_view key);
// Text to number: removes "$", trims; empty reads 0. A comma is read only
// as a thousands separator between groups of exactly three digits of the
// whole part ("1,000.50", "$12,345"): "12,5" or "1,2,3" is not read as 125
// or 123 but refused like any other text that is not a number.
// Error "invalid amount %q" (and value 0) for anything unreadable.
Result<double> dec(const Value& v);
// dec of text.
Result<double> decText(std::string_view text);
// dec with the error ignored (0 when unreadable).
double amount(const Value& v);
// floor(v * 100 + 0.5000001)
double cents(double v);
// cents(v) / 100
double money(double v);
// Hours and money in hundredths (the two decimals every figure has), so
// that the figures of many rows add up exactly.
using Hundredths = long long;
// The figure at `key` (as decText reads it; 0 when unreadable) in hundredths.
Hundredths hundredthsOf(const Value& rec, std::string_view key);
// Hundredths with two decimals: "1234.50", "-0.25".
std::string hundredthsText(Hundredths v);
// The record, or the error "expected object".
Result<Record*> object(Value& v);
Result<const Record*> object(const Value& v);
// The list when v is a list, else an empty list.
const List& arr(const Value& v);
// prefix-<nanoseconds since 1970 in base 36>
std::string nowID(std::string_view prefix);

// Number with exactly `decimals` decimals (round half to even on the exact
// binary value, locale-free): fixed(2.5, 2) == "2.50".
std::string fixed(double v, int decimals);
// The shortest text that reads back as v, never in exponent form.
std::string shortestPlain(double v);
// %q quoting: double quotes, backslash escapes for quote, backslash,
// control characters, invalid UTF-8 and non-printable characters.
std::string quote(std::string_view s);
// Trims leading and trailing white space (ASCII and Unicode spaces).
std::string trim(std::string_view s);
// Unicode simple lower-case mapping of every character (U+0130 to a plain
// "i", capital sigma always to the medial form); invalid bytes unchanged.
std::string lower(std::string_view s);
// Number of Unicode code points (invalid bytes count one each).
std::size_t codePoints(std::string_view s);
// The first n code points of s.
std::string firstCodePoints(std::string_view s, std::size_t n);

// The stored list under key ("projects", "employees", "weeks", "entries"), or
// an empty list.
inline const List& listOf(const Record& rec, std::string_view key) {
  const Value* v = rec.if_contains(key);
  return v ? arr(*v) : arr(Value());
}
inline const List& listOf(const Value& rec, std::string_view key) {
  return rec.is_object() ? listOf(rec.get_object(), key) : arr(Value());
}

}  // namespace ww
