#include <filesystem>
#include <ostream>

#include "app/export.h"
#include "app/pdf_history.h"
#include "cli/cli.h"

namespace ww::cli {

// pdf WEEK [-o FILE] [--amended]: the export action without dialogs. The
// file is WH347_<ending>.pdf in the current folder, or in the folder -o
// names, unless -o names a file. --amended answers the window's Yes to
// marking a changed week's document.
int cmdPdf(Context& c) {
  bool missingValue = false;
  const auto output = takeOption(c, "-o", missingValue);
  const bool amended = takeFlag(c, "--amended");
  if (missingValue || c.args.size() != 1) return usage(c, "pdf WEEK [-o FILE] [--amended]");
  auto s = openStore(c);
  if (!s) return kRefused;
  const auto idx = findWeek(c, *s, c.args[0]);
  if (!idx) return kRefused;
  const Value& week = listOf(s->Data, "weeks")[*idx];
  // No -o is the current folder, as an -o naming a folder is that folder.
  const std::filesystem::path path = pdfOutputPath(output ? pathFromText(*output) : std::filesystem::path(), week);
  const PdfStatus before = pdfStatus(*s, week);
  const Outcome saved = savePDFWithRecord(*s, static_cast<int>(*idx), path, amended);
  if (!saved.ok) return outcomeStatus(c, saved);
  if (before.state == PdfState::Changed && !amended)
    c.err << "wagewright-cli: the week changed since it was last saved as PDF on " << before.savedOn
          << "; this PDF is not marked amended (pdf WEEK --amended marks it)\n";
  if (before.state == PdfState::NotSaved && amended)
    c.err << "wagewright-cli: the week was never saved as PDF before; this PDF is not marked amended\n";
  return printSaved(c, path, pdfSavedMessage);
}

// preview WEEK: the preview action, printing the path where the window
// would open the file in a viewer.
int cmdPreview(Context& c) {
  if (c.args.size() != 1) return usage(c, "preview WEEK");
  auto s = openStore(c);
  if (!s) return kRefused;
  const auto idx = findWeek(c, *s, c.args[0]);
  if (!idx) return kRefused;
  const Value& week = listOf(s->Data, "weeks")[*idx];
  const PreparedPDF doc = preparePDF(*s, week, PdfAction::Preview);
  if (!doc.ready()) return refuse(c, doc.message);
  const std::filesystem::path path = previewPDFPath(s->root, week);
  if (auto w = writePDF(path, doc.bytes); !w) return refuse(c, w.error().message);
  c.out << pathText(path) << "\n";
  return kOk;
}

}  // namespace ww::cli
