// The one App value and the record access the screens share.
#include "desktop/shell.h"

namespace ww::desktop {

namespace {
App theApp;
}  // namespace

App& app() { return theApp; }

void resetApp(WindowSystem* ui, Store* store) {
  theApp = App{};
  theApp.ui = ui;
  theApp.appStore = store;
}

// The reference points into the store's own data, so it must not be kept once the records are
// replaced.
static const List& storeList(std::string_view key) {
  if (!theApp.appStore) return arr(Value());
  auto* v = theApp.appStore->Data.if_contains(key);
  return v ? arr(*v) : arr(Value());
}

const List& allProjects() { return storeList("projects"); }
const List& allEmployees() { return storeList("employees"); }
const List& allWeeks() { return storeList("weeks"); }

// Returns a copy; an index outside the list, such as -1 for no selection, gives an empty record.
Record existing(const List& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return {};
  const Value& v = list[static_cast<std::size_t>(index)];
  return v.is_object() ? v.get_object() : Record{};
}

// A new week counts as empty even while weekSelection still names another.
Record currentWeek() {
  if (theApp.weekNew) return {};
  return existing(allWeeks(), theApp.weekSelection);
}

// On the Reports page the selection counts even while weekNew is set.
Record selectedReportWeek() {
  if (theApp.currentPage == "reports") return existing(allWeeks(), theApp.weekSelection);
  return currentWeek();
}

}  // namespace ww::desktop
