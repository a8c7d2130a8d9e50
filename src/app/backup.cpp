#include "app/backup.h"

#include "core/assets.h"
#include "core/json.h"
#include "payroll/week.h"

namespace ww {

Outcome backupRecords(Store& store, const std::filesystem::path& file) {
  const Status current = reloadWhenChanged(store, store.checkUnchanged());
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
  o.reloaded = reread;
  return o;
}

Outcome restoreRecords(Store& store, const std::filesystem::path& file) {
  // Decoded as it is read: a wrong file (a video, a disk image) is refused
  // at its first bad byte, never first read whole into memory.
  auto decoded = readRecordsFile(file);
  if (!decoded) return failedWith(decoded.error());
  // Cleaned before the store is touched: a refused file changes nothing.
  auto cleaned = cleanData(*decoded);
  if (!cleaned) return failedWith(cleaned.error());

  // The whole tree is replaced, so a failed save puts the whole tree back:
  // memory then agrees with the records.json that the failed save left alone.
  Record previous = std::move(store.Data);
  store.Data = std::move(*cleaned);
  auto undo = [&previous](Store& s) { s.Data = std::move(previous); };
  if (auto s = saveOrUndo(store, undo, false); !s) return failedWith(s.error());
  return succeeded(-1, std::string(kBackupRestored));
}

Result<Record> mergeSample(Store& store) {
  Result<Record> merged = addSampleOnce(store, embeddedAsset("sample.json"));
  if (merged) return merged;
  return std::unexpected(reloadWhenChanged(store, std::unexpected(merged.error())).error());
}

}  // namespace ww
