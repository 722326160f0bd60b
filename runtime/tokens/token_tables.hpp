// The model tables the token decoders and the statement printer read, taken from the statement
// tables of module jqxqcom1 (with the element names and the index names).
#pragma once

#include "runtime/tokens/token_decoding.hpp"

// Views of the coefficient, variable, set, element and index tables as they stand; the set sizes
// are the current ones (jqxqcom1::ssz). Valid until one of those tables is reallocated.
TokenTables jqxqcom1_token_tables();
