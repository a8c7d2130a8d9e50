// form_specimen: the two official pages with every value cell filled (eight
// workers, three apprenticeship lines, six plans, every footer field),
// assembled over the embedded form bundle or the one given, for the
// visual tests of the form drawing.
//
//   form_specimen OUT.pdf [--bundle BUNDLE.json]
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "core/record.h"
#include "wh347/bundle.h"
#include "wh347/pages.h"

namespace {

ww::Value specimenProject() {
  return ww::Record{{"name", "Riverside Water Treatment Plant Expansion"},
                    {"number", "W912QR-25-C-0042 / Task 7"},
                    {"contractor", "Northfield Mechanical & Electrical Contractors, Inc."},
                    {"location", "1400 River Road, Unit B, Springfield, Sangamon County, IL"},
                    {"wage_determination", "IL20250001 Mod 3 (01/03/2025)"},
                    {"business_address", "2210 Industrial Parkway, Suite 300, Springfield, IL 62703"}};
}

// The two dates are plain strings in different forms: year first for ending, month first for
// certifying_date.
ww::Value specimenWeek() {
  return ww::Record{{"ending", "2025-01-04"},
                    {"payroll_no", "12345"},
                    {"certifying_name", "Jordan Q. Placeholder"},
                    {"certifying_title", "Payroll Compliance Manager"},
                    {"certifying_date", "01/06/2025"},
                    {"certifying_phone", "(217) 555-0142 ext. 31"},
                    {"certifying_email", "payroll.office@northfield-example.com"},
                    {"additional_remarks",
                     "Week includes the New Year holiday; overtime on Saturday was approved by the contracting "
                     "officer's representative. All figures are specimen values."}};
}

// Builds eight rows from parallel arrays sharing the index i, so the arrays must keep the same
// length and order. The pay figures are fixed strings repeated in each row, and no total is
// computed from the day values, so changing one cell leaves the others as they are.
ww::List specimenRows() {
  static const char* last[8] = {"Abernathy-Whitfield", "Okonkwo", "Delacroix", "Nguyen", "Van der Berg",
                                "Martinez-Lopez", "Smith", "Kowalczyk"};
  static const char* first[8] = {"Maximiliano", "Chiamaka", "Genevieve", "Thanh", "Willemijn", "Guadalupe",
                                 "Jo", "Bartholomew"};
  static const char* klass[8] = {"Electrician Journeyman", "Electrician Apprentice", "Plumber/Pipefitter",
                                 "Laborer Group 2", "Carpenter Apprentice", "Operating Engineer",
                                 "Ironworker", "Sheet Metal Apprentice"};
  // The RA entries, in either letter case, sit at indexes 1, 4 and 7, which i / 3 + 1 below maps
  // to programs 1, 2 and 3. Moving one into another's group of three would make two apprentices
  // share a program name.
  static const char* status[8] = {"J", "RA", "J", "J", "RA", "J", "J", "ra"};
  ww::List rows;
  for (int i = 0; i < 8; ++i) {
    // Plan names and numbers cycle through 1 to 6, matching kP2Plans, so rows 6 and 7 return to
    // plans 1 and 2.
    const std::string p = std::to_string(i % 6 + 1);
    ww::Record r{{"last_name", last[i]},
                 {"first_name", first[i]},
                 {"middle_initial", i % 2 ? "W" : "M"},
                 {"worker_id", "E-" + std::to_string(43210 + i)},
                 {"status", status[i]},
                 {"classification", klass[i]},
                 {"apprentice_program", "Central Illinois Joint Apprenticeship Program " + std::to_string(i / 3 + 1)},
                 {"st_hours", "40.00"},
                 {"ot_hours", "12.50"},
                 {"st_rate", "68.45"},
                 {"ot_rate", "102.68"},
                 {"fringe_credit", "1234.56"},
                 {"fringe_cash", "987.65"},
                 {"gross_project", "12345.67"},
                 {"gross_all_calc", "12345.67"},
                 {"tax_withheld", "2345.67"},
                 {"fica", "944.44"},
                 {"other_deductions", "1234.50"},
                 {"total_deductions", "624.61"},
                 {"net_pay", "7821.06"},
                 {"fringe_credit_rate", "23.74"},
                 {"fringe_plan_name", "Trades Health Fund " + p},
                 {"fringe_plan_type", "Health and welfare"},
                 {"fringe_plan_number", "PLAN-2025-00" + p},
                 {"fringe_plan_funded", "Funded"}};
    for (int d = 1; d <= 7; ++d) {
      // Odd days get 8 and even days 7.5, except day 7, which has no straight time but still 2.25
      // overtime because 7 % 3 is 1. Overtime is 0 on days 3 and 6.
      r["day" + std::to_string(d) + "_st"] = d == 7 ? "0" : (d % 2 ? "8" : "7.5");
      r["day" + std::to_string(d) + "_ot"] = d % 3 ? "2.25" : "0";
    }
    rows.push_back(r);
  }
  return rows;
}

}  // namespace

// Returns 2 for unusable arguments, 1 when a page reports errors or when assembly or writing
// fails, and 0 once the output is flushed.
int main(int argc, char** argv) {
  std::string out, bundlePath;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // With no value after it, --bundle falls through to the last branch, as do an unknown --
    // option and a second output name. That branch clears out and ends the loop, which leads to
    // the usage message.
    if (a == "--bundle" && i + 1 < argc) bundlePath = argv[++i];
    else if (out.empty() && !a.starts_with("--")) out = a;
    else out.clear(), i = argc;
  }
  if (out.empty()) {
    std::cerr << "usage: form_specimen OUT.pdf [--bundle BUNDLE.json]\n";
    return 2;
  }
  std::string bundle(ww::officialBundle());
  if (!bundlePath.empty()) {
    std::ifstream f(bundlePath, std::ios::binary);
    bundle.assign(std::istreambuf_iterator<char>(f), {});
  }
  const ww::Value project = specimenProject(), week = specimenWeek();
  const ww::List rows = specimenRows();
  ww::officialPage pages[2] = {ww::vectP1(project, week, rows, 0, 8), ww::vectP2(project, week, rows, 0, 8)};
  bool fits = true;
  // Errors from both pages are printed before stopping, so one run lists them all and nothing is
  // assembled from a page that reported one.
  for (const auto& p : pages)
    for (const auto& e : p.errors) {
      std::cerr << "form_specimen: " << e << "\n";
      fits = false;
    }
  if (!fits) return 1;
  auto pdf = ww::assembleOfficialPDF({pages[0].page, pages[1].page}, bundle);
  if (!pdf) {
    std::cerr << "form_specimen: " << pdf.error().message << "\n";
    return 1;
  }
  // Opened only after assembly succeeds, so an earlier failure leaves an existing output file
  // untouched. Binary mode matters because newline translation would shift the byte offsets a PDF
  // relies on.
  std::ofstream f(out, std::ios::binary);
  f << *pdf;
  // Writes are buffered, so a failure may show only at the flush; a failed open also leaves the
  // stream in error, and both give 1.
  return f.flush() ? 0 : 1;
}
