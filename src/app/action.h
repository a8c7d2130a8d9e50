// What every editing action shares: the values read from a form, what the
// action gives back to the screen (or command) that started it, and the
// save that puts the records back as they were when it fails, so memory and
// records.json never disagree.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/record.h"
#include "store/store.h"

namespace ww {

// Control key -> text as read from the form (trimmed again by the actions).
using FormValues = std::map<std::string, std::string, std::less<>>;

// The trimmed value under key; empty when the form has no such key.
std::string formValue(const FormValues& values, std::string_view key);

// A (key, label) pair of a form.
struct FormField {
  std::string_view key;
  std::string_view label;
};

// What an action gives back.
//   ok: the change is saved; `index` is the record it created or saved and
//       `message` an optional confirmation.
//   not ok: `message` is a plain notice (nothing changed) or `failure` the
//       error for the failure box (nothing changed either).
//   reloaded: the records were read again because another process changed
//       records.json: a save refused (failure->recordsChanged), or an action
//       that went on with the records read (its `message` says so, beside
//       any failure of its own); the store's data is now the file's, so
//       indexes held from before point at other records.
struct Outcome {
  bool ok = false;
  std::string message;
  std::optional<Error> failure;
  int index = -1;
  bool reloaded = false;
};

Outcome succeeded(int index, std::string message = {});
Outcome refusedWith(std::string_view message);
Outcome failedWith(Error error);

// The list under key in the store's data; a missing or non-list value is
// replaced by an empty list first.
List& groupList(Store& store, std::string_view key);
// The record at index of the list under key, or nullptr.
Record* recordAt(Store& store, std::string_view key, int index);
const Record* recordAt(const Store& store, std::string_view key, int index);

// The whole value under a top-level key, to put back when a save fails.
struct GroupSnapshot {
  std::string key;
  std::optional<Value> value;  // nullopt: the key was absent
};
GroupSnapshot snapshotGroup(const Store& store, std::string_view key);
void restoreGroup(Store& store, GroupSnapshot snapshot);

// saveData (clean = true) or the store's plain save. When it fails, `undo`
// runs on the store (whose data may by then be the cleaned tree: the same
// groups in the same order) and the error is given, after
// reloadWhenChanged.
Status saveOrUndo(Store& store, const std::function<void(Store&)>& undo, bool clean = true);

// When `saved` is a save refused because records.json was changed by another
// process, reads the records again so that memory equals the file, and gives
// the refusal back. When the file cannot be read now, the data stays and
// the error says so (no longer marked recordsChanged). Any other status is
// given back as it is.
Status reloadWhenChanged(Store& store, Status saved);

}  // namespace ww
