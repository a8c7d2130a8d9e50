// Standard Base64 (RFC 4648 alphabet, "=" padding required).
#pragma once

#include <string>
#include <string_view>

#include "core/record.h"

namespace ww {

// Decodes strictly: length a multiple of 4, padding only at the end, unused
// bits of the last character zero. Error "invalid Base64 data at byte %d".
Result<std::string> decodeBase64(std::string_view text);
// Encodes with padding (used by the tools and tests that make bundles).
std::string encodeBase64(std::string_view bytes);

}  // namespace ww
