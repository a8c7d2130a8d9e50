// week and worker: the Weekly Payroll page's saves, Copy Next Week, Delete
// Week, Add and Remove Worker, and the worker detail page's save.
#include <charconv>
#include <climits>
#include <ostream>

#include "app/copy_week.h"
#include "app/crew.h"
#include "app/weeks.h"
#include "app/worker.h"
#include "cli/cli.h"

namespace ww::cli {

namespace {

// The 0-based row of a ROW word: -1 for a number no row can have (so the
// action refuses it as the window would); nullopt when it is no number.
std::optional<int> rowIndex(const std::string& word) {
  // Signs and spaces are refused here, so "-1" and "+3" are usage errors and not rows.
  if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  unsigned long long n = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
  // A run of digits too long for the type sets ec and ends as -1, just as "0" does. The INT_MAX
  // test comes before the cast so that a large number cannot wrap into a real row; "3" gives 2.
  if (ec != std::errc() || n == 0 || n > static_cast<unsigned long long>(INT_MAX)) return -1;
  return static_cast<int>(n) - 1;
}

// The header as the page shows `week` (a stored week, or the new-mode
// defaults), with the boxes typed changed. "final" and "no_work" are the
// Yes/No lists.
WeekForm weekForm(const Value& week, const FormValues& typed, int project) {
  WeekForm form;
  form.values = overlaid(shownValues(week, weekFormKeys()), typed);
  // Each answer leaves form.values and travels as a bool. An untyped key falls back to the mark
  // the week shows; a typed " YES " is true and other text is false, so weekWords has to turn away
  // everything but yes and no beforehand.
  auto yes = [&](std::string_view key) {
    form.values.erase(std::string(key));
    auto f = typed.find(key);
    return f == typed.end() ? markShowsYes(week, key) : lower(trim(f->second)) == "yes";
  };
  form.final = yes("final");
  form.noWork = yes("no_work");
  form.project = project;
  return form;
}

// The callers answer nullopt with a bare kUsage, so a refused Yes/No value is explained in here,
// before the store is opened.
std::optional<FormValues> weekWords(Context& c, std::span<const std::string> words,
                                    const std::string& line) {
  auto typed = formFromWords(c, words, weekFormKeys(), line);
  if (!typed) return std::nullopt;
  // Without this check a slip such as final=yse would be read by weekForm as a no and saved.
  for (std::string_view key : {"final", "no_work"}) {
    auto f = typed->find(key);
    if (f == typed->end()) continue;
    const std::string v = lower(trim(f->second));
    if (v != "yes" && v != "no") {
      c.err << "wagewright-cli: " << key << " is yes or no\n";
      usage(c, line);
      return std::nullopt;
    }
  }
  return typed;
}

// The index is not checked: it has to come from findWeek or from an Outcome that succeeded. The
// reference points into the store's own list, so it should not be kept across a change to that
// list.
const Value& weekAt(const Store& s, std::size_t index) { return listOf(s.Data, "weeks")[index]; }

int weekAdd(Context& c) {
  const std::string line = "week add PROJECT KEY=VALUE...";
  if (c.args.size() < 2) return usage(c, line);
  auto typed = weekWords(c, std::span(c.args).subspan(2), line);
  if (!typed) return kUsage;
  auto s = openStore(c);
  if (!s) return kRefused;
  // The fresh record is a local value that serves as the shown week, so boxes not typed get its
  // defaults. The week is stored by saveWeek, where -1 takes the place of an existing index.
  const Value fresh = newWeekRecord(*s, c.args[1]);
  const int project = indexOfId(*s, "projects", c.args[1]);
  const Outcome o = saveWeek(*s, -1, weekForm(fresh, *typed, project));
  const int status = outcomeStatus(c, o);
  // The outcome's index is read after the status is known to be kOk; on a refusal it need not name
  // a week.
  if (status == kOk) c.out << get(weekAt(*s, static_cast<std::size_t>(o.index)), "id") << "\n";
  return status;
}

int weekSet(Context& c) {
  const std::string line = "week set WEEK KEY=VALUE...";
  if (c.args.size() < 2) return usage(c, line);
  auto typed = weekWords(c, std::span(c.args).subspan(2), line);
  if (!typed) return kUsage;
  auto s = openStore(c);
  if (!s) return kRefused;
  auto idx = findWeek(c, *s, c.args[1]);
  if (!idx) return kRefused;
  const Value& week = weekAt(*s, *idx);
  // The form is complete before saveWeek receives the store, because `week` still refers into it.
  // The project is taken from the week itself, so the command has no PROJECT word.
  const WeekForm form = weekForm(week, *typed, weekFormProject(*s, week));
  return outcomeStatus(c, saveWeek(*s, static_cast<int>(*idx), form));
}

// week copy WEEK and week nowork WEEK: the following week, its id printed.
int weekNext(Context& c, const std::string& line, Outcome (*action)(Store&, int)) {
  // The count is 2 because args[0] still holds the subcommand and args[1] the week.
  if (c.args.size() != 2) return usage(c, line);
  auto s = openStore(c);
  if (!s) return kRefused;
  auto idx = findWeek(c, *s, c.args[1]);
  if (!idx) return kRefused;
  // *idx is the week the user named; o.index is the one the action produced, and its id is what
  // gets printed.
  const Outcome o = action(*s, static_cast<int>(*idx));
  const int status = outcomeStatus(c, o);
  if (status == kOk) c.out << get(weekAt(*s, static_cast<std::size_t>(o.index)), "id") << "\n";
  return status;
}

// week delete WEEK [--yes]: the weekly page's Delete Week.
int weekDelete(Context& c) {
  // The flag is taken before the words are counted, since the count allows for the subcommand and
  // WEEK alone.
  const bool yes = takeFlag(c, "--yes");
  if (c.args.size() != 2) return usage(c, "week delete WEEK [--yes]");
  auto s = openStore(c);
  if (!s) return kRefused;
  auto idx = findWeek(c, *s, c.args[1]);
  if (!idx) return kRefused;
  const int week = static_cast<int>(*idx);
  // The question is worded while the week still exists. The deletion is handed over as a callback,
  // so this line by itself removes nothing.
  return deleteAfterQuestion(c, deleteWeekQuestion(*s, week), yes, [&] { return deleteWeek(*s, week); });
}

// week crew WEEK: Add Last Week's Crew; prints how many came and from which week.
int weekCrew(Context& c) {
  if (c.args.size() != 2) return usage(c, "week crew WEEK");
  auto s = openStore(c);
  if (!s) return kRefused;
  auto idx = findWeek(c, *s, c.args[1]);
  if (!idx) return kRefused;
  // Unlike week add and week copy, nothing is printed here directly: the text comes from
  // outcomeStatus.
  const Outcome o = addLastWeeksCrew(*s, static_cast<int>(*idx));
  return outcomeStatus(c, o);
}

int workerAdd(Context& c) {
  if (c.args.size() != 3) return usage(c, "worker add WEEK EMPLOYEE");
  auto s = openStore(c);
  if (!s) return kRefused;
  auto idx = findWeek(c, *s, c.args[1]);
  if (!idx) return kRefused;
  const Outcome o =
      addEmployeeRow(*s, static_cast<int>(*idx), indexOfId(*s, "employees", c.args[2]));
  const int status = outcomeStatus(c, o);
  // The index is 0-based and ROW words are 1-based: index 4 is printed as 5, which rowIndex turns
  // back into 4 for worker set or worker remove.
  if (status == kOk) c.out << o.index + 1 << "\n";
  return status;
}

int workerSet(Context& c) {
  const std::string line = "worker set WEEK ROW KEY=VALUE...";
  // The size test guards args[2]. A missing row and a word that is no number both end in the usage
  // line, while -1 is a value like any other and goes on to the save.
  const std::optional<int> row = c.args.size() >= 3 ? rowIndex(c.args[2]) : std::nullopt;
  if (!row) return usage(c, line);
  const std::vector<FormField> keys = allWorkerFields();
  auto typed = formFromWords(c, std::span(c.args).subspan(3), keys, line);
  if (!typed) return kUsage;
  auto s = openStore(c);
  if (!s) return kRefused;
  auto idx = findWeek(c, *s, c.args[1]);
  if (!idx) return kRefused;
  // The three tabs show the stored row; only the boxes named change.
  const List& entries = listOf(weekAt(*s, *idx), "entries");
  // A row outside the list is shown as an empty record, so the list is never read out of bounds,
  // and saveWorkerDetails still receives the row number to judge. The sign is tested first because
  // -1 cast to size_t would be huge. The result is a copy, not a reference into the store.
  const Value shown = *row >= 0 && static_cast<std::size_t>(*row) < entries.size()
                          ? entries[static_cast<std::size_t>(*row)]
                          : Value(Record());
  return outcomeStatus(c, saveWorkerDetails(*s, static_cast<int>(*idx), *row,
                                            overlaid(shownValues(shown, keys), *typed), false));
}

int workerRemove(Context& c) {
  const std::string line = "worker remove WEEK ROW";
  const std::optional<int> row = c.args.size() == 3 ? rowIndex(c.args[2]) : std::nullopt;
  if (!row) return usage(c, line);
  auto s = openStore(c);
  if (!s) return kRefused;
  auto idx = findWeek(c, *s, c.args[1]);
  if (!idx) return kRefused;
  // No question is asked, unlike week delete, and the row goes on without a range check here, -1
  // included.
  return outcomeStatus(c, removeWorker(*s, static_cast<int>(*idx), *row));
}

}  // namespace

// The subcommand stays in args, so the handlers find their first operand at args[1]. A missing or
// unknown one falls through to the hint and the usage status.
int cmdWeek(Context& c) {
  const std::string sub = c.args.empty() ? std::string() : c.args[0];
  if (sub == "add") return weekAdd(c);
  if (sub == "set") return weekSet(c);
  if (sub == "copy") return weekNext(c, "week copy WEEK", copyWeek);
  if (sub == "nowork") return weekNext(c, "week nowork WEEK", nextNoWorkWeek);
  if (sub == "delete") return weekDelete(c);
  if (sub == "crew") return weekCrew(c);
  c.err << "wagewright-cli: week add, week set or week copy (week nowork for a week without work, week "
           "delete to delete one, week crew for the previous week's workers)\n";
  return usage(c, "week (add | set | copy | nowork | delete | crew) ...");
}

// Dispatches as cmdWeek does; the handlers again count the subcommand among their words.
int cmdWorker(Context& c) {
  const std::string sub = c.args.empty() ? std::string() : c.args[0];
  if (sub == "add") return workerAdd(c);
  if (sub == "set") return workerSet(c);
  if (sub == "remove") return workerRemove(c);
  c.err << "wagewright-cli: worker add, worker set or worker remove\n";
  return usage(c, "worker (add | set | remove) ...");
}

}  // namespace ww::cli
