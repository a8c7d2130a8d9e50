// import: merge worker rows from a CSV or XLSX worksheet into a week.
#include <ostream>

#include "app/import.h"
#include "cli/cli.h"

namespace ww::cli {

int cmdImport(Context& c) {
  const char* line = "import WEEK FILE (--replace | --keep)";
  bool replace = takeFlag(c, "--replace");
  bool keep = takeFlag(c, "--keep");
  if (replace == keep || c.args.size() != 2) return usage(c, line);
  auto s = openStore(c);
  if (!s) return kRefused;
  auto idx = findWeek(c, *s, c.args[0]);
  if (!idx) return kRefused;
  const std::string& file = c.args[1];
  auto bytes = readWorksheetFile(pathFromText(file));
  if (!bytes) return refuse(c, bytes.error().message);
  auto plan = planImport(*s, static_cast<std::ptrdiff_t>(*idx), file, *bytes);
  if (!plan) return refuse(c, plan.error().message);
  c.out << "File: " << plan->fileName << "\n";
  if (const std::string_view note = importEncodingNote(*plan); !note.empty()) c.out << note << "\n";
  c.out << "Rows in file: " << plan->rowsInFile << "\n"
        << "New workers/classifications: " << plan->newRows() << "\n"
        << "Existing matches: " << plan->existingMatches() << "\n";
  if (plan->matchedByName() > 0) c.out << kMatchedByName << plan->matchedByName() << "\n";
  auto done = applyImport(*s, *plan, replace);
  if (!done) return refuse(c, done.error().message);
  c.out << withLF(importCompleteText(*done)) << "\n";
  return kOk;
}

}  // namespace ww::cli
