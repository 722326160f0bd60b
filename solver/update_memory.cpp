// The memory plan of a simulation and the Data Work file records of one coefficient.
#include "solver/update_memory.hpp"

#include <array>
#include <limits>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqmachine.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "env/kqstrt.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/object_sizes.hpp"

namespace {

// Reports the error but throws nothing itself, unlike the stop of the tear-case ordering. Callers
// therefore write "return stop(...)", which leaves xqapr3 if control comes back.
void stop(std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("XQAPR3", errmes.view(), termination::prog_err_id);
}

// The statuses whose results take up storage; letter case matters, as "b" and "B" are counted
// differently at the end of xqapr3.
bool stored_status(char st) { return st == 'c' || st == 'b' || st == 'B'; }

std::int64_t object_size(std::string_view kind, std::int32_t n, ErrorText& errmes) {
  std::int64_t size = 0;
  xqcvsizi8(kind, n, size, errmes);
  return size;
}

}  // namespace

std::int64_t xqcsmr(std::int32_t csno, ErrorText& errmes) {
  std::int32_t mmrdr = 0;
  kqbnf1("mmrdr", mmrdr, errmes);
  const std::int64_t size = object_size("cs", csno, errmes);
  // The division rounds up for sizes from 1 on, and one more record is added. With mmrdr = 1020
  // and 2500 values this is 2499 / 1000 + 2 = 4, and with exactly 1000 values it is 2. A size of 0
  // also gives 2. The formula relies on mmrdr being above 20.
  return (size - 1) / (mmrdr - 20) + 2;
}

// Runs in two stages. The first sums the memory totals and reports them; the second, only with
// runtcs, assigns the positions vcwkst and dwkpos and recounts the totals. Without dosim the plan
// stays at its initial values.
void xqapr3(std::string_view caller, bool dosim, bool ucshm, bool didpre, bool runtcs, std::int32_t xmnrow,
            UpdateMemoryPlan& plan, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQAPR3");
  using namespace jqxqcom1;
  plan = UpdateMemoryPlan{};
  if (!dosim) return;

  for (std::int32_t i = 1; i <= numcs; ++i) {
    if (cspostsim(i) == "y") continue;
    const std::int64_t size = object_size("cs", i, errmes);
    // Only coefficients held in memory count here. Type "s" is accepted but adds nothing to the
    // totals.
    if (cssmch(i) == "y") {
      const char tp = cstp(i)(1);
      if (tp == 'r') {
        plan.tprcm += size;
      } else if (tp == 'i') {
        plan.tpicm += size;
      } else if (tp != 's') {
        return stop(cat_text("E-Unexpected CSTP: ", std::string_view(&tp, 1)), errmes);
      }
    }
    // Independent of the test above, so one coefficient can add to both tpucm and a type total.
    if (csiufm(i) == "y") {
      if (ucshm) return stop("E-Expect UCSHM to be false", errmes);
      plan.tpucm += size;
    }
  }
  for (std::int32_t j = 1; j <= numvc; ++j)
    if (stored_status(vcstat(j)(1))) plan.xsmres += object_size("vc", j, errmes);
  plan.tmem = plan.tprcm + plan.tpicm + plan.tpucm + plan.xsmres;

  if (xqdebg::debg[97] != 0) {
    kq_output::kq_to_out('t', 0, " DRCMEM=", decimal_text(plan.tprcm), ", DICMEM=", decimal_text(plan.tpicm));
    kq_output::kq_to_out('t', 0, " DUCMEMI8=", decimal_text(plan.tpucm), ", XSMRESI8=", decimal_text(plan.xsmres));
    kq_output::kq_to_out('t', 0, " TMEM=", decimal_text(plan.tmem));
  }
  bool isrpt = false;
  std::int32_t rptun = 0;
  kqrpt(isrpt, rptun, errmes);
  if (isrpt) {
    kq_output::kq_to_out('f', rptun, "TPRCM = ", decimal_text(plan.tprcm));
    kq_output::kq_to_out('f', rptun, "TPICM = ", decimal_text(plan.tpicm));
    kq_output::kq_to_out('f', rptun, "TPUCM = ", decimal_text(plan.tpucm));
    kq_output::kq_to_out('f', rptun, "XSMRES = ", decimal_text(plan.xsmres));
    kq_output::kq_to_out('f', rptun, "TMEM = ", decimal_text(plan.tmem));
  }

  std::array<char, 8> prname{};
  kqprn(prname);
  // The view takes its length from the array, since the eight characters need not end in a null.
  const std::string_view name(prname.data(), prname.size());
  if (text_equal(caller, "xq") && !text_equal(name, "XQPROG"))
    return stop(cat_text("E-Unexpected PRNAME ", name), errmes);

  if (!runtcs) return;
  if (!didpre) return stop("E-Expect DIDPRE to be true here", errmes);

  // Variable work storage: summed in 8 bytes, its positions kept in 4.
  constexpr std::int64_t int4_max = std::numeric_limits<std::int32_t>::max();
  std::int64_t s = 0;
  for (std::int32_t j = 1; j <= numvc; ++j) {
    if (!stored_status(vcstat(j)(1))) {
      vcwkst(j) = 0;
      continue;
    }
    // Tested before the narrowing below, so that a position beyond 4 bytes stops the plan instead
    // of wrapping.
    if (s + 1 > int4_max) return stop("E-Variable work storage beyond 2147483647 values", errmes);
    vcwkst(j) = static_cast<std::int32_t>(s + 1);
    s += object_size("vc", j, errmes);
  }
  if (s + 1 > int4_max) return stop("E-Variable work storage beyond 2147483647 values", errmes);
  // The entry after the last variable marks the end. Stored sizes 5 and 3 with an unstored
  // variable between them give 1, 0, 6 and the end mark 9.
  vcwkst(numvc + 1) = static_cast<std::int32_t>(s + 1);

  // Data Work file: each updated coefficient from its first record on.
  std::int64_t r = 1, u = 0;
  plan.xrcow = 0;
  for (std::int32_t i = 1; i <= numcs; ++i) {
    if (csiufm(i) != "y") {
      dwkpos(i) = 0;
      continue;
    }
    // If the first updated coefficient needs 4 records, it starts at record 1 and the next one at
    // 5. A position of 0 means no records.
    dwkpos(i) = r;
    r += xqcsmr(i, errmes);
    const std::int64_t size = object_size("cs", i, errmes);
    u += size;
    if (size > plan.xrcow) plan.xrcow = size;
  }
  // Both loops have to find the same updated coefficients. The first one skips post-simulation
  // coefficients and this one does not, so such a coefficient with values to update ends here.
  if (u != plan.tpucm) return stop("E-Expect TPUCMI8=XUCMEM", errmes);

  // Columns and rows of the stored results; the 4-byte counts are checked like the positions.
  std::int64_t bncol = 0, mcndr = xmnrow;
  plan.xsmres = 0;
  for (std::int32_t j = 1; j <= numvc; ++j) {
    const char st = vcstat(j)(1);
    if (!stored_status(st)) continue;
    const std::int64_t size = object_size("vc", j, errmes);
    plan.xsmres += size;
    // Status "B" counts in xsmres only; "c" and "b" add columns, and "b" also adds rows on top of
    // xmnrow.
    if (st != 'B') bncol += size;
    if (st == 'b') mcndr += size;
  }
  // bncol is part of the sum already tested against the 4-byte limit, so this narrowing keeps its
  // value.
  plan.xbncol = static_cast<std::int32_t>(bncol);
  plan.xmcndr = static_cast<std::int32_t>(mcndr);
}
