/*
 * Picks the stored weeks that a week is reviewed against: its project's other weeks, and other
 * projects' weeks that have the same ending and at least one entry. One walk over the store sorts
 * them, then the other projects' weeks are tied to their project records. The scope holds pointers
 * into the caller's lists, which must outlive it unchanged.
 */
#include "payroll/review_scope.h"

#include <optional>
#include <string_view>
#include <unordered_map>

#include "core/date.h"

namespace ww {

ReviewScope reviewScope(const List& weeks, const List* projects, const Value& week) {
  ReviewScope scope;
  const std::string project = get(week, "project_id");
  if (project.empty()) return scope;
  const std::string id = get(week, "id");
  const std::string ending = get(week, "ending");
  const bool byEnding = projects && parseDate(ending);
  // Text keys read in place: this walk passes every week of the store.
  auto text = [](const Record& r, std::string_view key) -> std::optional<std::string_view> {
    const Value* v = r.if_contains(key);
    if (!v || !v->is_string()) return std::nullopt;
    return std::string_view(v->get_string());
  };
  // Recognises a stored copy of the week by its id; a week without one matches none.
  auto isWeek = [&](const Record& r) {
    if (id.empty()) return false;
    auto own = text(r, "id");
    return own ? *own == id : get(r, "id") == id;
  };
  for (const Value& w : weeks) {
    if (&w == &week || !w.is_object()) continue;
    const Record& r = w.get_object();
    // project_id and ending in one pass over the week's few keys.
    const Value* p = nullptr;
    const Value* e = nullptr;
    for (const auto& kv : r) {
      const std::string_view k = kv.key();
      if (k.size() == 10 && k == "project_id") p = &kv.value();
      else if (k.size() == 6 && k == "ending") e = &kv.value();
    }
    if (!p) continue;
    const bool own = p->is_string() ? std::string_view(p->get_string()) == project : S(*p) == project;
    if (own) {
      if (!isWeek(r)) scope.projectWeeks.push_back(&w);
      continue;
    }
    if (!byEnding || !e || !e->is_string() || std::string_view(e->get_string()) != ending ||
        listOf(r, "entries").empty() || isWeek(r))
      continue;
    scope.sameEnding.push_back({&w, nullptr});
  }
  // sameEnding is filled only under byEnding, which requires projects, so the pointer is not null
  // below.
  if (scope.sameEnding.empty()) return scope;
  // The projects by id, once for all the weeks found.
  std::unordered_map<std::string, const Value*> byId;
  // The first project with an id wins. A week whose project is not found keeps nullptr, and
  // payrollName then shows the project_id.
  for (const Value& p : *projects)
    if (p.is_object()) byId.try_emplace(get(p, "id"), &p);
  for (OtherProjectWeek& o : scope.sameEnding)
    if (auto it = byId.find(get(*o.week, "project_id")); it != byId.end()) o.project = it->second;
  return scope;
}

ReviewScope reviewScope(const Record& data, const Value& week) {
  return reviewScope(listOf(data, "weeks"), &listOf(data, "projects"), week);
}

}  // namespace ww
