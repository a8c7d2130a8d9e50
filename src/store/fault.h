// Failing a file write on purpose, at one chosen step, so that tests can
// show that no step of any write loses records or leaves a file behind.
//
// Every write of the store's file functions (store/store.h) takes these steps
// in order, the same on Linux and on Windows:
//   1 Create       create the temporary file        "open <tmp>: ..."
//   2 Write        write its bytes                  "write <tmp>: ..."
//   3 Flush        fsync / FlushFileBuffers         "sync <tmp>: ..."
//   4 Close        close it                         "close <tmp>: ..."
//   5 Rename       rename it over the target        "rename <tmp> <target>: ..."
//   6 FolderFlush  make the rename durable (fsync of the folder; on Windows
//                  MOVEFILE_WRITE_THROUGH, done by the rename itself)
// A failed step sets the system's error code as a real failure would (no
// space left on the device, an I/O error), so the error text is the
// system's own.
//
// Steps are counted on the thread that takes them. The safety copy a save
// makes beside its own write (store.h) counts apart (StepsOf::SafetyCopies):
// a test of the save's steps sees the save's alone.
//
// Outside a FailFileStepAt the check is one test of a thread's flag.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ww {

enum class FileStep { Create = 1, Write, Flush, Close, Rename, FolderFlush };

// "create", "write", "flush", "close", "rename", "folder flush".
std::string_view fileStepName(FileStep step);
// The system's text for the error a failed step is given ("No space left on
// device" for create and write, the I/O error text for the rest).
std::string injectedReason(FileStep step);

namespace detail {
struct FileFaults {
  bool active = false;
  int failAt = 0;  // 1-based step to fail; 0 fails none
  int steps = 0;   // steps counted so far
  std::optional<FileStep> failed;
};
extern thread_local FileFaults fileFaults;
bool countFileStep(FileStep step);

// While alive, the steps of this thread are those of the safety copies
// (StepsOf::SafetyCopies), wherever the copy's steps are taken; the
// thread's own count comes back after.
class SafetyCopySteps {
 public:
  SafetyCopySteps();
  ~SafetyCopySteps();
  SafetyCopySteps(const SafetyCopySteps&) = delete;
  SafetyCopySteps& operator=(const SafetyCopySteps&) = delete;

 private:
  FileFaults own_;
};

// While alive, this thread's steps are neither counted nor failed: a small
// write beside an action (the file dialogs' remembered folders), which the
// count of the action's own steps must not see.
class UncountedSteps {
 public:
  UncountedSteps();
  ~UncountedSteps();
  UncountedSteps(const UncountedSteps&) = delete;
  UncountedSteps& operator=(const UncountedSteps&) = delete;

 private:
  FileFaults own_;
};
}  // namespace detail

// True when this step is to fail now; the system's error code (errno, or
// the thread's last error on Windows) is then set.
inline bool fileStepFails(FileStep step) {
  if (!detail::fileFaults.active) [[likely]]
    return false;
  return detail::countFileStep(step);
}

// Whose steps a FailFileStepAt counts: those of the thread it is made on,
// or those of the safety copies that saves make, whichever thread takes
// them.
enum class StepsOf { ThisThread, SafetyCopies };

// While alive, counts every file step and fails step n (counted from 1 over
// all writes in its lifetime; 0 fails none). Not nested.
class FailFileStepAt {
 public:
  explicit FailFileStepAt(int n, StepsOf of = StepsOf::ThisThread);
  ~FailFileStepAt();
  FailFileStepAt(const FailFileStepAt&) = delete;
  FailFileStepAt& operator=(const FailFileStepAt&) = delete;

  // Steps taken so far (a failed step counts; none after it in that write).
  int steps() const { return faults_->steps; }
  // The step made to fail, once it has.
  std::optional<FileStep> failed() const { return faults_->failed; }

 private:
  detail::FileFaults* faults_;
};

// While alive, `act` stands in for another process at one moment of every
// save that copies unchanged weeks from the old records.json: once the
// check that the file is still the one last read or written has read it,
// and before the first week is copied. The check is then made first, not
// beside the write, so that the moment is the same on every run. Not
// nested.
class AfterRecordsChecked {
 public:
  explicit AfterRecordsChecked(std::function<void()> act);
  ~AfterRecordsChecked();
  AfterRecordsChecked(const AfterRecordsChecked&) = delete;
  AfterRecordsChecked& operator=(const AfterRecordsChecked&) = delete;
};

namespace detail {
extern std::function<void()> afterRecordsChecked;
}  // namespace detail

}  // namespace ww
