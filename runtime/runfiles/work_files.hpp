// The work, scratch and log files of xqondf: the SWK, PWK, RDT, assertion-failure, DWK, IWK and
// equations work files, the subtotal work files, the automatic-accuracy log, the memory-sharing
// checks with the memory work files, the current-step subtotals and the coefficient dump.
#pragma once

#include "base/core/error_text.hpp"

struct OndfArgs;
struct NewFiles;

namespace work_files {
void simulation_work_files(OndfArgs& a, const NewFiles& f, ErrorText& errmes);                    // SWK, PWK
void rdt_and_assertion_files(OndfArgs& a, const NewFiles& f, bool iscmdf, ErrorText& errmes);     // RDT, assertions
void data_and_equations_work_files(OndfArgs& a, const NewFiles& f, bool iscmdf, ErrorText& errmes);  // DWK to E2K
void subtotal_and_log_files(OndfArgs& a, const NewFiles& f, ErrorText& errmes);                   // PNS, ENS, AAL
void memory_files(OndfArgs& a, const NewFiles& f, bool iscmdf, ErrorText& errmes);                // sharing, dump
}  // namespace work_files
