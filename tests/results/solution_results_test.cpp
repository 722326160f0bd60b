// Tests of the results on the Solution file: the grouping of subtotals under dddC/dddL/dddS headers
// (1, 999, 1000 and 1001 of them), the separate multi-step columns, the "4b" records, the tiny
// model's simulation written and read back, and the stops.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "cmf/complist_records.hpp"
#include "har/new_file_close.hpp"
#include "har/typed_headers.hpp"
#include "results/solution_results.hpp"
#include "solver/subinterval_files.hpp"
#include "solver/subinterval_standins.hpp"
#include "tables/vqinc1.hpp"
#include "tests/results/solution_fixture.hpp"
#include "tests/solver/subinterval_run.hpp"

namespace {

using har_test::array_rec;
using har_test::framed;
using har_test::le32;

// Two condensed variables a and b of one component each; b is the only retained one. Subtotal k
// has the end solution (k, 10 k) and component b.
class Results : public results_test::SolutionFiles {
 protected:
  void SetUp() override {
    SolutionFiles::SetUp();
    // Replaces the five variables set up by the base class. Both new ones have no argument set, so
    // each has one component, and component 1 is a, component 2 is b.
    model({{"a", "c", 0, 1, 1}, {"b", "c", 0, 0, 0}}, {1.0F});
    const std::int32_t c = new_seq("g.cnd");
    // One count per condensed variable: 0 for a and 1 for b, which makes b the only retained one.
    // The list is empty; its single 0 only gives the array an element, and the length passed is 0.
    const std::vector<std::int32_t> counts{0, 1}, list{0};
    wrptr(c, "CMND", "4b", " ", 2, 2, har_test::in(counts), 0, 1, har_test::in(list), e);
    clseq(c, "keep", e);
    xqmemwf::cndwkfil = "g.cnd";
    vqinc5::tcnlst = 0;
    vqinc5::endsol.allocate(2);
    // The cumulative result is 7 for a and 70 for b, so a reader of CUMS that finds 70 knows that
    // the retained component was picked and not simply the first.
    vqinc5::endsol(1) = 7.0F;
    vqinc5::endsol(2) = 70.0F;
  }
  // The ENS and SBT files of n subtotals.
  void subtotals(std::int32_t n, std::int32_t first_number = 1) {
    vqinc5::nsubto = n;
    ensun = new_seq("g.ens");
    for (std::int32_t k = 1; k <= n; ++k) {
      // first_number changes the first header only. With 2 there, the number in the header
      // disagrees with its place in the file, which the Stops test relies on.
      subinterval_files::write_header(ensun, "TEST", {k == 1 ? first_number : k}, e);
      const std::vector<float> v{static_cast<float>(k), 10.0F * static_cast<float>(k)};
      subinterval_files::write_vector(ensun, 2, 2, FArrayView<const float, 1>(v.data(), {FBounds{1, 2}}), e);
    }
    std::string sbt;
    for (std::int32_t k = 1; k <= n; ++k) {
      std::string des = "subtotal " + std::to_string(k);
      // The description fills a fixed width of 77 characters, so it is padded with blanks before
      // it is framed.
      des.resize(77, ' ');
      // The records of one subtotal follow in this order: its number, its description, the length
      // of its component list, the counts per condensed variable (0 for a, 1 for b) and the list
      // itself. The list is empty, yet it still takes a record.
      sbt += framed("    " + le32(k)) + framed("    " + des) + framed("    " + le32(0)) +
             array_rec(1, 2, 2, le32(0) + le32(1)) + array_rec(1, 0, 0, "");
    }
    sbtun = seq_file("g.sbt", sbt);
  }
  void write(char ssl, const std::string& form = "ha", const std::string& name = "g.sl4") {
    open_solution(name, form);
    std::int32_t total = 1;
    // A unit of 0 stands for a file that is not there, so the two flags follow from the units.
    // With subtotals(0) the units are set and the files hold nothing. The last array gives the
    // shocked counts, 1 for a and 0 for b, as in the model of SetUp.
    xqcmst(xqun1::slnun, true, ssl, false, 1, 2, har_test::in(std::vector<std::int32_t>{1, 1}), 4, 2, total,
           sbtun != 0, sbtun, ensun != 0, ensun, har_test::in(std::vector<std::int32_t>{1, 0}), e);
    // Reached only if xqcmst returns; after a stop retained keeps its former value.
    retained = total;
  }
  std::int32_t ensun = 0, sbtun = 0, retained = -1;
};

// Group number as the three digits that begin a header name, such as 7 to "007". It must not
// exceed 999, since the padding length is an unsigned difference.
std::string three(std::int32_t g) {
  std::string s = std::to_string(g);
  return std::string(3 - s.size(), '0') + s;
}

TEST_F(Results, SubtotalGroups) {
  struct Case {
    std::int32_t n, per_group, groups;
  };
  // Three digits allow 999 groups, so the subtotals per group are n / 999 rounded up. 999
  // subtotals fit one to a group; 1000 need two to a group and fill 500 groups; 1001 also take
  // two, and the 501st group holds a single one.
  const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {999, 1, 999}, {1000, 2, 500}, {1001, 2, 501}};
  for (const Case& c : cases) {
    const std::string file = "g" + std::to_string(c.n) + ".sl4";
    subtotals(c.n);
    write('n', "ha", file);
    EXPECT_EQ(retained, 1);
    reopen_solution(file);
    std::vector<std::string> want{"XXWT"};
    // The whole vector is compared, so the order of the headers counts as well. NS1A, STLS and
    // STDS need at least one subtotal, STNL at least two, while XXWT and CUMS are there even
    // without subtotals.
    if (c.n > 0) want.insert(want.end(), {"NS1A", "STLS"});
    for (std::int32_t g = 1; g <= c.groups; ++g)
      for (const char* k : {"C", "L", "S"}) want.push_back(three(g) + k);
    want.push_back("CUMS");
    if (c.n > 0) want.push_back("STDS");
    if (c.n > 1) want.push_back("STNL");
    EXPECT_EQ(headers_of(file), want) << c.n;
    const std::int32_t r = har_file(file, "old");
    std::vector<float> cums(1);
    FixedText<70> ln;
    getrmc(r, "CUMS", cums, 1, 1, 1, 1, text_out(ln), e);
    EXPECT_EQ(cums[0], 70.0F);
    if (c.n == 0) continue;
    EXPECT_EQ(ints_of(r, "ha", "NS1A"), (std::vector<std::int32_t>{c.per_group}));
    EXPECT_EQ(ints_of(r, "ha", "STLS"), (std::vector<std::int32_t>{c.n, 1}));
    // The last group: its subtotals' results of b and a count 0 for a, 1 for b in each.
    const std::string last = three(c.groups);
    // What the full groups leave over: 1000 - 499 * 2 = 2 and 1001 - 500 * 2 = 1. The names
    // expected below switch between "number" and "numbers" on this value.
    const std::int32_t in_last = c.n - (c.groups - 1) * c.per_group;
    std::vector<float> res(2, -1.0F);
    getrmc(r, last + "S", res, 1, 2, 1, in_last, text_out(ln), e);
    // The number of a subtotal is the count in the groups before it plus its place in this one.
    // For n = 1000 the last group holds numbers 999 and 1000, whose results for b are 9990 and
    // 10000.
    for (std::int32_t j = 0; j < in_last; ++j)
      EXPECT_EQ(res[static_cast<std::size_t>(j)], 10.0F * static_cast<float>((c.groups - 1) * c.per_group + j + 1));
    std::vector<std::int32_t> comp(4, -1);
    getimc(r, last + "C", comp, 2, 2, 2, in_last, text_out(ln), e);
    EXPECT_EQ(comp[0], 0);
    EXPECT_EQ(comp[1], 1);
    const std::string name = in_last == 1 ? "for subtotal number " + std::to_string(c.n)
                                          : "for subtotal numbers " + std::to_string(c.n - 1) + " to " +
                                                std::to_string(c.n);
    EXPECT_EQ(describe(r, last + "C").lname, pad70("COMP arrays " + name)) << c.n;
    EXPECT_EQ(describe(r, last + "L").lname, pad70("LIST arrays " + name)) << c.n;
    // Cut to 70 characters where the numbers are long.
    EXPECT_EQ(describe(r, last + "S").lname, pad70(("Results " + name + " (cum-retained endog comps only)").substr(0, 70)))
        << c.n;
    EXPECT_EQ(describe(r, last + "L").total, 0);
    EXPECT_EQ(describe(r, "STDS").total, c.n);
    if (c.n > 1) {
      EXPECT_EQ(describe(r, "STNL").total, c.n);
    }
    clseq(r, "keep", e);
  }
}

