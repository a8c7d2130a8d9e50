/*
 * Stamps a records file by presence, size and modification time, and keeps saves of several
 * processes apart with an exclusive lock on records.lock. Taking the lock repeats a non-blocking
 * attempt until it succeeds, fails outright or passes a deadline; the returned object then owns
 * the open file, and with it the lock. A stamp is read from an open file or, after a write, from
 * the path, with the caller's hash added.
 */
#include "store/records_guard.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "store/store.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ww {

namespace fs = std::filesystem;

Error recordsChangedError() { return Error{std::string(kRecordsChanged), true}; }

namespace {

// With the default wait of 10000 ms this gives at most about 500 attempts.
constexpr std::chrono::milliseconds kLockPoll{20};

std::string systemReason() {
#ifdef _WIN32
  return std::system_category().message(static_cast<int>(GetLastError()));
#else
  return std::strerror(errno);
#endif
}

Error failure(std::string_view what, const fs::path& path) {
  return Error{std::string(what) + " " + pathText(path) + ": " + systemReason()};
}

#ifdef _WIN32
std::int64_t fileTime(const FILETIME& t) {
  // The high half is widened first, since shifting a 32-bit value by 32 is undefined.
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) |
                                   t.dwLowDateTime);
}
#endif

}  // namespace

#ifdef _WIN32
RecordsStamp stampOfHandle(void* handle) {
  RecordsStamp s;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(static_cast<HANDLE>(handle), &info)) return s;
  s.exists = true;
  s.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  s.modified = fileTime(info.ftLastWriteTime);
  return s;
}
#else
namespace {
RecordsStamp stampOfStat(const struct stat& st) {
  RecordsStamp s;
  s.exists = true;
  s.size = static_cast<std::uint64_t>(st.st_size);
  // Nanoseconds in one number: 2 s and 5 ns give 2000000005.
  s.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return s;
}
}  // namespace

RecordsStamp stampOfFd(int fd) {
  struct stat st;
  // A failed fstat gives no error, only a stamp whose `exists` is false.
  if (::fstat(fd, &st) != 0) return RecordsStamp();
  return stampOfStat(st);
}
#endif

namespace {

enum class Attempt { taken, busy, failed };

#ifdef _WIN32
Attempt tryLock(HANDLE h) {
  OVERLAPPED at{};
  // Locks one byte at offset 0, which Windows allows even beyond the end of an empty file.
  if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
    return Attempt::taken;
  const DWORD code = GetLastError();
  return code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING ? Attempt::busy : Attempt::failed;
}
#else
Attempt tryLock(int fd) {
  for (;;) {
    // flock belongs to the open file, not the process, so two takes within one process exclude
    // each other too.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Attempt::taken;
    // A signal is no answer about the lock, so the attempt is repeated at once.
    if (errno != EINTR) return errno == EWOULDBLOCK ? Attempt::busy : Attempt::failed;
  }
}
#endif

}  // namespace

Result<RecordsLock> RecordsLock::take(const fs::path& folder, std::chrono::milliseconds wait) {
  const fs::path path = folder / "records.lock";
  RecordsLock lock;
#ifdef _WIN32
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::unexpected(failure("open", path));
  lock.handle_ = h;
#else
  // Without O_CLOEXEC a program started meanwhile would inherit the descriptor and could keep the
  // lock held after this one is closed.
  int h = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (h < 0) return std::unexpected(failure("open", path));
  // Stored before locking, so that every return below closes it through the destructor.
  lock.fd_ = h;
#endif
  // Another process's save holds it for as long as writing the file takes;
  // far longer means that process is stuck, and the user is told.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    switch (tryLock(h)) {
      case Attempt::taken: return lock;
      case Attempt::failed: return std::unexpected(failure("lock", path));
      case Attempt::busy: break;
    }
    // Tested after the attempt, so a wait of 0 still tries once.
    if (std::chrono::steady_clock::now() >= deadline)
      return err("The records are being saved by another Wagewright window or command; try again.");
    std::this_thread::sleep_for(kLockPoll);
  }
}

RecordsLock::RecordsLock(RecordsLock&& other) noexcept {
#ifdef _WIN32
  handle_ = std::exchange(other.handle_, nullptr);
#else
  // The source is left with -1, so its destructor closes nothing and the lock has one owner.
  fd_ = std::exchange(other.fd_, -1);
#endif
}

RecordsLock::~RecordsLock() {
  // Closing the last handle releases the lock.
#ifdef _WIN32
  if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
#else
  if (fd_ >= 0) ::close(fd_);
#endif
}

Result<RecordsStamp> stampWritten(const fs::path& file, std::uint64_t hash) {
  RecordsStamp s;
#ifdef _WIN32
  // From the file itself, as the check reads it: a folder's listing may
  // lag behind.
  HANDLE h = CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::unexpected(failure("stat", file));
  s = stampOfHandle(h);
  CloseHandle(h);
  if (!s.exists) return std::unexpected(failure("stat", file));
#else
  struct stat st;
  if (::stat(file.c_str(), &st) != 0) return std::unexpected(failure("stat", file));
  s = stampOfStat(st);
#endif
  // The hash describes the bytes written, size and time the file now there; they belong together
  // only if nothing replaced it in between.
  s.hash = hash;
  return s;
}

}  // namespace ww
