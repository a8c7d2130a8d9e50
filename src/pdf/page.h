// A page of the document under construction and a finished page.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace ww {

// A finished page handed to the assembly. background: 0 none (a review
// page), 1 official WH-347 page 1 beneath, 2 official page 2 beneath.
struct vectorOutputPage {
  int background = 0;
  std::string commands;
};

// Content-stream text of one 792 x 612 page. Text goes in "F1" (Helvetica)
// or "F2" (Helvetica-Bold); the assembly renames those font operands.
struct pdfPage {
  double w = 792;
  double h = 612;
  int background = 0;
  std::string commands;

  // One text object with its baseline start at (x, y).
  void text(double x, double y, double size, std::string_view value, bool bold);
  // A filled rectangle in (r, g, b), then black fill again.
  void fillRect(double x, double y, double w, double h, double r, double g, double b);
  // The dark band of a review page with a white title and subtitle.
  void heading(std::string_view title, std::string_view subtitle);
  // "UNSIGNED REVIEW COPY" diagonally in pale red.
  void watermark();
  // Appends operator text as is (fixed lines such as "q 0 0 0 rg 0 0 0 RG\n").
  void raw(std::string_view ops) { commands += ops; }

  vectorOutputPage finish(int bg) const& { return {bg, commands}; }
  vectorOutputPage finish(int bg) && { return {bg, std::move(commands)}; }
};

// fixed(v, decimals) (core/record.h) appended to out, without a string of
// its own: page content is mostly numbers.
void appendFixed(std::string& out, double v, int decimals);

}  // namespace ww
