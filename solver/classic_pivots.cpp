// The pivot work file of the classic step: MA48 sections (row indices, position map, KEEP) and MA28 sections
// (IDISP(1), factor column indices, IKEEP), the analysis or reload of MA48 pivots, and the MA28 reuse test.
#include "solver/classic_pivots.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "base/numbers/kq_arith.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "base/text/m_str.hpp"
#include "cmf/option_records.hpp"
#include "cmf/run_records.hpp"
#include "har/header_position.hpp"
#include "har/header_queries.hpp"
#include "har/records_4b.hpp"
#include "lu/driver_records.hpp"
#include "lu/hooks.hpp"
#include "lu/lu_lines.hpp"
#include "lu/ma28_records.hpp"
#include "lu/ma48_record.hpp"
#include "lu/run_units.hpp"
#include "lu/store_records.hpp"
#include "lu/wqiflg.hpp"
#include "lu/xqmnz.hpp"
#include "lu/xqsim_kq_driver.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqmemwf.hpp"

namespace classic_pivots {

namespace {

using lu_lines::i0;
using lu_lines::say;
using xqsim_kq::read_tag;
using xqsim_kq::write_tag;

// Fills the four-byte tag field at the head of the number records. save_ma28 copies exactly four
// bytes from it, so it must keep that length.
constexpr std::string_view kBlank = "    ";

// Nothing is thrown here, so callers write "return stop(...)" to be sure that no later step runs
// on bad data.
void stop(std::string_view routine, std::string_view text, std::int32_t type, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), type);
}

// Covers the whole array from its first element and owns nothing; it is made afresh for each call,
// so it follows the array's current storage and size.
template <typename T>
std::span<T> sp(FArray<T, 1>& a) {
  return std::span<T>(a.data(), static_cast<std::size_t>(a.size()));
}
template <typename T>
std::span<const T> csp(const FArray<T, 1>& a) {
  return std::span<const T>(a.data(), static_cast<std::size_t>(a.size()));
}
FArrayView<const std::int32_t, 1> debg_c() {
  return FArrayView<const std::int32_t, 1>(xqdebg::debg_view().data(), xqdebg::debg_view().layout());
}

// Rewinds the work file and stands after the tag (the run ends when it is missing).
void seek_tag(std::int32_t unit, std::string_view tag, ErrorText& errmes) {
  std::array<char, 4> tf{};
  kqrew(unit, errmes);
  posfil(unit, tag, tf, errmes);
}

// Takes the digit of the section: "PIV1" gives "IKP1" and "PIV2" gives "IKP2". The section name
// must have at least four characters.
std::string keep_tag(std::string_view section) { return std::string("IKP") + section[3]; }

}  // namespace

