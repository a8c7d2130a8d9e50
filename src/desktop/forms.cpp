// What the editing screens share: reading a form back and showing what an
// action gave.
#include "desktop/shell.h"

namespace ww::desktop {

FormValues readForm(std::span<const FormField> fields) {
  FormValues values;
  // A key with no box on the page is left out, so an action never mistakes
  // a missing box for one the user emptied.
  for (const FormField& f : fields)
    if (ctlOf(f.key) != 0) values[std::string(f.key)] = getField(f.key);
  return values;
}

bool showOutcome(const Outcome& outcome) {
  if (!outcome.message.empty()) popup(outcome.message);
  fail(outcome.failure);
  return outcome.ok;
}

int currentWeekIndex() {
  const App& a = app();
  return a.weekNew ? -1 : a.weekSelection;
}

}  // namespace ww::desktop
