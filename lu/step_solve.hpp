// Solving a step with stored factors: the right-hand-side columns of the current multi-step calculation
// (xqs3c), one set of columns (xqs1c) and one right-hand side with iterative refinement (m4828i).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace lu_solve {

using F1v = FArrayView<float, 1>;
using I1v = FArrayView<std::int32_t, 1>;
using D1v = FArrayView<double, 1>;
using F2v = FArrayView<float, 2>;
using F3v = FArrayView<float, 3>;

// How much NBAD grows when the refinement's measures (s, m) follow (s0, m0): nothing when one is equal and
// the other smaller; otherwise 1 when m >= m0 and 1 more when s >= s0.
std::int32_t nbad_increase(double s, double m, double s0, double m0);

// Warns about the components of the solution x (LHS column order) whose largest value during the refinement
// (vqinc5::itrefaccwarnvalues) is 1000 times or more their final value, for the variable types that matter.
void refinement_accuracy_warnings(std::int32_t n, F1v x, std::string_view cldesc, ErrorText& errmes);

// Solves A x = rhs with the MA48 (use48) or MA28 factors into x, refines it with double-precision residuals
// when itref, and warns about components that changed much during the refinement.
void m4828i(std::string_view caller, std::int32_t n, std::int32_t lhsst, std::int32_t nz, std::int32_t licn,
            std::int32_t dima, F1v a, I1v icn, std::int32_t lirn, I1v irn, I1v ikeep1, F1v rhs, F1v x, F1v r, F1v w,
            F1v y, D1v rd, F1v abrd, bool uwfref, std::int32_t lhsun, bool lhblnk, std::string_view lhhead,
            std::string_view cldesc, bool wrnens, bool itref, bool use48, std::int32_t mmnz48, I1v iww, F1v cntl,
            I1v icntl, F1v error, I1v info, bool ludecomposetranspose, ErrorText& errmes);

// Solves the columns 1 .. nsubto+1 of cols (leading dimension mmnrw2) one after another.
void xqs1c(std::int32_t mmnrow, std::int32_t totrow, F2v cols, F1v rhs, std::int32_t mmnz1, std::int32_t mmnz,
           std::int32_t mmnz2, std::int32_t mmnz48, F1v eqcoef, I1v eqcol, I1v eqrow, std::int32_t dkeep1,
           I1v ikeep1, std::int32_t dsimrw, F1v simrw, bool itref, bool wrnens, std::int32_t kstepa,
           std::int32_t lhscst, std::int32_t lhsrst, std::int32_t lhsnz, F1v itrefr, F1v itrefy, D1v itrfrd,
           F1v itrfar, bool uwfref, std::int32_t swkun, bool rcpu, std::int32_t mmdebg, I1v debg, bool use48,
           F1v cntl, I1v icntl, F1v error, I1v info, std::int32_t diww, I1v iww, bool ludecomposetranspose,
           bool scaleq, std::int32_t dscal, F1v rscal, F1v cscal, std::int32_t mmsbt, std::int32_t nsubto,
           std::int32_t mmnrw2, ErrorText& errmes);

// Solves the columns of the current calculation in cumcol and, at the first step of the first calculation,
// the first-step columns of calculations 2 and 3 held in the planes of mstsol.
void xqs3c(std::int32_t mmnrow, std::int32_t totrow, F2v cumcol, F1v rhs, std::int32_t mmnz1, std::int32_t mmnz,
           std::int32_t mmnz2, std::int32_t mmnz48, F1v eqcoef, I1v eqcol, I1v eqrow, std::int32_t dkeep1,
           I1v ikeep1, std::int32_t dsimrw, F1v simrw, bool itref, bool wrnens, std::int32_t kstepa,
           std::int32_t lhscst, std::int32_t lhsrst, std::int32_t lhsnz, F1v itrefr, F1v itrefy, D1v itrfrd,
           F1v itrfar, bool uwfref, std::int32_t swkun, bool rcpu, std::int32_t mmdebg, I1v debg, bool use48,
           F1v cntl, I1v icntl, F1v error, I1v info, std::int32_t diww, I1v iww, bool ludecomposetranspose,
           bool scaleq, std::int32_t dscal, F1v rscal, F1v cscal, std::int32_t kmstsl, std::int32_t nmstsl,
           std::int32_t mbncol, std::int32_t dmstsl, F3v mstsol, std::int32_t mmsbt, std::int32_t nsubto,
           ErrorText& errmes);

}  // namespace lu_solve