TEST_F(Results, SeparateMultiStepColumns) {
  // These two subtotals come first and the three multi-step solutions follow as numbers 3 to 5,
  // each in a group of its own.
  subtotals(2);
  vqinc5::nmstsl = 3;
  vqinc5::mstsl(1) = 2, vqinc5::mstsl(2) = 4, vqinc5::mstsl(3) = 6;
  vqinc5::mstsol.allocate(2, 3, 3);
  // Only row 2, the component b, is given values, because a is not retained. The extents stored
  // below have to agree with this allocation: its middle extent is mmsbt + 1.
  for (std::int32_t m = 1; m <= 3; ++m) vqinc5::mstsol(2, 1, m) = 100.0F * static_cast<float>(m);
  vqinc5::dim1_mstsol = 2;
  vqinc5::dmstsl = 3;
  vqinc5::mmsbt = 2;
  vqinc5::tshlst = 0;
  // The letter selects the multi-step solutions that become subtotals: 'a' takes all of them, 'l'
  // the last one and 'n' none. Another letter stops the run.
  write('a');
  EXPECT_TRUE(said(" Subtotal 5 written to Solution file."));
  const std::int32_t r = reopen_solution("g.sl4");
  EXPECT_EQ(ints_of(r, "ha", "STLS"), (std::vector<std::int32_t>{5, 1}));
  FixedText<70> ln;
  std::vector<float> res;
  std::vector<std::int32_t> comps;
  for (std::int32_t g = 1; g <= 5; ++g) {
    std::vector<float> one(1);
    getrmc(r, three(g) + "S", one, 1, 1, 1, 1, text_out(ln), e);
    res.push_back(one[0]);
    std::vector<std::int32_t> c(2);
    getimc(r, three(g) + "C", c, 2, 1, 2, 1, text_out(ln), e);
    comps.insert(comps.end(), c.begin(), c.end());
  }
  // The first two values are 10 times the subtotal number from the ENS file, the others 100 times
  // the number of the multi-step solution.
  EXPECT_EQ(res, (std::vector<float>{10, 20, 100, 200, 300}));
  EXPECT_EQ(strings_of_len<77>(r, "ha", "STDS"),
            (std::vector<std::string>{"subtotal 1", "subtotal 2", "Results from the 2-step solution",
                                      "Results from the 4-step solution", "Results from the 6-step solution"}));
  // The shocked components form the multi-step columns' components.
  EXPECT_EQ(comps, (std::vector<std::int32_t>{0, 1, 0, 1, 1, 0, 1, 0, 1, 0}));
  clseq(r, "keep", e);
}

