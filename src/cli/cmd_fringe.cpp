/*
 * Runs the fringe command in its three forms: save one contribution, import a file of them, or
 * show the annualization worksheet. The first word picks the form, and the worksheet is what is
 * left when it is neither "set" nor "import". Options are taken out of the arguments before the
 * remaining words are counted, and the store is opened only once the words pass. The worksheet
 * rows then go to one of three outputs: JSON, text, or the bytes of a file.
 */
#include <filesystem>
#include <ostream>

#include "app/fringe.h"
#include "app/import.h"
#include "cli/cli.h"
#include "core/json.h"

namespace ww::cli {

namespace {

constexpr const char* kLines[] = {
    "fringe [--year YYYY] [-o FILE.pdf|FILE.xlsx|FILE.csv] [--json]",
    "fringe set EMPLOYEE PLAN YEAR AMOUNT [--other-hours HOURS] [--exempt]",
    "fringe import FILE.csv|FILE.xlsx",
};

int usageAll(Context& c) {
  return usage(c, std::string(kLines[0]) + "\n       " + kLines[1] + "\n       " + kLines[2]);
}

// Amounts and hours go out as text made by hundredthsText, while the exempt flag and the weeks
// left out keep their own types.
Value worksheetDocument(const std::vector<FringeYear>& rows) {
  List list;
  for (const FringeYear& y : rows) {
    // A negative creditable amount means there is none to show, so it becomes an empty string and
    // not a minus figure; zero is still written as an amount.
    const Hundredths c = y.creditable();
    list.emplace_back(Record{{"employee", y.employeeId},
                             {"last_name", y.lastName},
                             {"first_name", y.firstName},
                             {"worker_id", y.workerId},
                             {"plan", y.plan},
                             {"year", y.year},
                             {"contribution", hundredthsText(y.contribution)},
                             {"program_hours", hundredthsText(y.programHours)},
                             {"other_hours", hundredthsText(y.otherHours)},
                             {"all_hours", hundredthsText(y.allHours())},
                             {"creditable", c < 0 ? "" : hundredthsText(c)},
                             {"exempt", y.exempt},
                             {"weeks_left_out", y.weeksLeftOut}});
  }
  return Record{{"rows", std::move(list)}};
}

}  // namespace

// The fringe annualization worksheet, printed, as JSON or written to a
// workbook; `fringe set` saves one employee's contribution.
int cmdFringe(Context& c) {
  if (!c.args.empty() && c.args[0] == "set") {
    bool missing = false;
    const auto other = takeOption(c, "--other-hours", missing);
    const bool exempt = takeFlag(c, "--exempt");
    // The five words are "set" itself and its four operands, counted after both options are gone.
    if (missing || c.args.size() != 5) return usageAll(c);
    auto s = openStore(c);
    if (!s) return kRefused;
    return outcomeStatus(
        c, setFringeContribution(*s, c.args[1], c.args[2], c.args[3], c.args[4], other.value_or(""), exempt));
  }
  if (!c.args.empty() && c.args[0] == "import") {
    if (c.args.size() != 2) return usageAll(c);
    auto s = openStore(c);
    if (!s) return kRefused;
    // The readers refuse a file over their limit in their own words.
    auto bytes = readWorksheetFile(pathFromText(c.args[1]));
    if (!bytes) return refuse(c, bytes.error().message);
    return outcomeStatus(c, importFringeContributions(*s, c.args[1], *bytes));
  }
  const bool json = takeFlag(c, "--json");
  bool missing[2] = {false, false};
  const auto year = takeOption(c, "--year", missing[0]);
  const auto output = takeOption(c, "-o", missing[1]);
  // A leftover word ends in the usage text, so a mistyped subcommand is not taken for a worksheet
  // request. --json and -o exclude each other because the JSON goes only to the output stream.
  if (missing[0] || missing[1] || !c.args.empty() || (json && output)) return usageAll(c);
  auto s = openStore(c);
  if (!s) return kRefused;
  auto rows = fringeWorksheet(*s, year.value_or(""));
  if (!rows) return refuse(c, rows.error().message);
  if (json) {
    c.out << encodeJSON(worksheetDocument(*rows)) << "\n";
    return kOk;
  }
  if (!output) {
    c.out << fringeText(*rows);
    return kOk;
  }
  const std::filesystem::path path = pathFromText(*output);
  return writeAndPrintSaved(c, path, fringeFileBytes(*rows, path),
                            [](const std::filesystem::path& shown) { return fringeSavedMessage(shown); });
}

}  // namespace ww::cli
