// project and employee: the Projects and Employees pages' saves and
// deletes.
#include <ostream>

#include "app/employees.h"
#include "app/projects.h"
#include "cli/cli.h"

namespace ww::cli {

namespace {

// What sets one page apart from the other, so that editRecord and deleteRecord can serve both. The
// int passed to save is the record's index in group, or -1 for a new record; question and remove
// get only an index that was found.
struct RecordPage {
  const char* noun;   // "project"
  const char* group;  // "projects"
  const char* idWord; // "PROJECT"
  std::span<const FormField> fields;
  Outcome (*save)(Store&, int, const FormValues&);
  const char* notFound;
  DeleteQuestion (*question)(const Store&, int);
  Outcome (*remove)(Store&, int);
};

// delete ID [--yes]: the page's Delete button, its question answered by --yes.
int deleteRecord(Context& c, const RecordPage& page) {
  // Taken out first, so that exactly two words are left wherever --yes stood: "delete" and the id.
  const bool yes = takeFlag(c, "--yes");
  if (c.args.size() != 2) return usage(c, std::string(page.noun) + " delete " + page.idWord + " [--yes]");
  auto s = openStore(c);
  if (!s) return kRefused;
  const int index = indexOfId(*s, page.group, c.args[1]);
  if (index < 0) return refuse(c, page.notFound);
  return deleteAfterQuestion(c, page.question(*s, index), yes, [&] { return page.remove(*s, index); });
}

// add: the page's new mode (every box empty); set: the boxes show the stored
// record. Either way only the boxes named change before the page's save.
int editRecord(Context& c, const RecordPage& page) {
  const std::string noun = page.noun;
  const std::string sub = c.args.empty() ? std::string() : c.args[0];
  const bool add = sub == "add";
  if (sub == "delete") return deleteRecord(c, page);
  const std::string line =
      add ? noun + " add KEY=VALUE..." : noun + " set " + page.idWord + " KEY=VALUE...";
  // add needs no word after it, while set needs the record's id. A missing or unknown subcommand
  // lands here too, with set's form as the usage line.
  if (!add && (sub != "set" || c.args.size() < 2)) {
    c.err << "wagewright-cli: " << noun << " add or " << noun << " set (" << noun << " delete to delete one)\n";
    return usage(c, line);
  }
  // A view into c.args, past "add" or past "set" and the id, so c.args must not change until the
  // words are read.
  const std::span<const std::string> words(c.args.begin() + (add ? 1 : 2), c.args.end());
  // Read before the store is opened, so a mistyped key ends the command without touching the
  // records.
  auto typed = formFromWords(c, words, page.fields, line);
  if (!typed) return kUsage;

  auto s = openStore(c);
  if (!s) return kRefused;
  // These starting values are add's case: index -1 and an empty record to show. set replaces both.
  int index = -1;
  Value shown = Record();
  if (!add) {
    index = indexOfId(*s, page.group, c.args[1]);
    if (index < 0) return refuse(c, page.notFound);
    shown = listOf(s->Data, page.group)[static_cast<std::size_t>(index)];
  }
  // save gets the full form: for set, naming one box sends the stored values of the others along
  // with it.
  const Outcome o = page.save(*s, index, overlaid(shownValues(shown, page.fields), *typed));
  const int status = outcomeStatus(c, o);
  // A new record has no index before the save, so its id is read from the list at the index the
  // outcome gives. It is printed after any message, on a line of its own.
  if (status == kOk && add)
    c.out << get(listOf(s->Data, page.group)[static_cast<std::size_t>(o.index)], "id") << "\n";
  return status;
}

}  // namespace

int cmdProject(Context& c) {
  static const RecordPage page{"project",          "projects",    "PROJECT",
                               projectFields,      saveProject,   "Project not found.",
                               deleteProjectQuestion, deleteProject};
  return editRecord(c, page);
}

int cmdEmployee(Context& c) {
  // Static and declared before page, because page keeps a span into this vector and is itself kept
  // between calls.
  static const std::vector<FormField> fields = allEmployeeFields();
  static const RecordPage page{"employee",          "employees",    "EMPLOYEE",
                               fields,              saveEmployee,   "Employee not found.",
                               deleteEmployeeQuestion, deleteEmployee};
  return editRecord(c, page);
}

}  // namespace ww::cli
