// Folding each pass's solution into the running solution of the current multi-step calculation:
// the step's full solution vector of one shock group (xqpbu), its combination by the method's rule
// (xqcbsl) with the warning about percentage-change variables that look like change variables
// (xqwnch), and the copy of the cumulative solution into the variables after the simulation (xqetsp).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"

using CombineI1 = FArrayView<const std::int32_t, 1>;

// fulsol(1..totcol) of shock group ksubto (1 the whole simulation, k+1 subtotal k), with the
// bookkeeping of a redone complementarity step, then handed to the condensed variables (xqspdv "c").
void xqpbu(std::int32_t dmstsl, std::int32_t kmstsl, std::int32_t mbncol, std::int32_t& tbcol, std::int32_t mmncol,
           std::int32_t totcol, std::int32_t mmsbt, std::int32_t nsubto, std::int32_t ksubto, std::int32_t mmnrow,
           std::int32_t totrow,
           FArrayView<const float, 2> cumcol,  // mmnrow x (mmsbt+1): solved right-hand sides
           FArrayView<float, 1> fulsol,        // mbncol
           FArrayView<float, 3> mstsol,        // mbncol x (mmsbt+1) x dmstsl
           std::int32_t mmncvc, std::int32_t numcvc, CombineI1 cvcncp, TextArrayView cvcnam, CombineI1 endcmp,
           CombineI1 excmp, CombineI1 shcomp, std::int32_t mmnbvc, std::int32_t numbvc, CombineI1 bvcncp,
           TextArrayView bvcnam, std::int32_t mmlist, CombineI1 endlst, CombineI1 exlst, CombineI1 shlst,
           std::int32_t mmshk, std::int32_t tshock, FArrayView<const float, 1> shock, bool slxop,
           std::int32_t slxun, bool echo1, std::int32_t kpslx, std::int32_t axtun, std::int32_t mmnst,
           std::int32_t numst, CombineI1 ssz, CombineI1 szub, std::int32_t mmnvc, std::int32_t numvc,
           TextArrayView vcstat, CombineI1 vcnind, std::int32_t dvcstn, std::int32_t nvcstn, CombineI1 vcstn,
           std::int32_t dsmres, FArrayView<float, 1> simres, std::int32_t mmdebg,
           FArrayView<const std::int32_t, 1> debg, std::int32_t kstepa, std::int32_t npassa,
           FArrayView<const FixedText<1>, 2> shenv,  // mmncol x (mmsbt+1)
           bool cpdoap, bool cprdos, double cpslfr,
           FArrayView<float, 1> cpfsol,  // mmncol: saved full solution of the step
           bool cpskac,
           FArrayView<float, 1> cpmsol,  // mbncol: saved running solution before the step
           std::int32_t mmr, bool cprsar, std::int32_t cstsun, bool cstsop, ErrorText& errmes);

// mstsol(., ksubto, kmstsl) combined with fulsol(1..tbcol) by the rule of method.
void xqcbsl(std::int32_t mbncol, std::int32_t& tbcol, std::int32_t dmstsl, FArrayView<float, 3> mstsol,
            std::int32_t kmstsl, FArrayView<const float, 1> fulsol, std::int32_t dim1_lstsol,
            FArrayView<float, 2> lstsol,  // dim1_lstsol x (mmsbt+1)
            bool cprdos, FArrayView<const float, 1> cpmsol, std::int32_t numbvc, CombineI1 bvcncp,
            TextArrayView bvctp, TextArrayView bvcnam, CombineI1 bvcnin, std::int32_t dbvcsn, CombineI1 bvcstn,
            std::int32_t mmnst, TextArrayView stelst, CombineI1 ssz, CombineI1 elad, std::int32_t mmel,
            TextArrayView stel, std::string_view method, std::int32_t kstep, std::int32_t kstepa,
            std::int32_t nstep, bool ascpv, bool& scpvoc, std::int32_t mmsbt, std::int32_t nsubto,
            std::int32_t ksubto, ErrorText& errmes);

// Warns once (warnch) when the running solution sol1 and the step solution sol2 of component cmpno
// of BVC variable vcno look like those of a change variable.
void xqwnch(std::string_view vcname, double sol1, double sol2, bool& warnch, std::int32_t vcno, std::int32_t cmpno,
            std::int32_t numbvc, TextArrayView bvcnam, CombineI1 bvcnin, std::int32_t dbvcsn, CombineI1 bvcstn,
            std::int32_t mmnst, TextArrayView stelst, CombineI1 ssz, CombineI1 elad, std::int32_t mmel,
            TextArrayView stel, ErrorText& errmes);

// The cumulative solution endsol into the own storage of every condensed and backsolved variable.
void xqetsp(std::int32_t mmnvc, std::int32_t numvc, TextArrayView vcstat, CombineI1 vcwkst, std::int32_t mbncol,
            FArrayView<const float, 1> endsol, std::int32_t dsmres, FArrayView<float, 1> simres, ErrorText& errmes);
