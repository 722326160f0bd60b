// The Command file at start-up, for the main program: loading, counting, sizing the store, storing
// and the debug options.
#pragma once

#include "base/core/error_text.hpp"

namespace cmf_startup {

// With a Command file: loads it (parameters put in, a new Command file written when asked), reads
// and checks its statements into the store and takes the debug options; without one, only sizes
// the empty store (and warns about a -newcmf= that has nothing to act on). iscmdf: the options
// menu took a Command file, named on the command line or chosen in the menu.
void read_command_file(bool iscmdf, ErrorText& errmes);

}  // namespace cmf_startup
