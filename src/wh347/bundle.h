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

// A bundle that meets every rule below, its objects decoded.
struct checkedBundle {
  std::vector<std::string> Objects;     // object n is Objects[n - 1], n from 1 to max_id
  std::vector<vectorBundlePage> Pages;  // exactly two
};

// The bundle carried inside the program (assets/wh347_vector_bundle.json).
std::string_view officialBundle();

// Decodes the bundle JSON. Wrong kinds of value are errors; absent keys
// leave their defaults.
Result<vectorBundle> readBundle(std::string_view json);

// The one judgement of a bundle file: every assembly, the program before it
// takes a file from the data folder, and bundle_compiler --check all use it,
// so they accept the same files. The rules, in the order they are checked:
// the JSON reads as a bundle; it has exactly two pages; "max_id" is from 1
// to 999999999; every object key is a number [1-9][0-9]{0,8} no greater
// than "max_id", and the keys cover 1..max_id (checked before anything is
// sized by "max_id"); every body is valid Base64; every page content is a
// bundle object; each page's resources give /TOVIKREG and /TOVIKBOLD as
// references "n 0 R" to Type 1 Helvetica and Helvetica-Bold font objects
// with /Encoding /WinAnsiEncoding.
Result<checkedBundle> checkBundle(std::string_view json);

// Renames the font operand of each Tf operator, /F1 -> /TOVIKREG and
// /F2 -> /TOVIKBOLD; literal strings and everything else stay as they are.
std::string renameFontOperands(std::string_view commands);

// The complete PDF file over a bundle that passes checkBundle (its error
// otherwise): the bundle's objects 1..M, then the page tree
// (M+1), each page's content stream and page object (M+2+2i, M+3+2i) and
// the catalog (M+2+2N), one cross-reference table and the trailer.
Result<std::string> assembleOfficialPDF(const std::vector<vectorOutputPage>& pages,
                                        std::string_view bundleJSON = officialBundle());

}  // namespace ww
