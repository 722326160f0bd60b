// The Data Work file writer (xqwdwk: the values the midpoint and Gragg updates need at the next step)
// and the current-value dumps of debug option 248 (xqdcuvalls).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"

// Every coefficient with dwkpos at least 1 as one vector from record dwkpos on (wrvda): double
// values from the 8-byte storage when xqbas1::usedoublec is set, single ones otherwise. mmrdr is not
// used. pcshm false: "E-Expect PCSHM to be true"; csow set: "E-Expect CSOW false"; a rank beyond 11:
// "E-Not implemented for PointerDim > 11" (all under "XQWDWK").
void xqwdwk(std::int32_t dwkun, bool pcshm, std::int32_t mmrdr, ErrorText& errmes);

// Where the run stands, for the header names of a dump.
struct DumpPosition {
  std::int32_t ksinta = 1;   // subinterval
  std::int32_t kmstsl = 1;   // multi-step calculation
  std::int32_t kstepa = 1;   // step
  bool postsimjob = false;   // in the post-simulation job: "PSJ" replaces "I..M.."
  bool postsimpass3 = false;
  bool cpdoap = false;       // approximate complementarity run: "AP" replaces "S"
};
// "I" ksinta "M" kmstsl "S" kstepa, or "PSJS" kstepa in the post-simulation job.
std::string dump_prefix(const DumpPosition& at);
// The run's position now (xqrun1, psimmod1, cplog1).
DumpPosition current_dump_position();

// csvctp "cs" (current coefficient values), "uc" (updated values) or "vc" (variables of status "b"
// and "c"), each to the header prefix + "C", "U" or "V" + number on unit dumpun; any other:
// "E-Unexpected CSVCTP: " + csvctp under "XQDCUVALLS".
void xqdcuvalls(std::string_view csvctp, const DumpPosition& at, std::int32_t dumpun, ErrorText& errmes);
// The same at the run's position, to xqrun1::dumpcuvallstepsunit.
void xqdcuvalls(std::string_view csvctp, ErrorText& errmes);
