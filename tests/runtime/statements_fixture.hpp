// The test model of the READ, WRITE and DISPLAY services: COMM (3 elements) with its subset FOOD, REG
// (2), an unnamed set; real, integer, string, scalar, updated and all-zero coefficients and one
// variable, their values served from vectors through the store hooks; and helpers that add READ,
// WRITE and DISPLAY statements and logical files to the statement tables.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/text/kq_words.hpp"
#include "har/pointer_set.hpp"
#include "runtime/hooks.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/tables_reset.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc4.hpp"
#include "tables/vqinc6.hpp"
#include "tables/xqbas1.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/units_fixture.hpp"

namespace statements_test {

// Sets: FOOD = {rice, wheat} lies one relation below COMM = {mfg, rice, wheat}; NUM has no names.
enum : std::int32_t { COMM = 1, FOOD, REG, NUM, NSETS = NUM };
// Coefficients: X(COMM,REG), XI(COMM) integer, XS(COMM) strings of 4, S scalar, U(COMM) updated,
// Y(FOOD), D(REG), N(NUM), Z(COMM,REG) all zero, a scalar with a 12-character name, the set
// mapping MAP from COMM to REG.
enum : std::int32_t { X = 1, XI, XS, S, U, Y, D, N, Z, LONGNM, MAP, NCS = MAP };
inline constexpr std::int32_t V = 1;  // variable v(COMM)

inline std::vector<std::vector<float>> reals;       // by coefficient - 1
inline std::vector<std::int32_t> xi_values;
inline std::vector<std::int32_t> map_values;
inline std::vector<char> xs_values;                 // 3 strings of 4 characters
inline std::vector<float> v_values;

inline void serve_coefficient(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
                              xqbas1::tpcsvcipointers& cvip, xqbas1::tpcscpointers& cvcp, ErrorText& errmes) {
  xqbas1::xqinitspv3(cvrp, errmes);
  xqbas1::xqinitdpv3(cvdp, errmes);
  xqbas1::xqinitipv3(cvip, errmes);
  xqbas1::xqinitcp(cvcp, errmes);
  auto& r = reals[static_cast<std::size_t>(csno - 1)];
  if (csno == XI || csno == MAP) {
    cvip.pivalues1 = FArrayView<std::int32_t, 1>((csno == XI ? xi_values : map_values).data(), {FBounds{1, 3}});
  } else if (csno == XS) {
    cvcp.pcvalues1 = FArrayView<char, 1>(xs_values.data(), {FBounds{1, static_cast<std::int64_t>(xs_values.size())}});
  } else if (jqxqcom1::csnind(csno) == 2) {
    cvrp.prvalues2 = FArrayView<float, 2>(r.data(), {FBounds{1, 3}, FBounds{1, 2}});
  } else {
    cvrp.prvalues1 = FArrayView<float, 1>(r.data(), {FBounds{1, static_cast<std::int64_t>(r.size())}});
  }
}

inline void mark_allocated(std::int32_t csno, ErrorText&) { jqxqcom1::csisallocated(csno) = true; }

// A statement of the statement program: READ, WRITE or DISPLAY of an object over argument sets
// (a positive entry ranges over that set; -k fixes element k of set elt_in).
struct Arg {
  std::int32_t arg = 0;
  std::int32_t in = 0;
};

class StatementsModel : public UnitsTest {
 protected:
  void SetUp() override {
    UnitsTest::SetUp();
    tables_reset_for_tests();
    build_sets();
    build_coefficients();
    build_variable();
    ErrorText e;
    jqxqcom1::allig(30, e);
    jqxqcom1::xqalrd(10, e);
    jqxqcom1::xqalwr(20, e);
    jqxqcom1::xqalds(10, e);
    jqxqcom1::allfl(6, e);
    jqxqcom1::numig = jqxqcom1::numrd = jqxqcom1::numwr = jqxqcom1::numds = jqxqcom1::numfl = 0;
    jqxqcom1::totcvwritetable = 0;
  }
  void TearDown() override {
    tables_reset_for_tests();
    UnitsTest::TearDown();
  }

