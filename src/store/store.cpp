#include "store/store.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

#include "core/content_hash.h"
#include "core/json.h"
#include "core/parallel.h"
#include "store/fault.h"
#include "store/records_guard.h"
#include "store/safety_copies.h"
#include "store/save_cache.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ww {

namespace fs = std::filesystem;

std::string pathText(const fs::path& p) {
  auto u = p.u8string();
  return std::string(u.begin(), u.end());
}

fs::path pathFromText(std::string_view utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

namespace {

#ifdef _WIN32
std::string lastError() {
  DWORD code = GetLastError();
  return std::system_category().message(static_cast<int>(code));
}

fs::path envPath(const wchar_t* name) {
  const wchar_t* v = _wgetenv(name);
  return v && *v ? fs::path(v) : fs::path();
}
#else
std::string lastError() { return std::strerror(errno); }

fs::path envPath(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? fs::path(v) : fs::path();
}
#endif

}  // namespace

Status makePrivateFolder(const fs::path& dir) {
  std::vector<fs::path> missing;
  std::error_code ec;
  for (fs::path p = dir; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
#ifdef _WIN32
    if (!CreateDirectoryW(it->c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
      return err("mkdir " + pathText(*it) + ": " + lastError());
#else
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST)
      return err("mkdir " + pathText(*it) + ": " + lastError());
#endif
  }
  if (!fs::is_directory(dir, ec)) return err("mkdir " + pathText(dir) + ": not a folder");
  return {};
}

namespace {

// A name beside `preferred` that no one else picks: "records.tmp" gives
// "records.<random>.tmp", "b.pdf.tmp" gives "b.pdf.<random>.tmp".
fs::path uniqueBeside(const fs::path& preferred) {
  static std::atomic<std::uint64_t> calls{0};
  std::uint64_t v = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  v ^= ++calls * 0x9E3779B97F4A7C15ull;
  try {
    std::random_device random;
    v ^= (static_cast<std::uint64_t>(random()) << 32) ^ random();
  } catch (const std::exception&) {
    // The clock and the count still differ from call to call.
  }
  std::string name = ".";
  for (int i = 0; i < 10; ++i, v /= 36) name += "0123456789abcdefghijklmnopqrstuvwxyz"[v % 36];
  fs::path p = preferred;
  p.replace_extension();
  p += name + ".tmp";
  return p;
}

// How many unique names a write tries before it gives up.
constexpr int kTempNames = 16;

#ifdef _WIN32
// A new file for a write's bytes, never one that exists: `preferred` when
// nothing has that name, else a unique name beside it. A file or a link of
// that name (another writer's, one left by a killed save, or one planted
// in a shared folder to redirect the bytes) is left as it is. A folder of
// that name is no one's temporary file: the write stops there, as it
// always did. `made` is the file created.
HANDLE createTemp(const fs::path& preferred, fs::path& made) {
  fs::path name = preferred;
  DWORD code = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt <= kTempNames; ++attempt) {
    HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      made = name;
      return h;
    }
    code = GetLastError();
    if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS && code != ERROR_ACCESS_DENIED) break;
    if (attempt == 0) {
      const DWORD attrs = GetFileAttributesW(name.c_str());
      if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) &&
          !(attrs & FILE_ATTRIBUTE_REPARSE_POINT))
        break;
    }
    // Another writer's file may already be renamed away by now; a unique
    // name is tried either way.
    name = uniqueBeside(preferred);
  }
  SetLastError(code);
  return INVALID_HANDLE_VALUE;
}
#else
// As above: O_EXCL never opens a file that exists, and never follows a link.
int createTemp(const fs::path& preferred, fs::path& made) {
  fs::path name = preferred;
  for (int attempt = 0; attempt <= kTempNames; ++attempt) {
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      made = name;
      return fd;
    }
    if (errno != EEXIST) break;
    struct stat st;
    if (attempt == 0 && ::lstat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      errno = EISDIR;
      break;
    }
    name = uniqueBeside(preferred);
  }
  return -1;
}
#endif

