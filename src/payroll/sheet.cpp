/*
 * Turns sheets of cells into CSV text that a spreadsheet will not run as formulas, and undoes that
 * protection for text read back in. Protecting and unprotecting rest on the same test for
 * apostrophes before a formula start, so a change to one side must be matched on the other.
 */
#include "payroll/sheet.h"

namespace ww {

namespace {

bool formulaStart(char c) { return c == '=' || c == '+' || c == '-' || c == '@'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// One or more apostrophes, then a formula start.
bool looksProtected(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == '\'') ++i;
  return i > 0 && i < s.size() && formulaStart(s[i]);
}

void appendField(std::string& out, std::string_view field) {
  const bool quote = field.find_first_of(",\"\r\n") != std::string_view::npos ||
                     (!field.empty() && (field.front() == ' ' || field.back() == ' '));
  if (!quote) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

bool plainNumber(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  const std::size_t intStart = i;
  while (i < s.size() && isDigit(s[i])) ++i;
  if (i == intStart) return false;
  if (i == s.size()) return true;
  if (s[i] != '.') return false;
  const std::size_t fracStart = ++i;
  while (i < s.size() && isDigit(s[i])) ++i;
  // At least one digit must follow the point, so "5." is refused.
  return i > fracStart && i == s.size();
}

std::string protectedCell(std::string_view s) {
  // Tested first because "-20.00" also begins with a formula start and would otherwise gain an
  // apostrophe.
  if (plainNumber(s)) return std::string(s);
  // "=x" becomes "'=x" and "'=x" becomes "''=x", so dropping one apostrophe restores either.
  if ((!s.empty() && formulaStart(s.front())) || looksProtected(s)) return "'" + std::string(s);
  return std::string(s);
}

std::string unprotectedCell(std::string_view s) {
  if (looksProtected(s)) s.remove_prefix(1);
  return std::string(s);
}

std::string sheetCSV(const std::vector<Sheet>& sheets) {
  std::string out = "\xEF\xBB\xBF";
  bool first = true;
  for (const Sheet& sheet : sheets) {
    if (!first) out += "\r\n";
    first = false;
    for (const SheetRow& row : sheet.rows) {
      for (std::size_t c = 0; c < row.size(); ++c) {
        if (c) out += ',';
        const SheetCell& cell = row[c];
        // Cells marked as numbers skip the protection, but are still quoted where needed.
        appendField(out, cell.number ? cell.text : protectedCell(cell.text));
      }
      out += "\r\n";
    }
  }
  return out;
}

}  // namespace ww
