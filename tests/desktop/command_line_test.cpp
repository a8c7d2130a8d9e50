// The command line of a started program: each argument must come back whole
// from the parser the program runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/command_line.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace ww::desktop {
namespace {

// Pairs arguments with the exact text they must take on a command line and uses that one table
// twice. The first test compares quoteArgument with the expected text and checks how commandLine
// joins a program and its arguments. On Windows a second test puts all the arguments on one line
// and lets CommandLineToArgvW split it again, so the round trip is judged by the system's rules
// and not by the table.
struct Quoted {
  const char* argument;
  const char* onTheLine;
};

// Backslashes are doubled only where a quote comes next, be it a quote in the argument or the
// closing one. In a\"b the one backslash becomes two and the quote gets its own, three in all,
// while those between folder names stay single. The empty argument needs its pair of quotes or it
// would vanish from the line.
constexpr Quoted kCases[] = {
    {R"(C:\Users\Ann\AppData\Local\TOVIK\Wagewright)", R"(C:\Users\Ann\AppData\Local\TOVIK\Wagewright)"},
    {R"(C:\Users\Jo Smith\AppData\Local\TOVIK\Wagewright)",
     R"("C:\Users\Jo Smith\AppData\Local\TOVIK\Wagewright")"},
    {R"(C:\Users\Jo Smith\Wagewright\)", R"("C:\Users\Jo Smith\Wagewright\\")"},
    {R"(\\server\share\a b\)", R"("\\server\share\a b\\")"},
    {"url.dll,FileProtocolHandler", "url.dll,FileProtocolHandler"},
    {"", R"("")"},
    {R"(say "hi")", R"("say \"hi\"")"},
    {R"(a\"b)", R"("a\\\"b")"},
    {"tab\there", "\"tab\there\""},
    {"Jos\xC3\xA9 L\xC3\xB3pez", "\"Jos\xC3\xA9 L\xC3\xB3pez\""},
};

TEST(CommandLineTest, ArgumentsAreQuotedOnlyWhenTheyMustBe) {
  for (const Quoted& c : kCases) EXPECT_EQ(quoteArgument(c.argument), c.onTheLine) << c.argument;
  const std::vector<std::string> args = {"url.dll,FileProtocolHandler", R"(C:\a b\c.pdf)"};
  EXPECT_EQ(commandLine(R"(C:\Windows\system32\rundll32.exe)", args),
            R"("C:\Windows\system32\rundll32.exe" url.dll,FileProtocolHandler "C:\a b\c.pdf")");
}

#ifdef _WIN32
std::wstring wide(const std::string& s) {
  // The first call only measures. The length is passed, so n counts no terminator and the second
  // call fills w exactly.
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

// The system's own parser reads every argument back unchanged.
TEST(CommandLineTest, TheSystemParserReadsEachArgumentBack) {
  std::vector<std::string> args;
  for (const Quoted& c : kCases) args.emplace_back(c.argument);
  const std::string line = commandLine(R"(C:\Program Files\x\prog.exe)", args);
  int count = 0;
  LPWSTR* parsed = CommandLineToArgvW(wide(line).c_str(), &count);
  ASSERT_NE(parsed, nullptr);
  // One more than the arguments, because parsed[0] is the program; argument i is therefore
  // parsed[i + 1].
  ASSERT_EQ(count, static_cast<int>(args.size()) + 1);
  EXPECT_EQ(std::wstring(parsed[0]), L"C:\\Program Files\\x\\prog.exe");
  for (std::size_t i = 0; i < args.size(); ++i)
    EXPECT_EQ(std::wstring(parsed[i + 1]), wide(args[i])) << args[i];
  // The pointer array and its strings are one block, freed by this single call.
  LocalFree(parsed);
}
#endif

}  // namespace
}  // namespace ww::desktop
