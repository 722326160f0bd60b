// The right-hand side of one pass.
#include "solver/step_rhs.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/files/kq_files.hpp"
#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqrun.hpp"
#include "cmf/complists.hpp"
#include "har/header_position.hpp"
#include "har/records_4b.hpp"
#include "solver/complementarity/run_records.hpp"
#include "solver/newton_shock.hpp"
#include "solver/shock_partition.hpp"

namespace {

// Throwing RunEnd with code 4 is what makes [[noreturn]] hold if error_stop comes back, so callers
// need no code after it.
[[noreturn]] void stop(std::string_view text, ErrorText& errmes, std::int32_t type = termination::prog_err_id) {
  errmes = text;
  termination::error_stop("XQPRS", errmes.view(), type);
  throw RunEnd{4};
}

void check(std::int32_t a, std::int32_t b, std::string_view code, ErrorText& errmes) {
  ErrorText e;
  tsteqi(a, b, code, e);
  if (is_error(e)) stop(e.view(), errmes);
}

// Column k of a column-major letter table as one character per column.
FArrayView<char, 1> letters(FArrayView<FixedText<1>, 2> shenv, std::int32_t k) {
  // The view takes a column as plain characters, which is valid only while a FixedText<1> is
  // exactly one byte. ssltc then writes its letters straight into shenv.
  static_assert(sizeof(FixedText<1>) == 1);
  return FArrayView<char, 1>(shenv(1, k).data(), {FBounds{1, shenv.size(1)}});
}

// Reads the total shocks from the start of the SWK unit into shock.
void read_totals(std::int32_t swkun, std::int32_t mmshk, std::int32_t& tshock, FArrayView<float, 1> shock,
                 ErrorText& errmes) {
  // Each call starts with a rewind, so the totals can be fetched again after a partition has
  // replaced the contents of shock.
  kqrew(swkun, errmes);
  FixedText<4> tag;
  posfil(swkun, cplog1::cpdoac ? "SHCI" : "SHOC", std::span<char>(tag.data(), 4), errmes);
  FixedText<4> tfilpb;
  r1r1bd(swkun, mmshk, "MMSHK", std::span<float>(shock.data(), static_cast<std::size_t>(mmshk)), 1, tshock, "    ",
         std::span<char>(tfilpb.data(), 4), errmes);
}

// Marks the shocked (or subtotal) components "s" in letter column k and, when given, scatters the
// values into xs; the component counts must add up to totcol.
void mark_shocked(std::int32_t numcvc, SolverI1 cvcncp, SolverI1 count, FArrayView<const std::int32_t, 1> list,
                  FArrayView<FixedText<1>, 2> shenv, std::int32_t k, FArrayView<const float, 1> values,
                  FArrayView<float, 1> xs, std::int32_t totcol, ErrorText& errmes) {
  // c counts the columns, l the list entries and s the values used by the variables before v. A
  // wholly shocked variable has no list entries. With components 3 and 4, counts 3 and 2 and list
  // {2, 4}, the first variable takes columns 1 to 3 and values 1 to 3, the second takes columns
  // 3+2=5 and 3+4=7 with values 4 and 5.
  std::int32_t c = 0, l = 0, s = 0;
  for (std::int32_t v = 1; v <= numcvc; ++v) {
    const std::int32_t n = cvcncp(v), m = count(v);
    for (std::int32_t j = 1; j <= m; ++j) {
      const std::int32_t col = m == n ? c + j : c + list(l + j);
      // "s" replaces the closure letter, so ssltc must have filled column k beforehand.
      shenv(col, k) = "s";
      if (xs.associated()) xs(col) = values(s + j);
    }
    if (m != n) l += m;
    c += n;
    s += m;
  }
  if (c != totcol) stop("totcol /= skip", errmes);
}

// One record of the subtotals file: the four-character tag, then the item's bytes.
std::vector<std::byte> read_tagged(std::int32_t unit, std::size_t want, ErrorText& errmes) {
  std::vector<std::byte> rec;
  std::string msg;
  const int ios = fio::read_record(unit, rec, &msg);
  // A record too short for the tag and the wanted bytes is refused as well, so callers can index
  // that many bytes without a test of their own.
  if (ios != 0 || rec.size() < 4 + want) {
    errmes = ios < 0 ? "E-End of file on the subtotals file" : "E-Read error on the subtotals file";
    termination::error_stop("XQPRS", errmes.view(),
                            ios < 0 ? termination::end_in_read_err_id : termination::read_err_id, ios, unit);
    throw RunEnd{1};
  }
  return rec;
}

std::int32_t read_tagged_int(std::int32_t unit, ErrorText& errmes) {
  const std::vector<std::byte> rec = read_tagged(unit, 4, errmes);
  std::uint32_t u = 0;
  // The bytes are joined lowest first, whatever the byte order of the host: 2C 01 00 00 (hex)
  // gives 0, 0, 1 and then 256 + 44 = 300.
  for (int b = 3; b >= 0; --b) u = (u << 8) | std::to_integer<std::uint32_t>(rec[4 + b]);
  return static_cast<std::int32_t>(u);
}

}  // namespace

