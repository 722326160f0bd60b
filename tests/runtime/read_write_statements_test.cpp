// The READ, WRITE and DISPLAY service: the run rule over kinds, passes and flags, the statement
// numbers it accepts, the echo lines, reads of a header that may be missing, a terminal read saved
// in the preliminary pass and read back in the first step, the long name of a header-array write,
// brought-forward calls, unallocated coefficients, GAMS writes and the repeat of terminal writes
// with updated values.
#include "runtime/statements/read_write_statements.hpp"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/run/xqdebg.hpp"
#include "cmf/run_records.hpp"
#include "har/har_files.hpp"
#include "har/header_meta.hpp"
#include "har/typed_headers.hpp"
#include "lu/solve_records.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/services/statement_memory.hpp"
#include "runtime/services/value_writer.hpp"
#include "runtime/sets/mapping_standins.hpp"
#include "runtime/statements/statements_standins.hpp"
#include "tests/runtime/statements_fixture.hpp"

namespace {

using namespace statements_test;

// Calls of the updated-values copy.
std::vector<std::int32_t> copied;
// Runs READ, WRITE and DISPLAY statements through xqdorwd, and repeated terminal writes through
// xqwuval, then judges them by the captured output, the coefficient values and the files left
// behind. Two hooks stand between the service and the updated values: this one notes which
// coefficients are copied, and serve_updated supplies the values to be written. Tests first add
// statements to the model's tables, then choose a pass with set_pass and call the service by
// statement number. Units written to must be closed before their files are read back.
void record_xqutca(std::int32_t csno, bool, std::span<const std::int32_t>, std::span<const std::int32_t>, bool,
                   std::int32_t, ErrorText&) {
  copied.push_back(csno);
}
std::vector<float> u_updated;
// Gives the same three values whatever coefficient is asked for, so it suits only coefficients
// with three elements. The view points into u_updated, which must not be resized while in use.
void serve_updated(std::int32_t, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp, ErrorText& errmes) {
  xqbas1::xqinitspv3(cvrp, errmes);
  xqbas1::xqinitdpv3(cvdp, errmes);
  cvrp.prvalues1 = FArrayView<float, 1>(u_updated.data(), {FBounds{1, 3}});
}

enum class Pass { prelim, post1, post2, post3, first, later };

// Adds to the statements model a clean service state, the two update hooks, a choice of pass and
// helpers for header array files. Each test starts in the first step with no debug switch set
// here; the state is global, so TearDown resets it as well.
class ReadWriteStatements : public StatementsModel {
 protected:
  void SetUp() override {
    StatementsModel::SetUp();
    read_write_statements_reset_for_tests();
    statements_standins_reset_for_tests();
    copied.clear();
    runtime_hooks::xqutca = &record_xqutca;
    u_updated = {11, 12, 13};
    runtime_hooks::xqutp = &serve_updated;
    xqrun1::wtmo = "row";
    xqdspi::dsppw = 80;
    xqdspi::dsppl = 60;
    set_pass(Pass::first);
  }
  void TearDown() override {
    read_write_statements_reset_for_tests();
    statements_standins_reset_for_tests();
    // These are the switches the tests turn on; one left on would change what statements do in
    // later tests.
    for (int k : {232, 234, 242}) xqdebg::debg[k] = 0;
    StatementsModel::TearDown();
  }

  // Sets each flag from the one value, so at most one pass is on at a time and nothing remains
  // from the pass before. Only "later" uses step 2. The flag fstpas is always turned on, so a test
  // of a later pass within a step must clear it afterwards.
  static void set_pass(Pass p) {
    vqinc1::prelim = p == Pass::prelim;
    psimmod1::postsimpass1 = p == Pass::post1;
    psimmod1::postsimpass2 = p == Pass::post2;
    psimmod1::postsimpass3 = p == Pass::post3;
    xqrun1::calc1 = p == Pass::first;
    xqrun1::ksinta = 1;
    xqrun1::ksint = 1;
    xqrun1::kstep = p == Pass::later ? 2 : 1;
    xqrun1::fstpas = true;
  }

