// The record store: the whole data tree in memory, kept in records.json.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "core/record.h"

namespace ww {

struct Store {
  // projects, employees, weeks (and any other top-level key read).
  Record Data;
  // Absolute path of the data folder.
  std::filesystem::path root;

  // Writes Data to records.tmp (0600), flushes it, then replaces
  // records.json. records.json is never half-written.
  Status save();
  // Merges the sample records (never replacing an id that exists), cleans,
  // saves; restores the previous data when saving fails.
  Result<Record> addSampleOnce(std::string_view sampleBytes);
};

// %LOCALAPPDATA%\TOVIK\Wagewright, or ~/.tovik/Wagewright.
std::filesystem::path defaultDataFolder();
// Creates the folder (0700) and reads records.json when it exists. An empty
// root selects the default folder.
Result<Store> newStore(const std::filesystem::path& root);

// Writes bytes to path through path + ".tmp"-style temporary `tmp`, flushed
// to disk, then renamed over path. Mode 0600 on POSIX.
Status writeFileAtomic(const std::filesystem::path& path,
                       const std::filesystem::path& tmp, std::string_view bytes);
// Creates or replaces path with owner-only permissions (0600).
Status writeFilePrivate(const std::filesystem::path& path, std::string_view bytes);
// Whole file as bytes.
Result<std::string> readFile(const std::filesystem::path& path);
// The file's first `limit` bytes (all of a shorter file): reading stops
// there, so a huge file is never held in memory.
Result<std::string> readFileHead(const std::filesystem::path& path, std::size_t limit);
// Path as UTF-8 text (for messages).
std::string pathText(const std::filesystem::path& p);
// UTF-8 text to a path (wide on Windows).
std::filesystem::path pathFromText(std::string_view utf8);

}  // namespace ww
