// Backup and restore of all records: the store's whole data tree to a file
// of the user's choosing, and back. A backup file is exactly a records.json,
// so a copy of records.json is a backup too.
//
// Every restore is asked first in the window (restoreQuestion), and keeps
// the records it replaces as a safety copy (store/safety_copies.h), from
// which they can be restored in turn.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/action.h"
#include "store/safety_copies.h"

namespace ww {

inline constexpr std::string_view kBackupRestored = "Backup restored.";
inline constexpr std::string_view kSafetyCopyRestored = "Safety copy restored.";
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

// Where a restore's records come from: a backup file the user chose, or
// one of the safety copies.
enum class RestoreSource { BackupFile, SafetyCopy };

// A restore read and checked, waiting for the user's answer.
struct RestorePlan {
  RestoreSource source = RestoreSource::BackupFile;
  Record data;            // decoded and cleaned: what the store will hold
  RecordCounts replaced;  // what the store holds now
  RecordCounts incoming;  // what `data` holds
};

// Reads and decodes the file (a file that is not a records file is refused
// at its first bad byte) and cleans it (cleanData). Nothing in the store is
// touched. The error is the read error, the JSON reader's or cleaning's.
Result<RestorePlan> planRestore(const Store& store, const std::filesystem::path& file,
                                RestoreSource source = RestoreSource::BackupFile);
// The same for the safety copy numbered `number` in backup --list (1, the
// newest, is the first row of the Backup and Restore page's list). Refused:
// "No safety copy N; there are M." (M may be "none").
Result<RestorePlan> planSafetyCopyRestore(const Store& store, std::size_t number);

// The question: "Replace 3 projects, 40 employees and 212 weeks with the
// backup's 2 projects, 38 employees and 199 weeks?" ("the safety copy's" for
// a copy). Asked with Yes and No, No the default: a restore replaces every
// record.
std::string restoreQuestion(const RestorePlan& plan);
// "Restore Backup File" or "Restore Safety Copy", as the button.
std::string_view restoreQuestionCaption(const RestorePlan& plan);
inline constexpr unsigned kRestoreQuestionFlags = 4 | 48 | 256;  // Yes/No, warning icon, second button default
inline constexpr int kRestoreAnswerYes = 6;

// Installs the plan's records as the store's data and saves them with the
// store's save, records.json kept as a safety copy before it is replaced
// (CopyReason::BeforeRestore; a copy that cannot be made does not stop the
// restore: safetyCopyNotice says so). When the save fails, the previous
// data is put back in memory, so memory and records.json are as they were.
// ok: message "Backup restored." or "Safety copy restored.".
Outcome applyRestore(Store& store, RestorePlan plan);
// planRestore and applyRestore without a question, for the command line:
// every restore keeps the records it replaces as a safety copy, so a restore
// by mistake is undone by restoring that copy.
Outcome restoreRecords(Store& store, const std::filesystem::path& file);

// The safety copies, newest first (listSafetyCopies of the data folder).
std::vector<SafetyCopy> safetyCopies(const Store& store);
// A row of the list: "2026-05-14 09:30:12 | first save of the day | 3
// projects, 40 employees, 212 weeks".
std::string safetyCopyRow(const SafetyCopy& copy);
// When the last save's safety copy could not be made (the save went on),
// what to tell the user, once (Store::takeSafetyCopyFailure); nothing
// otherwise. The window shows it in a box after the action's own, the
// command line on standard error.
std::optional<std::string> safetyCopyNotice(Store& store);

// Merges the sample records carried in the program (addSampleOnce of payroll/week.h);
// gives the merged tree. A refusal because records.json was changed
// elsewhere comes after the records are read again (reloadWhenChanged).
Result<Record> mergeSample(Store& store);

}  // namespace ww
