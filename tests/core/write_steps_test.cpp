// Each step of a file write failing in turn: the error names the step's
// file and the system's reason, the target keeps its previous bytes and no
// temporary file stays behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/fault.h"
#include "core/store.h"
#include "test_util.h"

namespace ww {
namespace {

namespace fs = std::filesystem;

TEST(WriteSteps, EveryStepFailsCleanly) {
  test::TempDir t;
  const fs::path target = t.path() / "report.txt";
  const fs::path tmp = t.path() / "report.txt.tmp";
  ASSERT_TRUE(writeFilePrivate(target, "old"));

  int steps = 0;
  {
    FailFileStepAt counting(0);
    ASSERT_TRUE(writeFilePrivate(target, "new"));
    steps = counting.steps();
    EXPECT_FALSE(counting.failed());
  }
  ASSERT_EQ(steps, 6);

  const std::string tmpText = pathText(tmp);
  const std::string expected[] = {
      "open " + tmpText, "write " + tmpText, "sync " + tmpText, "close " + tmpText,
      "rename " + tmpText + " " + pathText(target)};
  for (int n = 1; n <= steps; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(writeFilePrivate(target, "old"));
    FailFileStepAt fault(n);
    Status s = writeFilePrivate(target, "new");
    ASSERT_TRUE(fault.failed());
    EXPECT_EQ(static_cast<int>(*fault.failed()), n);
    if (*fault.failed() == FileStep::FolderFlush) {
      // The new file is in place before the folder is flushed; that flush
      // failing cannot take it back, so the write stands.
      EXPECT_TRUE(s);
      EXPECT_EQ(*readFile(target), "new");
    } else {
      ASSERT_FALSE(s);
      EXPECT_EQ(s.error().message,
                expected[n - 1] + ": " + injectedReason(*fault.failed()));
      EXPECT_EQ(*readFile(target), "old");
    }
    EXPECT_FALSE(fs::exists(tmp));
  }
}

TEST(WriteSteps, StepsAreCountedOnlyInsideTheGuard) {
  test::TempDir t;
  {
    FailFileStepAt fault(1);
    EXPECT_FALSE(writeFilePrivate(t.path() / "a", "x"));
  }
  // Gone with its guard: nothing fails and nothing is counted.
  EXPECT_TRUE(writeFilePrivate(t.path() / "a", "x"));
  FailFileStepAt counting(0);
  EXPECT_EQ(counting.steps(), 0);
  EXPECT_TRUE(writeFilePrivate(t.path() / "b", "y"));
  EXPECT_TRUE(writeFilePrivate(t.path() / "c", "z"));
  EXPECT_EQ(counting.steps(), 12);
}

}  // namespace
}  // namespace ww
