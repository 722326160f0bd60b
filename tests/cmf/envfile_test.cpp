// The Environment file written and read back, and the closure of a Solution file.
#include "cmf/envfile.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "cmf/complist_records.hpp"
#include "har/equations_file.hpp"
#include "har/header_position.hpp"
#include "tests/cmf/closure_files.hpp"
#include "tests/support/header_patch.hpp"

namespace {

using closure_test::in;
using closure_test::into;
using closure_test::V;
using Names = std::vector<FixedText<15>>;

// Builds names padded to the fixed width of 15, so that whole vectors can be compared with what
// the readers return.
Names names(std::initializer_list<const char*> n) {
  Names out;
  for (const char* s : n) out.emplace_back(s);
  return out;
}
TextArrayView view(const Names& n) { return TextArrayView(std::span<const FixedText<15>>(n)); }

// A closure over the variables x(6), y(4), a and the scalars s1, s2.
struct Closure {
  Names vnam = names({"x", "y", "a", "s1", "s2"});
  V ncomp{6, 4, 1, 1, 1};
  // A list carries numbers for the partly exogenous variables alone, counted within the variable.
  // With 2 of x's 6 components exogenous, exlst {3, 6} goes with endlst {1, 2, 4, 5}; a count of 0
  // or of the full size needs no entries.
  V excmp, exlst, endcmp, endlst;
};

// Tests write a file with write_env() or with single header calls, then read it through
// read_env(), which leaves the identity and the largest component count in the members below. The
// error text e is shared by all these calls, so a test that checks it clears it first.
class EnvFile : public closure_test::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    // Set for each test, because ClosuresComeBackWhole changes this global and leaves it changed.
    kqbas1_variables::programenvfilewritetype = "ha";
  }
  // Writes the Environment file in the run's form: a header array file or a sequential "4b" file,
  // each beginning with its write-type record.
  void write_env(const std::string& name, const Closure& c) {
    std::int32_t u = 0;
    if (kqbas1_variables::programenvfilewritetype.trimmed() == "4b") {
      u = open_seq(name, "new");
      // A sequential file gets its type record here, and it must come before anything wren4
      // writes. For a header array file new_har() takes care of that.
      std::array<char, 2> type{'4', 'b'};
      kqflwt("wr", u, type, e);
    } else {
      u = new_har(name);
    }
    // An empty list is replaced by a single zero so that there is an element to pass. The count
    // handed to wren4 is still taken from the real list and stays 0, so the zero is not part of
    // the closure.
    const V exl = c.exlst.empty() ? V{0} : c.exlst, enl = c.endlst.empty() ? V{0} : c.endlst;
    wren4(u, "FENMOR", 41000, "FENMOR model 26-DEC-2026", 5, view(c.vnam), in(c.ncomp), in(c.excmp), in(c.endcmp), 8,
          static_cast<std::int32_t>(c.exlst.size()), in(exl), static_cast<std::int32_t>(c.endlst.size()), in(enl), 0,
          0, e);
    // The closing call has to match the way the file was opened, sequential or header array.
    if (kqbas1_variables::programenvfilewritetype.trimmed() == "4b")
      clseq(u, "keep", e);
    else
      clnwhf(u, "keep", e);
  }
  // Reads the Environment file into got.
  void read_env(const std::string& name, Closure& got, std::int32_t mmnvar = 8, bool echmod = false,
                bool four_b = false) {
    // The caller says which way to open the file; the global write type is not consulted, which
    // lets a test set it to the other form.
    const std::int32_t u = four_b ? open_seq(name, "old") : open_har(name, "old");
    got.vnam.assign(static_cast<std::size_t>(mmnvar), FixedText<15>());
    // Filled with -1, which is no valid count or component number, so an entry the reader failed
    // to set shows up in a comparison.
    got.ncomp.assign(static_cast<std::size_t>(mmnvar), -1);
    got.excmp = got.endcmp = V(static_cast<std::size_t>(mmnvar), -1);
    got.exlst = got.endlst = V(8, -1);
    std::int32_t nvar = -1, maxn = -1, tex = -1, tnd = -1;
    rden4(u, model, versn, modid, mmnvar, "MMNVAR", nvar, std::span<FixedText<15>>(got.vnam), into(got.ncomp), maxn,
          into(got.excmp), into(got.endcmp), 8, "MMLIST", tex, into(got.exlst), tnd, into(got.endlst), echmod, e);
    // The arrays are cut from the room offered to the sizes the reader reported, for example from
    // 8 to 5 variables. Without this they could not equal the vectors that were written. If the
    // reader stops, these lines are not reached.
    for (V* v : {&got.ncomp, &got.excmp, &got.endcmp}) v->resize(static_cast<std::size_t>(nvar));
    got.vnam.resize(static_cast<std::size_t>(nvar));
    got.exlst.resize(static_cast<std::size_t>(tex));
    got.endlst.resize(static_cast<std::size_t>(tnd));
    maxncomp = maxn;
    clseq(u, "keep", e);
  }
  std::array<char, 8> model{};
  std::array<char, 60> modid{};
  std::int32_t versn = -1, maxncomp = -1;
  ErrorText e;
};

