// Backup and restore of all records: the store's whole data tree to a file
// of the user's choosing, and back. A backup file is exactly a records.json,
// so a copy of records.json is a backup too.
#pragma once

#include <filesystem>
#include <string_view>

#include "app/action.h"

namespace ww {

inline constexpr std::string_view kBackupRestored = "Backup restored.";
// A backup that found records.json changed by another process: the records
// were read again, and the backup (when written) holds them.
inline constexpr std::string_view kBackupRecordsReread =
    "The records were changed by another Wagewright window or command since you opened them. "
    "The current records are now shown";
inline constexpr std::string_view kBackupHoldsThem = ", and the backup holds them.";

// Encodes the store's data tree in the records.json format and writes it to `file`, owner-only (0600),
// through a temporary file beside it and a rename, so a failed write never leaves a half file.
// ok: message "Backup saved:\r\n" + the path. Not ok: failure with the write error.
// First, as a save does, checks that records.json is still what the store last read or wrote: a
// backup of records another process has replaced since would lose its change on a restore. When it is
// not, the records are read again (reloaded) and the backup holds them; the message then starts with
// kBackupRecordsReread + kBackupHoldsThem and "\r\n" (on a failed write: kBackupRecordsReread + ".",
// beside the failure). A file that cannot be read now is a failure, and nothing is written.
Outcome backupRecords(Store& store, const std::filesystem::path& file);

// Reads, decodes, cleans (cleanData) the file, installs it as the store's data and saves it with the
// store's save. All-or-nothing: any failure leaves memory and records.json as they were (when the final
// save fails, the previous data is put back in memory too). ok: message "Backup restored.".
Outcome restoreRecords(Store& store, const std::filesystem::path& file);

// Merges the sample records carried in the program (addSampleOnce of payroll/week.h);
// gives the merged tree. A refusal because records.json was changed
// elsewhere comes after the records are read again (reloadWhenChanged).
Result<Record> mergeSample(Store& store);

}  // namespace ww
