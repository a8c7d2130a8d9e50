#include "cli/cli.h"

#include <ostream>

namespace ww::cli {

int cmdPdf(Context& c) { return refuse(c, "the pdf command is not available yet"); }

}  // namespace ww::cli
