/*
 * Turns a stored payroll week into PDF bytes, or into the message to show instead, and names and
 * writes the file. preparePDF stops at the first check that fails and asks formBundle for the form
 * only once the week has passed validation. It writes nothing itself: the bytes are left for
 * writePDF, and the path comes from pdfOutputPath or previewPDFPath.
 */
#include "app/export.h"

#include <system_error>

#include "app/projects.h"
#include "payroll/findings.h"
#include "wh347/bundle.h"
#include "wh347/pages.h"

namespace ww {

Result<std::string> formBundle(const std::filesystem::path& root) {
  if (root.empty()) return std::string(officialBundle());
  const std::filesystem::path own = root / "wh347_vector_bundle.json";
  std::error_code ec;
  // A missing file gives false with ec clear, a failed lookup false with ec set; only the first
  // may fall back to the embedded form.
  const bool exists = std::filesystem::exists(own, ec);
  if (!exists && !ec) return std::string(officialBundle());
  // A file the user put there is never passed over for the embedded one:
  // it is used whole, or refused by name before any document is built.
  auto refuse = [&](const std::string& why) -> Result<std::string> {
    return err("form bundle " + pathText(own) + " cannot be used: " + why);
  };
  if (ec) return refuse(ec.message());
  auto bytes = readFile(own);
  if (!bytes) return refuse(bytes.error().message);
  // The same judgement as every assembly and bundle_compiler --check.
  if (auto checked = checkBundle(*bytes); !checked) return refuse(checked.error().message);
  return std::move(*bytes);
}

PreparedPDF preparePDF(const Store& store, const Value& week, PdfAction action, std::string_view amendedLine) {
  const bool preview = action == PdfAction::Preview;
  if (get(week, "id").empty())
    return {{}, preview ? "Select a payroll week first." : "Select and save a payroll week first.", false};
  const Record* found = selectedProject(store, week);
  if (!found) return {{}, "Project not found.", false};
  const Value project(*found);
  // The same scope goes to the validation and to makePDF, so both judge the week alike.
  const ReviewScope scope = reviewScope(store.Data, week);
  const auto check = validationMessage(project, week, scope);
  if (!check.ok)
    return {{}, (preview ? "Cannot preview: " : "Correct these entries before saving PDF:\r\n") + check.text, false};
  auto bundle = formBundle(store.root);
  // From here on a message is an operation failure; the earlier returns are things the user can
  // correct.
  if (!bundle) return {{}, bundle.error().message, true};
  auto pdf = makePDF(project, week, *bundle, scope, amendedLine);
  if (!pdf) return {{}, pdf.error().message, true};
  return {std::move(*pdf), {}, false};
}

std::filesystem::path withPdfExtension(const std::filesystem::path& path) {
  const std::string text = pathText(path);
  // The size test comes first because a shorter text would make size() - 4 wrap around.
  if (text.size() >= 4 && lower(text.substr(text.size() - 4)) == ".pdf") return path;
  return pathFromText(text + ".pdf");
}

std::filesystem::path pdfOutputPath(const std::filesystem::path& chosen, const Value& week) {
  std::error_code ec;
  // The ec overload keeps a path that does not exist yet from throwing; it counts as a file name.
  if (chosen.has_filename() && !std::filesystem::is_directory(chosen, ec)) return withPdfExtension(chosen);
  return chosen / pathFromText("WH347_" + get(week, "ending") + ".pdf");
}

std::filesystem::path previewPDFPath(const std::filesystem::path& root, const Value& week) {
  return root / pathFromText("WH347_Preview_" + get(week, "ending") + ".pdf");
}

Status writePDF(const std::filesystem::path& path, std::string_view bytes) { return writeFilePrivate(path, bytes); }

std::string pdfSavedMessage(const std::filesystem::path& path) { return "Draft payroll PDF saved:\r\n" + pathText(path); }

}  // namespace ww
