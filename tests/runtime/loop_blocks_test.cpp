// LOOP blocks on generated auxiliary statement files, split as at start-up and
// run in the main program's order: the records each body statement reads, the
// echo switch, the progress lines, CYCLE and BREAK, loops that do not run (flat
// and nested) and files out of step.
#include "runtime/statements/loop_blocks.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/files/kq_units.hpp"
#include "base/fio/fio.hpp"
#include "base/numbers/kq_ieee.hpp"
#include "base/platform/platform.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "runtime/services/services_standins.hpp"
#include "tables/axs_splitting.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc3.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

// Builds small statement programs as files of binary records and runs them through xqloop in the
// order the main program would use. One tree of Items serves for everything: it gives the bytes of
// the file and the LOOP tables, and run and block walk it to read the records. prepare has to come
// before pass, because it splits the file, opens it and fills the tables. xqloop moves unit
// between the whole file and the copies made for the loops, and the trace shows which record each
// statement then got.
std::string le32(std::int32_t v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}
// A sequential unformatted record carries its length before and after the payload. A plain
// statement has 4 + 2 + 4 = 10 bytes of payload and so takes 18 bytes in the file, and a LOOP
// record with its letter takes 19.
std::string rec(const std::string& payload) {
  const auto n = static_cast<std::int32_t>(payload.size());
  std::string r = le32(n);
  r.append(payload).append(le32(n));
  return r;
}
// A record of statement ig: prefix, kind, number and, for a LOOP, its letter.
std::string record_of(const char* kind, std::int32_t ig, const char* letter) {
  // Four bytes of prefix and two of kind put the statement number at offset 6, where run picks it
  // up.
  std::string p = "abcd";
  p.append(kind).append(le32(ig)).append(letter);
  return rec(p);
}
std::string marker(std::int32_t ig, char be) { return record_of("lp", ig, be == 'b' ? "b" : "e"); }
std::string statement_record(std::int32_t ig) { return record_of("sf", ig, ""); }

// A statement program: plain statements read one record each; a LOOP holds a
// body. A CYCLE or BREAK point of a body acts in the iteration given.
struct Item {
  enum Kind { statement, loop, cycle, brk } kind = statement;
  std::int32_t ig = 0;   // the statement, or the LOOP's begin statement
  std::int32_t end = 0;  // the LOOP's end statement
  std::int32_t set = 0;  // the LOOP's set
  std::int32_t at = 0;   // iteration of a CYCLE or BREAK
  std::vector<Item> body;
};
Item st(std::int32_t ig) {
  Item i;
  i.ig = ig;
  return i;
}
// A point has no statement number and no record in the file. It exists only for run, which acts on
// it.
Item point(Item::Kind kind, std::int32_t k) {
  Item i;
  i.kind = kind;
  i.at = k;
  return i;
}
Item cycle_at(std::int32_t k) { return point(Item::cycle, k); }
Item break_at(std::int32_t k) { return point(Item::brk, k); }
Item loop(std::int32_t b, std::int32_t e, std::int32_t set, std::vector<Item> body) {
  Item i;
  i.kind = Item::loop;
  i.ig = b;
  i.end = e;
  i.set = set;
  i.body = std::move(body);
  return i;
}

