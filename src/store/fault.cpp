#include "store/fault.h"

#include <cerrno>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <cstring>
#endif

namespace ww {

namespace {

// The code a real failure of the step would most likely give.
int injectedCode(FileStep step) {
  const bool full = step == FileStep::Create || step == FileStep::Write;
#ifdef _WIN32
  return full ? ERROR_DISK_FULL : ERROR_WRITE_FAULT;
#else
  return full ? ENOSPC : EIO;
#endif
}

}  // namespace

std::string_view fileStepName(FileStep step) {
  switch (step) {
    case FileStep::Create: return "create";
    case FileStep::Write: return "write";
    case FileStep::Flush: return "flush";
    case FileStep::Close: return "close";
    case FileStep::Rename: return "rename";
    case FileStep::FolderFlush: return "folder flush";
  }
  return "?";
}

std::string injectedReason(FileStep step) {
#ifdef _WIN32
  return std::system_category().message(injectedCode(step));
#else
  return std::strerror(injectedCode(step));
#endif
}

namespace detail {

thread_local FileFaults fileFaults;
std::function<void()> afterRecordsChecked;

namespace {
// The safety copies' faults, taken in by SafetyCopySteps. A copy is made
// on one thread at a time, and a save's thread waits for it (a join)
// before anyone reads them.
FileFaults safetyCopyFaults;
}  // namespace

SafetyCopySteps::SafetyCopySteps() : own_(fileFaults) { fileFaults = safetyCopyFaults; }

SafetyCopySteps::~SafetyCopySteps() {
  safetyCopyFaults = fileFaults;
  fileFaults = own_;
}

UncountedSteps::UncountedSteps() : own_(fileFaults) { fileFaults = {}; }

UncountedSteps::~UncountedSteps() { fileFaults = own_; }

bool countFileStep(FileStep step) {
  if (++fileFaults.steps != fileFaults.failAt) return false;
  fileFaults.failed = step;
#ifdef _WIN32
  SetLastError(static_cast<DWORD>(injectedCode(step)));
#else
  errno = injectedCode(step);
#endif
  return true;
}

}  // namespace detail

FailFileStepAt::FailFileStepAt(int n, StepsOf of)
    : faults_(of == StepsOf::SafetyCopies ? &detail::safetyCopyFaults : &detail::fileFaults) {
  *faults_ = {true, n, 0, std::nullopt};
}

FailFileStepAt::~FailFileStepAt() { *faults_ = {}; }

AfterRecordsChecked::AfterRecordsChecked(std::function<void()> act) { detail::afterRecordsChecked = std::move(act); }

AfterRecordsChecked::~AfterRecordsChecked() { detail::afterRecordsChecked = nullptr; }

}  // namespace ww
