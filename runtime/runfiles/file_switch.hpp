// Switching the model's read or write unit from one logical file to another (xqcofl).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

// Closes the logical file lfnop connected to unit (form lffop: "h" header array, "t" text; its
// afs(lfnop, fsno) becomes "k"), then opens newfil for reading (type "r") or for writing at its end
// ("w") in form newfm ("h" or "t", a text file with recl 0): lfnop = newfno and afs(newfno, fsno) =
// type. A file that does not open leaves "E-New file not opened" in errmes, lfnop 0 and afs of
// newfno as it was; a file that cannot be positioned at its end leaves "E-Could not go to end of file".
void xqcofl(std::string_view newfil, std::int32_t unit, std::int32_t& lfnop, std::string_view lffop,
            std::string_view type, std::string_view newfm, std::int32_t newfno, std::int32_t fsno, std::int32_t mmnfl,
            FArrayView<FixedText<1>, 2> afs, std::int32_t recl, ErrorText& errmes);
