// The command line Windows gives a program it starts: the program and its
// arguments in one text, each argument quoted so that the program's own
// parser (CommandLineToArgvW and the C runtime's) reads it back whole.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ww::desktop {

// One argument as it must appear on the line. Left alone when it has no
// space, tab, line break or double quote; otherwise in double quotes, with
// every double quote escaped and the backslashes before a quote (or before
// the closing quote) doubled, so a folder path ending in "\" stays whole.
std::string quoteArgument(std::string_view argument);

// The program in double quotes (its name cannot hold one), then the
// quoted arguments, separated by single spaces.
std::string commandLine(std::string_view program, std::span<const std::string> arguments);

}  // namespace ww::desktop