TEST_F(Results, FourBRecords) {
  subtotals(1);
  vqinc5::nmstsl = 2;
  // Only the second solution is described, since 'l' passes over the first. Its 8 steps show up in
  // the description, and its value 5 in the results of subtotal 2.
  vqinc5::mstsl(2) = 8;
  vqinc5::mstsol.allocate(2, 2, 2);
  vqinc5::mstsol(2, 1, 2) = 5.0F;
  vqinc5::dim1_mstsol = 2;
  vqinc5::dmstsl = 2;
  vqinc5::mmsbt = 1;
  write('l', "4b");
  // The unit is closed before the file's records are read by name.
  clseq(xqun1::slnun, "keep", e);
  const std::vector<std::string> recs = contents("g.sl4");
  auto ints_rec = [](std::initializer_list<std::int32_t> v) {
    std::string s = "    ";
    for (std::int32_t x : v) s += le32(x);
    return s;
  };
  // An array record carries three integers ahead of its values: the records still to come
  // including this one, the total, and the number held here. All arrays here fit one record, so
  // the first is 1 and the other two are equal.
  auto arr = [](std::int32_t total, const std::string& values) {
    return std::string("    ") + le32(1) + le32(total) + le32(total) + values;
  };
  auto real = [](float x) {
    std::string s(4, '\0');
    std::memcpy(s.data(), &x, 4);
    return s;
  };
  std::string des1 = "subtotal 1", des2 = "Results from the 8-step solution";
  des1.resize(77, ' ');
  des2.resize(77, ' ');
  // Each subtotal takes five records: two integers ending with its number, the description, the
  // counts, the empty list, and the result of b. The counts differ, (0, 1) for the ENS subtotal
  // and (1, 0) for the multi-step one, which takes the shocked components.
  const std::vector<std::string> want{
      "STLS", ints_rec({2}), ints_rec({1}),
      ints_rec({0, 1}), "    " + des1, arr(2, le32(0) + le32(1)), arr(0, ""), arr(1, real(10.0F)),
      ints_rec({0, 2}), "    " + des2, arr(2, le32(1) + le32(0)), arr(0, ""), arr(1, real(5.0F)),
      "CUMS", ints_rec({1}), ints_rec({0, 0}), arr(1, real(70.0F))};
  // After the write-type header the fixture's file begins with.
  ASSERT_EQ(recs.size(), want.size() + 2);
  const std::vector<std::string> got(recs.begin() + 2, recs.end());
  EXPECT_EQ(got, want);
}

