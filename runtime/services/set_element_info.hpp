// The set-and-element record of a coefficient or variable for a header write (xqhasecv), and the
// numbering of the sets that survive into Solution-file information (xqords).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "har/header_meta.hpp"

// Fills hasetandeltinfo for coefficient ("cs") or variable ("vc") csvcno: with usearginfo argument i
// ranges over set argsetno[i] (element argeltno[i] when it is 1 or more), else over the object's own
// argument sets. The element-name store holds every name the write labels, each as long as the
// longest of them.
void xqhasecv(std::string_view csvctp,
              std::int32_t csvcno,
              bool usearginfo,
              std::span<const std::int32_t> argsetno,  // 15
              std::span<const std::int32_t> argeltno,  // 15
              kqbas1_procedures::tphasetandeltinfo& hasetandeltinfo,
              ErrorText& errmes);

// ordsetno(i) = 0 for a post-simulation set ("y"), else its number among the sets flagged "n".
void xqords(std::int32_t mmnst,
            std::int32_t numst,
            FArrayView<const FixedText<1>, 1> stpostsim,  // numst
            FArrayView<std::int32_t, 1> ordsetno,         // numst, out
            ErrorText& errmes);
