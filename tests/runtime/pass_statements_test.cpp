// The statement flags of a pass: small statement programs in every kind of pass
// with the run flags and the needed coefficients they give, LOOP ranges, random
// numbers, RAS lists, own against extra statements, the forward rule of the
// preliminary pass, the paired reads, the CSRC seed and each stop.
#include "runtime/statements/pass_statements.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/run/xqdebg.hpp"
#include "cmf/option_records.hpp"
#include "har/typed_headers.hpp"
#include "lu/solve_records.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/services/pass_flags.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tests/runtime/writer_fixture.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

// One statement: its kind ("lb" and "le" are a LOOP's begin and end), its list,
// post-simulation.
struct Stmt {
  std::string kind;
  std::vector<std::int32_t> list;
  bool post = false;
};
// A write's value kind, table form and its objects in cvwritetable.
struct Write {
  std::string vltp = "c", table = "n";
  std::vector<std::int32_t> objects;
};

struct Program {
  std::vector<Stmt> st;
  std::int32_t numcs = 6;
  std::map<std::int32_t, std::string> mapping;  // coefficient -> mapping type
  std::set<std::int32_t> postcs, nudcs, owcs;
  std::vector<std::int32_t> eq;             // the one variable's submatrix coefficients
  std::map<std::int32_t, std::string> ras;  // formula number -> "y" or "Y"
  std::set<std::int32_t> random;            // formula numbers
  std::map<std::int32_t, Write> writes;     // write number -> its form (default "c", "n")
  std::int32_t numigo = -1;                 // -1: every statement is the model's own
  std::int32_t levels = 0;                  // levels coefficient of the variable
};

enum class Pass { prelim, first, later, ps1, ps2, ps3, acc_first };

struct Flags {
  bool doalli = false, dowr = true, dods = true, doas = true, wtalls = false, dsalls = false, pgdsim = false;
  bool doeq = true, dodso = true, dowro = true, doaso = true, alluc1 = false, alluc2 = false, slcasc = false;
  bool dolev = false;
  std::int32_t numucs = 6;
  std::string inrtst = "n";
  std::int32_t axtun = 0;
};

struct Result {
  std::string doig, cscalc;
};

template <typename T>
FArrayView<const T, 1> in(const FArray<T, 1>& a) {
  return a.view();
}

