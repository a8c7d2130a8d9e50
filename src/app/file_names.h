// The names the save dialogs suggest, and the folders the file dialogs open
// in, without the window. The folders are kept per kind of file in
// settings.json in the data folder, beside records.json and never in it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/record.h"
#include "store/store.h"

namespace ww {

// The name as Windows takes it for a file: each character Windows forbids
// in a name (< > : " / \ | ? * and the control characters below 32)
// becomes "_", trailing dots and spaces are dropped, and a reserved device
// name (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, in any letter case, alone
// or before a dot) gets "_" after it. A name with nothing left is "_".
std::string windowsFileName(std::string_view name);

// "WH347_<project number, else name>_P<payroll number>_<ending>.pdf" for a
// week; the parts the records lack are left out with their separator. The
// project's part is cut to its first 100 characters in each name.
std::string suggestedPdfName(const Store& store, const Value& week);
// "Wagewright backup <YYYY-MM-DD>.json" for that day (days since 1970-01-01).
std::string suggestedBackupName(long day);
// "Week <ending> <project name, else number>.<extension>".
std::string suggestedWeekSheetName(const Store& store, const Value& week,
                                   std::string_view extension);
// "Labor summary <project name, else number>.pdf".
std::string suggestedLaborSummaryName(const Value& project);
// "<heading> <subject>.pdf" for a report of the Reports or Fringe Plans
// page, the subject cut to its first 100 characters.
std::string suggestedReportName(std::string_view heading, std::string_view subject);

// The kinds of file whose folders are remembered apart.
enum class FileKind { WageDetermination, Worksheet, WeekExport, Pdf, Backup };
// Its key in settings.json: "wage_determinations", "worksheets",
// "week_exports", "pdfs", "backups".
std::string_view fileKindKey(FileKind kind);

// settings.json in the data folder.
std::filesystem::path settingsPath(const std::filesystem::path& root);
// The folder a file of that kind was last chosen in, when settings.json
// names one and it is still a folder. A missing, unreadable or broken
// settings file counts as none.
std::optional<std::filesystem::path> lastFolder(const std::filesystem::path& root, FileKind kind);
// Keeps the folder of a chosen file for that kind (the other kinds and any
// other settings as they were), written as records.json is: a temporary
// file, flushed, then renamed over settings.json. A broken settings.json
// is replaced.
Status rememberFolder(const std::filesystem::path& root, FileKind kind,
                      const std::filesystem::path& chosenFile);

}  // namespace ww
