/*
 * Checks one payroll row and works out its hours, gross, deductions and net pay. calculateEntry
 * first has normalize build a trimmed copy, then takes the day sums from entryHours and adds the
 * computed amounts to that copy, leaving the input as it was. The first failed check ends the work
 * with its message. workerKey and entryIdentity build the texts by which entries can be matched.
 */
#include "core/entry.h"

#include "core/record.h"

namespace ww {

// The result is built from allfields, so other keys are dropped and missing ones become empty
// text, or "0" when numeric. Text beyond 160 code points is cut without an error.
Result<Record> normalize(const Record& in) {
  Record out;
  out.reserve(allfields.size());
  for (std::string_view key : allfields) {
    const Value* v = in.if_contains(key);
    std::string text = trim(v ? S(*v) : std::string());
    if (codePoints(text) > 160) text = firstCodePoints(text, 160);
    if (isNumeric(key)) {
      auto n = decText(text);
      if (!n) return err(std::string(key) + ": " + n.error().message);
      if (*n < 0) return err("negative value for " + std::string(key));
      if (*n > 10000000000.0) return err("amount too large: " + std::string(key));
      if (text.empty()) text = "0";
    }
    out.emplace(key, text);
  }
  if (get(out, "first_name").empty() || get(out, "last_name").empty() ||
      get(out, "classification").empty())
    return err("each row needs worker first/last name and classification");
  if (get(out, "worker_id").size() > 8) return err("use short worker ID or last 4, never a full SSN");
  std::string status = get(out, "status");
  if (!status.empty() && status != "J" && status != "RA") return err("worker type must be J or RA");
  return out;
}

// st and ot are written even when a check fails, so look at the Status first. The small margin
// admits sums that binary rounding lifts just above 24.
Status entryHours(const Record& r, double& st, double& ot) {
  st = 0, ot = 0;
  for (int d = 1; d <= 7; ++d) {
    const Value* sv = r.if_contains(dayKey(d, false));
    const Value* ov = r.if_contains(dayKey(d, true));
    double s = sv ? amount(*sv) : 0, o = ov ? amount(*ov) : 0;
    st += s;
    ot += o;
    if (s + o > 24.000001) return err("day " + std::to_string(d) + " exceeds 24 hours (ST plus OT)");
  }
  if (st + ot > 168.000001) return err("weekly project hours exceed 168");
  return {};
}

Result<Record> calculateEntry(const Record& in) {
  auto n = normalize(in);
  if (!n) return n;
  Record& r = *n;
  // at() throws on a missing key; it is normalize that puts the input keys there.
  auto num = [&](std::string_view key) { return amount(r.at(key)); };

  double st = 0, ot = 0;
  if (auto h = entryHours(r, st, ot); !h) return std::unexpected(h.error());
  double hours = st + ot;
  double fringeCash = money(num("cash_fringe_rate") * hours);
  double fringeCredit = money(num("fringe_credit_rate") * hours);
  // The cash fringe joins already rounded, and the credit stays out of gross. 40 hours at 30, 5
  // overtime hours at 45 and a cash fringe of 2 give 1200 + 225 + 90 = 1515.
  double projectGross = money((num("st_rate") * st + num("ot_rate") * ot) + fringeCash);
  double reported = num("gross_all");
  // A reported gross of 0 counts as not given, and the project's gross takes its place.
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
  return n;
}

// A worker ID outranks the names, so entries of one person with and without an ID get different
// keys.
std::string workerKey(const Value& entry) {
  std::string id = lower(trim(get(entry, "worker_id")));
  if (!id.empty()) return id;
  return lower(trim(get(entry, "first_name") + "|" + get(entry, "last_name")));
}

std::string entryIdentity(const Value& entry) {
  return workerKey(entry) + "|" + lower(trim(get(entry, "classification")));
}

}  // namespace ww
