// The classic step driver xqsim: one linear step factorised with MA48 (adapted or, with "ma48 use_original =
// yes", the published routines) or with MA28 ("M28 = yes ;"), when the Command file has "KestralLU = no ;".
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"

namespace classic_step {

// Solves one step (pass kstepa of npassa) whose equations are in the store xqmnz; the solution ends in the
// first columns of vqinc5::cumcol, or errmes begins "E-". The arguments are those of the own-LU driver
// (xqsim_kq::xqsim_opt); use48 chooses MA48 (true) or MA28; scaleq follows an old LU file. The pivot
// information of each step is kept on the pivot work file and reused at later steps when reuse is on;
// lhsnz1 receives the entry count of the first step's pivot information (a servant's comes from its
// master), which a later calculation starting from that information takes.
void xqsim(std::string_view caller, bool lhrhdn, bool& use48, bool& scaleq, bool rustp1, std::string_view ssl,
           std::string_view sbtdes, bool ludecomposetranspose, std::string_view newtan, std::int32_t kstepa,
           std::int32_t npassa, std::int32_t& newtcn, std::int32_t ksinta, bool autacc, double sidone, double silen,
           bool rhonew, std::int32_t strhnz, std::int32_t& lhsnz1, float& prevas,
           std::string_view keepaddingrupivcmffile, std::string_view modifypivotinfocmffile, bool likeserv1,
           bool likeserv2, ErrorText& errmes);

}  // namespace classic_step
