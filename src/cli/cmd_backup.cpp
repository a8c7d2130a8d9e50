// backup and restore: the backup page's two buttons.
#include <filesystem>
#include <ostream>

#include "app/backup.h"
#include "cli/cli.h"

namespace ww::cli {

// backup FILE [--force]. The window's save dialog replaces a file without
// asking; a script that names the wrong file should not lose it, so an
// existing FILE needs --force.
int cmdBackup(Context& c) {
  const bool force = takeFlag(c, "--force");
  if (c.args.size() != 1) return usage(c, "backup FILE [--force]");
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

// restore FILE: all records replaced by the file's, or nothing changed.
int cmdRestore(Context& c) {
  if (c.args.size() != 1) return usage(c, "restore FILE");
  auto s = openStore(c);
  if (!s) return kRefused;
  return outcomeStatus(c, restoreRecords(*s, pathFromText(c.args[0])));
}

}  // namespace ww::cli
