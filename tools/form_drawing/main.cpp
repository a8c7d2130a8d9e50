// form_drawing: writes the reconstructed WH-347 (Rev. January 2025) pages
// as an ordinary two-page PDF, after checking that every overlay cell lies
// inside the box drawn for it.
//
//   form_drawing OUT.pdf [--boxes BOXES.tsv] [--blank]
//
// BOXES.tsv lists, per overlay cell, its page, context and the drawn box
// (points from the top-left corner) for the visual tests. --blank writes
// the same two pages with nothing drawn on them: compiled into a bundle it
// lets a test read the overlay's text alone.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "layout.h"

namespace {

using form::num;

// Clearance a cell keeps from the centre line of its box: half the frame
// line plus a little air.
constexpr double kClearance = 0.5;

bool inside(const form::Placement& p) {
  return p.cell.x0 >= p.box.x0 + kClearance && p.cell.x1 <= p.box.x1 - kClearance &&
         p.cell.y0 >= p.box.y0 + kClearance && p.cell.y1 <= p.box.y1 - kClearance;
}

std::string stream(const std::string& data) {
  return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

std::string pdf(const form::Drawing& d, bool blank) {
  // 1 catalog, 2 page tree, 3-4 pages, 5-6 fonts, 7 page 1 group, 8 info,
  // then the content streams of page 1 and page 2.
  std::vector<std::string> objs;
  const int firstStream = 9;
  const int p1Streams = static_cast<int>(d.page1.streams.size());
  const int p2Streams = static_cast<int>(d.page2.streams.size());
  auto refs = [](int from, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += (i ? " " : "") + std::to_string(from + i) + " 0 R";
    return s;
  };
  const std::string resources = "<< /Font << /F1 5 0 R /F2 6 0 R >> /ProcSet [/PDF /Text] >>";
  objs.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objs.push_back("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
  objs.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 792 612] /Resources " + resources + " /Contents [" +
                 refs(firstStream, p1Streams) + "] /Group 7 0 R >>");
  objs.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 792 612] /Resources " + resources + " /Contents [" +
                 refs(firstStream + p1Streams, p2Streams) + "] >>");
  objs.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  objs.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
  objs.push_back("<< /Type /Group /S /Transparency /CS /DeviceRGB >>");
  objs.push_back(
      "<< /Title (WH-347 Rev. January 2025: layout reconstruction for review) /Producer (Wagewright form_drawing) "
      ">>");
  for (const auto& s : d.page1.streams) objs.push_back(stream(blank ? "" : s.ops()));
  for (const auto& s : d.page2.streams) objs.push_back(stream(blank ? "" : s.ops()));

  std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objs.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objs[i] + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  out += "xref\n0 " + std::to_string(objs.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t off : offsets) {
    char line[21];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(objs.size() + 1) + " /Root 1 0 R /Info 8 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, boxes;
  bool blank = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--boxes" && i + 1 < argc) boxes = argv[++i];
    else if (a == "--blank") blank = true;
    else if (out.empty() && !a.starts_with("--")) out = a;
    else {
      std::cerr << "usage: form_drawing OUT.pdf [--boxes BOXES.tsv] [--blank]\n";
      return 2;
    }
  }
  if (out.empty()) {
    std::cerr << "usage: form_drawing OUT.pdf [--boxes BOXES.tsv] [--blank]\n";
    return 2;
  }
  const form::Drawing d = form::drawForm();
  bool ok = d.problems.empty();
  for (const auto& p : d.problems) std::cerr << "form_drawing: " << p << "\n";
  for (const auto& p : d.placements) {
    if (inside(p)) continue;
    ok = false;
    std::cerr << "form_drawing: page " << p.page << " cell \"" << p.context << "\" [" << num(p.cell.x0) << " "
              << num(p.cell.y0) << " " << num(p.cell.x1) << " " << num(p.cell.y1) << "] is not inside its box ["
              << num(p.box.x0) << " " << num(p.box.y0) << " " << num(p.box.x1) << " " << num(p.box.y1) << "]\n";
  }
  if (!ok) return 1;
  {
    std::ofstream f(out, std::ios::binary);
    f << pdf(d, blank);
    if (!f.flush()) {
      std::cerr << "form_drawing: cannot write " << out << "\n";
      return 1;
    }
  }
  if (!boxes.empty()) {
    std::ofstream f(boxes, std::ios::binary);
    f << "page\tcontext\tx0\ty0\tx1\ty1\n";
    for (const auto& p : d.placements)
      f << p.page << '\t' << p.context << '\t' << num(p.box.x0) << '\t' << num(p.box.y0) << '\t' << num(p.box.x1)
        << '\t' << num(p.box.y1) << '\n';
    if (!f.flush()) {
      std::cerr << "form_drawing: cannot write " << boxes << "\n";
      return 1;
    }
  }
  return 0;
}