class LoopBlocks : public tables_test::TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    // The temporary directory has to exist and be known before prepare splits a file.
    std::filesystem::create_directory(dir.file("temp"));
    kqbas1_variables::envvaluetempasstring = dir.file("temp");
    kqbas1_variables::envvaluetempknown = true;
    nd_random_number::seed_random();
    std::int32_t u = 0;
    ErrorText e;
    kquni2("begin", u, std::string_view(), e);
    kqunit("new", axs, e);
    xqbas1::isxqprog = 1;
    // Sets ONE = {only}, THREE = {a, b, c}, TWO = {x, y}.
    jqxqcom1::allst("p", 3, e);
    vqinc3::allel("p", 6, e);
    const char* names[] = {"only", "a", "b", "c", "x", "y"};
    for (int k = 1; k <= 6; ++k) vqinc3::stel(k) = names[k - 1];
    // All names lie in one list, and each set is a start and a size in it: THREE starts at 2 with
    // 3 names, so it covers a, b and c.
    const std::int32_t sizes[] = {1, 3, 2}, starts[] = {1, 2, 5};
    for (int s = 1; s <= 3; ++s) {
      jqxqcom1::ssz(s) = sizes[s - 1];
      jqxqcom1::stadd(s) = starts[s - 1];
      // Marks the names as known, which the messages that quote an index value, such as "a",
      // depend on.
      jqxqcom1::stelst(s) = "k";
    }
  }
  void TearDown() override {
    fio::testing::reset();
    TablesTest::TearDown();
  }

  // The file's bytes for the program.
  static std::string bytes_of(const std::vector<Item>& items) {
    std::string b;
    for (const Item& i : items) {
      if (i.kind == Item::statement) b += statement_record(i.ig);
      // The body is written between its two markers, so nested loops nest in the file as well.
      // CYCLE and BREAK points add no bytes.
      if (i.kind == Item::loop) b += marker(i.ig, 'b') + bytes_of(i.body) + marker(i.end, 'e');
    }
    return b;
  }
  // The LOOP records of the program in statement order.
  void records_of(const std::vector<Item>& items, std::int32_t level, std::vector<jqxqcom1::tploopig>& out) {
    for (const Item& i : items) {
      if (i.kind != Item::loop) continue;
      jqxqcom1::tploopig b;
      b.igno = i.ig;
      b.beginendtype = "b";
      b.setnumber = i.set;
      b.matchingigno = i.end;
      b.loopname = cat_text("L", std::to_string(i.ig));
      b.looplevel = level;
      out.push_back(b);
      // The begin entry goes in before the body and the end entry after it, so a loop 3 to 5
      // inside a loop 1 to 7 gives the order 1, 3, 5, 7.
      records_of(i.body, level + 1, out);
      // The end entry repeats name, set and level of the begin entry, and the two point at each
      // other through matchingigno.
      jqxqcom1::tploopig e = b;
      e.igno = i.end;
      e.beginendtype = "e";
      e.matchingigno = i.ig;
      out.push_back(e);
    }
  }
  // Writes the file (bytes of its own when given), splits it, fills the tables;
  // every statement runs.
  void prepare(const std::vector<Item>& items, std::int32_t numig, const std::string& bytes = "") {
    prog = items;
    const std::string name = dir.file("model.axs");
    // Bytes passed in by a test replace those of the items, while the tables still follow the
    // items. That is how a file out of step is made.
    make_file(name, bytes.empty() ? bytes_of(items) : bytes);
    // Splitting comes before the open below, since it is handed the same unit.
    axs_splitting::split_axs_loops(axs, name);
    std::int32_t acrecl = 0;
    bool ok = false;
    ErrorText e;
    opseq(axs, name, "old", "unformatted", 0, acrecl, ok, e);
    ASSERT_TRUE(ok);
    jqxqcom1::allig(numig, e);
    jqxqcom1::numig = numig;
    std::vector<jqxqcom1::tploopig> recs;
    records_of(items, 1, recs);
    for (std::size_t k = 0; k < recs.size(); ++k) {
      jqxqcom1::loopigarray(static_cast<std::int64_t>(k) + 1) = recs[k];
      // Leads from a statement number to its entry in loopigarray, counted from 1.
      jqxqcom1::igtbn(recs[k].igno) = static_cast<std::int32_t>(k) + 1;
      jqxqcom1::igtp(recs[k].igno) = "lp";
    }
    jqxqcom1::numloopig = static_cast<std::int32_t>(recs.size());
    // Needs the LOOP entries and their count, so it comes after the tables are filled.
    axs_splitting::assign_loop_axs_files(jqxqcom1::numloopig);
    // Every statement starts out as one to be run. A test that wants an idle loop changes this
    // after prepare.
    for (std::int32_t g = 1; g <= numig; ++g) jqxqcom1::doig(g) = "y";
  }

  // One pass over the program from the start of the file: what each statement
  // read ("s3", with
  // "+" while the echo switch is on).
  std::vector<std::string> pass() {
    trace.clear();
    unit = axs;
    // Going back to the start lets a test make a second pass, which shows whether the loops were
    // left ready to start again.
    EXPECT_EQ(fio::rewind(axs), 0);
    run(prog);
    EXPECT_EQ(unit, axs) << "back on the whole file";
    return trace;
  }
  void run(const std::vector<Item>& items) {
    for (const Item& i : items) {
      if (i.kind == Item::statement) {
        std::vector<std::byte> r;
        ASSERT_EQ(fio::read_record(unit, r), 0);
        std::int32_t ig = 0;
        std::memcpy(&ig, r.data() + 6, 4);
        trace.push_back(cat_text("s", std::to_string(ig), vqinc1::echo1 ? "+" : ""));
        // A wrong number means that unit stood in the wrong file or at the wrong record.
        EXPECT_EQ(ig, i.ig) << "statement " << i.ig << " read another's record";
      } else if (i.kind == Item::loop) {
        block(i);
      } else if (iteration.back() == i.at) {
        (i.kind == Item::cycle ? is_cycle : is_break) = true;
        // The rest of the body is left out and the raised flag is for block to deal with. In any
        // other iteration the point does nothing.
        return;
      }
    }
  }
  // A LOOP block in the main program's order.
  void block(const Item& l) {
    // Within a block the flags are cleared only here. Between iterations it relies on xqloop to
    // hand them back false, or one CYCLE would count again in the next iteration.
    is_cycle = is_break = false;
    ErrorText e;
    for (std::int32_t iv = 1; iv <= jqxqcom1::ssz(l.set); ++iv) {
      xqloop(unit, l.ig, iv, is_cycle, is_break, e);
      // For a loop that does not run, the call above has already moved past the whole block, so
      // neither the body nor the end statement is handled.
      if (jqxqcom1::doig(l.ig) == "n") return;
      iteration.push_back(iv);
      run(l.body);
      iteration.pop_back();
      if (is_break) {
        // A BREAK is reported under the number of the begin statement and with the current
        // iteration, and no end call follows.
        xqloop(unit, l.ig, iv, is_cycle, is_break, e);
        return;
      }
      // After a CYCLE the iteration is closed with the begin statement's number, otherwise with
      // the end statement's.
      xqloop(unit, is_cycle ? l.ig : l.end, iv, is_cycle, is_break, e);
    }
  }
  std::string terminal() const {
    std::string t;
    for (const auto& l : cap.terminal) t += l + "\n";
    return t;
  }
  bool says(const std::string& text) const { return terminal().find(text) != std::string::npos; }

  ScratchDir dir;
  platform::InstantSleep sleeps;
  std::int32_t axs = 0, unit = 0;
  bool is_cycle = false, is_break = false;
  // Iteration numbers of the open loops, the innermost last, so a point looks at the loop that
  // directly holds it.
  std::vector<std::int32_t> iteration;
  std::vector<Item> prog;
  std::vector<std::string> trace;
};

