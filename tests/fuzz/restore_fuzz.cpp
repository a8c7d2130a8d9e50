// libFuzzer: restoring a backup file into a store (read, decode, clean,
// save) in a folder of its own.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/backup.h"
#include "core/json.h"
#include "store/store.h"

namespace {

namespace fs = std::filesystem;

// A folder in memory when there is one: every restore that passes saves.
fs::path folder() {
  static const fs::path dir = [] {
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / ("ww-restore-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  const fs::path backup = folder() / "backup.json";
  if (!ww::writeFilePrivate(backup, in)) std::abort();

  ww::Store store;
  store.root = folder();
  store.Data = ww::Record{{"projects", ww::List()}, {"employees", ww::List()}, {"weeks", ww::List()}};
  if (!store.save()) std::abort();
  const std::string before = ww::encodeJSON(store.Data);

  ww::Outcome out = ww::restoreRecords(store, backup);
  auto stored = ww::readFile(folder() / "records.json");
  if (!stored) std::abort();
  if (!out.ok) {
    // Refused: nothing changed, in memory or on disk.
    const std::string why = out.failure ? out.failure->message : out.message;
    if (why.empty() || ww::encodeJSON(store.Data) != before || *stored != before) std::abort();
    return 0;
  }
  // Restored: the file holds the store's data and opens again as what it
  // holds.
  if (*stored != ww::encodeJSON(store.Data)) std::abort();
  auto reopened = ww::newStore(folder());
  auto read = ww::parseRecords(*stored);
  if (!reopened || !read || ww::encodeJSON(reopened->Data) != ww::encodeJSON(*read)) std::abort();
  return 0;
}
