// The accuracy summaries of an extrapolated simulation: the summary of result codes and figures of
// agreement (xqwexs), the face numbers and the accuracy limits (xqface), the overall summaries at the
// end of a run of several subintervals (xqwoas) and the repeat of the convergence problems (xqwmve).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/fio/format.hpp"

using AccI1 = FArrayView<const std::int32_t, 1>;

// sum and minf over codes 1..18, npfig and lnpfig over figures 0..mmfig; code(1..18) receives the
// labels. wrcm writes the legend on actun, wrsum the summary (mode actch), writelevelsvaraccsum its
// levels part; formaccsumstrings keeps the summary lines as formaccsumtype "v", "ov", "d" or "od".
void xqwexs(char actch, std::int32_t actun, std::int32_t machf, bool wrcm, bool wrsum, std::int32_t mmres, AccI1 sum,
            AccI1 minf, FArrayView<FixedText<3>, 1> code, std::int32_t mmfig, AccI1 npfig,
            bool writelevelsvaraccsum, AccI1 lnpfig, bool formaccsumstrings, std::string_view formaccsumtype,
            ErrorText& errmes);

// The face number (0..10, -1 when nothing was counted) of the figure counts n(0..machf).
std::int32_t accuracy_face_number(AccI1 counts, std::int32_t machf, ErrorText& errmes);

// Face numbers of the variables (vnpfig) and the data (dnpfig) after a subinterval ("endint"), at
// the end ("end") or the stop at the very end ("veryend"); case "b", "v" or "d".
void xqface(std::string_view whencalled, std::string_view whichcase, std::int32_t nmstsl, bool autacc,
            std::int32_t ksint, std::int32_t nsint, std::int32_t mmfig, AccI1 dnpfig, AccI1 vnpfig,
            ErrorText& errmes);

// The overall summaries of the variables (from vnfga) and of the data (vqinc5::datnfga).
void xqwoas(std::int32_t slxun, bool slxop, std::int32_t nmstsl, bool autacc, std::int32_t nsint,
            std::int32_t numbvc, AccI1 bvcncp, std::int32_t tsxlst, FArrayView<const FixedText<6>, 1> vnfga,
            std::int32_t mmres, std::int32_t mmfig, ErrorText& errmes);

// Repeats every column with a convergence problem (mvsint > 0, its last subinterval).
void xqwmve(std::int32_t numbvc, AccI1 bvcncp, std::int32_t tbcol, AccI1 mvsint, ErrorText& errmes);

// Writes the records of a formatted write of items on the XAC unit (a failure stops routine).
void xac_write(std::int32_t unit, std::string_view format, std::initializer_list<fio::OutItem> items,
               std::string_view routine, ErrorText& errmes);
// The records of a formatted write of items, joined by line ends.
std::string formatted_line(std::string_view format, std::initializer_list<fio::OutItem> items);
