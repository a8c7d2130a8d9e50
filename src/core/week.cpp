/*
 * Checks payroll records and brings them into the form that is saved. clean goes over the projects
 * first and collects their IDs, then the employees, then the weeks, each of which must name one of
 * those IDs. saveData puts the checked result in the store and writes it to disk. validateWeek
 * makes the same week checks on one record but returns it with calculated rows.
 */
#include "core/week.h"

#include <set>

#include "core/date.h"
#include "core/entry.h"

namespace ww {

namespace {

// Optional sign and digits, 1 to 99999.
bool isPayrollNumber(std::string_view s) {
  std::size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (i == s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    // Digits stop counting once v reaches 1000000, so a long number cannot overflow and still ends
    // above 99999; leading zeros are harmless, 00012 being 12.
    if (v < 1000000) v = v * 10 + (s[i] - '0');
  }
  if (neg) v = -v;
  return v >= 1 && v <= 99999;
}

// The checks validateWeek makes before it calculates the rows.
Status weekHeader(const Record& week) {
  if (!parseDate(get(week, "ending"))) return err("enter week ending as YYYY-MM-DD");
  if (!isPayrollNumber(get(week, "payroll_no"))) return err("payroll number must be 1 to 99999");
  const Value* ev = week.if_contains("entries");
  if (ev && arr(*ev).size() > 300) return err("maximum 300 payroll rows");
  return {};
}

// validateWeek's verdict on a week whose entries are already normalised:
// the same checks and messages, without building the calculated rows
// (normalising again would give the same records).
Status checkNormalizedWeek(const Record& week) {
  if (auto h = weekHeader(week); !h) return h;
  const Value* ev = week.if_contains("entries");
  const List& entries = ev ? arr(*ev) : arr(Value());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // entryHours is called for its verdict; the hours it fills in are not used here.
    double st, ot;
    if (auto h = entryHours(entries[i].get_object(), st, ot); !h)
      return err("row " + std::to_string(i + 1) + ": " + h.error().message);
  }
  return {};
}

// The checks of cleanData; with `take` the lists of the result are moved out
// of `data` rather than copied (the caller replaces `data` with the result).
Result<Record> clean(Record& data, bool take) {
  // Points into data itself, so the weeks below are changed in place.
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
    ids.insert(id);
  }
  for (const Value& e : employees) {
    if (!e.is_object()) return err("expected object");
    if (get(e, "id").empty()) return err("employee ID required");
  }
  if (Value* wv = group("weeks"); wv && wv->is_array()) {
    for (Value& w : wv->get_array()) {
      if (!w.is_object()) return err("expected object");
      Record& week = w.get_object();
      if (!ids.contains(get(week, "project_id"))) return err("payroll refers to missing project");
      List normalized;
      const Value* ev = week.if_contains("entries");
      const List& entries = ev ? arr(*ev) : arr(Value());
      normalized.reserve(entries.size());
      for (const Value& e : entries) {
        if (!e.is_object()) return err("expected object");
        auto n = normalize(e.get_object());
        if (!n) return std::unexpected(n.error());
        normalized.emplace_back(std::move(*n));
      }
      // The rows must be in the week before the check, which reads them from there. They are
      // written to data, so weeks already done stay normalised when a later one fails.
      week["entries"] = std::move(normalized);
      if (auto v = checkNormalizedWeek(week); !v) return std::unexpected(v.error());
    }
  }

  Record out;
  // Just these three keys reach the result; a missing one becomes an empty list.
  for (std::string_view key : {"projects", "employees", "weeks"}) {
    Value* v = group(key);
    if (v && v->is_array()) {
      out[key] = take ? std::move(*v) : *v;
    } else {
      out[key] = List();
    }
  }
  return out;
}

}  // namespace

// Leaves week as it was: the other keys are copied and the calculated rows take the place of
// entries. The first bad row ends the work, named by its position from 1.
Result<Record> validateWeek(const Record& week) {
  if (auto h = weekHeader(week); !h) return std::unexpected(h.error());
  const Value* ev = week.if_contains("entries");
  const List& entries = ev ? arr(*ev) : arr(Value());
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

// data keeps its lists, but its week entries are replaced by normalised ones.
Result<Record> cleanData(Record& data) { return clean(data, false); }

// The lists leave Data only after all checks pass, so a failed check does not empty it. Data is
// replaced before save runs, so a failed write still leaves the cleaned records in memory.
Status saveData(Store& store) {
  auto cleaned = clean(store.Data, true);
  if (!cleaned) return std::unexpected(cleaned.error());
  store.Data = std::move(*cleaned);
  return store.save();
}

}  // namespace ww