// The partial closure exercises the lists, and the whole one has counts of zero or full size and
// so empty lists. Each is written and read in both file forms, four passes in all.
TEST_F(EnvFile, ClosuresComeBackWhole) {
  Closure partial;
  partial.excmp = {2, 4, 1, 0, 1};
  partial.exlst = {3, 6};
  partial.endcmp = {4, 0, 0, 1, 0};
  partial.endlst = {1, 2, 4, 5};
  Closure whole;
  whole.excmp = {6, 0, 1, 1, 0};
  whole.endcmp = {0, 4, 0, 0, 1};
  for (const bool four_b : {false, true}) {
    for (const Closure* c : {&partial, &whole}) {
      // The echoed identity is searched for in each pass, so text left from the pass before would
      // hide a missing echo.
      cap.terminal.clear();
      kqbas1_variables::programenvfilewritetype = four_b ? "4b" : "ha";
      write_env("c.en4", *c);
      // The reader takes the form from the file, whatever the run would write.
      kqbas1_variables::programenvfilewritetype = four_b ? "ha" : "4b";
      Closure got;
      read_env("c.en4", got, 8, true, four_b);
      EXPECT_EQ(got.vnam, c->vnam);
      EXPECT_EQ(got.ncomp, c->ncomp);
      EXPECT_EQ(got.excmp, c->excmp);
      EXPECT_EQ(got.exlst, c->exlst);
      EXPECT_EQ(got.endcmp, c->endcmp);
      EXPECT_EQ(got.endlst, c->endlst);
      // The largest count is that of x, 6, and is found by the reader, not given by the test.
      EXPECT_EQ(maxncomp, 6);
      EXPECT_EQ(versn, 41000);
      // The model name fills 8 characters, so the six letters are followed by two blanks.
      EXPECT_EQ(std::string(model.data(), 8), "FENMOR  ");
      EXPECT_EQ(trim_right(std::string_view(modid.data(), 60)), "FENMOR model 26-DEC-2026");
      const std::string t = terminal();
      EXPECT_NE(t.find("  INFORMATION FROM THE OLD FILE IS AS FOLLOWS:\n \n  THE UNDERLYING MODEL IS 'FENMOR'.\n"
                       "   VERSION NUMBER IS 41000\n    IDENTIFIER IS 'FENMOR model 26-DEC-2026'\n"),
                std::string::npos)
          << t;
    }
  }
}