// Reads a section in the order in which save_ma48 and xqsim5 write it: MA48 tag, row indices,
// column indices, IKP tag, KEEP. With justikeep1 it goes straight to KEEP and leaves eqrow and
// eqcol as they are. The counts read are checked against the present matrix before the pivots are
// used.
void xqsim5a(std::int32_t pwkun, std::int32_t totrow, std::int32_t lhsnz, bool, std::string_view pivath_in,
             bool justikeep1, std::int32_t& nkeep1, std::int32_t& numdiagblocks, std::int32_t& sizeeqrowread,
             ErrorText& errmes) {
  constexpr std::string_view r = "XQSIM5A";
  kq_callinfo::Frame frame(r);
  const std::int32_t n = totrow;
  std::array<char, 4> tf{};
  seek_tag(pwkun, pivath_in, errmes);
  if (read_tag(pwkun, errmes) != "MA48") return stop(r, "E-THEAD should be MA48", termination::prog_err_id, errmes);
  // Stays -1 when the row indices are skipped, which also switches off the comparison with n2
  // further down.
  sizeeqrowread = -1;
  const std::string ktag = keep_tag(pivath_in);
  std::int32_t n1 = 0, n2 = 0;
  if (justikeep1) {
    posfil(pwkun, ktag, tf, errmes);
  } else {
    rd1i1b(pwkun, xqmnz::mmnz48, sp(xqmnz::eqrow), 1, n2, kBlank, tf, errmes);
    sizeeqrowread = n2;
    rd1i1b(pwkun, xqmnz::mmnz2, sp(xqmnz::eqcol), 1, n1, kBlank, tf, errmes);
    // The pivots fit only a matrix with the same number of entries as the one they were found for.
    if (n1 != lhsnz) return stop(r, "lhsnz /= n1", termination::user_err_id, errmes);
    if (read_tag(pwkun, errmes) != ktag)
      return stop(r, "E-THEAD should be " + ktag, termination::prog_err_id, errmes);
  }
  rd1i1b(pwkun, vqinc5::dkeep1, sp(vqinc5::ikeep1), 1, n1, kBlank, tf, errmes);
  // Element 6n+5 holds the number of diagonal blocks and may be looked at only if the record
  // reaches that far. One block already gives 6n+2+3 = 6n+5 elements, so a shorter record cannot
  // be valid.
  if (n1 <= 6 * n + 4) return stop(r, "E-N1 problem", termination::prog_err_id, errmes);
  numdiagblocks = vqinc5::ikeep1(6 * n + 5);
  // For n = 100 and 10 blocks, KEEP has 602 + 30 = 632 elements, and the record must have just
  // that many.
  nkeep1 = 6 * n + 2 + 3 * numdiagblocks;
  if (n1 != nkeep1) return stop(r, "nkeep1 /= n1", termination::user_err_id, errmes);
  // KEEP(6n+2) is one more than the number of row indices saved, so it must agree with the count
  // just read.
  if (xqdebg::debg[53] != 0 && sizeeqrowread >= 0 && vqinc5::ikeep1(6 * n + 2) - 1 != n2)
    return stop(r, "ikeep1(6*totrow+2)-1 /= n2", termination::user_err_id, errmes);
  if (xqdebg::debg[3] != 0)
    say("\\\\n (Pivot info read from '", std::string(trim_right(pivath_in)), "', ready for MA48B.)");
}

