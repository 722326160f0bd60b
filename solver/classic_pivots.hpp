// The stored pivot information of the classic step: the MA48 analysis or the loading of stored pivots
// (xqsim5, xqsim5a), the MA48 and MA28 sections of the pivot work file, and the MA28 reuse test (xqsim4).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace classic_pivots {

// The classic step's state kept between steps: the pivot-file tag of the pivot information to reuse ("????",
// "PIV1", "PIV2"), the tag of the stored LHS to compare with, the LHS entries that belong to the stored pivot
// information, and whether the first step took its decomposition from an old LU file.
inline std::string pivath = "????";
inline std::string lhsath = "????";
inline std::int32_t lhsnzpivot = 0;
inline bool usedlu = false;

// Reads the MA48 pivot information of section pivath from the pivot work file: row indices into eqrow, the
// position map (lhsnz of them) into eqcol and KEEP into ikeep1; with justikeep1 KEEP alone (sizeeqrowread -1).
void xqsim5a(std::int32_t pwkun, std::int32_t totrow, std::int32_t lhsnz, bool rcpu, std::string_view pivath_in,
             bool justikeep1, std::int32_t& nkeep1, std::int32_t& numdiagblocks, std::int32_t& sizeeqrowread,
             ErrorText& errmes);

// The MA48 analysis of the step's lhsnz entries (nd48a; the published ma48a with xq48or::use48orig, else
// ma48ag), or the stored pivot information loaded (unless modifypivotinfo). realnz: the analysis needs a larger
// store (the sizes in nwnz); us48a: an analysis ran. Other analysis failures go to wqiflg. xxx1 and the start
// year, day and seconds are the CPU time and the clock at the start of the factorisation (the times reported).
void xqsim5(bool nd48a, std::int32_t totrow, std::int32_t lhsnz, std::int32_t& job, std::string_view caller,
            bool autacc, bool modifypivotinfo, bool use48ajob2, bool& ikeep1read, FArrayView<float, 1> cntl,
            FArrayView<std::int32_t, 1> icntl, FArrayView<std::int32_t, 1> info, float& rinfo, bool& realnz,
            bool& us48a, std::int32_t& numdiagblocks, std::int32_t& nkeep1, float xxx1, std::int32_t startyearno1,
            std::int32_t startdayno1, std::int32_t startsecondsno1, ErrorText& errmes);

// Positions the pivot work file for writing the section tag ("PIV1" or "PIV2"): after the tag when the file has
// it; otherwise "PIV1" is written at the start, and "PIV2" after the "LH2 " tag that closes the first section.
void open_section(std::int32_t pwkun, std::string_view tag, ErrorText& errmes);

// Writes the MA48 pivot information after a successful factorisation: the section of the step (kstepa 1:
// "PIV1", else "PIV2"; without reuse a fresh "PIV1"), "MA48", eqrow(1:luno), eqcol(1:lhsnz), the KEEP tag and
// KEEP; at step 1 with_factors adds eqcoef(1:luno) and, with scaleq, the scale factors, then "LH2 ".
void save_ma48(bool rupiv, std::int32_t kstepa, std::int32_t luno, std::int32_t lhsnz, bool with_factors,
               bool scaleq, ErrorText& errmes);

// Whether the MA28 step needs a new analysis (nd28a): always at the first step of the first calculation, without
// reuse or when reuse is not allowed; else from the stored factor extent idisp(2) (n2) of section pivath, which
// must end before this step's kept LHS (at lhscst, and there is none when lhscst lies past mmnz1).
void xqsim4(std::int32_t kstepa, std::int32_t kmstsl, bool rupiv, bool canupv, std::int32_t pwkun,
            std::int32_t lhscst, bool& nd28a, std::int32_t (&idisp)[2], std::int32_t& n2, std::string_view pivath_in,
            ErrorText& errmes);

// Reads the MA28 pivot information of section pivath: idisp(1), the factor column indices into eqcol (their
// count into idisp(2)) and the 5 totrow entries of IKEEP.
void read_ma28(std::int32_t pwkun, std::int32_t totrow, std::string_view pivath_in, ErrorText& errmes);

// Writes the MA28 section of the step (kstepa 1: "PIV1" at the start of the file, closed by the tag "PIV2";
// later steps after "PIV2"): "MA28", idisp(1), eqcol(1:idisp(2)), IKEEP; with_factors adds eqcoef(1:idisp(2)),
// with scaleq the scale factors and, when copylen > 0, the kept LHS copy (its length, then eqcoef and eqcol from
// lhscst and eqrow from lhsrst). Sets pivath and whether the "PIV2" records are valid.
void save_ma28(std::int32_t kstepa, std::int32_t totrow, bool with_factors, bool scaleq, std::int32_t copylen,
               std::int32_t lhscst, std::int32_t lhsrst, ErrorText& errmes);

void reset_for_tests();

}  // namespace classic_pivots