// Builds the tables of the program, sets the pass and calls xqrftd.
Result run(const Program& p, Pass pass, const Flags& f = {}) {
  vqinc1::prelim = pass == Pass::prelim;
  psimmod1::postsimpass1 = pass == Pass::ps1;
  psimmod1::postsimpass2 = pass == Pass::ps2;
  psimmod1::postsimpass3 = pass == Pass::ps3;
  cplog1::cpdoac = pass == Pass::acc_first;
  const std::int32_t kstep = pass == Pass::prelim || pass == Pass::first ? 1 : 2;

  const auto numig = static_cast<std::int32_t>(p.st.size());
  const std::int32_t n = std::max(numig, 1);
  FArray<FixedText<2>, 1> igtp(n);
  FArray<std::int32_t, 1> ncsrig(n), igtbn(n);
  FArray<FixedText<1>, 1> igpostsim(n), doig(n);
  std::vector<std::int32_t> all;
  std::int32_t nfm = 0, nwr = 0, nds = 0, nlp = 0;
  std::vector<std::int32_t> open;
  jqxqcom1::numloopig = 0;
  for (std::int32_t g = 1; g <= numig; ++g) {
    const Stmt& s = p.st[static_cast<std::size_t>(g - 1)];
    igpostsim(g) = s.post ? "y" : "n";
    ncsrig(g) = static_cast<std::int32_t>(s.list.size());
    all.insert(all.end(), s.list.begin(), s.list.end());
    if (s.kind == "lb" || s.kind == "le") {
      igtp(g) = "lp";
      igtbn(g) = ++nlp;
      jqxqcom1::tploopig& r = jqxqcom1::loopigarray(nlp);
      r.igno = g;
      r.beginendtype = s.kind == "lb" ? "b" : "e";
      if (s.kind == "lb") {
        open.push_back(nlp);
      } else if (open.empty()) {
        r.matchingigno = 0;  // an end without its begin
      } else {
        jqxqcom1::tploopig& b = jqxqcom1::loopigarray(open.back());
        open.pop_back();
        r.matchingigno = b.igno;
        b.matchingigno = g;
      }
      jqxqcom1::numloopig = nlp;
      continue;
    }
    igtp(g) = s.kind;
    igtbn(g) = s.kind == "fm" ? ++nfm : s.kind == "wr" ? ++nwr : s.kind == "ds" ? ++nds : 1;
  }
  FArray<std::int32_t, 1> csrig(std::max<std::int32_t>(static_cast<std::int32_t>(all.size()), 1));
  for (std::size_t k = 0; k < all.size(); ++k) csrig(static_cast<std::int64_t>(k) + 1) = all[k];

  const std::int32_t nf = std::max(nfm, 1);
  FArray<FixedText<1>, 1> fmhasras(nf), fmhasrandom(nf);
  for (std::int32_t k = 1; k <= nf; ++k) {
    fmhasras(k) = p.ras.count(k) ? p.ras.at(k) : "n";
    fmhasrandom(k) = p.random.count(k) ? "y" : "n";
  }
  const std::int32_t nw = std::max(nwr, 1);
  FArray<FixedText<1>, 1> wrvltp(nw);
  jqxqcom1::wrtabletype.allocate(nw);
  jqxqcom1::numcvwritetable.allocate(nw);
  for (std::int32_t w = 1, at = 0; w <= nw; ++w) {
    const Write wr = p.writes.count(w) ? p.writes.at(w) : Write{};
    wrvltp(w) = wr.vltp;
    jqxqcom1::wrtabletype(w) = wr.table;
    jqxqcom1::numcvwritetable(w) = static_cast<std::int32_t>(wr.objects.size());
    for (const std::int32_t c : wr.objects) jqxqcom1::cvwritetable(++at) = c;
  }

  const std::int32_t nc = p.numcs;
  FArray<FixedText<1>, 1> cscalc(nc), csnud(nc), cspostsim(nc);
  FArray<std::int32_t, 1> csmpdm(nc), csmpcd(nc);
  FArray<bool, 1> csow(nc);
  FArray<FixedText<2>, 1> csmptp(nc);
  for (std::int32_t c = 1; c <= nc; ++c) {
    cscalc(c) = "?";
    csnud(c) = p.nudcs.count(c) ? "y" : "n";
    cspostsim(c) = p.postcs.count(c) ? "y" : "n";
    csow(c) = p.owcs.count(c) > 0;
    const bool map = p.mapping.count(c) > 0;
    csmpdm(c) = csmpcd(c) = map ? 1 : 0;
    csmptp(c) = map ? p.mapping.at(c) : "? ";
  }
  FArray<FixedText<1>, 1> smnd(1);
  FArray<std::int32_t, 1> ncsmvc(1), vclev(1);
  FArray<std::int32_t, 1> csmvc(std::max<std::int32_t>(static_cast<std::int32_t>(p.eq.size()), 1));
  smnd(1) = p.eq.empty() ? "n" : "y";
  ncsmvc(1) = static_cast<std::int32_t>(p.eq.size());
  for (std::size_t k = 0; k < p.eq.size(); ++k) csmvc(static_cast<std::int64_t>(k) + 1) = p.eq[k];
  vclev(1) = p.levels;

  for (std::int32_t g = 1; g <= n; ++g) doig(g) = "?";
  ErrorText e;
  xqrftd(f.doalli, f.axtun, f.inrtst, kstep, 1, 1, f.dowr, f.dods, f.doas, f.wtalls, f.dsalls, f.pgdsim, f.doeq, false,
         false, p.numigo < 0 ? numig : p.numigo, f.dodso, f.dowro, f.doaso, f.alluc1, f.alluc2, f.numucs, f.slcasc, 1,
         1, in(smnd), in(ncsmvc), csmvc.size(), in(csmvc), f.dolev, in(vclev), nc, nc, in(csnud), cscalc.view(),
         in(csmpdm), in(csmpcd), in(csow), in(cspostsim), in(csmptp), n, numig, in(igtp), in(ncsrig),
         static_cast<std::int32_t>(csrig.size()), in(csrig), in(igpostsim), doig.view(), in(igtbn), nw, in(wrvltp), nf,
         in(fmhasras), in(fmhasrandom), e);
  Result r;
  for (std::int32_t g = 1; g <= numig; ++g) r.doig += doig(g)(1);
  for (std::int32_t c = 1; c <= nc; ++c) r.cscalc += cscalc(c)(1);
  return r;
}