// Has two uses. With nd48a it runs the MA48 analysis on the entries in memory and, if asked, saves
// the pivots; without it the saved pivots are reloaded through xqsim5a. When realnz comes back
// true the arrays were too short, nothing was saved, and nwmnz and nwmnz1 hold the length needed
// for another try.
void xqsim5(bool nd48a, std::int32_t totrow, std::int32_t lhsnz, std::int32_t& job, std::string_view caller,
            bool autacc, bool modifypivotinfo, bool use48ajob2, bool& ikeep1read, FArrayView<float, 1> cntl,
            FArrayView<std::int32_t, 1> icntl, FArrayView<std::int32_t, 1> info, float& rinfo, bool& realnz,
            bool& us48a, std::int32_t& numdiagblocks, std::int32_t& nkeep1, float xxx1, std::int32_t startyearno1,
            std::int32_t startdayno1, std::int32_t startsecondsno1, ErrorText& errmes) {
  constexpr std::string_view r = "XQSIM5";
  const std::int32_t n = totrow, pwkun = xqun1::pwkun;
  auto& debg = xqdebg::debg;
  realnz = false;
  std::int32_t sizeread = 0;
  const FArrayView<const float, 1> ccntl(cntl.data(), cntl.layout());
  const FArrayView<const std::int32_t, 1> cicntl(icntl.data(), icntl.layout());
  if (nd48a) {
    // The lengths before the analysis are kept to find out afterwards whether any array grew
    // during it.
    const std::int32_t mmnz0 = xqmnz::mmnz, mmnz10 = xqmnz::mmnz1, mmnz20 = xqmnz::mmnz2;
    xqnzbg::lhsnzbig = std::max(xqnzbg::lhsnzbig, lhsnz);
    kqaprw("before call to MA48A", " ", errmes);
    if (xq48or::use48orig) {
      say(" [Calling MA48A.]");
      // The analysis also works in the column indices beyond the entries: the length all three arrays have.
      ma48a(n, n, lhsnz, job, std::min(xqmnz::mmnz48, xqmnz::mmnz2), xqmnz::eqcoef.view(), xqmnz::eqrow.view(), xqmnz::eqcol.view(),
            vqinc5::ikeep1.view(), ccntl, cicntl, vqinc5::iww.view(), info, rinfo);
    } else {
      say(" [Calling MA48AG with LHSNZ=", i0(lhsnz), ".]");
      if (use48ajob2) {
        // Only KEEP is read: the full reload would overwrite eqrow and eqcol, which hold the
        // matrix about to be analysed. ikeep1read spares a second read on a later call.
        if (!ikeep1read) {
          xqsim5a(pwkun, n, lhsnz, xqpf1::rcpu, pivath, true, nkeep1, numdiagblocks, sizeread, errmes);
          ikeep1read = true;
        }
        job = 2;
        say("Calling MA48AG with JOB=2");
      }
      // Comes after the JOB=2 case, so JOB=3 wins when both are asked for.
      if (debg[154] != 0) {
        job = 3;
        vqinc5::iww(1) = 1;
        vqinc5::iww(2) = 1;
        vqinc5::iww(3) = 0;
      }
      auto& s1 = xqma48a1;
      auto& s2 = xqma48a2;
      ma48ag(n, n, lhsnz, job, vqinc5::ikeep1.view(), ccntl, cicntl, vqinc5::iww.view(), info, rinfo, xqdebg::mmdebg,
             debg_c(), s1.maxnzbeforediag, s1.maxnzbeforediagblocknumber, s1.maxnzbeforediagblocksize,
             s2.totnztriangblocks, s2.totnzoffdiagonal, errmes);
    }
    kqaprw("during call to MA48A", " ", errmes);
    us48a = true;
    // The minima only ever go up, so they end as the largest need met over the calls.
    wqnz2::minnz = std::max(wqnz2::minnz, info(3));
    wqnz2::minnz1 = std::max(wqnz2::minnz1, info(3));
    wqnz2::minnz2 = std::max(wqnz2::minnz2, info(3));
    if (xqmemwf::nzshm) {
      xqnzbg::mmnzbig = std::max(xqnzbg::mmnzbig, xqmnz::mmnz);
      xqnzbg::mmnz1big = std::max(xqnzbg::mmnz1big, xqmnz::mmnz1);
      xqnzbg::mmnz2big = std::max(xqnzbg::mmnz2big, xqmnz::mmnz2);
    }
    // Memory use is reported again only if one of the three lengths has grown.
    if (xqmnz::mmnz > mmnz0 || xqmnz::mmnz1 > mmnz10 || xqmnz::mmnz2 > mmnz20)
      lu_hooks::xqtmem(autacc, xqrun1::nsint, true, false, xqmnz::mmnz, xqmnz::mmnz1, xqmnz::mmnz2, xqnzbg::mmnzbig,
                       xqnzbg::mmnz1big, xqnzbg::mmnz2big, true, xqnzbg::lhsnzbig, xqdebg::mmdebg, debg_c(), errmes);
    if (debg[113] != 0) {
      const std::string c = i0(info(2));
      if (xq48or::use48orig)
        say(" [There were ", c, " compressions in MA48A.]");
      else if (debg[115] != 0)
        say(" [", c, " compressions in ", "MA48AG", " were suppressed by DEBG(115).]");
      else
        say(" [There were ", c, " compressions in ", "MA48AG", ".]");
    }
    if (info(1) == -3) {
      // info(1) = -3 means too little room, and info(3) is the length to ask for, for both arrays.
      nwnz::nwmnz = nwnz::nwmnz1 = info(3);
      // If both arrays already have the length asked for, enlarging them would change nothing and
      // the retry would fail in the same way, so the run stops.
      if (info(3) <= xqmnz::mmnz1 && info(3) <= xqmnz::mmnz)
        return stop(r, "E-NWMNZ,NWMNZ1 problem", termination::prog_err_id, errmes);
      if (debg[107] != 0) say(" [XQSIM5. Need to increase MMNZ etc found in MA48A.]");
      realnz = true;
      return;
    }
    // A result of -4 is let through here, but the save below takes only 0, so such pivots do not
    // reach the work file.
    if (info(1) != 0 && info(1) != -4) {
      wqiflg(caller, "ma48a", 0, FArrayView<const std::int32_t, 1>(info.data(), info.layout()), "m",
             xqmnz::mmnz1, "MMNZ1 declared in the main program", xqmnz::mmnz, "MMNZ", ma28f.minicn, ma28f.minirn,
             errmes);
      return;
    }
    float xxx2 = 0.0f;
    kqcpu(xxx2, errmes);
    if (xqpf1::rcpu) {
      const m_str::str t = m_str::str_from_re(xxx2 - xxx1, "F12.2");
      const std::string_view tv = t.view();
      // Cuts the leading blanks of the F12.2 field; the min keeps substr within range if the field
      // were all blank.
      say("  [CPU time for MA48A is ", tv.substr(std::min(tv.find_first_not_of(' '), tv.size())), " seconds.]");
      kqrelaps("  Elapsed time for MA48A is:", " ", " ", " ", startyearno1, startdayno1, startsecondsno1, errmes);
    }
    // Writes the same sequence of records that xqsim5a reads; a change to one must be made in the
    // other.
    if (xqpf1::rupiv && debg[53] != 0 && info(1) == 0) {
      const std::string_view section = xqrun1::kstepa == 1 ? "PIV1" : "PIV2";
      open_section(pwkun, section, errmes);
      write_tag(pwkun, "MA48", errmes);
      const std::int32_t luno = vqinc5::ikeep1(6 * n + 2) - 1;
      // The row indices kept cannot outnumber the entries of the matrix.
      if (luno > lhsnz) return stop(r, "E-ROWKP problem", termination::prog_err_id, errmes);
      wr1i1b(pwkun, xqmnz::mmnz48, csp(xqmnz::eqrow), 1, luno, xqpf1::mmi, kBlank, errmes);
      wr1i1b(pwkun, xqmnz::mmnz2, csp(xqmnz::eqcol), 1, lhsnz, xqpf1::mmi, kBlank, errmes);
      numdiagblocks = vqinc5::ikeep1(6 * n + 5);
      // A matrix of order n has at most n diagonal blocks, so a larger number means that KEEP does
      // not hold what is expected.
      if (numdiagblocks > n) return stop(r, "E-NunDiagBlocks problem", termination::prog_err_id, errmes);
      nkeep1 = 6 * n + 2 + 3 * numdiagblocks;
      write_tag(pwkun, keep_tag(section), errmes);
      wr1i1b(pwkun, vqinc5::dkeep1, csp(vqinc5::ikeep1), 1, nkeep1, xqpf1::mmi, kBlank, errmes);
      // Set after the last record of pivots, so that pivath names a section that has been written
      // in full.
      pivath = section;
      // Closes the first section; open_section puts PIV2 right behind this tag.
      if (section == "PIV1") write_tag(pwkun, "LH2 ", errmes);
      xqpiv2lh2::piv2lh2valid = section == "PIV2";
    }
    // Under nzshm a fresh analysis goes on to the length adjustment below instead of ending here.
    if (!xqmemwf::nzshm) return;
  }
  if (xqmemwf::nzshm) {
    if (xqstmnz::stmnz > 0 && xqstmnz::stmnz1 > 0) {
      xqnzbg::mmnzbig = std::max(xqnzbg::mmnzbig, xqstmnz::stmnz);
      xqnzbg::mmnz1big = std::max(xqnzbg::mmnz1big, xqstmnz::stmnz1);
    }
    // A lambda rather than a stored result, so that the second test sees the lengths as they are
    // after xqsvraeqcol.
    const auto short_of_big = [] { return xqmnz::mmnz < xqnzbg::mmnzbig || xqmnz::mmnz1 < xqnzbg::mmnz1big; };
    if (short_of_big() || nd48a) {
      xqmnz::xqsvraeqcol(lhsnz, errmes);
      bool notdone = false;
      if (short_of_big())
        xqmnz::xqsvramnz("XQSIM5", "fr", false, std::max(xqnzbg::mmnzbig, xqnzbg::mmnz1big), notdone, errmes);
    }
  }
  // After an analysis, KEEP and the indices are already in memory, and reading the file would only
  // replace them.
  if (nd48a) return;
  // The full form of the read: indices and KEEP both come from the section named by pivath. With
  // modifypivotinfo the arrays are left as they are.
  if (!modifypivotinfo) xqsim5a(pwkun, n, lhsnz, xqpf1::rcpu, pivath, false, nkeep1, numdiagblocks, sizeread, errmes);
}

