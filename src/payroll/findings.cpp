/*
 * Turns a review's findings into the text a user reads. Findings are reworded to name the screen
 * where the value is entered, set out under errors and warnings, and wrapped as a report or a
 * short summary. The validationMessage overloads feed one another, from project and week down to a
 * finished validateWeek result, where the text is built. Rewording goes by literal phrases, so new
 * wording in checkReadiness needs the same change in the tables here.
 */
#include "payroll/findings.h"

#include <algorithm>
#include <array>

#include "payroll/week.h"

namespace ww {
namespace {

constexpr std::string_view kCRLF = "\r\n";
// Must match, word for word, what checkReadiness writes ahead of a certifying label, since
// plainFinding both searches for it and cuts it off.
constexpr std::string_view kComplianceMissing = "Statement of Compliance is missing";

// Substring tests in table order; the first that matches decides. Each
// result is the finding's lead part (text before the first ":") + suffix.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kLeadRules = {{
    {"actual gross for ALL work not entered",
     ": Enter actual total gross pay under Edit Selected Worker > Wages & Deductions."},
    {"prevailing rates not entered",
     ": Enter contract prevailing basic and fringe rates under Edit Selected Worker > Benefits & "
     "Apprentices."},
    {"cash in lieu of fringe",
     ": Check whether cash fringe was paid and included in project wages (Benefits & "
     "Apprentices)."},
    {"verify apprentice program registration",
     ": Confirm apprentice registration, ratio and wage percentage with the apprenticeship "
     "program."},
}};

// When c does not occur, find gives npos and substr returns the whole text, so a finding without
// the separator comes through uncut.
std::string_view before(std::string_view s, char c) { return s.substr(0, s.find(c)); }

void appendLine(std::string& out, std::string_view line) {
  if (!out.empty()) out += kCRLF;
  out += line;
}

}  // namespace

std::string plainFinding(std::string_view finding) {
  if (finding.find(kComplianceMissing) != std::string_view::npos) {
    std::string_view rest = finding;
    const std::string lead = std::string(kComplianceMissing) + " ";
    // "Statement of Compliance is missing certifying official phone; must be entered ..." becomes
    // "Enter certifying official phone in Certifying Official on Weekly Payroll."
    if (rest.starts_with(lead)) rest.remove_prefix(lead.size());
    return "Enter " + std::string(before(rest, ';')) + " in Certifying Official on Weekly Payroll.";
  }
  for (auto [test, suffix] : kLeadRules)
    if (finding.find(test) != std::string_view::npos)
      return std::string(before(finding, ':')) + std::string(suffix);
  return std::string(finding);
}

std::optional<std::size_t> findingEntry(std::string_view finding) {
  constexpr std::string_view lead = "Row ";
  if (!finding.starts_with(lead)) return std::nullopt;
  std::size_t at = lead.size(), row = 0;
  // Nine digits at most, so row cannot overflow; a tenth digit is left standing and fails the test
  // of the next character.
  while (at < finding.size() && finding[at] >= '0' && finding[at] <= '9' && at < lead.size() + 9)
    row = row * 10 + static_cast<std::size_t>(finding[at++] - '0');
  // Row 0 is refused because row - 1 would wrap. The end of the text is tested before finding[at]
  // is read.
  if (at == lead.size() || row == 0 || at == finding.size() || (finding[at] != ' ' && finding[at] != ':'))
    return std::nullopt;
  return row - 1;
}

void addBeforeReminders(PayrollReadiness& review, const std::vector<std::string>& notes) {
  auto& w = review.Warnings;
  // Without a reminder find_if gives the end, and the notes go last.
  auto at = std::find_if(w.begin(), w.end(), [](const std::string& f) { return f.starts_with("MANUAL:"); });
  w.insert(at, notes.begin(), notes.end());
}

ValidationMessage validationMessage(const Value& project, const Value& week, const ReviewScope& scope,
                                    const std::vector<std::string>& notes) {
  // Reviewed even when the week fails validation, so validateWeek runs once.
  PayrollReadiness r = checkReadiness(project, week, scope);
  addBeforeReminders(r, notes);
  return validationMessage(week, r);
}

ValidationMessage validationMessage(const Value& week, const PayrollReadiness& r) {
  return validationMessage(validateWeek(week), r);
}

ValidationMessage validationMessage(const Result<Record>& validated, const PayrollReadiness& r) {
  ValidationMessage m;
  // A week that fails validation shows its error alone: the findings in r are left out of the text
  // and ok stays false.
  if (!validated) {
    m.text = validated.error().message;
    m.weekError = validated.error().message;
    return m;
  }
  if (!r.Errors.empty()) {
    appendLine(m.text, "FIX THESE BEFORE USING THE REPORT:");
    for (const auto& e : r.Errors) appendLine(m.text, "- " + plainFinding(e));
  }
  if (!r.Warnings.empty()) {
    appendLine(m.text, "REVIEW THESE ITEMS:");
    for (const auto& w : r.Warnings) appendLine(m.text, "- " + plainFinding(w));
  }
  // Warnings do not count against ok.
  m.ok = r.Errors.empty();
  return m;
}

std::string validationReportText(const Value& project, const Value& week,
                                 std::string_view validationText) {
  std::string out = "Wagewright v3.1 - Payroll Validation";
  out += kCRLF;
  out += "Project: " + get(project, "name");
  out += kCRLF;
  out += "Week ending: " + get(week, "ending");
  out += kCRLF;
  out += kCRLF;
  out += validationText;
  out += kCRLF;
  return out;
}

std::string payrollCheckSummary(bool ok, const PayrollReadiness& review,
                                std::string_view reportPath) {
  std::string out = "PAYROLL CHECK";
  out += kCRLF;
  if (!ok) {
    out += "Corrections required: " + std::to_string(review.Errors.size());
    out += kCRLF;
  }
  out += "Items to review: " + std::to_string(review.Warnings.size());
  out += kCRLF;
  out += kCRLF;
  std::string items;
  // Shared by both lists, so errors use up the places first: three errors and five warnings show
  // three errors and one warning, while the counts above stay complete.
  std::size_t taken = 0;
  for (const auto* list : {&review.Errors, &review.Warnings})
    for (const auto& f : *list)
      if (taken < 4) {
        appendLine(items, "- " + plainFinding(f));
        ++taken;
      }
  out += items;
  out += kCRLF;
  out += kCRLF;
  out += "Full checklist saved to:";
  out += kCRLF;
  out += reportPath;
  return out;
}

}  // namespace ww