// Read C1; C2 from C1; C3 from C2; C4 from C1; write C3; display C4; assert on
// C3. The equations need C3.
Program chain() {
  Program p;
  p.st = {{"rd", {1}}, {"fm", {2, 1}}, {"fm", {3, 2}}, {"fm", {4, 1}}, {"wr", {3}}, {"ds", {4}}, {"fm", {-100, 3}}};
  p.eq = {3};
  return p;
}

// Read C1, a set formula on C1, write C1, assert on C1: what the preliminary
// pass's forward rule decides.
Program forward_rule() {
  Program p;
  p.st = {{"rd", {1}}, {"fm", {-1, 1}}, {"wr", {1}}, {"fm", {-100, 1}}};
  return p;
}

// A formula whose left-hand coefficient is needed only by an earlier formula of
// the same LOOP.
Program loop_chain() {
  Program p;
  p.st = {{"lb", {}}, {"fm", {1, 2}}, {"fm", {3, 1}}, {"fm", {2}}, {"le", {}}};
  p.eq = {3};
  return p;
}

// The same with the first two formulas' LOOP nested in an outer one.
Program nested_loops() {
  Program p;
  p.st = {{"lb", {}}, {"fm", {1, 2}}, {"lb", {}}, {"fm", {3, 1}}, {"le", {}}, {"fm", {2}}, {"le", {}}};
  p.eq = {3};
  return p;
}

// An assertion inside a LOOP with a formula that runs when something of its
// range runs.
Program loop_assertion() {
  Program p;
  p.st = {{"rd", {1}}, {"fm", {-1, 1}}, {"lb", {}}, {"fm", {-101}}, {"fm", {-100, 1}}, {"le", {}}};
  return p;
}

// Post-simulation: read C1 (simulation part), C2 from C1, an assertion on C2
// and C1, one on C1, a set formula on C2.
Program postsim() {
  Program p;
  p.st = {{"rd", {1}}, {"fm", {2, 1}, true}, {"fm", {-100, 2, 1}, true}, {"fm", {-100, 1}}, {"fm", {-1, 2}, true}};
  p.postcs = {2};
  return p;
}

// A model with all of it: a set from a value read at the terminal, a subset, base data, a set
// formula, a mapping, random numbers, a RAS formula, a LOOP in a LOOP, a coefficient and a TABLE
// write, a display, assertions using coefficients and a variable, a post-simulation formula.
Program test_model() {
  Program p;
  p.st = {{"st", {1}},                    //  1 set from C1
          {"ss", {}},                     //  2 subset: passed over
          {"rd", {1, -1}},                //  3 C1 from the terminal
          {"rd", {2}},                    //  4 base data C2
          {"fm", {-1, 2}},                //  5 set formula on C2
          {"fm", {3}},                    //  6 mapping C3
          {"fm", {4, 2}},                 //  7 C4 with random numbers
          {"fm", {5, 2, 2, 2, 4, 6, 2}},  //  8 RAS formula of C5
          {"lb", {}},                     //  9
          {"lb", {}},                     // 10
          {"fm", {6, 5}},                 // 11 C6
          {"le", {}},                     // 12
          {"fm", {7, 6}},                 // 13 C7
          {"le", {}},                     // 14
          {"wr", {7}},                    // 15
          {"wr", {0}},                    // 16 TABLE write of C6 and C8
          {"ds", {5}},                    // 17
          {"fm", {-100, 7}},              // 18 assertion on C7
          {"fm", {-100, 6, -1}},          // 19 assertion on C6 and variable 1
          {"fm", {8, 7}, true}};          // 20 post-simulation C8
  p.numcs = 8;
  p.mapping = {{3, "sp"}};
  p.postcs = {8};
  p.random = {3};
  p.ras = {{4, "y"}};
  p.writes = {{2, {"c", "S", {6, 8}}}};
  p.eq = {7};
  return p;
}

