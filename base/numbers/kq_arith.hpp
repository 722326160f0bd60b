// The arithmetic-problem report: tests and clears the floating-point exception flags and the integer
// overflow flag around every generated formula, submatrix and update, counts and reports problems.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/text/kq_words.hpp"

// Tests the three processor flags; isprob and the description prbdsc (", "-joined names) when one is
// raised; reset clears them. errmes is not touched.
void kqaprb(bool reset, bool& isprob, std::span<char> prbdsc, ErrorText& errmes);

// The routine that does the work: reports a problem found by kqaprb or the integer-overflow flag.
// Fatal mode: prints the report, and with stopiffindandfatal ends the run (through xqier when
// calltgier). Warning mode: prints the first 20, counts a warning, sets "W-Arithmetic problem - ...".
// An integer overflow is always handled as fatal: the operations that set the flag return made-up
// results, so a run that saw one must not go on as though nothing happened.
void kqapw3(bool calltgier,
            std::int32_t axtun,
            bool whilecompletingupdate,
            std::int32_t updatecsno,
            std::string_view prbln1,
            std::string_view prbln2,
            bool stopiffindandfatal,
            bool& foundonehereandfatal,
            ErrorText& errmes);
// kqapw3 without the arithmetic-error reporter, stopping as the mode says.
void kqaprw(std::string_view prbln1, std::string_view prbln2, ErrorText& errmes);
void kqaprw2(bool calltgier,
             std::int32_t axtun,
             bool whilecompletingupdate,
             std::int32_t updatecsno,
             std::string_view prbln1,
             std::string_view prbln2,
             ErrorText& errmes);
void kqapw2(std::string_view prbln1,
            std::string_view prbln2,
            bool stopiffindandfatal,
            bool& foundonehereandfatal,
            ErrorText& errmes);
// Check after a value has been computed for component cmpno of variable vcno; the tables are those
// of the component text (kqcta2). aprres, sep and addquo are accepted and not used.
void kqapsc(bool stopiffindandfatal,
            std::int32_t vcno,
            std::int32_t cmpno,
            std::string_view mesln1,
            std::string_view mesln2,
            std::int32_t mmnvc,
            std::int32_t numvc,
            TextArrayView vcnam,
            FArrayView<const std::int32_t, 1> vcnind,
            std::int32_t dvcstn,
            FArrayView<const std::int32_t, 1> vcstn,
            std::int32_t mmnst,
            TextArrayView stelst,
            FArrayView<const std::int32_t, 1> ssz,
            FArrayView<const std::int32_t, 1> elad,
            std::int32_t mmel,
            TextArrayView stel,
            std::string_view aprres,
            std::string_view sep,
            bool addquo,
            bool& foundonehereandfatal,
            ErrorText& errmes);

// Appends the lines of the text file appendfilename (each cut to 256 characters, trailing blanks
// dropped, a blank line as one blank) to the open formatted unit appendtounit.
void kqaptf(std::int32_t appendtounit, std::string_view appendfilename, ErrorText& errmes);
