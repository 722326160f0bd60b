// Subtotal statements: counted early (xqcsbt), then read, restricted to the shocked components and
// written to the SBT file with the approximate-run subtotal where asked (wquist).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "cmf/cmaccess.hpp"

// The five records of one subtotal on the SBT file: its number, its description (77 characters), its
// list length, the component counts of the vqinc1::numcvc condensed variables and the component list.
void write_sbt_subtotal(std::int32_t unit, std::int32_t number, std::string_view description, std::int32_t listlen,
                        FArrayView<const std::int32_t, 1> counts, FArrayView<const std::int32_t, 1> list,
                        std::int32_t mmrlr, ErrorText& errmes);

// nsubto = the number of untaken statements whose first word is "subtotal", when iscmdf and
// pgdsim; debug switch 81 shows it.
void xqcsbt(bool iscmdf, bool pgdsim, std::int32_t mmcmch, CmChars cmch, std::int32_t mmcm, CmStarts cmst,
            CmEnds cmen, std::int32_t ncm, std::int32_t& nsubto, std::int32_t mmdebg,
            FArrayView<const std::int32_t, 1> debg, ErrorText& errmes);

// Reads the subtotal statements of the Command file in memory (kqcm) against the closure and shocks
// of vqinc1/vqinc5 and writes each subtotal (number, description, list length, counts, list) to the
// SBT file on sbtuni, named after basfil (a file of suffix code basftp) with the "sbt" suffix.
// nsubto counts the subtotals written (the caller starts it at 0). cpapproxassubtot "f" writes
// the approximate run's cumulative solution as the first subtotal, "l" as the last. The subtotal
// read last stays in vqinc1::sbcomp, vqinc5::sblist/tsubli and sbtdes (77 characters).
void wquist(std::string_view caller, bool iscmdf, bool& sbtope, std::int32_t sbtuni, std::string_view basfil,
            std::string_view basftp, std::int32_t& nsubto, bool ssinav, std::span<char> sbtdes,
            char cpapproxassubtot, bool reexamineall, ErrorText& errmes);