// Takes five records in file order: number, description, list length, component counts and
// component list. Nothing here rewinds, so the caller rewinds once and then asks for k = 1, 2 and
// so on in turn; a number record that differs from k stops the run.
void read_subtotal_shocks(std::int32_t sbtun, std::int32_t k, std::int32_t numcvc, FArrayView<std::int32_t, 1> sbcomp,
                          FArrayView<std::int32_t, 1> sblist, FixedText<77>& sbtdes, std::int32_t& tsubli,
                          ErrorText& errmes) {
  FixedText<4> tfilpb;
  check(read_tagged_int(sbtun, errmes), k, "E 2 310", errmes);
  const std::vector<std::byte> des = read_tagged(sbtun, 0, errmes);
  sbtdes.clear();
  std::memcpy(sbtdes.data(), des.data() + 4, std::min<std::size_t>(77, des.size() - 4));
  tsubli = read_tagged_int(sbtun, errmes);
  std::int32_t total = 0;
  rd1i1b(sbtun, static_cast<std::int32_t>(sbcomp.size()),
         std::span<std::int32_t>(sbcomp.data(), static_cast<std::size_t>(sbcomp.size())), 1, total, "    ",
         std::span<char>(tfilpb.data(), 4), errmes);
  check(total, numcvc, "E 2 460", errmes);
  rd1i1b(sbtun, static_cast<std::int32_t>(sblist.size()),
         std::span<std::int32_t>(sblist.data(), static_cast<std::size_t>(sblist.size())), 1, total, "    ",
         std::span<char>(tfilpb.data(), 4), errmes);
  check(total, tsubli, "E 2 470", errmes);
}

