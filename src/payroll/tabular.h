// Worksheets into worker entries: the CSV reader, the grid-to-entries step
// shared with the XLSX reader, and the merge of imported rows into a week.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"
#include "core/utf8.h"

namespace ww {

// Rows of cell texts, column A first; rows may differ in length.
using Grid = std::vector<std::vector<std::string>>;

// Data rows a worksheet may hold (the header comes on top).
constexpr std::size_t kMaxImportRows = 300;
// Rows a reader keeps: enough for the header, the limit and one over it.
// Rows past this are counted, not kept, so a huge file costs no memory.
constexpr std::size_t kKeptGridRows = kMaxImportRows + 2;

// Largest CSV file read (as for a workbook), and the most fields a record
// may have (as many as a workbook has columns, A to OK).
constexpr std::size_t kMaxCSVBytes = 7'000'000;
constexpr std::size_t kMaxCSVFields = 401;

// RFC 4180 records of the bytes, read as text by utf8::decodeText (UTF-8,
// its byte-order mark dropped, or Windows-1252 when the bytes are not
// UTF-8; `encoding`, when given, is set to which), LF or CR LF ending a
// record, a line break inside quotes kept as it is written, empty lines
// skipped. Keeps the first `keep` records in `grid` and gives the number
// of records read.
// Errors: "CSV file exceeds safe size" (more than kMaxCSVBytes, before
// anything is read), "CSV row has too many columns" (more than
// kMaxCSVFields), "parse error on line %d, column %d: %v" or
// "record on line %d; parse error on line %d, column %d: %v".
Result<std::size_t> parseCSV(std::string_view bytes, Grid& grid, utf8::Encoding* encoding = nullptr,
                             std::size_t keep = kKeptGridRows);

// parseCSV, then tabular; data cells are unprotected (payroll/sheet.h:
// "'=x" reads "=x").
Result<List> readCSV(std::string_view bytes, utf8::Encoding* encoding = nullptr);

// Header row of entry keys, then one normalised entry per non-blank row.
Result<List> tabular(const Grid& grid);
// The same for a grid holding only the first rows of a worksheet of
// `rowCount` rows (rowCount >= grid.size()).
Result<List> tabular(const Grid& grid, std::size_t rowCount);

struct MergedRows {
  List entries;
  int added = 0;
  int replaced = 0;
  int byName = 0;  // matches of rows without a worker ID, by name (replaced or kept)
};

// Existing rows keep their place and order; incoming rows whose identity
// (entryIdentity) matches one are put in its place when `replace` is set and
// dropped otherwise; the rest follow in order. An incoming row without a
// worker ID that matches no identity matches the row of the same
// nameIdentity (whatever its ID; replaced, it keeps that ID). Never changes
// its inputs.
Result<MergedRows> mergeImportedRows(const List& existing, const List& incoming, bool replace);

}  // namespace ww
