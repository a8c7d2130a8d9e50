#include "app/export.h"

#include <charconv>
#include <system_error>

#include "app/projects.h"
#include "core/findings.h"
#include "wh347/base64.h"
#include "wh347/bundle.h"
#include "wh347/pages.h"

namespace ww {

namespace {

// The object number that `key` refers to in a resource text ("/TOVIKREG 75 0 R"), or 0.
long fontReference(std::string_view resources, std::string_view key) {
  const std::size_t at = resources.find(key);
  if (at == std::string_view::npos) return 0;
  std::size_t i = at + key.size();
  while (i < resources.size() && (resources[i] == ' ' || resources[i] == '\n' || resources[i] == '\r')) ++i;
  long n = 0;
  const auto [end, ec] = std::from_chars(resources.data() + i, resources.data() + resources.size(), n);
  if (ec != std::errc() || n < 1) return 0;
  return std::string_view(end, resources.data() + resources.size()).starts_with(" 0 R") ? n : 0;
}

// The overlay writes accented letters as WinAnsi codes; a font without that
// encoding would show other glyphs in their place.
bool winAnsiFont(const vectorBundle& b, long n) {
  auto it = b.Objects.find(std::to_string(n));
  if (it == b.Objects.end()) return false;
  auto body = decodeBase64(it->second);
  if (!body) return false;
  const std::size_t at = body->find("/Encoding");
  if (at == std::string::npos) return false;
  std::size_t i = at + 9;
  while (i < body->size() && (*body)[i] == ' ') ++i;
  return body->compare(i, 16, "/WinAnsiEncoding") == 0 &&
         (i + 16 == body->size() || std::string_view(" />\n\r").find((*body)[i + 16]) != std::string_view::npos);
}

}  // namespace

Result<std::string> formBundle(const std::filesystem::path& root) {
  if (root.empty()) return std::string(officialBundle());
  const std::filesystem::path own = root / "wh347_vector_bundle.json";
  std::error_code ec;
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
  auto bundle = readBundle(*bytes);
  if (!bundle) return refuse(bundle.error().message);
  // Assembling no pages checks the two pages, decodes every object and
  // checks the numbers 1..M.
  if (auto trial = assembleOfficialPDF({}, *bytes); !trial) return refuse(trial.error().message);
  for (const vectorBundlePage& p : bundle->Pages)
    if (p.Resources.find("/TOVIKREG") == std::string::npos || p.Resources.find("/TOVIKBOLD") == std::string::npos)
      return refuse("a page's resources lack the /TOVIKREG and /TOVIKBOLD fonts");
  for (const vectorBundlePage& p : bundle->Pages)
    for (std::string_view key : {"/TOVIKREG", "/TOVIKBOLD"})
      if (!winAnsiFont(*bundle, fontReference(p.Resources, key)))
        return refuse("the " + std::string(key) +
                      " font has no /Encoding /WinAnsiEncoding; compile the form again with bundle_compiler");
  return std::move(*bytes);
}

PreparedPDF preparePDF(const Store& store, const Value& week, PdfAction action) {
  const bool preview = action == PdfAction::Preview;
  if (get(week, "id").empty())
    return {{}, preview ? "Select a payroll week first." : "Select and save a payroll week first.", false};
  const Record* found = selectedProject(store, week);
  if (!found) return {{}, "Project not found.", false};
  const Value project(*found);
  const auto check = validationMessage(project, week);
  if (!check.ok)
    return {{}, (preview ? "Cannot preview: " : "Correct these entries before saving PDF:\r\n") + check.text, false};
  auto bundle = formBundle(store.root);
  if (!bundle) return {{}, bundle.error().message, true};
  auto pdf = makePDF(project, week, *bundle);
  if (!pdf) return {{}, pdf.error().message, true};
  return {std::move(*pdf), {}, false};
}

std::filesystem::path withPdfExtension(const std::filesystem::path& path) {
  const std::string text = pathText(path);
  if (text.size() >= 4 && lower(text.substr(text.size() - 4)) == ".pdf") return path;
  return pathFromText(text + ".pdf");
}

std::filesystem::path previewPDFPath(const std::filesystem::path& root, const Value& week) {
  return root / pathFromText("WH347_Preview_" + get(week, "ending") + ".pdf");
}

Status writePDF(const std::filesystem::path& path, std::string_view bytes) { return writeFilePrivate(path, bytes); }

std::string pdfSavedMessage(const std::filesystem::path& path) { return "Draft payroll PDF saved:\r\n" + pathText(path); }

}  // namespace ww
