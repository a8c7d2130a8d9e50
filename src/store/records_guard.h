// Two Wagewright processes on one data folder (the window opened twice, or
// the window and wagewright-cli) must never undo each other's saves. Each
// store remembers what records.json was when it last read or wrote it; a
// save, under an exclusive lock on records.lock in the folder, first checks
// that the file is still that one and is refused otherwise.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/record.h"

namespace ww {

inline constexpr std::string_view kRecordsChanged =
    "The records were changed by another Wagewright window or command since you opened them. "
    "Your last change was not saved; the current records are now shown.";

// The refusal of a save because records.json is not the file the store last
// read or wrote; its `recordsChanged` is set.
Error recordsChangedError();

// What records.json was: absent, or its size, modification time (the
// system's units) and ContentHash of its bytes.
struct RecordsStamp {
  bool exists = false;
  std::uint64_t size = 0;
  std::int64_t modified = 0;
  std::uint64_t hash = 0;
  bool operator==(const RecordsStamp&) const = default;
};

// Size and modification time of the open file behind fd / handle, for a
// reader that fingerprints what it reads (the hash is left 0).
#ifdef _WIN32
RecordsStamp stampOfHandle(void* handle);
#else
RecordsStamp stampOfFd(int fd);
#endif

// An exclusive lock on records.lock in a data folder (flock; LockFileEx on
// Windows), held for the object's life. Taking it waits up to `wait` for
// another process's save to end.
class RecordsLock {
 public:
  static constexpr std::chrono::milliseconds kWait{10000};
  static Result<RecordsLock> take(const std::filesystem::path& folder,
                                  std::chrono::milliseconds wait = kWait);
  RecordsLock(RecordsLock&& other) noexcept;
  RecordsLock& operator=(RecordsLock&&) = delete;
  ~RecordsLock();

 private:
  RecordsLock() = default;
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
};

// True when `file` is still `seen`: the same presence, size and
// modification time, and then (only then) the same hash of its bytes.
// Errors: the file cannot be opened or read. Defined in store.cpp, beside
// the reader it shares with opening.
Result<bool> stillAsSeen(const std::filesystem::path& file, const RecordsStamp& seen);

// The stamp of `file` as it now is on disk, with the hash of its bytes given
// (the hash of what was just written, not read back).
Result<RecordsStamp> stampWritten(const std::filesystem::path& file, std::uint64_t hash);

}  // namespace ww