// Writes the bytes that `produce` hands over, one piece after another, to a
// new temporary file (owner-only; createTemp: `preferred`, or a unique name
// beside it, then in `made`) and flushes them to the disk. `produce(put)`
// calls put(bytes) for each piece and returns the first failure of put, or
// its own. Pieces are gathered into blocks of 1 MB, so a save that makes
// its bytes as it goes holds no more of the file than that.
template <class Produce>
Status writeFlushed(const fs::path& preferred, fs::path& made, Produce&& produce) {
#ifdef _WIN32
  HANDLE h = fileStepFails(FileStep::Create) ? INVALID_HANDLE_VALUE : createTemp(preferred, made);
  if (h == INVALID_HANDLE_VALUE) return err("open " + pathText(preferred) + ": " + lastError());
  const fs::path& tmp = made;
  auto raw = [&](std::string_view bytes) -> Status {
    std::size_t done = 0;
    while (done < bytes.size()) {
      DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
      DWORD wrote = 0;
      if (!WriteFile(h, bytes.data() + done, chunk, &wrote, nullptr)) return err("write " + pathText(tmp) + ": " + lastError());
      done += wrote;
    }
    return {};
  };
  auto close = [&] { return CloseHandle(h) != 0; };
#else
  int fd = fileStepFails(FileStep::Create) ? -1 : createTemp(preferred, made);
  if (fd < 0) return err("open " + pathText(preferred) + ": " + lastError());
  const fs::path& tmp = made;
  ::fchmod(fd, 0600);  // exactly owner-only, whatever the umask
  auto raw = [&](std::string_view bytes) -> Status {
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        return err("write " + pathText(tmp) + ": " + lastError());
      }
      done += static_cast<std::size_t>(n);
    }
    return {};
  };
  auto close = [&] { return ::close(fd) == 0; };
#endif
  Status wrote;
  if (fileStepFails(FileStep::Write)) wrote = err("write " + pathText(tmp) + ": " + lastError());
  if (wrote) {
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    std::string block;
    auto put = [&](std::string_view piece) -> Status {
      // A large piece with nothing gathered before it goes out as it is.
      if (block.empty() && piece.size() >= kBlock / 16) return raw(piece);
      if (block.size() + piece.size() > kBlock && !block.empty()) {
        if (Status s = raw(block); !s) return s;
        block.clear();
      }
      if (piece.size() >= kBlock) return raw(piece);
      if (block.capacity() < kBlock) block.reserve(kBlock);
      block.append(piece);
      return {};
    };
    wrote = produce(put);
    if (wrote && !block.empty()) wrote = raw(block);
  }
  if (!wrote) {
    close();
    return wrote;
  }
#ifdef _WIN32
  if (fileStepFails(FileStep::Flush) || !FlushFileBuffers(h)) {
#else
  if (fileStepFails(FileStep::Flush) || ::fsync(fd) != 0) {
#endif
    std::string e = lastError();
    close();
    return err("sync " + pathText(tmp) + ": " + e);
  }
  const bool closed = close();
  if (fileStepFails(FileStep::Close) || !closed) return err("close " + pathText(tmp) + ": " + lastError());
  return {};
}

#ifdef _WIN32
// The errors of a file that another program holds open.
bool heldByAnother(DWORD code) {
  return code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED || code == ERROR_LOCK_VIOLATION;
}

// FILE_RENAME_INFO as Windows 10 reads it for FileRenameInfoEx: flags in
// place of the one-byte ReplaceIfExists (the same layout).
struct RenameInfoEx {
  DWORD flags;
  HANDLE rootDirectory;
  DWORD fileNameLength;
  WCHAR fileName[1];
};
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
constexpr DWORD kReplaceIfExists = 0x1, kPosixSemantics = 0x2;

// One try at putting `from` in place of `to`, flushed to the disk; 0 or the
// system's error code. POSIX semantics first (Windows 10 1709 and later on
// NTFS): the old file's name goes at once even while programs that share
// delete access still read it. Where the system has no such rename (older
// Windows, other file systems, Wine), MoveFileExW, whose
// MOVEFILE_WRITE_THROUGH returns once the move is on the disk.
DWORD replaceOnce(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  const std::wstring target = fs::absolute(to, ec).wstring();
  HANDLE h = ec ? INVALID_HANDLE_VALUE
                : CreateFileW(from.c_str(), DELETE | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    const std::size_t nameBytes = target.size() * sizeof(WCHAR);
    std::vector<unsigned char> buffer(sizeof(RenameInfoEx) + nameBytes, 0);
    auto* info = reinterpret_cast<RenameInfoEx*>(buffer.data());
    info->flags = kReplaceIfExists | kPosixSemantics;
    info->fileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(info->fileName, target.data(), nameBytes);
    const bool renamed =
        SetFileInformationByHandle(h, kFileRenameInfoEx, info, static_cast<DWORD>(buffer.size())) != 0;
    // The file's flush carries its new name in the file system's log.
    if (renamed) FlushFileBuffers(h);
    CloseHandle(h);
    if (renamed) return 0;
  }
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
  return GetLastError();
}
#endif

// Renames `from` over `to`, then makes the rename durable. A failure of
// that last flush is not a failure of the write: the new complete file is
// already in place and read by everyone, and the old one is gone, so the
// caller reporting a failure (and putting its previous records back in
// memory) would only make memory disagree with the file. Whether the rename
// survives a power cut is then uncertain, but either the old or the new
// complete file is there.
Status replaceFile(const fs::path& from, const fs::path& to) {
#ifdef _WIN32
  if (fileStepFails(FileStep::Rename)) return err("rename " + pathText(from) + " " + pathText(to) + ": " + lastError());
  // Another program reading the target without delete sharing (a virus
  // scanner, a backup or sync program, `type`) makes the replace fail for
  // as long as it holds the file, mostly a few milliseconds: the replace is
  // tried again for a while before the write is refused. A save holds
  // records.lock all the while, so no other save comes in between.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (;;) {
    const DWORD code = replaceOnce(from, to);
    if (code == 0) break;
    const DWORD attrs = GetFileAttributesW(to.c_str());
    const bool folder = attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY);
    if (!heldByAnother(code) || folder || std::chrono::steady_clock::now() >= deadline) {
      SetLastError(code);
      return err("rename " + pathText(from) + " " + pathText(to) + ": " + lastError());
    }
    Sleep(20);
  }
  fileStepFails(FileStep::FolderFlush);
