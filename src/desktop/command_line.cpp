/*
 * Builds a Windows command line, counting each run of backslashes until the next character shows
 * whether the run must be doubled.
 */
#include "desktop/command_line.h"

namespace ww::desktop {

std::string quoteArgument(std::string_view argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos)
    return std::string(argument);
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are literal unless a quote follows them.
    out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  // In "C:\My Data\" one backslash is still pending here; written as two, it cannot escape the
  // closing quote.
  out.append(2 * backslashes, '\\');
  out += '"';
  return out;
}

std::string commandLine(std::string_view program, std::span<const std::string> arguments) {
  std::string line = "\"" + std::string(program) + "\"";
  for (const std::string& a : arguments) line += " " + quoteArgument(a);
  return line;
}

}  // namespace ww::desktop