using Trace = std::vector<std::string>;

TEST_F(LoopBlocks, OneAndThreeElements) {
  struct Case {
    std::int32_t set;
    bool echo;
    Trace want;
  };
  // Echo is on during the first iteration only and comes back after the loop: three elements give
  // s3+, s3, s3 and then s5+.
  const std::vector<Case> cases = {
      {1, true, {"s1+", "s3+", "s5+"}},
      {1, false, {"s1", "s3", "s5"}},
      {2, true, {"s1+", "s3+", "s3", "s3", "s5+"}},
      {2, false, {"s1", "s3", "s3", "s3", "s5"}},
  };
  for (const Case& c : cases) {
    // Each case needs fresh tables and units, so the fixture is taken down and set up again inside
    // the loop.
    TearDown();
    SetUp();
    cap.terminal.clear();
    prepare({st(1), loop(2, 4, c.set, {st(3)}), st(5)}, 5);
    vqinc1::echo1 = c.echo;
    EXPECT_EQ(pass(), c.want) << c.set;
    EXPECT_EQ(says("Starting Loop:\"L2\""), c.echo);
    EXPECT_EQ(says("End of Loop:\"L2\""), c.echo);
    EXPECT_EQ(vqinc1::echo1, c.echo);
    // A loopvalue of -1 means that the loop is not under way.
    EXPECT_EQ(jqxqcom1::loopigarray(1).loopvalue, -1) << "idle again";
    EXPECT_EQ(pass(), c.want) << "the next pass starts the loop afresh";
  }
}

