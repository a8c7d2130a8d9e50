// wagewright-cli: the command-line companion of the desktop program.
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "core/store.h"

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
      if (i + 1 >= args.size()) {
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
      {"backup", cmdBackup},     {"restore", cmdRestore}};
  for (const Command& cmd : commands)
    if (command == cmd.name) return cmd.fn(c);
  std::cerr << "wagewright-cli: unknown command " << command << "\n" << help;
  return kUsage;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  SetConsoleOutputCP(CP_UTF8);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    int n = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, s.data(), n, nullptr, nullptr);
    args.push_back(std::move(s));
  }
  int rc = run(std::move(args));
  std::cout.flush();
  return rc;
}
#else
int main(int argc, char** argv) {
  int rc = run(std::vector<std::string>(argv + 1, argv + argc));
  std::cout.flush();
  return rc;
}
#endif
