/*
 * Turns one project and one week into the bytes of the finished PDF, or into the reason why there
 * is none. makePDF validates the week, checks its readiness, draws the official pages, puts the
 * review pages behind them and assembles the file, stopping at the first stage that reports an
 * error. officialFitErrors runs the same drawing for its messages alone, so both judge the fit of
 * a value alike.
 */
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

// The calculated entries of a validated week.
const List& entriesOf(const Record& valid) {
  static const Value none;
  const Value* entries = valid.if_contains("entries");
  return arr(entries ? *entries : none);
}

}  // namespace

// Fit errors do not stop the drawing, so one call reports those of all its pages. Without rows and
// without the no-work mark it returns no pages.
officialPages drawOfficialPages(const Value& project, const Value& week, const List& rows) {
  officialPages out;
  auto take = [&](officialPage drawn) {
    out.pages.push_back(std::move(drawn.page));
    out.errors.insert(out.errors.end(), std::make_move_iterator(drawn.errors.begin()),
                      std::make_move_iterator(drawn.errors.end()));
  };
  if (rows.empty() && noWorkShowsYes(week)) {
    // One pair of official pages: the marked page 1, and page 2 as for any
    // week, for the official to sign.
    take(noWorkP1(project, week));
    take(vectP2(project, week, rows, 0, 0));
  }
  // Nineteen rows give starts 0, 8 and 16 with n of 8, 8 and 3, so six pages.
  for (std::size_t start = 0; start < rows.size(); start += 8) {
    const std::size_t n = std::min<std::size_t>(8, rows.size() - start);
    take(vectP1(project, week, rows, start, n));
    take(vectP2(project, week, rows, start, n));
  }
  // Each pair repeats the header cells and so their messages. std::unique drops only equal
  // neighbours, so the sort must come first. The order is by text: "Row 10" stands before "Row 2".
  std::sort(out.errors.begin(), out.errors.end());
  out.errors.erase(std::unique(out.errors.begin(), out.errors.end()), out.errors.end());
  return out;
}

std::vector<std::string> officialFitErrors(const Value& project, const Value& week) {
  return officialFitErrors(project, week, validateWeek(week));
}

std::vector<std::string> officialFitErrors(const Value& project, const Value& week, const Result<Record>& validated) {
  // An empty list here means only that nothing was drawn, not that the week is valid.
  if (!validated) return {};
  return drawOfficialPages(project, week, entriesOf(*validated)).errors;
}

Result<std::string> makePDF(const Value& project, const Value& week) { return makePDF(project, week, officialBundle()); }

Result<std::string> makePDF(const Value& project, const Value& week, std::string_view bundleJSON,
                            const ReviewScope& scope, std::string_view amendedLine) {
  auto valid = validateWeek(week);
  if (!valid) return std::unexpected(valid.error());

  // The review reads the week as stored, not the calculated copy.
  const PayrollReadiness review = checkReadiness(project, week, scope);
  if (!review.Errors.empty()) return err("payroll validation: " + joined(review.Errors, "; "));

  officialPages drawn = drawOfficialPages(project, week, entriesOf(*valid));
  if (drawn.pages.empty()) return err("cannot prepare WH-347 without worker records");
  if (!drawn.errors.empty())
    return err("official WH-347 field fit error (no output generated): " + joined(drawn.errors, "; "));
  std::vector<vectorOutputPage>& pages = drawn.pages;

  // pages.size() counts the official pages alone, because the review pages join them only further
  // down.
  auto reviewPages = vectorAuditPages(project, week, static_cast<int>(pages.size()), review.Errors, review.Warnings);
  if (!amendedLine.empty()) {
    // Added after each page's own drawing, so an unmarked document keeps
    // its bytes; page 1's line sits above the form's title.
    pdfPage mark;
    mark.text(250, 598, 9, amendedLine, true);
    pages.front().commands += mark.commands;
    // Without this the review page would get page 1's line as well.
    mark.commands.clear();
    mark.text(35, 533, 9, amendedLine, true);
    reviewPages.front().commands += mark.commands;
  }
  pages.insert(pages.end(), std::make_move_iterator(reviewPages.begin()), std::make_move_iterator(reviewPages.end()));
  return assembleOfficialPDF(pages, bundleJSON);
}

}  // namespace ww
