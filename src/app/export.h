// Saving and previewing a week's WH-347 document, without the window: the
// checks before the document is built, the file names and the writing.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/record.h"
#include "store/store.h"

namespace ww {

enum class PdfAction { Export, Preview };

// The document of a week, or what to show instead.
struct PreparedPDF {
  std::string bytes;     // the PDF file when ready
  std::string message;   // otherwise the text to show
  bool failure = false;  // message is an operation failure (the failure box)
  bool ready() const { return message.empty(); }
};

// The form bundle: wh347_vector_bundle.json in the data folder when there
// is one (a compiled official form), else the one carried in the program.
// A file there that cannot be read or fails checkBundle (not two pages,
// object numbers wrong or missing, bodies not Base64, no /TOVIKREG and
// /TOVIKBOLD fonts, or those fonts without /Encoding /WinAnsiEncoding) is
// an error naming it.
Result<std::string> formBundle(const std::filesystem::path& root);

// The checks of the export and preview actions, then makePDF:
//   week without id: "Select and save a payroll week first." (preview:
//     "Select a payroll week first.");
//   no project with the week's project_id: "Project not found.";
//   validation text not ok: "Correct these entries before saving PDF:" CR LF
//     and the text (preview: "Cannot preview: " and the text);
//   a build error: its text, with `failure` set.
// A non-empty `amendedLine` goes on page 1's top margin and the first
// review page (an amended payroll).
PreparedPDF preparePDF(const Store& store, const Value& week, PdfAction action,
                       std::string_view amendedLine = {});

// The path with ".pdf" appended unless it ends with ".pdf" in any letter
// case (report.txt -> report.txt.pdf, A.PDF unchanged).
std::filesystem::path withPdfExtension(const std::filesystem::path& path);
// Where a chosen output puts the week's document: a path that names a
// folder (ends in a separator, is empty, or is an existing folder) gets
// "WH347_" + the week's ending + ".pdf" inside it, never a file named
// ".pdf"; any other path gets withPdfExtension.
std::filesystem::path pdfOutputPath(const std::filesystem::path& chosen, const Value& week);
// "WH347_Preview_" + the week's ending + ".pdf" in the data folder.
std::filesystem::path previewPDFPath(const std::filesystem::path& root, const Value& week);
// Creates or replaces the file, readable and writable by the owner only.
Status writePDF(const std::filesystem::path& path, std::string_view bytes);
// "Draft payroll PDF saved:" CR LF and the path.
std::string pdfSavedMessage(const std::filesystem::path& path);

}  // namespace ww
