// Set elements read from data files: counting the names at a set's header and reading, splitting
// and checking them into the element store (parts of the set statement xqst).
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"

// Opens the data file of set SETNO (stelfn, actual name rdfsno) on the read unit unless it is the
// file open there already, and returns the number of strings at header stelhd.
std::int32_t count_set_elements(std::int32_t setno, ErrorText& errmes);

// Reads the NREAD names of set SETNO from its header into the element store from stadd(SETNO):
// short and long names split, the count checked against a size not taken from the elements,
// blank names refused, with SERTAB the MORVA naming rules tested, and duplicates (case ignored)
// refused. Every refusal stops the run as a user error under "XQST".
void read_set_elements(std::int32_t setno, std::int32_t nread, bool sertab, ErrorText& errmes);
