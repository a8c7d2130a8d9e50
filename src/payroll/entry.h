// One worker entry: normalisation and the WH-347 figures.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/record.h"

namespace ww {

// Exactly the 39 allfields keys, trimmed text, numeric keys checked.
Result<Record> normalize(const Record& in);
// normalize plus st_hours, ot_hours, hours, fringe_cash, fringe_credit,
// gross_project, gross_all_calc, total_deductions, net_pay ("%.2f" text).
Result<Record> calculateEntry(const Record& in);
// The day (24) and week (168) hour limits of a normalised entry, with the
// straight-time and overtime totals; the checks calculateEntry makes after
// normalising.
Status entryHours(const Record& normalized, double& st, double& ot);
// The same over the day values found already: day1_st, day1_ot ... day7_ot
// (nullptr for a key the entry lacks), for a caller that reads the entry's
// keys in one pass of its own.
using DayValues = std::array<const Value*, 14>;
Status entryHours(const DayValues& days, double& st, double& ot);
// The place of a day key in DayValues ("day3_ot": 5), or -1.
int dayPlace(std::string_view key);

// worker part | classification, trimmed and lower-cased; the worker part is
// worker_id, or first_name|last_name when the ID is empty.
std::string entryIdentity(const Value& entry);
// The worker part of entryIdentity alone.
std::string workerKey(const Value& entry);

// What the findings about one entry begin with: "Row 3 (Ana Ruiz)", the row
// number from 1 and the entry's first and last name as stored.
std::string rowLead(std::size_t row, const Value& entry);
// Text as names and classifications are matched by: lower-cased, every
// space left out.
std::string matchText(std::string_view s);
// matchText of `text` added to `out`.
void appendMatchText(std::string& out, std::string_view text);
// A worker's name as rows without a worker ID are matched by: first|last,
// lower-cased with every space left out, so "Mary Ann" in one file and
// "MaryAnn " in another are one name.
std::string nameKey(std::string_view first, std::string_view last);
// nameKey of the entry's names | its classification, spaces left out too.
std::string nameIdentity(const Value& entry);

}  // namespace ww
