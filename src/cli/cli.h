// wagewright-cli: shared plumbing of the commands.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/action.h"
#include "app/delete.h"
#include "core/record.h"
#include "store/store.h"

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
  // The store the command opened (openStore), kept until the command has
  // ended so that what its saves left to tell is told (finishCommand).
  std::optional<Store> store = {};
};

// Opens the store of --data (or the default folder), held by the context;
// prints the error and gives nullptr.
Store* openStore(Context& c);
// After a command: a safety copy that one of its saves could not make is
// said on standard error (the command's status stays as it is).
void finishCommand(Context& c);
// Index of the week whose id is `word`, or whose ending is `word` when
// exactly one week has it; prints the refusal and gives nullopt otherwise.
std::optional<std::size_t> findWeek(Context& c, const Store& s, const std::string& word);
// Prints the message on standard error and gives kRefused.
int refuse(Context& c, const std::string& message);
// The full command list that --help and every usage error print.
std::string usageText();
// Prints "usage: ..." and the full command list on standard error and gives
// kUsage.
int usage(Context& c, const std::string& line);
// The same with a command's several forms, one under the other.
int usage(Context& c, std::span<const char* const> lines);
// Takes a flag (e.g. "--json") out of c.args; true when it was there.
bool takeFlag(Context& c, const std::string& flag);
// Takes "-o FILE"-style option out of c.args. Missing value -> error text.
std::optional<std::string> takeOption(Context& c, const std::string& option, bool& missingValue);

// Plain line ends for a terminal: CR LF becomes LF (a Windows console
// turns them back).
std::string withLF(std::string_view text);

// The words said of a file written at a path (the path made absolute, or as
// given when it cannot be).
using SavedMessage = std::function<std::string(const std::filesystem::path&)>;
// After a file is written at `path`: prints its SavedMessage with plain line
// ends; kOk.
int printSaved(Context& c, const std::filesystem::path& path, const SavedMessage& message);
// Writes `bytes` owner-only at `path`, then printSaved; refuses with the
// error of making the bytes or of writing them.
int writeAndPrintSaved(Context& c, const std::filesystem::path& path, const Result<std::string>& bytes,
                       const SavedMessage& message);

// Index of the first record of the group whose id is `id`, or -1.
int indexOfId(const Store& s, std::string_view group, std::string_view id);
// KEY=VALUE words read as boxes of a form whose keys are `keys`. A word
// without "=" or a key the form does not show is a usage error: printed
// with the allowed keys, nullopt.
std::optional<FormValues> formFromWords(Context& c, std::span<const std::string> words,
                                        std::span<const FormField> keys, const std::string& line);
// The boxes of the weekly page's header and certifying official, as keys:
// ending, payroll_no, final (yes or no) and the four certifying keys.
std::span<const FormField> weekFormKeys();
// `shown` (what the form shows before the person types) with the boxes of
// `typed` changed.
FormValues overlaid(FormValues shown, const FormValues& typed);
// The stored values of the form's keys as the form shows them.
FormValues shownValues(const Value& record, std::span<const FormField> keys);
// What an action gave: done -> its message (if any) on standard output and
// kOk; refused -> its message, or the failure text without the failure
// box's prefix, on standard error and kRefused.
int outcomeStatus(Context& c, const Outcome& o);

// The delete commands: a command line asks nothing, so without --yes the
// question is printed with "Nothing deleted: run again with --yes to delete
// it." (status 0, as `rates import` previews); with --yes, `remove` runs.
// A refusal is printed as any other (status 1).
int deleteAfterQuestion(Context& c, const DeleteQuestion& question, bool yes,
                        const std::function<Outcome()>& remove);

int cmdList(Context& c);
int cmdSample(Context& c);
int cmdSummary(Context& c);
int cmdCheck(Context& c);
int cmdImport(Context& c);
int cmdPdf(Context& c);
int cmdExport(Context& c);
int cmdLabour(Context& c);
int cmdRestitution(Context& c);
int cmdFringe(Context& c);
int cmdShow(Context& c);
int cmdPreview(Context& c);
int cmdProject(Context& c);
int cmdEmployee(Context& c);
int cmdWeek(Context& c);
int cmdWorker(Context& c);
int cmdBackup(Context& c);
int cmdRestore(Context& c);
int cmdRates(Context& c);
int cmdRatios(Context& c);
int cmdHours(Context& c);
int cmdPay(Context& c);

}  // namespace ww::cli