// Leaves the file right behind the tag, ready for the section's records. An existing section is
// written over; a missing PIV1 is started at the top of the file, and a missing PIV2 behind the
// LH2 tag, so that PIV1 stays in front of it.
void open_section(std::int32_t pwkun, std::string_view tag, ErrorText& errmes) {
  std::array<char, 4> tf{};
  bool found = false;
  kqrew(pwkun, errmes);
  psfils(pwkun, tag, tf, found, errmes);
  if (found) return;
  if (tag == "PIV1") {
    kqrew(pwkun, errmes);
    return write_tag(pwkun, tag, errmes);
  }
  psfils(pwkun, "LH2 ", tf, found, errmes);
  // LH2 is written at the end of PIV1, so PIV2 can be added only after a PIV1 section has been
  // completed.
  if (!found) return stop("XQSIM", "E-No LH2 tag on the pivot work file", termination::prog_err_id, errmes);
  write_tag(pwkun, tag, errmes);
}

// Saves the indices and KEEP and, in the first step only, the factors and scale factors as well.
// The work file must be open and ikeep1 must hold the KEEP of the current pivots; luno is the
// number of row indices and factor values to write.
void save_ma48(bool rupiv, std::int32_t kstepa, std::int32_t luno, std::int32_t lhsnz, bool with_factors,
               bool scaleq, ErrorText& errmes) {
  const std::int32_t u = xqun1::pwkun, n = vqinc1::totrow;
  const std::string_view section = rupiv && kstepa > 1 ? "PIV2" : "PIV1";
  if (rupiv) {
    open_section(u, section, errmes);
  } else {
    // Pivots that are not to be reused across steps need no second section, so the file is simply
    // started again.
    kqrew(u, errmes);
    write_tag(u, "PIV1", errmes);
  }
  write_tag(u, "MA48", errmes);
  // Kept to prove that the write, which should only read eqrow, has left it unchanged; if not, the
  // run stops and does not go on with altered indices.
  const std::int32_t first = xqmnz::eqrow(1);
  wr1i1b(u, xqmnz::mmnz48, csp(xqmnz::eqrow), 1, luno, xqpf1::mmi, kBlank, errmes);
  if (xqmnz::eqrow(1) != first) {
    say("\\\\n %% An internal error has occurred. This seems to\\\\n  be caused by a compiler bug.\\\\n  We suggest that "
        "you rerun this again, not reusing\\\\n  pivots. [That is, put ",
        "\"NRP = YES ;\"", " in your Command file.]");
    say("\\\\n If the rerun crashes again, please notify the KESTRAL developers.\\\\n");
    return stop("XQSIM", "E-Try \"NRP = YES ;\"", termination::user_err_id, errmes);
  }
  wr1i1b(u, xqmnz::mmnz2, csp(xqmnz::eqcol), 1, lhsnz, xqpf1::mmi, kBlank, errmes);
  const std::int32_t nblock = vqinc5::ikeep1(6 * n + 5);
  if (nblock > n) return stop("XQSIM", "E-NumDiagBlocks problem", termination::prog_err_id, errmes);
  write_tag(u, keep_tag(section), errmes);
  // The length is the same formula as nkeep1 in xqsim5a, which rejects a record of any other
  // length.
  wr1i1b(u, vqinc5::dkeep1, csp(vqinc5::ikeep1), 1, 6 * n + 3 * nblock + 2, xqpf1::mmi, kBlank, errmes);
  // Later steps end here: the factors and the LH2 tag belong to the first step's section.
  if (kstepa > 1) {
    pivath = "PIV2";
    xqpiv2lh2::piv2lh2valid = true;
    return;
  }
  // The factors follow KEEP, so xqsim5a, which stops reading after KEEP, is not disturbed by them.
  if (with_factors) {
    wr1r1b(u, xqmnz::mmnz1, csp(xqmnz::eqcoef), 1, luno, xqpf1::mmr, kBlank, errmes);
    if (scaleq) {
      wr1r1b(u, vqinc5::dscal, csp(vqinc5::rscal), 1, n, xqpf1::mmr, kBlank, errmes);
      wr1r1b(u, vqinc5::dscal, csp(vqinc5::cscal), 1, n, xqpf1::mmr, kBlank, errmes);
    }
  }
  pivath = "PIV1";
  write_tag(u, "LH2 ", errmes);
  // With PIV1 just written, PIV2 does not count as valid until a later step writes it.
  xqpiv2lh2::piv2lh2valid = false;
}