class PassStatements : public tables_test::TablesTest {};

TEST_F(PassStatements, TestModelInEveryPass) {
  struct Case {
    Pass pass;
    const char* doig;
    const char* cscalc;
  };
  const std::vector<Case> cases = {
      {Pass::prelim, "nnyyyynnnnnnnnnnnnnn", "yyynnnnn"}, {Pass::first, "nnnynyyyyyyyyyyyyyyn", "nyyyyyyy"},
      {Pass::later, "nnnynnyyyyyyyynnnyyn", "nynyyyyn"},  {Pass::acc_first, "nnnynnyyyyyyyyyyyyyn", "nynyyyyy"},
      {Pass::ps1, "nnyynyyyyyyyyynnnyyn", "yyyyyyyn"},    {Pass::ps2, "nnnnnnnnnnnnnnnnnnnn", "nnnnnnnn"},
      {Pass::ps3, "nnnnnnnnnnnnnnnnnnny", "nnnnnnyy"},
  };
  for (const Case& c : cases) {
    fresh_tables();
    const Result r = run(test_model(), c.pass);
    EXPECT_EQ(r.doig, c.doig) << static_cast<int>(c.pass);
    EXPECT_EQ(r.cscalc, c.cscalc) << static_cast<int>(c.pass);
  }
}

