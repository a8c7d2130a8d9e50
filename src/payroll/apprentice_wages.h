// An apprentice's wage against the program's percentage of the
// journeyworker rate: the basic rate may not be less than that percentage
// of the wage determination's journeyworker basic, and the fringe is the
// wage determination's in full unless the program sets its own.
#pragma once

#include <string>
#include <vector>

#include "core/record.h"
#include "payroll/review_rows.h"

namespace ww {

// For each apprentice (RA) row, in row order, whose apprentice_level states
// a percentage ("Level 2 - 60%", apprenticePercent) and whose craft
// (craftKey) is on exactly one row of the project's wage rates:
// - a basic rate (st_rate) below that percentage of the row's basic,
//   rounded to the cent half up, by more than 0.005: "Row 4 (Ben Ito):
//   basic rate $20.00/hr is below 60% of the journeyworker basic $36.56/hr
//   of CARPENTER, $21.94/hr: $15.52 short for the week's 8.00 hours"
//   (straight-time hours at the difference, overtime hours at 1.5 times
//   the minimum less the overtime rate);
// - unless the level states a fringe of the program's own (it holds the
//   word "fringe"), a fringe (fringe credit + cash fringe) below the row's
//   by more than 0.005: "Row 4 (Ben Ito): fringe $0.00/hr is below the
//   journeyworker fringe $15.16/hr of CARPENTER, owed in full when the
//   apprenticeship states no fringe of its own: $121.28 short for the
//   week's 8.00 hours".
std::vector<std::string> apprenticeWageFindings(const Value& project, const ReviewRows& rows);

// An apprentice row paid below its percentage as apprenticeWageFindings
// finds it: the basic short of the minimum, or the fringe short of the
// journeyworker's where the apprenticeship states none of its own.
struct BelowPercentage {
  const ReviewRow* row = nullptr;
  const Record* rate = nullptr;  // the craft's one wage rate row
  double percent = 0;
  double basic = 0, fringe = 0;  // the journeyworker's
  double minimumBasic = 0;       // percent of basic, half up to the cent
  bool ownFringe = false;        // the level states a fringe of the program's own
  bool basicShort = false, fringeShort = false;
};
std::vector<BelowPercentage> apprenticesBelowPercentage(const Value& project, const ReviewRows& rows);

}  // namespace ww
