// wagewright-cli: the command-line companion of the desktop program.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "store/store.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

int run(std::vector<std::string> args) {
  using namespace ww::cli;
  const std::string help = usageText();
  Context c{std::nullopt, {}, std::cout, std::cerr};
  std::size_t i = 0;
  while (i < args.size() && args[i].starts_with("-")) {
    if (args[i] == "--data") {
      // An empty value is no folder: taking it as the default one would let
      // a script whose variable is empty work on the user's own records.
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        std::cerr << "wagewright-cli: --data needs a folder\n" << help;
        return kUsage;
      }
      c.data = ww::pathFromText(args[i + 1]);
      i += 2;
    } else if (args[i] == "--help" || args[i] == "-h") {
      std::cout << help;
      return kOk;
    } else {
      std::cerr << "wagewright-cli: unknown option " << args[i] << "\n" << help;
      return kUsage;
    }
  }
  if (i >= args.size()) {
    std::cerr << help;
    return kUsage;
  }
  std::string command = args[i];
  c.args.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
  struct Command {
    const char* name;
    int (*fn)(Context&);
  };
  static const Command commands[] = {
      {"list", cmdList},         {"sample", cmdSample},     {"summary", cmdSummary},
      {"check", cmdCheck},       {"import", cmdImport},     {"pdf", cmdPdf},
      {"show", cmdShow},         {"preview", cmdPreview},   {"project", cmdProject},
      {"employee", cmdEmployee}, {"week", cmdWeek},         {"worker", cmdWorker},
      {"backup", cmdBackup},     {"restore", cmdRestore},   {"rates", cmdRates},
      {"export", cmdExport},     {"labor", cmdLabour},      {"hours", cmdHours},
      {"pay", cmdPay},           {"labour", cmdLabour},     {"restitution", cmdRestitution},
      {"fringe", cmdFringe},     {"ratios", cmdRatios}};
  for (const Command& cmd : commands) {
    if (command != cmd.name) continue;
    const int status = cmd.fn(c);
    finishCommand(c);
    return status;
  }
  std::cerr << "wagewright-cli: unknown command " << command << "\n" << help;
  return kUsage;
}

// Runs the command, then makes sure its output was written: a full disk or
// a closed descriptor must not pass for success.
int runAndFlush(std::vector<std::string> args) {
  int rc;
  try {
    rc = run(std::move(args));
  } catch (const std::exception& e) {
    std::cerr << "wagewright-cli: " << e.what() << "\n";
    rc = ww::cli::kRefused;
  }
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "write error\n";
    return ww::cli::kRefused;
  }
  return rc;
}

}  // namespace

#ifdef _WIN32
namespace {

// UTF-8 output while the program runs. The console outlives the program,
// so it gets its own code page back however the program ends: on return,
// after an error, and when Ctrl+C or closing the console ends it.
UINT previousCodePage = 0;  // 0: no console

BOOL WINAPI restoreOnInterrupt(DWORD) {
  SetConsoleOutputCP(previousCodePage);
  return FALSE;  // the default handling ends the process
}

class ConsoleUtf8 {
 public:
  ConsoleUtf8() {
    previousCodePage = GetConsoleOutputCP();
    if (previousCodePage == 0) return;
    SetConsoleCtrlHandler(restoreOnInterrupt, TRUE);
    SetConsoleOutputCP(CP_UTF8);
  }
  ~ConsoleUtf8() {
    if (previousCodePage == 0) return;
    SetConsoleOutputCP(previousCodePage);
    SetConsoleCtrlHandler(restoreOnInterrupt, FALSE);
  }
  ConsoleUtf8(const ConsoleUtf8&) = delete;
  ConsoleUtf8& operator=(const ConsoleUtf8&) = delete;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  ConsoleUtf8 console;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    int n = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, s.data(), n, nullptr, nullptr);
    args.push_back(std::move(s));
  }
  return runAndFlush(std::move(args));
}
#else
int main(int argc, char** argv) { return runAndFlush(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
