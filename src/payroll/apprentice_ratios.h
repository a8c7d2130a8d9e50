// A project's apprenticeship ratios: for a craft, how many apprentices may
// work on the site beside its journeyworkers. An apprentice beyond the
// ratio must be paid the journeyworker's rate for those hours, so the
// review counts each day's apprentices and journeyworkers of every craft
// with a ratio.
//
// Layout, under the project's key "apprentice_ratios" (absent: no table):
//   [ { "craft": "Carpenter", "ratio": "1:3" },
//     { "craft": "Electrician", "ratio": "1:1 then 1:3" }, ... ]
// The ratio is kept as ratioText writes it; every value is text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"
#include "payroll/review_rows.h"

namespace ww {

inline constexpr std::string_view kRatiosKey = "apprentice_ratios";
constexpr std::size_t kMaxRatioRows = 500;

// "A:J": at most floor(journeyworkers x A / J) apprentices. "A:J then B:K",
// the step form programs use ("1 for the first journeyworker, then 1 per 3
// more"): A apprentices for the first J journeyworkers (fewer of them allow
// floor(journeyworkers x A / J)), then B more per K journeyworkers beyond
// J. Whole numbers 1 to 99.
struct ApprenticeRatio {
  int apprentices = 1, journeyworkers = 1;
  int thenApprentices = 0, thenJourneyworkers = 0;  // 0: no second step
};

// Reads "1:3", "1:1 then 1:3" (blanks around ":" and "then" and its letter
// case do not matter). Error: "invalid ratio %q: write apprentices:
// journeyworkers, such as 1:3, or a first step and then the rest, such as
// 1:1 then 1:3 (whole numbers 1 to 99)".
Result<ApprenticeRatio> parseRatio(std::string_view text);
// "1:3" or "1:1 then 1:3".
std::string ratioText(const ApprenticeRatio& ratio);
// In words: "1 apprentice per 3 journeyworkers", "1 apprentice for the
// first journeyworker, then 1 per 3 more".
std::string ratioWords(const ApprenticeRatio& ratio);
// The apprentices the ratio allows beside that many journeyworkers.
int allowedApprentices(const ApprenticeRatio& ratio, int journeyworkers);

// The craft of a classification, for matching rows with a ratio and with
// the wage table: a trailing "Apprentice", "Apprentices", "Appr" or "Appr."
// (any letter case; with the blanks, dashes, commas, colons, slashes or
// brackets before or around it) removed, then classificationKey.
// "Carpenter Apprentice" and "carpenter" give "carpenter".
std::string craftKey(std::string_view classification);

// The rows of the project's wage rate table whose classification is of the
// craft (craftKey `craft`), in table order.
std::vector<const Record*> craftRates(const Value& project, std::string_view craft);

// The project's ratio rows (empty when it has none).
const List& ratioRows(const Value& project);

// Cleaning's check of a project's ratios (a missing key passes): a list of
// at most kMaxRatioRows records, each with a craft and a ratio parseRatio
// reads, no craft twice. Errors: "apprentice ratios: expected a list",
// "apprentice ratios: at most 500 rows", "apprentice ratios row %d: craft
// required", "apprentice ratios row %d: " + parseRatio's error,
// "apprentice ratios row %d: %q has a ratio already in row %d".
Status checkRatioTable(const Value& table);

// For each day of the week, then each craft with a ratio (in table order):
// the journeyworker (J) and apprentice (RA) rows of the craft with hours
// that day. More apprentices than the ratio allows is a warning naming the
// day, the craft, the counts and the ratio, and the apprentices counted as
// beyond it, those paid the lowest basic rate that day (in row order
// between equal rates), each with the day's hours and, when exactly one
// row of the project's wage rates matches the craft, what those hours are
// short of its journeyworker rate:
// "We 11/11, Carpenter: 2 apprentices worked beside 3 journeyworkers; the
// ratio 1:3 allows 1. Hours of an apprentice beyond the ratio are owed the
// journeyworker rate $36.56 + $15.16: Ben Ito 8.00 h, $98.40 short. Counted
// beyond the ratio: the apprentice with the lowest basic rate that day."
// Straight time is owed basic + fringe, overtime 1.5 times the basic (or
// half the rate paid above it) + fringe, less the rates paid (basic,
// overtime, fringe credit and cash fringe). Nothing without ratios.
std::vector<std::string> apprenticeRatioFindings(const Value& project, const Value& week, const ReviewRows& rows);

// The hours of an apprentice row counted beyond its craft's ratio over the
// week, as apprenticeRatioFindings counts them day by day.
struct BeyondRatio {
  std::size_t number = 0;          // the row's place in the week, from 1
  double stHours = 0, otHours = 0;  // of the days counted beyond
  std::vector<int> days;            // 1 to 7
  std::string craft, ratio;         // the ratio table's craft and ratioText
  const Record* rate = nullptr;     // the one wage rate row of the craft, or nullptr
};
// Each row counted beyond the ratio on some day, by row.
std::vector<BeyondRatio> apprenticesBeyondRatio(const Value& project, const ReviewRows& rows);

}  // namespace ww