#else
  if (fileStepFails(FileStep::Rename) || ::rename(from.c_str(), to.c_str()) != 0)
    return err("rename " + pathText(from) + " " + pathText(to) + ": " + lastError());
  if (fileStepFails(FileStep::FolderFlush)) return {};
  int dfd = ::open(to.parent_path().empty() ? "." : to.parent_path().c_str(), O_RDONLY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
#endif
  return {};
}

// What `produce` makes (writeFlushed) to a new temporary file (`tmp`, or a
// unique name beside it), flushed, then `ready` has its say, then the
// rename over `path`. On any failure the temporary file is removed: left
// behind it is a stale file for the user to wonder about, and the target
// still holds its previous content.
template <class Produce, class Ready>
Status writeThrough(const fs::path& path, const fs::path& tmp, Produce&& produce, Ready ready) {
  fs::path made;  // only a file this write created is ever removed
  Status s = writeFlushed(tmp, made, produce);
  if (s) s = ready();
  if (s) s = replaceFile(made, path);
  if (!s && !made.empty()) {
    std::error_code ec;
    fs::remove(made, ec);
  }
  return s;
}

}  // namespace

Status writeFileAtomic(const fs::path& path, const fs::path& tmp, std::span<const std::string_view> pieces) {
  auto produce = [&](auto& put) -> Status {
    for (std::string_view piece : pieces)
      if (Status s = put(piece); !s) return s;
    return {};
  };
  return writeThrough(path, tmp, produce, [] { return Status(); });
}

Status writeFileAtomic(const fs::path& path, const fs::path& tmp, std::string_view bytes) {
  return writeFileAtomic(path, tmp, std::span<const std::string_view>(&bytes, 1));
}

Status writeFilePrivate(const fs::path& path, std::string_view bytes) {
  fs::path tmp = path;
  tmp += ".tmp";
  return writeFileAtomic(path, tmp, bytes);
}

namespace {

struct ReadFailure {
  bool missing = false;  // the file does not exist
  Error error;
};

// Reads the file in 64 KB pieces, up to `limit` bytes, handing each to
// `take`; `sized(n)` is told the file's size first when it is known. `take`
// returns false to stop early. `stamp`, when given, gets the size and
// modification time of the file opened, from its own handle.
template <class Sized, class Take>
std::expected<void, ReadFailure> readPieces(const fs::path& path, std::size_t limit, Sized sized,
                                            Take take, RecordsStamp* stamp = nullptr) {
  auto fail = [&](std::string_view what, bool missing, std::string reason) {
    return std::unexpected(
        ReadFailure{missing, Error{std::string(what) + " " + pathText(path) + ": " + reason}});
  };
  std::size_t done = 0;
#ifdef _WIN32
  // Delete sharing lets another process's save rename over the file while
  // it is being read, as it can on POSIX.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD code = GetLastError();
    return fail("open", code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND, lastError());
  }
  if (stamp) *stamp = stampOfHandle(h);
  LARGE_INTEGER size;
  if (GetFileSizeEx(h, &size) && size.QuadPart > 0)
    sized(std::min(static_cast<std::size_t>(size.QuadPart), limit));
  char buf[1 << 16];
  while (done < limit) {
    DWORD n = 0;
    const auto want = static_cast<DWORD>(std::min(sizeof buf, limit - done));
    if (!ReadFile(h, buf, want, &n, nullptr)) {
      std::string e = lastError();
      CloseHandle(h);
      return fail("read", false, e);
    }
    if (n == 0) break;
    done += n;
    if (!take(std::string_view(buf, n))) break;
  }
  CloseHandle(h);
#else
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int code = errno;
    return fail("open", code == ENOENT, std::strerror(code));
  }
  if (stamp) *stamp = stampOfFd(fd);
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
    sized(std::min(static_cast<std::size_t>(st.st_size), limit));
  char buf[1 << 16];
  while (done < limit) {
    ssize_t n = ::read(fd, buf, std::min(sizeof buf, limit - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string e = lastError();
      ::close(fd);
      return fail("read", false, e);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
    if (!take(std::string_view(buf, static_cast<std::size_t>(n)))) break;
  }
  ::close(fd);
#endif
  return {};
}

// The file's bytes, up to `limit` of them.
std::expected<std::string, ReadFailure> readWhole(const fs::path& path,
                                                  std::size_t limit = std::string::npos) {
  std::string out;
  auto r = readPieces(
      path, limit, [&](std::size_t n) { out.reserve(n); },
      [&](std::string_view piece) {
        out.append(piece);
        return true;
      });
  if (!r) return std::unexpected(std::move(r.error()));
  return out;
}

// The file decoded as it is read (JSONObjectReader), so that its text and
// the tree it becomes are never in memory together, and reading stops at
// the first byte that shows it is no JSON object. Outer error: the file
// could not be read; inner: it is not a records file, in the reader's
// words. `hash`, when given, takes the pieces as they pass; `stamp`, the
// size and time of the file opened.
std::expected<Result<Record>, ReadFailure> decodeFile(const fs::path& path, ContentHash* hash,
                                                      RecordsStamp* stamp) {
  JSONObjectReader reader;
  auto r = readPieces(
      path, std::string::npos, [](std::size_t) {},
      [&](std::string_view piece) {
        if (hash) hash->update(piece);
        return reader.write(piece);
      },
      stamp);
  if (!r) return std::unexpected(std::move(r.error()));
  return reader.finish();
}

// records.json decoded as it is read. Nothing: the file does not exist.
// A file that is not a records file is named in the message, whose reader
// (the start-up box) would otherwise not know which file is meant.
// `stamp` is what was read: the pieces are hashed as they pass, and the size
// and time come from the same handle, so no save in between can slip by.
Result<std::optional<Record>> readRecords(const fs::path& path, RecordsStamp& stamp) {
  ContentHash hash;
  stamp = RecordsStamp();
  auto decoded = decodeFile(path, &hash, &stamp);
  if (!decoded) {
    stamp = RecordsStamp();
    if (decoded.error().missing) return std::optional<Record>();
    return std::unexpected(std::move(decoded.error().error));
  }
  stamp.hash = hash.digest();
  if (!*decoded) return err(pathText(path) + ": " + decoded->error().message);
  return std::optional<Record>(std::move(**decoded));
}

}  // namespace

