// The official WH-347 pages and the review pages of a week's document.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/record.h"
#include "payroll/review_scope.h"
#include "pdf/page.h"

namespace ww {

// A drawn official page and the values that did not fit its cells.
struct officialPage {
  vectorOutputPage page;
  std::vector<std::string> errors;
};

// A fringe benefit plan of page 2; its identity is the four texts joined
// with "|".
struct benefitPlan {
  std::string name, kind, num, funded;
  std::string identity() const { return name + "|" + kind + "|" + num + "|" + funded; }
};

// Official page 1 (background 1) for rows[start] .. rows[start + n - 1]
// (calculated entries; n 1 to 8): header, day dates, worker rows.
officialPage vectP1(const Value& project, const Value& week, const List& rows, std::size_t start, std::size_t n);
// Official page 2 (background 2) for the same rows: header, apprenticeship
// programs, fringe plans and credits, certifying contact, remarks.
officialPage vectP2(const Value& project, const Value& week, const List& rows, std::size_t start, std::size_t n);

// Findings wrapped to lines of at most `limit` bytes (at least 24), each
// finding followed by an empty line; a fixed sentence when there are none.
std::vector<std::string> auditWrappedLines(const std::vector<std::string>& findings, int limit);
// The internal review pages (background 0), 18 finding lines per page.
std::vector<vectorOutputPage> vectorAuditPages(const Value& project, const Value& week, int officialPages,
                                               const std::vector<std::string>& errors,
                                               const std::vector<std::string>& warnings);

// Official page 1 of a week marked no work performed: the header and the
// day dates as for any week, the worker area empty and crossed by the NO
// WORK PERFORMED mark and its sentence.
officialPage noWorkP1(const Value& project, const Value& week);

// The official pages of a week, in document order, and what their cells
// could not hold: sorted in byte order, each once (the header and footer
// values repeat on every pair of pages).
struct officialPages {
  std::vector<vectorOutputPage> pages;
  std::vector<std::string> errors;
};
// For the calculated entries `rows` of a week (validateWeek's): a pair of
// pages for each group of eight, or for a no-work week without workers the
// no-work page 1 and page 2; nothing (no pages, no errors) for a week with
// neither.
officialPages drawOfficialPages(const Value& project, const Value& week, const List& rows);
// What the official pages of the week cannot hold, in the words and the
// order of makePDF's refusal: the check of the document that Validate runs
// beside the review. None for a week that fails validateWeek (its error is
// shown instead) or has nothing to draw.
std::vector<std::string> officialFitErrors(const Value& project, const Value& week);
// The same for a week validateWeek has judged already: `validated` is its
// result, so that one validation serves the caller's other uses too.
std::vector<std::string> officialFitErrors(const Value& project, const Value& week, const Result<Record>& validated);

// The whole document of a week: validation and readiness review (with the
// week's scope), official pages for each group of eight workers
// (for a no-work week without workers, the no-work page 1 and page 2),
// review pages, assembly over the form bundle. No bytes on any error. A
// non-empty `amendedLine` is written in the top margin of the first official
// page, outside the form's cells, and under the heading of the first review
// page.
Result<std::string> makePDF(const Value& project, const Value& week);
Result<std::string> makePDF(const Value& project, const Value& week, std::string_view bundleJSON,
                            const ReviewScope& scope = {}, std::string_view amendedLine = {});

}  // namespace ww
