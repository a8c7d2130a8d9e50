#include "payroll/wd_text.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/utf8.h"
#include "payroll/wage_rates.h"

namespace ww {

namespace {

// The stored copies are one quoted field: "...", inner quotes doubled.
std::string unquote(std::string s) {
  std::size_t first = s.find_first_not_of(" \t\r\n");
  std::size_t last = s.find_last_not_of(" \t\r\n");
  if (first == std::string::npos || first == last || s[first] != '"' || s[last] != '"') return s;
  std::string out;
  out.reserve(last - first);
  for (std::size_t i = first + 1; i < last; ++i) {
    out += s[i];
    if (s[i] == '"' && i + 1 < last && s[i + 1] == '"') ++i;
  }
  return out;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isAlnum(char c) { return isDigit(c) || isUpper(c) || (c >= 'a' && c <= 'z'); }

std::string_view rtrim(std::string_view s) {
  while (!s.empty() && (isBlank(s.back()) || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}
std::string_view ltrim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  return s;
}
std::string_view trimmed(std::string_view s) { return ltrim(rtrim(s)); }
std::size_t indentOf(std::string_view s) {
  std::size_t n = 0;
  while (n < s.size() && isBlank(s[n])) ++n;
  return n;
}

// n digits at s[i..], advancing i.
bool digits(std::string_view s, std::size_t& i, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k, ++i)
    if (i >= s.size() || !isDigit(s[i])) return false;
  return true;
}
bool uppers(std::string_view s, std::size_t& i, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k, ++i)
    if (i >= s.size() || !isUpper(s[i])) return false;
  return true;
}
bool lit(std::string_view s, std::size_t& i, std::string_view t) {
  if (s.substr(i).starts_with(t)) {
    i += t.size();
    return true;
  }
  return false;
}

// M/D/YYYY with one- or two-digit month and day, the whole of s.
bool isDate(std::string_view s) {
  std::size_t i = 0;
  auto part = [&](std::size_t most) {
    std::size_t n = 0;
    while (i < s.size() && isDigit(s[i]) && n < most) ++i, ++n;
    return n > 0;
  };
  if (!part(2) || !lit(s, i, "/") || !part(2) || !lit(s, i, "/")) return false;
  std::size_t y = i;
  return digits(s, y, 4) && y == s.size();
}

struct IdLine {
  std::string mark, id, date;
};

// [mark] identifier date: " BRAZ0003-001 07/01/2023", "*  SUAZ2019-002 06/12/2023",
// "UAVG-OH-0010 08/29/2014".
std::optional<IdLine> idLine(std::string_view line) {
  std::string_view s = trimmed(line);
  IdLine r;
  if (!s.empty() && static_cast<unsigned char>(s[0]) < 0x80 && !isAlnum(s[0]) && s[0] != '$') {
    r.mark = std::string(1, s[0]);
    s = ltrim(s.substr(1));
  }
  std::size_t i = 0;
  std::size_t j = 0;
  bool ok = (uppers(s, j, 4) && digits(s, j, 4) && lit(s, j, "-") && digits(s, j, 3));
  if (!ok) {
    j = 0;
    ok = lit(s, j, "UAVG-") && uppers(s, j, 2) && lit(s, j, "-") && digits(s, j, 4);
  }
  if (!ok || j >= s.size() || !isBlank(s[j])) return std::nullopt;
  i = j;
  r.id = std::string(s.substr(0, i));
  std::string_view date = ltrim(s.substr(i));
  if (!isDate(date)) return std::nullopt;
  r.date = std::string(date);
  return r;
}

// A decimal number of at most 9 integer and 6 fraction digits, commas
// allowed between integer digits; the text without commas.
std::optional<std::string> number(std::string_view s) {
  std::string out;
  std::size_t i = 0, intDigits = 0, frac = 0;
  while (i < s.size() && (isDigit(s[i]) || (s[i] == ',' && intDigits > 0))) {
    if (s[i] != ',') out += s[i], ++intDigits;
    ++i;
  }
  if (intDigits == 0 || s.substr(0, i).ends_with(',')) return std::nullopt;
  if (i < s.size() && s[i] == '.') {
    out += '.';
    ++i;
    while (i < s.size() && isDigit(s[i])) out += s[i++], ++frac;
    if (frac == 0) return std::nullopt;
  }
  if (i != s.size() || intDigits > 9 || frac > 6) return std::nullopt;
  return out;
}

// Decimal text in millionths.
std::int64_t micros(std::string_view n) {
  std::int64_t v = 0;
  int frac = -1;
  for (char c : n) {
    if (c == '.') {
      frac = 0;
      continue;
    }
    if (frac >= 0) ++frac;
    v = v * 10 + (c - '0');
  }
  for (int k = frac < 0 ? 0 : frac; k < 6; ++k) v *= 10;
  return v;
}

// An amount in units of 10^-scale as decimal text, at least 2 decimals.
std::string decimalText(__int128 v, int scale) {
  std::string digitsText;
  if (v == 0) digitsText = "0";
  while (v > 0) {
    digitsText.insert(digitsText.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  }
  while (static_cast<int>(digitsText.size()) <= scale) digitsText.insert(digitsText.begin(), '0');
  std::string out = digitsText.substr(0, digitsText.size() - scale) + "." +
                    digitsText.substr(digitsText.size() - scale);
  while (out.size() - out.find('.') > 3 && out.back() == '0') out.pop_back();
  return out;
}

// A fringe token: "9.52", "21.875", "6.5%+11.35", "4.35+4.5%", "3%".
// Gives the hourly amount on the basic rate, or nothing when s is no fringe.
std::optional<std::string> fringeAmount(std::string_view s, const std::string& basic) {
  if (s.starts_with('$')) s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::optional<std::string> fixedPart;
  std::vector<std::string> percents;
  std::size_t start = 0;
  while (start <= s.size()) {
    std::size_t plus = s.find('+', start);
    std::string_view part = s.substr(start, plus == std::string_view::npos ? s.npos : plus - start);
    if (part.ends_with('%')) {
      auto n = number(part.substr(0, part.size() - 1));
      if (!n || percents.size() >= 2) return std::nullopt;
      percents.push_back(*n);
    } else {
      auto n = number(part);
      if (!n || fixedPart) return std::nullopt;
      fixedPart = *n;
    }
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }
  if (percents.empty()) return fixedPart;
  // millionths x millionths / 100 = units of 10^-14
  __int128 total = static_cast<__int128>(fixedPart ? micros(*fixedPart) : 0) * 100'000'000;
  for (const std::string& p : percents)
    total += static_cast<__int128>(micros(p)) * micros(basic);
  return decimalText(total, 14);
}

struct RateLine {
  std::string name;  // leader dots and blanks removed
  std::string basic, fringe, fringeText;
  bool belowMinimum = false;
  bool indented = false;
};

// The next blank-separated word of rest (empty at its end), taken off it.
std::string_view nextWord(std::string_view& rest) {
  rest = ltrim(rest);
  std::size_t e = 0;
  while (e < rest.size() && !isBlank(rest[e])) ++e;
  std::string_view word = rest.substr(0, e);
  rest.remove_prefix(e);
  return word;
}

// name[....]$ basic [**] [fringe] [footnote letters]
std::optional<RateLine> rateLine(std::string_view line) {
  std::size_t dollar = line.find('$');
  if (dollar == std::string_view::npos) return std::nullopt;
  RateLine r;
  r.indented = indentOf(line) >= 2;
  std::string_view name = line.substr(0, dollar);
  while (!name.empty() && (name.back() == '.' || isBlank(name.back()))) name.remove_suffix(1);
  r.name = std::string(trimmed(name));
  // Words after the "$"; a formula fringe may have blanks around its "+"
  // (dropped in one pass: a line of many "+" costs its length, no more).
  std::string_view printed = line.substr(dollar + 1);
  std::string after;
  after.reserve(printed.size());
  for (std::size_t k = 0; k < printed.size(); ++k) {
    if (printed[k] != '+') {
      after += printed[k];
      continue;
    }
    while (!after.empty() && isBlank(after.back())) after.pop_back();
    after += '+';
    while (k + 1 < printed.size() && isBlank(printed[k + 1])) ++k;
  }
  std::string_view rest = after;
  // "$ 16.77**" as well as "$ 16.77 **"
  std::string_view basicTok = nextWord(rest);
  if (basicTok.empty()) return std::nullopt;
  if (basicTok.ends_with("**")) {
    r.belowMinimum = true;
    basicTok.remove_suffix(2);
  }
  auto basic = number(basicTok);
  if (!basic) return std::nullopt;
  r.basic = *basic;
  std::string_view word = nextWord(rest);
  if (word == "**") r.belowMinimum = true, word = nextWord(rest);
  if (!word.empty()) {
    auto f = fringeAmount(word, r.basic);
    if (f) {
      r.fringe = *f;
      r.fringeText = std::string(word);
      word = nextWord(rest);
    }
  }
  if (r.fringeText.empty()) r.fringe = "0.00";
  // After the fringe: "**" (also printed there) and footnote letters
  // ("a", "a,b", "(a)"); any other word makes the line no rate row.
  for (; !word.empty(); word = nextWord(rest)) {
    std::string_view m = word;
    if (m == "**") {
      r.belowMinimum = true;
      continue;
    }
    if (m.starts_with('(') && m.ends_with(')') && m.size() > 2) m = m.substr(1, m.size() - 2);
    for (std::size_t k = 0; k < m.size(); ++k) {
      const bool letter = (m[k] >= 'a' && m[k] <= 'z') || (m[k] >= 'A' && m[k] <= 'Z');
      if (k % 2 == 0 ? !letter : m[k] != ',') return std::nullopt;
    }
    if (m.empty() || m.ends_with(',')) return std::nullopt;
  }
  return r;
}

bool isRule(std::string_view line, char c) {
  std::string_view s = trimmed(line);
  return s.size() >= 10 && std::ranges::all_of(s, [c](char x) { return x == c; });
}

bool isColumnHeader(std::string_view line) {
  std::string_view s = trimmed(line);
  return s.starts_with("Rates") && s.find("Fringes") != std::string_view::npos;
}

std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool startsWithUpper(std::string_view s, std::string_view prefix) {
  return upperAscii(s.substr(0, prefix.size())) == prefix;
}

bool isFootnoteLabel(std::string_view line) { return startsWithUpper(trimmed(line), "FOOTNOTE"); }

// Text after the boilerplate that follows the rate section: where reading
// stops when a copy lacks the "====" rule.
bool endsRateSection(std::string_view line) {
  std::string_view s = trimmed(line);
  return s.starts_with("** Workers in this classification") || s.starts_with("Unlisted classifications") ||
         s.starts_with("Note: Executive Order (EO) 13706") || s.starts_with("Union Rate Identifiers") ||
         s.starts_with("WAGE DETERMINATION APPEALS PROCESS") || s.starts_with("END OF GENERAL DECISION");
}

// Wrapped text is joined word by word: one blank between non-empty parts.
void addWords(std::string& text, std::string_view part) {
  if (part.empty()) return;
  if (!text.empty()) text += ' ';
  text += part;
}

// More than `chars` characters. No character takes more than 4 bytes, so a
// longer text is known without counting it (a heading of every row under it
// would count the whole heading again for each).
bool longerThan(std::string_view s, std::size_t chars) {
  return s.size() > chars && (s.size() > 4 * chars || codePoints(s) > chars);
}

// The text as a message quotes it: its first `chars` characters and "..."
// when it is longer.
std::string cut(std::string_view s, std::size_t chars) {
  return longerThan(s, chars) ? firstCodePoints(s, chars) + "..." : std::string(s);
}

std::string lineRef(std::size_t first, std::size_t last) {
  return first == last ? "line " + std::to_string(first) : "lines " + std::to_string(first) + "-" + std::to_string(last);
}

// The value after "Label:" when the trimmed line starts with one of labels.
std::optional<std::string> labelled(std::string_view line, std::initializer_list<std::string_view> labels) {
  std::string_view s = trimmed(line);
  for (std::string_view l : labels)
    if (s.starts_with(l)) return std::string(trimmed(s.substr(l.size())));
  return std::nullopt;
}

// The lines of a text one at a time, right-trimmed and numbered from 1; LF,
// CR LF and CR end a line. A copy reads ahead without moving the original.
class Lines {
 public:
  explicit Lines(std::string_view text) : rest_(text) {}

  // The next line, or nothing after the last.
  std::optional<std::string_view> next() {
    if (rest_.empty()) return std::nullopt;
    std::size_t nl = rest_.find_first_of("\r\n");
    std::string_view line = rest_.substr(0, nl);
    if (nl == std::string_view::npos)
      rest_ = {};
    else
      rest_.remove_prefix(nl + (rest_.substr(nl).starts_with("\r\n") ? 2 : 1));
    ++number_;
    return rtrim(line);
  }
  // The line next() would give, or nothing.
  std::optional<std::string_view> peek() const { return Lines(*this).next(); }
  // The number of the line next() gave last.
  std::size_t number() const { return number_; }

 private:
  std::string_view rest_;
  std::size_t number_ = 0;
};

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Gives why reading stopped short ("" when it did not): at the first row
  // more than a table takes, or the first line not read past the bound.
  std::string read() {
    Lines lines = header();
    bool inSection = false;
    while (auto line = lines.next()) {
      // The rate section starts at the first identifier line after the table.
      if (isRule(*line, '=') || endsRateSection(*line)) break;
      if (!inSection && !idLine(*line)) continue;
      inSection = true;
      rateSectionLine(*line, lines.number());
      if (!stop_.empty()) return stop_;
    }
    closeBlock();
    closeLoose();
    if (!stop_.empty()) return stop_;
    if (!wd_.modificationDate.empty() && !wd_.date.empty() && wd_.modificationDate != wd_.date)
      wd_.unread.push_back("the modification table ends with " + wd_.modificationDate +
                           " but the header is dated " + wd_.date);
    return {};
  }

  WdText take() { return std::move(wd_); }

 private:
  // Header fields and the modification table; gives the lines after the
  // table (or all the lines when there is none, so the rate section is
  // looked for from the top).
  Lines header() {
    Lines lines(text_);
    // The scope follows the last "County:" paragraph; read once, at the end.
    std::optional<Lines> scopeFrom;
    bool table = false;
    while (auto line = lines.peek()) {
      std::string_view s = trimmed(*line);
      if (s.starts_with("Modification Number")) {
        table = true;
        break;
      }
      if (idLine(*line)) break;
      lines.next();
      if (auto v = labelled(s, {"General Decision Number:"})) {
        std::string_view rest = *v;
        std::size_t sp = rest.find(' ');
        wd_.decision = std::string(rest.substr(0, sp));
        if (sp != std::string_view::npos) wd_.date = std::string(trimmed(rest.substr(sp)));
      } else if (auto v2 = labelled(s, {"Superseded General Decision Number:"})) {
        wd_.superseded = *v2;
      } else if (auto v3 = labelled(s, {"State:", "States:"})) {
        wd_.state = *v3;
      } else if (auto v4 = labelled(s, {"Construction Types:", "Construction Type:"})) {
        wd_.constructionType = paragraph(*v4, lines);
      } else if (auto v5 = labelled(s, {"Counties:", "County:"})) {
        wd_.counties = paragraph(*v5, lines);
        scopeFrom = lines;
      }
    }
    if (scopeFrom) wd_.scope = scope(*scopeFrom);
    if (!table) return Lines(text_);
    lines.next();
    while (auto line = lines.peek()) {
      std::string_view s = trimmed(*line);
      std::size_t k = 0;
      while (k < s.size() && isDigit(s[k])) ++k;
      if (k == 0 || k > 4 || k >= s.size() || !isBlank(s[k])) break;
      std::string_view date = ltrim(s.substr(k));
      if (!isDate(date)) break;
      wd_.modification = std::string(s.substr(0, k));
      wd_.modificationDate = std::string(date);
      lines.next();
    }
    return lines;
  }

  // A labelled value that runs on to the next blank line.
  static std::string paragraph(std::string first, Lines& lines) {
    std::string text;
    addWords(text, first);
    while (auto line = lines.peek()) {
      std::string_view t = trimmed(*line);
      if (t.empty() || t.find(':') != std::string_view::npos) break;
      addWords(text, t);
      lines.next();
    }
    return text;
  }

  // The scope sentence: the next paragraph, up to a blank line or the
  // Executive Order note.
  static std::string scope(Lines lines) {
    auto line = lines.next();
    while (line && trimmed(*line).empty()) line = lines.next();
    std::string text;
    for (; line; line = lines.next()) {
      std::string_view t = trimmed(*line);
      if (t.empty() || t.starts_with("Note:") || t.starts_with("Modification Number") || idLine(*line)) break;
      addWords(text, t);
    }
    return text;
  }

  // Lists a line not read. A text of little else is no WD: a bound keeps
  // the list from outgrowing the text many times over.
  void unread(std::string message) {
    if (wd_.unread.size() >= kMaxUnreadLines) {
      stop_ = "wage determination text: more than " + std::to_string(kMaxUnreadLines) + " lines not read as rates";
      return;
    }
    wd_.unread.push_back(std::move(message));
  }

  void rateSectionLine(std::string_view line, std::size_t no) {
    if (auto id = idLine(line)) {
      closeBlock();
      closeLoose();
      inBlock_ = true;
      block_ = *id;
      blockFirstRow_ = wd_.rows.size();
      return;
    }
    if (!inBlock_) {
      loose(line, no);
      return;
    }
    if (isRule(line, '-')) {
      closeBlock();
      return;
    }
    if (inFootnote_) {
      footnoteLine(line);
      return;
    }
    std::string_view t = trimmed(line);
    if (t.empty() || isColumnHeader(line)) return;
    if (isFootnoteLabel(line)) {
      inFootnote_ = true;
      // "FOOTNOTE:" or "FOOTNOTES: a. ..." (the text may start on the label line)
      std::size_t colon = t.find(':');
      if (colon != std::string_view::npos) footnoteLine(t.substr(colon + 1));
      return;
    }
    if (line.find('$') != std::string_view::npos) {
      auto r = rateLine(line);
      if (!r) {
        unread("line " + std::to_string(no) + ": " + cut(t, kMaxFootnoteChars));
        dropPending();
        return;
      }
      emit(*r, no);
      return;
    }
    // A rate-less text line: part of a name to come (or of a heading).
    bool indented = indentOf(line) >= 2;
    if (pending_.empty()) {
      pendingFirst_ = no;
      pendingIndented_ = indented;
    }
    // A line at the margin ends the heading of the indented rows above it.
    if (!indented) {
      heading_.clear();
      pendingIndented_ = false;
    }
    addWords(pending_, t);
    pendingLast_ = no;
  }

  void emit(const RateLine& r, std::size_t no) {
    // The name's first line, for the message when it is too long.
    std::size_t first = pending_.empty() ? no : pendingFirst_;
    std::string name;
    if (r.indented) {
      if (heading_.empty() || (!pending_.empty() && !pendingIndented_)) {
        // The pending text heads this row and the indented rows after it.
        heading_ = std::exchange(pending_, {});
        headingFirst_ = pendingFirst_;
        headingLast_ = pendingLast_;
        first = no;
        if (longerThan(heading_, kMaxClassificationChars))
          unread(lineRef(headingFirst_, headingLast_) + ": heading longer than " +
                 std::to_string(kMaxClassificationChars) + " characters, not read: " +
                 cut(heading_, kMaxClassificationChars));
      }
      std::string subName = std::exchange(pending_, {});
      addWords(subName, r.name);
      if (longerThan(heading_, kMaxClassificationChars)) {
        unread(lineRef(first, no) + ": rate under the heading of " + lineRef(headingFirst_, headingLast_) +
               ", not read" + (subName.empty() ? "" : ": " + cut(subName, kMaxClassificationChars)));
        pendingIndented_ = false;
        return;
      }
      if (!heading_.empty()) first = headingFirst_;
      if (heading_.empty()) {
        name = std::move(subName);
      } else if (subName.empty()) {
        name = heading_;
      } else {
        name = heading_ + (heading_.ends_with(':') ? " " : ": ") + subName;
      }
    } else {
      heading_.clear();
      name = std::exchange(pending_, {});
      addWords(name, r.name);
    }
    pending_.clear();
    pendingIndented_ = false;
    if (name.empty()) {
      unread("line " + std::to_string(no) + ": a rate without a classification name");
      return;
    }
    // A worker's classification holds no more: a longer name could never be matched.
    if (longerThan(name, kMaxClassificationChars)) {
      unread(lineRef(first, no) + ": classification longer than " + std::to_string(kMaxClassificationChars) +
             " characters, not read: " + cut(name, kMaxClassificationChars));
      return;
    }
    if (wd_.rows.size() >= kMaxRateRows) {
      stop_ = "wage rates: at most " + std::to_string(kMaxRateRows) + " rows";
      return;
    }
    WdRow row;
    row.classification = std::move(name);
    row.basic = r.basic;
    row.fringe = r.fringe;
    row.fringeText = r.fringeText;
    row.rateId = block_.id;
    row.rateDate = block_.date;
    row.mark = block_.mark;
    row.belowMinimum = r.belowMinimum;
    row.line = static_cast<int>(no);
    wd_.rows.push_back(std::move(row));
  }

  void footnoteLine(std::string_view text) {
    std::string_view t = trimmed(text);
    if (t.empty()) return;
    // A lettered item ("a.", "b)") starts a new line of the footnote.
    bool item = t.size() >= 2 && ((t[0] >= 'a' && t[0] <= 'z') || (t[0] >= 'A' && t[0] <= 'Z')) &&
                (t[1] == '.' || t[1] == ')');
    if (!footnote_.empty()) footnote_ += item ? "\n" : " ";
    footnote_ += t;
  }

  void dropPending() {
    pending_.clear();
    pendingIndented_ = false;
  }

  void closeBlock() {
    if (!inBlock_) return;
    // Text after the last row is the block's note: kept with its rows and
    // reported, never silently dropped.
    if (!pending_.empty()) {
      unread(lineRef(pendingFirst_, pendingLast_) + ": text after the last rate of " + block_.id +
             ", kept as its footnote: " + cut(pending_, kMaxFootnoteChars));
      footnote_ = footnote_.empty() ? pending_ : footnote_ + "\n" + pending_;
    }
    if (wd_.rows.size() == blockFirstRow_) unread("block " + block_.id + ": no rate rows");
    // Held once, however many rows of the block carry it.
    const SharedText footnote(cut(footnote_, kMaxFootnoteChars));
    for (std::size_t k = blockFirstRow_; k < wd_.rows.size(); ++k) wd_.rows[k].footnote = footnote;
    inBlock_ = false;
    inFootnote_ = false;
    footnote_.clear();
    heading_.clear();
    dropPending();
  }

  // Text between blocks: the welders note is kept as a note; anything else is reported.
  void loose(std::string_view line, std::size_t no) {
    std::string_view t = trimmed(line);
    if (t.empty() || isRule(line, '-')) {
      closeLoose();
      return;
    }
    if (loose_.empty()) looseFirst_ = no;
    addWords(loose_, t);
    looseLast_ = no;
  }
  void closeLoose() {
    if (loose_.empty()) return;
    if (startsWithUpper(loose_, "WELDERS"))
      wd_.notes.push_back(std::move(loose_));
    else
      unread(lineRef(looseFirst_, looseLast_) + ": " + cut(loose_, kMaxFootnoteChars));
    loose_.clear();
  }

  std::string_view text_;
  WdText wd_;
  std::string stop_;
  bool inBlock_ = false;
  bool inFootnote_ = false;
  IdLine block_;
  std::size_t blockFirstRow_ = 0;
  std::string footnote_;
  // Rate-less lines read so far, joined: the start of a name or a heading.
  std::string pending_;
  bool pendingIndented_ = false;
  std::size_t pendingFirst_ = 0, pendingLast_ = 0;
  std::string heading_;
  std::size_t headingFirst_ = 0, headingLast_ = 0;
  std::string loose_;
  std::size_t looseFirst_ = 0, looseLast_ = 0;
};

}  // namespace

bool looksLikeWdText(std::string_view bytes) {
  // The first 4096 bytes of the text as parseWdText reads it (of UTF-16,
  // twice as many bytes hold as much text).
  const std::string text = utf8::decodeText(bytes.substr(0, 8192)).text;
  return std::string_view(text).substr(0, 4096).find("General Decision Number") != std::string_view::npos;
}

Result<WdText> parseWdText(std::string_view bytes) {
  if (bytes.size() > kMaxWdBytes) return err("wage determination text exceeds safe size");
  const std::string text = unquote(utf8::decodeText(bytes).text);
  Reader reader(text);
  if (std::string stop = reader.read(); !stop.empty()) return err(std::move(stop));
  WdText wd = reader.take();
  if (wd.rows.empty()) return err("no wage determination rate rows found");
  return wd;
}

}  // namespace ww