namespace {

// stillAsSeen, handing every piece it reads to `tee` as well (when given):
// the bytes of a file that turns out to be `seen` are then all of it.
Result<bool> checkAsSeen(const fs::path& file, const RecordsStamp& seen,
                         const std::function<void(std::string_view)>& tee) {
  RecordsStamp now;
  ContentHash hash;
  auto same = [&] { return seen.exists && now.size == seen.size && now.modified == seen.modified; };
  // The stamp is taken on opening, before the first piece: a file whose size
  // or time differs is not read at all.
  auto r = readPieces(
      file, std::string::npos, [](std::size_t) {},
      [&](std::string_view piece) {
        if (!same()) return false;
        hash.update(piece);
        if (tee) tee(piece);
        return true;
      },
      &now);
  if (!r) {
    if (r.error().missing) return !seen.exists;
    return std::unexpected(std::move(r.error().error));
  }
  return same() && hash.digest() == seen.hash;
}

}  // namespace

Result<bool> stillAsSeen(const fs::path& file, const RecordsStamp& seen) { return checkAsSeen(file, seen, {}); }

Result<Record> readRecordsFile(const fs::path& path) {
  auto decoded = decodeFile(path, nullptr, nullptr);
  if (!decoded) return std::unexpected(std::move(decoded.error().error));
  return std::move(*decoded);
}

Result<std::string> readFile(const fs::path& path) {
  auto r = readWhole(path);
  if (!r) return std::unexpected(std::move(r.error().error));
  return std::move(*r);
}

Result<std::string> readFileHead(const fs::path& path, std::size_t limit) {
  auto r = readWhole(path, limit);
  if (!r) return std::unexpected(std::move(r.error().error));
  return std::move(*r);
}

Result<std::optional<std::string>> readFileIfExists(const fs::path& path) {
  auto r = readWhole(path);
  if (r) return std::optional<std::string>(std::move(*r));
  if (r.error().missing) return std::optional<std::string>();
  return std::unexpected(std::move(r.error().error));
}

fs::path defaultDataFolder() {
#ifdef _WIN32
  fs::path local = envPath(L"LOCALAPPDATA");
  fs::path home = envPath(L"USERPROFILE");
#else
  fs::path local = envPath("LOCALAPPDATA");
  fs::path home = envPath("HOME");
#endif
  if (!local.empty()) return local / "TOVIK" / "Wagewright";
  return home / ".tovik" / "Wagewright";
}

Result<Store> newStore(const fs::path& root) {
  Store s;
  s.root = root.empty() ? defaultDataFolder() : root;
  std::error_code ec;
  fs::path abs = fs::absolute(s.root, ec);
  if (!ec) s.root = abs;
  if (auto m = makePrivateFolder(s.root); !m) return std::unexpected(m.error());
  if (auto r = s.reload(); !r) return std::unexpected(r.error());
  return s;
}

