#include "payroll/week.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "core/date.h"
#include "core/json.h"
#include "payroll/entry.h"
#include "payroll/apprentice_ratios.h"
#include "payroll/wage_rates.h"
#include "core/parallel.h"
#include "store/save_cache.h"
#include "core/utf8.h"

namespace ww {

std::optional<long> payrollNumber(std::string_view s) {
  std::size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (i == s.size()) return std::nullopt;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    if (v < 1000000) v = v * 10 + (s[i] - '0');
  }
  if (neg) v = -v;
  if (v < 1 || v > 99999) return std::nullopt;
  return static_cast<long>(v);
}

namespace {

bool isPayrollNumber(std::string_view s) { return payrollNumber(s).has_value(); }

// The checks validateWeek makes before it calculates the rows, for a week
// of `rows` entries.
Status weekHeader(const Record& week, std::size_t rows) {
  const std::string ending = get(week, "ending");
  if (!parseDate(ending))
    return err(parseCalendarDay(ending) ? std::string(kEndingRange) : "enter week ending as YYYY-MM-DD");
  if (!isPayrollNumber(get(week, "payroll_no"))) return err("payroll number must be 1 to 99999");
  if (rows > 300) return err("maximum 300 payroll rows");
  return {};
}

// validateWeek's verdict on a week whose entries are already normalised:
// the same checks and messages, without building the calculated rows
// (normalising again would give the same records).
Status checkNormalizedWeek(const Record& week, const List& entries) {
  if (auto h = weekHeader(week, entries.size()); !h) return h;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    double st, ot;
    if (auto h = entryHours(entries[i].get_object(), st, ot); !h)
      return err("row " + std::to_string(i + 1) + ": " + h.error().message);
  }
  return {};
}

// What normalize reads and checks, by place in allfields.
struct EntryShape {
  std::array<bool, allfields.size()> numeric{};
  std::size_t firstName = 0, lastName = 0, classification = 0, workerID = 0, status = 0;
  EntryShape() {
    auto at = [](std::string_view key) {
      return static_cast<std::size_t>(std::find(allfields.begin(), allfields.end(), key) - allfields.begin());
    };
    for (std::size_t i = 0; i < allfields.size(); ++i) numeric[i] = isNumeric(allfields[i]);
    firstName = at("first_name"), lastName = at("last_name"), classification = at("classification");
    workerID = at("worker_id"), status = at("status");
  }
};

// No white space that trim would remove at either end.
bool isTrimmed(std::string_view s) {
  if (s.empty()) return true;
  const utf8::Decoded first = utf8::decode(s, 0);
  if (first.valid && utf8::isSpace(first.cp)) return false;
  const std::size_t start = utf8::lastStart(s, s.size());
  const utf8::Decoded last = utf8::decode(s, start);
  return !(last.valid && start + last.len == s.size() && utf8::isSpace(last.cp));
}

// True when normalize would give back this very entry: the 39 keys and no
// other, each a text that normalising leaves as it is, and every check of
// normalize passed. Such an entry is kept instead of rebuilt, so cleaning a
// store as saved builds nothing. Its keys may be in another order than
// normalize's (as read from the file, sorted); nothing reads an entry's keys
// by their order.
bool isNormalized(const Record& e) {
  static const EntryShape shape;
  if (e.size() != allfields.size()) return false;
  std::array<std::string_view, allfields.size()> text;
  std::uint64_t seen = 0;
  std::size_t position = 0;
  for (const auto& kv : e) {
    const int k = entryKeyIndex(kv.key(), position++);
    if (k < 0 || !kv.value().is_string()) return false;
    const std::string_view s = kv.value().get_string();
    if (!isTrimmed(s) || (s.size() > 160 && codePoints(s) > 160)) return false;
    if (shape.numeric[static_cast<std::size_t>(k)]) {
      if (s.empty()) return false;
      auto n = decText(s);
      if (!n || *n < 0 || *n > 10000000000.0) return false;
    }
    text[static_cast<std::size_t>(k)] = s;
    seen |= std::uint64_t{1} << k;
  }
  if (seen != (std::uint64_t{1} << allfields.size()) - 1) return false;
  if (text[shape.firstName].empty() || text[shape.lastName].empty() || text[shape.classification].empty())
    return false;
  if (text[shape.workerID].size() > 8) return false;
  const std::string_view status = text[shape.status];
  return status.empty() || status == "J" || status == "RA";
}