  // A header array file holding header hd of coefficient cs with long name ln.
  void make_har(const std::string& name, std::int32_t cs, const std::string& hd, const std::string& ln) {
    const std::int32_t u = new_unit();
    bool ok = false;
    opflpn(u, name, "new", "header", ok, errmes);
    // A failed open ends the helper here, before anything is written.
    ASSERT_TRUE(ok);
    const std::array<std::int32_t, 15> none{};
    // Writes the values the coefficient holds at this moment, so tests make the file first and
    // overwrite the values afterwards.
    xqwcvva("cs", cs, false, "har", u, hd, ln, false, "", " ", false, 0, {}, 1, false, 0, {}, 1, false, 0, {}, 1, false,
            none, none, false, jqxqcom1::numss, errmes);
    close(u);
  }
  // Opens on a new unit and returns it open; closing it is up to the caller.
  std::int32_t open_har(const std::string& name, bool create) {
    const std::int32_t u = new_unit();
    bool ok = false;
    opflpn(u, name, create ? "new" : "old", "header", ok, errmes);
    EXPECT_TRUE(ok) << name;
    return u;
  }
  // Values and long name of header hd.
  std::pair<std::vector<float>, std::string> header_of(const std::string& name, const std::string& hd) {
    const std::int32_t u = open_har(name, false);
    // Room for ten values, which limits the headers this helper can read.
    std::vector<float> v(10, 0.0F);
    std::int32_t nr = 0, nc = 0;
    FixedText<70> lname;
    ErrorText e;
    getrvn(u, hd, v, 10, 1, nr, nc, std::span<char>(lname.data(), 70), e);
    close(u);
    // Cuts the buffer to the size found on the file, so a 3 by 2 header gives six values and no
    // trailing zeros.
    v.resize(static_cast<std::size_t>(std::max(nr * nc, 0)));
    return {v, lname.trim_str()};
  }
  // The line searched for is printed under debug switch 242, so this means something only while
  // that switch is on.
  bool acted() const { return cap.out.find("[Starting read/write/display") != std::string::npos; }
  bool said(std::string_view text) const { return cap.out.find(text) != std::string::npos; }
};

TEST_F(ReadWriteStatements, RunRule) {
  // Reads come from one header array file kept open on the read unit; writes and displays of an
  // unallocated coefficient are skipped after the rule lets them act (debug switch 234), so that
  // debug switch 242 shows exactly which statements act.
  make_har("data.har", D, "DHDR", "D from file");
  const std::int32_t hfile = add_file("data.har", "h");
  const std::int32_t tfile = add_file("out.txt", "t");
  const std::int32_t wfile = add_file("out.har", "h");
  // Opening the file here and naming it in lfnord makes it the current read file, so the reads
  // below use this unit.
  xqrun1::rdun = open_har("data.har", false);
  xqrun1::lfnord = hfile;
  xqdebg::debg[234] = 1;
  xqdebg::debg[242] = 1;

  const std::int32_t rd = add_read(D, hfile, "DHDR", {{REG, 0}});
  const std::int32_t rd_noinit = add_read(D, hfile, "DHDR", {{REG, 0}});
  // The read tables are indexed by read number, not by statement number; igtbn translates.
  jqxqcom1::rdinit(jqxqcom1::igtbn(rd_noinit)) = "n";
  const std::int32_t ds = add_display(Y, {{FOOD, 0}});
  const std::int32_t wr_term = add_write(Y, -1, "    ", {{FOOD, 0}});
  const std::int32_t wr_text = add_write(Y, tfile, "    ", {{FOOD, 0}});
  const std::int32_t wr_har = add_write(Y, wfile, "YHDR", {{FOOD, 0}});
  const std::int32_t wr_sets = add_write(0, wfile, "    ", {}, "S");
  jqxqcom1::csisallocated(Y) = false;

  // The defaults describe a plain run. The cases fill these in order, so {"y", true, false} sets
  // cpdoac and leaves cpfstpasdoneaccrun off; a new member in the middle would shift them.
  struct Flags {
    const char* doig = "y";
    bool cpdoac = false, cpfstpasdoneaccrun = false, cpdoap = false, cpskac = false, dowr = false;
  };
  // The cases vary one condition at a time. A text write in a later step, for example, is refused
  // in a plain run, acts when cpdoac is on, and is refused again once cpfstpasdoneaccrun is on as
  // well. With cpdoap on, the header write is held back in the first step unless cpskac is on,
  // while the text write goes ahead.
  struct Case {
    const char* what;
    std::int32_t ig;
    Pass pass;
    Flags flags;
    bool acts;
  } cases[] = {
      {"read, preliminary pass", rd, Pass::prelim, {}, true},
      {"read, preliminary pass, doig n", rd, Pass::prelim, {"n"}, false},
      {"read without rdinit, preliminary pass", rd_noinit, Pass::prelim, {}, false},
      {"read, post-sim pass 1", rd, Pass::post1, {}, false},
      {"read, post-sim pass 2", rd, Pass::post2, {}, true},
      {"read without rdinit, post-sim pass 3", rd_noinit, Pass::post3, {}, true},
      {"read, post-sim pass 3, doig n", rd, Pass::post3, {"n"}, false},
      {"read, first step", rd, Pass::first, {}, true},
      {"read without rdinit, first step", rd_noinit, Pass::first, {}, false},
      {"read, later step", rd, Pass::later, {}, false},
      {"display, preliminary pass", ds, Pass::prelim, {}, false},
      {"display, post-sim pass 1", ds, Pass::post1, {}, false},
      {"display, post-sim pass 2", ds, Pass::post2, {}, false},
      {"display, post-sim pass 3", ds, Pass::post3, {}, true},
      {"display, later step", ds, Pass::later, {}, true},
      {"display, doig n", ds, Pass::first, {"n"}, false},
      {"terminal write, preliminary pass", wr_term, Pass::prelim, {}, true},
      {"terminal write, post-sim pass 1", wr_term, Pass::post1, {}, false},
      {"terminal write, post-sim pass 2", wr_term, Pass::post2, {}, true},
      {"terminal write, later step", wr_term, Pass::later, {}, true},
      {"terminal write, doig n", wr_term, Pass::first, {"n"}, false},
      {"text write, preliminary pass", wr_text, Pass::prelim, {}, false},
      {"text write, post-sim pass 2", wr_text, Pass::post2, {}, false},
      {"text write, post-sim pass 3", wr_text, Pass::post3, {}, true},
      {"text write, first step", wr_text, Pass::first, {}, true},
      {"text write, later step", wr_text, Pass::later, {}, false},
      {"text write, later step of the accurate run", wr_text, Pass::later, {"y", true, false}, true},
      {"text write, later step, accurate run past its first pass", wr_text, Pass::later, {"y", true, true}, false},
      {"header write, first step, approximate run", wr_har, Pass::first, {"y", false, false, true}, false},
      {"header write, first step, approximate run, accurate skipped", wr_har, Pass::first, {"y", false, false, true, true},
       true},
      {"text write, first step, approximate run", wr_text, Pass::first, {"y", false, false, true}, true},
      {"all sets without dowr", wr_sets, Pass::first, {"n"}, false},
      {"all sets with dowr, later step", wr_sets, Pass::later, {"n", false, false, false, false, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_pass(c.pass);
    jqxqcom1::doig(c.ig) = c.flags.doig;
    cplog1::cpdoac = c.flags.cpdoac;
    cplog1a::cpfstpasdoneaccrun = c.flags.cpfstpasdoneaccrun;
    cplog1::cpdoap = c.flags.cpdoap;
    cplog7::cpskac = c.flags.cpskac;
    xqrun1::dowr = c.flags.dowr;
    // Names the statement's own file as the current output file, as lfnord does for the reads.
    xqrun1::lfnowr = c.ig == wr_har ? wfile : tfile;
    // acted() searches all captured output, so an earlier case must not leave its line there.
    cap.out.clear();
    // Here -1 means that the call returned without stopping the run; otherwise stops gives the
    // status.
    EXPECT_EQ(stops([&] { xqdorwd(c.ig, errmes); }), -1) << cap.out;
    EXPECT_EQ(acted(), c.acts) << cap.out;
    // The statements are shared between cases. The last case of wr_term sets "n", and wr_term is
    // used again in the update-pass check at the end of the test.
    jqxqcom1::doig(c.ig) = "y";
  }
  // A write of updated values acts exactly when an UPDATE changes the coefficient, in any pass.
  const std::int32_t wr_u = add_write(U, -1, "    ", {{COMM, 0}});
  const std::int32_t wr_d = add_write(D, -1, "    ", {{REG, 0}});
  // Unallocated, so with switch 234 these two are skipped after the rule has decided, like the
  // writes above.
  jqxqcom1::csisallocated(U) = jqxqcom1::csisallocated(D) = false;
  for (Pass p : {Pass::prelim, Pass::post1, Pass::later}) {
    set_pass(p);
    for (std::int32_t ig : {wr_u, wr_d}) {
      cap.out.clear();
      // A negative number asks for the same write with updated values.
      xqdorwd(-ig, errmes);
      EXPECT_EQ(acted(), ig == wr_u) << ig;
    }
  }
  // An ordinary write while the update pass runs is an internal error.
  vqinc1b::updmod = true;
  EXPECT_EQ(stops([&] { xqdorwd(wr_term, errmes); }), 4);
  EXPECT_EQ(errmes.trimmed(), "E-UPDMOD should be false here");
}

TEST_F(ReadWriteStatements, StatementNumbers) {
  const std::int32_t rd = add_read(D, -1, "    ", {{REG, 0}});
  add_write(D, -1, "    ", {{REG, 0}});
  const std::int32_t numig = jqxqcom1::numig;
  // Numbers up to numig are plain statements, the next numig are their brought-forward forms, and
  // negative ones ask for updated values. With numig 2 the three refused here are 0, 5 and -3.
  for (std::int32_t ig : {0, 2 * numig + 1, -numig - 1}) {
    SCOPED_TRACE(ig);
    EXPECT_EQ(stops([&] { xqdorwd(ig, errmes); }), 4);
    EXPECT_EQ(errmes.trimmed(), "E-Unexpected IGNOPassedIn");
  }
  // The number is in range, but only a write has a form with updated values, so a read is refused.
  EXPECT_EQ(stops([&] { xqdorwd(-rd, errmes); }), 4);
  EXPECT_EQ(errmes.trimmed(), "E-Expect write when IGNOPassedIn < 0");
  // A write of updated values of anything but a plain coefficient write is refused in ERRMES.
  const std::int32_t wr_var = add_write(V, -1, "    ", {{COMM, 0}}, " ", true);
  const std::int32_t wr_set = add_write(-REG, -1, "    ", {}, "s");
  for (std::int32_t ig : {wr_var, wr_set}) {
    // Cleared so that the message from the previous statement cannot satisfy the check. This
    // refusal is reported in errmes and does not stop the run.
    errmes = "";
    EXPECT_EQ(stops([&] { xqdorwd(-ig, errmes); }), -1);
    EXPECT_EQ(errmes.trimmed(), "E-Should just write coeff if WriteUpdatedValues is true");
  }
}

TEST_F(ReadWriteStatements, EchoLines) {
  vqinc1::echo1 = true;
  make_har("data.har", D, "DHDR", "D from file");
  const std::int32_t hfile = add_file("data.har", "h");
  xqrun1::rdun = open_har("data.har", false);
  xqrun1::lfnord = hfile;
  xqdebg::debg[234] = 1;
  // The echo comes before the skip of an unallocated coefficient, so these lines can be checked
  // without any values being written.
  jqxqcom1::csisallocated(X) = jqxqcom1::csisallocated(Y) = false;
  struct Case {
    std::int32_t ig;
    // In an argument a negative first number picks one element of the set named second: {-2, REG}
    // is the second element of REG, "south". In add_display a negative statement subject is a
    // variable, here V.
    const char* line;
  } cases[] = {
      {add_read(D, hfile, "DHDR", {{REG, 0}}), "Reading D(REG)"},
      {add_display(Y, {{FOOD, 0}}), "Displaying Y(FOOD)"},
      {add_write(X, -1, "    ", {{COMM, 0}, {-2, REG}}), "Writing X(COMM,\"south\")"},
      {add_display(-V, {{FOOD, 0}}), "Displaying v(FOOD)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    cap.terminal.clear();
    xqdorwd(c.ig, errmes);
    // Must hold before front() is called below, since that is undefined on an empty list.
    ASSERT_FALSE(cap.terminal.empty());
    EXPECT_EQ(cap.terminal.front(), cat_text(" ", c.line));
  }
  // One set to the terminal: the echo, then its heading and elements.
  const std::int32_t g = add_write(-REG, -1, "    ", {}, "s");
  cap.out.clear();
  xqdorwd(g, errmes);
  EXPECT_TRUE(said("Writing elements of set \"REG\"")) << cap.out;
  EXPECT_TRUE(said("! Elements of the set 'REG")) << cap.out;
  EXPECT_TRUE(said("north")) << cap.out;
}

TEST_F(ReadWriteStatements, ReadOnlyIfTheHeaderExists) {
  vqinc1::echo1 = true;
  make_har("data.har", D, "DHDR", "D from file");
  const std::int32_t hfile = add_file("data.har", "h");
  xqrun1::rdun = new_unit();
  const std::int32_t present = add_read(D, hfile, "DHDR", {{REG, 0}}, "y");
  const std::int32_t missing = add_read(D, hfile, "NONE", {{REG, 0}}, "y");
  // Overwritten after the file was made, so that 4 and 5 can only come from the file and -1 shows
  // that nothing was read.
  reals[D - 1] = {-1, -1};
  // The missing header goes first, so the file has to be opened by a read that finds nothing.
  xqdorwd(missing, errmes);
  EXPECT_TRUE(said("  [Header \"NONE\" does not exist so nothing read.]")) << cap.out;
  EXPECT_EQ(reals[D - 1], (std::vector<float>{-1, -1}));
  // The file was opened on the read unit once, and stays open for the next read.
  EXPECT_EQ(xqrun1::lfnord, hfile);
  xqdorwd(present, errmes);
  EXPECT_EQ(reals[D - 1], (std::vector<float>{4, 5}));
}

TEST_F(ReadWriteStatements, LaterPassOfAStepOnlyCopiesUpdatedValues) {
  vqinc1::echo1 = true;
  // This file is never created: a read that tried to open it would be noticed.
  const std::int32_t hfile = add_file("absent.har", "h");
  const std::int32_t rd_u = add_read(U, hfile, "UHDR", {{COMM, 0}});
  const std::int32_t rd_d = add_read(D, hfile, "DHDR", {{REG, 0}});
  // Marks a later pass within the step. Only U is changed by an UPDATE, so only U is copied, while
  // both reads are still echoed.
  xqrun1::fstpas = false;
  for (std::int32_t ig : {rd_u, rd_d}) xqdorwd(ig, errmes);
  EXPECT_EQ(copied, (std::vector<std::int32_t>{U}));
  EXPECT_TRUE(said("Reading \"U\"")) << cap.out;
  EXPECT_TRUE(said("Reading \"D\"")) << cap.out;
  EXPECT_EQ(xqrun1::lfnord, 0);  // no file was opened
}

TEST_F(ReadWriteStatements, TerminalReadSavedAndReadBack) {
  // Read number 3 comes from the terminal.
  add_read(D, -1, "    ", {{REG, 0}});
  add_read(D, -1, "    ", {{REG, 0}});
  const std::int32_t g = add_read(D, -1, "    ", {{REG, 0}});
  // The read number becomes the header name "0003" in the save file, so the two reads before it
  // are needed to make it 3.
  ASSERT_EQ(jqxqcom1::igtbn(g), 3);
  // The save file has to be open before the preliminary pass, which writes the answers to it, and
  // stays open for the first step, which reads them.
  vqinc1::rdtun = open_har("terminal.har", true);
  set_pass(Pass::prelim);
  reals[D - 1] = {0, 0};
  cap.input.push_back("4.5 6.5");
  EXPECT_EQ(stops([&] { xqdorwd(g, errmes); }), -1) << cap.out;
  EXPECT_EQ(reals[D - 1], (std::vector<float>{4.5F, 6.5F}));
  // Tells the service that the preliminary pass has been done, so the saved answers exist.
  vqinc1::didpre = true;
  // Step 1 reads the values back from the save file without asking.
  set_pass(Pass::first);
  // Zeroed so that the values checked below must have been read again.
  reals[D - 1] = {0, 0};
  EXPECT_EQ(stops([&] { xqdorwd(g, errmes); }), -1) << cap.out;
  EXPECT_EQ(reals[D - 1], (std::vector<float>{4.5F, 6.5F}));
  EXPECT_TRUE(cap.input.empty());
  // Closed first, because header_of opens the file again on a unit of its own.
  close(vqinc1::rdtun);
  const auto saved = header_of("terminal.har", "0003");
  EXPECT_EQ(saved.first, (std::vector<float>{4.5F, 6.5F}));
  EXPECT_EQ(saved.second, "Read number 0003 from terminal");
}

TEST_F(ReadWriteStatements, LongNameOfAHeaderArrayWrite) {
  make_har("data.har", X, "XHDR", "X as read");
  const std::int32_t in = add_file("data.har", "h");
  const std::int32_t out = add_file("out.har", "h");
  // The output file exists, written at its end.
  close(open_har("out.har", true));
  xqrun1::wrun = new_unit();
  // The read records the long name found with X; the write of "XRD " has none of its own and takes
  // this one.
  const std::int32_t rd = add_read(X, in, "XHDR", {{COMM, 0}, {REG, 0}}, "n", "X as read");
  (void)rd;
  // The cases show the order of choice. A long name given with the write wins, and the special
  // text "% Blank long name %" gives an empty one. Without either, the name recorded by a read is
  // used, and failing that the coefficient's or variable's own name, as for D and v.
  struct Case {
    const char* header;
    std::int32_t cs;
    bool var;
    const char* mrv;
    const char* expected;
  } cases[] = {
      {"XRD ", X, false, "", "X as read"},
      {"XBLK", X, false, " % Blank long name %", ""},
      {"XMRV", X, false, "From the model", "From the model"},
      {"DNAM", D, false, "", "D"},
      {"VNAM", V, true, "", "v"},
  };
  std::vector<std::int32_t> writes;
  for (const Case& c : cases)
    writes.push_back(add_write(c.cs, out, c.header, c.cs == D ? std::vector<Arg>{{REG, 0}}
                                                                : c.var ? std::vector<Arg>{{COMM, 0}}
                                                                        : std::vector<Arg>{{COMM, 0}, {REG, 0}},
                               " ", c.var, c.mrv));
  for (std::int32_t g : writes) EXPECT_EQ(stops([&] { xqdorwd(g, errmes); }), -1) << cap.out;
  close(xqrun1::wrun);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    EXPECT_EQ(header_of("out.har", trim_right(c.header).data()).second, c.expected);
  }
}

TEST_F(ReadWriteStatements, BroughtForwardAndUnallocated) {
  // In this mode writes may be brought forward, and igdone records which statements are finished.
  xqbas1::datamaniplowmem = 1;
  const std::int32_t g = add_write(D, -1, "    ", {{REG, 0}});
  const std::int32_t numig = jqxqcom1::numig;
  // Brought forward: written, but not released after.
  xqdorwd(g + numig, errmes);
  EXPECT_FALSE(jqxqcom1::igdone(g));
  // The ordinary call is the one that marks the statement as done.
  xqdorwd(g, errmes);
  EXPECT_TRUE(jqxqcom1::igdone(g));
  // Unallocated: quiet once done in the low-memory mode, else a message and the stop.
  jqxqcom1::csisallocated(D) = false;
  cap.out.clear();
  EXPECT_EQ(stops([&] { xqdorwd(g, errmes); }), -1);
  EXPECT_EQ(cap.out, "");
  // With the mark removed, the same missing coefficient counts as a write that was never brought
  // forward, and the run stops.
  jqxqcom1::igdone(g) = false;
  EXPECT_EQ(stops([&] { xqdorwd(g, errmes); }), 4);
  EXPECT_EQ(errmes.trimmed(), "E-Expect this to have been done (brought forward)");
  EXPECT_TRUE(said("XQDORWD. DataManipLowMem. Write/display of \"D\" should have been brought forward.")) << cap.out;
  // Outside the low-memory mode igdone is not enough to explain the missing coefficient, and the
  // message is the general one.
  xqbas1::datamaniplowmem = 0;
  EXPECT_EQ(stops([&] { xqdorwd(g, errmes); }), 4);
  EXPECT_EQ(errmes.trimmed(), "E-Coefficient to be written/displayed is not allocated");
  // Switch 234 turns the stop into a silent skip, which other tests use to check the run rule and
  // the echo.
  xqdebg::debg[234] = 1;
  cap.out.clear();
  EXPECT_EQ(stops([&] { xqdorwd(g, errmes); }), -1);
  EXPECT_EQ(cap.out, "");
}

TEST_F(ReadWriteStatements, GamsWrites) {
  const std::int32_t gfile = add_file("out.gms", "g");
  make_file("out.gms", "");
  xqrun1::wrun = new_unit();
  const std::int32_t wx = add_write(X, gfile, "    ", {{COMM, 0}, {REG, 0}}, " ", false, "X values");
  const std::int32_t wd = add_write(D, gfile, "    ", {{REG, 0}});
  const std::int32_t wxi = add_write(XI, gfile, "    ", {{COMM, 0}});
  // All three go to one open file, so X has already written COMM and REG when D and XI need them.
  for (std::int32_t g : {wx, wd, wxi}) EXPECT_EQ(stops([&] { xqdorwd(g, errmes); }), -1) << cap.out;
  EXPECT_TRUE(said(" [Writing integer coefficient \"XI\" as reals.]"));
  close(xqrun1::wrun);
  const std::vector<std::string> lines = lines_of("out.gms");
  // Counts lines that contain the text, not occurrences within a line.
  auto count = [&](std::string_view text) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  // Each set once, before the first block that uses it.
  EXPECT_EQ(count("SET COMM"), 1);
  EXPECT_EQ(count("SET REG"), 1);
  EXPECT_EQ(count("PARAMETER X(COMM,REG) X values /"), 1);
  // D was given no long name, so its own name appears in that place.
  EXPECT_EQ(count("PARAMETER D(REG) D /"), 1);
  // The value 23 is written with a leading zero mantissa, as 0.23 times ten squared; the integer
  // -5 of XI has the same form in the line after.
  EXPECT_EQ(count("\"wheat\".\"south\"   0.230000000000E+02"), 1);
  EXPECT_EQ(count("\"mfg\"  -0.500000000000E+01"), 1);
  // A part of the coefficient cannot be written as a GAMS block.
  for (const std::vector<Arg>& args : {std::vector<Arg>{{FOOD, 0}, {REG, 0}}, std::vector<Arg>{{COMM, 0}, {-1, REG}}}) {
    const std::int32_t g = add_write(X, gfile, "    ", args);
    // This stop has status 1, unlike the status 4 of the dispatcher's internal checks.
    EXPECT_EQ(stops([&] { xqdorwd(g, errmes); }), 1);
    EXPECT_EQ(errmes.trimmed(), "E-GAMS write of X must be over its own sets");
  }
}

TEST_F(ReadWriteStatements, TerminalWritesRepeatedWithUpdatedValues) {
  // Five writes of which one qualifies: D has no UPDATE, V is a variable, REG is a set, and the
  // last write of U goes to a file.
  add_write(U, -1, "    ", {{COMM, 0}});
  add_write(D, -1, "    ", {{REG, 0}});
  add_write(V, -1, "    ", {{COMM, 0}}, " ", true);
  add_write(-REG, -1, "    ", {}, "s");
  add_write(U, add_file("out.txt", "t"), "    ", {{COMM, 0}});
  // With false as the first argument nothing is repeated.
  xqwuval(false, 0, errmes);
  EXPECT_EQ(cap.out, "");
  set_pass(Pass::later);
  xqwuval(true, 0, errmes);
  EXPECT_EQ(errmes.trimmed(), "");
  // Only U's terminal write acts, with its updated values.
  EXPECT_NE(cap.out.find("11"), std::string::npos) << cap.out;
  EXPECT_NE(cap.out.find("13"), std::string::npos) << cap.out;
  // "north" is an element of REG, so its absence shows that neither D nor the set was written.
  EXPECT_EQ(cap.out.find("north"), std::string::npos) << cap.out;
}

}  // namespace

namespace {

// The test model's statement program run pass by pass, as the formula groups call it.
class StatementProgram : public ReadWriteStatements {
 protected:
  // Makes the input files, empty output files and units first, then adds the statements. They run
  // in the order they are added, so this order is the program.
  void SetUp() override {
    ReadWriteStatements::SetUp();
    // Saves the values of D as they stand, before the test sets them to zero.
    make_har("base.har", D, "DHDR", "D from base");
    std::ofstream("extra.txt") << "2 real ;\n7.5 8.5\n";
    // One element name of REG for each element of COMM: the second, the first and the second
    // again, which gives the map 2, 1, 2.
    std::ofstream("map.txt") << "3 strings length 12 ;\nsouth\nnorth\nsouth\n";
    close(open_har("out.har", true));
    make_file("out.txt", "");
    base = add_file("base.har", "h");
    extra = add_file("extra.txt", "t");
    mapfile = add_file("map.txt", "t");
    outhar = add_file("out.har", "h");
    outtxt = add_file("out.txt", "t");
    xqrun1::rdun = new_unit();
    xqrun1::wrun = new_unit();
    xqrun1::dspun = open_text("display.txt");
    vqinc1::rdtun = open_har("terminal.har", true);
    // Reads: from a header, only if a header exists, from a text file, from the terminal, a mapping.
    add_read(D, base, "DHDR", {{REG, 0}});
    // The base file has only the header DHDR, so this read always finds its header missing and
    // prints the message the test looks for.
    add_read(X, base, "NOX ", {{COMM, 0}, {REG, 0}}, "y");
    add_read(N, extra, "    ", {{NUM, 0}});
    add_read(U, -1, "    ", {{COMM, 0}});
    const std::int32_t rmap = add_read(MAP, mapfile, "    ", {{COMM, 0}});
    // Read type "e" goes with a file that holds element names instead of numbers.
    jqxqcom1::rdtp(jqxqcom1::igtbn(rmap)) = "e";
    // A display, then writes: a coefficient, a variable, one set, all sets, a mapping, a TABLE over
    // unlike sets, a fixed element, and the terminal.
    add_display(Y, {{FOOD, 0}});
    add_write(X, outhar, "XOUT", {{COMM, 0}, {REG, 0}});
    add_write(V, outhar, "VOUT", {{COMM, 0}}, " ", true);
    add_write(-REG, outtxt, "    ", {}, "s");
    add_write(0, outhar, "    ", {}, "S");
    const std::int32_t wmap = add_write(MAP, outtxt, "    ", {{COMM, 0}});
    jqxqcom1::wrmaptp(jqxqcom1::igtbn(wmap)) = "c";
    add_table("S", outtxt, {Y, U}, {{FOOD, 0}});
    add_write(X, outtxt, "    ", {{COMM, 0}, {-2, REG}});
    add_write(D, -1, "    ", {{REG, 0}});
  }
  // Calls each statement in every pass and leaves it to the run rule to skip those that do not
  // belong. The first stop ends the pass, so later statements do not run on a half-finished state.
  void run_pass() {
    for (std::int32_t ig = 1; ig <= jqxqcom1::numig; ++ig) {
      SCOPED_TRACE(ig);
      ASSERT_EQ(stops([&] { xqdorwd(ig, errmes); }), -1) << errmes.trimmed() << "\n" << cap.out;
    }
  }
  std::int32_t base = 0, extra = 0, mapfile = 0, outhar = 0, outtxt = 0;
};

TEST_F(StatementProgram, EveryStatementRunsInItsPasses) {
  vqinc1::echo1 = true;
  // Everything the preliminary pass should read is zeroed first, so the values checked after it
  // must come from the files and the terminal.
  reals[D - 1] = {0, 0};
  reals[U - 1] = {0, 0, 0};
  map_values = {0, 0, 0};
  // The preliminary pass reads, and asks the terminal for U.
  set_pass(Pass::prelim);
  // One line answers the only terminal read of the program, the one for U.
  cap.input.push_back("1 2 3");
  run_pass();
  EXPECT_EQ(reals[D - 1], (std::vector<float>{4, 5}));
  EXPECT_EQ(reals[N - 1], (std::vector<float>{7.5F, 8.5F}));
  EXPECT_EQ(reals[U - 1], (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(map_values, (std::vector<std::int32_t>{2, 1, 2}));
  EXPECT_TRUE(said("  [Header \"NOX\" does not exist so nothing read.]"));
  vqinc1::didpre = true;
  // The first step reads again (U from the saved answers) and writes everything.
  set_pass(Pass::first);
  // The write of all sets needs this switch; without it that statement is skipped in the first
  // step.
  xqrun1::dowr = true;
  // Only U is zeroed again, since no input is queued and its values must come back from the save
  // file.
  reals[U - 1] = {0, 0, 0};
  cap.out.clear();
  run_pass();
  EXPECT_TRUE(cap.input.empty());
  EXPECT_EQ(reals[U - 1], (std::vector<float>{1, 2, 3}));
  for (const char* line : {"Displaying Y(FOOD)", "Writing X(COMM,REG)", "Writing v(COMM)", "Writing elements of set \"REG\"",
                           "Writing elements of all sets", "Write(TABLE) beginning \"Y(FOOD)\"",
                           "Writing X(COMM,\"south\")", "Writing D(REG)"})
    EXPECT_TRUE(said(line)) << line << "\n" << cap.out;
  // A later step writes only to the terminal.
  set_pass(Pass::later);
  cap.out.clear();
  run_pass();
  // In step 2 the file writes are skipped and the terminal write of D is repeated.
  EXPECT_FALSE(said("Writing X(COMM,REG)"));
  EXPECT_TRUE(said("Writing D(REG)"));
  ErrorText e;
  // The units are closed before the files are read back below.
  clseq(xqrun1::wrun, "keep", e);
  clseq(xqrun1::dspun, "keep", e);
  close(vqinc1::rdtun);
  EXPECT_EQ(header_of("out.har", "XOUT").first, (std::vector<float>{11, 12, 13, 21, 22, 23}));
  EXPECT_EQ(header_of("out.har", "VOUT").first, (std::vector<float>{0.25F, 0.5F, 0.75F}));
  const std::int32_t u = open_har("out.har", false);
  EXPECT_EQ(har_files::headers_on_file(u).size(), 2U + 3U);  // XOUT, VOUT and the sets with names
  close(u);
  const std::string text = file_bytes("out.txt");
  // The row for wheat pairs Y's 1.5 with 3, the third answer given at the terminal for U, so it
  // also shows that U was read back before the writes.
  for (const char* piece : {"! Elements of the set 'REG", "north", "! Table with 2 columns of values",
                            "     wheat ,    1.5000000,    3.0000000,", "21.000000       22.000000       23.000000",
                            "south          ! mfg maps to south"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
  EXPECT_NE(file_bytes("display.txt").find("Y"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(ReadWriteStatements, SpreadsheetReadRecordsItsLineLength) {
  // A spreadsheet-form array: its orientation letter and the values a line of a copy needs (the
  // widest argument plus room for a label column), which the run-file set-up turns into flrls.
  std::ofstream("sheet.txt") << "3 2 real spreadsheet ;\n11,21\n12,22\n13,23\n";
  // The same numbers as in the spreadsheet file, one line per element of COMM, so both reads must
  // give the same array.
  std::ofstream("rows.txt") << "3 2 real row_order ;\n11 21\n12 22\n13 23\n";
  const std::int32_t sheet = add_file("sheet.txt", "t");
  const std::int32_t rows = add_file("rows.txt", "t");
  xqrun1::rdun = new_unit();
  const std::int32_t g1 = add_read(X, sheet, "    ", {{COMM, 0}, {REG, 0}});
  const std::int32_t g2 = add_read(X, rows, "    ", {{COMM, 0}, {REG, 0}});
  reals[X - 1].assign(6, 0.0F);
  xqdorwd(g1, errmes);
  EXPECT_EQ(reals[X - 1], (std::vector<float>{11, 12, 13, 21, 22, 23}));
  EXPECT_EQ(jqxqcom1::rdtxor(jqxqcom1::igtbn(g1)), "s");
  // The larger of the extents 3 and 2, plus 4, gives 7.
  EXPECT_EQ(jqxqcom1::rddrls(jqxqcom1::igtbn(g1)), 3 + 4);
  xqdorwd(g2, errmes);
  EXPECT_EQ(jqxqcom1::rdtxor(jqxqcom1::igtbn(g2)), "r");
  // A row-order array records no line length, so the entry stays 0.
  EXPECT_EQ(jqxqcom1::rddrls(jqxqcom1::igtbn(g2)), 0);
}

TEST_F(ReadWriteStatements, TableWritesToTextFiles) {
  make_file("out.txt", "");
  const std::int32_t f = add_file("out.txt", "t");
  xqrun1::wrun = new_unit();
  // U ranges over COMM but is listed over FOOD, so the row for rice must pick up U's value for
  // rice, 2, beside Y's 0.5.
  const std::int32_t g = add_table("S", f, {Y, U}, {{FOOD, 0}});
  // With debug switch 232 the first entry is written as a commented column-order array instead.
  const std::int32_t g232 = add_table("S", f, {X}, {{FOOD, 0}, {-1, REG}});
  xqdorwd(g, errmes);
  // Turned on between the two calls, so that the first table still has the usual form.
  xqdebg::debg[232] = 1;
  xqdorwd(g232, errmes);
  close(xqrun1::wrun);
  const std::string text = file_bytes("out.txt");
  // The last two pieces come from the second statement: a 2 by 1 array, with X for rice and
  // "north", which is 12.
  for (const char* piece : {"! Table has 2 rows which range over FOOD", "     rice ,   0.50000000,    2.0000000,",
                            " 2  1  real col_order coefficient X ;", "    12.000000    !    (\"rice\",\"north\")"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
  // A TABLE write to the terminal goes to the terminal, not to the file last opened for writing.
  xqdebg::debg[232] = 0;
  const std::int32_t term = add_table("N", -1, {D}, {{REG, 0}});
  cap.out.clear();
  xqdorwd(term, errmes);
  EXPECT_TRUE(said("         4.0000000,")) << cap.out;
  // The file must be byte for byte as before.
  EXPECT_EQ(file_bytes("out.txt"), text);
}

TEST_F(ReadWriteStatements, StopsOfTheDispatcher) {
  make_file("out.txt", "");
  make_file("out.gms", "");
  const std::int32_t tfile = add_file("out.txt", "t");
  const std::int32_t gfile = add_file("out.gms", "g");
  xqrun1::wrun = new_unit();
  // Lets the write of all sets past the run rule, so that it reaches the check of its file type.
  xqrun1::dowr = true;
  struct Case {
    const char* what;
    std::int32_t ig;
    const char* message;
  } cases[] = {
      {"a read of no coefficient", add_read(0, -1, "    ", {}), "E-Expect CSNO positive for read"},
      {"a statement of another kind", add_statement("fm", 1), "E-Unexpected ACTP: fm"},
      {"all sets to a text file", add_write(0, tfile, "    ", {}, "S"), "E-Expect write of all sets to go to HA file"},
      {"a GAMS write of no coefficient", add_write(0, gfile, "    ", {}), "E-Expect CSNO>0 for write to GAMS file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared so that each message checked belongs to its own case.
    errmes = "";
    EXPECT_EQ(stops([&] { xqdorwd(c.ig, errmes); }), 4) << cap.out;
    EXPECT_EQ(errmes.trimmed(), c.message);
  }
}

TEST_F(ReadWriteStatements, OneSetToAHeaderArrayFile) {
  close(open_har("sets.har", true));
  const std::int32_t f = add_file("sets.har", "h");
  xqrun1::wrun = new_unit();
  const std::int32_t plain = add_write(-REG, f, "SREG", {}, "s");
  // A long name given with the write replaces the default, which for REG is made of the set's name
  // and its label.
  const std::int32_t named = add_write(-COMM, f, "SCOM", {}, "s", false, "Goods of the model");
  xqdorwd(plain, errmes);
  xqdorwd(named, errmes);
  // Closed so that the file can be opened again for reading on another unit.
  close(xqrun1::wrun);
  const std::int32_t u = open_har("sets.har", false);
  for (const auto& [hd, expected] : {std::pair<const char*, const char*>{"SREG", "Set REG Set label of REG"},
                                     {"SCOM", "Goods of the model"}}) {
    kqbas1_procedures::tphabasicinfo basic;
    // Only the basic information is asked for; the null last argument leaves out the rest.
    kq_header_interface::translate_header_info(u, m_str::str(hd), std::nullopt, &basic, nullptr);
    EXPECT_EQ(basic.longname.trimmed(), expected) << hd;
  }
  close(u);
}

}  // namespace