namespace {

// The check's answer as a save gives it.
Status unchangedOrRefused(const Result<bool>& unchanged) {
  if (!unchanged) return std::unexpected(unchanged.error());
  if (!*unchanged) return std::unexpected(recordsChangedError());
  return {};
}

}  // namespace

Status Store::checkUnchanged() const {
  if (!seen) return {};
  return unchangedOrRefused(stillAsSeen(root / "records.json", *seen));
}

Status Store::reload() {
  // Only a missing file is a first run. A file that is there but cannot be
  // read (no access, held by another program, a failing disk) stops the
  // start: opening empty would let the next save replace the user's records.
  RecordsStamp stamp;
  auto parsed = readRecords(root / "records.json", stamp);
  if (!parsed) return std::unexpected(parsed.error());
  Record data{{"projects", List()}, {"employees", List()}, {"weeks", List()}};
  if (*parsed)
    for (auto& kv : **parsed) data[kv.key()] = std::move(kv.value());
  Data = std::move(data);
  saveCache = SaveCacheHolder();
  seen = stamp;
  safety.seen = countRecords(Data);
  return {};
}

namespace {

// records.json as this store last read or wrote it, for copying the bytes
// of the weeks that did not change since: opened only while its size and
// time are still those of `seen` (and its whole hash is checked beside the
// write, as always, before the new file replaces it). Another program may
// still change its bytes in place, keeping both, after that check read
// them: each week copied is the bytes whose hash it was written with.
class OldRecords {
 public:
  OldRecords(const fs::path& file, const std::optional<RecordsStamp>& seen) {
    if (!seen || !seen->exists) return;
#ifdef _WIN32
    h_ = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h_ == INVALID_HANDLE_VALUE) return;
    RecordsStamp now = stampOfHandle(h_);
#else
    fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    RecordsStamp now = stampOfFd(fd_);
#endif
    usable_ = now.exists && now.size == seen->size && now.modified == seen->modified;
  }
  ~OldRecords() {
#ifdef _WIN32
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
#else
    if (fd_ >= 0) ::close(fd_);
#endif
  }
  OldRecords(const OldRecords&) = delete;
  OldRecords& operator=(const OldRecords&) = delete;

  bool usable() const { return usable_; }

  // Appends the file's bytes [offset, offset + size) to out, from any
  // thread; false (out as it was) when they cannot all be read. The file is
  // read ahead a few MB at a time and the weeks are copied from there: a
  // read of the system for each week costs many times its copy (under Wine
  // most), and the weeks are asked for mostly in the file's order.
  bool read(std::uint64_t offset, std::size_t size, std::string& out) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::optional<std::string_view> bytes = view(offset, size);
    if (bytes) out.append(*bytes);
    return bytes.has_value();
  }
  // The file's bytes [offset, offset + size), valid until the next read;
  // nothing when they cannot all be read. On one thread only.
  std::optional<std::string_view> bytes(std::uint64_t offset, std::size_t size) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return view(offset, size);
  }

 private:
  static constexpr std::size_t kAhead = std::size_t{4} << 20;

  std::optional<std::string_view> view(std::uint64_t offset, std::size_t size) const {
    if (!usable_) return std::nullopt;
    auto holds = [&] { return offset >= at_ && offset - at_ + size <= ahead_.size(); };
    if (!holds()) {
      fill(offset, std::max(size, kAhead));
      if (!holds()) return std::nullopt;
    }
    return std::string_view(ahead_).substr(offset - at_, size);
  }

  // The file's bytes from `offset`, up to `size` of them (fewer at its end
  // or on a failed read), in ahead_.
  void fill(std::uint64_t offset, std::size_t size) const {
    at_ = offset;
    ahead_.resize(size);
    std::size_t done = 0;
    while (done < size) {
#ifdef _WIN32
      OVERLAPPED at{};
      const std::uint64_t where = offset + done;
      at.Offset = static_cast<DWORD>(where);
      at.OffsetHigh = static_cast<DWORD>(where >> 32);
      DWORD n = 0;
      const auto want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
      if (!ReadFile(h_, ahead_.data() + done, want, &n, &at) || n == 0) break;
#else
      const ssize_t n = ::pread(fd_, ahead_.data() + done, size - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
#endif
      done += static_cast<std::size_t>(n);
    }
    ahead_.resize(done);
  }

#ifdef _WIN32
  HANDLE h_ = INVALID_HANDLE_VALUE;
#else
  int fd_ = -1;
#endif
  bool usable_ = false;
  mutable std::mutex mutex_;
  mutable std::uint64_t at_ = 0;  // where ahead_ starts in the file
  mutable std::string ahead_;
};

// The hash a week's bytes are kept with (SaveCache::Place).
std::uint64_t hashOfBytes(std::string_view bytes) {
  ContentHash hash;
  hash.update(bytes);
  return hash.digest();
}

