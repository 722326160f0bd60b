// The label of one component of a coefficient or variable, as in a statement of the model: the
// name followed by its elements in parentheses, or by its argument sets (xqcvac).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"

// csvctp "cs" coefficient, "va" model variable, "vb" BVC variable, "vc" condensed variable. With
// usecmpno the component is cmpno (first argument fastest; 0 asks for the argument sets), else the
// element numbers argno1..argno7. chstr receives the label, blank-padded or cut; lchstr its length.
void xqcvac(std::string_view csvctp,
            std::int32_t csvcno,
            bool usecmpno,
            std::int32_t cmpno,
            std::int32_t argno1,
            std::int32_t argno2,
            std::int32_t argno3,
            std::int32_t argno4,
            std::int32_t argno5,
            std::int32_t argno6,
            std::int32_t argno7,
            std::string_view sep,
            bool addquo,
            std::span<char> chstr,
            std::int32_t& lchstr,
            ErrorText& errmes);
