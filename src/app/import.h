// Importing a CSV or XLSX worksheet into a saved payroll week, without any
// window: the desktop and the command line ask their questions around it.
//
//   1. importTarget: is there a saved week to import into?
//   2. readWorksheetFile, then planImport: read the file (never past the
//      readers' size limit) by its extension and merge it both ways; the
//      preview text shows the counts.
//   3. applyImport: put the chosen merge into the week and save; on failure
//      the week gets its previous entries back and nothing is written.
#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/mapped_import.h"
#include "core/record.h"
#include "payroll/tabular.h"
#include "store/store.h"
#include "xlsx/xlsx.h"

namespace ww {

inline constexpr std::string_view kSelectWeekFirst = "Select and save a payroll week first.";
inline constexpr std::string_view kChooseWorksheet = "Choose an XLSX or CSV file.";
// The preview's line for a CSV that is not UTF-8 (Excel's "CSV (Comma
// delimited)").
// The preview's line of matches made by name, for rows without a worker ID.
inline constexpr std::string_view kMatchedByName = "Matched by name (no worker ID): ";
inline constexpr std::string_view kReadAsWindows1252 = "The file is not UTF-8; it was read as Windows-1252.";

// The open-file dialog: filters (name, pattern) and default extension.
inline constexpr std::string_view kImportFilterName = "Excel or CSV files";
inline constexpr std::string_view kImportFilterPattern = "*.xlsx;*.csv";
inline constexpr std::string_view kAllFilesFilterName = "All files";
inline constexpr std::string_view kAllFilesFilterPattern = "*.*";
inline constexpr std::string_view kImportDefaultExtension = "xlsx";

// The preview box: Yes/No/Cancel with a question icon.
inline constexpr std::string_view kImportPreviewCaption = "Review Payroll Import";
inline constexpr unsigned kImportPreviewFlags = 35;
inline constexpr int kImportAnswerYes = 6;  // replace matching rows
inline constexpr int kImportAnswerNo = 7;   // keep existing rows

// Index of the saved week at `weekIndex` of the stored weeks (-1: none
// selected), or "Select and save a payroll week first.".
Result<std::size_t> importTarget(const Store& store, std::ptrdiff_t weekIndex);

// Largest worksheet file either reader takes.
inline constexpr std::size_t kMaxWorksheetBytes = std::max(kMaxCSVBytes, kMaxWorkbookBytes);

// The bytes of a worksheet file, for planImport. At most one byte more than
// kMaxWorksheetBytes is read: a larger file is never held in memory whole,
// and what is read of it is still over the limit, so the reader refuses it
// with its own message.
Result<std::string> readWorksheetFile(const std::filesystem::path& path);

struct ImportPlan {
  std::size_t weekIndex = 0;
  std::string fileName;       // base name, for the preview
  std::size_t rowsInFile = 0;  // imported entries (blank rows not counted)
  MergedRows replacing;       // matching rows replaced
  MergedRows keeping;         // matching rows kept
  utf8::Encoding encoding = utf8::Encoding::UTF8;  // what the bytes were read as
  std::optional<MappedImport> mapped;  // a time or payroll export mapped by its headers

  int newRows() const { return keeping.added; }
  int existingMatches() const { return replacing.replaced; }
  int matchedByName() const { return replacing.byName; }
};

// Reads the worksheet and merges it into the week both ways. A header
// holding no entry key (or any `choices`) is a time or payroll export,
// mapped by mapExport (`columns` as there). The store is not changed.
Result<ImportPlan> planImport(const Store& store, std::ptrdiff_t weekIndex, std::string_view fileName,
                              std::string_view bytes, const ColumnChoices& choices = {},
                              std::vector<MappedColumn>* columns = nullptr);

// What the preview says of the file's encoding: kReadAsWindows1252, or
// nothing for UTF-8.
std::string_view importEncodingNote(const ImportPlan& plan);

// "Import preview ... CANCEL: Do nothing." (CR LF line ends), the encoding
// note, when there is one, on the line after the file's name, and after
// "Existing matches" a line of how many of them matched by name, when any
// did.
std::string importPreviewText(const ImportPlan& plan);

struct ImportDone {
  int added = 0;
  int replaced = 0;
  std::size_t totalRows = 0;  // entries of the week after the save
};

// Puts the replacing (replace = true) or keeping merge under the week's
// entries and saves with saveData. On failure the week's previous entries
// are put back in memory and the error is given.
Result<ImportDone> applyImport(Store& store, const ImportPlan& plan, bool replace);

// "Import complete.\r\nAdded: %d\r\nReplaced: %d\r\nTotal worker rows: %d"
std::string importCompleteText(const ImportDone& done);

}  // namespace ww
