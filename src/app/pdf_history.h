// What a week's saved WH-347 PDFs were: each successful save appends a
// record to the week, and the week's state (not yet saved, saved, changed
// since saved) and the amended mark are read from the last one. A week
// without records gives exactly the document and messages it always did.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "app/action.h"
#include "core/record.h"
#include "store/store.h"

namespace ww {

// The week key holding the list of records, oldest first. Each record:
//   saved_at        UTC, "YYYY-MM-DDTHH:MM:SSZ"
//   file_name       the file's name without its folder
//   file_sha256     SHA-256 of the file's bytes (64 lowercase hex digits)
//   payroll_no      the week's payroll number as saved
//   workers         number of worker rows (a number)
//   gross, net      project gross and net pay totals, two decimals
//   amended         true when the document was marked amended
//   week_sha256     SHA-256 of the week without this key, and
//   project_sha256  of its project, each as records.json encodes it
//   week_text_sha256, project_text_sha256
//                   the same with every number written as its text, as
//                   the forms show and save it; only where that differs
//                   (the week or project holds a number)
inline constexpr std::string_view kPdfHistoryKey = "pdf_history";

// The week's records (an empty list when it has none).
const List& pdfHistory(const Value& week);

// One part of what a document is made from: the SHA-256 of its records.json
// encoding, and of the same with every number as its text (S), the value a
// form saves back for it (the same hash when it holds no number).
struct PdfPartPrint {
  std::string encoded, asText;
};
// What a document of the week would be made from, taken now: the week
// without its records, and its project.
struct PdfFingerprint {
  PdfPartPrint week, project;
};
PdfFingerprint pdfFingerprint(const Store& store, const Value& week);

enum class PdfState { NotSaved, Saved, Changed };

struct PdfStatus {
  PdfState state = PdfState::NotSaved;
  std::string savedOn;    // date of the last record, YYYY-MM-DD
  std::string payrollNo;  // the last record's payroll number
};
// Changed exactly when the fingerprint taken now differs from the last
// record's, a number and its text counting as the same value: a part is
// the same when its reading as text is the record's, or (for a record made
// before that reading was kept) when its encoding is.
PdfStatus pdfStatus(const Store& store, const Value& week);

// "not yet saved as PDF", "saved as PDF on D", "changed since saved as PDF on D".
std::string pdfStateText(const PdfStatus& status);
// "not_saved", "saved", "changed": the JSON value.
std::string_view pdfStateWord(PdfState state);
// For a week with records, "pdf_state" (pdfStateWord) and "pdf_saved_on"
// (the last record's date) in `out`; nothing for a week without.
void addPdfStateKeys(Record& out, const PdfStatus& status);
// "Payroll N was saved as a PDF on D and has changed since; send an amended
// payroll if the first one was submitted." (the Validate warning).
std::string changedSinceSavedWarning(const PdfStatus& status);
// "AMENDED PAYROLL: replaces payroll N saved as PDF on D".
std::string amendedPayrollLine(const PdfStatus& status);
// The Yes/No/Cancel question asked before saving a changed week, and its
// caption.
inline constexpr std::string_view kAmendedQuestionCaption = "Amended Payroll";
std::string amendedQuestion(const PdfStatus& status);
// One line per record, newest first: date and time saved, in the
// computer's local time with its zone ("2026-12-17 19:39 UTC-05:00"),
// file name, amended or not, workers, gross.
std::vector<std::string> pdfHistoryLines(const Value& week);

// "Save WH-347 Report as PDF" for the week at `week` (-1: none selected):
// the document (marked amended when `amended` and the week has a record),
// written to `file`, then the record appended and saved. Refusals and build
// failures are preparePDF's; a failed write is the failure, nothing
// recorded. When the record cannot be saved the file stays and the failure
// says so. ok: pdfSavedMessage(file).
Outcome savePDFWithRecord(Store& store, int week, const std::filesystem::path& file, bool amended);

// The current time in UTC, written "YYYY-MM-DDTHH:MM:SSZ".
std::string utcTimestamp();

}  // namespace ww
