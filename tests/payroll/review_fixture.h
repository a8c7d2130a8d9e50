// Small records for review tests: a project and a week with one worker that
// the review passes with nothing but the three manual reminders.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/assets.h"
#include "core/json.h"
#include "core/record.h"

namespace ww::test {

using Changes = std::vector<std::pair<std::string, std::string>>;

// Each pair is assigned in list order, so a key the record already has gets the new value, a new
// key is added, and the later of two pairs with the same key wins. Values are strings only; a test
// that needs a boolean, such as no_work, sets it on the record itself.
inline void apply(Record& r, const Changes& changes) {
  for (const auto& [k, v] : changes) r[k] = v;
}

// The id p1 is the project_id that cleanWeek writes, so the two records belong together unless a
// test changes one of them.
inline Record cleanProject(const Changes& changes = {}) {
  Record p{{"id", "p1"},
           {"name", "Bridge"},
           {"contractor", "Acme LLC"},
           {"contractor_type", "Prime Contractor"},
           {"business_address", "1 Main St"},
           {"location", "Cook County, IL"},
           {"wage_determination", "IL1 Mod 2"}};
  apply(p, changes);
  return p;
}

// Journeyworker, 40 straight-time hours at the required rate, all-work gross
// entered above the project gross, no fringe, no other deductions.
inline Record cleanEntry(const Changes& changes = {}) {
  // At 30 an hour, 40 hours come to 1200, which is below the gross_all of 2000; a test that raises
  // hours or rates may have to raise gross_all too.
  Record e{{"first_name", "Ann"},        {"last_name", "Lee"},
           {"worker_id", "1001"},        {"status", "J"},
           {"classification", "Electrician"},
           {"st_rate", "30"},            {"ot_rate", "45"},
           {"fringe_credit_rate", "0"},  {"cash_fringe_rate", "0"},
           {"required_basic_rate", "30"}, {"required_fringe_rate", "0"},
           {"gross_all", "2000"},        {"tax_withheld", "100"},
           {"fica", "50"},               {"other_deductions", "0"}};
  // Days 1 to 5 get 8 hours and days 6 and 7 get 0, which makes the 40. The keys made with true
  // stay at 0 on all seven days.
  for (int d = 1; d <= 7; ++d) {
    e[dayKey(d, false)] = d <= 5 ? "8" : "0";
    e[dayKey(d, true)] = "0";
  }
  // Applied last, so a test can also replace the hours of a single day.
  apply(e, changes);
  return e;
}

// An entry with hours only on the given days (day, straight-time hours).
inline Record hoursEntry(std::string workerId, std::string classification,
                         std::initializer_list<std::pair<int, std::string>> days,
                         const Changes& changes = {}) {
  Record e = cleanEntry({{"worker_id", workerId}, {"classification", classification}});
  // Clears the 8 hours cleanEntry puts on days 1 to 5; without this, a weekday missing from the
  // list would still count. With {1, "8"} and {3, "4"} the entry has 12 hours.
  for (int d = 1; d <= 7; ++d) e[dayKey(d, false)] = "0";
  for (const auto& [d, h] : days) e[dayKey(d, false)] = h;
  apply(e, changes);
  return e;
}

inline Record cleanWeek(List entries, const Changes& changes = {}) {
  Record w{{"id", "w1"},
           {"project_id", "p1"},
           {"ending", "2026-10-23"},
           {"payroll_no", "1"},
           {"certifying_name", "Pat Doe"},
           {"certifying_title", "Owner"},
           {"certifying_phone", "555-0100"},
           {"certifying_email", "pat@example.com"}};
  // Set before the changes are applied; the list was taken by value, so it can be moved in without
  // touching the caller's.
  w["entries"] = std::move(entries);
  apply(w, changes);
  return w;
}

inline Record sampleData() {
  auto data = parseJSONObject(embeddedAsset("sample.json"));
  // A failed parse gives an empty record instead of stopping, so the test using it fails on
  // missing data.
  return data ? *data : Record{};
}

inline const std::vector<std::string>& manualReminders() {
  // Built once, at the first call, and returned by reference. Callers pair begin() and end() from
  // two separate calls, which is valid only because both refer to this same vector.
  static const std::vector<std::string> m = {
      "MANUAL: confirm the contract's governing wage determination and revision for every job "
      "classification",
      "MANUAL: confirm CWHSSA overtime across all jobs, fringe credit validity, apprentice status "
      "and ratios, and permissible deductions",
      "MANUAL: authorized contractor must review and sign the exact DOL Statement of Compliance; "
      "the software cannot certify it"};
  return m;
}

// The sample week's 13 warnings, in review order.
inline std::vector<std::string> sampleWarnings() {
  // Ten texts stand here: two on the certifying official, then three, four and one for rows 1 to
  // 3. The three reminders appended below make 13.
  std::vector<std::string> w = {
      "Statement of Compliance is missing certifying official phone; must be entered before "
      "manual certification",
      "Statement of Compliance is missing certifying official email; must be entered before "
      "manual certification",
      "Row 1 (Alex Sample): actual gross for ALL work not entered; project gross used as estimate",
      "Row 1 (Alex Sample): confirm cash in lieu of fringe benefits was actually paid and "
      "included in project gross wages",
      "Row 1 (Alex Sample): applicable basic/fringe prevailing rates not entered; cannot compare "
      "wages",
      "Row 2 (Blair Example): actual gross for ALL work not entered; project gross used as "
      "estimate",
      "Row 2 (Blair Example): verify apprentice program registration, ratio and percentage of "
      "journeyworker rate externally",
      "Row 2 (Blair Example): confirm cash in lieu of fringe benefits was actually paid and "
      "included in project gross wages",
      "Row 2 (Blair Example): applicable basic/fringe prevailing rates not entered; cannot "
      "compare wages",
      "Row 3 (Casey Demo): applicable basic/fringe prevailing rates not entered; cannot compare "
      "wages"};
  w.insert(w.end(), manualReminders().begin(), manualReminders().end());
  return w;
}

}  // namespace ww::test