TEST_F(PassStatements, ProgramsInEveryPass) {
  Program own_extra;  // statements 1, 2 are the model's own, 3, 4 extra
  own_extra.st = {{"ds", {1}}, {"wr", {2}}, {"ds", {3}}, {"wr", {4}}};
  own_extra.numigo = 2;
  Program idle_loop;
  idle_loop.st = {{"lb", {}}, {"fm", {4}}, {"le", {}}, {"fm", {3}}};
  idle_loop.eq = {3};
  Program set_in_loop;
  set_in_loop.st = {{"lb", {}}, {"st", {5}}, {"le", {}}};
  Program set_in_nested;
  set_in_nested.st = {{"lb", {}}, {"lb", {}}, {"st", {5}}, {"le", {}}, {"le", {}}};
  Program mapping;  // C5 a mapping of kind "sp" (seeded), C6 one of kind "ss"
  mapping.st = {{"rd", {5}}, {"fm", {6}}, {"fm", {1, 5}}};
  mapping.mapping = {{5, "sp"}, {6, "ss"}};
  Program random;  // three formulas with random numbers; the equations need the
                   // middle one's
  random.st = {{"fm", {1}}, {"fm", {2}}, {"fm", {3}}};
  random.random = {1, 2, 3};
  random.eq = {2};
  Program ras;  // formula 1 "Y": the three before the last; formula 2 "y": the
                // last three
  ras.st = {{"fm", {5, 6, 6, 6, 2, 2, 2, 6}}, {"fm", {1, 6, 6, 6, 6, 2, 3}}};
  ras.ras = {{1, "Y"}, {2, "y"}};
  ras.eq = {3};
  Program ras_swapped = ras;  // formula 2 "Y" looks at 6, 6, 2: nothing needed yet
  ras_swapped.ras = {{1, "Y"}, {2, "Y"}};
  Program pairs;  // reads paired by their second entry
  pairs.st = {{"rd", {1, 9}}, {"rd", {2, 9}}, {"rd", {3, 9}}, {"rd", {4, 8}}, {"st", {2}}};
  pairs.eq = {2};
  Program tables;  // two table writes: the second's objects follow the first's
  tables.st = {{"wr", {0}}, {"wr", {0}}, {"wr", {5}}};
  tables.writes = {{1, {"c", "S", {1, 2}}}, {2, {"T", "L", {3, -1, 4}}}, {3, {"v", "n", {}}}};
  tables.numcs = 6;
  Program updates;  // what the updates need, and all coefficients but the
                    // left-out and post ones
  updates.st = {{"fm", {1}}, {"fm", {2}}, {"fm", {3}}, {"fm", {4}}};
  updates.nudcs = {2};
  updates.owcs = {3};
  updates.postcs = {4};
  Program levels = updates;
  levels.levels = 1;

  Flags none;
  none.dowr = none.dods = none.doas = false;
  Flags every_pass;
  every_pass.wtalls = every_pass.dsalls = true;
  Flags no_assertions;
  no_assertions.doas = false;
  Flags all_formulas = none;
  all_formulas.doalli = true;
  all_formulas.doeq = false;
  Flags few_redone;
  few_redone.numucs = 2;
  Flags own_off;
  own_off.dodso = own_off.dowro = false;
  Flags no_writes;
  no_writes.dowr = false;
  Flags simulation = none;
  simulation.pgdsim = true;
  simulation.doeq = false;
  Flags all_but = simulation;
  all_but.pgdsim = false;
  all_but.alluc1 = true;
  Flags all_of = all_but;
  all_of.alluc1 = false;
  all_of.alluc2 = true;
  Flags both_alls = all_but;  // alluc1 decides when both are on
  both_alls.alluc2 = true;
  Flags with_levels = all_but;
  with_levels.alluc1 = false;
  with_levels.dolev = true;

  struct Case {
    const char* what;
    Program p;
    Pass pass;
    Flags f;
    const char* doig;
    const char* cscalc;
  };
  const std::vector<Case> cases = {
      {"first pass: everything", chain(), Pass::first, {}, "yyyyyyy", "yyyynn"},
      {"later step: no writes or displays", chain(), Pass::later, {}, "yyynnny", "yyynnn"},
      {"later step, writes and displays every pass", chain(), Pass::later, every_pass, "yyyyyyy", "yyyynn"},
      {"first pass of the accurate run", chain(), Pass::acc_first, {}, "yyyyyyy", "yyyynn"},
      {"no assertions", chain(), Pass::first, no_assertions, "yyyyyyn", "yyyynn"},
      {"preliminary pass: nothing needed", chain(), Pass::prelim, {}, "nnnnnnn", "nnnnnn"},
      {"every formula and read", chain(), Pass::first, all_formulas, "yyyynnn", "yyyynn"},
      {"post-simulation pass 1", chain(), Pass::ps1, {}, "yyyynny", "yyyynn"},
      {"post-simulation pass 1, two redone", chain(), Pass::ps1, few_redone, "yyynnny", "yyynnn"},
      {"post-simulation pass 3: no statement belongs", chain(), Pass::ps3, {}, "nnnnnnn", "nnnnnn"},
      {"own and extra statements", own_extra, Pass::first, {}, "yyyy", "yyyynn"},
      {"extra statements without the own flags", own_extra, Pass::first, own_off, "nnyy", "nnyynn"},
      {"forward rule of the preliminary pass", forward_rule(), Pass::prelim, {}, "yyyy", "ynnnnn"},
      {"forward rule, no writes", forward_rule(), Pass::prelim, no_writes, "yyny", "ynnnnn"},
      {"forward rule's program in the first pass", forward_rule(), Pass::first, {}, "ynyy", "ynnnnn"},
      {"assertion in a LOOP: the repeat", loop_assertion(), Pass::prelim, {}, "yyyyyy", "ynnnnn"},
      {"LOOP range visited again", loop_chain(), Pass::later, {}, "yyyyy", "yyynnn"},
      {"nested LOOPs", nested_loops(), Pass::first, {}, "yyyyyyy", "yyynnn"},
      {"LOOP with nothing to do", idle_loop, Pass::first, {}, "nnny", "nnynnn"},
      {"set statement in a LOOP", set_in_loop, Pass::prelim, {}, "yny", "nnnnyn"},
      {"set statement in nested LOOPs", set_in_nested, Pass::prelim, {}, "yynyy", "nnnnyn"},
      {"mappings in the first pass", mapping, Pass::first, {}, "yyn", "nnnnyy"},
      {"mappings in a later step", mapping, Pass::later, {}, "nnn", "nnnnnn"},
      {"random numbers in the first pass", random, Pass::first, {}, "yyn", "yynnnn"},
      {"random numbers in a later step", random, Pass::later, {}, "nyn", "nynnnn"},
      {"RAS lists", ras, Pass::later, {}, "yy", "yyynyy"},
      {"RAS lists, other letter", ras_swapped, Pass::later, {}, "nn", "nnynnn"},
      {"paired reads in the first pass", pairs, Pass::first, {}, "yynnn", "nynnnn"},
      {"paired reads in the preliminary pass", pairs, Pass::prelim, {}, "yyynn", "nynnnn"},
      {"table writes", tables, Pass::first, {}, "yyy", "yyyynn"},
      {"post-simulation pass 2", postsim(), Pass::ps2, {}, "nyyny", "yynnnn"},
      {"post-simulation pass 3", postsim(), Pass::ps3, {}, "nyynn", "yynnnn"},
      {"post-simulation pass 1", postsim(), Pass::ps1, {}, "ynnyn", "ynnnnn"},
      {"what the updates need", updates, Pass::later, simulation, "nynn", "nynnnn"},
      {"all coefficients but post-simulation ones", updates, Pass::later, all_but, "yynn", "yynnyy"},
      {"all coefficients", updates, Pass::later, all_of, "yyny", "yynyyy"},
      {"both all-coefficient flags", updates, Pass::later, both_alls, "yynn", "yynnyy"},
      {"levels results in the first pass", levels, Pass::first, with_levels, "ynnn", "ynnnnn"},
      {"levels results in a later step", levels, Pass::later, with_levels, "nnnn", "nnnnnn"},
  };
  for (const Case& c : cases) {
    fresh_tables();
    const Result r = run(c.p, c.pass, c.f);
    EXPECT_EQ(r.doig, c.doig) << c.what;
    EXPECT_EQ(r.cscalc, c.cscalc) << c.what;
  }
}

