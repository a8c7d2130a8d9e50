// ratios: a project's apprenticeship ratios (the Apprentice Ratios page).
#include <ostream>

#include "app/ratios.h"
#include "cli/cli.h"
#include "core/json.h"
#include "payroll/apprentice_ratios.h"

namespace ww::cli {

namespace {

constexpr const char* kLines[] = {
    "ratios PROJECT [--json]",
    "ratios set PROJECT CRAFT RATIO",
    "ratios remove PROJECT CRAFT",
};

int usageAll(Context& c) { return usage(c, kLines); }

int show(Context& c, const Value& project, bool json) {
  // A ratio that parseRatio cannot read is still listed as stored, with its words left empty, so
  // one bad row does not hide the others.
  const List& rows = ratioRows(project);
  if (json) {
    List out;
    for (const Value& r : rows) {
      auto read = parseRatio(get(r, "ratio"));
      out.emplace_back(Record{{"craft", get(r, "craft")},
                              {"ratio", get(r, "ratio")},
                              {"words", read ? ratioWords(*read) : std::string()}});
    }
    c.out << encodeJSON(Value(Record{{"project", get(project, "id")}, {"ratios", std::move(out)}})) << "\n";
    return kOk;
  }
  // The sentence belongs to the text form only; the JSON form shows a project without ratios as an
  // empty list.
  if (rows.empty()) c.out << "No apprentice ratios yet\n";
  for (const Value& r : rows) {
    auto read = parseRatio(get(r, "ratio"));
    c.out << get(r, "craft") << "\t" << get(r, "ratio") << "\t" << (read ? ratioWords(*read) : "") << "\n";
  }
  return kOk;
}

}  // namespace

int cmdRatios(Context& c) {
  const bool json = takeFlag(c, "--json");
  if (c.args.empty()) return usageAll(c);
  const std::string sub = c.args[0];
  const bool isSub = sub == "set" || sub == "remove";
  // The subcommand word is counted too: "set" wants itself, project, craft and ratio. A ratio
  // containing spaces must therefore arrive as one quoted argument.
  const std::size_t want = sub == "set" ? 4 : sub == "remove" ? 3 : 1;
  if (c.args.size() != want || (json && isSub)) return usageAll(c);

  auto s = openStore(c);
  if (!s) return kRefused;
  const int index = indexOfId(*s, "projects", isSub ? c.args[1] : c.args[0]);
  if (index < 0) return refuse(c, "Project not found.");
  if (!isSub) return show(c, listOf(s->Data, "projects")[static_cast<std::size_t>(index)], json);

  const std::string& craft = c.args[2];
  // Set does not look the craft up first; it passes -1 in place of a row index and leaves the rest
  // to setRatioRow. Remove needs the index of an existing row, so it searches below.
  if (sub == "set") return outcomeStatus(c, setRatioRow(*s, index, -1, craft, c.args[3]));
  auto row = ratioRowByCraft(*s, index, craft);
  if (!row) return refuse(c, row.error().message);
  // A negative index is no error from the search, just a craft that is not listed, and must not
  // reach removeRatioRow.
  if (*row < 0) return refuse(c, "No apprentice ratio for " + quote(craft) + ".");
  return outcomeStatus(c, removeRatioRow(*s, index, *row));
}

}  // namespace ww::cli
