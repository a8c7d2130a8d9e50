#include <filesystem>
#include <ostream>

#include "app/worksheet_export.h"
#include "cli/cli.h"

namespace ww::cli {

// export WEEK -o FILE: "Export Week as Excel / CSV" without the dialog; the
// file's extension (.xlsx or .csv) chooses the format.
int cmdExport(Context& c) {
  bool missingValue = false;
  const auto output = takeOption(c, "-o", missingValue);
  if (missingValue || !output || c.args.size() != 1) return usage(c, "export WEEK -o FILE.xlsx|FILE.csv");
  auto s = openStore(c);
  if (!s) return kRefused;
  const auto idx = findWeek(c, *s, c.args[0]);
  if (!idx) return kRefused;
  const std::filesystem::path path = pathFromText(*output);
  if (auto done = exportWeekWorksheet(listOf(s->Data, "weeks")[*idx], path); !done)
    return refuse(c, done.error().message);
  return printSaved(c, path, worksheetSavedMessage);
}

}  // namespace ww::cli
