// The complementarity tolerance statements of the Command file (xqcpbt) and the pass flags of the
// run's statement kinds from the program options (xqpop).
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "cmf/cmaccess.hpp"

// Fills vqcomp::cpeactol and cpbactol of every complementarity from the statements
// "complementarity tolerance|expression_tolerance|variable_tolerance = r [name] ;": a named setting
// wins over a nameless one, 2E-05 stands where nothing is given. Stops on a value that is not a real
// number, an unknown name or a setting made twice.
void xqcpbt(bool iscmdf, std::int32_t mmcmch, CmChars cmch, std::int32_t mmcm, CmStarts cmst, CmEnds cmen,
            std::int32_t ncm, ErrorText& errmes);

// The pass flags of the statement kinds the program carries out in this run (displays, writes,
// assertions, equations, simulation, updates, echo); stops when a simulation of a model with
// complementarities would skip the final updates.
void xqpop(bool& pgdoeq, bool& pgdods, bool& pgdowr, bool& pgdsim, bool& pgdoud, bool& pgdoas, bool pgdocp, bool tneq,
           bool tnds, bool tnwr, bool tnsm, bool tnud, char ceaa, bool& doud, bool& echall, bool& svef, bool tnas,
           std::int32_t numds, std::int32_t numdso, std::int32_t& ndspg, std::int32_t numwr, std::int32_t numwro,
           std::int32_t& nwrpg, std::int32_t numas, std::int32_t numaso, std::int32_t& naspg, std::int32_t numtr,
           ErrorText& errmes);
