/*
 * Writes the store's whole data tree to a backup file and replaces that tree from a backup or a
 * safety copy. A restore runs in two steps: planRestore decodes, cleans and counts the incoming
 * records without touching the store, and applyRestore installs and saves them. The plan can be
 * shown as a question in between, or restoreRecords does both at once. Failures pass through
 * reloadWhenChanged where another process may have changed records.json, so memory follows the
 * file.
 */
#include "app/backup.h"

#include "core/assets.h"
#include "core/date.h"
#include "core/json.h"
#include "payroll/week.h"

namespace ww {

Outcome backupRecords(Store& store, const std::filesystem::path& file) {
  const Status current = reloadWhenChanged(store, store.checkUnchanged());
  // An error still marked recordsChanged means that the reload worked and the backup can go on
  // with the fresh records. An error without the mark means that the file could not be read, and
  // nothing is written.
  const bool reread = !current && current.error().recordsChanged;
  if (!current && !reread) return failedWith(current.error());
  Outcome o;
  if (auto s = writeFilePrivate(file, encodeJSON(store.Data)); !s) {
    o = failedWith(s.error());
    if (reread) o.message = std::string(kBackupRecordsReread) + ".";
  } else {
    o = succeeded(-1, "Backup saved:\r\n" + pathText(file));
    if (reread) o.message = std::string(kBackupRecordsReread) + std::string(kBackupHoldsThem) + "\r\n" + o.message;
  }
  // Set last because both branches above assign the whole Outcome and would wipe it out.
  o.reloaded = reread;
  return o;
}

Result<RestorePlan> planRestore(const Store& store, const std::filesystem::path& file, RestoreSource source) {
  // Decoded as it is read: a wrong file (a video, a disk image) is refused
  // at its first bad byte, never first read whole into memory.
  auto decoded = readRecordsFile(file);
  if (!decoded) return std::unexpected(decoded.error());
  // Cleaned before the store is touched: a refused file changes nothing.
  auto cleaned = cleanData(*decoded);
  if (!cleaned) return std::unexpected(cleaned.error());
  RestorePlan plan{source, std::move(*cleaned), countRecords(store.Data), {}};
  // Counted from the plan, since the cleaned records have been moved into it and the old variable
  // no longer holds them.
  plan.incoming = countRecords(plan.data);
  return plan;
}

Result<RestorePlan> planSafetyCopyRestore(const Store& store, std::size_t number) {
  const std::vector<SafetyCopy> copies = safetyCopies(store);
  // Testing for 0 first matters because number is unsigned and number - 1 would wrap around. With
  // three copies, 3 picks copies[2] and 4 is refused.
  if (number < 1 || number > copies.size())
    return err("No safety copy " + std::to_string(number) + "; there are " +
               (copies.empty() ? std::string("none") : std::to_string(copies.size())) + ".");
  return planRestore(store, copies[number - 1].file, RestoreSource::SafetyCopy);
}

std::string restoreQuestion(const RestorePlan& plan) {
  return "Replace " + recordCountsText(plan.replaced, " and ") + " with the " +
         (plan.source == RestoreSource::SafetyCopy ? "safety copy's " : "backup's ") +
         recordCountsText(plan.incoming, " and ") + "?";
}

std::string_view restoreQuestionCaption(const RestorePlan& plan) {
  return plan.source == RestoreSource::SafetyCopy ? "Restore Safety Copy" : "Restore Backup File";
}

Outcome applyRestore(Store& store, RestorePlan plan) {
  // The whole tree is replaced, so a failed save puts the whole tree back:
  // memory then agrees with the records.json that the failed save left alone.
  Record previous = std::move(store.Data);
  store.Data = std::move(plan.data);
  // The plain save is enough, as planRestore has already cleaned these records.
  Status saved = store.save(CopyReason::BeforeRestore);
  // Must happen before reloadWhenChanged, which leaves the data alone for most failures. Memory
  // would otherwise keep the records that were never saved.
  if (!saved) store.Data = std::move(previous);
  if (auto s = reloadWhenChanged(store, std::move(saved)); !s) return failedWith(s.error());
  return succeeded(-1, std::string(plan.source == RestoreSource::SafetyCopy ? kSafetyCopyRestored : kBackupRestored));
}

Outcome restoreRecords(Store& store, const std::filesystem::path& file) {
  Result<RestorePlan> plan = planRestore(store, file);
  if (!plan) return failedWith(plan.error());
  return applyRestore(store, std::move(*plan));
}

std::vector<SafetyCopy> safetyCopies(const Store& store) { return listSafetyCopies(store.root); }

std::string safetyCopyRow(const SafetyCopy& copy) {
  return formatDate(copy.at.day) + " " + formatClock(copy.at.second) + " | " +
         std::string(copyReasonText(copy.reason)) + " | " + recordCountsText(copy.counts);
}

std::optional<std::string> safetyCopyNotice(Store& store) {
  std::optional<SafetyCopyFailure> f = store.takeSafetyCopyFailure();
  if (!f) return std::nullopt;
  if (f->reason == CopyReason::BeforeRestore)
    return "The records were restored, but no safety copy of the records they replaced could be "
           "made:\r\n\r\n" + f->error.message;
  return "The change was saved, but today's safety copy of the records could not be made:\r\n\r\n" +
         f->error.message + "\r\n\r\nEach save tries again.";
}

Result<Record> mergeSample(Store& store) {
  Result<Record> merged = addSampleOnce(store, embeddedAsset("sample.json"));
  if (merged) return merged;
  // The status passed in is a failure and comes back as one, either the same or a reading error,
  // so taking error() from it is valid.
  return std::unexpected(reloadWhenChanged(store, std::unexpected(merged.error())).error());
}

}  // namespace ww
