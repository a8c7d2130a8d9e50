/*
 * Carries a command from its words to an exit status. A command first takes its flags and options
 * out of the Context's args, so that the words left can be counted and read by position. It then
 * opens the store, which the Context owns, looks up the week or record, runs the action and hands
 * the outcome to a helper that prints it and gives the status. Results go to out, refusals and
 * usage errors to err. finishCommand comes last, because it reads the store the command has used.
 */
#include "cli/cli.h"

#include <algorithm>
#include <ostream>

#include "app/backup.h"
#include "app/employees.h"
#include "app/projects.h"
#include "app/weeks.h"
#include "app/worker.h"
#include "core/date.h"

namespace ww::cli {

// The pointer given back points into c.store, so it is good only while the Context lives and its
// store is not reset. Callers test it for null and return kRefused without a message of their own,
// as the error is printed here.
Store* openStore(Context& c) {
  auto s = newStore(c.data.value_or(std::filesystem::path()));
  if (!s) {
    c.err << s.error().message << "\n";
    return nullptr;
  }
  c.store = std::move(*s);
  return &*c.store;
}

// A command that ended before opening the store, on a usage error for instance, has nothing to
// tell and prints nothing.
void finishCommand(Context& c) {
  if (!c.store) return;
  if (std::optional<std::string> notice = safetyCopyNotice(*c.store)) c.err << withLF(*notice) << "\n";
}

// Ids are searched through the whole list before any date is looked at, so a week whose id equals
// the word wins over weeks that end on it. An empty word matches in neither pass and ends in the
// refusal. The index is a position in the "weeks" list, so it holds only until that list changes.
std::optional<std::size_t> findWeek(Context& c, const Store& s, const std::string& word) {
  const List& weeks = listOf(s.Data, "weeks");
  for (std::size_t i = 0; i < weeks.size(); ++i)
    if (weeks[i].is_object() && !word.empty() && get(weeks[i], "id") == word) return i;
  std::optional<std::size_t> found;
  int count = 0;
  // A week ending as the date boxes take it: 10/23/2026 finds 2026-10-23.
  const std::string ending = storedDate(word);
  // The loop does not stop at the first match: it has to count them, because two weeks may share
  // an ending date and picking one silently could change the wrong week. found then holds the last
  // match and is used only when count is 1.
  for (std::size_t i = 0; i < weeks.size(); ++i) {
    if (weeks[i].is_object() && !word.empty() && get(weeks[i], "ending") == ending) {
      found = i;
      ++count;
    }
  }
  if (count == 1) return found;
  if (count > 1)
    refuse(c, "More than one week ends on " + word + "; give the week id.");
  else
    refuse(c, "Select and save a payroll week first.");
  return std::nullopt;
}

// Gives the status back so that a command can end with "return refuse(...)". findWeek drops it,
// since its own nullopt already tells the caller to stop.
int refuse(Context& c, const std::string& message) {
  c.err << message << "\n";
  return kRefused;
}

// Only prints; the file must already be written. The error_code form of absolute does not throw on
// a path error, and the path as given is then shown instead.
int printSaved(Context& c, const std::filesystem::path& path, const SavedMessage& message) {
  std::error_code ec;
  const std::filesystem::path shown = std::filesystem::absolute(path, ec);
  c.out << withLF(message(ec ? path : shown)) << "\n";
  return kOk;
}

// An error from making the bytes is refused before the path is touched, so a file already there
// stays as it was. The saved message is printed only once the write has succeeded.
int writeAndPrintSaved(Context& c, const std::filesystem::path& path, const Result<std::string>& bytes,
                       const SavedMessage& message) {
  if (!bytes) return refuse(c, bytes.error().message);
  if (auto w = writeFilePrivate(path, *bytes); !w) return refuse(c, w.error().message);
  return printSaved(c, path, message);
}

namespace {

// "  form: key key ...", wrapped before 80 columns.
void appendKeys(std::string& out, std::string_view form, std::span<const FormField> keys) {
  // line holds the row being filled and out only the finished rows, so the last row has to be
  // added after the loop.
  std::string line = "  " + std::string(form) + ":";
  auto add = [&](std::string_view key) {
    // The 1 is the space before the key. A 70-character row takes a 7-character key (70 + 1 + 7 =
    // 78) but wraps before one of 8 (79).
    if (line.size() + 1 + key.size() > 78) {
      out += line + "\n";
      // Three spaces here and the one added before each key indent a continued row by four.
      line = "   ";
    }
    line += " ";
    line += key;
  };
  for (const FormField& f : keys) add(f.key);
  out += line + "\n";
}

}  // namespace

// The list is built on the first call and kept until the program ends, so the span stays valid for
// callers that hold on to it.
std::span<const FormField> weekFormKeys() {
  static const std::vector<FormField> keys = [] {
    std::vector<FormField> k{{"ending", "Week ending (YYYY-MM-DD)"},
                             {"payroll_no", "Payroll #"},
                             {"final", "Final payroll"},
                             {"no_work", "No work performed"}};
    k.insert(k.end(), weekCertifyingFields.begin(), weekCertifyingFields.end());
    return k;
  }();
  return keys;
}

// The key lists at the end come from field tables, not typed text. For projects and employees
// these are the tables the add and set commands check words against, so a box added there appears
// in the help as well.
std::string usageText() {
  std::string text =
      "usage: wagewright-cli [--data DIR] COMMAND [ARGS]\n"
      "commands:\n"
      "  list [--json]                         projects and weeks (JSON: employees too)\n"
      "  show WEEK                             the stored week record as JSON\n"
      "  sample                                merge the sample records\n"
      "  summary WEEK [--json]                 the week's WH-347 figures per worker\n"
      "  check WEEK [--json]                   validate the week and write the report\n"
      "  import WEEK FILE (--replace | --keep | --preview) [--map HEADER=TARGET]... [--json]\n"
      "                                        merge worker rows from CSV or XLSX (a time or\n"
      "                                        payroll export is mapped by its headers;\n"
      "                                        --preview saves nothing)\n"
      "  pdf WEEK [-o FILE] [--amended]        write the WH-347 document (--amended: marked\n"
      "                                        as replacing the last one saved)\n"
      "  preview WEEK                          write WH347_Preview_<ending>.pdf in the data\n"
      "                                        folder and print its path\n"
      "  export WEEK -o FILE                   the week's worker rows and figures as a\n"
      "                                        worksheet (FILE.xlsx or FILE.csv)\n"
      "  labor PROJECT [--from DATE] [--to DATE] [-o FILE]\n"
      "                                        the project's labor summary (FILE.pdf,\n"
      "                                        FILE.xlsx or FILE.csv; else printed)\n"
      "  restitution PROJECT [--from DATE] [--to DATE] [-o FILE] [--json]\n"
      "                                        back wages by worker and week; -o writes the\n"
      "                                        correction payroll (FILE.pdf, .xlsx or .csv)\n"
      "  fringe [--year YYYY] [-o FILE] [--json]\n"
      "                                        the fringe annualization worksheet (FILE.pdf,\n"
      "                                        FILE.xlsx or FILE.csv; else printed)\n"
      "  fringe set EMPLOYEE PLAN YEAR AMOUNT [--other-hours HOURS] [--exempt]\n"
      "                                        save a year's contribution to a plan\n"
      "  fringe import FILE                    contributions from a CSV or XLSX worksheet\n"
      "                                        (employee, plan, year, amount columns)\n"
      "  project add KEY=VALUE...              save a new project; prints its id\n"
      "  project set PROJECT KEY=VALUE...      change the boxes named and save\n"
      "  project delete PROJECT [--yes]        delete a project that has no weeks\n"
      "  employee add KEY=VALUE...             save a new employee; prints its id\n"
      "  employee set EMPLOYEE KEY=VALUE...    change the boxes named and save\n"
      "  employee delete EMPLOYEE [--yes]      delete an employee (weeks keep their rows)\n"
      "  week add PROJECT KEY=VALUE...         new week of the project; prints its id\n"
      "  week set WEEK KEY=VALUE...            change the boxes named and save\n"
      "  week copy WEEK                        Copy Next Week; prints the new week's id\n"
      "  week nowork WEEK                      Next No-Work Week; prints the new week's id\n"
      "  week delete WEEK [--yes]              delete the week, its workers and PDF history\n"
      "  week crew WEEK                        Add Last Week's Crew: the workers of the\n"
      "                                        project's previous week not on WEEK yet\n"
      "  worker add WEEK EMPLOYEE              Add Worker; prints the new row's number\n"
      "  worker set WEEK ROW KEY=VALUE...      the worker page's save, any of its tabs\n"
      "  worker remove WEEK ROW                Remove Worker\n"
      "  hours WEEK [--json]                   the week's hours as the Timesheet page shows\n"
      "                                        them: a row a worker, a column a day\n"
      "  hours WEEK --set ROW DAY=ST[/OT]...   Save Hours; DAY is sa su mo tu we th fr or\n"
      "                                        day1..day7 (--set again for more rows)\n"
      "  pay WEEK [--json]                     the Timesheet's Pay view: gross, tax, FICA,\n"
      "                                        other deductions, project gross and net pay\n"
      "  pay WEEK --set ROW KEY=VALUE...       its save; KEY is gross_all tax_withheld fica\n"
      "                                        other_deductions other_description\n"
      "  backup FILE [--force]                 write all records to FILE (an existing\n"
      "                                        FILE only with --force)\n"
      "  backup --list [--json]                the safety copies, newest first, numbered\n"
      "  restore FILE                          replace all records with a backup's\n"
      "  restore --copy N                      replace all records with safety copy N\n"
      "  rates PROJECT [--json]                the project's wage determination rates\n"
      "  rates import PROJECT FILE [--yes]     preview a WD text (.txt), CSV or XLSX\n"
      "                                        table; --yes replaces the rates with it\n"
      "  rates set PROJECT CLASSIFICATION basic=X fringe=Y\n"
      "                                        add or change one rate row\n"
      "  rates remove PROJECT CLASSIFICATION   remove one rate row\n"
      "  ratios PROJECT [--json]               the project's apprenticeship ratios\n"
      "  ratios set PROJECT CRAFT RATIO        add or change a craft's ratio: 1:3, or\n"
      "                                        1:1 then 1:3 (1 for the first, 1 per 3 more)\n"
      "  ratios remove PROJECT CRAFT           remove a craft's ratio\n"
      "WEEK is a week id, or a week-ending date (YYYY-MM-DD, M/D/YYYY or M/D/YY) that one week has.\n"
      "PROJECT and EMPLOYEE are ids (list --json shows them); ROW counts a week's\n"
      "workers from 1. A new week starts as the window's does: the week after the\n"
      "project's last one, with its payroll number and official (a project's first:\n"
      "today, payroll 1). Without --yes, a delete says what it would delete and\n"
      "changes nothing.\n"
      "KEY is a box of the window's form for the record:\n";
  appendKeys(text, "project", projectFields);
  appendKeys(text, "employee", allEmployeeFields());
  appendKeys(text, "week", weekFormKeys());
  text += "    (final, no_work: yes or no)\n";
  appendKeys(text, "worker", allWorkerFields());
  return text;
}

// The command's own form comes first, set off by a blank line from the long list that follows.
int usage(Context& c, const std::string& line) {
  c.err << "usage: wagewright-cli [--data DIR] " << line << "\n\n" << usageText();
  return kUsage;
}

// Seven spaces, the width of "usage: ", put each further form under the program name of the first.
int usage(Context& c, std::span<const char* const> lines) {
  std::string line;
  for (const char* l : lines) line += (line.empty() ? "" : "\n       ") + std::string(l);
  return usage(c, line);
}

// Only a CR directly before an LF is dropped; a lone CR stays. "a\r\nb\rc" becomes "a\nb\rc".
std::string withLF(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

// An int rather than a size, because the page actions take an int index. An empty id finds nothing
// and gives -1, so callers must test for a negative index before using it on the list.
int indexOfId(const Store& s, std::string_view group, std::string_view id) {
  const List& list = listOf(s.Data, group);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].is_object() && !id.empty() && get(list[i], "id") == id) return static_cast<int>(i);
  return -1;
}

