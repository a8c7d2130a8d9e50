// check WEEK [--json]: the "Validate Payroll" action from the command line.
#include <ostream>

#include "app/pdf_history.h"
#include "app/validate.h"
#include "app/projects.h"
#include "cli/cli.h"
#include "core/json.h"

namespace ww::cli {
namespace {

constexpr const char* kCheckUsage = "check WEEK [--json]";

List textList(const std::vector<std::string>& items) {
  List out;
  for (const auto& s : items) out.emplace_back(s);
  return out;
}

}  // namespace

// Gives kRefused for a week that fails validation as well as for a check that could not run. In
// the first case the report or JSON is still on standard output.
int cmdCheck(Context& c) {
  const bool json = takeFlag(c, "--json");
  // With --json already taken out, a word starting with "-" is an unknown option, so it gets the
  // usage text instead of a week lookup.
  if (c.args.size() != 1 || c.args[0].starts_with("-")) return usage(c, kCheckUsage);

  auto store = openStore(c);
  if (!store) return kRefused;
  auto index = findWeek(c, *store, c.args[0]);
  if (!index) return kRefused;

  const Value& week = listOf(store->Data, "weeks")[*index];
  const Record* project = selectedProject(*store, week);
  auto result = validatePayroll(*store, week, project);
  if (!result) return refuse(c, result.error().message);
  // A notice ends the command before the output is chosen, so even with --json it is plain text on
  // standard error.
  if (!result->notice.empty()) return refuse(c, result->notice);

  if (json) {
    Record doc;
    doc["ok"] = result->ok;
    doc["errors"] = textList(result->review.Errors);
    doc["warnings"] = textList(result->review.Warnings);
    // This key is present only when there is a week error, so a reader of the JSON must allow for
    // its absence.
    if (result->weekError) doc["validation_error"] = *result->weekError;
    addPdfStateKeys(doc, result->pdf);
    c.out << encodeJSON(doc) << '\n';
  } else {
    // The report file keeps CR LF; a terminal gets plain line ends.
    c.out << withLF(result->report);
  }
  return result->ok ? kOk : kRefused;
}

}  // namespace ww::cli