TEST_F(PassStatements, AssertionModeNoneKeepsAssertionsOff) {
  xqbas1::doasch = 'n';
  EXPECT_EQ(run(forward_rule(), Pass::prelim).doig, "yyyn");
}

TEST_F(PassStatements, AccurateRunAfterItsFirstPassShowsNothing) {
  cplog1a::cpfstpasdoneaccrun = true;
  EXPECT_EQ(run(chain(), Pass::acc_first).doig, "yyynnny");
}

TEST_F(PassStatements, Debug176ListsTheFlags) {
  xqdebg::debg[176] = 1;
  run(forward_rule(), Pass::first);
  xqdebg::debg[176] = 0;
  const std::vector<std::string> want = {" DOIG values at end of XQRFTD:", " y", " n", " y", " y"};
  ASSERT_GE(cap.terminal.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(cap.terminal.end() - static_cast<std::ptrdiff_t>(want.size()), cap.terminal.end()),
            want);
}

TEST_F(PassStatements, Stops) {
  Program display;
  display.st = {{"ds", {1, 2}}};
  Program table_kind;
  table_kind.st = {{"wr", {1}}};
  table_kind.writes = {{1, {"T", "n", {}}}};
  Program zd;
  zd.st = {{"zd", {1, 2}}};
  Program code;
  code.st = {{"fm", {-5}}};
  Program ras;
  ras.st = {{"fm", {1, 2, 3, 4, 5, 6}}};
  ras.ras = {{1, "y"}};
  Program variable_entry;
  variable_entry.st = {{"fm", {1, -2}}};
  variable_entry.eq = {1};
  Program lone_end;
  lone_end.st = {{"fm", {1}}, {"le", {}}};
  Flags all;
  all.doalli = true;
  struct Case {
    const char* what;
    Program p;
    Pass pass;
    Flags f;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"preliminary pass with every formula", chain(), Pass::prelim, all, "E-PRELIM/DOALLI problem"},
      {"display list", display, Pass::first, {}, "E-Expect NCSRIG=1 for display"},
      {"table kind of a plain write", table_kind, Pass::first, {}, "E-Expect WRVLTP to be c or v"},
      {"zero-divide list", zd, Pass::first, {}, "E-NCSIV/zd problem"},
      {"formula code", code, Pass::first, {}, "E-Unexpected CSNO here: -5"},
      {"RAS list", ras, Pass::first, {}, "E-Unexpected NCSIV for RAS formula"},
      {"entry below 1", variable_entry, Pass::first, {}, "E-Expect CSRIG positive except on PostSimPass3 or 2"},
      {"LOOP end without its begin", lone_end, Pass::first, {}, "E-LOOP end statement without its begin statement"},
  };
  for (const Case& c : cases) {
    fresh_tables();
    cap.out.clear();
    EXPECT_EQ(status_of([&] { run(c.p, c.pass, c.f); }), 4) << c.what;
    EXPECT_TRUE(error_says("XQRFTD", c.text)) << c.what << "\n" << cap.out;
    if (c.p.ras.count(1)) {
      EXPECT_NE(cap.out.find("  [NCSIV=6]"), std::string::npos) << "the RAS count is shown first";
    }
  }
}

