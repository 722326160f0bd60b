// The classic step after its factorisation: reports, the new and old LU files, the kept decomposition, the MA28
// pivot information, the size of the solution and the next shocks, and the end of the step.
#include "solver/classic_solve.hpp"

#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <string>

#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/kq_listings.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_complists.hpp"
#include "base/text/kq_words.hpp"
#include "base/text/m_str.hpp"
#include "cmf/run_records.hpp"
#include "har/header_position.hpp"
#include "har/records_4b.hpp"
#include "lu/driver_records.hpp"
#include "lu/hooks.hpp"
#include "lu/lu_file.hpp"
#include "lu/lu_lines.hpp"
#include "lu/ma28_records.hpp"
#include "lu/ma48_record.hpp"
#include "lu/run_units.hpp"
#include "lu/solve_records.hpp"
#include "lu/store_records.hpp"
#include "lu/xqmnz.hpp"
#include "lu/xqsim_kq_driver.hpp"
#include "solver/classic_pivots.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc5_swap.hpp"
#include "tables/xqmemwf.hpp"

namespace classic_solve {

namespace {

using lu_lines::i0;
using lu_lines::say;
using xqsim_kq::read_tag;
using xqsim_kq::write_tag;

constexpr std::string_view kRoutine = "XQSIM";
constexpr std::string_view kBlank = "    ";

// Records the text and stops the run as a program error. Should the stop come back, errmes still
// holds the text, so callers leave at once with return internal(...).
void internal(std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(kRoutine, errmes.view(), termination::prog_err_id);
}
// The blank test comes first so that front() is not asked of an empty text.
bool is_e(const ErrorText& errmes) { return !errmes.blank() && errmes.view().front() == 'E'; }

// Spans the whole array, not just the part in use. The reading routines get their 1-based start
// position as a separate argument.
template <typename T>
std::span<T> sp(FArray<T, 1>& a) {
  return std::span<T>(a.data(), static_cast<std::size_t>(a.size()));
}
template <typename T>
FArrayView<const T, 1> cv(const FArray<T, 1>& a) {
  return a.view();
}

// A record of four blanks and one integer.
std::int32_t read_count_record(std::int32_t unit, ErrorText& errmes) {
  // Eight bytes: the four blanks, then the integer at byte offset 4, copied out with memcpy so
  // that alignment does not matter. A failed read reports through stop_read and yields 0, so a
  // caller must not take 0 as proof of an empty count.
  std::array<std::byte, 8> rec{};
  const int ios = fio::read_record_into(unit, rec);
  if (ios != 0) {
    errmes = ios == fio::iostat_end ? "E--END OF FILE DURING READ" : "E--READ ERROR";
    records_4b::stop_read(kRoutine, unit, ios, errmes);
    return 0;
  }
  std::int32_t v = 0;
  std::memcpy(&v, rec.data() + 4, 4);
  return v;
}

std::string f12(float t) {
  const m_str::str s = m_str::str_from_re(t, "F12.2");
  return std::string(s.view());
}

// Reads IKEEP as consecutive runs of n entries: ik(i) is the factor entry count of row i, and a
// negative ik(n + k) marks row k as the last of its diagonal block. The block ends found this way
// and the entry total are checked against the MA28 records before they are reported. Overwrites
// iww.
void ma28_blocks(ErrorText& errmes) {
  const std::int32_t n = vqinc1::totrow;
  auto& ik = vqinc5::ikeep1;
  std::int32_t nd = 0;
  // Stops short of n because the last row closes a block whether marked or not, and is added
  // below. With n = 5 and marks at rows 2 and 3, iww becomes 2, 3, 5 and nd is 3.
  for (std::int32_t k = 1; k < n; ++k)
    if (ik(n + k) < 0) vqinc5::iww(++nd) = k;
  vqinc5::iww(++nd) = n;
  if (nd != mc23b.num) return internal("numd is not equal nd", errmes);
  if (xqdebg::debg[102] != 0) {
    say(" Diagonal blocks end at rows: ");
    prcmp(0, nd, FArrayView<const std::int32_t, 1>(vqinc5::iww.data(), {FBounds{1, nd}}), nd, 0, 110, errmes);
  }
  const auto& a = xqma28a;
  say("[Information about diagonal and off-diagonal blocks.] ----");
  say(" (Largest diagonal block is of order ", i0(a.maxdiagnumrows), ". It has ", i0(a.maxdiagnumnz),
      " nonzeros before LU decomp.)");
  say("   [This is diagonal block number ", i0(a.maxdiagblocknumber), ".]");
  say(" (Total number of entries before LU in all diagonal blocks is ", i0(a.totdiagnumnz), ".)");
  // The off-diagonal entries lie before idisp(1), where the factored blocks begin. With idisp =
  // (11, 40) there are 10 of them, and the blocks hold 30 entries.
  say(" (Total number of entries in all off-diagonal blocks is ", i0(ma28g.idisp[0] - 1), ".)");
  std::int64_t total = 0;
  for (std::int32_t i = 1; i <= n; ++i) total += ik(i);
  // The row counts must add up to exactly the extent idisp(1) to idisp(2); otherwise IKEEP and
  // idisp do not belong to the same factorisation. The sum is 64-bit so that it cannot wrap.
  if (ma28g.idisp[1] - ma28g.idisp[0] + 1 != total) return internal("E-TOTNZDIAG,IDISP problem", errmes);
  say(" (Total number of nonzeros in diag blocks after LU decomp is ", i0(total), ".)");
  auto& b = xqma48b1;
  b.maxnzludiag = 0;
  // Stays -1 if no block has a positive count. The strict comparison below keeps the first block
  // when several share the largest count.
  b.maxnzludiagblocknumber = -1;
  std::int32_t first = 1;
  for (std::int32_t blk = 1; blk <= mc23b.num; ++blk) {
    // Walks to the marked end of the block; the test against n ends the last, possibly unmarked,
    // block. Marks at 2 and 3 with n = 5 give the blocks 1-2, 3-3 and 4-5.
    std::int32_t last = first;
    while (last < n && ik(n + last) >= 0) ++last;
    std::int64_t sum = 0;
    for (std::int32_t i = first; i <= last; ++i) sum += ik(i);
    if (sum > b.maxnzludiag) {
      b.maxnzludiag = static_cast<std::int32_t>(sum);
      b.maxnzludiagblocknumber = blk;
    }
    first = last + 1;
  }
  say(" (Largest number of nonzeros in diagonal block after LU is ", i0(b.maxnzludiag),
      ".)\\\\n   [This is diagonal block number ", i0(b.maxnzludiagblocknumber), ".]");
}

// The lines taken from info(7) to info(9) depend on nd48a because those are results of the
// analysis; with reused pivots they would not describe this step. The other figures come from the
// shared MA48 block records.
void ma48_blocks(bool nd48a, FArrayView<const std::int32_t, 1> info) {
  say("[Information about diagonal and off-diagonal blocks.] ----");
  if (nd48a)
    say(" (Largest non-triangular diag block is of order ", i0(info(7)),
        ".)\\\\n (Sum of orders of all non-triangular diag blocks is ", i0(info(8)), ".)");
  const auto& a1 = xqma48a1;
  say(" (Largest number of nonzeros in non-triang block before LU is ", i0(a1.maxnzbeforediag), ".)");
  say("   [This is diagonal block number ", i0(a1.maxnzbeforediagblocknumber), ". It has ",
      i0(a1.maxnzbeforediagblocksize), " rows.]");
  if (nd48a) say(" (Total number of entries before LU in all non-triang diag blocks is ", i0(info(9)), ".)");
  const auto& b = xqma48b1;
  say(" (Largest number of nonzeros in non-triang block after LU is ", i0(b.maxnzludiag),
      ".)\\\\n   [This is diagonal block number ", i0(b.maxnzludiagblocknumber), ".]");
  say("    [This block had ", i0(b.nzbeforelargestnzlu), " nonzeros before LU decomp.]\\\\n ",
      "(Total number of nonzeros in LU decomp of all non-triang diag blocks is ", i0(b.totnzludiag), ".)");
  say(" (Are ", i0(xqma48a2.totnztriangblocks), " nonzeros in triangular digaonal blocks and\\\\n   ",
      i0(xqma48a2.totnzoffdiagonal), " nonzeros in the off-diagonal blocks.)");
}

}  // namespace

// xqsim calls this only after a factorisation computed in the step, not when factors were read
// from a file, so xxx1 and the start stamp are those set by start_factorisation.
void end_of_decomposition(const Factorised& f, float xxx1, std::int32_t year, std::int32_t day,
                          std::int32_t seconds, ErrorText& errmes) {
  if (!f.use48 && f.nd28a)
    say("\\\\n (After LU decomposition by MA28A, the total number of\\\\n   nonzero entries in the left hand side "
        "matrix is ",
        i0(ma28g.idisp[1]), ".)");
  float xxx2 = 0.0f;
  kqcpu(xxx2, errmes);
  if (xqpf1::rcpu) {
    say(" [CPU time for LU decomposition is ", f12(xxx2 - xxx1), " seconds.]");
    kqrelaps(" Elapsed time for LU decomposition is:", " ", " ", " ", year, day, seconds, errmes);
  }
  if (xqdebg::debg[2] <= 0) return;
  if (!f.use48 && f.us28a) {
    ma28_blocks(errmes);
    if (is_e(errmes)) return;
  } else if (f.use48) {
    ma48_blocks(f.nd48a, f.info);
  } else {
    // MA28 with reused pivots has no block report, so it leaves here and the closing line is not
    // printed on its own.
    return;
  }
  say("[End of info about diagonal and off-diagonal blocks.] ----");
}

void new_lu_file(bool use48, std::int32_t info4, bool scaleq, ErrorText& errmes) {
  // Clearing savelu at the end makes this a one-time action, so later steps and calculations pass
  // straight through.
  if (!(xqrun1::ksint == 1 && xqrun1::kstepa == 1 && xqrun1::kmstsl == 1 && xqlg1::savelu)) return;
  // Both solver families hand their factor extent to wqwlu through idisp. MA28 has already set
  // idisp(2); for MA48 the value of info(4) is put there.
  if (use48) ma28g.idisp[1] = info4;
  const FArrayView<const std::int32_t, 1> idisp(ma28g.idisp, {FBounds{1, 2}});
  wqwlu(xqun1::saveun, use48, xqpf1::uma28, vqinc1::totrow, idisp, xqmnz::mmnz1, cv(xqmnz::eqcoef), xqmnz::mmnz2,
        cv(xqmnz::eqcol), xqmnz::mmnz, cv(xqmnz::eqrow), vqinc5::mmnrow, cv(vqinc5::ikeep1), scaleq, vqinc5::dscal,
        cv(vqinc5::rscal), cv(vqinc5::cscal), errmes);
  kqiefn(0, xqun1::saveun, " New LU file is", errmes);
  clseq(xqun1::saveun, "keep", errmes);
  xqlg1::savelu = false;
}

// The MA28 records are read strictly in the order save_ma28 writes them: tag, idisp(1), column
// indices, IKEEP, factor values, scale factors, LHS copy. A change to either routine needs the
// same change in the other. Each length is checked against what the step expects before the next
// record is used.
void read_kept_decomposition(bool use48, bool scaleq, std::int32_t& lhsnz, std::int32_t& lhnzor,
                             std::int32_t& lhscst, std::int32_t& lhsrst, ErrorText& errmes) {
  if (use48) {
    lhsnz = lhnzor = xqsim_kq::read_pwk_copy(scaleq, errmes);
    return;
  }
  const std::int32_t u = xqun1::pwkun, n = vqinc1::totrow;
  // A start just past the end of the store is the sign for no copy, which later code tests with
  // lhscst > mmnz1.
  lhscst = xqmnz::mmnz1 + 1;  // no LHS copy unless one is read below
  lhsrst = xqmnz::mmnz + 1;
  std::array<char, 4> tf{};
  kqrew(u, errmes);
  posfil(u, "PIV1", tf, errmes);
  if (read_tag(u, errmes) != "MA28") return internal("E-THEAD should be MA28", errmes);
  ma28g.idisp[0] = read_count_record(u, errmes);
  std::int32_t n1 = 0, n3 = 0;
  rd1i1b(u, xqmnz::mmnz2, sp(xqmnz::eqcol), 1, n1, kBlank, tf, errmes);
  // The factor extent has no record of its own: it is the number of column indices just read, and
  // the value record below must have the same length.
  ma28g.idisp[1] = n1;
  rd1i1b(u, vqinc5::dkeep1, sp(vqinc5::ikeep1), 1, n1, kBlank, tf, errmes);
  if (n1 != 5 * n) return internal("E-N1 problem", errmes);
  r1r1bd(u, xqmnz::mmnz48, "MMNZ48", sp(xqmnz::eqcoef), 1, n3, kBlank, tf, errmes);
  if (n3 != ma28g.idisp[1]) return internal("idisp(2) is not equal n3", errmes);
  if (scaleq) {
    for (FArray<float, 1>* s : {&vqinc5::rscal, &vqinc5::cscal}) {
      r1r1bd(u, vqinc5::dscal, "DSCAL", sp(*s), 1, n3, kBlank, tf, errmes);
      if (n3 != n) return internal("totrow is not equal n3", errmes);
    }
  }
  say(" (Read LU decomposition from PWK file.)");
  // save_ma28_pivots asks for the copy under these same two options, so without them there are no
  // further records to read.
  if (!(xqpf1::itref || xqpf1::wrnens)) return;
  lhsnz = lhnzor = read_count_record(u, errmes);
  // The factors fill the store from the bottom and the copy from the top, and they must not
  // overlap. With mmnz1 = 100 and idisp(2) = 70, a copy of 30 entries just fits, starting at 71;
  // 31 would stop the run. The sum is 64-bit against overflow.
  if (std::int64_t{ma28g.idisp[1]} + lhsnz > xqmnz::mmnz1 || lhsnz > xqmnz::mmnz)
    return internal("E-Problem reading in LHS", errmes);
  lhscst = xqmnz::mmnz1 - lhsnz + 1;
  // eqrow is sized by mmnz and the other two arrays by mmnz1, so the copy has a separate start for
  // its rows.
  lhsrst = xqmnz::mmnz - lhsnz + 1;
  r1r1bd(u, xqmnz::mmnz1, "MMNZ1", sp(xqmnz::eqcoef), lhscst, n3, kBlank, tf, errmes);
  if (n3 != lhsnz) return internal("lhsnz is not equal n3", errmes);
  rd1i1b(u, xqmnz::mmnz2, sp(xqmnz::eqcol), lhscst, n3, kBlank, tf, errmes);
  if (n3 != lhsnz) return internal("lhsnz is not equal n3", errmes);
  rd1i1b(u, xqmnz::mmnz, sp(xqmnz::eqrow), lhsrst, n3, kBlank, tf, errmes);
  if (n3 != lhsnz) return internal("lhsnz is not equal n3", errmes);
  say(" (Read LHS from PWK file.)");
}

// On an error this answers true with errmes set, so that xqsim does not enlarge the store for a
// failed check. The caller must therefore test errmes after either answer.
bool old_lu_file_fits(std::int32_t lhscst, std::int32_t lhsrst, ErrorText& errmes) {
  if (!(xqrun1::ksint == 1 && xqrun1::kmstsl == 1)) return internal("E-USELU should not be true", errmes), true;
  if (!xqrun1::usoebc) return internal("E-Expect USOEBC true for WQRNLU", errmes), true;
  // The file whose closure the run took at the start gives the decomposition, or the run stops.
  check_input_unchanged(xqun1::envun, fio::inquire_unit(xqun1::envun).name, errmes);
  bool luse48 = false;
  std::int32_t lunzf = 0;
  wqrnlu(xqun1::envun, luse48, lunzf, errmes);
  if (is_e(errmes)) return true;
  using namespace wqnz2;
  const std::int32_t mmnz = xqmnz::mmnz, mmnz1 = xqmnz::mmnz1;
  bool ok = true;
  // The MA48 factors need lunzf places under both sizes, so a shortage in either one asks for both
  // to grow.
  if (luse48) {
    if (mmnz < lunzf || lunzf > mmnz1) {
      nwnz::nwmnz = nwnz::nwmnz1 = lunzf;
      ok = false;
    }
    // The run's minima are raised whether or not the file fits, since they record the size needed.
    minnz = std::max(minnz, lunzf);
    minnz1 = std::max(minnz1, lunzf);
  } else if (lhscst > mmnz1 && lhsrst > mmnz) {
    if (lunzf >= mmnz1) {
      nwnz::nwmnz1 = lunzf;
      nwnz::nwmnz = mmnz;
      ok = false;
    }
    minnz = std::max(minnz, lunzf);
    minnz1 = std::max(minnz1, lunzf);
    minnz2 = minnz1;
  } else {
    // Both differences are the copy's length less one. If they disagree, the two starts do not
    // describe the same copy.
    if (mmnz1 - lhscst != mmnz - lhsrst) return internal("E-LHSRST,LHSCST,MMNZ/1 problem", errmes), true;
    // The copy and the factors share the store. With mmnz1 = 100 and lhscst = 81 the copy has 20
    // entries, so a file with 90 needs 110 and growth is requested. Computed in 64 bits and capped
    // at INT32_MAX when stored.
    const std::int64_t need = std::int64_t{mmnz1} - lhscst + 1 + lunzf;
    if (need > mmnz1) {
      nwnz::nwmnz1 = static_cast<std::int32_t>(std::min<std::int64_t>(need, INT32_MAX));
      nwnz::nwmnz = mmnz;
      ok = false;
    }
    minnz1 = std::max<std::int32_t>(minnz1, static_cast<std::int32_t>(std::min<std::int64_t>(need, INT32_MAX)));
    minnz2 = minnz1;
  }
  // xqsim starts the step again after each false answer; the limit on the reallocation count keeps
  // this switch from asking for another one every time.
  if (xqdebg::debg[129] != 0 && xqmnz::numnwalnz <= 1) {
    say("XQSIM. Reading LU. Forcing new allocation. NUMNWALNZ=", i0(xqmnz::numnwalnz), ".");
    nwnz::nwmnz1 = mmnz1;
    nwnz::nwmnz = mmnz;
    ok = false;
  }
  return ok;
}

void read_old_lu_file(bool use48, bool scaleq, bool autacc, std::int32_t lhscst, std::int32_t lhsnz,
                      ErrorText& errmes) {
  // wqrlu reports the file's own form and scaling in these two. check_old_lu_file has already
  // fitted scaleq to the file, so a difference found below is a program error, not a user's
  // mistake.
  bool luse48 = use48, lscleq = false;
  wqrlu(xqun1::envun, "all", vqinc1::totrow, FArrayView<std::int32_t, 1>(ma28g.idisp, {FBounds{1, 2}}),
        xqmnz::mmnz1, "MMNZ1", xqmnz::eqcoef.view(), xqmnz::eqcol.view(), vqinc5::dkeep1, "DKEEP1",
        vqinc5::ikeep1.view(), luse48, xqmnz::mmnz48, "MMNZ48", xqmnz::eqrow.view(), lscleq, vqinc5::dscal, "DSCAL",
        vqinc5::rscal.view(), vqinc5::cscal.view(), lhscst, lhsnz, errmes);
  if (is_e(errmes)) return;
  if (luse48 != use48) return internal("E-Expect LUSE48=USE48", errmes);
  if (lscleq != scaleq) return internal("E-Expect LSCLEQ=SCALEQ", errmes);
  // With autacc the file stays open for a repeat of the first step, and xqsim closes it once ksint
  // has passed 1.
  if (!autacc) {
    clseq(xqun1::envun, "keep", errmes);
    xqlg1::luop = false;
  }
  // Writes the three tags with no pivot records between them, replacing whatever the file held
  // from its start. A later step can then find "LH2 " and write its "PIV2" section after it; until
  // then the flag says no such section is valid.
  if (use48 && xqpf1::rupiv) {
    kqrew(xqun1::pwkun, errmes);
    for (std::string_view tag : {"LH1 ", "PIV1", "LH2 "}) write_tag(xqun1::pwkun, tag, errmes);
    xqpiv2lh2::piv2lh2valid = false;
  }
}

void save_ma28_pivots(const Factorised& f, bool autacc, bool rustp1, bool scaleq, ErrorText& errmes) {
  const bool step1 = xqrun1::kstepa == 1 && xqrun1::kmstsl == 1;
  // A step that merely reused MA28 pivots skips the write, because the file already holds them.
  if (!((xqpf1::rupiv || (autacc && step1)) && !f.use48 && (f.us28a || f.uselu))) return;
  // The factors are added only on the pass that produces the step-1 decomposition; with rustp1
  // that step is repeated from the stored one through read_kept_decomposition.
  const bool with_factors = autacc && step1 && !rustp1;
  const bool copy = with_factors && (xqpf1::itref || xqpf1::wrnens) && f.lhscst <= xqmnz::mmnz1;
  // A length of 0 tells save_ma28 to write no copy. With mmnz1 = 100 and lhscst = 71 the length is
  // 30.
  classic_pivots::save_ma28(xqrun1::kstepa, vqinc1::totrow, with_factors, scaleq,
                            copy ? xqmnz::mmnz1 - f.lhscst + 1 : 0, f.lhscst, f.lhsrst, errmes);
}

void before_solve(ErrorText& errmes) {
  const std::int32_t n = vqinc1::totrow;
  if (xqdebg::debg[24] != 0) {
    std::int32_t column = 0;
    for (std::int32_t k = 1; k <= n; ++k) {
      std::array<char, 128> name{};
      // Blanks from the start keep a short name from being compared with undefined characters; the
      // comparison covers exactly the 18 characters of the traced name.
      name.fill(' ');
      std::int32_t len = 0;
      lu_hooks::eqdvlh(k, name, len, errmes);
      if (std::string_view(name.data(), 18) == "x0imp(\"Dwellings\")") {
        say("X0ImpDwellColNo=", i0(k));
        column = k;
      }
    }
    x0impd.x0impdwellpermcolno = 0;
    // Entries n + 1 to 2n of ikeep1 are searched for the column, and the index j where it stands
    // is its permuted position. A result of 0 means it was not found; the test on column skips the
    // search when no name matched.
    for (std::int32_t j = 1; j <= n; ++j)
      if (column != 0 && vqinc5::ikeep1(n + j) == column) {
        x0impd.x0impdwellpermcolno = j;
        say("X0ImpDwellPermColNo=", i0(j));
      }
  }
  if (xqdebg::debg[206] != 0) {
    say("DEBG(206). CUMCOL (RHS entries) going to XQS3C follow");
    kqtoar('t', 0, n, std::span<const float>(vqinc5::cumcol.data(), static_cast<std::size_t>(n)), 1, n, 1, errmes);
  }
}

void after_solve(std::int32_t kstepa, std::string_view newtan, std::int32_t newtcn, float& prevas, bool autacc,
                 double sidone, double silen, ErrorText& errmes) {
  double abs_sum = 0.0, sq_sum = 0.0;
  for (std::int32_t i = 1; i <= vqinc1::totrow; ++i) {
    const float v = vqinc5::cumcol(i, 1);
    abs_sum += std::fabs(v);
    // Squaring in double would change the last digits of the reported norm.
    sq_sum += v * v;  // the square in single precision, summed in double
  }
  const float curas = static_cast<float>(abs_sum), curnm = static_cast<float>(std::sqrt(sq_sum));
  // Must run before prevas is replaced, since the test compares this pass with the sum of the
  // previous one. The first pass has nothing to compare with and just sets prevas.
  if (kstepa > 1) xqsim_kq::pass_variation(curas, curnm, kstepa, newtan, newtcn, prevas, errmes);
  prevas = curas;
  if (kstepa == 1) xqsim_kq::next_shocks(cplog1::cpdoac ? "SHCI" : "SHOC", newtan, autacc, sidone, silen, errmes);
}

void end_of_step(std::int32_t kstepa, std::int32_t npassa, bool autacc, bool scaleq, ErrorText& errmes) {
  using namespace xqrun1;
  // True only in the last pass of the last calculation of the last subinterval; before that, later
  // steps may still need the stored pivots.
  if (kmstsl == vqinc5::nmstsl && kstepa == npassa && ksint == nsint && xqpf1::rupiv) {
    // With cpdoap the file is kept open and rewound. Otherwise it is closed and deleted, or kept
    // under debug switch 124, except that autacc leaves it open as it stands.
    if (cplog1::cpdoap) {
      kqrew(xqun1::pwkun, errmes);
    } else if (!autacc) {
      clseq(xqun1::pwkun, xqdebg::debg[124] != 0 ? "keep" : "delete", errmes);
      xqlg1::pwkop = false;
    }
  }
  // Undoes the set-up at the top of xqsim, which enlarged the solve arrays and set the simulation
  // arrays aside on their work file. The solve arrays shrink to one entry first, so that their
  // memory is free when the simulation arrays come back. The scale arrays are included only with
  // scaleq, as they were enlarged only then.
  if (vqinc1::pgdsim && xqmemwf::nzshm) {
    vqinc5::all_sim1(1, errmes);
    vqinc5::allsrw(1, errmes);
    if (scaleq) vqinc5::all_scal(1, errmes);
    vqinc5::xqarsimwk(vqinc1::totcol, errmes);
  }
}

}  // namespace classic_solve