// Decides whether MA28 needs a new analysis (nd28a) or can refactorise with the saved pivots. It
// reads only the head of the section: idisp[0] and the count of the column indices, which is also
// returned in n2.
void xqsim4(std::int32_t kstepa, std::int32_t kmstsl, bool rupiv, bool canupv, std::int32_t pwkun,
            std::int32_t lhscst, bool& nd28a, std::int32_t (&idisp)[2], std::int32_t& n2, std::string_view pivath_in,
            ErrorText& errmes) {
  constexpr std::string_view r = "XQSIM4";
  kq_callinfo::Frame frame(r);
  // Without a kept copy of the LHS (lhscst past mmnz1) the refactorisation has no entries to read.
  if ((kstepa == 1 && kmstsl == 1) || !rupiv || !canupv || lhscst > xqmnz::mmnz1) {
    // In this case the file is not touched, and idisp and n2 keep the values they came with.
    nd28a = true;
    return;
  }
  seek_tag(pwkun, pivath_in, errmes);
  tsteqc(read_tag(pwkun, errmes), "MA28", "E 1 928", errmes);
  if (!errmes.blank() && errmes.view().front() == 'E') return termination::error_stop(r, errmes.view(), termination::prog_err_id);
  std::array<std::byte, 8> rec{};
  const int ios = fio::read_record_into(pwkun, rec);
  if (ios != 0) {
    errmes = ios == fio::iostat_end ? "E--END OF FILE DURING READ" : "E--READ ERROR";
    return records_4b::stop_read(r, pwkun, ios, errmes);
  }
  // The record is four bytes of tag and then the number, so the value starts at offset 4.
  std::memcpy(&idisp[0], rec.data() + 4, 4);
  // idisp[1] has no record of its own: it is the length of the column index record that follows.
  rhmd1(pwkun, true, idisp[1], errmes);
  n2 = idisp[1];
  // The factors fill positions 1..idisp[1] and the copy of the matrix begins at lhscst, so they
  // must not meet. With lhscst 5001, an idisp[1] of 4800 allows reuse, while 5001 calls for a new
  // analysis.
  nd28a = idisp[1] >= lhscst;
}