TEST_F(PassStatements, EntryBelowOneAllowedInPostSimulationPasses) {
  Program p;
  p.st = {{"fm", {1, -2}, true}};
  p.postcs = {1};
  const Result r = run(p, Pass::ps3);
  EXPECT_EQ(r.doig, "y");
  EXPECT_EQ(r.cscalc, "ynnnnn");
}

// The entry over the model tables: read C1, C2 from C1, C3 from C1 unused; the equations need C2.
TEST_F(PassStatements, OverTheModelTables) {
  using namespace jqxqcom1;
  ErrorText e;
  allcs(3, e);
  numcs = 3;
  allvc(1, e);
  numvc = 1;
  vqinc1::allcmv(1, e);
  smnd(1) = "y";
  ncsmvc(1) = 1;
  csmvc(1) = 2;
  allfm(2, e);
  numfm = 2;
  allig(3, e);
  numig = 3;
  allrig(5, e);
  const char* kinds[] = {"rd", "fm", "fm"};
  const std::int32_t lists[] = {1, 2, 1, 3, 1};
  for (std::int32_t g = 1; g <= 3; ++g) {
    igtp(g) = kinds[g - 1];
    igtbn(g) = g == 1 ? 1 : g - 1;
    igpostsim(g) = "n";
    ncsrig(g) = g == 1 ? 1 : 2;
  }
  for (std::int32_t k = 1; k <= 5; ++k) csrig(k) = lists[k - 1];
  xqrftd_model_tables(false, 0, "n", 2, 1, 1, true, true, true, false, false, false, true, 3, true, true, true, false,
                      false, 3, false, false, e);
  EXPECT_FALSE(is_error(e));
  EXPECT_EQ(std::string() + doig(1)(1) + doig(2)(1) + doig(3)(1), "yyn");
  EXPECT_EQ(std::string() + cscalc(1)(1) + cscalc(2)(1) + cscalc(3)(1), "yyn");
}

// The first pass takes the translator's needed coefficients from the auxiliary table file.
class PassStatementsCsrc : public writer_test::WriterModel {};

TEST_F(PassStatementsCsrc, FirstPassSeedsFromTheTableFile) {
  const std::int32_t u = open_header_file("tables.axt", true);
  std::vector<FixedText<1>> letters = {"n", "n", "y", "n", "n", "n"};
  ErrorText e;
  putcv(u, "CSRC", TextArrayView(std::span<const FixedText<1>>(letters)), 6, 1, 6, 1, "needed", e);
  close(u);
  const std::int32_t r = open_header_file("tables.axt", false);
  Program p;
  p.st = {{"fm", {3, 1}}};
  Flags f;
  f.doeq = false;
  f.axtun = r;
  f.inrtst = "y";
  EXPECT_EQ(run(p, Pass::first, f).doig, "y");
  f.inrtst = "n";
  EXPECT_EQ(run(p, Pass::first, f).doig, "n") << "no range test: no seed";
  f.inrtst = "y";
  EXPECT_EQ(run(p, Pass::later, f).doig, "n") << "only the first pass";
  close(r);
}

}  // namespace