// Reads the headers one by one without rden4, so a wrong header name or long name is caught even
// if writer and reader agreed on it.
TEST_F(EnvFile, RecordsAndLongNames) {
  Closure c;
  c.excmp = {2, 4, 1, 0, 1};
  c.exlst = {3, 6};
  c.endcmp = {4, 0, 0, 1, 0};
  c.endlst = {1, 2, 4, 5};
  write_env("n.en4", c);
  const std::int32_t u = open_har("n.en4", "old");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"MODL", "Model name, version number and model identifier"},
      {"VARS", "Names of the variables"},
      {"VNCP", "Number of components of variables at header VARS"},
      {"OREX", "Exogenous components"},
      {"OREL", "LIST for Exogenous components"},
      {"ORND", "Endogenous components"},
      {"ORNL", "LIST for Endogenous components"},
  };
  for (const auto& [header, lname] : expected) {
    FixedText<70> got;
    V room(16);
    std::int32_t nr = 0, nc = 0;
    // These two headers hold text and the others integers, and each kind has its own reading call.
    if (header == "MODL" || header == "VARS") {
      // Elements of 60 characters have room for both headers: the identity strings are 60 long and
      // the variable names 15, as chl confirms.
      std::vector<FixedText<60>> s(8);
      std::int32_t ns = 0, chl = 0;
      getcvn(u, header, std::span<FixedText<60>>(s), 8, 1, ns, chl, text_out(got), e);
      EXPECT_EQ(chl, header == "MODL" ? 60 : 15);
    } else {
      getivn(u, header, room, 16, 1, nr, nc, text_out(got), e);
    }
    EXPECT_EQ(got.trimmed(), lname) << header;
  }
}

// Each file has one thing wrong, and the text expected names the check that must catch it. A
// status of -1 would mean that the reader returned instead of stopping.
TEST_F(EnvFile, RefusedFiles) {
  Closure c;
  c.excmp = {6, 0, 1, 1, 0};
  c.endcmp = {0, 4, 0, 0, 1};
  write_env("big.en4", c);
  Closure got;
  // More variables than room: refused by the variable reader before any closure record.
  EXPECT_NE(stop_status([&] { read_env("big.en4", got, 4); }), -1);
  EXPECT_NE(terminal().find("Parameter problem with 'MMNVAR'"), std::string::npos) << terminal();
  // No endogenous pair on the file.
  const std::int32_t u = new_har("short.en4");
  wmodel(u, "ha", "FENMOR", 1, "id", e);
  wrvars(u, "ha", '?', 5, 5, view(c.vnam), in(c.ncomp), e);
  // The exogenous pair is complete, with no list entries, so the reader gets past it and fails at
  // the first endogenous header.
  wrptr(u, "OREX", "ha", "Exogenous components", 5, 5, in(c.excmp), 0, 1, in({0}), e);
  clnwhf(u, "keep", e);
  EXPECT_NE(stop_status([&] { read_env("short.en4", got); }), -1);
  EXPECT_NE(terminal().find("There is no header 'ORND' on the file."), std::string::npos) << terminal();
  // A version that is not a number, and names that are not of 15 characters.
  const std::vector<FixedText<60>> modl{FixedText<60>("FENMOR"), FixedText<60>("4l"), FixedText<60>("id")};
  const std::vector<FixedText<12>> short_names(5, FixedText<12>("v"));
  struct Case {
    bool bad_version;
    std::string text;
  };
  for (const Case& c : {Case{true, "E-Problem getting model version number"}, Case{false, "E-NCRead/LLVC problem"}}) {
    const std::int32_t w = new_har("odd.en4");
    if (c.bad_version) {
      putcv(w, "MODL", TextArrayView(std::span<const FixedText<60>>(modl)), 3, 1, 3, 60, "m", e);
    } else {
      wmodel(w, "ha", "FENMOR", 1, "id", e);
      // The identity before it is good, so the reader reaches the names and meets a width of 12
      // where 15 is needed.
      putcv(w, "VARS", TextArrayView(std::span<const FixedText<12>>(short_names)), 5, 1, 5, 12, "n", e);
    }
    clnwhf(w, "keep", e);
    // The calls that build the file use the same e, so it is emptied to make sure the text
    // compared below comes from the read.
    e = "";
    EXPECT_NE(stop_status([&] { read_env("odd.en4", got); }), -1);
    EXPECT_EQ(e.trimmed(), c.text);
  }
}

