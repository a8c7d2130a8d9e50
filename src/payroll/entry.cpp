#include "payroll/entry.h"

#include "core/record.h"
#include "core/utf8.h"

#include <algorithm>
#include <array>

namespace ww {

namespace {

constexpr std::size_t kFields = allfields.size();

// allfields in sorted order (as entries read from the file hold their keys),
// with each key's place in allfields.
struct FieldOrders {
  std::array<std::string_view, kFields> sorted;
  std::array<std::size_t, kFields> place;
  std::array<bool, kFields> numeric;
  std::array<std::size_t, 14> day;  // day1_st, day1_ot ... day7_ot
  std::size_t firstName, lastName, classification, workerID, status;
  FieldOrders() {
    std::array<std::size_t, kFields> order;
    for (std::size_t i = 0; i < kFields; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) { return allfields[a] < allfields[b]; });
    for (std::size_t i = 0; i < kFields; ++i) sorted[i] = allfields[order[i]], place[i] = order[i];
    for (std::size_t i = 0; i < kFields; ++i) numeric[i] = isNumeric(allfields[i]);
    for (int d = 1; d <= 7; ++d) {
      day[static_cast<std::size_t>(2 * d - 2)] = at(dayKey(d, false));
      day[static_cast<std::size_t>(2 * d - 1)] = at(dayKey(d, true));
    }
    firstName = at("first_name"), lastName = at("last_name"), classification = at("classification");
    workerID = at("worker_id"), status = at("status");
  }
  static std::size_t at(std::string_view key) {
    return static_cast<std::size_t>(std::find(allfields.begin(), allfields.end(), key) - allfields.begin());
  }
};

const FieldOrders& orders() {
  static const FieldOrders o;
  return o;
}

// The values of `in` under the allfields keys, by place in allfields
// (nullptr when absent). Each key of `in` is looked for first at its own
// place in allfields order and in sorted order, where entries keep them.
std::array<const Value*, kFields> fieldValues(const Record& in) {
  const FieldOrders& o = orders();
  std::array<const Value*, kFields> values{};
  std::size_t position = 0;
  for (const auto& kv : in) {
    const std::string_view key = kv.key();
    std::size_t k = kFields;
    if (position < kFields && allfields[position] == key) {
      k = position;
    } else if (position < kFields && o.sorted[position] == key) {
      k = o.place[position];
    } else {
      k = FieldOrders::at(key);
    }
    if (k < kFields) values[k] = &kv.value();
    ++position;
  }
  return values;
}

// normalize into `out`, which may have room for more keys; the amounts of
// the numeric keys as read (0 for the others) go to `amounts`.
Status normalizeInto(const Record& in, Record& out, std::array<double, kFields>& amounts) {
  const FieldOrders& o = orders();
  const std::array<const Value*, kFields> values = fieldValues(in);
  for (std::size_t k = 0; k < kFields; ++k) {
    const std::string_view key = allfields[k];
    const Value* v = values[k];
    std::string text = !v ? std::string() : v->is_string() ? trim(std::string_view(v->get_string())) : trim(S(*v));
    if (text.size() > 160 && codePoints(text) > 160) text = firstCodePoints(text, 160);
    amounts[k] = 0;
    if (o.numeric[k]) {
      auto n = decText(text);
      if (!n) return err(std::string(key) + ": " + n.error().message);
      if (*n < 0) return err("negative value for " + std::string(key));
      if (*n > 10000000000.0) return err("amount too large: " + std::string(key));
      if (text.empty()) text = "0";
      amounts[k] = *n;
    }
    out.emplace(key, text);
  }
  // Read back by place: the keys went in in allfields order.
  auto text = [&](std::size_t k) { return std::string_view(out.begin()[k].value().get_string()); };
  if (text(o.firstName).empty() || text(o.lastName).empty() || text(o.classification).empty())
    return err("each row needs worker first/last name and classification");
  if (text(o.workerID).size() > 8) return err("use short worker ID or last 4, never a full SSN");
  const std::string_view status = text(o.status);
  if (!status.empty() && status != "J" && status != "RA") return err("worker type must be J or RA");
  return {};
}

// The hour limits over a day's straight-time and overtime hours, in day
// order: day1_st, day1_ot ... day7_ot.
Status hoursOf(const std::array<double, 14>& days, double& st, double& ot) {
  st = 0, ot = 0;
  for (int d = 1; d <= 7; ++d) {
    double s = days[static_cast<std::size_t>(2 * d - 2)], o = days[static_cast<std::size_t>(2 * d - 1)];
    st += s;
    ot += o;
    if (s + o > 24.000001) return err("day " + std::to_string(d) + " exceeds 24 hours (ST plus OT)");
  }
  if (st + ot > 168.000001) return err("weekly project hours exceed 168");
  return {};
}

// amount() of a day's hours; whole hours ("0", "8", most days of every
// row) are read without the general number reader, to the same value.
double hoursAmount(const Value& v) {
  if (v.is_string()) {
    const std::string_view s = v.get_string();
    if (!s.empty() && s.size() <= 6 && std::ranges::all_of(s, [](char c) { return c >= '0' && c <= '9'; })) {
      int n = 0;
      for (char c : s) n = n * 10 + (c - '0');
      return n;
    }
  }
  return amount(v);
}

}  // namespace

