// Message boxes, the About box and the open and save dialogs.
#include "desktop/shell.h"

namespace ww::desktop {

using namespace std::string_view_literals;

const std::string_view kFilterImport = "Excel or CSV files\0*.xlsx;*.csv\0All files\0*.*\0\0"sv;
const std::string_view kFilterPdf = "PDF files\0*.pdf\0\0"sv;
const std::string_view kFilterJson = "JSON backup\0*.json\0\0"sv;
const std::string_view kFilterRates =
    "Wage determination, Excel or CSV files\0*.txt;*.csv;*.xlsx\0All files\0*.*\0\0"sv;

namespace {
std::string_view passable(std::string_view s) {
  return s.find('\0') == std::string_view::npos ? s : std::string_view{};
}
}  // namespace

void popup(std::string_view text) {
  app().ui->messageBox(app().hWindow, passable(text), "Wagewright", MB_INFO);
}

void fail(const std::optional<Error>& error) {
  if (!error) return;
  popup("Operation could not be completed:\r\n\r\n" + error->message);
}

std::string aboutText() {
  std::string s;
  for (std::string_view line :
       {"Wagewright"sv, "Version 3.8.0"sv, ""sv,
        "Windows software for preparing weekly certified payroll reports and WH-347 documents."sv,
        ""sv, "Publisher: TOVIK Incorporated"sv}) {
    s += line;
    s += "\r\n";
  }
  s += "Website: ";
  s += kWebAddress;
  s += "\r\n\r\n";
  s += "Generated documents require review and signature by an authorized representative. "
       "The software does not certify compliance or submit reports automatically.";
  return s;
}

void showAbout() {
  app().ui->messageBox(app().hWindow, aboutText(), "About Wagewright", MB_INFO);
}

Result<std::string> chooseFile(bool save, std::string_view filter, std::string_view extension) {
  return chooseFile(FileChoice{.save = save,
                               .title = save ? "Save File" : "Choose File",
                               .filter = filter,
                               .extension = extension,
                               .kind = std::nullopt,
                               .suggestedName = {}});
}

Result<std::string> chooseFile(const FileChoice& choice) {
  const App& a = app();
  FileDialog d;
  d.save = choice.save;
  d.owner = a.hWindow;
  d.filter = std::string(choice.filter);
  // The list must end with two zero characters whatever the caller gave.
  d.filter.push_back('\0');
  d.defaultExtension = std::string(choice.extension);
  d.title = std::string(choice.title);
  d.fileName = choice.suggestedName;
  // Each kind of file opens where the last one of its kind was chosen:
  // payroll PDFs, backups and wage determinations live in different places.
  // The program's own folder is never a good first guess.
  const std::filesystem::path root = a.appStore ? a.appStore->root : std::filesystem::path();
  std::optional<std::filesystem::path> last;
  if (choice.kind && !root.empty()) last = lastFolder(root, *choice.kind);
  d.initialFolder = last ? pathText(*last) : a.ui->documentsFolder();
  d.flags = 0x80804;  // explorer style, path must exist, keep current folder, no read-only box
  // A save asks before replacing a file: an earlier payroll or backup picked
  // by mistake is not lost without a word.
  if (choice.save) d.flags |= 0x2;
  d.maxFile = 1024;
  std::optional<std::string> path = a.ui->fileDialog(d);
  if (!path) return err("no file selected");
  // A folder that cannot be remembered costs only the next dialog's place.
  if (choice.kind && !root.empty()) (void)rememberFolder(root, *choice.kind, pathFromText(*path));
  return *path;
}

}  // namespace ww::desktop
