// Week validation, cleaning of the whole data tree, and the clean save.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "core/record.h"
#include "store/store.h"

namespace ww {

// Why a week ending of a real day before 1900 or a copy past 9999-12-31 is
// refused, as "payroll number must be 1 to 99999" is for its number.
inline constexpr std::string_view kEndingRange = "week ending must be 1900-01-01 to 9999-12-31";

// A payroll number as week validation reads it: optional sign and digits,
// 1 to 99999; nullopt for anything else.
std::optional<long> payrollNumber(std::string_view text);
// Checks ending, payroll_no, the row limit and calculates every entry.
// The result's "entries" holds the calculated entries.
Result<Record> validateWeek(const Record& week);
// validateWeek of a stored week; one that is not a record is validated as
// an empty record.
Result<Record> validateWeek(const Value& week);
// The top-level list of column mappings the import remembers (kept by
// cleaning when present, so a store without it writes what it always did).
inline constexpr std::string_view kImportMappingsKey = "import_mappings";
// Limits, links, normalised entries (replaced in place in `data`'s weeks),
// every week validated. Gives a record of exactly projects, employees, weeks
// (and import_mappings when the data has that list).
Result<Record> cleanData(Record& data);
// cleanData of the store's data, install it, save.
Status saveData(Store& store);
// saveData's cleaning of the store's data, through its save cache, when it
// would change nothing: true when the tree is exactly what cleaning gives
// (the cache then knows every week as passed, and holds their digests for
// a save, as after saveData's cleaning). Never changes Data; false, with no
// week remembered, when cleaning would change or refuse the tree.
bool cleansAsItIs(Store& store);
// Store::prepareSaves with that cleaning, for a window that has a moment
// after opening.
bool prepareSaves(Store& store, const std::function<bool()>& keepGoing = {});
// Merges the sample records (never replacing an id that exists), cleans,
// saves; restores the previous data when saving fails.
Result<Record> addSampleOnce(Store& store, std::string_view sampleBytes);

}  // namespace ww