// A Solution file: the model's variables with their statuses, the condensed and backsolved ones
// with their counts, and the exogenous pair over those.
struct SolutionFile {
  Names vcnm = names({"x", "s1", "y", "a", "z"});
  // One letter for each name in vcnm: x, a and z are 'c', y is 'b' and s1 is 'o'. The 'c' and 'b'
  // variables are the ones that must appear in vars, in the same order.
  std::string vcs0 = "cobcc";
  Names vars = names({"x", "y", "a", "z"});
  V vncp{6, 4, 1, 5};
  // Counts run parallel to vars, not vcnm. Only x is split (2 of 6), so orel holds its component
  // numbers 2 and 5, while a and z are wholly exogenous.
  V orex{2, 0, 1, 5};
  V orel{2, 5};
  bool identity = true;
};

// write_sl() builds a file from a SolutionFile and reopens it for reading, and read_sl() passes
// that unit to rdensl and keeps the results in members. Tests damage one field of a valid
// SolutionFile, or the file itself, between the two steps.
class SolutionClosure : public EnvFile {
 protected:
  std::int32_t write_sl(const SolutionFile& s) {
    const std::int32_t u = new_har("s.sl4");
    if (s.identity) wmodel(u, "ha", "FENMOR", 41000, "FENMOR model", e);
    wrvars(u, "ha", 'b', static_cast<std::int32_t>(s.vars.size()), static_cast<std::int32_t>(s.vars.size()),
           view(s.vars), in(s.vncp), e);
    putcv(u, "VCNM", view(s.vcnm), static_cast<std::int32_t>(s.vcnm.size()), 1, static_cast<std::int32_t>(s.vcnm.size()),
          15, "Names of all variables", e);
    std::vector<FixedText<1>> st;
    for (char ch : s.vcs0) st.emplace_back(std::string_view(&ch, 1));
    putcv(u, "VCS0", TextArrayView(std::span<const FixedText<1>>(st)), static_cast<std::int32_t>(st.size()), 1,
          static_cast<std::int32_t>(st.size()), 1, "Statuses", e);
    // No endogenous headers are written, so the reader has to work out that side from the sizes
    // and the exogenous pair.
    if (s.identity) {
      const V room = s.orel.empty() ? V{0} : s.orel;
      wrptr(u, "OREX", "ha", "Exogenous components", static_cast<std::int32_t>(s.orex.size()),
            static_cast<std::int32_t>(s.orex.size()), in(s.orex), static_cast<std::int32_t>(s.orel.size()),
            static_cast<std::int32_t>(room.size()), in(room), e);
    }
    return reopen(u, "s.sl4");
  }
  // Reads the closure of the file; mmcomp the largest count allowed.
  void read_sl(std::int32_t u, bool justnum = false, std::int32_t mmcomp = 12) {
    names_.assign(8, FixedText<15>());
    ncp = excmp = endcmp = V(8, -1);
    exlst = endlst = V(16, -1);
    // The work array is exactly as long as the mmcomp passed with it, so a smaller mmcomp also
    // means less room.
    V work(static_cast<std::size_t>(mmcomp));
    std::int32_t tex = -1, tnd = -1;
    rdensl(u, justnum, numc, 0, mmcomp, into(work), model, versn, modid, std::span<FixedText<15>>(names_), into(ncp),
           into(excmp), into(endcmp), 16, "MMLIST", tex, into(exlst), tnd, into(endlst), false, e);
    // In a count-only read the closure may not be on the file at all, and tex and tnd may still be
    // -1. Turned into a size, -1 would ask for an enormous vector.
    if (justnum) return;
    for (V* v : {&ncp, &excmp, &endcmp}) v->resize(static_cast<std::size_t>(numc));
    names_.resize(static_cast<std::size_t>(numc));
    exlst.resize(static_cast<std::size_t>(tex));
    endlst.resize(static_cast<std::size_t>(tnd));
  }
  std::int32_t numc = -1;
  Names names_;
  V ncp, excmp, endcmp, exlst, endlst;
};

// The reader drops y, which is 'b', and s1 is not among vars, so x, a and z remain. The endogenous
// side is the rest: x has 6 - 2 = 4 with numbers 1, 3, 4 and 6, and a and z have none.
TEST_F(SolutionClosure, CondensedVariablesWithTheComplement) {
  read_sl(write_sl(SolutionFile{}));
  EXPECT_EQ(numc, 3);
  EXPECT_EQ(names_, names({"x", "a", "z"}));
  EXPECT_EQ(ncp, (V{6, 1, 5}));
  EXPECT_EQ(excmp, (V{2, 1, 5}));
  EXPECT_EQ(exlst, (V{2, 5}));
  EXPECT_EQ(endcmp, (V{4, 0, 0}));
  EXPECT_EQ(endlst, (V{1, 3, 4, 6}));
  EXPECT_EQ(versn, 41000);
}

