/*
 * Merges a worksheet into a saved payroll week in two steps, so a person can decide in between.
 * Planning reads the bytes into a grid, takes it as entry keys or as a mapped export, and works
 * out both the replacing and the keeping merge without touching the store. Applying puts one of
 * them into the week and saves, restoring the week's entries and the remembered mappings when the
 * save fails. The plan refers to its week by index, so the stored weeks must keep their order
 * between the two steps.
 */
#include "app/import.h"

#include <limits>
#include <optional>

#include "app/rates.h"
#include "app/weeks.h"
#include "payroll/sheet.h"
#include "payroll/week.h"

namespace ww {

namespace {

// The week at a checked index: recordAt over the size_t the plan keeps.
Record* weekAt(Store& store, std::size_t index) {
  // The cast keeps the value, because importTarget refuses an index above the largest int.
  return recordAt(store, "weeks", static_cast<int>(index));
}

}  // namespace

Result<std::size_t> importTarget(const Store& store, std::ptrdiff_t weekIndex) {
  // The range is tested before the cast to int, which could otherwise turn a large index into
  // another week's.
  if (weekIndex < 0 || weekIndex > std::numeric_limits<int>::max() ||
      !savedWeek(store, static_cast<int>(weekIndex)))
    return err(std::string(kSelectWeekFirst));
  return static_cast<std::size_t>(weekIndex);
}

Result<std::string> readWorksheetFile(const std::filesystem::path& path) {
  return readFileHead(path, kMaxWorksheetBytes + 1);
}

namespace {

// The file's grid, by its extension, keeping as many rows as a mapped
// export may have.
struct ReadGrid {
  Grid rows;
  // Kept beside the rows because planImport tests its row limit on this count.
  std::size_t rowCount = 0;
  bool workbook = false;
  std::vector<std::vector<bool>> timeCells;  // of a workbook: SheetGrid::timeCells
  utf8::Encoding encoding = utf8::Encoding::UTF8;
};

// Only the extension, in any capitals, picks the reader; the content is not looked at. A workbook
// leaves the encoding at UTF-8, so the preview has no encoding note for it.
Result<ReadGrid> readGrid(std::string_view fileName, std::string_view bytes) {
  const std::string name = lower(fileName);
  ReadGrid out;
  if (name.ends_with(".csv")) {
    auto count = parseCSV(bytes, out.rows, &out.encoding, kMaxMappedRows + 2);
    if (!count) return std::unexpected(count.error());
    out.rowCount = *count;
    return out;
  }
  if (name.ends_with(".xlsx")) {
    auto sheet = readSheetGrid(bytes, kMaxMappedRows + 2);
    if (!sheet) return std::unexpected(sheet.error());
    out.rows = std::move(sheet->rows);
    out.rowCount = sheet->rowCount;
    out.timeCells = std::move(sheet->timeCells);
    out.workbook = true;
    return out;
  }
  return err(std::string(kChooseWorksheet));
}

}  // namespace

Result<ImportPlan> planImport(const Store& store, std::ptrdiff_t weekIndex, std::string_view fileName,
                              std::string_view bytes, const ColumnChoices& choices,
                              std::vector<MappedColumn>* columns) {
  auto target = importTarget(store, weekIndex);
  if (!target) return std::unexpected(target.error());
  auto grid = readGrid(fileName, bytes);
  if (!grid) return std::unexpected(grid.error());
  ImportPlan plan;
  plan.weekIndex = *target;
  plan.fileName = pathText(pathFromText(fileName).filename());
  plan.encoding = grid->encoding;
  const Value& week = listOf(store.Data, "weeks")[*target];

  // Column choices force the mapped way even when the header holds entry keys. An empty grid
  // without choices goes on to the worksheet way below, where tabular judges it.
  if (!choices.empty() || (!grid->rows.empty() && !entryKeyHeader(grid->rows[0]))) {
    // The limit is the rows of data plus one for the header.
    if (grid->rowCount > kMaxMappedRows + 1) return err("max 100000 rows per import");
    auto mapped = mapExport(store, *target, grid->rows, grid->workbook, choices, columns, grid->timeCells);
    if (!mapped) return std::unexpected(mapped.error());
    plan.rowsInFile = mapped->rowsRead;
    // Both merges are moved out before the rest of the result is moved into the plan, so read them
    // from the plan and not from plan.mapped.
    plan.replacing = std::move(mapped->replacing);
    plan.keeping = std::move(mapped->keeping);
    plan.mapped = std::move(*mapped);
    return plan;
  }

  // A worksheet of entry keys, as it always was read.
  if (!grid->workbook)
    for (std::size_t r = 1; r < grid->rows.size(); ++r)
      for (std::string& cell : grid->rows[r]) cell = unprotectedCell(trim(cell));
  auto incoming = tabular(grid->rows, grid->rowCount);
  if (!incoming) return std::unexpected(incoming.error());
  // Runs before either merge, so both work on the rows as this call leaves them.
  fillFromWeekProject(store, week, *incoming);
  const List& existing = listOf(week, "entries");
  // Both merges are made now because the preview needs both: the matches are counted from the
  // replacing one, the new rows from the keeping one.
  auto replacing = mergeImportedRows(existing, *incoming, true);
  if (!replacing) return std::unexpected(replacing.error());
  auto keeping = mergeImportedRows(existing, *incoming, false);
  if (!keeping) return std::unexpected(keeping.error());
  plan.rowsInFile = incoming->size();
  plan.replacing = std::move(*replacing);
  plan.keeping = std::move(*keeping);
  return plan;
}

std::string_view importEncodingNote(const ImportPlan& plan) {
  return plan.encoding == utf8::Encoding::Windows1252 ? kReadAsWindows1252 : std::string_view();
}

namespace {

// The mapped export's summary, a line each, after a blank line.
std::string mappedLines(const ImportPlan& plan) {
  if (!plan.mapped) return "";
  std::string out = "\r\n";
  for (const std::string& line : mappedSummary(*plan.mapped, 20)) out += "\r\n" + line;
  return out;
}

}  // namespace

std::string importPreviewText(const ImportPlan& plan) {
  const std::string_view note = importEncodingNote(plan);
  return "Import preview\r\n\r\nFile: " + plan.fileName + (note.empty() ? "" : "\r\n" + std::string(note)) +
         "\r\nRows in file: " + std::to_string(plan.rowsInFile) +
         "\r\nNew workers/classifications: " + std::to_string(plan.newRows()) +
         "\r\nExisting matches: " + std::to_string(plan.existingMatches()) +
         (plan.matchedByName() > 0 ? "\r\n" + std::string(kMatchedByName) + std::to_string(plan.matchedByName()) : "") +
         mappedLines(plan) +
         "\r\n\r\nYES: Replace matching rows, and add new rows.\r\nNO: Keep existing rows, add only new rows."
         "\r\nCANCEL: Do nothing.";
}

// Changes the store in memory first and saves after, so the old entries and mappings are copied
// beforehand for putting back.
Result<ImportDone> applyImport(Store& store, const ImportPlan& plan, bool replace) {
  auto target = importTarget(store, static_cast<std::ptrdiff_t>(plan.weekIndex));
  if (!target) return std::unexpected(target.error());
  Record* week = weekAt(store, *target);
  std::optional<Value> previous;
  // An empty optional means the week had no "entries" key at all; on failure the key is then
  // erased, not left behind as an empty list.
  if (const Value* v = week->if_contains("entries")) previous = *v;

  const MergedRows& chosen = replace ? plan.replacing : plan.keeping;
  (*week)["entries"] = chosen.entries;
  std::optional<Value> previousMappings;
  // Taken before rememberMapping, which may change the mappings in the same store.
  if (const Value* m = store.Data.if_contains(kImportMappingsKey)) previousMappings = *m;
  if (plan.mapped) rememberMapping(store, plan.mapped->columns);
  if (auto saved = saveData(store); !saved) {
    if (previousMappings)
      store.Data[kImportMappingsKey] = std::move(*previousMappings);
    else
      store.Data.erase(kImportMappingsKey);
    // The save may have installed the cleaned tree before failing, so the
    // week is looked up again.
    if (Record* w = weekAt(store, *target)) {
      if (previous)
        (*w)["entries"] = std::move(*previous);
      else
        w->erase("entries");
    }
    // Comes after the putting back, so whatever it does to the store is not overwritten with the
    // older values.
    return std::unexpected(reloadWhenChanged(store, std::move(saved)).error());
  }
  ImportDone done;
  done.added = chosen.added;
  done.replaced = chosen.replaced;
  // Looked up again instead of using the earlier pointer, as the save may have put another tree in
  // place.
  if (Record* w = weekAt(store, *target)) done.totalRows = listOf(*w, "entries").size();
  return done;
}

std::string importCompleteText(const ImportDone& done) {
  return "Import complete.\r\nAdded: " + std::to_string(done.added) + "\r\nReplaced: " + std::to_string(done.replaced) +
         "\r\nTotal worker rows: " + std::to_string(done.totalRows);
}

}  // namespace ww
