// Memory estimates before the first subinterval: the coefficients and simulation arrays (xqmem1) and the
// tables sized by the model description and the condensation (xqmem2), kept in module xqmemwf and, with
// debug switch 96, reported.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"

// xmcndr is not used.
void xqmem1(std::string_view caller,
            bool doshck,
            bool doeq,
            bool doeqmd,
            bool scaleq,
            std::int32_t tlval,
            std::int32_t xmncol,
            std::int32_t xmnrow,
            std::int32_t xmcomp,
            std::int32_t newterr_dim,
            double xmnrowdouble,
            double xmncoldouble,
            double xmcompdouble,
            std::int32_t tpucm,
            std::int32_t xsmres,
            std::int32_t xbncol,
            std::int32_t xrcow,
            std::int32_t xmcndr,
            std::int32_t mmsbt,
            std::int32_t nsint,
            bool autacc,
            std::int32_t nmstsl,
            ErrorText& errmes);

// mxgsrc and mmdebg do not enter the estimate.
void xqmem2(std::string_view caller,
            bool doeq,
            bool pgdsim,
            std::int32_t tcsmvc,
            std::int32_t xnumig,
            std::int32_t xcsrig,
            std::int32_t xnumst,
            std::int32_t xnumss,
            std::int32_t numcs,
            std::int32_t ncsstn,
            std::int32_t xnumwr,
            std::int32_t numrd,
            std::int32_t xnumfl,
            std::int32_t numvc,
            std::int32_t nvcstn,
            std::int32_t numeq,
            std::int32_t neqstn,
            std::int32_t numcvc,
            std::int32_t numbvc,
            std::int32_t xcvcsn,
            std::int32_t xbvcsn,
            std::int32_t dmmtog,
            std::int32_t mxgsrs,
            std::int32_t mxgsis,
            std::int32_t mxgslg,
            std::int32_t mxgsop,
            std::int32_t mxgsin,
            std::int32_t mxgsrc,
            std::int32_t mxgsic,
            std::int32_t mmdebg,
            ErrorText& errmes);
