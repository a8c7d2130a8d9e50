// The Windows command-line program writes UTF-8 to the console and gives the
// console its own output code page back when it ends, however it ends: the
// console outlives it. The program runs in a console of this test's making
// (a pseudo console), started from a second copy of this suite attached to it.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "test_util.h"

namespace ww {
namespace {

namespace fs = std::filesystem;

constexpr const wchar_t* kInsideVariable = L"WW_CONSOLE_TEST_INSIDE";

fs::path selfPath() {
  std::wstring buf(32768, L'\0');
  DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
  buf.resize(n);
  return fs::path(buf);
}

// Runs the command line with the given standard handles and waits for it;
// its exit status.
DWORD runWaiting(std::wstring commandLine, STARTUPINFOW& startup, HANDLE in, HANDLE out,
                 DWORD flags = 0) {
  startup.dwFlags |= STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = out;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                      &startup, &pi)) {
    ADD_FAILURE() << "cannot start a process: error " << GetLastError();
    return 0xFFFFFFFF;
  }
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD status = 0xFFFFFFFF;
  GetExitCodeProcess(pi.hProcess, &status);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return status;
}

// Reads a pipe to its end.
struct Drain {
  HANDLE pipe;
  std::string text;
};
DWORD WINAPI drain(void* p) {
  auto* d = static_cast<Drain*>(p);
  char buf[4096];
  DWORD n = 0;
  while (ReadFile(d->pipe, buf, sizeof buf, &n, nullptr) && n > 0) d->text.append(buf, n);
  return 0;
}

std::wstring quoted(const fs::path& p) { return L"\"" + p.wstring() + L"\""; }

// Inside the console: a code page other than UTF-8 survives every exit.
TEST(ConsoleCodePage, KeptInsideTheConsole) {
  if (!_wgetenv(kInsideVariable)) GTEST_SKIP() << "run by ConsoleCodePage.RestoredWhateverTheExit";
  ASSERT_NE(GetConsoleOutputCP(), 0u) << "no console";
  const fs::path cli = selfPath().parent_path().parent_path() / "src" / "cli" / "wagewright-cli.exe";
  // The program writes to this console, as when a person runs it there.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE in = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          &inherit, OPEN_EXISTING, 0, nullptr);
  HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inherit, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(in, INVALID_HANDLE_VALUE);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  test::TempDir t;
  const fs::path unreadable = t.path() / "unreadable";
  fs::create_directories(unreadable / "records.json");
  struct Case {
    std::wstring args;
    DWORD status;
  };
  const Case cases[] = {
      {L"--help", 0},
      {L"frobnicate", 2},
      {L"--data " + quoted(t.path() / "empty") + L" summary no-such-week", 1},
      {L"--data " + quoted(unreadable) + L" list", 1},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(SetConsoleOutputCP(850));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    const std::string shown = fs::path(c.args).string();
    EXPECT_EQ(runWaiting(quoted(cli) + L" " + c.args, startup, in, out), c.status) << shown;
    EXPECT_EQ(GetConsoleOutputCP(), 850u) << shown;
  }
  CloseHandle(in);
  CloseHandle(out);
}

TEST(ConsoleCodePage, RestoredWhateverTheExit) {
  if (_wgetenv(kInsideVariable)) GTEST_SKIP();
  // Pseudo consoles came with Windows 10 (1809); the program targets 7 too.
  using Create = HRESULT(WINAPI*)(COORD, HANDLE, HANDLE, DWORD, void**);
  using Close = void(WINAPI*)(void*);
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  auto entry = [&](const char* name) { return reinterpret_cast<void*>(GetProcAddress(kernel, name)); };
  auto create = reinterpret_cast<Create>(entry("CreatePseudoConsole"));
  auto close = reinterpret_cast<Close>(entry("ClosePseudoConsole"));
  if (!create || !close) GTEST_SKIP() << "no pseudo consoles on this system";

  HANDLE inRead, inWrite, outRead, outWrite;
  ASSERT_TRUE(CreatePipe(&inRead, &inWrite, nullptr, 0));
  ASSERT_TRUE(CreatePipe(&outRead, &outWrite, nullptr, 0));
  void* console = nullptr;
  ASSERT_EQ(create(COORD{120, 40}, inRead, outWrite, 0, &console), S_OK);

  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<char> storage(size);
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
  ASSERT_TRUE(InitializeProcThreadAttributeList(attributes, 1, 0, &size));
  const DWORD_PTR pseudoConsole = ProcThreadAttributeValue(22, FALSE, TRUE, FALSE);
  ASSERT_TRUE(
      UpdateProcThreadAttribute(attributes, 0, pseudoConsole, console, sizeof console, nullptr, nullptr));
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.lpAttributeList = attributes;

  // Both the console's screen and the copy's own report (a pipe apart from
  // this suite's output) are read to their ends, or a full pipe would stall
  // the copy.
  HANDLE reportRead, reportWrite;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  ASSERT_TRUE(CreatePipe(&reportRead, &reportWrite, &inherit, 0));
  SetHandleInformation(reportRead, HANDLE_FLAG_INHERIT, 0);
  Drain screen{outRead, {}}, report{reportRead, {}};
  HANDLE readers[] = {CreateThread(nullptr, 0, drain, &screen, 0, nullptr),
                      CreateThread(nullptr, 0, drain, &report, 0, nullptr)};
  ASSERT_NE(readers[0], nullptr);
  ASSERT_NE(readers[1], nullptr);

  SetEnvironmentVariableW(kInsideVariable, L"1");
  DWORD status = runWaiting(quoted(selfPath()) + L" --gtest_filter=ConsoleCodePage.KeptInsideTheConsole",
                            startup.StartupInfo, nullptr, reportWrite, EXTENDED_STARTUPINFO_PRESENT);
  SetEnvironmentVariableW(kInsideVariable, nullptr);
  CloseHandle(reportWrite);
  close(console);
  CloseHandle(outWrite);
  WaitForMultipleObjects(2, readers, TRUE, 10000);
  for (HANDLE h : readers) CloseHandle(h);
  for (HANDLE h : {outRead, inRead, inWrite, reportRead}) CloseHandle(h);
  DeleteProcThreadAttributeList(attributes);
  EXPECT_EQ(status, 0u) << "the copy inside the console failed:\n" << report.text;
  EXPECT_NE(report.text.find("[       OK ] ConsoleCodePage.KeptInsideTheConsole"), std::string::npos)
      << "the copy inside the console did not run the test:\n" << report.text;
}

}  // namespace
}  // namespace ww
