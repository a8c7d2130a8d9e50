/*
 * Turns a week's errors and warnings into the internal review pages. The findings are labelled by
 * kind, split into words, packed into lines of limited length and then cut into pages. Wrapping is
 * finished before the first page is drawn, because each heading states the total number of pages.
 */
#include <algorithm>

#include "core/utf8.h"
#include "pdf/text.h"
#include "wh347/pages.h"

namespace ww {

namespace {

constexpr int kLinesPerPage = 18;

// The runs of characters between white space, as parts of s, into out.
void words(std::string_view s, std::vector<std::string_view>& out) {
  // The views put here point into s, so s must outlive their use.
  out.clear();
  std::size_t start = 0;
  for (std::size_t i = 0; i < s.size();) {
    const utf8::Decoded c = utf8::decode(s, i);
    if (utf8::isSpace(c.cp)) {
      if (i > start) out.push_back(s.substr(start, i - start));
      start = i + c.len;
    }
    i += c.len;
  }
  if (s.size() > start) out.push_back(s.substr(start));
}

}  // namespace

std::vector<std::string> auditWrappedLines(const std::vector<std::string>& findings, int limit) {
  // The floor also covers a zero or negative limit; with a maximum of zero the cutting loop below
  // would never end.
  const std::size_t max = static_cast<std::size_t>(std::max(limit, 24));
  std::vector<std::string> out;
  std::vector<std::string_view> ws;
  for (const std::string& finding : findings) {
    words(finding, ws);
    if (ws.empty()) continue;
    std::string line;
    for (std::string_view word : ws) {
      // A word too long for one line is cut into full pieces: 300 bytes at 119 give 119, 119 and a
      // rest of 62, which later words may join. The line in hand goes out first to keep the order.
      while (word.size() > max) {
        if (!line.empty()) out.push_back(std::move(line));
        // A moved-from string has no specified content, so it is emptied before its next use.
        line.clear();
        out.emplace_back(word.substr(0, max));
        word.remove_prefix(max);
      }
      if (line.empty()) {
        line = word;
      } else if (line.size() + 1 + word.size() > max) {
        out.push_back(std::move(line));
        line = word;
      } else {
        line += ' ';
        line += word;
      }
    }
    if (!line.empty()) out.push_back(std::move(line));
    out.emplace_back();
  }
  // Also reached when the findings were all blank, so there is at least one line and hence one
  // review page.
  if (out.empty()) out.emplace_back("No automated findings. Independent verification of actual compliance is required.");
  return out;
}

std::vector<vectorOutputPage> vectorAuditPages(const Value& project, const Value& week, int officialPages,
                                               const std::vector<std::string>& errors,
                                               const std::vector<std::string>& warnings) {
  std::vector<std::string> findings;
  for (const auto& e : errors) findings.push_back("ERROR: " + e);
  for (const auto& w : warnings) findings.push_back("REVIEW: " + w);
  const std::vector<std::string> lines = auditWrappedLines(findings, 119);
  // Rounds up: 18 lines give 35 / 18 = 1 page, 19 give 36 / 18 = 2.
  const std::size_t count = (lines.size() + kLinesPerPage - 1) / kLinesPerPage;

  // The same on every page.
  const std::string projectLine = "Project: " + truncate(get(project, "name"), 105);
  const std::string weekLine = "Week ending: " + get(week, "ending") + "   Payroll #: " + get(week, "payroll_no");
  const std::string officialLine = "Official WH-347 form pages prepared: " + std::to_string(officialPages);

  std::vector<vectorOutputPage> pages;
  pages.reserve(count);
  for (std::size_t p = 1; p <= count; ++p) {
    pdfPage page;
    page.commands.reserve(4096);  // a review page's text, without regrowing
    page.heading("WAGEWRIGHT - INTERNAL REVIEW", "All findings, page " + std::to_string(p) + " of " +
                                                     std::to_string(count) +
                                                     " | Not part of WH-347 or a federal certification");
    page.text(35, 517, 9, projectLine, true);
    page.text(35, 500, 9, weekLine, false);
    page.text(35, 483, 9, officialLine, false);
    page.text(35, 466, 8, "Check source payroll, contract wage determination, apprentices, fringe credits and deductions.",
              false);
    page.text(35, 450, 8, "No certification selections or signatures were applied by this software.", false);
    double y = 426;
    // Page 2 takes indexes 18 to 35. An empty line draws nothing but still uses its place.
    for (std::size_t i = (p - 1) * kLinesPerPage; i < std::min(p * kLinesPerPage, lines.size()); ++i, y -= 18)
      if (!lines[i].empty()) page.text(35, y, 8.3, lines[i], false);
    page.text(35, 52, 8, "REVIEW COPY. A contractor must verify and sign the official Statement of Compliance.", true);
    page.watermark();
    pages.push_back(std::move(page).finish(0));
  }
  return pages;
}

}  // namespace ww
