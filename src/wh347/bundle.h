// The official form bundle and the assembly of the PDF file over it.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"
#include "pdf/page.h"

namespace ww {

// One official page of the bundle.
struct vectorBundlePage {
  std::string Resources;      // resource dictionary, "<< ... >>"
  std::vector<long> Contents; // object numbers of its content streams
  std::string Group;          // /Group value, or empty
};

// The JSON file: object bodies in Base64 under their decimal numbers.
struct vectorBundle {
  std::map<std::string, std::string> Objects;
  long MaxID = 0;
  std::vector<vectorBundlePage> Pages;
};

// The bundle carried inside the program (assets/wh347_vector_bundle.json).
std::string_view officialBundle();

// Decodes the bundle JSON. Wrong kinds of value are errors; absent keys
// leave their defaults.
Result<vectorBundle> readBundle(std::string_view json);

// Renames the font operand of each Tf operator, /F1 -> /TOVIKREG and
// /F2 -> /TOVIKBOLD; literal strings and everything else stay as they are.
std::string renameFontOperands(std::string_view commands);

// The complete PDF file: the bundle's objects 1..M, then the page tree
// (M+1), each page's content stream and page object (M+2+2i, M+3+2i) and
// the catalog (M+2+2N), one cross-reference table and the trailer.
Result<std::string> assembleOfficialPDF(const std::vector<vectorOutputPage>& pages,
                                        std::string_view bundleJSON = officialBundle());

}  // namespace ww