TEST_F(LoopBlocks, CycleAndBreak) {
  struct Case {
    const char* what;
    Item point;
    Trace want;
    const char* line;
  };
  // Echo goes off when the first iteration reaches the end statement. A CYCLE in that iteration
  // passes it by, so every later read keeps its "+". With the CYCLE in the third iteration, echo
  // is already off from the second one on.
  const std::vector<Case> cases = {
      {"CYCLE in the first iteration",
       cycle_at(1),
       {"s3+", "s3+", "s5+", "s3+", "s5+", "s7+"},
       "CYCLE triggered for Loop \"L2\" at index \"a\""},
      {"CYCLE in the last iteration",
       cycle_at(3),
       {"s3+", "s5+", "s3", "s5", "s3", "s7+"},
       "CYCLE triggered for Loop \"L2\" at index \"c\""},
      {"BREAK", break_at(2), {"s3+", "s5+", "s3", "s7+"}, "BREAK triggered for Loop \"L2\" at index \"b\""},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    prepare({loop(2, 6, 2, {st(3), c.point, st(5)}), st(7)}, 7);
    vqinc1::echo1 = true;
    EXPECT_EQ(pass(), c.want) << c.what;
    EXPECT_TRUE(says(c.line)) << c.what << "\n" << terminal();
    EXPECT_FALSE(is_cycle || is_break) << c.what;
    EXPECT_TRUE(vqinc1::echo1) << c.what << ": the echo switch saved by the end record comes back";
    EXPECT_EQ(jqxqcom1::loopigarray(1).loopvalue, -1) << c.what;
    EXPECT_EQ(pass(), c.want) << c.what << ": restart";
  }
}

TEST_F(LoopBlocks, CycleResetsNestedLoops) {
  // The CYCLE comes after the inner loop and before statement 6, so s6 is read only in the second
  // of the two iterations, and the inner loop has to run in full both times.
  prepare({loop(1, 7, 3, {st(2), loop(3, 5, 2, {st(4)}), cycle_at(1), st(6)})}, 7);
  EXPECT_EQ(pass(), (Trace{"s2", "s4", "s4", "s4", "s2", "s4", "s4", "s4", "s6"}));
  // The four entries are the begin and end of both loops.
  for (std::int32_t k = 1; k <= 4; ++k) EXPECT_EQ(jqxqcom1::loopigarray(k).loopvalue, -1) << k;
}

TEST_F(LoopBlocks, LoopsThatDoNotRun) {
  const std::vector<Item> nested = {st(1), loop(2, 8, 3, {st(3), loop(4, 6, 2, {st(5)}), st(7)}), st(9)};
  struct Case {
    const char* what;
    std::vector<Item> items;
    std::int32_t numig, idle;
    Trace want;
  };
  // The idle number names the statement that is switched off, and 0 switches off none. An idle
  // inner loop drops only s5, so s3 and s7 are still read in both iterations of the outer loop.
  const std::vector<Case> cases = {
      {"flat", {st(1), loop(2, 5, 2, {st(3), st(4)}), st(6)}, 6, 2, {"s1", "s6"}},
      {"the begin decides, not the end", {st(1), loop(2, 5, 2, {st(3), st(4)}), st(6)}, 6, 5,
       {"s1", "s3", "s4", "s3", "s4", "s3", "s4", "s6"}},
      {"holding a nested loop", nested, 9, 2, {"s1", "s9"}},
      {"nested", nested, 9, 4, {"s1", "s3", "s7", "s3", "s7", "s9"}},
      {"both running", nested, 9, 0, {"s1", "s3", "s5", "s5", "s5", "s7", "s3", "s5", "s5", "s5", "s7", "s9"}},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    prepare(c.items, c.numig);
    if (c.idle > 0) jqxqcom1::doig(c.idle) = "n";
    EXPECT_EQ(pass(), c.want) << c.what;
    EXPECT_EQ(pass(), c.want) << c.what << ": again";
  }
}

