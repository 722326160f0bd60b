// Stand-ins for the typed header get and put routines of the header array record layer
// (getimc, getcvc, putim, putcv): headers kept in memory per unit until that layer is built.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"

namespace record_layer_standins {

// One header as written: an integer matrix (nrow x ncol, column-major) or chl-character strings.
struct stored_header {
  bool is_char = false;
  std::int32_t nrow = 0;
  std::int32_t ncol = 0;
  std::vector<std::int32_t> ints;
  std::int32_t chl = 0;
  std::vector<std::string> strings;
  std::string lname;
};

// The headers of each unit, by name without trailing blanks. putim and putcv add to it; tests
// fill it to stand for a file.
inline std::map<std::int32_t, std::map<std::string, stored_header, std::less<>>> units;

// Whether the unit has the header: from the headers above when the unit has any, otherwise
// through the header array engine's index.
bool has_header(std::int32_t unit, std::string_view header);

// Empties the store (tests only).
void reset_for_tests();


// Reads header HEADER, an integer matrix of SPECNR x SPECNC, into ARRAY (RDIM x CDIM); its long
// name into LNAME. A missing header or other dimensions stop the run.
void getimc(std::int32_t unit,
            std::string_view header,
            FArrayView<std::int32_t, 2> array,  // rdim x cdim
            std::int32_t rdim,
            std::int32_t cdim,
            std::int32_t specnr,
            std::int32_t specnc,
            FixedText<70>& lname,
            ErrorText& errmes);
// Reads header HEADER, SPECNS strings of SPCHL characters, into ARRAY(ARRST..); ARRAY holds
// DIMARR strings of SPCHL characters one after another. The same failures.
void getcvc(std::int32_t unit,
            std::string_view header,
            std::span<char> array,  // dimarr * spchl characters
            std::int32_t dimarr,
            std::int32_t arrst,
            std::int32_t specns,
            std::int32_t spchl,
            FixedText<70>& lname,
            ErrorText& errmes);
// Writes ARR(1..NROW, 1..NCOL) as an integer-matrix header with long name LNAME.
void putim(std::int32_t unit,
           std::string_view header,
           FArrayView<const std::int32_t, 2> arr,  // rdim x cdim
           std::int32_t rdim,
           std::int32_t cdim,
           std::int32_t nrow,
           std::int32_t ncol,
           std::string_view lname,
           ErrorText& errmes);
// Writes NPUT strings of CHL characters from ARR(ARRST) on as a character header.
void putcv(std::int32_t unitnr,
           std::string_view header,
           TextArrayView arr,  // dimarr texts
           std::int32_t dimarr,
           std::int32_t arrst,
           std::int32_t nput,
           std::int32_t chl,
           std::string_view lname,
           ErrorText& errmes);

}  // namespace record_layer_standins
