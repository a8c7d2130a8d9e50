#include <filesystem>
#include <ostream>

#include "app/back_wages.h"
#include "cli/cli.h"
#include "core/json.h"

namespace ww::cli {

// restitution PROJECT [--from DATE] [--to DATE] [-o FILE] [--json]: the
// back wages of the project's weeks; printed as text (or JSON) unless -o
// names the correction payroll's .pdf, .xlsx or .csv file.
int cmdRestitution(Context& c) {
  const std::string line = "restitution PROJECT [--from DATE] [--to DATE] [-o FILE.pdf|FILE.xlsx|FILE.csv] [--json]";
  const bool json = takeFlag(c, "--json");
  bool missing[3] = {false, false, false};
  const auto from = takeOption(c, "--from", missing[0]);
  const auto to = takeOption(c, "--to", missing[1]);
  const auto output = takeOption(c, "-o", missing[2]);
  if (missing[0] || missing[1] || missing[2] || c.args.size() != 1 || (json && output)) return usage(c, line);
  auto s = openStore(c);
  if (!s) return kRefused;
  auto wages = backWages(*s, c.args[0], from.value_or(""), to.value_or(""));
  if (!wages) return refuse(c, wages.error().message);
  if (json) {
    c.out << encodeJSON(backWagesDocument(*wages)) << "\n";
    return kOk;
  }
  if (!output) {
    c.out << backWagesText(*wages);
    return kOk;
  }
  const std::filesystem::path path = pathFromText(*output);
  return writeAndPrintSaved(c, path, correctionPayrollFileBytes(*wages, path), correctionPayrollSavedMessage);
}

}  // namespace ww::cli
