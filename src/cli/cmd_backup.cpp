// backup and restore: the backup page's buttons and its list of safety copies.
#include <charconv>
#include <filesystem>
#include <ostream>

#include "app/backup.h"
#include "cli/cli.h"
#include "core/date.h"
#include "core/json.h"

namespace ww::cli {

namespace {

constexpr const char* kBackupUsage = "backup FILE [--force] | backup --list [--json]";
constexpr const char* kRestoreUsage = "restore FILE | restore --copy N";

// backup --list [--json]: the page's list, numbered as restore --copy takes
// them.
int listCopies(Context& c, bool json) {
  auto s = openStore(c);
  if (!s) return kRefused;
  const std::vector<SafetyCopy> copies = safetyCopies(*s);
  if (json) {
    Record doc;
    doc["folder"] = pathText(s->root / kSafetyCopiesFolder);
    List& list = doc["copies"].emplace_array();
    for (std::size_t i = 0; i < copies.size(); ++i) {
      const SafetyCopy& copy = copies[i];
      list.emplace_back(Record{{"number", i + 1},
                               {"made_at", formatDate(copy.at.day) + "T" + formatClock(copy.at.second)},
                               {"reason", copyReasonText(copy.reason)},
                               {"projects", copy.counts.projects},
                               {"employees", copy.counts.employees},
                               {"weeks", copy.counts.weeks},
                               {"file", pathText(copy.file)}});
    }
    c.out << encodeJSON(doc) << "\n";
    return kOk;
  }
  if (copies.empty()) c.out << "No safety copies yet.\n";
  for (std::size_t i = 0; i < copies.size(); ++i) {
    const SafetyCopy& copy = copies[i];
    c.out << i + 1 << "\t" << formatDate(copy.at.day) << " " << formatClock(copy.at.second) << "\t"
          << copyReasonText(copy.reason) << "\t" << recordCountsText(copy.counts) << "\t" << pathText(copy.file)
          << "\n";
  }
  return kOk;
}

}  // namespace

// backup FILE [--force]. The window's save dialog replaces a file without
// asking; a script that names the wrong file should not lose it, so an
// existing FILE needs --force.
int cmdBackup(Context& c) {
  const bool list = takeFlag(c, "--list");
  const bool json = takeFlag(c, "--json");
  if (list) return c.args.empty() ? listCopies(c, json) : usage(c, kBackupUsage);
  const bool force = takeFlag(c, "--force");
  if (c.args.size() != 1 || json) return usage(c, kBackupUsage);
  auto s = openStore(c);
  if (!s) return kRefused;
  const std::filesystem::path given = pathFromText(c.args[0]);
  std::error_code ec;
  std::filesystem::path file = std::filesystem::absolute(given, ec);
  if (ec) file = given;
  if (!force && std::filesystem::exists(file, ec))
    return refuse(c, pathText(file) + " already exists; add --force to replace it.");
  return outcomeStatus(c, backupRecords(*s, file));
}

// restore FILE | restore --copy N: all records replaced by the file's (or
// the safety copy's), or nothing changed. Unlike the window it does not
// ask: scripts have always run it without a question, and the records it
// replaces are kept as a safety copy, which `restore --copy 1` brings back.
int cmdRestore(Context& c) {
  bool missing = false;
  const std::optional<std::string> number = takeOption(c, "--copy", missing);
  if (missing || (number ? !c.args.empty() : c.args.size() != 1)) return usage(c, kRestoreUsage);
  std::size_t n = 0;
  if (number) {
    const char* end = number->data() + number->size();
    auto [p, ec] = std::from_chars(number->data(), end, n);
    if (ec != std::errc() || p != end || n == 0) return usage(c, kRestoreUsage);
  }
  auto s = openStore(c);
  if (!s) return kRefused;
  if (!number) return outcomeStatus(c, restoreRecords(*s, pathFromText(c.args[0])));
  Result<RestorePlan> plan = planSafetyCopyRestore(*s, n);
  if (!plan) return refuse(c, plan.error().message);
  return outcomeStatus(c, applyRestore(*s, std::move(*plan)));
}

}  // namespace ww::cli
