#include "store/safety_copies.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "store/store.h"

namespace ww {

namespace fs = std::filesystem;

std::string_view copyReasonText(CopyReason reason) {
  return reason == CopyReason::BeforeRestore ? "before restore" : "first save of the day";
}

RecordCounts countRecords(const Record& data) {
  return {listOf(data, "projects").size(), listOf(data, "employees").size(), listOf(data, "weeks").size()};
}

namespace {

std::string counted(std::size_t n, std::string_view noun) {
  return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

// Reads a decimal number of at most 18 digits from the front of s.
std::optional<std::size_t> leadingNumber(std::string_view& s) {
  std::size_t n = 0;
  const char* end = s.data() + std::min<std::size_t>(s.size(), 18);
  auto [p, ec] = std::from_chars(s.data(), end, n);
  if (ec != std::errc() || p == s.data()) return std::nullopt;
  s.remove_prefix(static_cast<std::size_t>(p - s.data()));
  return n;
}

// Two digits from 00 to `max` at s[at].
std::optional<int> twoDigits(std::string_view s, std::size_t at, int max) {
  if (s.size() < at + 2 || s[at] < '0' || s[at] > '9' || s[at + 1] < '0' || s[at + 1] > '9') return std::nullopt;
  const int v = (s[at] - '0') * 10 + (s[at + 1] - '0');
  return v <= max ? std::optional<int>(v) : std::nullopt;
}

bool newerFirst(const SafetyCopy& a, const SafetyCopy& b) {
  return a.at != b.at ? a.at > b.at : a.serial > b.serial;
}

}  // namespace

std::string recordCountsText(const RecordCounts& counts, std::string_view beforeLast) {
  return counted(counts.projects, "project") + ", " + counted(counts.employees, "employee") +
         std::string(beforeLast) + counted(counts.weeks, "week");
}

std::string safetyCopyName(const SafetyCopy& copy) {
  std::string name = formatDate(copy.at.day) + " " + formatClock(copy.at.second, '-');
  if (copy.serial > 1) name += "-" + std::to_string(copy.serial);
  name += " ";
  name += copyReasonText(copy.reason);
  name += ", " + recordCountsText(copy.counts) + ".json";
  return name;
}

std::optional<SafetyCopy> parseSafetyCopyName(std::string_view name) {
  SafetyCopy c;
  const std::optional<long> day = parseDate(name.substr(0, 10));
  const auto h = twoDigits(name, 11, 23), m = twoDigits(name, 14, 59), s = twoDigits(name, 17, 59);
  if (!day || !h || !m || !s || name[10] != ' ' || name[13] != '-' || name[16] != '-') return std::nullopt;
  c.at = LocalTime{*day, *h * 3600 + *m * 60 + *s};
  // The serial and the three counts are the runs of digits after the
  // time; the reason is whichever the name spells. Whether the rest is
  // exactly as written is then one comparison with the name made again.
  std::vector<std::size_t> numbers;
  for (std::string_view rest = name.substr(19); !rest.empty();) {
    if (const auto n = leadingNumber(rest)) numbers.push_back(*n);
    else rest.remove_prefix(1);
  }
  if (name.substr(19).starts_with("-")) {
    if (numbers.empty() || numbers.front() > 999999) return std::nullopt;
    c.serial = static_cast<int>(numbers.front());
    numbers.erase(numbers.begin());
  }
  if (numbers.size() != 3) return std::nullopt;
  c.counts = {numbers[0], numbers[1], numbers[2]};
  if (name.find(copyReasonText(CopyReason::BeforeRestore)) != std::string_view::npos)
    c.reason = CopyReason::BeforeRestore;
  // Only the exact name this program writes: anything else in the folder
  // is someone's own file.
  if (safetyCopyName(c) != name) return std::nullopt;
  return c;
}

std::vector<SafetyCopy> listSafetyCopies(const fs::path& dataFolder) {
  std::vector<SafetyCopy> copies;
  std::error_code ec;
  fs::directory_iterator it(dataFolder / kSafetyCopiesFolder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::optional<SafetyCopy> c = parseSafetyCopyName(pathText(it->path().filename()));
    if (!c || !it->is_regular_file(ec)) continue;
    c->file = it->path();
    copies.push_back(std::move(*c));
  }
  std::sort(copies.begin(), copies.end(), newerFirst);
  return copies;
}

void pruneSafetyCopies(const fs::path& dataFolder) {
  std::size_t kept[2] = {0, 0};
  std::error_code ec;
  for (const SafetyCopy& c : listSafetyCopies(dataFolder)) {
    const bool restore = c.reason == CopyReason::BeforeRestore;
    if (++kept[restore] > (restore ? kRestoreCopiesKept : kDailyCopiesKept)) fs::remove(c.file, ec);
  }
  // A copy's temporary file is its name followed by ".tmp", or by a unique
  // part and ".tmp" (writeFileAtomic); under records.lock none is being
  // written, so one that is there was left by a save that was stopped.
  fs::directory_iterator it(dataFolder / kSafetyCopiesFolder, ec);
  std::vector<fs::path> stale;
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = pathText(it->path().filename());
    const std::size_t json = name.find(".json.");
    if (name.ends_with(".tmp") && json != std::string::npos && parseSafetyCopyName(name.substr(0, json + 5)))
      stale.push_back(it->path());
  }
  for (const fs::path& p : stale) fs::remove(p, ec);
}

}  // namespace ww
