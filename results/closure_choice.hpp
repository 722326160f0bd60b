// The closure and shock statement keywords (xqclos) and the choice of economic environment: the
// condensed variable names (xqcvc) and the closure set-up with its saving and pivot threshold (xqen).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/cmaccess.hpp"

// doclos: the Command file has a closure statement; doshck: it has one and a shock-type statement;
// isfnlv: the shock statements need values that only the model's formulas give. Every statement
// that was available on entry is available again on return.
void xqclos(bool& doclos, bool& doshck, bool& isfnlv, std::int32_t mmcmch, CmChars cmch, std::int32_t mmcm,
            CmStarts cmst, CmEnds cmen, std::int32_t ncm, ErrorText& errmes);
// The same on the Command file in memory (module kqcm).
void xqclos(bool& doclos, bool& doshck, bool& isfnlv, ErrorText& errmes);

// action "c": the names and component counts of the variables of status "c"; "b": of those of
// status "c" or "b"; in table order into cvcnam/cvcncp. Their number must be numcvc.
void xqcvc(std::string_view action, std::int32_t numvc, TextArrayView vcnam, FArrayView<const std::int32_t, 1> ncp,
           TextArrayView vcstat, std::int32_t numcvc, FArrayView<FixedText<15>, 1> cvcnam,
           FArrayView<std::int32_t, 1> cvcncp, ErrorText& errmes);

// The choice of economic environment for caller "xq": completes the condensed-system argument sets
// and levels names (vqinc1), checks the complementarity statements, sets the closure up from the
// Command file in memory (kqcm), an earlier file or prompts, offers to save it and settles the
// pivot threshold uma28. abtsim comes back true when no simulation follows.
void xqen(std::string_view caller, bool usoebc, std::string_view prognv, std::int32_t mmi, std::int32_t mmr,
          std::int32_t mmc, std::int32_t envun, bool ludecomposetranspose, float& uma28, bool& luop, bool& savelu,
          std::int32_t& saveun, bool& abtsim, bool ssinav, ErrorText& errmes);
