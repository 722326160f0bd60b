// The Command file at start-up, for the main program: the command-line words that concern it, then
// loading, counting, sizing the store, storing and the debug options.
#pragma once

#include "base/core/error_text.hpp"

namespace cmf_startup {

// Takes the words -p0=value .. -p9=value and -newcmf=name of the command line into xqbas1; other
// words are left to the main program.
void take_command_file_words(ErrorText& errmes);

// With a Command file: loads it (parameters put in, a new Command file written when asked), reads
// and checks its statements into the store and takes the debug options; without one, only sizes
// the empty store (and warns about a -newcmf= that has nothing to act on).
void read_command_file(ErrorText& errmes);

}  // namespace cmf_startup