// A save's hook that keeps where each week went by its digest.
auto placeWeeks(SaveCache::Places& places, const std::vector<SaveCache::Digest>& digests) {
  return [&places, &digests](std::string_view key, std::size_t i, std::uint64_t offset, std::string_view bytes) {
    if (key == "weeks" && i < digests.size())
      places[digests[i]] = SaveCache::Place{offset, bytes.size(), hashOfBytes(bytes)};
  };
}

// Whether `run`, the old file's bytes from `start`, holds the weeks `at`
// (one after another) as they were written: each with its hash, and the
// separators between them. On this thread: the bytes were just read and
// are in the cache, and spreading a few MB over the cores gained nothing.
bool holdsAsWritten(std::string_view run, std::uint64_t start, const std::vector<const SaveCache::Place*>& at) {
  for (std::size_t i = 0; i < at.size(); ++i) {
    if (i && run.substr(at[i - 1]->offset + at[i - 1]->size - start, kRecordSeparator.size()) != kRecordSeparator)
      return false;
    if (hashOfBytes(run.substr(at[i]->offset - start, at[i]->size)) != at[i]->hash) return false;
  }
  return true;
}

}  // namespace

bool Store::prepareSaves(const std::function<bool()>& cleansAsItIs, const std::function<bool()>& keepGoing) {
  SaveCache& cache = saveCache.get();
  if (cache.written() != SaveCache::Digest{}) return true;  // a save has already told it
  if (!seen || !seen->exists) return false;
  if (keepGoing && !keepGoing()) return false;
  SaveCache::ForgetCleaningAtEnd forget{cache};
  if (!cleansAsItIs()) return false;
  const std::vector<SaveCache::Digest> digests = cache.takeDigests();
  const List& weeks = arr(*Data.if_contains("weeks"));
  if (digests.size() != weeks.size() || std::ranges::count(digests, SaveCache::Digest{}) != 0) return false;
  // No lock: records.json is only ever replaced whole, so the handle reads
  // one file from first byte to last, and a file other than `seen` is not
  // read at all. Should it be replaced after this, the check every save
  // makes before its rename refuses that save as before.
  OldRecords file(root / "records.json", seen);
  if (!file.usable()) return false;
  SaveCache::Places places;
  RecordHooks hooks;
  hooks.placed = placeWeeks(places, digests);
  std::uint64_t at = 0, ask = 0;
  constexpr std::uint64_t kAskEvery = std::uint64_t{1} << 20;
  const Status same = encodeJSONInBlocks(
      Data,
      [&](std::string_view bytes) -> Status {
        if (keepGoing && at >= ask) {
          if (!keepGoing()) return err("stopped");
          ask = at + kAskEvery;
        }
        const std::optional<std::string_view> there = file.bytes(at, bytes.size());
        if (!there || *there != bytes) return err("records.json is in another form");
        at += bytes.size();
        return {};
      },
      &hooks);
  if (!same || at != seen->size) return false;
  cache.setWritten(std::move(places), SaveCache::treeDigestOf(Data, digests));
  return true;
}

namespace {

// The safety copy a save makes of records.json before replacing it. The
// bytes the save's check reads anyway (checkAsSeen, on the save's helper
// thread) go on to a temporary file in the Safety Copies folder, flushed
// like every write; only once the check has found the file to be the one
// the store last read or wrote, and before the save's own rename, does the
// copy get its name. Its steps count as the safety copies' (store/fault.h).
class SafetyCopyWrite {
 public:
  // `madeFolder`: the save made the Safety Copies folder for this copy.
  SafetyCopyWrite(fs::path target, bool madeFolder) : target_(std::move(target)), madeFolder_(madeFolder) {}

  // The check of stillAsSeen, copying what it reads.
  Result<bool> checkAndCopy(const fs::path& file, const RecordsStamp& seen) {
    detail::SafetyCopySteps steps;
    fs::path tmp = target_;
    tmp += ".tmp";
    std::optional<Result<bool>> checked;
    status_ = writeFlushed(tmp, made_, [&](auto& put) -> Status {
      Status teed;
      checked = checkAsSeen(file, seen, [&](std::string_view piece) {
        // A failed write (a full disk) ends the copy, not the check.
        if (teed && !stopped_.load(std::memory_order_relaxed)) teed = put(piece);
      });
      if (!teed) return teed;
      if (stopped_) return err("stopped");
      if (!*checked || !**checked) return err("records.json is not the file to copy");
      return {};
    });
    // The copy's file could not even be made: the check is still the save's.
    if (!checked) checked = checkAsSeen(file, seen, {});
    return std::move(*checked);
  }
  // Ends the copying at its next piece, or drops the copy made: a save
  // that writes nothing, or the very bytes the file holds, replaces
  // nothing, and needs no copy.
  void stop() { stopped_ = true; }
  bool stopped() const { return stopped_; }
  // Gives the copy its name (after checkAndCopy, on the save's thread).
  void place() {
    detail::SafetyCopySteps steps;
    if (status_) status_ = replaceFile(made_, target_);
    placed_ = status_.has_value();
    discard();
  }
  // Removes the temporary file of a copy that was not placed, and the
  // folder made for it: a save that keeps no copy leaves nothing behind.
  void discard() {
    std::error_code ec;
    if (!placed_ && !made_.empty()) fs::remove(made_, ec);
    made_.clear();
    if (!placed_ && madeFolder_) fs::remove(target_.parent_path(), ec);  // only while empty
  }
  bool placed() const { return placed_; }
  // Why it was not placed.
  Error failure() const { return status_ ? Error{"not made"} : status_.error(); }

