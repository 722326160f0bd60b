// The own-LU step driver (xqsim_kq::xqsim_opt): one linear step on the default path, its decomposition
// fresh, from the old LU file, from the PWK copy or not needed, the solve and the pass-variation and Newton
// reports; and the tuning run of the own-LU settings (optimize_factorization).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace xqsim_kq {

// Solves one step (pass kstepa of npassa) whose equations are in the store xqmnz; the solution ends in the
// first columns of vqinc5::cumcol. lhrhdn: the LHS and right-hand sides were formed during the equation pass.
// use48 is set true; scaleq may change to follow an old LU file. rustp1: this first pass repeats one already
// factorised (read the PWK copy; rhonew: read back the strhnz entries of the equations work file). newtan,
// newtcn: the Newton action and the count of consecutive Newton corrections. prevas: the sum of absolute
// values of the previous pass's solution, updated. ssl, sbtdes, lhsnz1 and the four trailing settings are
// accepted and not used on this path. With m_ma50flo::kqluoptimize the first factorisation becomes the
// tuning run and the run ends.
void xqsim_opt(std::string_view caller, bool lhrhdn, bool& use48, bool& scaleq, bool rustp1, std::string_view ssl,
               std::string_view sbtdes, bool ludecomposetranspose, std::string_view newtan, std::int32_t kstepa,
               std::int32_t npassa, std::int32_t& newtcn, std::int32_t ksinta, bool autacc, double sidone,
               double silen, bool rhonew, std::int32_t strhnz, std::int32_t lhsnz1, float& prevas,
               std::string_view keepaddingrupivcmffile, std::string_view modifypivotinfocmffile, bool likeserv1,
               bool likeserv2, ErrorText& errmes);

// The step's opening lines: the count of nonzeros after the first pass, then the pass and subinterval.
void output_sim_info(std::int32_t kstepa, std::int32_t npassa, ErrorText& errmes);

// Times the own analysis and the factorisation of the LHS of lhsnz entries in the store for five column
// filters and then five search depths (with the best filter), prints the times and recommends the fastest
// pair and a starting store size. The store's LHS is restored before every test; uma28 is not used.
void optimize_factorization(std::int32_t lhsnz, float uma28,
                            FArrayView<std::int32_t, 1> info,   // 12
                            FArrayView<std::int32_t, 1> icntl,  // 9
                            FArrayView<float, 1> cntl,          // 5
                            ErrorText& errmes);

// Pieces of the step that the classic driver shares.
// A record holding only a 4-character tag, written and read on a work file.
void write_tag(std::int32_t unit, std::string_view tag, ErrorText& errmes);
std::string read_tag(std::int32_t unit, ErrorText& errmes);
// Sorts the lhsnz entries of the store by column (n columns), sets colptr(n+1) and writes each entry's column.
void sort_by_column(std::int32_t n, std::int32_t lhsnz);
// The condensed variables' argument counts and argument sets.
void condensed_lists(ErrorText& errmes);
// The condensed system read from the Equations file.
void lhs_from_equations_file(ErrorText& errmes);
// The strhnz entries kept on the equations work file, sorted by column.
void stored_shocked_entries(std::int32_t strhnz, ErrorText& errmes);
// The first step's factors read back from the "PIV1" section of the pivot work file; returns the LHS count.
std::int32_t read_pwk_copy(bool scaleq, ErrorText& errmes);

// The pass-variation test of a pass kstepa > 1 (newtan not "n"; a solution whose sum of absolute values curas
// lies outside [prevas/2, 2 prevas] warns, "W-Variation in solutions between passes" in errmes) or the report of
// a Newton correction (newtan "n", with the norm curnm); prevas becomes curas.
void pass_variation(float curas, float curnm, std::int32_t kstepa, std::string_view newtan, std::int32_t newtcn,
                    float& prevas, ErrorText& errmes);
// After the first pass: rewinds the shock work file and, for newtan "u" or "c", reads the total shocks under the
// header shrdhd and prepares those of the following steps (xqpshk; with the Newton shock for "c").
void next_shocks(std::string_view shrdhd, std::string_view newtan, bool autacc, double sidone, double silen,
                 ErrorText& errmes);

}  // namespace xqsim_kq
