// Boxes of a form that are drop-downs of fixed texts: the texts stored are
// the ones a typed box took (the worker type "J" or "RA", the agency "OA" or
// "SAA", ...), so records, checks and outputs read them as before.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ww {

struct FormChoice {
  std::string_view key;
  // The texts offered, the empty one (nothing chosen) first.
  std::span<const std::string_view> options;
};

// The drop-down's rows for a stored value: the options, then the value
// itself when it is none of them (a value typed before or imported), so
// that saving the form never changes it unasked.
std::vector<std::string> choiceRows(const FormChoice& choice, std::string_view stored);
// The row of `rows` that shows `stored` (0, the empty text, when none does).
int choiceRow(std::span<const std::string> rows, std::string_view stored);

inline constexpr std::string_view kWorkerTypes[] = {"", "J", "RA"};
inline constexpr std::string_view kAgencies[] = {"", "OA", "SAA"};
inline constexpr std::string_view kPlanFunding[] = {"", "Funded", "Unfunded"};
inline constexpr std::string_view kContractorTypes[] = {"", "Prime Contractor", "Subcontractor"};

// The choices of the Employees form and of the Projects form.
inline constexpr FormChoice kEmployeeChoices[] = {
    {"status", kWorkerTypes}, {"apprentice_agency", kAgencies}, {"fringe_plan_funded", kPlanFunding}};
inline constexpr FormChoice kProjectChoices[] = {{"contractor_type", kContractorTypes}};

// The choice of `key` among `choices`, or nullptr.
const FormChoice* choiceOf(std::span<const FormChoice> choices, std::string_view key);

}  // namespace ww
