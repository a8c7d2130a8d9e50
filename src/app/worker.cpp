/*
 * Supplies the worker page's field lists and captions, and saves worker rows and the week's
 * certifying official. A save of worker details runs through workerRowWith, which merges the
 * form's values into a copy of the stored row and checks it; only a row that passes replaces the
 * stored one. Both saves change the store in memory first and hand saveOrUndo a lambda that
 * restores the old values.
 */
#include "app/worker.h"

#include "app/weeks.h"
#include "core/date.h"
#include "payroll/entry.h"

namespace ww {

namespace {

// workerFieldCaption relies on the shape of these pairs: a seven-character key with the day digit
// at index 3, and a label starting "Day N " with the same digit.
constexpr std::array<FormField, 14> hoursTab = {{
    {"day1_st", "Day 1 straight-time hours"}, {"day1_ot", "Day 1 overtime hours"},
    {"day2_st", "Day 2 straight-time hours"}, {"day2_ot", "Day 2 overtime hours"},
    {"day3_st", "Day 3 straight-time hours"}, {"day3_ot", "Day 3 overtime hours"},
    {"day4_st", "Day 4 straight-time hours"}, {"day4_ot", "Day 4 overtime hours"},
    {"day5_st", "Day 5 straight-time hours"}, {"day5_ot", "Day 5 overtime hours"},
    {"day6_st", "Day 6 straight-time hours"}, {"day6_ot", "Day 6 overtime hours"},
    {"day7_st", "Day 7 straight-time hours"}, {"day7_ot", "Day 7 overtime hours"},
}};

constexpr std::array<FormField, 14> payTab = {{
    {"first_name", "First name *"},
    {"last_name", "Last name *"},
    {"middle_initial", "Middle initial"},
    {"worker_id", "Short worker ID / last 4"},
    {"status", "Journeyworker J / Apprentice RA"},
    {"classification", "Work classification *"},
    {"apprentice_level", "Apprentice progression level"},
    {"st_rate", "Straight-time hourly wage"},
    {"ot_rate", "Overtime hourly wage"},
    {"gross_all", "Actual gross pay - ALL work"},
    {"tax_withheld", "Federal/state/local tax withheld"},
    {"fica", "FICA deductions"},
    {"other_deductions", "Other deductions"},
    {"other_description", "Other deduction explanation"},
}};

constexpr std::array<FormField, 10> fringeTab = {{
    {"required_basic_rate", "Prevailing basic wage / hr (WD)"},
    {"required_fringe_rate", "Prevailing fringe / hr (WD)"},
    {"fringe_credit_rate", "Fringe benefit credit / hour"},
    {"cash_fringe_rate", "Cash fringe / hour"},
    {"fringe_plan_name", "Fringe plan name"},
    {"fringe_plan_type", "Fringe plan type"},
    {"fringe_plan_number", "Fringe plan number"},
    {"fringe_plan_funded", "Funded / unfunded"},
    {"apprentice_program", "Registered apprentice program"},
    {"apprentice_agency", "Apprenticeship agency OA / SAA"},
}};

}  // namespace

// An unknown tab name gets the fringe fields, not an empty list. The spans point at constant
// arrays that last as long as the program.
std::span<const FormField> workerTabFields(std::string_view tab) {
  if (tab == "hours") return hoursTab;
  if (tab == "pay") return payTab;
  return fringeTab;
}

// Gives 14 + 14 + 10 = 38 fields, in tab order.
std::vector<FormField> allWorkerFields() {
  std::vector<FormField> all;
  for (std::string_view tab : {"hours", "pay", "fringe"})
    for (const FormField& f : workerTabFields(tab)) all.push_back(f);
  return all;
}

std::string workerFieldCaption(const FormField& field, std::string_view ending) {
  const std::string_view key = field.key, label = field.label;
  // The length test comes first, so key[3] is read only when it exists. For "day5_st" the digit 5
  // must also stand at index 4 of the label.
  const bool dayHours = key.size() == 7 && key.starts_with("day") && key[3] >= '1' && key[3] <= '7' &&
                        label.starts_with("Day ") && label.size() > 5 && label[4] == key[3];
  if (!dayHours || !parseDate(ending)) return std::string(label);
  // Splits "Day 5 straight-time hours" after its fifth character and puts the day's heading in
  // brackets between "Day 5" and " straight-time hours".
  return std::string(label.substr(0, 5)) + " (" + weekDayHeading(ending, key[3] - '0') + ")" +
         std::string(label.substr(5));
}

std::string workerLine(const Value& week, const Value& entry) {
  return get(entry, "first_name") + " " + get(entry, "last_name") + "  |  " +
         get(entry, "classification") + "  |  Week ending " + get(week, "ending");
}

// Keys absent from the values keep their stored text, and a stored value that is not a record
// starts as an empty one. The result of calculateEntry serves only as a check: the row returned
// holds the entered texts, not the calculated figures.
Result<Record> workerRowWith(const Value& stored, const FormValues& values) {
  Record changed;
  if (const Record* r = stored.if_object()) changed = *r;
  for (const auto& [key, text] : values) changed[key] = trim(text);
  if (auto c = calculateEntry(changed); !c) return std::unexpected(c.error());
  return changed;
}

Outcome saveWorkerDetails(Store& store, int week, int entry, const FormValues& values, bool quiet) {
  Record* w = recordAt(store, "weeks", week);
  // A missing week counts as one without entries, so the check below refuses it and w can be used
  // afterwards.
  const List& entries = w ? listOf(*w, "entries") : listOf(Record(), "entries");
  if (entry < 0 || static_cast<std::size_t>(entry) >= entries.size())
    return refusedWith("Select a worker first.");

  const std::size_t row = static_cast<std::size_t>(entry);
  // Works on a copy, so a row that fails the check leaves the stored one as it was.
  Result<Record> checked = workerRowWith(entries[row], values);
  if (!checked) return failedWith(checked.error());
  Record changed = std::move(*checked);

  Value previous = std::move((*w)["entries"].get_array()[row]);
  (*w)["entries"].get_array()[row] = std::move(changed);
  // Looks up the week and its row afresh and tests each step, since the undo works on the store it
  // is given, not on the pointer held above.
  auto saved = saveOrUndo(store, [&](Store& s) {
    if (Record* again = recordAt(s, "weeks", week))
      if (Value* ev = again->if_contains("entries"); ev && ev->is_array() && row < ev->get_array().size())
        ev->get_array()[row] = std::move(previous);
  });
  if (!saved) return failedWith(saved.error());
  return succeeded(entry, quiet ? std::string() : std::string(kWorkerSaved));
}

Outcome saveWeekContact(Store& store, int week, const FormValues& values) {
  Record* w = savedWeek(store, week);
  if (!w) return Outcome{};
  // Holds only the keys the week already had, so the undo can tell a missing key, which it erases,
  // from one stored as empty text, which it puts back.
  Record previous;
  for (const FormField& f : contactFields) {
    if (const Value* v = w->if_contains(f.key)) previous[f.key] = *v;
    (*w)[f.key] = formValue(values, f.key);
  }
  auto saved = saveOrUndo(store, [&](Store& s) {
    Record* again = recordAt(s, "weeks", week);
    if (!again) return;
    for (const FormField& f : contactFields) {
      if (const Value* v = previous.if_contains(f.key))
        (*again)[f.key] = *v;
      else
        again->erase(f.key);
    }
  });
  if (!saved) return failedWith(saved.error());
  return succeeded(week);
}

}  // namespace ww
