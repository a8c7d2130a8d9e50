// Files carried inside the program (assets/, embedded at build time).
#pragma once

#include <string_view>

namespace ww {

// The bytes of assets/<name>; empty when the program carries no such file.
std::string_view embeddedAsset(std::string_view name);

}  // namespace ww