TEST_F(Results, Stops) {
  // Both headers of the ENS file carry the number 2. The bad letter is reported ahead of that;
  // with a good letter the first header is refused because number 1 is due.
  subtotals(2, 2);
  expect_stop([&] { write('x'); }, 4, "E-Unexpected SSL: x");
  expect_stop([&] { write('n'); }, 4, "E-Unexepcted SubtNoRead (ENSUN)");
  // With the unit gone the flag passed for it is false, while nsubto still asks for two subtotals.
  ensun = 0;
  expect_stop([&] { write('n'); }, 4, "E-Expect ENSOP to be true");
}

// A NaN or an infinity among the levels values stops the run before they are written, naming the
// value and its variable; finite levels pass. x has two levels values, y none (its four components
// take no place among them), z one.
TEST_F(Results, NonFiniteLevelsAreRefused) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const std::string tail = " to be written to the Solution file is ";
  struct Case {
    std::vector<float> pre, post;
    std::string line;  // empty: no stop
  };
  // Places 1 and 2 belong to x and place 3 to z. The last case has two bad values, an infinity
  // before the simulation in z and a NaN after it in x, and the one in x is named: the search goes
  // through the variables first and not through all pre-simulation values first.
  const Case cases[] = {
      {{1, 2, 3}, {4, 5, 6}, ""},
      {{1, nan, 3}, {4, 5, 6}, "The pre-simulation levels value of component 2 of 'x'" + tail + "NaN."},
      {{1, 2, 3}, {4, 5, inf}, "The post-simulation levels value of component 1 of 'z'" + tail + "+Infinity."},
      {{1, 2, -inf}, {nan, 5, 6}, "The post-simulation levels value of component 1 of 'x'" + tail + "NaN."},
  };
  const std::vector<std::int32_t> bvcncp{2, 4, 1};
  const std::vector<FixedText<1>> levels = har_test::flags("yny");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // SetUp left names for two variables only, so the table is made anew for three.
    vqinc1::bvcnam.allocate(3);
    vqinc1::bvcnam(1) = "x", vqinc1::bvcnam(2) = "y", vqinc1::bvcnam(3) = "z";
    const auto check = [&] { refuse_nonfinite_levels(3, har_test::view(levels), bvcncp, 3, c.pre, c.post, e); };
    if (c.line.empty()) {
      check();
      EXPECT_EQ(e.trimmed(), "");
    } else {
      // The check runs twice because each call looks for a different text: the line naming the
      // value, then the closing error of the routine.
      expect_stop(check, 1, "  " + c.line + "\n");
      expect_stop(check, 1, "(ERROR RETURN FROM ROUTINE:WRLSL4)\n (E-Solution value is not a finite number)");
    }
  }
}

