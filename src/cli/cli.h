// wagewright-cli: shared plumbing of the commands.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "core/record.h"
#include "core/store.h"

namespace ww::cli {

// Exit statuses every command keeps.
constexpr int kOk = 0;
constexpr int kRefused = 1;
constexpr int kUsage = 2;

struct Context {
  std::optional<std::filesystem::path> data;  // --data DIR
  std::vector<std::string> args;              // words after the command
  std::ostream& out;
  std::ostream& err;
};

// Opens the store of --data (or the default folder); prints the error.
std::optional<Store> openStore(Context& c);
// Index of the week whose id is `word`, or whose ending is `word` when
// exactly one week has it; prints the refusal and gives nullopt otherwise.
std::optional<std::size_t> findWeek(Context& c, const Store& s, const std::string& word);
// Prints the message on standard error and gives kRefused.
int refuse(Context& c, const std::string& message);
// Prints "usage: ..." on standard error and gives kUsage.
int usage(Context& c, const std::string& line);
// Takes a flag (e.g. "--json") out of c.args; true when it was there.
bool takeFlag(Context& c, const std::string& flag);
// Takes "-o FILE"-style option out of c.args. Missing value -> error text.
std::optional<std::string> takeOption(Context& c, const std::string& option, bool& missingValue);

int cmdList(Context& c);
int cmdSample(Context& c);
int cmdSummary(Context& c);
int cmdCheck(Context& c);
int cmdImport(Context& c);
int cmdPdf(Context& c);

}  // namespace ww::cli
