// The harnesses carry no embedded files: every bundle and record comes from
// the input.
#include "core/assets.h"

namespace ww {
std::string_view embeddedAsset(std::string_view) { return {}; }
}  // namespace ww