 private:
  fs::path target_, made_;
  bool madeFolder_ = false;
  Status status_ = err("not made");
  std::atomic<bool> stopped_{false};
  bool placed_ = false;
};

// Where the safety copy this save makes goes, or nothing: none is due
// (records.json was never read or written by this store, or a copy of today
// exists and the save is not a restore's), or its folder cannot be made
// (`failure`). `madeFolder`: the folder was made for it.
std::optional<fs::path> safetyCopyTarget(Store& s, CopyReason reason, LocalTime now, std::optional<Error>& failure,
                                         bool& madeFolder) {
  if (!s.seen || !s.seen->exists) return std::nullopt;
  const bool daily = reason == CopyReason::FirstSaveOfDay;
  if (daily && s.safety.copiedDay == now.day) return std::nullopt;
  int serial = 1;
  for (const SafetyCopy& c : listSafetyCopies(s.root)) {
    // A restore's copy of today holds the day's first state as well.
    if (daily && c.at.day == now.day) {
      s.safety.copiedDay = now.day;
      return std::nullopt;
    }
    if (c.at == now) serial = std::max(serial, c.serial + 1);
  }
  const fs::path folder = s.root / kSafetyCopiesFolder;
  std::error_code ec;
  madeFolder = !fs::exists(folder, ec);
  if (Status made = makePrivateFolder(folder); !made) {
    failure = made.error();
    return std::nullopt;
  }
  return folder / pathFromText(safetyCopyName(SafetyCopy{now, serial, reason, s.safety.seen, {}}));
}

}  // namespace

std::optional<SafetyCopyFailure> Store::takeSafetyCopyFailure() {
  std::optional<SafetyCopyFailure> f = std::move(safety.failure);
  safety.failure.reset();
  return f;
}

