#include "cli/cli.h"

#include <ostream>

namespace ww::cli {

int cmdCheck(Context& c) { return refuse(c, "the check command is not available yet"); }

}  // namespace ww::cli