TEST_F(LoopBlocks, FileOutOfStep) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* text;
  };
  // In both files the begin and end markers still pair up in number. What differs from the tables
  // is the number in the begin marker, or its place after statement 3.
  const std::vector<Case> cases = {
      {"another LOOP's number", statement_record(1) + marker(9, 'b') + statement_record(3) + marker(4, 'e'),
       "E-Unexpected IGNO: This IGNO=9 ThisIGNO=2"},
      {"no LOOP record", statement_record(1) + statement_record(3) + marker(2, 'b') + marker(4, 'e'),
       "E-Expect lp, found: sf"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    cap.out.clear();
    const std::vector<Item> items = {st(1), loop(2, 4, 2, {st(3)})};
    prepare(items, 4, c.bytes);
    unit = axs;
    std::vector<std::byte> r;
    // Reads statement 1 first, so that unit stands where the tables expect the begin record of the
    // LOOP.
    ASSERT_EQ(fio::read_record(unit, r), 0);
    EXPECT_EQ(status_of([&] { block(items[1]); }), 4) << c.what;
    EXPECT_TRUE(error_says("XQLOOP", c.text)) << c.what << "\n" << cap.out;
  }
}

TEST_F(LoopBlocks, IterationOutOfStepWithTheMainProgram) {
  prepare({loop(1, 3, 2, {st(2)})}, 3);
  unit = axs;
  // The loop is idle and would have to begin with iteration 1, so starting at 2 is refused.
  std::int32_t iv = 2;
  ErrorText e;
  EXPECT_EQ(status_of([&] { xqloop(unit, 1, iv, is_cycle, is_break, e); }), 4);
  EXPECT_TRUE(error_says("XQLOOP", "E-IndexValue/LoopValue problem"));
}

TEST_F(LoopBlocks, EndOfFileWhileSkippingALoop) {
  // The split refuses a LOOP that never ends, so the file is cut after the LOOP's body only once
  // the copies are made, and read again from its start.
  prepare({loop(1, 3, 2, {st(2)})}, 3, marker(1, 'b') + statement_record(2) + marker(1, 'e'));
  // The unit is closed before its file is replaced, and the same unit is then opened on the
  // shorter file.
  ASSERT_EQ(fio::close(axs), 0);
  const std::string name = dir.file("model.axs");
  make_file(name, marker(1, 'b') + statement_record(2));
  std::int32_t acrecl = 0;
  bool ok = false;
  ErrorText open_error;
  opseq(axs, name, "old", "unformatted", 0, acrecl, ok, open_error);
  ASSERT_TRUE(ok);
  // An idle loop is skipped by reading on to its end record. That record is now gone, so the
  // search runs into the end of the file.
  jqxqcom1::doig(1) = "n";
  unit = axs;
  std::int32_t iv = 1;
  ErrorText e;
  // The file error ends with status 1, unlike the status 4 of the files out of step.
  EXPECT_EQ(status_of([&] { xqloop(unit, 1, iv, is_cycle, is_break, e); }), 1);
  EXPECT_TRUE(error_says("XQLOOP", "E-")) << cap.out;
  EXPECT_NE(cap.out.find("end of file reached during"), std::string::npos) << cap.out;
}

}  // namespace
