// Argument lists of sets and elements: the incremental parser clas, cmgas for a stored statement,
// the linear position of an argument tuple (kqparg) and element positions carried up subset chains
// (clcma1).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/cmaccess.hpp"

using I4View = FArrayView<const std::int32_t, 1>;  // a 4-byte integer array read
using I4Out = FArrayView<std::int32_t, 1>;         // a 4-byte integer array written
using ArgElements = FArrayView<FixedText<12>, 1>;  // arge: element names of a parsed list

// One piece of an argument list such as (REG,"usa",COM). action "s" starts a list that may go on
// in later calls, "c" continues it, "w" parses a whole list. Per argument, arg(k) is the set number,
// 0 for an element (named in arge(k)) or minus the qualifying set (cfchk: "elt":SET). Problems are
// reported under the word; syntok is false after a syntax error, argok after any error. fndend is
// true once ")" is read, endpos its position in line. Never stops the run for bad input.
void clas(std::string_view action,
          std::string_view line,
          std::int32_t mmnst,
          std::int32_t numst,
          TextArrayView stnam,  // numst set names
          bool argeok,          // elements may be named
          std::int32_t mmarg,   // capacity of arg and arge
          std::int32_t& narg,
          I4Out arg,            // size mmarg
          ArgElements arge,     // size mmarg
          bool& syntok,
          bool& argok,
          bool& fndend,
          std::int32_t& endpos,
          bool cfchk,
          ErrorText& errmes);

// Reads the argument list that begins in the next word of statement cmdnum at or after relative
// position beginp; nextp is the position after the word holding ")". Any problem stops the run.
void cmgas(std::int32_t cmdnum,
           std::int32_t beginp,
           std::int32_t& nextp,
           std::int32_t mmnst,
           std::int32_t numst,
           TextArrayView stnam,
           bool argeok,
           std::int32_t mmarg,
           std::int32_t& narg,
           I4Out arg,
           ArgElements arge,
           std::int32_t mmcmch,
           CmChars cmch,
           std::int32_t mmcm,
           CmStarts cmst,
           CmEnds cmen,
           ErrorText& errmes);

// The 1-based linear position of args(1..narg) in an array of sizes argsz(1..narg): fastin "f"
// first index fastest (narg up to 10), "l" last index fastest (up to 7). Computed in 8 bytes; no
// bound is tested.
std::int64_t kqparg(char fastin,
                    std::int32_t mmarg,
                    std::int32_t narg,
                    I4View argsz,  // size mmarg
                    I4View args,   // size mmarg
                    ErrorText& errmes);

// The position in the variable's argument set of element indval of the set named for argument
// indno: 1 for an argument not given, xarg(indno) for a qualified element, otherwise indval
// carried up the chain ssmaps(smapsk(indno)+1 ..) of subset relations.
void clcma1(std::int32_t indval,
            std::int32_t indno,
            std::int32_t mmnst,
            std::int32_t numst,
            I4View ssmpst,      // numss+1 map starts (4-byte copy)
            TextArrayView sttp,  // set kinds, "i" intertemporal
            std::int32_t mmnss,
            std::int32_t numss,
            I4View ssios,       // intertemporal offsets (4-byte copy)
            std::int32_t mmarg,
            std::int32_t narg,
            I4View arg,
            I4View xarg,        // element positions of element arguments
            std::int32_t dssmp,
            std::int32_t nssmp,
            I4View ssmp,        // the concatenated subset maps (4-byte copy)
            I4View smapsk,      // chain entries before each argument
            std::int32_t dsmap,
            std::int32_t nsmap,
            I4View ssmaps,      // chains of subset relations, argument after argument
            std::int32_t& xelt,
            ErrorText& errmes);

// The three lines of a marked problem (mode "t"): line, "?" under position wordpos (tabs of line
// kept so that the marker stays aligned) and message, each without trailing blanks. The marker
// line is built in width characters, so wordpos above width is an assertion failure.
void report_under_word(std::string_view line, std::int32_t wordpos, std::int32_t width, std::string_view message,
                       ErrorText& errmes);

// Forgets the list in progress (tests only).
void clas_reset_for_tests();
