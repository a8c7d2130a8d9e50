#include "cli/cli.h"

#include <ostream>

namespace ww::cli {

int cmdImport(Context& c) { return refuse(c, "the import command is not available yet"); }

}  // namespace ww::cli
