// The record store: the whole data tree in memory, kept in records.json.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/record.h"
#include "store/records_guard.h"
#include "store/safety_copies.h"

namespace ww {

class SaveCache;

// Holds a store's SaveCache (store/save_cache.h), made on first use. A copy of
// a store starts without one: the cache only spares work.
class SaveCacheHolder {
 public:
  SaveCacheHolder() noexcept;
  SaveCacheHolder(const SaveCacheHolder&) noexcept;
  SaveCacheHolder(SaveCacheHolder&&) noexcept;
  SaveCacheHolder& operator=(const SaveCacheHolder&) noexcept;
  SaveCacheHolder& operator=(SaveCacheHolder&&) noexcept;
  ~SaveCacheHolder();
  SaveCache& get();

 private:
  std::unique_ptr<SaveCache> cache_;
};

struct Store {
  // projects, employees, weeks (and any other top-level key read).
  Record Data;
  // Absolute path of the data folder.
  std::filesystem::path root;
  // What the last save wrote, record by record, so that a save redoes only
  // the records that changed.
  SaveCacheHolder saveCache = {};
  // What records.json was when this store last read or wrote it. Nothing
  // for a store made in memory, which checks nothing before its first save.
  std::optional<RecordsStamp> seen = {};

  // Its safety copies (store/safety_copies.h).
  SafetyCopyState safety = {};

  // Writes Data to records.tmp (0600; one left by a killed save is removed
  // first), flushes it, then replaces records.json. records.json is never
  // half-written. Under records.lock, and refused (recordsChangedError,
  // nothing replaced) when records.json is no longer what this store last
  // read or wrote. The weeks unchanged since the last save are copied from
  // the old file, each only once the bytes read there have the hash they
  // were written with: bytes another program changed in place refuse the
  // save the same way. When Data is the tree this store last wrote and the
  // file is still that one, nothing is written.
  // Before records.json is replaced, it is kept as a safety copy: always
  // for `reason` BeforeRestore, and for FirstSaveOfDay when no copy of
  // today is in the Safety Copies folder. The copy is the file's bytes as
  // the check above reads them, written beside the save's own write (to a
  // temporary file, flushed, then renamed to its name), so it adds little
  // to the save's time and nothing to a later save's. A copy that cannot
  // be made never stops the save: takeSafetyCopyFailure says why.
  Status save(CopyReason reason = CopyReason::FirstSaveOfDay);
  // Why the safety copy of a save that went through could not be made,
  // once: a failed copy of the first save of a day is told once that day
  // (each save tries again), a failed copy before a restore every time.
  std::optional<SafetyCopyFailure> takeSafetyCopyFailure();
  // Makes the first save as quick as a later one, for a window that has a
  // moment after opening: asks `cleansAsItIs` whether the cleaning a save
  // makes would leave Data as it is (a yes leaves every week's digest in the
  // save cache, as that cleaning does), then encodes Data as a save would
  // and compares the bytes with records.json, read while it is still the
  // file `seen`. Only when they are the same to the last byte are its weeks'
  // places and the tree kept as this store's last write, so that a save
  // copies the unchanged weeks and a save of no change writes nothing. Never
  // changes Data or the file; false, with nothing known, when the answer is
  // no or the file is another form of the tree (or another file), or cannot
  // be read. `keepGoing`, when given, is asked before the work and then
  // every MB or so: false stops it there, with nothing known, so that a
  // window can answer its user first and prepare later. prepareSaves(Store&)
  // of payroll/week.h passes in the payroll rules' cleaning.
  bool prepareSaves(const std::function<bool()>& cleansAsItIs, const std::function<bool()>& keepGoing = {});
  // Reads records.json again, as newStore does, in place of Data. On error
  // Data stays as it was.
  Status reload();
  // Whether records.json is still what this store last read or wrote, as a
  // save checks it: nothing when it is (or for a store made in memory),
  // recordsChangedError when another process has changed it since, the
  // read error when it cannot be read to tell. For an action that writes
  // the records elsewhere and must not write what the file no longer holds.
  Status checkUnchanged() const;
};

// Creates dir and its missing parents owner-only: 0700 on POSIX; on
// Windows with the permissions they take from the folder they are made in
// (under the user's profile: the user's own), as the data folder is made.
Status makePrivateFolder(const std::filesystem::path& dir);
// %LOCALAPPDATA%\TOVIK\Wagewright, or ~/.tovik/Wagewright.
std::filesystem::path defaultDataFolder();
// Creates the folder (0700) and reads records.json when it exists. An empty
// root selects the default folder. A records.json that exists but cannot be
// read is an error, like one that is not a JSON object.
Result<Store> newStore(const std::filesystem::path& root);

// Writes bytes to path through a new temporary file in its folder, flushed
// to disk, then renamed over path. The temporary file is `tmp` when nothing
// has that name, else a unique name beside it ("b.pdf.tmp" ->
// "b.pdf.<random>.tmp"); it is always created anew (O_EXCL, CREATE_NEW),
// so a file or link already there is never opened, truncated or followed,
// and two writers of one file never share one. A folder named `tmp` stops
// the write. Mode 0600 on POSIX. On Windows a replace refused because
// another program holds path open is tried again for up to 2 s. On failure
// the temporary file is removed and path keeps its previous content. The
// steps, and failing one on purpose in tests, are in store/fault.h.
Status writeFileAtomic(const std::filesystem::path& path,
                       const std::filesystem::path& tmp, std::string_view bytes);
// The same with the bytes given as pieces, written one after another.
Status writeFileAtomic(const std::filesystem::path& path,
                       const std::filesystem::path& tmp, std::span<const std::string_view> pieces);
// Creates or replaces path with owner-only permissions (0600), through
// path + ".tmp" (or a unique name beside it) as writeFileAtomic.
Status writeFilePrivate(const std::filesystem::path& path, std::string_view bytes);
// A file in the records.json format (a backup), decoded as it is read as
// records.json is: a file that is not a JSON object is refused at its
// first bad byte, and its text is never held whole in memory. The error is
// the read error (naming the file) or the JSON reader's message, as
// parseRecords gives it.
Result<Record> readRecordsFile(const std::filesystem::path& path);
// Whole file as bytes. Errors name the file and the system's reason.
Result<std::string> readFile(const std::filesystem::path& path);
// The file's first `limit` bytes (all of a shorter file): reading stops
// there, so a huge file is never held in memory.
Result<std::string> readFileHead(const std::filesystem::path& path, std::size_t limit);
// Whole file as bytes, or nothing when the file does not exist (ENOENT;
// ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND). Any other failure, such as
// no access or a sharing violation, is an error.
Result<std::optional<std::string>> readFileIfExists(const std::filesystem::path& path);
// Path as UTF-8 text (for messages).
std::string pathText(const std::filesystem::path& p);
// UTF-8 text to a path (wide on Windows).
std::filesystem::path pathFromText(std::string_view utf8);

}  // namespace ww