// Each key of the form gets an entry, so a save receives the whole form and not just the boxes
// named on the command line.
FormValues shownValues(const Value& record, std::span<const FormField> keys) {
  FormValues values;
  for (const FormField& f : keys) values[std::string(f.key)] = get(record, f.key);
  return values;
}

// Stops at the first bad word, so the caller gets either every word read or nothing. No words at
// all give an empty map, which is not an error. If a key is given twice, the later word wins.
std::optional<FormValues> formFromWords(Context& c, std::span<const std::string> words,
                                        std::span<const FormField> keys, const std::string& line) {
  FormValues values;
  for (const std::string& word : words) {
    // Splits at the first "=", so the value may hold more of them: "name=A=B" is key "name" with
    // value "A=B". Without "=", the key is the whole word.
    const auto eq = word.find('=');
    const std::string key = word.substr(0, eq);
    const bool known = std::any_of(keys.begin(), keys.end(),
                                   [&](const FormField& f) { return f.key == key; });
    // Both tests are needed: a bare "final" is a known key but has no value.
    if (eq == std::string::npos || !known) {
      std::string allowed;
      for (const FormField& f : keys) allowed += (allowed.empty() ? "" : " ") + std::string(f.key);
      c.err << "wagewright-cli: "
            << (eq == std::string::npos ? "expected KEY=VALUE, got " + word
                                        : "the form has no box " + key)
            << "\nkeys: " << allowed << "\n";
      usage(c, line);
      return std::nullopt;
    }
    // "key=" stores an empty text, which is how a box is cleared; a key left out is not in the map
    // and keeps what the form showed.
    values[key] = word.substr(eq + 1);
  }
  return values;
}

