// Backup and restore of all records: the store's whole data tree to a file
// of the user's choosing, and back. A backup file is exactly a records.json,
// so a copy of records.json is a backup too.
#pragma once

#include <filesystem>
#include <string_view>

#include "app/action.h"

namespace ww {

inline constexpr std::string_view kBackupRestored = "Backup restored.";

// Encodes the store's data tree in the records.json format and writes it to `file`, owner-only (0600),
// through a temporary file beside it and a rename, so a failed write never leaves a half file.
// ok: message "Backup saved:\r\n" + the path. Not ok: failure with the write error.
Outcome backupRecords(const Store& store, const std::filesystem::path& file);

// Reads, decodes, cleans (cleanData) the file, installs it as the store's data and saves it with the
// store's save. All-or-nothing: any failure leaves memory and records.json as they were (when the final
// save fails, the previous data is put back in memory too). ok: message "Backup restored.".
Outcome restoreRecords(Store& store, const std::filesystem::path& file);

// Merges the sample records carried in the program (addSampleOnce of payroll/week.h);
// gives the merged tree. A refusal because records.json was changed
// elsewhere comes after the records are read again (reloadWhenChanged).
Result<Record> mergeSample(Store& store);

}  // namespace ww
