/*
 * Sets, removes and finds a project's apprentice ratios, keeping one row per craft as craftKey
 * compares them. Both writers check their input, edit a copy of the rows and hand it to
 * replaceProjectPart, which saves it or puts the old rows back.
 */
#include "app/ratios.h"

#include <utility>

#include "payroll/apprentice_ratios.h"

namespace ww {

namespace {

// `key` must already be a craftKey result, as only the stored side is converted here. `except`
// skips the row being edited; -1 skips none.
int craftRow(const List& rows, std::string_view key, int except) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (static_cast<int>(i) != except && craftKey(get(rows[i], "craft")) == key) return static_cast<int>(i);
  return -1;
}

}  // namespace

Outcome setRatioRow(Store& store, int project, int row, std::string_view craft, std::string_view ratio) {
  const Value* p = savedProjectAt(std::as_const(store), project);
  if (!p) return refusedWith(kSelectProjectFirst);
  const std::string name = trim(craft);
  if (name.empty()) return refusedWith("Enter the craft.");
  if (trim(ratio).empty()) return refusedWith("Enter the ratio, such as 1:3.");
  auto read = parseRatio(ratio);
  if (!read) return refusedWith(read.error().message);
  List rows = ratioRows(*p);
  const std::string key = craftKey(name);
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) {
    // With row -1 and the craft already at row 2, row 2 is overwritten and no second one is added.
    row = craftRow(rows, key, -1);
    if (row < 0) {
      if (rows.size() >= kMaxRatioRows)
        return refusedWith("apprentice ratios: at most " + std::to_string(kMaxRatioRows) + " rows");
      rows.emplace_back(Record());
      row = static_cast<int>(rows.size() - 1);
    }
  } else if (craftRow(rows, key, row) >= 0) {
    return refusedWith(quote(name) + " has a ratio already; choose its row to change it.");
  }
  // The row is built anew, so it holds these two keys only, with the ratio rewritten from its
  // parsed value.
  rows[static_cast<std::size_t>(row)] = Record{{"craft", name}, {"ratio", ratioText(*read)}};
  return replaceProjectPart(store, project, kRatiosKey, Value(std::move(rows)), row, "Apprentice ratio saved.");
}

Outcome removeRatioRow(Store& store, int project, int row) {
  const Value* p = savedProjectAt(std::as_const(store), project);
  if (!p) return refusedWith(kSelectProjectFirst);
  List rows = ratioRows(*p);
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return refusedWith("Select an apprentice ratio first.");
  rows.erase(rows.begin() + row);
  // No ratios left: the project is as it was before it had any.
  std::optional<Value> table;
  if (!rows.empty()) table = Value(std::move(rows));
  return replaceProjectPart(store, project, kRatiosKey, std::move(table), -1, "Apprentice ratio removed.");
}

Result<int> ratioRowByCraft(const Store& store, int project, std::string_view craft) {
  const Value* p = savedProjectAt(store, project);
  if (!p) return err(std::string(kSelectProjectFirst));
  return craftRow(ratioRows(*p), craftKey(trim(craft)), -1);
}

std::string ratioListRow(const Value& row) {
  const std::string ratio = get(row, "ratio");
  auto read = parseRatio(ratio);
  // A stored ratio that does not parse is still listed, without the wording after it.
  return get(row, "craft") + "  |  " + ratio + (read ? "  |  " + ratioWords(*read) : "");
}

}  // namespace ww