Status Store::save(CopyReason reason) {
  const fs::path file = root / "records.json", tmp = root / "records.tmp";
  auto lock = RecordsLock::take(root);
  if (!lock) return std::unexpected(lock.error());
  // Under the lock no other save is writing records.tmp: one that is there
  // was left by a save that was killed, and goes.
  {
    std::error_code ec;
    fs::remove(tmp, ec);
  }
  const LocalTime now = safety.clock ? safety.clock() : localNow();
  std::optional<Error> copyFailed;
  std::optional<SafetyCopyWrite> copy;
  bool madeFolder = false;
  if (std::optional<fs::path> target = safetyCopyTarget(*this, reason, now, copyFailed, madeFolder))
    copy.emplace(*target, madeFolder);

  // Whether records.json is still what this store last read or wrote is
  // worked out beside the write, which mostly waits for the disk; the check
  // still decides before the rename.
  Result<bool> unchanged = true;
  auto beside = [&] {
    if (seen) unchanged = copy ? copy->checkAndCopy(file, *seen) : stillAsSeen(file, *seen);
  };
  std::thread helper;
  try {
    helper = std::thread(beside);
  } catch (const std::system_error&) {
    beside();  // no thread to be had: the same work, first
  }
  auto join = [&] {
    if (helper.joinable()) helper.join();
  };
  // The bytes are made as they are written, a block at a time: the file is
  // never held whole in memory beside the tree. A week whose digest is that
  // of a week this store last wrote is copied from the old file rather than
  // encoded again; the digests cleaning has just worked out are used, the
  // rest are worked out here.
  SaveCache& cache = saveCache.get();
  const Value* weeksValue = Data.if_contains("weeks");
  const List& weeks = weeksValue ? arr(*weeksValue) : arr(Value());
  std::vector<SaveCache::Digest> digests = cache.takeDigests();
  if (digests.size() != weeks.size()) digests.assign(weeks.size(), SaveCache::Digest{});
  auto treeDigest = [&] {
    for (const SaveCache::Digest& d : digests)
      if (d == SaveCache::Digest{}) return SaveCache::Digest{};
    return SaveCache::treeDigestOf(Data, digests);
  };
  if (seen && cache.written() != SaveCache::Digest{}) {
    forRanges(weeks.size(), 16, [&](std::size_t b, std::size_t e) {
      for (std::size_t i = b; i < e; ++i)
        if (digests[i] == SaveCache::Digest{}) digests[i] = SaveCache::digestOf(weeks[i]);
    });
    // The tree is the one this store last wrote: when records.json is still
    // that file, it already holds these bytes, and writing them again would
    // only cost time and the file's time.
    if (treeDigest() == cache.written()) {
      if (copy) copy->stop();
      join();
      if (copy) copy->discard();
      return unchangedOrRefused(unchanged);
    }
  }
  std::optional<OldRecords> old;
  if (cache.hasPlaces()) old.emplace(file, seen);
  if (old && detail::afterRecordsChecked) [[unlikely]] {
    join();
    detail::afterRecordsChecked();
  }
  SaveCache::Places places;
  RecordHooks hooks;
  // Old bytes that are not what this store wrote there: another program
  // changed records.json in place. Nothing of them is copied, and the save
  // is refused as one made over another writer's change.
  std::atomic<bool> changedUnder{false};
  // A window of weeks that stood one after another in the old file, each
  // unchanged, goes as one piece of it.
  hooks.run = [&](std::string_view key, std::size_t from, std::size_t count,
                  std::uint64_t offset) -> std::optional<std::string_view> {
    if (key != "weeks" || !old || !old->usable() || from + count > digests.size()) return std::nullopt;
    std::vector<const SaveCache::Place*> at(count);
    for (std::size_t i = 0; i < count; ++i) {
      const SaveCache::Digest& d = digests[from + i];
      at[i] = d == SaveCache::Digest{} ? nullptr : cache.placeOf(d);
      if (!at[i] || (i && at[i]->offset != at[i - 1]->offset + at[i - 1]->size + kRecordSeparator.size()))
        return std::nullopt;
    }
    const std::uint64_t start = at.front()->offset;
    std::optional<std::string_view> bytes = old->bytes(start, at.back()->offset + at.back()->size - start);
    if (!bytes) return std::nullopt;
    if (!holdsAsWritten(*bytes, start, at)) {
      changedUnder = true;
      return std::nullopt;
    }
    for (std::size_t i = 0; i < count; ++i)
      places[digests[from + i]] = SaveCache::Place{offset + (at[i]->offset - start), at[i]->size, at[i]->hash};
    return bytes;
  };
  hooks.copy = [&](std::string_view key, std::size_t i, std::string& out) {
    if (key != "weeks" || i >= digests.size()) return false;
    if (digests[i] == SaveCache::Digest{}) digests[i] = SaveCache::digestOf(weeks[i]);
    const SaveCache::Place* at = old && old->usable() ? cache.placeOf(digests[i]) : nullptr;
    const std::size_t before = out.size();
    if (!at || !old->read(at->offset, at->size, out)) return false;
    if (hashOfBytes(std::string_view(out).substr(before)) == at->hash) return true;
    out.resize(before);
    changedUnder = true;
    return false;
  };
  hooks.placed = placeWeeks(places, digests);
  ContentHash written;
  std::uint64_t writtenSize = 0;
  auto produce = [&](auto& put) -> Status {
    return encodeJSONInBlocks(
        Data,
        [&](std::string_view bytes) -> Status {
          // Every copy is followed by a piece put: none reaches the rename.
          if (changedUnder.load(std::memory_order_relaxed)) return std::unexpected(recordsChangedError());
          written.update(bytes);
          writtenSize += bytes.size();
          return put(bytes);
        },
        &hooks);
  };
  Status wrote = writeThrough(file, tmp, produce, [&]() -> Status {
    old.reset();  // closed before the rename: Windows may refuse to replace a file held open
    join();
    if (Status ok = unchangedOrRefused(unchanged); !ok) return ok;
    // The copy is in place before the new records are: the records it
    // holds are never gone while it is not there.
    if (copy && writtenSize == seen->size && written.digest() == seen->hash) copy->stop();
    else if (copy) copy->place();
    return {};
  });
  join();  // when the write itself failed
  old.reset();
  if (copy) copy->discard();
  if (!wrote) return wrote;  // records.json is as it was, and so are the places
  if (copy && copy->placed()) {
    safety.copiedDay = now.day;
    pruneSafetyCopies(root);
  } else if (copy && !copy->stopped()) {
    copyFailed = copy->failure();
  }
  // Told once: a first save's copy that fails fails again at every save of
  // the day, as each tries again.
  const bool daily = reason == CopyReason::FirstSaveOfDay;
  if (copyFailed && (!daily || safety.failureToldDay != now.day)) {
    if (daily) safety.failureToldDay = now.day;
    safety.failure = SafetyCopyFailure{reason, std::move(*copyFailed)};
  }
  safety.seen = countRecords(Data);
  cache.setWritten(std::move(places), treeDigest());
  // Should the new file's time not be had, the stamp matches nothing: the
  // next save is refused and shows the file as it is.
  auto stamp = stampWritten(file, written.digest());
  seen = stamp ? *stamp : RecordsStamp{true, 0, 0, 0};
  return {};
}

}  // namespace ww
