// What the editing screens share: reading a form back and showing what an
// action gave.
#include <algorithm>

#include "desktop/shell.h"

namespace ww::desktop {

FormValues readForm(std::span<const FormField> fields) {
  FormValues values;
  // A key with no box on the page is left out, so an action never mistakes
  // a missing box for one the user emptied.
  const App& a = app();
  for (const FormField& f : fields) {
    if (ctlOf(f.key) == 0) continue;
    std::string value = getField(f.key);
    // A drop-down of fixed texts gives the text of its row.
    if (auto rows = a.choiceRows.find(f.key); rows != a.choiceRows.end()) {
      const int row = sel(ctlOf(f.key), "combo");
      value = row >= 0 && static_cast<std::size_t>(row) < rows->second.size() ? rows->second[static_cast<std::size_t>(row)]
                                                                                : std::string();
    }
    values[std::string(f.key)] = std::move(value);
  }
  return values;
}

bool showOutcome(const Outcome& outcome) {
  if (outcome.reloaded) {
    const bool refused = outcome.failure && outcome.failure->recordsChanged;
    showReloaded(refused ? outcome.failure->message : outcome.message);
    if (!refused) fail(outcome.failure);
    return outcome.ok;
  }
  if (!outcome.message.empty()) popup(outcome.message);
  fail(outcome.failure);
  return outcome.ok;
}

void showFailure(const Error& error) {
  if (error.recordsChanged) showReloaded(error.message);
  else fail(error);
}

void showReloaded(std::string_view message) {
  // The indexes and new modes held from before point into records that
  // another process has replaced.
  App& a = app();
  a.projSelection = a.empSelection = a.weekSelection = a.entrySelection = a.rateSelection = a.ratioSelection = -1;
  a.projectNew = a.employeeNew = a.weekNew = false;
  render();
  // A whole sentence for the user, so without the failure box's prefix.
  popup(message);
}

int currentWeekIndex() {
  const App& a = app();
  return a.weekNew ? -1 : a.weekSelection;
}

}  // namespace ww::desktop

namespace ww::desktop {

void deleteAndShow(const PageDelete& action, int index, const std::function<void(int row)>& select) {
  App& a = app();
  const DeleteQuestion q = action.question(*a.appStore, index);
  if (!q.refusal.empty()) {
    popup(q.refusal);
    return;
  }
  if (a.ui->messageBox(a.hWindow, q.question, action.caption, MB_YESNO_DESTROYS) != IDYES) return;
  const Outcome o = action.remove(*a.appStore, index);
  if (!o.ok) {
    showOutcome(o);
    return;
  }
  const std::size_t left = action.records().size();
  select(left == 0 ? -1 : std::min(index, static_cast<int>(left) - 1));
  render();
  popup(o.message);
}

}  // namespace ww::desktop