// The full read for a refactorisation; unlike xqsim4 it fills eqcol, ikeep1 and both elements of
// ma28g.idisp.
void read_ma28(std::int32_t pwkun, std::int32_t totrow, std::string_view pivath_in, ErrorText& errmes) {
  std::array<char, 4> tf{};
  seek_tag(pwkun, pivath_in, errmes);
  if (read_tag(pwkun, errmes) != "MA28") return stop("XQSIM", "E-THEAD should be MA28", termination::prog_err_id, errmes);
  std::array<std::byte, 8> rec{};
  const int ios = fio::read_record_into(pwkun, rec);
  if (ios != 0) {
    errmes = ios == fio::iostat_end ? "E--END OF FILE DURING READ" : "E--READ ERROR";
    return records_4b::stop_read("XQSIM", pwkun, ios, errmes);
  }
  std::memcpy(&ma28g.idisp[0], rec.data() + 4, 4);
  // The count read with the record becomes idisp[1], matching the length save_ma28 wrote.
  rd1i1b(pwkun, xqmnz::mmnz2, sp(xqmnz::eqcol), 1, ma28g.idisp[1], kBlank, tf, errmes);
  std::int32_t n1 = 0;
  rd1i1b(pwkun, vqinc5::dkeep1, sp(vqinc5::ikeep1), 1, n1, kBlank, tf, errmes);
  // IKEEP has five elements for each row, so totrow 100 needs exactly 500; another count belongs
  // to a different matrix.
  if (n1 != 5 * totrow) return stop("XQSIM", "5*totrow is not equal N1", termination::prog_err_id, errmes);
  if (xqdebg::debg[3] != 0)
    say("\\\\n (Pivot info read from '", std::string(trim_right(pivath_in)), "', ready for MA28B.)");
}

