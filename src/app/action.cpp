/*
 * Finds and changes record groups in the store's data, and turns results into Outcome values for
 * success, refusal or failure. A change can be framed by snapshotGroup before it and restoreGroup
 * as the undo given to saveOrUndo, which passes its save result through reloadWhenChanged.
 */
#include "app/action.h"

#include "payroll/week.h"

namespace ww {

// A missing key reads as an empty string, the same as a field left empty.
std::string formValue(const FormValues& values, std::string_view key) {
  auto it = values.find(key);
  return it == values.end() ? std::string() : trim(it->second);
}

Outcome succeeded(int index, std::string message) {
  Outcome o;
  o.ok = true;
  o.index = index;
  o.message = std::move(message);
  return o;
}

Outcome refusedWith(std::string_view message) {
  Outcome o;
  o.message = std::string(message);
  return o;
}

Outcome failedWith(Error error) {
  Outcome o;
  o.reloaded = error.recordsChanged;
  o.failure = std::move(error);
  return o;
}

// Not a pure lookup: a missing key is added, and a value that isn't an array is replaced by an
// empty list.
List& groupList(Store& store, std::string_view key) {
  Value& v = store.Data[key];
  if (!v.is_array()) v = List();
  return v.get_array();
}

namespace {
// Gives null for a missing key, a non-array group, an index outside 0 to size - 1, or an element
// that isn't an object.
template <class S>
auto* recordIn(S& store, std::string_view key, int index) {
  using R = std::conditional_t<std::is_const_v<S>, const Record, Record>;
  R* none = nullptr;
  auto* v = store.Data.if_contains(key);
  if (!v || !v->is_array() || index < 0) return none;
  auto& list = v->get_array();
  if (static_cast<std::size_t>(index) >= list.size()) return none;
  return static_cast<R*>(list[static_cast<std::size_t>(index)].if_object());
}
}  // namespace

Record* recordAt(Store& store, std::string_view key, int index) {
  return recordIn(store, key, index);
}
const Record* recordAt(const Store& store, std::string_view key, int index) {
  return recordIn(store, key, index);
}

// An empty value records that the key was absent, so restoring erases the key instead of leaving a
// null.
GroupSnapshot snapshotGroup(const Store& store, std::string_view key) {
  GroupSnapshot s{std::string(key), std::nullopt};
  if (const Value* v = store.Data.if_contains(key)) s.value = *v;
  return s;
}

void restoreGroup(Store& store, GroupSnapshot snapshot) {
  if (snapshot.value)
    store.Data[snapshot.key] = std::move(*snapshot.value);
  else
    store.Data.erase(snapshot.key);
}

Status saveOrUndo(Store& store, const std::function<void(Store&)>& undo, bool clean) {
  Status saved = clean ? saveData(store) : store.save();
  // Undo comes before any reload; run afterwards, it could put old data over the records just
  // read.
  if (!saved) undo(store);
  return reloadWhenChanged(store, std::move(saved));
}

Status reloadWhenChanged(Store& store, Status saved) {
  if (saved || !saved.error().recordsChanged) return saved;
  if (auto r = store.reload(); !r)
    return err("The records were changed by another Wagewright window or command since you "
               "opened them, and cannot be read now: " + r.error().message);
  // The save error is returned even after a good reload, because the change still wasn't saved.
  return saved;
}

}  // namespace ww