// The tiny model simulated by Euler's method in 4 steps, with and without a subtotal, and its
// Solution file read back.
class TinySolution : public solver_test::SubintervalRun {};

TEST_F(TinySolution, CumulativeAndSubtotalColumns) {
  for (const std::string form : {"ha", "4b"}) {
    for (const bool subtotal : {false, true}) {
      // Each inner list describes one subtotal, so the outer list is empty when none is wanted.
      setup(subtotal ? std::vector<std::vector<std::int32_t>>{{1}} : std::vector<std::vector<std::int32_t>>{});
      // Every component retained: the CND work file's CMND list.
      const std::int32_t c = new_seq("tiny.cdk");
      const std::vector<std::int32_t> list{0}, ones{1, 1};
      ErrorText e;
      wrptr(c, "CMND", "4b", " ", 2, 2, har_test::in(ones), 0, 1,
            FArrayView<const std::int32_t, 1>(list.data(), {FBounds{1, 1}}), e);
      wrptr(c, "SLXR", "4b", " ", 2, 2, har_test::in(ones), 0, 1,
            FArrayView<const std::int32_t, 1>(list.data(), {FBounds{1, 1}}), e);
      clseq(c, "keep", e);
      vqinc5::tcnlst = 0;
      vqinc5::mmcomp = 1;
      run("euler", {4}, 1);
      const std::string name = std::string(subtotal ? "tiny-s." : "tiny.") + form;
      // The write type has to match the way the unit is opened on the next line, as xqcmst gets
      // only the unit.
      kqbas1_variables::programslfilewritetype = form;
      const std::int32_t u = form == "ha" ? har_file(name, "new") : new_seq(name);
      std::int32_t total = 2;
      xqcmst(u, true, 'n', false, 1, 2, har_test::in(ones), 2, 2, total, subtotal, sbtun, xqlg1::ensop, xqun1::ensun,
             solver_test::in(vqinc1::shcomp), e);
      const std::vector<float> cumulative{vqinc5::endsol(1), vqinc5::endsol(2)};
      // Guards against a run that leaves zeros, with which the comparisons below would hold
      // without proving anything.
      EXPECT_GT(cumulative[1], 20.0F);
      if (form == "4b") {
        clseq(u, "keep", e);
        // The values follow the "CUMS" record, the count and the numbers 0 and 0.
        const std::vector<std::string> recs = contents(name);
        const auto at = std::find(recs.begin(), recs.end(), "CUMS");
        ASSERT_NE(at, recs.end());
        // The values are in the third record after "CUMS", so four records must be left from there
        // on before at[3] is read.
        ASSERT_GE(recs.end() - at, 4);
        std::vector<float> values(2);
        // Skips four blanks and three integers, 16 bytes, and takes two 4-byte reals.
        std::memcpy(values.data(), at[3].data() + 16, 8);
        EXPECT_EQ(values, cumulative) << name;
        continue;
      }
      clnwhf(u, "keep", e);
      const std::int32_t r = har_file(name, "old");
      std::vector<float> cums(2);
      FixedText<70> ln;
      getrmc(r, "CUMS", cums, 2, 1, 2, 1, text_out(ln), e);
      EXPECT_EQ(cums, cumulative);
      if (subtotal) {
        std::vector<float> sub(2);
        getrmc(r, "001S", sub, 2, 1, 2, 1, text_out(ln), e);
        // The results are compared for exact equality, without a tolerance.
        EXPECT_EQ(sub, cums) << "the one subtotal is the whole simulation";
      }
      clseq(r, "keep", e);
    }
  }
}

}  // namespace