// The first step starts the file again and ends it with an empty PIV2 section; later steps write
// behind that tag. A save for kstepa 1 must therefore come before any other.
void save_ma28(std::int32_t kstepa, std::int32_t totrow, bool with_factors, bool scaleq, std::int32_t copylen,
               std::int32_t lhscst, std::int32_t lhsrst, ErrorText& errmes) {
  const std::int32_t u = xqun1::pwkun;
  if (kstepa == 1) {
    kqrew(u, errmes);
    write_tag(u, "PIV1", errmes);
    pivath = "PIV1";
    xqpiv2lh2::piv2lh2valid = false;
  } else {
    // The tag is there because the first step's save wrote it last; each later step writes over
    // the section of the one before.
    seek_tag(u, "PIV2", errmes);
    pivath = "PIV2";
    xqpiv2lh2::piv2lh2valid = true;
  }
  write_tag(u, "MA28", errmes);
  // Writes one number in the layout that xqsim4 and read_ma28 take apart: four blank bytes, then
  // the value.
  const auto count_record = [&](std::int32_t value) {
    std::array<std::byte, 8> rec{};
    std::memcpy(rec.data(), kBlank.data(), 4);
    std::memcpy(rec.data() + 4, &value, 4);
    const int ios = fio::write_record(u, rec);
    if (ios != 0) records_4b::stop_write("XQSIM", u, ios, errmes);
  };
  // Only idisp[0] gets a record; idisp[1] can be recovered from the length of the next one.
  count_record(ma28g.idisp[0]);
  wr1i1b(u, xqmnz::mmnz2, csp(xqmnz::eqcol), 1, ma28g.idisp[1], xqpf1::mmi, kBlank, errmes);
  wr1i1b(u, vqinc5::dkeep1, csp(vqinc5::ikeep1), 1, 5 * totrow, xqpf1::mmi, kBlank, errmes);
  if (with_factors) {
    wr1r1b(u, xqmnz::mmnz1, csp(xqmnz::eqcoef), 1, ma28g.idisp[1], xqpf1::mmr, kBlank, errmes);
    if (scaleq) {
      wr1r1b(u, vqinc5::dscal, csp(vqinc5::rscal), 1, totrow, xqpf1::mmr, kBlank, errmes);
      wr1r1b(u, vqinc5::dscal, csp(vqinc5::cscal), 1, totrow, xqpf1::mmr, kBlank, errmes);
    }
    // The copy of the matrix lies behind the factors, values and columns from lhscst and rows from
    // lhsrst. Its length goes first so that a reader knows what follows; with copylen 0 not even
    // the length is written.
    if (copylen > 0) {
      count_record(copylen);
      wr1r1b(u, xqmnz::mmnz1, csp(xqmnz::eqcoef), lhscst, copylen, xqpf1::mmr, kBlank, errmes);
      wr1i1b(u, xqmnz::mmnz2, csp(xqmnz::eqcol), lhscst, copylen, xqpf1::mmi, kBlank, errmes);
      wr1i1b(u, xqmnz::mmnz, csp(xqmnz::eqrow), lhsrst, copylen, xqpf1::mmi, kBlank, errmes);
    }
  }
  // Must come last: seek_tag has to find it in the next step, and the records of that step go
  // behind it.
  if (kstepa == 1) write_tag(u, "PIV2", errmes);
}

void reset_for_tests() {
  pivath = lhsath = "????";
  lhsnzpivot = 0;
  usedlu = false;
}

}  // namespace classic_pivots
