// Residual checks of a solved step: how well each equation of A x = b is satisfied, the residual ratios and
// the warnings about equations not satisfied accurately.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace lu_solve {

using F1 = FArrayView<float, 1>;
using CF1 = FArrayView<const float, 1>;
using CI1 = FArrayView<const std::int32_t, 1>;
using D1 = FArrayView<double, 1>;

// The matrix is read in the coordinate layout (use48 false: lhsnz entries from lhsst), the MA48 column
// layout (keep describes it) or the MA48 layout of its transpose. resid = rhs - A soln; lhsval, lhsabv and
// mxsleq receive the row sums, the sums of absolute terms and the largest solution value per equation.
// sumresidrat and maxresidrat are the sum and maximum of the residual ratios of the measured equations.
// With warn, equations not satisfied accurately are reported and counted in wqwens::nwens.
void wqrsid(std::int32_t neq, std::int32_t lhsst, std::int32_t lhsnz, bool warn, std::string_view cldesc,
            std::int32_t dimcor, CF1 coefor, std::int32_t dimcolor, CI1 color, std::int32_t dimror, CI1 rowor,
            CF1 rhs, CF1 soln, F1 resid, bool uwflhs, std::int32_t lhsun, bool lhblnk, std::string_view lhhead,
            D1 lhsval, F1 lhsabv, F1 mxsleq, std::int32_t debg10, bool use48, std::int32_t dkeep, CI1 keep,
            bool ludecomposetranspose, double& sumresidrat, double& maxresidrat, ErrorText& errmes);

// The same check on the unscaled equations: coefor and rhs hold the scaled matrix R A C and right-hand
// side, soln the unscaled solution. The matrix is scaled back afterwards; rhs is left unscaled.
void wqrsos(std::int32_t neq, std::int32_t lhsst, std::int32_t lhsnz, bool warn, std::string_view cldesc,
            std::int32_t dimcor, F1 coefor, std::int32_t dimcolor, CI1 color, std::int32_t dimror, CI1 rowor,
            F1 rhs, CF1 soln, F1 resid, bool uwflhs, std::int32_t lhsun, bool lhblnk, std::string_view lhhead,
            D1 lhsval, F1 lhsabv, F1 mxsleq, std::int32_t debg10, bool use48, std::int32_t dkeep, CI1 keep,
            CF1 rscal, CF1 cscal, bool ludecomposetranspose, ErrorText& errmes);

}  // namespace lu_solve
