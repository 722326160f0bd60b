// The servant's side of the protocol: the Slave Job Info and Slave Set readers (xqrjsl, xqrssl), the
// Slave Output writer (xqwslo), the stop test (xqslst) and the master-stop file (xqcmsf).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"

// Reads the values of ACTION ("cmffile", "ksint", "rest" or "psp1") from the Slave Job Info file.
void xqrjsl(std::string_view action, std::int32_t totrow, std::int32_t& ksinttodo, std::int32_t& ksintatouse,
            double& sidone, double& silen, double& sitot, std::int32_t& lhsnz1, bool& use48,
            std::int32_t& mmnzmaster, std::int32_t& mmnz1master, std::int32_t& mmnz2master, bool& mastercpdoac,
            bool& masterdopostsimpass1, ErrorText& errmes);
// Fills the set and subset tables from the Slave Set file.
void xqrssl(ErrorText& errmes);
// Writes the Slave Output file (the calculation's multi-step solution, the residual ratios, the token).
void xqwslo(std::int32_t numcp, ErrorText& errmes);
// SLAVEMUSTSTOP: the master has asked this servant to stop (its servant-stop file is then deleted).
void xqslst(bool& slavemuststop, ErrorText& errmes);
// Writes the master-stop file: "outrange", or for "fatal" the error text ERRMES.
void xqcmsf(std::string_view stopreason, ErrorText& errmes);
