#include <filesystem>
#include <ostream>

#include "app/labour.h"
#include "cli/cli.h"

namespace ww::cli {

// labor PROJECT [--from DATE] [--to DATE] [-o FILE] (also as labour):
// the Reports page's Labor Summary; printed as text unless -o names a
// .pdf, .xlsx or .csv file.
int cmdLabour(Context& c) {
  const std::string line = "labor PROJECT [--from DATE] [--to DATE] [-o FILE.pdf|FILE.xlsx|FILE.csv]";
  bool missing[3] = {false, false, false};
  const auto from = takeOption(c, "--from", missing[0]);
  const auto to = takeOption(c, "--to", missing[1]);
  const auto output = takeOption(c, "-o", missing[2]);
  if (missing[0] || missing[1] || missing[2] || c.args.size() != 1) return usage(c, line);
  auto s = openStore(c);
  if (!s) return kRefused;
  auto summary = labourSummary(*s, c.args[0], from.value_or(""), to.value_or(""));
  if (!summary) return refuse(c, summary.error().message);
  if (!output) {
    c.out << labourText(*summary);
    return kOk;
  }
  const std::filesystem::path path = pathFromText(*output);
  return writeAndPrintSaved(c, path, labourFileBytes(*summary, path), labourSavedMessage);
}

}  // namespace ww::cli
