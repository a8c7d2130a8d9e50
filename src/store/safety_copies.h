// Safety copies, the program's undo: records.json as it was, kept in the
// data folder's "Safety Copies" folder before every restore and at the
// first save of each day (Store::save makes them, store.h). A copy is
// records.json byte for byte, so any copy is a backup too. When it was made,
// why and what it holds are in its name, so that listing the copies reads
// the folder and never a copy (a copy of a large store is tens of MB):
//   2026-05-14 09-30-12 first save of the day, 3 projects, 40 employees, 212 weeks.json
//   2026-05-14 09-31-40 before restore, 1 project, 38 employees, 199 weeks.json
// A second copy within the same second has "-2" after the time. The name
// is given to the copy by the rename that puts it in place, so a copy and
// what its name says can never disagree, and a half-written copy is never
// seen under such a name.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/date.h"
#include "core/record.h"

namespace ww {

inline constexpr std::string_view kSafetyCopiesFolder = "Safety Copies";
// Kept: the copies of the last 14 days that had a first save, and of the
// last 5 restores; older ones are removed when a new copy is made.
inline constexpr std::size_t kDailyCopiesKept = 14;
inline constexpr std::size_t kRestoreCopiesKept = 5;

enum class CopyReason { FirstSaveOfDay, BeforeRestore };
// "first save of the day", "before restore".
std::string_view copyReasonText(CopyReason reason);

struct RecordCounts {
  std::size_t projects = 0, employees = 0, weeks = 0;
  bool operator==(const RecordCounts&) const = default;
};
// The lengths of the data tree's three lists (0 for one missing or no list).
RecordCounts countRecords(const Record& data);
// "3 projects, 40 employees" + beforeLast + "212 weeks" ("1 project" for one).
std::string recordCountsText(const RecordCounts& counts, std::string_view beforeLast = ", ");

struct SafetyCopy {
  LocalTime at;    // local time it was made
  int serial = 1;  // 2, 3, ...: a later copy made within the same second
  CopyReason reason = CopyReason::FirstSaveOfDay;
  RecordCounts counts;         // of the records it holds
  std::filesystem::path file;  // where it is (empty for a name not yet placed)
};

// The copy's file name, as above.
std::string safetyCopyName(const SafetyCopy& copy);
// The copy a file name names (its `file` left empty), or nothing for any
// other name: only a name safetyCopyName writes is a copy.
std::optional<SafetyCopy> parseSafetyCopyName(std::string_view name);
// The copies in the data folder's Safety Copies folder, newest first; none
// when the folder is missing or cannot be read. Other files there are no
// copies and are left alone.
std::vector<SafetyCopy> listSafetyCopies(const std::filesystem::path& dataFolder);
// Removes the copies beyond those kept (above) and what a copy that was
// stopped midway (a killed save) left: its temporary file. Only under
// records.lock, which every copy is made under.
void pruneSafetyCopies(const std::filesystem::path& dataFolder);

// A copy that could not be made: the save it came with went on.
struct SafetyCopyFailure {
  CopyReason reason = CopyReason::FirstSaveOfDay;
  Error error;
};

// What a store knows of its copies (Store::safety).
struct SafetyCopyState {
  // The local clock; nothing: localNow. A test's way to choose the day.
  std::function<LocalTime()> clock;
  // What records.json held when the store last read or wrote it: the
  // counts a copy of it is named with.
  RecordCounts seen;
  // The day a copy is known to exist for, so that later saves of that day
  // do not look again.
  std::optional<long> copiedDay;
  // The day a failed first-save copy was last reported: later saves of that
  // day try again, and say so only when one succeeds or a new day begins.
  std::optional<long> failureToldDay;
  // A failure not yet taken by the caller (Store::takeSafetyCopyFailure).
  std::optional<SafetyCopyFailure> failure;
};

}  // namespace ww
