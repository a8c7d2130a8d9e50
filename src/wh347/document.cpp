#include <algorithm>

#include "payroll/readiness.h"
#include "payroll/week.h"
#include "payroll/week_marks.h"
#include "wh347/bundle.h"
#include "wh347/pages.h"

namespace ww {

namespace {

std::string joined(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

}  // namespace

Result<std::string> makePDF(const Value& project, const Value& week) { return makePDF(project, week, officialBundle()); }

Result<std::string> makePDF(const Value& project, const Value& week, std::string_view bundleJSON,
                            const ReviewScope& scope, std::string_view amendedLine) {
  // Both sides references: `cond ? record : Record()` would copy the week.
  static const Record noWeek;
  auto valid = validateWeek(week.is_object() ? week.get_object() : noWeek);
  if (!valid) return std::unexpected(valid.error());

  // The review reads the week as stored, not the calculated copy.
  const PayrollReadiness review = checkReadiness(project, week, scope);
  if (!review.Errors.empty()) return err("payroll validation: " + joined(review.Errors, "; "));

  static const Value none;
  const Value* entries = valid->if_contains("entries");
  const List& rows = arr(entries ? *entries : none);
  const bool noWork = rows.empty() && noWorkShowsYes(week);
  if (rows.empty() && !noWork) return err("cannot prepare WH-347 without worker records");

  std::vector<vectorOutputPage> pages;
  std::vector<std::string> fitErrors;
  auto take = [&](officialPage drawn) {
    pages.push_back(std::move(drawn.page));
    fitErrors.insert(fitErrors.end(), std::make_move_iterator(drawn.errors.begin()),
                     std::make_move_iterator(drawn.errors.end()));
  };
  if (noWork) {
    // One pair of official pages: the marked page 1, and page 2 as for any
    // week, for the official to sign.
    take(noWorkP1(project, week));
    take(vectP2(project, week, rows, 0, 0));
  }
  for (std::size_t start = 0; start < rows.size(); start += 8) {
    const std::size_t n = std::min<std::size_t>(8, rows.size() - start);
    take(vectP1(project, week, rows, start, n));
    take(vectP2(project, week, rows, start, n));
  }
  if (!fitErrors.empty()) {
    std::sort(fitErrors.begin(), fitErrors.end());
    return err("official WH-347 field fit error (no output generated): " + joined(fitErrors, "; "));
  }

  auto reviewPages = vectorAuditPages(project, week, static_cast<int>(pages.size()), review.Errors, review.Warnings);
  if (!amendedLine.empty()) {
    // Added after each page's own drawing, so an unmarked document keeps
    // its bytes; page 1's line sits above the form's title.
    pdfPage mark;
    mark.text(250, 598, 9, amendedLine, true);
    pages.front().commands += mark.commands;
    mark.commands.clear();
    mark.text(35, 533, 9, amendedLine, true);
    reviewPages.front().commands += mark.commands;
  }
  pages.insert(pages.end(), std::make_move_iterator(reviewPages.begin()), std::make_move_iterator(reviewPages.end()));
  return assembleOfficialPDF(pages, bundleJSON);
}

}  // namespace ww