// One count changed in a valid file: the reader stops on the damaged file before the count sizes
// its name tables (2^31-1 names of 15 bytes would ask 32 GB).
TEST_F(SolutionClosure, ANameCountPastTheFileStopsAsADamagedFile) {
  for (const bool justnum : {true, false}) {
    SCOPED_TRACE(justnum);
    // The file is written and closed before its header is altered on disk, then opened again
    // inside the guarded call.
    clseq(write_sl(SolutionFile{}), "keep", e);
    ASSERT_TRUE(test_support::set_header_extent("s.sl4", "VARS", 0, 2147483647));
    e = "";
    EXPECT_EQ(stop_status([&] { read_sl(open_har("s.sl4", "old"), justnum); }), 1);
    EXPECT_EQ(e.trimmed(), "E-Damaged Solution file: VARS 2147483647");
  }
}

// Asking for the number alone must not need the identity or the exogenous headers. The answer is
// still 3, from the three 'c' letters.
TEST_F(SolutionClosure, CountOnlyReadsTheVariableTables) {
  SolutionFile s;
  s.identity = false;  // no model identity and no closure on the file
  read_sl(write_sl(s), true);
  EXPECT_EQ(numc, 3);
}

TEST_F(SolutionClosure, InconsistentFilesStop) {
  struct Case {
    std::string what;
    SolutionFile s;
    std::int32_t mmcomp;
    std::string text;
  };
  SolutionFile exo_b;
  // The second count belongs to y, which is 'b' and may have no exogenous component. The list
  // gains a 3 for it, so counts and list still agree and the status is the only conflict.
  exo_b.orex = {2, 1, 1, 5};
  exo_b.orel = {2, 5, 3};
  SolutionFile more_statuses;
  // Turning s1 into 'b' gives five 'c' and 'b' letters against the four names in vars.
  more_statuses.vcs0 = "cbbcc";
  more_statuses.orex = {2, 0, 0, 5};
  SolutionFile fewer_statuses;
  // With z marked 'o' there are three such letters against four names, the mismatch in the other
  // direction.
  fewer_statuses.vcs0 = "cobco";
  SolutionFile short_statuses;
  // Four letters for five names, so the last name has no status.
  short_statuses.vcs0 = "cobc";
  const std::vector<Case> cases = {
      {"backsolved variable with an exogenous component", exo_b, 12, "E-Expect EXCMPFile=0"},
      {"more condensed and backsolved variables than VARS", more_statuses, 12, "E-KCONDPLUSBS,NUMBVCFILE problem"},
      {"fewer condensed and backsolved variables than VARS", fewer_statuses, 12, "E-KCONDPLUSBS,NUMBVCFILE problem"},
      {"a status missing", short_statuses, 12, "E-VCS0 and VCNM sizes differ"},
      {"a variable larger than MMCOMP", SolutionFile{}, 5, "E-MMCOMP too small"},
  };
  for (const Case& c : cases) {
    // The text of the case before must not satisfy this one, since two of the cases expect the
    // same message.
    e = "";
    EXPECT_NE(stop_status([&] { read_sl(write_sl(c.s), false, c.mmcomp); }), -1) << c.what;
    EXPECT_EQ(e.trimmed(), c.text) << c.what;
  }
  // A file without the write-type header is a "4b" file.
  e = "";
  EXPECT_NE(stop_status([&] {
              const std::int32_t u = open_har("plain.sl4", "new");
              // The bare open adds no type header, and this one integer header is enough to make a
              // readable header array file without it.
              put_ints(u, "VNCP", {1});
              read_sl(reopen(u, "plain.sl4"));
            }),
            -1);
  EXPECT_EQ(e.trimmed(), "E-Can only read HA Solution file");
}

}  // namespace
