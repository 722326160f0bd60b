// The start-up summary of what the run can do (jqcdpd).
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"

// Lines on unit (0: the terminal) for the Equations file (neqpg >= 1; " (for the condensed
// system)" when tnumce differs from numeq), the displays, writes, assertions and transfers the run
// can carry out and its multi-step simulations (pgdsim). No action at all with nacfat true stops
// the run; neqpg >= 1 with skpsmd false stops it first.
void jqcdpd(std::int32_t unit,
            std::int32_t neqpg,
            std::int32_t tnumce,
            std::int32_t numeq,
            std::int32_t ndspg,
            std::int32_t nwrpg,
            std::int32_t naspg,
            std::int32_t ntrpg,
            bool skpsmd,
            bool pgdsim,
            bool nacfat,
            ErrorText& errmes);
