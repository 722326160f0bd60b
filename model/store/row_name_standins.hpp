// Stand-in for the record layer's equation-name service, until that service is built.
#pragma once

#include <cstdint>
#include <span>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

// The text name of equation row EQNUM into chr (cut to its length and blank-padded), its full
// length into lchar. The stand-in gives the service's form for tables that are not available:
// "number " and EQNUM in decimal, whatever the tables hold.
void kqeqn0(std::int32_t eqnum,
            bool stav,
            std::int32_t mmnst,
            std::int32_t numst,
            const FArray<std::int32_t, 1>& ssz,
            const FArray<FixedText<1>, 1>& stelst,
            const FArray<std::int32_t, 1>& elad,
            bool stelav,
            std::int32_t mmel,
            const FArray<FixedText<12>, 1>& stel,
            bool eqav,
            std::int32_t mmneq,
            std::int32_t numeq,
            const FArray<FixedText<20>, 1>& eqnam,
            const FArray<std::int32_t, 1>& eqnind,
            const FArray<FixedText<1>, 1>& eqstat,
            bool useqst,
            std::int32_t deqstn,
            const FArray<std::int32_t, 1>& eqstn,
            std::span<char> chr,
            std::int32_t& lchar,
            ErrorText& errmes);
