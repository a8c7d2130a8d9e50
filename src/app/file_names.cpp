// Suggested file names and the remembered folders of the file dialogs.
#include "app/file_names.h"

#include <array>
#include <system_error>

#include "core/date.h"
#include "core/json.h"
#include "store/fault.h"

namespace ww {

namespace {

bool forbiddenInName(unsigned char c) {
  return c < 32 || std::string_view(R"(<>:"/\|?*)").find(static_cast<char>(c)) != std::string_view::npos;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9: Windows opens the device, not a
// file, whatever extension follows.
bool reservedDeviceName(std::string_view stem) {
  std::string s;
  for (char c : stem) s += upper(c);
  // Windows also ignores spaces before the dot ("CON .txt").
  while (!s.empty() && s.back() == ' ') s.pop_back();
  for (std::string_view device : {"CON", "PRN", "AUX", "NUL"})
    if (s == device) return true;
  return s.size() == 4 && (s.starts_with("COM") || s.starts_with("LPT")) && s[3] >= '1' && s[3] <= '9';
}

const Value* projectOfWeek(const Store& store, const Value& week) {
  const std::string id = get(week, "project_id");
  if (id.empty()) return nullptr;
  for (const Value& p : listOf(store.Data, "projects"))
    if (get(p, "id") == id) return &p;
  return nullptr;
}

// The project's `key`, else its `otherKey`, cut to 100 characters: a long
// project name still leaves a name Windows can make (255 at the most).
std::string projectPart(const Value* project, std::string_view key, std::string_view otherKey) {
  if (!project) return {};
  std::string v = trim(get(*project, key));
  return firstCodePoints(v.empty() ? trim(get(*project, otherKey)) : v, 100);
}

// The parts joined by `separator`, the empty ones left out. A part's
// trailing dots go, so that "Wing." never makes "Wing..pdf".
std::string joined(std::initializer_list<std::string> parts, std::string_view separator) {
  std::string out;
  for (std::string p : parts) {
    while (!p.empty() && (p.back() == '.' || p.back() == ' ')) p.pop_back();
    if (p.empty()) continue;
    if (!out.empty()) out += separator;
    out += p;
  }
  return out;
}

constexpr std::string_view kFoldersKey = "last_folders";

// settings.json as an object; a missing or broken file reads as empty.
Record readSettings(const std::filesystem::path& root) {
  Result<std::optional<std::string>> text = readFileIfExists(settingsPath(root));
  if (!text || !*text) return {};
  Result<Record> settings = parseJSONObject(**text);
  return settings ? std::move(*settings) : Record{};
}

}  // namespace

std::string windowsFileName(std::string_view name) {
  std::string out;
  out.reserve(name.size() + 1);
  for (char c : name) out += forbiddenInName(static_cast<unsigned char>(c)) ? '_' : c;
  while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
  if (out.empty()) return "_";
  const std::size_t dot = out.find('.');
  if (reservedDeviceName(std::string_view(out).substr(0, dot)))
    out.insert(dot == std::string::npos ? out.size() : dot, "_");
  return out;
}

std::string suggestedPdfName(const Store& store, const Value& week) {
  const std::string payroll = trim(get(week, "payroll_no"));
  return windowsFileName(joined({"WH347", projectPart(projectOfWeek(store, week), "number", "name"),
                                 payroll.empty() ? std::string() : "P" + payroll,
                                 trim(get(week, "ending"))},
                                "_") +
                         ".pdf");
}

std::string suggestedBackupName(long day) {
  return windowsFileName("Wagewright backup " + formatDate(day) + ".json");
}

std::string suggestedWeekSheetName(const Store& store, const Value& week,
                                   std::string_view extension) {
  return windowsFileName(
      joined({"Week", trim(get(week, "ending")), projectPart(projectOfWeek(store, week), "name", "number")},
             " ") +
      "." + std::string(extension));
}

std::string suggestedLaborSummaryName(const Value& project) {
  return suggestedReportName("Labor summary", projectPart(&project, "name", "number"));
}

std::string suggestedReportName(std::string_view heading, std::string_view subject) {
  return windowsFileName(
      joined({std::string(heading), firstCodePoints(trim(std::string(subject)), 100)}, " ") + ".pdf");
}

std::string_view fileKindKey(FileKind kind) {
  switch (kind) {
    case FileKind::WageDetermination: return "wage_determinations";
    case FileKind::Worksheet: return "worksheets";
    case FileKind::WeekExport: return "week_exports";
    case FileKind::Pdf: return "pdfs";
    case FileKind::Backup: return "backups";
  }
  return "other";
}

std::filesystem::path settingsPath(const std::filesystem::path& root) { return root / "settings.json"; }

std::optional<std::filesystem::path> lastFolder(const std::filesystem::path& root, FileKind kind) {
  const Record settings = readSettings(root);
  const Value* folders = settings.if_contains(kFoldersKey);
  if (!folders || !folders->is_object()) return std::nullopt;
  const Value* folder = folders->as_object().if_contains(fileKindKey(kind));
  if (!folder || !folder->is_string() || folder->as_string().empty()) return std::nullopt;
  std::filesystem::path path = pathFromText(std::string_view(folder->as_string()));
  std::error_code ec;
  // A folder since moved or deleted would open the dialog somewhere odd.
  if (!std::filesystem::is_directory(path, ec)) return std::nullopt;
  return path;
}

Status rememberFolder(const std::filesystem::path& root, FileKind kind,
                      const std::filesystem::path& chosenFile) {
  const std::filesystem::path folder = chosenFile.parent_path();
  if (folder.empty()) return {};
  Record settings = readSettings(root);
  Value* folders = settings.if_contains(kFoldersKey);
  if (!folders || !folders->is_object()) folders = &(settings[kFoldersKey] = Record{});
  const std::string text = pathText(folder);
  Record& byKind = folders->as_object();
  if (const Value* known = byKind.if_contains(fileKindKey(kind));
      known && known->is_string() && known->as_string() == text)
    return {};
  byKind[fileKindKey(kind)] = text;
  // A place to start the next dialog, not a step of the action that chose
  // the file: an action's steps are counted and failed without it.
  const detail::UncountedSteps apart;
  return writeFilePrivate(settingsPath(root), encodeJSON(Value(std::move(settings))));
}

}  // namespace ww
