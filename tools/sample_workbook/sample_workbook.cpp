// Writes the sample import workbook (samples/Sample_Weekly_Payroll_Import.xlsx)
// from the table below, or prints that table as tab-separated text so a test
// can compare it with what an independent reader finds in the workbook.
//
//   sample_workbook OUT.xlsx
//   sample_workbook --table
//
// Together the rows show what an import does to the sample week: two rows
// replace workers it has (same worker ID and classification), one worker
// comes in two classifications, an apprentice carries program, agency and
// level, one worker has cash fringe, one other deductions with their
// explanation, and hours include a day of overtime.
#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Every column the import reads, in the entry's own key order.
constexpr std::array<std::string_view, 39> kHeader = {
    "worker_entry_no", "last_name", "first_name", "middle_initial", "worker_id", "status",
    "apprentice_level", "apprentice_program", "apprentice_agency", "classification", "st_rate",
    "ot_rate", "fringe_credit_rate", "cash_fringe_rate", "fringe_plan_name", "fringe_plan_type",
    "fringe_plan_number", "fringe_plan_funded", "required_basic_rate", "required_fringe_rate",
    "gross_all", "tax_withheld", "fica", "other_deductions", "other_description", "day1_st",
    "day1_ot", "day2_st", "day2_ot", "day3_st", "day3_ot", "day4_st", "day4_ot", "day5_st",
    "day5_ot", "day6_st", "day6_ot", "day7_st", "day7_ot"};

// Columns written as numbers (amounts, rates and hours).
bool numericColumn(std::size_t c) { return c >= 10 && c != 14 && c != 15 && c != 16 && c != 17 && c != 24; }

using Row = std::array<std::string_view, 39>;

// Cells as a person would type them; numbers in their shortest form, empty
// cells left blank.
const std::vector<Row> kRows = {
    // Replaces the sample week's electrician: a day of overtime.
    {"", "Sample", "Alex", "", "1001", "J", "", "", "", "Electrician", "32", "48", "4", "3",
     "Example Trades Fund", "Health and pension", "EX-PLAN-001", "Funded", "", "", "", "210",
     "114.9", "", "", "8", "", "8", "", "8", "", "8", "", "8", "", "", "2", "", ""},
    // Replaces the sample week's laborer: all-work gross entered.
    {"", "Demo", "Casey", "", "1003", "J", "", "", "", "Laborer", "25", "37.5", "", "", "", "",
     "", "", "", "", "1400", "130", "100.5", "", "", "6", "", "6", "", "6", "", "6", "", "6", "",
     "", "", "", ""},
    // One worker in two classifications.
    {"", "Rivera", "Dana", "M", "2001", "J", "", "", "", "Laborer", "25", "37.5", "", "", "", "",
     "", "", "", "", "", "90", "61.2", "", "", "8", "", "8", "", "8", "", "", "", "", "", "", "",
     "", ""},
    {"", "Rivera", "Dana", "M", "2001", "J", "", "", "", "Operator", "30", "45", "", "", "", "",
     "", "", "", "", "", "50", "36.72", "", "", "", "", "", "", "", "", "8", "", "8", "", "", "",
     "", ""},
    // A registered apprentice.
    {"", "Novak", "Eli", "", "2002", "RA", "3", "Example Electrical JATC", "SAA",
     "Electrician Apprentice", "22", "33", "", "", "", "", "", "", "", "", "", "95", "67.32", "",
     "", "8", "", "8", "", "8", "", "8", "", "6", "", "", "", "", ""},
    // Cash paid in lieu of fringe benefits.
    {"", "Moss", "Frankie", "", "2003", "J", "", "", "", "Carpenter", "35", "52.5", "", "5.25", "",
     "", "", "", "", "", "", "150", "107.1", "", "", "8", "", "8", "", "8", "", "8", "", "", "",
     "", "", "", ""},
    // Other deductions with their explanation.
    {"", "Ortiz", "Gale", "", "2004", "J", "", "", "", "Laborer", "25", "37.5", "", "", "", "", "",
     "", "", "", "", "100", "76.5", "20", "Union dues (written authorization on file)", "8", "",
     "8", "", "8", "", "8", "", "8", "", "", "", "", ""},
    // Prevailing rates entered, so the review compares them.
    {"", "Lin", "Harper", "Q", "2005", "J", "", "", "", "Electrician", "32", "48", "", "", "", "",
     "", "", "30", "2", "", "220", "121.43", "", "", "8", "", "8", "", "8", "2.5", "8", "", "8",
     "", "", "", "", ""},
};

int printTable() {
  auto line = [](const auto& cells) {
    std::string out;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c) out += '\t';
      out += cells[c];
    }
    std::printf("%s\n", out.c_str());
  };
  line(kHeader);
  for (const Row& r : kRows) line(r);
  return 0;
}

int writeWorkbook(const char* path) {
  lxw_workbook* wb = workbook_new(path);
  if (!wb) {
    std::fprintf(stderr, "sample_workbook: cannot create %s\n", path);
    return 1;
  }
  // A fixed creation time, so the same table gives the same document.
  lxw_doc_properties props{};
  props.title = const_cast<char*>("Sample weekly payroll import");
  props.company = const_cast<char*>("TOVIK Incorporated");
  props.created = 1767225600;  // 2026-01-01 00:00:00 UTC
  workbook_set_properties(wb, &props);

  lxw_worksheet* ws = workbook_add_worksheet(wb, "Payroll");
  lxw_format* bold = workbook_add_format(wb);
  format_set_bold(bold);

  for (std::size_t c = 0; c < kHeader.size(); ++c) {
    std::size_t width = kHeader[c].size();
    for (const Row& r : kRows) width = std::max(width, r[c].size());
    worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                         static_cast<double>(width) + 2, nullptr);
    worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), std::string(kHeader[c]).c_str(), bold);
  }
  worksheet_freeze_panes(ws, 1, 0);

  for (std::size_t r = 0; r < kRows.size(); ++r) {
    const auto row = static_cast<lxw_row_t>(r + 1);
    for (std::size_t c = 0; c < kHeader.size(); ++c) {
      const std::string cell(kRows[r][c]);
      if (cell.empty()) continue;
      const auto col = static_cast<lxw_col_t>(c);
      if (numericColumn(c))
        worksheet_write_number(ws, row, col, std::strtod(cell.c_str(), nullptr), nullptr);
      else
        worksheet_write_string(ws, row, col, cell.c_str(), nullptr);
    }
  }
  lxw_error e = workbook_close(wb);
  if (e != LXW_NO_ERROR) {
    std::fprintf(stderr, "sample_workbook: %s\n", lxw_strerror(e));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--table") return printTable();
  if (argc == 2 && argv[1][0] != '-') return writeWorkbook(argv[1]);
  std::fprintf(stderr, "usage: sample_workbook OUT.xlsx | --table\n");
  return 2;
}
