// One worker entry: normalisation and the WH-347 figures.
#pragma once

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

// worker part | classification, trimmed and lower-cased; the worker part is
// worker_id, or first_name|last_name when the ID is empty.
std::string entryIdentity(const Value& entry);
// The worker part of entryIdentity alone.
std::string workerKey(const Value& entry);

// Text as names and classifications are matched by: lower-cased, every
// space left out.
std::string matchText(std::string_view s);
// A worker's name as rows without a worker ID are matched by: first|last,
// lower-cased with every space left out, so "Mary Ann" in one file and
// "MaryAnn " in another are one name.
std::string nameKey(std::string_view first, std::string_view last);
// nameKey of the entry's names | its classification, spaces left out too.
std::string nameIdentity(const Value& entry);

}  // namespace ww
