// The run-time SET statement xqst: size, place and element names of one set of the model.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"

// Carries out set statement IGNO (igtp "st") in the pass that builds the sets (the preliminary
// pass, else the first pass; post-simulation sets in post-simulation pass 2) and returns at once
// in any other pass. CALLER is handed on to the value copy of ranked sets; SERTAB asks for the
// MORVA naming rules on names read from data files. The set tables, the element store and the
// subset map are updated; fatal problems stop the run under the routine name "XQST".
void xqst(std::string_view caller, std::int32_t igno, bool sertab, ErrorText& errmes);

// The layout rule of the element store: every set of element status "k", in set-number order,
// starts right after the previous one (by its size, or by its bound while its size is unknown and
// it has a place), and vqinc1::tpstel is the total. A break is reported and stops the run.
void check_element_layout(ErrorText& errmes);
