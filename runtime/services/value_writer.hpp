// The one writer of the values of a coefficient or variable (xqwcvva): to a header of a header array
// file, a text file, the terminal, the Display file or caller arrays, over the whole array or a part
// of it; its entries for whole objects (xqwcuvv, xqccuvv) and the subset chains of a part
// (parse_subsets).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"

// writeto "har", "han", "txt", "ter", "dsp", "arr-gaps" or "arr-nogaps". With usearginfo argument i
// ranges over set argsetno[i] (the argument's own set or a subset of it) or, when argeltno[i] is 1 or
// more, is fixed at that position of its own set.
void xqwcvva(std::string_view csvctp,
             std::int32_t csvcno,
             bool writeupdatedvalues,
             std::string_view writeto,
             std::int32_t thiswrun,
             std::string_view headin,
             std::string_view speclname,
             bool writetextarrayheading,
             std::string_view txoo,
             std::string_view datsep,
             bool writereal,
             std::int64_t dimoutarray,
             std::span<float> outarray,
             std::int64_t outarraystartpos,
             bool copytooutarraydbl,
             std::int64_t dimoutarraydbl,
             std::span<double> outarraydbl,
             std::int64_t outarraydblstartpos,
             bool copytooutintarray,
             std::int64_t dimoutintarray,
             std::span<std::int32_t> outintarray,
             std::int64_t outintarraystartpos,
             bool usearginfo,
             std::span<const std::int32_t> argsetno,  // 15
             std::span<const std::int32_t> argeltno,  // 15
             bool ignorepostsimss,
             std::int32_t numsstouse,
             ErrorText& errmes);

// A whole coefficient ("cs"), its updated values ("uc") or a variable ("vc") to "dsp", "han", "har",
// "ter" or "txt".
void xqwcuvv(std::string_view csvctp,
             std::int32_t csvcno,
             std::string_view writeto,
             std::int32_t wrun,
             std::string_view headin,
             std::string_view speclname,
             bool writetextarrayheading,
             bool writereal,
             ErrorText& errmes);

// A whole coefficient or variable into caller arrays ("arr-gaps" or "arr-nogaps").
void xqccuvv(std::string_view csvctp,
             std::int32_t csvcno,
             bool writeupdatedvalues,
             std::string_view writeto,
             bool writereal,
             std::int64_t dimoutarray,
             std::span<float> outarray,
             std::int64_t outarraystartpos,
             bool copytooutarraydbl,
             std::int64_t dimoutarraydbl,
             std::span<double> outarraydbl,
             std::int64_t outarraydblstartpos,
             bool copytooutintarray,
             std::int64_t dimoutintarray,
             std::span<std::int32_t> outintarray,
             std::int64_t outintarraystartpos,
             ErrorText& errmes);

// Per argument the subset relations from localargsetno[i] up to fullargsetno[i]: nssmap[i] their
// count (negative for an intertemporal set), ssdecn the relation numbers one chain after another,
// ssmpsk per chain step the map start minus 1 (ordinary) or the relation number (intertemporal).
void parse_subsets(std::int32_t nind,
                   std::span<std::int32_t> nssmap,   // 15
                   std::span<std::int64_t> ssmpsk,   // 60
                   std::span<std::int32_t> ssdecn,   // 60
                   bool ignorepostsimss,
                   std::int32_t localnumsstouse,
                   std::span<const std::int32_t> localargeltno,  // 15
                   std::span<const std::int32_t> localargsetno,  // 15
                   std::span<const std::int32_t> fullargsetno,   // 15
                   ErrorText& errmes);

// The current values of coefficient csno over a part (argset/argelt as for xqwcvva), without gaps,
// the first argument fastest; the Command-file readers reach it through their hook.
void coefficient_part_values(std::int32_t csno,
                             std::span<const std::int32_t> argset,
                             std::span<const std::int32_t> argelt,
                             std::vector<float>& values,
                             ErrorText& errmes);
// All current values of coefficient csno into values from position 1, without gaps.
void coefficient_all_values(std::int32_t csno, std::span<float> values, ErrorText& errmes);

// Stops the run (status 1, the E- text `message`, reported as the error of the writer `caller`) when
// the values of coefficient csno, its updated values when `updated`, hold a NaN or an infinity,
// naming the first such element and `file`, the result file they were to be written to. Only
// arithmetic problems let through as warnings leave such values; a result the run reports as
// written holds numbers only.
void refuse_nonfinite_result(std::string_view caller, std::int32_t csno, bool updated, std::string_view file,
                             std::string_view message, ErrorText& errmes);
