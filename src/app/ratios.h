// The Apprentice Ratios page and `ratios` command: a project's
// apprenticeship ratios, one per craft, set and removed row by row.
#pragma once

#include <string>
#include <string_view>

#include "app/action.h"
#include "app/projects.h"
#include "core/record.h"

namespace ww {

// Row `row` of the project's ratios set to the craft and ratio (row below 0
// or past the table: the row of that craft, or a new one appended). The
// ratio is kept as ratioText writes it. Refusals: "Select and save a
// project first.", "Enter the craft.", "Enter the ratio, such as 1:3.", parseRatio's error, "%q has a ratio
// already; choose its row to change it." (another row has the craft).
// Message "Apprentice ratio saved."; gives the row's index.
Outcome setRatioRow(Store& store, int project, int row, std::string_view craft, std::string_view ratio);
// Removes row `row` ("Select an apprentice ratio first." when there is
// none); the last row gone, the project has no ratios key again. Message
// "Apprentice ratio removed.".
Outcome removeRatioRow(Store& store, int project, int row);

// The row of the project's ratios whose craft is the craft's (craftKey),
// -1 when none; the refusal "Select and save a project first.".
Result<int> ratioRowByCraft(const Store& store, int project, std::string_view craft);

// "Carpenter  |  1:3  |  1 apprentice per 3 journeyworkers" for the page's
// list.
std::string ratioListRow(const Value& row);

}  // namespace ww
