// The text of a Davis-Bacon general wage determination (WD) as published
// on SAM.gov, read into its header and its classification rate rows.
//
// What is read: the header (decision number and date, superseded number,
// state, construction type, counties, scope), the modification table (the
// last row is the WD's modification), and every rate row of every rate
// block between the modification table and the first "====" rule.
// Wrapped names are joined with one blank; a rate-less heading followed by
// indented sub-rows heads each of them ("POWER EQUIPMENT OPERATOR:
// Bulldozer"); "**" is kept as a flag; a block's FOOTNOTE text (and any
// other text left after its last row) is kept on every row of the block.
// Lines inside the rate section that fit no rule are listed in `unread`,
// never dropped silently; so is a row whose name (heading included) is
// longer than a worker's classification may be, a heading that long, and
// each row under it. The boilerplate before the table and after the "===="
// rule is ignored. Reading takes time and memory in proportion to the text.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"

namespace ww {

// Text that many rows carry, held once: a copy shares it.
class SharedText {
 public:
  SharedText() = default;
  explicit SharedText(std::string text)
      : text_(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}
  operator std::string_view() const { return text_ ? std::string_view(*text_) : std::string_view(); }
  bool empty() const { return !text_; }
  friend bool operator==(const SharedText& a, std::string_view b) { return std::string_view(a) == b; }

 private:
  std::shared_ptr<const std::string> text_;
};

struct WdRow {
  std::string classification;  // display name, as printed (wrapped lines joined)
  std::string basic;           // hourly basic rate, digits and "." (commas removed)
  // Hourly fringe as an exact decimal. A formula fringe ("3%+14.54") is
  // worked out on the basic rate (3% of it plus 14.54), without rounding.
  std::string fringe;
  std::string fringeText;      // the fringe as printed ("" when none was printed)
  std::string rateId;          // the block's identifier ("ELEC0640-002")
  std::string rateDate;        // the block's date as printed
  std::string mark;            // the identifier line's mark ("*" or "")
  bool belowMinimum = false;   // "**" after the basic rate
  SharedText footnote;         // the block's footnote text ("" when none), one for the block
  int line = 0;                // 1-based line of the rate (after unquoting)
};

struct WdText {
  std::string decision;        // "AZ20240039"
  std::string date;            // the header's publication date
  std::string superseded;
  std::string state;
  std::string constructionType;
  std::string counties;
  std::string scope;
  std::string modification;    // last row of the modification table ("" when none)
  std::string modificationDate;
  std::vector<WdRow> rows;
  std::vector<std::string> notes;   // text between blocks, e.g. the welders note
  std::vector<std::string> unread;  // "line %d: %s" for every line that fit no rule
};

// Longest footnote kept (in characters); longer ones are cut and end "...".
// Text quoted in `unread` is cut the same way.
constexpr std::size_t kMaxFootnoteChars = 4000;
// Longest classification read: as long as a worker entry's classification
// may be (in characters). Messages quote longer names cut to this.
constexpr std::size_t kMaxClassificationChars = 160;
// Most lines not read (listed in `unread`) a text may hold.
constexpr std::size_t kMaxUnreadLines = 10'000;
// Largest WD text read.
constexpr std::size_t kMaxWdBytes = 4'000'000;

// True when the bytes look like a WD text (a "General Decision Number:"
// line near the top), as opposed to a CSV worksheet.
bool looksLikeWdText(std::string_view bytes);

// Reads a WD text. Never fails on a byte: the bytes are read by
// utf8::decodeText (UTF-16 by its byte-order mark, UTF-8, or else
// Windows-1252). Errors: "wage determination text exceeds safe size",
// "wage rates: at most 2000 rows" (reading stops at the row a rate table
// could not hold), "wage determination text: more than 10000 lines not
// read as rates" (reading stops there too), "no wage determination rate
// rows found".
Result<WdText> parseWdText(std::string_view bytes);

}  // namespace ww