// shown is taken by value, so the caller's map is left as it was.
FormValues overlaid(FormValues shown, const FormValues& typed) {
  for (const auto& [key, text] : typed) shown[key] = text;
  return shown;
}

// A done action with an empty message prints nothing. For a refused one, the failure's own text
// goes before o.message when both are there.
int outcomeStatus(Context& c, const Outcome& o) {
  if (o.ok) {
    if (!o.message.empty()) c.out << withLF(o.message) << "\n";
    return kOk;
  }
  if (o.failure) return refuse(c, o.failure->message);
  return refuse(c, o.message);
}

// The refusal is tested before --yes, so --yes cannot force a delete that the question already
// refuses. remove is called only on the last line, which makes the run without --yes change
// nothing.
int deleteAfterQuestion(Context& c, const DeleteQuestion& question, bool yes,
                        const std::function<Outcome()>& remove) {
  if (!question.refusal.empty()) return refuse(c, question.refusal);
  if (!yes) {
    c.out << withLF(question.question) << "\nNothing deleted: run again with --yes to delete it.\n";
    return kOk;
  }
  return outcomeStatus(c, remove());
}

// Removes the first occurrence only. A flag given twice leaves one behind, which then counts as an
// ordinary word when the command checks how many it has.
bool takeFlag(Context& c, const std::string& flag) {
  auto it = std::find(c.args.begin(), c.args.end(), flag);
  if (it == c.args.end()) return false;
  c.args.erase(it);
  return true;
}

// nullopt has two meanings, and missingValue tells them apart: false when the option is absent,
// true when it was the last word. The word after the option is taken as its value whatever it
// looks like, even if it starts with "-".
std::optional<std::string> takeOption(Context& c, const std::string& option, bool& missingValue) {
  missingValue = false;
  auto it = std::find(c.args.begin(), c.args.end(), option);
  if (it == c.args.end()) return std::nullopt;
  if (it + 1 == c.args.end()) {
    missingValue = true;
    c.args.erase(it);
    return std::nullopt;
  }
  // Copied before the erase, which moves the later words down and makes the iterator invalid.
  std::string v = *(it + 1);
  c.args.erase(it, it + 2);
  return v;
}

}  // namespace ww::cli
