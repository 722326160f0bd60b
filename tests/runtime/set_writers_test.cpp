// The set and mapping writers on a tool-made model: the bytes of each text form, header array
// records read back equal, the header choice of xqwase, and mappings written whole, over a
// subset, at one element or over an empty set, then read back by the mapping reader.
#include "runtime/sets/set_writers.hpp"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "har/typed_headers.hpp"
#include "runtime/sets/mappings.hpp"
#include "tests/runtime/mappings_fixture.hpp"

namespace {

using mappings_test::int_store;
using mappings_test::MappingsTest;
using Names = std::vector<std::string>;
using Args = std::array<std::int32_t, 15>;

// Sets are numbered in order of declaration: REG 1, AREG 2, SUB 3, EMP 4, LATE 5. The expected
// headers and messages below rely on these numbers, so a new set belongs at the end. The read
// statement is there for the tests that read a mapping back; they change its header first.
const char* const writer_model = R"(
file OUT new header
set REG elements north south east west label "Regions"
set AREG elements NTH STH
set SUB elements south west
set EMP size 0
set LATE elements x y postsim
subset SUB of REG
subset EMP of REG
mapping MAPR from REG to AREG
read MAPR from OUT header MAPH
)";

// Gives the whole file as one string, line ends included. A file that cannot be opened gives an
// empty string, just as an empty file does.
std::string file_text(const std::string& name) {
  std::ifstream in(name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Wraps the long argument lists of the writers and readers. The write helpers return the status
// from stops, where -1 means that the call ran to its end without a stop. A test calls load before
// using them, since the model and mapr are set there.
class Writers : public MappingsTest {
 protected:
  // Runs the program for the ordinary sets, then the statement of LATE by itself under the pass 2
  // flag. The captured output is cleared last, so that said() sees what the writers print and not
  // the messages of the set-up.
  void load() {
    model(writer_model);
    ASSERT_EQ(run_program(), -1) << out();
    psimmod1::postsimpass2 = true;  // the post-simulation set gets its names there
    ASSERT_EQ(stops([&] { xqst("xq", statement("st", set("LATE")), true, errmes); }), -1) << out();
    psimmod1::postsimpass2 = false;
    // EMP was declared by size alone. Marking its elements as known lets the writers accept it,
    // which the tests of empty headers and empty coverage need.
    jqxqcom1::stelst(set("EMP")) = "k";
    mapr = coef("MAPR");
    // Each value is a position in AREG, listed in the order of REG: north and east map to NTH (1),
    // south and west to STH (2).
    int_store[mapr] = {1, 2, 1, 2};
    cap.out.clear();
  }
  // The replace status lets a test that loops over rows write the same file name again.
  std::int32_t open_text(const std::string& name) {
    const std::int32_t u = new_unit();
    fio::OpenSpec spec;
    spec.file = name;
    spec.status = fio::Status::replace;
    EXPECT_EQ(fio::open(u, spec), 0);
    return u;
  }
  std::int32_t open_har(const std::string& name, std::string_view status) {
    const std::int32_t u = new_unit();
    bool ok = false;
    opflpn(u, name, status, "header", ok, errmes);
    EXPECT_TRUE(ok) << errmes.trimmed();
    return u;
  }
  // The strings of HEADER on file NAME, and its long name.
  Names strings(const std::string& name, std::string_view header, std::string* lname = nullptr) {
    const std::int32_t u = open_har(name, "old");
    // There is room for 10 strings, which is also the limit passed to the reader. The largest set
    // of the model has 4 elements; a bigger one would need both numbers raised.
    std::vector<FixedText<12>> v(10);
    std::int32_t n = 0, chl = 0;
    FixedText<70> ln;
    getcvn(u, header, TextArraySpan(std::span<FixedText<12>>(v)), 10, 1, n, chl, std::span<char>(ln.data(), 70), errmes);
    clseq(u, "keep", errmes);
    if (lname) *lname = ln.trim_str();
    Names out;
    for (std::int32_t k = 0; k < n; ++k) out.push_back(v[static_cast<std::size_t>(k)].trim_str());
    return out;
  }
  std::vector<std::int32_t> integers(const std::string& name, std::string_view header) {
    const std::int32_t u = open_har(name, "old");
    std::vector<std::int32_t> v(10, 0);
    std::int32_t nr = 0, nc = 0;
    FixedText<70> ln;
    getivn(u, header, v, 10, 1, nr, nc, std::span<char>(ln.data(), 70), errmes);
    clseq(u, "keep", errmes);
    // The vector is cut to the count the header reports, so a header without values comes back as
    // an empty vector and not as ten zeros.
    v.resize(static_cast<std::size_t>(nr * nc));
    return v;
  }
  // The header RSET and the long name are passed for each form, but they show up just in the
  // header array file; the expected text forms contain neither.
  int write_set(char form, std::int32_t unit, std::int32_t setno) {
    using namespace jqxqcom1;
    return stops([&] {
      xqwse(form, unit, setno, mmnst, stnam, std::as_const(ssz).view(), stelst, std::as_const(stadd).view(),
            vqinc3::mmel, vqinc3::stel, "RSET", "The regions", errmes);
    });
  }
  // xqwmap of MAPR to FLNO (0: a text file) over COVERED (0: the whole domain) or at FIXED.
  int write_mapping(std::int32_t flno, std::int32_t unit, char form, std::int32_t covered = 0, std::int32_t fixed = 0) {
    // The domain of MAPR goes in full, the set actually covered in arg, and a fixed element in
    // elt. Covering SUB gives full 1, arg 3 and writearg 3. Fixing element 3 gives writearg 0,
    // with arg still REG and elt 3.
    Args full{}, arg{}, elt{};
    full[0] = set("REG");
    arg[0] = covered > 0 ? covered : full[0];
    elt[0] = fixed;
    const std::int32_t writearg = fixed > 0 ? 0 : arg[0];
    return stops([&] {
      xqwmap(flno, "MAPW", form, mapr, writearg, full, arg, elt, true, "from the table file", unit, false, "col",
             jqxqcom1::numss, false, errmes);
    });
  }
  // Coefficient number of MAPR, set by load; it is also the key of its values in int_store.
  std::int32_t mapr = 0;
};

TEST_F(Writers, OneSetInEachForm) {
  load();
  const std::int32_t reg = set("REG");
  const std::int32_t t = open_text("set.txt");
  ASSERT_EQ(write_set('t', t, reg), -1) << out();
  const std::int32_t g = open_text("set.gms");
  ASSERT_EQ(write_set('g', g, reg), -1) << out();
  const std::int32_t h = open_har("set.har", "new");
  ASSERT_EQ(write_set('h', h, reg), -1) << out();
  // The files are closed before they are compared, because buffered output may not have reached
  // the disk until then.
  fio::close(t);
  fio::close(g);
  clseq(h, "keep", errmes);
  EXPECT_EQ(file_text("set.txt"), " 4 strings length 12 ;\nnorth\nsouth\neast\nwest\n");
  EXPECT_EQ(file_text("set.gms"), "\nSET REG /\n \nnorth\nsouth\neast\nwest\n\n/;\n");
  std::string lname;
  EXPECT_EQ(strings("set.har", "RSET", &lname), (Names{"north", "south", "east", "west"}));
  EXPECT_EQ(lname, "The regions");
}

TEST_F(Writers, ASetWithoutKnownElementsOrAnUnknownFormWritesNothing) {
  load();
  const std::int32_t t = open_text("none.txt");
  jqxqcom1::stelst(set("REG")) = "u";
  EXPECT_EQ(write_set('t', t, set("REG")), 4);
  EXPECT_TRUE(said("E-Unexpected STELST u"));
  EXPECT_EQ(write_set('g', t, set("REG")), 4);
  // The elements are made known again, so that the next stop can come from the form letter and not
  // from the element check.
  jqxqcom1::stelst(set("REG")) = "k";
  EXPECT_EQ(write_set('x', t, set("REG")), 4);
  EXPECT_TRUE(said("E-Unexpected FLFORM: x"));
  fio::close(t);
  // All three refusals were given this unit, so the empty file shows that each stopped before
  // writing a line.
  EXPECT_EQ(file_text("none.txt"), "");
}

// A set keeps its own header if no other set has it, compared without regard to case, and a set
// with a blank header gets its number. On a clash the count of sets is added to the number: REG of
// set 3 meets reg of set 7, so with 40 sets they get 3 + 40 = 43 and 7 + 40 = 47.
TEST_F(Writers, EachSetGetsAHeaderNoOtherSetHas) {
  std::vector<FixedText<4>> hd(40);
  hd[2] = "REG";
  hd[6] = "reg";
  const TextArrayView heads{std::span<const FixedText<4>>(hd)};
  EXPECT_EQ(set_writers::set_header(3, 40, heads), "0043");
  EXPECT_EQ(set_writers::set_header(7, 40, heads), "0047");
  EXPECT_EQ(set_writers::set_header(12, 40, heads), "0012");
  // Set 21 now holds 0043 itself, so set 3 moves on by another 40 to 0083.
  hd[20] = "0043";
  EXPECT_EQ(set_writers::set_header(3, 40, heads), "0083");
  hd[6] = "COM";
  EXPECT_EQ(set_writers::set_header(3, 40, heads), "REG ");
  ErrorText e;
  // A number too wide for four digits comes back as asterisks, as a Fortran integer field would
  // show it.
  EXPECT_EQ(set_writers::four_digits(10000, "T", e), "****");
}

TEST_F(Writers, AllSetsOfThePartThatRunsAreWrittenUnderTheirHeaders) {
  load();
  using namespace jqxqcom1;
  // The first round sets the first-pass flag and expects the ordinary sets; the second sets the
  // flag of post-simulation pass 3 and expects just LATE. Each round has its own file, because the
  // files are opened as new.
  for (const bool first : {true, false}) {
    const std::string file = first ? "all1.har" : "all3.har";
    cap.out.clear();
    const std::int32_t h = open_har(file, "new");
    ASSERT_EQ(stops([&] {
                xqwase('h', h, first, !first, mmnst, numst, stnam, std::as_const(ssz).view(), stelst,
                       std::as_const(stadd).view(), stlb, stelhd, stpostsim, vqinc3::mmel, vqinc3::stel, errmes);
              }),
              -1)
        << out();
    clseq(h, "keep", errmes);
    std::string lname;
    if (first) {
      EXPECT_EQ(strings(file, "0001", &lname), (Names{"north", "south", "east", "west"}));
      EXPECT_EQ(lname, cat_text("Set REG", std::string(10, ' '), "Regions"));
      EXPECT_EQ(strings(file, "0004"), Names{});  // the empty set: a header of no strings
      EXPECT_FALSE(said(" (Set 'LATE')"));
      EXPECT_TRUE(said(" (Set 'AREG')"));
    } else {
      EXPECT_EQ(strings(file, "0005"), (Names{"x", "y"}));
      EXPECT_TRUE(said(" (Set 'LATE')"));
      EXPECT_FALSE(said(" (Set 'REG')"));
    }
    EXPECT_TRUE(said(" (Writing all sets with known elements.)"));
  }
  // With neither flag set there is no part to write for, so the call must stop. Unit 0 will do, as
  // nothing is written.
  EXPECT_EQ(stops([&] {
              xqwase('h', 0, false, false, mmnst, numst, stnam, std::as_const(ssz).view(), stelst,
                     std::as_const(stadd).view(), stlb, stelhd, stpostsim, vqinc3::mmel, vqinc3::stel, errmes);
            }),
            4);
  EXPECT_TRUE(said("E-Expect FSTPAS or PostsimPass3 to be true here"));
}

TEST_F(Writers, AMappingWrittenToAHeaderArrayFileReadsBackEqual) {
  load();
  const std::int32_t h = open_har("map.har", "new");
  ASSERT_EQ(write_mapping(1, h, 'c'), -1) << out();
  clseq(h, "keep", errmes);
  std::string lname;
  EXPECT_EQ(strings("map.har", "MAPW", &lname), (Names{"NTH", "STH", "NTH", "STH"}));
  EXPECT_EQ(lname, "Mapping MAPR from REG(4) to AREG(2)");
  // The reader takes them back as the same values.
  int_store[mapr] = {0, 0, 0, 0};
  // The read statement of the model names header MAPH; it is pointed at the header just written.
  jqxqcom1::rdhd(jqxqcom1::igtbn(statement("rd", 1))) = "MAPW";
  std::int32_t u = open_har("map.har", "old");
  Args full{}, arg{}, elt{};
  full[0] = arg[0] = set("REG");
  FixedText<3> dftopt;
  ASSERT_EQ(stops([&] { xqrmpe(statement("rd", 1), u, full, arg, elt, jqxqcom1::numss, false, dftopt, errmes); }), -1)
      << out();
  EXPECT_EQ(int_store[mapr], (std::vector<std::int32_t>{1, 2, 1, 2}));
  clseq(u, "keep", errmes);
  // Integer forms: the whole mapping, and over a subset.
  const std::int32_t i = open_har("int.har", "new");
  ASSERT_EQ(write_mapping(1, i, 'i'), -1) << out();
  clseq(i, "keep", errmes);
  EXPECT_EQ(integers("int.har", "MAPW"), (std::vector<std::int32_t>{1, 2, 1, 2}));
  // SUB covers south and west, positions 2 and 4 of REG. The old values would give 2 and 2 there;
  // these give 2 and 1, so a wrong order would show.
  int_store[mapr] = {1, 2, 2, 1};
  const std::int32_t s = open_har("sub.har", "new");
  ASSERT_EQ(write_mapping(1, s, 'i', set("SUB")), -1) << out();
  clseq(s, "keep", errmes);
  EXPECT_EQ(integers("sub.har", "MAPW"), (std::vector<std::int32_t>{2, 1}));
  // Over an empty subset: a header of no values.
  const std::int32_t e = open_har("emp.har", "new");
  ASSERT_EQ(write_mapping(1, e, 'i', set("EMP")), -1) << out();
  clseq(e, "keep", errmes);
  EXPECT_EQ(integers("emp.har", "MAPW"), std::vector<std::int32_t>{});
}

TEST_F(Writers, MappingTextFormsWholeOverASubsetAtOneElementOrOverNothing) {
  struct Row {
    char form;
    std::string covered;
    std::int32_t fixed;
    std::vector<std::string> lines;  // in order
    std::vector<std::string> absent;
  };
  // With the values 1, 2, 2, 1, SUB picks positions 2 and 4, hence STH then NTH, or 2 then 1.
  // Fixed element 3 is east, whose value is 2. An empty covered field stands for the whole domain,
  // where the text form must not put the first name directly below a line giving the string count.
  const Row rows[] = {
      {'c', "SUB", 0, {"2 strings length 12 ;\nSTH\nNTH\n"}, {}},
      {'i', "SUB", 0, {"2 integer ;\n2\n1\n"}, {}},
      {'i', "", 3, {"1 integer ;\n2\n"}, {}},
      {'c', "EMP", 0, {"0 strings length 12 ;\n"}, {"NTH", "STH"}},
      {'c', "", 0, {"NTH", "STH"}, {"strings length 12 ;\nNTH"}},
      {'i', "", 0, {"integer"}, {}},
  };
  for (const Row& r : rows) {
    load();
    int_store[mapr] = {1, 2, 2, 1};
    const std::int32_t t = open_text("map.txt");
    ASSERT_EQ(write_mapping(0, t, r.form, r.covered.empty() ? 0 : set(r.covered), r.fixed), -1) << out();
    fio::close(t);
    const std::string text = file_text("map.txt");
    // A text without NTH still passes: find then returns npos, the largest value, and the heading
    // lies below it. A missing heading fails in either case.
    EXPECT_LT(text.find(" ! Values of MAPR"), text.find("NTH")) << text;  // the commented heading comes first
    for (const std::string& l : r.lines) EXPECT_NE(text.find(l), std::string::npos) << l << "\n" << text;
    for (const std::string& l : r.absent) EXPECT_EQ(text.find(l), std::string::npos) << l << "\n" << text;
    fresh_row();
  }
}

TEST_F(Writers, AMappingTextOverASubsetReadsBackEqual) {
  load();
  int_store[mapr] = {1, 2, 2, 1};
  const std::int32_t t = open_text("back.txt");
  ASSERT_EQ(write_mapping(0, t, 'c', set("SUB")), -1) << out();
  fio::close(t);
  int_store[mapr] = {0, 0, 0, 0};
  // The blank header makes the statement read plain text instead of looking for a header.
  jqxqcom1::rdhd(jqxqcom1::igtbn(statement("rd", 1))) = "    ";
  std::int32_t u = new_unit();
  fio::OpenSpec spec;
  spec.file = "back.txt";
  spec.status = fio::Status::old;
  ASSERT_EQ(fio::open(u, spec), 0);
  Args full{}, arg{}, elt{};
  full[0] = set("REG");
  arg[0] = set("SUB");
  FixedText<3> dftopt;
  ASSERT_EQ(stops([&] { xqrmpe(statement("rd", 1), u, full, arg, elt, jqxqcom1::numss, false, dftopt, errmes); }), -1)
      << out();
  // The two values go to the places of south and west; north and east keep the zeros set before
  // the read.
  EXPECT_EQ(int_store[mapr], (std::vector<std::int32_t>{0, 2, 0, 1}));
}

TEST_F(Writers, MappingFailuresStopBeforeAnythingIsRead) {
  struct Row {
    std::vector<std::int32_t> values;
    std::string covered;
    std::string line, stop;
    int status;
  };
  // AREG has two elements, so the value 3 is out of range and counts as a user's error, status 1.
  // AREG is not declared a subset of REG, so covering it is a program error, status 4.
  const Row rows[] = {
      {{1, 3, 1, 2}, "", " %% The value 3 in position 2 of set mapping 'MAPR'", "E-Set mapping goes out of range", 1},
      {{1, 2, 1, 2}, "AREG", "ArgSetNo(1)=2, FullArgSetNo(1)=1", "E-Not a subset", 4},
  };
  for (const Row& r : rows) {
    load();
    int_store[mapr] = r.values;
    const std::int32_t t = open_text("bad.txt");
    EXPECT_EQ(write_mapping(0, t, 'c', r.covered.empty() ? 0 : set(r.covered)), r.status);
    EXPECT_TRUE(said(r.line)) << out();
    EXPECT_TRUE(said(r.stop)) << out();
    fio::close(t);
    fresh_row();
  }
  load();
  // A set mapping has one index; claiming two must stop the writer before it uses the unit, which
  // is why 0 is passed.
  jqxqcom1::csnind(mapr) = 2;
  EXPECT_EQ(write_mapping(0, 0, 'c'), 4);
  EXPECT_TRUE(said("E-Expect NIND=1 when writing set mapping"));
}

}  // namespace
