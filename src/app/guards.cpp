/*
 * Builds the texts that ask before typed values or stored records are lost, and turns an answer
 * into the index a save writes to. Form values are read trimmed, and a missing key reads as an
 * empty box. The name made from a form's values decides whether a save has to ask about replacing.
 * Nothing here changes the store or shows a window; the caller asks the question and acts on the
 * answer.
 */
#include "app/guards.h"

#include <string>

#include "core/date.h"
#include "payroll/entry.h"

namespace ww {

namespace {

std::string valueOf(const FormValues& values, std::string_view key) {
  auto it = values.find(key);
  return it == values.end() ? std::string() : trim(it->second);
}

// The switch has no default; the word after it serves a value outside the named kinds.
std::string_view noun(FormKind kind) {
  switch (kind) {
    case FormKind::Project: return "project";
    case FormKind::Employee: return "employee";
    case FormKind::Rate: return "wage rate";
    case FormKind::Week: return "week";
    case FormKind::Official: return "certifying official";
    case FormKind::Worker: return "worker";
  }
  return "record";
}

}  // namespace

// Two passes are needed: the first finds boxes whose text differs or that are new with text, the
// second finds keys that were shown with text and are now gone. A blank box on one side and no key
// on the other is no change.
bool formChanged(const FormValues& shown, const FormValues& now) {
  for (const auto& [key, text] : now)
    if (trim(text) != valueOf(shown, key)) return true;
  for (const auto& [key, text] : shown)
    if (!now.contains(key) && !trim(text).empty()) return true;
  return false;
}

std::string saveChangesQuestion(std::string_view what) {
  return "Save changes to " + std::string(what) +
         "?\r\n\r\n"
         "Yes: save them and go on.\r\n"
         "No: go on without saving them.\r\n"
         "Cancel: stay on this page.";
}

std::string recordName(FormKind kind, const FormValues& values) {
  switch (kind) {
    case FormKind::Project: return valueOf(values, "name");
    case FormKind::Employee: {
      const std::string first = valueOf(values, "first_name"), last = valueOf(values, "last_name");
      // Both are required: a form without one has no name to replace with.
      return first.empty() || last.empty() ? std::string() : first + " " + last;
    }
    case FormKind::Rate: return valueOf(values, "rate_classification");
    case FormKind::Week: {
      // As the save stores it: 10/23/26 typed over 2026-10-23 is the same week.
      const std::string ending = storedDate(valueOf(values, "ending"));
      return ending.empty() ? std::string() : "the week ending " + ending;
    }
    // Officials and workers get no name here, so replaceQuestion does not ask for them.
    default: return {};
  }
}

// An empty name gives the "New" line even for a stored record, unlike changesSubject, which then
// says "this project".
std::string editingLine(FormKind kind, bool isNew, std::string_view name) {
  if (isNew || name.empty()) return "New " + std::string(noun(kind));
  return "Editing: " + std::string(name);
}

std::string changesSubject(FormKind kind, bool isNew, std::string_view name) {
  if (isNew) return "the new " + std::string(noun(kind));
  return name.empty() ? "this " + std::string(noun(kind)) : std::string(name);
}

std::optional<ReplaceQuestion> replaceQuestion(FormKind kind, const FormValues& stored, const FormValues& typed) {
  const std::string before = recordName(kind, stored), after = recordName(kind, typed);
  // The names are compared exactly after trimming, so a change of capitals alone asks too.
  if (before.empty() || after.empty() || before == after) return std::nullopt;
  return ReplaceQuestion{"Replace " + before + " with " + after + "?\r\n\r\nYes replaces " + before + ", No saves " +
                         after + " as a new " + std::string(noun(kind)) + ", Cancel goes back."};
}

// Cancel has to stay apart from -1, since -1 tells the save to add a record.
std::optional<int> replaceTarget(ReplaceChoice choice, int index) {
  switch (choice) {
    case ReplaceChoice::Replace: return index;
    case ReplaceChoice::SaveNew: return -1;
    case ReplaceChoice::Cancel: break;
  }
  return std::nullopt;
}

std::string removeWorkerQuestion(const Store& store, int week, int entry) {
  const Record* w = recordAt(store, "weeks", week);
  if (!w) return {};
  const List& entries = listOf(*w, "entries");
  // The bounds are tested before the element is read, and a row that is not an object gives no
  // question.
  if (entry < 0 || static_cast<std::size_t>(entry) >= entries.size() || !entries[static_cast<std::size_t>(entry)].is_object()) return {};
  const Value& row = entries[static_cast<std::size_t>(entry)];
  std::string who = trim(get(row, "first_name") + " " + get(row, "last_name"));
  if (who.empty()) who = "this worker";
  if (std::string c = trim(get(row, "classification")); !c.empty()) who += " (" + c + ")";
  // Hours are calculated from the row, not read from a stored total; when that fails this wording
  // stays and the question can still be asked.
  std::string hours = "hours that cannot be read";
  if (Result<Record> figures = calculateEntry(row.get_object())) hours = get(*figures, "hours") + " hours";
  return "Remove " + who + " with " + hours + " from the week ending " + get(*w, "ending") +
         "?\r\n\r\nThe row's hours, pay and deductions go with it; nothing can undo this.";
}

// With maxLines 2, "a\nb\nc\nd" becomes "a\nb\nand 2 more; see" and the file, so a cut text has
// one line more than maxLines. Text with no line past the limit comes back unchanged.
std::string capLines(std::string_view text, int maxLines, std::string_view file) {
  std::size_t at = 0;
  for (int line = 0; line < maxLines; ++line) {
    at = text.find('\n', at);
    if (at == std::string_view::npos) return std::string(text);
    ++at;
  }
  if (at >= text.size()) return std::string(text);
  int more = 0;
  // A line break that ends the text starts no further line, so it is not counted; the last line is
  // added after the loop.
  for (std::size_t i = at; i < text.size(); ++i)
    if (text[i] == '\n' && i + 1 < text.size()) ++more;
  ++more;
  return std::string(text.substr(0, at)) + "and " + std::to_string(more) + " more; see " + std::string(file);
}

}  // namespace ww
