// Flate-compressed stream objects.
#pragma once

#include <string>
#include <string_view>

namespace ww {

// "<< /Length n /Filter /FlateDecode >>\nstream\n", the zlib stream of
// `content` at the default level, and "\nendstream": the body of a stream
// object.
std::string compressedContent(std::string_view content);

}  // namespace ww
