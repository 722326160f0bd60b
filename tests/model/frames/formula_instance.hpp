// A small test instance for the formula frames: REG (set 1, 3 elements), COM (set 2, 2 elements),
// BIG (set 3, the members of REG that a set formula picks) and a fourth set; subset 1 relates BIG to
// REG, subset 2 is a map placed after it. The formula services record every call; the set and
// subset statements do what the library does with a set formula's membership, on the passes it
// does it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmf/option_records.hpp"
#include "cmf/run_records.hpp"
#include "model/frames/formula_services.hpp"
#include "runtime/services/pass_flags.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/services/statement_context.hpp"
#include "runtime/statements/assertion_failures.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/tables_reset.hpp"
#include "tables/vqinc6.hpp"
#include "tests/support/run_capture.hpp"

namespace frames_test {

// These numbers index ssz from 1. The fourth set has no constant; the fixture gives it 1 element.
inline constexpr std::int32_t REG = 1, COM = 2, BIG = 3;
inline constexpr std::int32_t big_in_reg = 1, after_big = 2;  // subset numbers
inline constexpr std::int32_t big_statement = 30;             // the set statement of BIG

inline std::vector<std::string> calls;
inline void note(const std::string& s) { calls.push_back(s); }
// std::to_string writes six decimals; the trailing zeros go, then a bare point: 2.5 gives
// "2.500000" and then "2.5", 100 gives "100." and then "100". The point keeps the zeros of the
// whole part from being erased.
inline std::string num(double x) {
  std::string s = std::to_string(x);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// The set statement of BIG builds the set from its membership on the passes that build sets.
inline void xqst(std::string_view, std::int32_t igno, bool, ErrorText&) {
  // Logged ahead of the guard, so calls for other statements or on other passes are recorded too,
  // though they change no table.
  note("xqst " + std::to_string(igno));
  if (igno != big_statement || !(vqinc1::prelim || psimmod1::postsimpass2)) return;
  // The map of subset 1 must already have its start in ssmpst and its membership flags in ssmp;
  // nothing in this header places them.
  const std::int64_t p = jqxqcom1::ssmpst(big_in_reg);
  const std::int32_t n = jqxqcom1::ssz(REG);
  std::int32_t m = 0;
  // Flags turn into positions in place. At most i - 1 entries are written before flag i is read,
  // so no unread flag is overwritten. Flags 1, 0, 1 become 1, 3 with m = 2, and the next loop
  // clears the third entry, giving 1, 3, 0.
  for (std::int32_t i = 1; i <= n; ++i)
    if (vqinc6::ssmp(p + i - 1) == 1) vqinc6::ssmp(p + m++) = i;
  for (std::int32_t i = m + 1; i <= n; ++i) vqinc6::ssmp(p + i - 1) = 0;
  jqxqcom1::ssz(BIG) = m;
  // Only the m kept entries count as used, not the n flags, so a map placed next starts right
  // behind them.
  if (vqinc1::runtss) vqinc6::nssmp += m;
}
// The subset statement 40 places subset 2 (2 entries: 2, 1) behind the maps placed so far.
inline void xqniss(std::int32_t igno, ErrorText&) {
  note("xqniss " + std::to_string(igno));
  // A positive start means the map is already placed, so a repeated call adds nothing. This relies
  // on no_subset_map not being positive.
  if (igno != 40 || jqxqcom1::ssmpst(after_big) > 0 || !vqinc1::prelim) return;
  // The start is taken before nssmp moves: with 2 entries in use the map starts at 3, fills 3 and
  // 4, and leaves nssmp at 4.
  jqxqcom1::ssmpst(after_big) = vqinc6::nssmp + 1;
  vqinc6::ssmp(vqinc6::nssmp + 1) = 2;
  vqinc6::ssmp(vqinc6::nssmp + 2) = 1;
  vqinc6::nssmp += 2;
}

inline formula_services::Services recording() {
  formula_services::Services s{};
  s.push = [](std::string_view l) { note("push " + std::string(l)); };
  s.pop = [](std::string_view l) { note("pop " + std::string(l)); };
  s.xqicpu1act = [](std::string_view k, double&, ErrorText&) { note("icpu " + std::string(k)); };
  s.xqcpu1act = [](std::string_view k, double, std::int32_t ig, std::int32_t v, ErrorText&) {
    note("cpu " + std::string(k) + " " + std::to_string(ig) + " " + std::to_string(v));
  };
  // The statement context is in place when the check before runs.
  s.kqaprw = [](std::string_view, std::string_view, ErrorText&) {
    note("kqaprw " + std::string(aritherror::currentigtp.view()) + " " + std::to_string(aritherror::currentigno) +
         " " + std::to_string(aritherror::currentactno1));
  };
  s.kqaprw2 = [](bool, std::int32_t unit, bool, std::int32_t, std::string_view, std::string_view, ErrorText&) {
    note("kqaprw2 " + std::to_string(unit));
  };
  s.xqier = [](std::int32_t ier, std::int32_t unit, ErrorText&) {
    note("xqier " + std::to_string(ier) + " " + std::to_string(unit));
  };
  // The floats go through num, whose six decimals hide the widening to double: 0.1F is logged as
  // "0.1".
  s.jqedz = [](std::int32_t nzdz, float zdz, std::int32_t nndz, float ndz, std::string_view k, ErrorText&) {
    note("jqedz " + std::to_string(nzdz) + " " + num(zdz) + " " + std::to_string(nndz) + " " + num(ndz) + " " +
         std::string(k));
  };
  s.xqincpi8 = [](std::int64_t minsiz, std::int64_t curval, std::string_view name, ErrorText&) {
    note("xqincpi8 " + std::to_string(minsiz) + " " + std::to_string(curval) + " " + std::string(name));
  };
  // Both spans need at least two elements, as the first two index/set pairs are read whatever the
  // size. The failure counter goes up while assok stays as passed, logged as 1 or 0.
  s.xqasf1 = [](bool& assok, std::int32_t n, std::string_view lab, std::span<const std::int32_t> a,
                std::span<const std::int32_t> sets, ErrorText&) {
    ++xqbas1::numassfailpos;
    note("xqasf1 " + std::to_string(assok) + " " + std::to_string(n) + " [" + std::string(lab) + "] " +
         std::to_string(a[0]) + "/" + std::to_string(sets[0]) + " " + std::to_string(a[1]) + "/" +
         std::to_string(sets[1]) + " " + std::to_string(a.size()));
  };
  s.xqasf2 = [](std::string_view c, std::string_view lab, bool& assok, ErrorText&) {
    note("xqasf2 " + std::string(c) + " [" + std::string(lab) + "] " + std::to_string(assok));
  };
  // No blank is added after "echo", so the entry shows the text's own leading blanks.
  s.echo = [](std::string_view t) { note("echo" + std::string(t)); };
  s.xqdorwd = [](std::int32_t ig, ErrorText&) { note("xqdorwd " + std::to_string(ig)); };
  s.xqst = &xqst;
  s.xqniss = &xqniss;
  s.xq1mf = [](std::int32_t ig, bool f, ErrorText&) { note("xq1mf " + std::to_string(ig) + " " + std::to_string(f)); };
  s.xqchmr = [](bool d, std::int32_t cs, ErrorText&) { note("xqchmr " + std::to_string(d) + " " + std::to_string(cs)); };
  // The log tags here and for xqchmemaftig and xqchfmlhsmap differ from the service names;
  // expected logs must use the tags.
  s.xqchmembefig = [](std::int32_t ig, ErrorText&) { note("mem< " + std::to_string(ig)); };
  s.xqchmemaftig = [](std::int32_t ig, ErrorText&) { note("mem> " + std::to_string(ig)); };
  s.xqpmp = [](std::int32_t cs, ErrorText&) { note("xqpmp " + std::to_string(cs)); };
  s.xqchfmlhsmap = [](std::int32_t ig, ErrorText&) { note("lhsmap " + std::to_string(ig)); };
  s.xqal1c = [](std::int32_t cs, ErrorText&) { note("xqal1c " + std::to_string(cs)); };
  s.xqcaiv = [](model_program::FormulaArgs& a) { note("xqcaiv " + std::to_string(a.rangetested)); };
  return s;
}

class Instance : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    using namespace jqxqcom1;
    numst = mmnst = 4;
    ssz.allocate(4);
    ssz(REG) = 3;
    ssz(COM) = 2;
    // The size -1 tells a set not yet built from one built empty, for which xqst stores 0.
    ssz(BIG) = -1;
    ssz(4) = 1;
    numss = mmnss = 2;
    ssmpst.allocate(3);
    for (std::int32_t k = 1; k <= 3; ++k) ssmpst(k) = no_subset_map;
    // Room for REG's 3 flags and the 2 entries of subset 2. dssmp repeats the allocated size and
    // must change with it.
    vqinc6::ssmp.allocate(8);
    vqinc6::dssmp = 8;
    vqinc6::nssmp = 0;
    doig.allocate(100);
    for (std::int32_t i = 1; i <= 100; ++i) doig(i) = "y";
    vqinc1::echo1 = false;
    // With prelim on, xqst and xqniss do their table work; a test that turns it off gets only log
    // entries from xqniss, and from xqst too unless postsimpass2 is set.
    vqinc1::prelim = true;
    vqinc1::runtss = true;
    vqinc1::zdzval = vqinc1::ndzval = 0.0F;
    xqrun1::rcpueachact = false;
    xqrun1::fstpas = false;
    psimmod1::postsimpass2 = psimmod1::postsimpass3 = false;
    calls.clear();
    formula_services::services = recording();
  }
  // The services are global, so the standard ones go back before the next test. The map table is
  // freed here along with its two counts, which would otherwise describe storage that is gone.
  void TearDown() override {
    formula_services::services = formula_services::standard();
    tables_reset_for_tests();
    vqinc6::ssmp.deallocate();
    vqinc6::dssmp = vqinc6::nssmp = 0;
    RunCapture::TearDown();
  }
  // Copies entries 1 to n across map boundaries, so n may not exceed the 8 allocated; 0 gives an
  // empty vector.
  static std::vector<std::int64_t> maps(std::int64_t n) {
    std::vector<std::int64_t> v;
    for (std::int64_t p = 1; p <= n; ++p) v.push_back(vqinc6::ssmp(p));
    return v;
  }
};

}  // namespace frames_test