  static void build_sets() {
    using namespace jqxqcom1;
    ErrorText e;
    allst("p", NSETS, e);
    numst = NSETS;
    struct SetDef {
      const char* name;
      std::vector<const char*> elements;  // empty: no names
      std::vector<const char*> longnames;
      std::int32_t size;
    };
    const SetDef defs[] = {{"COMM", {"mfg", "rice", "wheat"}, {"Manufactures", "Paddy rice", "Wheat grain"}, 3},
                           {"FOOD", {"rice", "wheat"}, {"Paddy rice", "Wheat grain"}, 2},
                           {"REG", {"north", "south"}, {"Northern region", "Southern region"}, 2},
                           {"NUM", {}, {}, 2}};
    vqinc3::allel("p", 20, e);
    std::int32_t at = 1;
    for (std::int32_t s = 1; s <= NSETS; ++s) {
      const SetDef& d = defs[s - 1];
      stnam(s) = d.name;
      stlb(s) = std::string("Set label of ") + d.name;
      ssz(s) = d.size;
      sttp(s) = "n";
      stpostsim(s) = "n";
      stelst(s) = d.elements.empty() ? "u" : "k";
      stadd(s) = d.elements.empty() ? 0 : at;
      for (std::size_t k = 0; k < d.elements.size(); ++k) {
        vqinc3::stel(at) = d.elements[k];
        vqinc3::longstel(at++) = d.longnames[k];
      }
    }
    vqinc3::mmel = at - 1;
    allss("p", 1, e);
    numss = 1;
    ssltsn(1) = FOOD;
    ssbgsn(1) = COMM;
    ssmpst(1) = 1;
    sspostsim(1) = "n";
    vqinc6::allssm("p", 2, e);
    vqinc6::ssmp(1) = 2;
    vqinc6::ssmp(2) = 3;
  }

  static void build_coefficients() {
    using namespace jqxqcom1;
    ErrorText e;
    allcs(NCS, e);
    numcs = NCS;
    vqinc1::allcss(30, e);
    struct CsDef {
      const char* name;
      const char* type;
      std::vector<std::int32_t> sets;
    };
    const CsDef defs[] = {{"X", "r", {COMM, REG}}, {"XI", "i", {COMM}}, {"XS", "s", {COMM}}, {"S", "r", {}},
                          {"U", "r", {COMM}},      {"Y", "r", {FOOD}},  {"D", "r", {REG}},   {"N", "r", {NUM}},
                          {"Z", "r", {COMM, REG}}, {"VERYLONGNAME", "r", {}}, {"MAP", "i", {COMM}}};
    reals.assign(NCS, {});
    std::int32_t at = 1;
    for (std::int32_t c = 1; c <= NCS; ++c) {
      const CsDef& d = defs[c - 1];
      csnam(c) = d.name;
      cslb(c) = std::string("Label of ") + d.name;
      cstp(c) = d.type;
      csnind(c) = static_cast<std::int32_t>(d.sets.size());
      csstnp(c) = at;
      std::int64_t size = 1;
      for (std::size_t k = 0; k < d.sets.size(); ++k) {
        csstn(at++) = d.sets[k];
        csdim(c, static_cast<std::int32_t>(k + 1)) = ssz(d.sets[k]);
        size *= ssz(d.sets[k]);
      }
      cssize(c) = size;
      csisallocated(c) = true;
      csiufm(c) = "n";
      reals[static_cast<std::size_t>(c - 1)].assign(static_cast<std::size_t>(size), 0.0F);
    }
    reals[X - 1] = {11, 12, 13, 21, 22, 23};
    xi_values = {-5, 7, 100};
    cschlen(XS) = 4;
    xs_values.assign({'a', 'b', ' ', ' ', 'c', 'd', ' ', ' ', ' ', ' ', ' ', ' '});
    vqinc4::chcsmem = FArray<char, 1>(12);
    vqinc4::dimchcsmem = 12;
    for (std::int64_t k = 1; k <= 12; ++k) vqinc4::chcsmem(k) = xs_values[static_cast<std::size_t>(k - 1)];
    cschwkst(XS) = 1;
    reals[S - 1] = {2.5F};
    reals[U - 1] = {1, 2, 3};
    csiufm(U) = "y";
    reals[Y - 1] = {0.5F, 1.5F};
    reals[D - 1] = {4, 5};
    reals[N - 1] = {7, 8};
    reals[LONGNM - 1] = {1.25F};
    map_values = {1, 1, 2};
    csmpdm(MAP) = COMM;
    csmpcd(MAP) = REG;
    tables_hooks::xqctp = &serve_coefficient;
    runtime_hooks::xqal1c = &mark_allocated;
  }

  static void build_variable() {
    using namespace jqxqcom1;
    ErrorText e;
    allvc(1, e);
    numvc = 1;
    vqinc1::allvcs(2, e);
    vcnam(V) = "v";
    vclb(V) = "Variable label";
    vcstat(V) = "c";
    vcnind(V) = 1;
    vcstnp(V) = 1;
    vcstn(1) = COMM;
    vcdim(V, 1) = 3;
    v_values = {0.25F, 0.5F, 0.75F};
    runtime_hooks::xqvtp = &runtime_hooks::default_xqvtp;
    runtime_hooks::served_variables.clear();
    runtime_hooks::served_variable s;
    s.vcno = V;
    xqbas1::xqinitspv3(s.cvrp, e);
    xqbas1::xqinitdpv3(s.cvdp, e);
    s.cvrp.prvalues1 = FArrayView<float, 1>(v_values.data(), {FBounds{1, 3}});
    runtime_hooks::served_variables.push_back(s);
  }

