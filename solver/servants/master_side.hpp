// The master's side of the servant protocol: starting a servant (xqstsl), looking for servants that
// stopped (xqmsse), waiting for them (xqmwsf), telling one to stop (xqcssf), collecting its results
// (xqrslo), and the servant's LOG merged into the master's (xqaslf).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

// Starts the servant of calculation THISKMSTSL: the running program with the words "-servant"k"=dir",
// "-aa" and "-tr" as asked, a new token, and waits for its running file.
void xqstsl(std::int32_t thiskmstsl, std::int32_t visibility, bool automaticaccuracysetcommandline,
            bool ludectransposesetcommandline, ErrorText& errmes);
// Reads the master-stop files of the started servants. STOPREASON receives "outrange" or "fatal",
// MASTERJUMPSTO "8260" after an "outrange" stop (CONTSI and RTSIOK then false).
void xqmsse(std::int32_t nmstsl, bool autac0, bool& mastermuststop, FixedText<8>& stopreason,
            FixedText<4>& masterjumpsto, bool& contsi, bool& rtsiok, ErrorText& errmes);
// Waits for every started servant of calculations 1 to NMSTSL; stops are reported as by xqmsse.
void xqmwsf(std::int32_t nmstsl, bool autac0, bool repmastservelapsed, bool& mastermuststop,
            FixedText<8>& stopreason, FixedText<4>& masterjumpsto, bool& contsi, bool& rtsiok, ErrorText& errmes);
// Writes the servant-stop file of calculation THISKMSTSL.
void xqcssf(std::int32_t thiskmstsl, ErrorText& errmes);
// Reads the Slave Output file of calculation THISKMSTSL into the master's arrays and copies the
// servant's updated-data extrapolation file of subinterval KSINT to the master's name.
void xqrslo(std::int32_t thiskmstsl, std::int32_t ksint, std::int32_t numcp, ErrorText& errmes);
// Copies the LOG of the servant of calculation N into the master's LOG between marker lines.
void xqaslf(std::int32_t n, ErrorText& errmes);