Result<Record> normalize(const Record& in) {
  Record out;
  out.reserve(kFields);
  std::array<double, kFields> amounts;
  if (auto s = normalizeInto(in, out, amounts); !s) return std::unexpected(s.error());
  return out;
}

int dayPlace(std::string_view k) {
  if (k.size() != 7 || !k.starts_with("day") || k[3] < '1' || k[3] > '7' || k[4] != '_' || k[6] != 't' ||
      (k[5] != 's' && k[5] != 'o'))
    return -1;
  return 2 * (k[3] - '1') + (k[5] == 'o');
}

Status entryHours(const DayValues& values, double& st, double& ot) {
  std::array<double, 14> days{};
  for (std::size_t i = 0; i < days.size(); ++i) days[i] = values[i] ? hoursAmount(*values[i]) : 0;
  return hoursOf(days, st, ot);
}

Status entryHours(const Record& r, double& st, double& ot) {
  // One pass over the entry's keys: fourteen lookups among its 39 keys
  // cost several times more.
  DayValues values{};
  for (const auto& kv : r)
    if (const int at = dayPlace(kv.key()); at >= 0) values[static_cast<std::size_t>(at)] = &kv.value();
  return entryHours(values, st, ot);
}

Result<Record> calculateEntry(const Record& in) {
  const FieldOrders& o = orders();
  Record r;
  r.reserve(kFields + 9);  // room for the figures added below
  std::array<double, kFields> amounts;
  if (auto s = normalizeInto(in, r, amounts); !s) return std::unexpected(s.error());
  // The amounts as normalize read them are what amount() reads back.
  auto num = [&](std::string_view key) { return amounts[FieldOrders::at(key)]; };

  std::array<double, 14> days;
  for (std::size_t i = 0; i < days.size(); ++i) days[i] = amounts[o.day[i]];
  double st = 0, ot = 0;
  if (auto h = hoursOf(days, st, ot); !h) return std::unexpected(h.error());
  double hours = st + ot;
  double fringeCash = money(num("cash_fringe_rate") * hours);
  double fringeCredit = money(num("fringe_credit_rate") * hours);
  double projectGross = money((num("st_rate") * st + num("ot_rate") * ot) + fringeCash);
  double reported = num("gross_all");
  double allGross = reported > 0 ? money(reported) : projectGross;
  double deductions = money((num("tax_withheld") + num("fica")) + num("other_deductions"));
  double net = money(allGross - deductions);

  auto put = [&](std::string_view key, double v) { r[key] = fixed(money(v), 2); };
  put("st_hours", st);
  put("ot_hours", ot);
  put("hours", hours);
  put("fringe_cash", fringeCash);
  put("fringe_credit", fringeCredit);
  put("gross_project", projectGross);
  put("gross_all_calc", allGross);
  put("total_deductions", deductions);
  put("net_pay", net);
  return r;
}

std::string workerKey(const Value& entry) {
  std::string id = lower(trim(get(entry, "worker_id")));
  if (!id.empty()) return id;
  return lower(trim(get(entry, "first_name") + "|" + get(entry, "last_name")));
}

// Plain ASCII, as IDs and most names are, without decoding: the review
// folds every row of the other projects' weeks of an ending.
void appendMatchText(std::string& out, std::string_view text) {
  if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    for (char c : text)
      if (c != ' ' && (c < '\t' || c > '\r')) out += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    return;
  }
  const std::string low = lower(text);
  for (std::size_t i = 0; i < low.size();) {
    const utf8::Decoded d = utf8::decode(low, i);
    if (!d.valid || !utf8::isSpace(d.cp)) out.append(low, i, d.len);
    i += d.len;
  }
}

std::string matchText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  appendMatchText(out, s);
  return out;
}

std::string nameKey(std::string_view first, std::string_view last) {
  return matchText(first) + "|" + matchText(last);
}

std::string nameIdentity(const Value& entry) {
  return nameKey(get(entry, "first_name"), get(entry, "last_name")) + "|" +
         matchText(get(entry, "classification"));
}

std::string entryIdentity(const Value& entry) {
  return workerKey(entry) + "|" + lower(trim(get(entry, "classification")));
}

std::string rowLead(std::size_t row, const Value& entry) {
  return "Row " + std::to_string(row) + " (" + get(entry, "first_name") + " " + get(entry, "last_name") + ")";
}

}  // namespace ww