// What cleaning makes of one week, worked out without changing it, so that
// weeks can be looked at side by side and only the changes up to the first
// failure are made, as in a pass that goes week by week.
struct WeekOutcome {
  std::optional<Error> error;
  bool failedAfterNormalizing = false;  // the entries are replaced all the same
  std::optional<List> entries;          // the normalised entries, when they differ
  bool unchanged = false;               // cleaning it again would change nothing
  bool known = false;                   // the save cache knew it as clean
};

WeekOutcome cleanWeek(const Value& w, const std::set<std::string, std::less<>>& ids, SaveCache* cache,
                      std::size_t index) {
  WeekOutcome r;
  if (!w.is_object()) {
    r.error = Error{"expected object"};
    return r;
  }
  const Record& week = w.get_object();
  if (!ids.contains(get(week, "project_id"))) {
    r.error = Error{"payroll refers to missing project"};
    return r;
  }
  if (cache && cache->knownClean(index, w)) {
    r.known = r.unchanged = true;
    return r;
  }
  const Value* ev = week.if_contains("entries");
  const List& entries = ev ? arr(*ev) : arr(Value());
  bool unchanged = true;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Value& e = entries[i];
    if (!e.is_object()) {
      r.error = Error{"expected object"};
      return r;
    }
    if (isNormalized(e.get_object())) {
      if (r.entries) r.entries->push_back(e);
      continue;
    }
    auto n = normalize(e.get_object());
    if (!n) {
      r.error = n.error();
      return r;
    }
    if (!r.entries) {
      r.entries.emplace();
      r.entries->reserve(entries.size());
      for (std::size_t j = 0; j < i; ++j) r.entries->push_back(entries[j]);
    }
    unchanged = unchanged && isNormalized(*n);
    r.entries->emplace_back(std::move(*n));
  }
  if (!r.entries && !(ev && ev->is_array())) r.entries.emplace();  // a missing list becomes []
  if (auto v = checkNormalizedWeek(week, r.entries ? *r.entries : entries); !v) {
    r.error = v.error();
    r.failedAfterNormalizing = true;
    return r;
  }
  r.unchanged = unchanged;
  return r;
}

// What clean does with `data`: Copy and Take give the cleaned tree, Take
// moving the lists out of `data` rather than copying them (the caller
// replaces `data` with the result); Check changes nothing, and fails where
// cleaning would change the tree, giving an empty record otherwise.
enum class Cleaning { Copy, Take, Check };

// The checks of cleanData. With a cache, weeks it knows as clean are not
// looked at again, and weeks cleaned here are remembered.
Result<Record> clean(Record& data, Cleaning mode, SaveCache* cache) {
  // The result has exactly these lists in this order: a tree of any other
  // shape is changed by cleaning.
  // The import's remembered column mappings are kept when there are any.
  const Value* mappings = data.if_contains(kImportMappingsKey);
  if (mappings && !mappings->is_array()) mappings = nullptr;
  if (mode == Cleaning::Check) {
    constexpr std::string_view keys[] = {"projects", "employees", "weeks", kImportMappingsKey};
    if (data.size() != std::size(keys) - (mappings ? 0 : 1)) return err("other lists");
    for (std::size_t i = 0; i < data.size(); ++i)
      if (data.begin()[i].key() != keys[i] || !data.begin()[i].value().is_array()) return err("other lists");
  }
  auto group = [&](std::string_view key) -> Value* { return data.if_contains(key); };
  const List& projects = group("projects") ? arr(*group("projects")) : arr(Value());
  const List& employees = group("employees") ? arr(*group("employees")) : arr(Value());
  std::size_t weekCount = group("weeks") ? arr(*group("weeks")).size() : 0;
  if (projects.size() > 500 || employees.size() > 10000 || weekCount > 25000)
    return err("record limit exceeded");

  std::set<std::string, std::less<>> ids;
  for (const Value& p : projects) {
    if (!p.is_object()) return err("expected object");
    std::string name = get(p, "name"), id = get(p, "id");
    if (name.empty() || id.empty()) return err("project name and ID required");
    if (const Value* rates = p.get_object().if_contains(kRatesKey))
      if (auto ok = checkRateTable(*rates); !ok) return err("project " + quote(name) + ": " + ok.error().message);
    if (const Value* ratios = p.get_object().if_contains(kRatiosKey))
      if (auto ok = checkRatioTable(*ratios); !ok) return err("project " + quote(name) + ": " + ok.error().message);
    ids.insert(id);
  }
  for (const Value& e : employees) {
    if (!e.is_object()) return err("expected object");
    if (get(e, "id").empty()) return err("employee ID required");
  }
  if (Value* wv = group("weeks"); wv && wv->is_array()) {
    List& weeks = wv->get_array();
    std::vector<WeekOutcome> outcomes(weeks.size());
    if (cache) cache->startCleaning("weeks", weeks);
    forRanges(weeks.size(), 16, [&](std::size_t b, std::size_t e) {
      for (std::size_t i = b; i < e; ++i) outcomes[i] = cleanWeek(weeks[i], ids, cache, i);
    });
    if (mode == Cleaning::Check)
      for (const WeekOutcome& o : outcomes)
        if (o.entries || o.error) return err("cleaning changes a week");
    for (std::size_t i = 0; i < weeks.size(); ++i) {
      WeekOutcome& o = outcomes[i];
      if (o.entries && (!o.error || o.failedAfterNormalizing))
        weeks[i].get_object()["entries"] = std::move(*o.entries);
      if (o.error) return std::unexpected(*o.error);
    }
    if (cache) {
      std::vector<std::size_t> cleaned;
      for (std::size_t i = 0; i < weeks.size(); ++i)
        if (outcomes[i].unchanged && !outcomes[i].known) cleaned.push_back(i);
      cache->rememberClean(weeks, cleaned);
    }
  }

  Record out;
  if (mode == Cleaning::Check) return out;
  for (std::string_view key : {"projects", "employees", "weeks"}) {
    Value* v = group(key);
    if (v && v->is_array()) {
      out[key] = mode == Cleaning::Take ? std::move(*v) : *v;
    } else {
      out[key] = List();
    }
  }
  if (mappings) out[kImportMappingsKey] = mode == Cleaning::Take ? std::move(*data.if_contains(kImportMappingsKey)) : *mappings;
  return out;
}

}  // namespace

