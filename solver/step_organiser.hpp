// The step organiser: the entry of the step solver for every pass and step (xqeqb), the Equations file
// and its statistics (xqoreq), the sizes and row and column bases of the condensed system (xqpreq,
// xqrcbf) and the Newton error report (xqrele).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

// One pass or step: checks the condensation counts, writes the levels information ("VCLE"), the
// condensed-system records, the Equations file and its statistics on step 1 of subinterval 1, loads and
// sorts the LHS of the store xqmnz, reports the Newton error terms and hands the step to the own-LU
// driver (xqsim_kq::usekqlu) or to the classic one. extras is not used.
void xqeqb(std::string_view caller,       // "xq"
           std::string_view newtan,       // "n" for a Newton correction step
           std::int32_t& newtcn,
           bool& use48,
           std::string_view ssl,
           std::int32_t kstepa,
           std::int32_t npassa,
           std::int32_t ksinta,
           bool autacc,
           double sidone,
           double silen,
           bool& scaleq,
           bool rustp1,
           bool rhonew,
           std::int32_t strhnz,
           bool svef,                     // a new Equations file is written in this run
           bool usenwt,                   // Newton's method is in use
           bool pgdocp,
           bool cpdoac,
           bool cpalsc,
           bool ludecomposetranspose,
           bool extras,
           std::int32_t& lhsnz1,          // step 1's left-hand-side count, set there by the classic driver
           float& prevas,
           std::string_view keepaddingrupivcmffile,  // 3 characters
           std::string_view modifypivotinfocmffile,  // 5 characters
           bool likeserv1,
           bool likeserv2,
           std::string_view prognv,       // 70 characters
           ErrorText& errmes);

// Sorts the LHS eqcoef/eqrow/eqcol(1..eqnz) by rows and then by columns (both index arrays valid
// afterwards), prints the matrix statistics, writes the Equations file when svef (only once in a run:
// a second writing stops) and runs the homogeneity check when xqbas1::homotypetocheck asks for it.
void xqoreq(std::int32_t eqsun,
            std::int32_t numcvc,
            FArrayView<const FixedText<15>, 1> cvcnam,   // numcvc
            FArrayView<const std::int32_t, 1> cvcncp,    // numcvc
            std::int32_t totrow,
            std::int32_t totcol,
            std::int32_t eqnz,
            std::int32_t mmnz,
            FArrayView<float, 1> eqcoef,                 // at least eqnz
            FArrayView<std::int32_t, 1> eqrow,           // at least eqnz
            FArrayView<std::int32_t, 1> eqcol,           // at least eqnz
            bool svef,
            std::string_view prognv,
            std::int32_t dim1,
            FArrayView<std::int32_t, 1> rowptr,          // dim1 = mmnrow + 1, work
            std::int32_t dim2,
            FArrayView<std::int32_t, 1> colptr,          // dim2 = mmncol + 1, out
            std::string_view model,
            std::int32_t vers,
            std::string_view modid,
            bool& kpeqs,
            ErrorText& errmes);

// Sizes of the variables (ncp) and equations (neq), the row and column bases and totals, and the test
// of MMNROW and MMNCOL against the totals.
void xqpreq(std::int32_t numvc,
            FArrayView<const std::int32_t, 1> vcnind,
            FArrayView<const FixedText<1>, 1> vcpgch,
            FArrayView<std::int32_t, 1> ncp,             // out
            FArrayView<const FixedText<1>, 1> vcstat,
            std::int32_t dvcstn,
            FArrayView<const std::int32_t, 1> vcstn,
            std::int32_t numeq,
            FArrayView<const std::int32_t, 1> eqnind,
            FArrayView<const FixedText<1>, 1> eqpgch,
            FArrayView<std::int32_t, 1> neq,             // out
            FArrayView<const FixedText<1>, 1> eqstat,
            std::int32_t deqstn,
            FArrayView<const std::int32_t, 1> eqstn,
            std::int32_t mmnst,
            FArrayView<const std::int32_t, 1> ssz,
            std::int32_t mmncol,
            std::int32_t mmnrow,
            FArrayView<std::int32_t, 1> colbf,           // out
            std::int32_t& totcol,
            FArrayView<std::int32_t, 1> rowbf,           // out
            std::int32_t& totrow,
            ErrorText& errmes);

// colbf(i), rowbf(i): the condensed columns (rows) before variable (equation) i; totcol, totrow the
// totals. No variable (equation) with status "c" stops the run.
void xqrcbf(std::int32_t numvc,
            FArrayView<const std::int32_t, 1> ncp,
            FArrayView<const FixedText<1>, 1> vcstat,
            std::int32_t numeq,
            FArrayView<const std::int32_t, 1> neq,
            FArrayView<const FixedText<1>, 1> eqstat,
            FArrayView<std::int32_t, 1> colbf,           // out
            FArrayView<std::int32_t, 1> rowbf,           // out
            std::int32_t& totcol,
            std::int32_t& totrow,
            ErrorText& errmes);

// The Newton error terms newterr(1..totrow) with the row names, their sum and norm and the largest one;
// nothing unless the condensed system has a one-component variable "$del_Newton".
void xqrele(std::int32_t kstep,
            std::int32_t ksint,
            std::string_view newtan,
            std::int32_t totrow,
            std::int32_t numcvc,
            FArrayView<const FixedText<15>, 1> cvcnam,   // numcvc
            FArrayView<const std::int32_t, 1> cvcncp,    // numcvc
            FArrayView<const float, 1> newterr,          // at least totrow
            ErrorText& errmes);

// The Equations file is not yet written in this run (tests only).
void step_organiser_reset_for_tests();