  // A logical file of form "h", "t" or "g" named name; returns its number.
  static std::int32_t add_file(const std::string& name, const char* form, std::int32_t recl = 0) {
    using namespace jqxqcom1;
    const std::int32_t f = ++numfl;
    fllnam(f) = cat_text("F", decimal_text(f));
    flfm(f) = form;
    fltoo(f) = "row";
    flspsp(f) = " ";
    flrls(f) = recl;
    for (std::int32_t k = 1; k <= 9; ++k) afn(f, k) = name;
    return f;
  }
  static void set_args(FArray<std::int32_t, 2>& arg, FArray<std::int32_t, 2>& in, std::int32_t t,
                       const std::vector<Arg>& args) {
    for (std::int32_t k = 1; k <= 7; ++k) {
      arg(t, k) = k <= static_cast<std::int32_t>(args.size()) ? args[static_cast<std::size_t>(k - 1)].arg : 0;
      in(t, k) = k <= static_cast<std::int32_t>(args.size()) ? args[static_cast<std::size_t>(k - 1)].in : 0;
    }
  }
  static std::int32_t add_statement(const char* kind, std::int32_t tbn) {
    using namespace jqxqcom1;
    const std::int32_t g = ++numig;
    igtp(g) = kind;
    igtbn(g) = tbn;
    doig(g) = "y";
    igpostsim(g) = "n";
    ncsrig(g) = 0;
    return g;
  }
  // A READ of coefficient cs from file fl (-1 the terminal) under header hd; returns its statement.
  static std::int32_t add_read(std::int32_t cs, std::int32_t fl, const char* hd, const std::vector<Arg>& args,
                               const char* ifexists = "n", const char* longname = "") {
    using namespace jqxqcom1;
    const std::int32_t r = ++numrd;
    rdcsn(r) = cs;
    rdfln(r) = fl;
    rdhd(r) = hd;
    rdinit(r) = "y";
    rdtp(r) = " ";
    rdifheaderexists(r) = ifexists;
    rdlnm(r) = longname;
    set_args(rdarg, rdseteltisin, r, args);
    return add_statement("rd", r);
  }
  // A WRITE of object cs (a variable when var; minus a set for tp "s") to file fl; returns its statement.
  static std::int32_t add_write(std::int32_t cs, std::int32_t fl, const char* hd, const std::vector<Arg>& args,
                                const char* tp = " ", bool var = false, const char* longname = "",
                                const char* table = "n") {
    using namespace jqxqcom1;
    const std::int32_t w = ++numwr;
    wrcsn(w) = cs;
    wrvar(w) = var;
    wrfln(w) = fl;
    wrhd(w) = hd;
    wrln(w) = longname;
    wrtp(w) = tp;
    wrmaptp(w) = " ";
    wrtabletype(w) = table;
    numcvwritetable(w) = 0;
    set_args(wrarg, wrseteltisin, w, args);
    return add_statement("wr", w);
  }
  // A TABLE write of type kind ("S", "L", "N") of the entries (coefficients, minus variables).
  static std::int32_t add_table(const char* kind, std::int32_t fl, const std::vector<std::int32_t>& entries,
                                const std::vector<Arg>& args) {
    const std::int32_t g = add_write(entries.front(), fl, "    ", args, " ", entries.front() < 1, "", kind);
    const std::int32_t w = jqxqcom1::igtbn(g);
    jqxqcom1::numcvwritetable(w) = static_cast<std::int32_t>(entries.size());
    for (std::int32_t e : entries) jqxqcom1::cvwritetable(++jqxqcom1::totcvwritetable) = e;
    return g;
  }
  static std::int32_t add_display(std::int32_t cs, const std::vector<Arg>& args) {
    using namespace jqxqcom1;
    const std::int32_t d = ++numds;
    dscsn(d) = cs;
    set_args(dsarg, dsseteltisin, d, args);
    return add_statement("ds", d);
  }

  // A text file opened new on a fresh unit.
  std::int32_t open_text(const std::string& name) {
    const std::int32_t u = new_unit();
    bool ok = false;
    opflpn(u, name, "new", "formatted", ok, errmes);
    EXPECT_TRUE(ok) << name;
    return u;
  }
  void close(std::int32_t u) {
    ErrorText e;
    clseq(u, "keep", e);
  }
  // The lines of a text file.
  static std::vector<std::string> lines_of(const std::string& name) {
    std::vector<std::string> lines;
    std::string text = file_bytes(name), line;
    for (char ch : text) {
      if (ch == '\n') {
        lines.push_back(line);
        line.clear();
      } else if (ch != '\r') {
        line.push_back(ch);
      }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
  }
};

}  // namespace statements_test