// Letters come first: ssltc gives the closure and mark_shocked lays the shocks over it, in column
// 1 for the total and column k + 1 for subtotal k. With fmrhsc or strhs set, the shock values are
// also formed and scattered, cumcol is cleared and lhsmap is numbered from the finished column 1.
// shock is rewritten on the way but leaves with this pass's values.
void xqprs(std::int32_t totrow, std::int32_t totcol, std::int32_t swkun, std::int32_t axtun, std::int32_t kstep,
           std::int32_t kstepa, std::int32_t nstep, std::int32_t ksint, std::int32_t nsint, std::int32_t nmstsl,
           SolverI1 mstsl, std::int32_t kmstsl, std::string_view method, std::int32_t numcvc, SolverI1 cvcncp,
           FArrayView<const FixedText<1>, 1> cvctp, FArrayView<const FixedText<15>, 1> cvcnam, std::int32_t mmlist, SolverI1 excmp, SolverI1 exlst,
           SolverI1 endcmp, SolverI1 shcomp, SolverI1 shlst, std::int32_t mmshk, std::int32_t& tshock,
           FArrayView<float, 1> shock, std::int32_t mmnrow, FArrayView<float, 2> cumcol, std::int32_t dim1_mstsol,
           std::int32_t, FArrayView<float, 3> mstsol, std::int32_t mmncol, FArrayView<FixedText<1>, 2> shenv,
           FArrayView<float, 1> xshock, FArrayView<std::int32_t, 1> lhsmap, FArrayView<float, 1> xshoc2,
           FArrayView<float, 1> xshoc3, std::int32_t numvc, TextArrayView vcstat, FArrayView<FixedText<1>, 1> smnd,
           char newtan, bool autacc, double sidone, double silen, std::int32_t mmdebg,
           FArrayView<const std::int32_t, 1> debg, std::int32_t, std::int32_t nsubto, std::int32_t sbtun,
           FArrayView<std::int32_t, 1> sblist, FArrayView<std::int32_t, 1> sbcomp, FixedText<77>& sbtdes,
           std::int32_t& tsubli, bool fmrhsc, bool strhs, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQPRS");
  FixedText<5> eha;
  kqeha(eha, errmes);
  kqseha("off", errmes);

  if (mmncol < totcol) stop("mmncol < totcol", errmes);
  if (mmnrow < totrow) stop("mmnrow < totrow", errmes);

  // Closure letters of every shock group: "x" exogenous, "n" endogenous.
  for (std::int32_t k = 1; k <= nsubto + 1; ++k)
    ssltc('x', 'n', excmp, exlst, cvcncp, totcol, numcvc, mmlist, static_cast<std::int32_t>(shenv.size(1)), 1,
          letters(shenv, k), errmes);

  // With both flags false, the letters and the subtotal buffers are still filled, but shock,
  // xshock, cumcol, lhsmap and smnd stay as they were.
  const bool form = fmrhsc || strhs;
  const bool first = kstepa == 1 && kmstsl == 1;
  // xqpshk works on the totals in shock, so read_totals has to run before each partition.
  auto partition = [&](std::int32_t nsteps, std::int32_t calc) {
    xqpshk(axtun, kstep, kstepa, nsteps, ksint, nsint, numcvc, shcomp, cvctp, mmshk, tshock, shock, nmstsl, mstsl,
           calc, method, cvcnam, autacc, sidone, silen, mmdebg, debg, errmes);
  };
  if (form) {
    // The scatter writes shocked columns only, so the others must already be zero.
    for (std::int32_t i = 1; i <= totcol; ++i) xshock(i) = 0.0F;
    if (first) {
      for (std::int32_t i = 1; i <= totcol; ++i) xshoc2(i) = xshoc3(i) = 0.0F;
    }
    read_totals(swkun, mmshk, tshock, shock, errmes);
    // "u" takes the partitioned shares alone, "c" has xqnwsh add to them, and "n" calls xqnwsh
    // with no partition. In the "c" case the partition has to come first, as it is the base for
    // the addition.
    if (newtan == 'u') {
      partition(nstep, kmstsl);
    } else if (newtan == 'c') {
      partition(nstep, kmstsl);
      xqnwsh("add", numcvc, cvcnam, shcomp, mmshk, tshock, shock, errmes);
    } else if (newtan == 'n') {
      xqnwsh("only", numcvc, cvcnam, shcomp, mmshk, tshock, shock, errmes);
    }
  }

  FArrayView<const float, 1> values(shock.data(), {FBounds{1, shock.size()}});
  mark_shocked(numcvc, cvcncp, shcomp, shlst, shenv, 1, values, form ? xshock : FArrayView<float, 1>(), totcol,
               errmes);

  if (nsubto > 0) {
    kqrew(sbtun, errmes);
    for (std::int32_t k = 1; k <= nsubto; ++k) {
      read_subtotal_shocks(sbtun, k, numcvc, sbcomp, sblist, sbtdes, tsubli, errmes);
      mark_shocked(numcvc, cvcncp, SolverI1(sbcomp.data(), {FBounds{1, sbcomp.size()}}),
                   SolverI1(sblist.data(), {FBounds{1, sblist.size()}}), shenv, k + 1, values, {}, totcol, errmes);
    }
  }

  if (form) {
    if (first && nmstsl >= 2) {
      // The other calculations' shares go through shock; this pass's shares are put back after them,
      // as the step's full solution takes the shocked components from shock.
      const std::vector<float> own(shock.data(), shock.data() + std::max(tshock, 0));
      FArrayView<float, 1> more[2] = {xshoc2, xshoc3};
      for (std::int32_t calc = 2; calc <= std::min(nmstsl, 3); ++calc) {
        // shock still holds values from the calculation before, so the totals are read afresh and
        // then split by this calculation's own step count, mstsl(calc).
        read_totals(swkun, mmshk, tshock, shock, errmes);
        if (newtan == 'u' || newtan == 'c') partition(mstsl(calc), calc);
        // Only the values are scattered: the letters of column 1 are those already set.
        std::int32_t c = 0, l = 0, s = 0;
        for (std::int32_t v = 1; v <= numcvc; ++v) {
          const std::int32_t n = cvcncp(v), m = shcomp(v);
          for (std::int32_t j = 1; j <= m; ++j) more[calc - 2](m == n ? c + j : c + shlst(l + j)) = shock(s + j);
          if (m != n) l += m;
          c += n;
          s += m;
        }
        if (c != totcol) stop("totcol /= skip", errmes);
        // Keeps the clearing within the first dimension of mstsol when totrow is larger.
        const std::int32_t rows = std::min(totrow, dim1_mstsol);
        for (std::int32_t g = 1; g <= nsubto + 1; ++g)
          for (std::int32_t i = 1; i <= rows; ++i) mstsol(i, g, calc) = 0.0F;
      }
      tshock = static_cast<std::int32_t>(own.size());
      std::copy(own.begin(), own.end(), shock.data());
    }
    std::int32_t next = 0;
    // Numbers the "n" columns consecutively and gives 0 to the "x" and "s" ones: letters n x n s n
    // become 1 0 2 0 3. This must follow the marking of column 1.
    for (std::int32_t i = 1; i <= totcol; ++i) lhsmap(i) = shenv(i, 1) == "n" ? ++next : 0;
    for (std::int32_t g = 1; g <= nsubto + 1; ++g)
      for (std::int32_t i = 1; i <= totrow; ++i) cumcol(i, g) = 0.0F;
    if (first && ksint == 1) {
      std::int32_t k = 0;
      for (std::int32_t v = 1; v <= numvc; ++v) {
        if (vcstat(v)[0] == 'c') {
          ++k;
          // k counts the variables of status "c" so far, because endcmp and shcomp are indexed by
          // condensed variable and smnd by v. "n" needs both counts to be below 1; a single
          // endogenous or shocked component gives "y".
          smnd(v) = endcmp(k) < 1 && shcomp(k) < 1 ? "n" : "y";
        } else {
          smnd(v) = "n";
        }
      }
    }
  }
  kqseha(eha.trimmed(), errmes);
}