Result<Record> validateWeek(const Record& week) {
  const Value* ev = week.if_contains("entries");
  const List& entries = ev ? arr(*ev) : arr(Value());
  if (auto h = weekHeader(week, entries.size()); !h) return std::unexpected(h.error());
  Record out;
  for (const auto& kv : week)
    if (kv.key() != "entries") out.emplace(kv.key(), kv.value());
  List calculated;
  calculated.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].is_object()) return err("expected object");
    auto c = calculateEntry(entries[i].get_object());
    if (!c) return err("row " + std::to_string(i + 1) + ": " + c.error().message);
    calculated.emplace_back(std::move(*c));
  }
  out["entries"] = std::move(calculated);
  return out;
}

Result<Record> validateWeek(const Value& week) {
  // Both sides references: `cond ? record : Record()` would copy the week.
  static const Record noWeek;
  return validateWeek(week.is_object() ? week.get_object() : noWeek);
}

Result<Record> cleanData(Record& data) { return clean(data, Cleaning::Copy, nullptr); }

bool cleansAsItIs(Store& store) {
  return clean(store.Data, Cleaning::Check, &store.saveCache.get()).has_value();
}

Status saveData(Store& store) {
  SaveCache& cache = store.saveCache.get();
  SaveCache::ForgetCleaningAtEnd forget{cache};
  auto cleaned = clean(store.Data, Cleaning::Take, &cache);
  if (!cleaned) return std::unexpected(cleaned.error());
  store.Data = std::move(*cleaned);
  return store.save();
}

bool prepareSaves(Store& store, const std::function<bool()>& keepGoing) {
  return store.prepareSaves([&store] { return cleansAsItIs(store); }, keepGoing);
}

Result<Record> addSampleOnce(Store& store, std::string_view sampleBytes) {
  auto sample = parseJSONObject(sampleBytes);
  if (!sample) return std::unexpected(sample.error());
  if (auto c = cleanData(*sample); !c) return std::unexpected(c.error());

  Record copy = store.Data;
  for (std::string_view group : {"projects", "employees", "weeks"}) {
    List list;
    if (const Value* v = copy.if_contains(group)) list = arr(*v);
    std::set<std::string> ids;
    for (const Value& e : list) ids.insert(e.is_object() ? get(e, "id") : std::string());
    if (const Value* sv = sample->if_contains(group)) {
      for (const Value& e : arr(*sv)) {
        std::string id = get(e, "id");
        if (ids.contains(id)) continue;
        list.push_back(e);
        ids.insert(id);
      }
    }
    copy[group] = std::move(list);
  }
  auto cleaned = cleanData(copy);
  if (!cleaned) return std::unexpected(cleaned.error());

  Record previous = std::move(store.Data);
  store.Data = *cleaned;
  if (auto s = store.save(); !s) {
    store.Data = std::move(previous);
    return std::unexpected(s.error());
  }
  return std::move(*cleaned);
}

}  // namespace ww
