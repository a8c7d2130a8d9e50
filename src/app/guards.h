// The questions that keep typed values and stored records from being lost
// unasked: what counts as a change of a form, the "Save changes to ...?"
// question of leaving one, the form's "Editing:" line, and the choice
// between replacing a record whose name was typed over and saving a new one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/action.h"

namespace ww {

// True when a box holds other text than the form showed: compared trimmed,
// as the saves read them. A key one side lacks counts as an empty box.
bool formChanged(const FormValues& shown, const FormValues& now);

// The question of leaving a form with a change: "Save changes to <what>?"
// and what each answer does. `what` names the record ("Harbor Pump
// Station", "the new project").
std::string saveChangesQuestion(std::string_view what);
inline constexpr std::string_view kSaveChangesCaption = "Unsaved Changes";

// The kinds of record a form edits, with the words that name them.
enum class FormKind { Project, Employee, Rate, Week, Official, Worker };

// The record's name as the form's line and questions give it: a project's
// name, an employee's first and last name, a rate's classification, "the
// week ending 2026-12-18"; empty when the values have none (for an
// employee: lack either part).
std::string recordName(FormKind kind, const FormValues& values);
// What the form says it edits, above its boxes: "New project" when it
// makes a new record, else "Editing: Harbor Pump Station".
std::string editingLine(FormKind kind, bool isNew, std::string_view name);
// The record as "Save changes to ...?" names it: "the new project"
// (employee, wage rate, week) for a new one, else its name, or "this
// certifying official" (worker, ...) when it has none.
std::string changesSubject(FormKind kind, bool isNew, std::string_view name);

// A save over a stored record whose name the form changed asks first.
struct ReplaceQuestion {
  std::string text;  // "Replace Marco Ruiz with Tyler Benally? ..."
};
// The question, or nullopt when the save simply saves: a new record, or the
// name unchanged (or emptied, which the save refuses in its own words).
std::optional<ReplaceQuestion> replaceQuestion(FormKind kind, const FormValues& stored,
                                               const FormValues& typed);
inline constexpr std::string_view kReplaceCaption = "Replace or Save as New";
// The answers: Yes replaces the stored record, No saves a new one, Cancel
// saves nothing.
enum class ReplaceChoice { Replace, SaveNew, Cancel };
// The index the save writes to for the answer: `index` for Replace, -1 (a
// new record) for SaveNew; nullopt for Cancel.
std::optional<int> replaceTarget(ReplaceChoice choice, int index);

// Remove Worker's question, naming the row and its hours ("Remove Marco
// Ruiz (Carpenter, 40 hours) from this week? ..."); empty when the week or
// the row does not exist (the removal then says why).
std::string removeWorkerQuestion(const Store& store, int week, int entry);
inline constexpr std::string_view kRemoveWorkerCaption = "Remove Worker";

// The lines a message box shows at most: with wrapped lines it stays within
// a 768-pixel screen's work area.
inline constexpr int kMessageBoxLines = 20;
// A list of lines for a message box kept to `maxLines`: the lines past it
// are replaced by "and N more; see <file>".
std::string capLines(std::string_view text, int maxLines, std::string_view file);

}  // namespace ww
