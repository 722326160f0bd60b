// Component lists: the incremental parser of component numbers and ranges (clcmp2, clcmp), adding a
// number or a range to a list (pone, prange), and the components an argument list selects of a
// variable (clcmpa).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "cmf/cmargs.hpp"

// One piece of a list such as 1-5,7 9. action "s" starts a list that may go on, "c" continues it,
// "e" continues and ends it, "w" parses a whole list. The entries go to comp(skip+1 ..) (capacity
// dcomp); nsofar counts them, isinc says they increase. The list ends after ntot numbers (ntot > 0),
// at the first word that is no integer (endni) or at ";" (endsco): exactly one of the three. With
// knvcsz, an overflow beyond the vcsize components of variable vcname is reported in its terms.
// Problems are marked under the word and return ok false.
void clcmp2(std::string_view action,
            std::string_view line,
            bool knvcsz,
            std::string_view vcname,
            std::int32_t vcsize,
            std::int32_t dcomp,
            std::string_view dname,  // capacity name for reports
            I4Out comp,              // size dcomp
            std::int32_t skip,
            std::int32_t ntot,
            std::int32_t& nsofar,
            bool& ok,
            bool& isinc,
            bool& fndend,
            std::int32_t& endpos,
            bool endni,
            bool endsco,
            bool dupok,
            ErrorText& errmes);
// clcmp2 without a known variable.
void clcmp(std::string_view action,
           std::string_view line,
           std::int32_t dcomp,
           std::string_view dname,
           I4Out comp,
           std::int32_t skip,
           std::int32_t ntot,
           std::int32_t& nsofar,
           bool& ok,
           bool& isinc,
           bool& fndend,
           std::int32_t& endpos,
           bool endni,
           bool endsco,
           bool dupok,
           ErrorText& errmes);

// Adds int_ (pone) or int1..int2 (prange) after comp(skip+nsofar). ernum 0 done, 1 a number already
// listed (erval), 2 int1 > int2, 3 comp too small (erval the position needed).
void pone(std::int32_t dcomp, std::string_view dname, I4Out comp, std::int32_t skip, std::int32_t int_,
          std::int32_t& nsofar, bool& isinc, std::int32_t& ernum, std::int32_t& erval, ErrorText& errmes);
void prange(std::int32_t dcomp, std::string_view dname, I4Out comp, std::int32_t skip, std::int32_t int1,
            std::int32_t int2, std::int32_t& nsofar, bool& isinc, std::int32_t& ernum, std::int32_t& erval,
            ErrorText& errmes);

// The components of variable vname that the parsed arguments (narg, arg, arge) select, first
// argument fastest, into comps(skcomp+1 ..) with their count ncmp (at most mmcomp). Each argument
// must be an element of the variable's set, the set itself or a direct subset of it. Bad input is
// reported; with REC on argok is false, otherwise the run stops.
void clcmpa(std::string_view vname,
            std::int32_t mmarg,
            std::int32_t narg,
            I4View arg,
            ArgElements arge,
            std::int32_t mmnst,
            std::int32_t numst,
            TextArrayView stnam,
            I4View ssz,           // set sizes
            TextArrayView stelst,
            TextArrayView sttp,
            I4View elad,          // first place of each set in stel
            std::int32_t numvc,
            TextArrayView vcnam,
            I4View vcnind,
            std::int32_t dvcstn,
            I4View vcstn,         // argument sets, variable after variable
            std::int32_t mmel,
            TextArrayView stel,   // element names
            std::int32_t mmnss,
            std::int32_t numss,
            I4View ssltsn,
            I4View ssbgsn,
            I4View ssios,         // 4-byte copies of the subset maps
            I4View ssmpst,
            std::int32_t dssmp,
            std::int32_t nssmp,
            I4View ssmp,
            std::int32_t mmcomp,
            std::string_view dname,
            std::int32_t skcomp,
            I4Out comps,          // size skcomp + mmcomp
            std::int32_t& ncmp,
            bool levok,
            TextArrayView cvclvn, // levels names parallel to vcnam
            bool& argok,
            bool& isinc,
            ErrorText& errmes);

// Forgets the list in progress (tests only).
void clcmp2_reset_for_tests();
