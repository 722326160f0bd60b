// Tests of the condensed-system records read back through the record layer: condensed against
// condensed-and-backsolved variables, post-simulation sets as 0, the equations kept and refused, and the
// submatrix nonzeros file.
#include "solver/condensed_records.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cmf/run_records.hpp"
#include "har/typed_headers.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tests/har/header_writer_readback.hpp"
#include "tests/har/model_files.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

using har_test::flags;
using har_test::texts;
using V = std::vector<std::int32_t>;
using S = std::vector<std::string>;

// Presents a vector with bounds 1 to size, without copying it. The vector must live until the call
// using the view returns.
template <typename T>
FArrayView<const T, 1> v1(const std::vector<T>& v) {
  return FArrayView<const T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}

// Writes records with the routines under test, reopens the file and reads the headers back. The
// model is small but has a variable of each status, so a record that picks the wrong entries, or
// loses its place in the set list, shows up in the values.
class CondensedRecords : public har_test::ModelFiles {
 protected:
  // x(1, 2) condensed, y(3) backsolved, z(2) substituted, w condensed without arguments; set 2 is a
  // post-simulation set.
  std::vector<FixedText<1>> vcstat = flags("cbsc"), stpostsim = flags("nyn");
  // The set list runs on from variable to variable: x owns entries 1 and 2, y entry 3 and z entry
  // 4, while w has none. A skipped variable must still move the position on by its number of
  // arguments.
  V vcnind{2, 1, 1, 0}, vcstn{1, 2, 3, 2};
  std::vector<FixedText<80>> vclb = texts<80>({"output", "prices", "gone", "scalar"});
  void SetUp() override {
    ModelFiles::SetUp();
    jqxqcom1::vcvpqtype.allocate(4);
    const char* t = "qpvu";
    // Takes one letter for each variable in turn: q for x, p for y, v for z and u for w.
    for (int i = 1; i <= 4; ++i) jqxqcom1::vcvpqtype(i) = std::string_view(t + i - 1, 1);
  }
  void wcva(const char* action, std::int32_t u, bool ignore, const std::vector<FixedText<1>>& stat) {
    xqwcva(action, u, "ha", 4, v1(stat), v1(vcnind), 4, v1(vcstn), v1(vclb), ignore, 3, 3, v1(stpostsim), e);
  }
};

TEST_F(CondensedRecords, VariablesCondensedOrWithBacksolved) {
  // With ignore set, post-simulation set 2 is written as 0 and the sets after it close up, so the
  // sets 1, 2, 3 of x and y become 1, 0, 2. The substituted z is left out of every record, and so
  // are its type v and its set.
  struct Case {
    const char* action;
    bool ignore;
    std::string stat;
    V na, ar;
    S lb, st, vpq;  // st and vpq empty: no such header
  } cases[] = {
      {"c", true, "cbsc", {2, 0}, {1, 0}, {"output", "scalar"}, {}, {}},
      {"b", false, "cbsc", {2, 1, 0}, {1, 2, 3}, {"output", "prices", "scalar"}, {"c", "b", "c"}, {"q", "p", "u"}},
      {"b", true, "cbsc", {2, 1, 0}, {1, 0, 2}, {"output", "prices", "scalar"}, {"c", "b", "c"}, {"q", "p", "u"}},
      // No backsolved variable: the condensed ones, all "c".
      {"b", false, "cssc", {2, 0}, {1, 2}, {"output", "scalar"}, {"c", "c"}, {"q", "u"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    // A new name for each case, so no headers of an earlier case can be read by mistake.
    const std::string name = "vars" + std::to_string(n++) + ".ha";
    const std::int32_t w = new_file(name, "ha");
    wcva(c.action, w, c.ignore, flags(c.stat));
    const std::int32_t u = reopen(w, name, "ha");
    EXPECT_EQ(ints_of(u, "ha", "VCNA"), c.na);
    EXPECT_EQ(ints_of(u, "ha", "VCAR"), c.ar);
    EXPECT_EQ(strings_of_len<80>(u, "ha", "VCLB"), c.lb);
    if (c.st.empty()) {
      bool found = true;
      for (const char* h : {"VCST", "VPQT"}) {
        // A header that is not there may show itself by a stop or by an error text. The text is
        // cleared before each probe, since an old error would make the next header look absent
        // too.
        e = "";
        found = stops([&] { describe(u, h); }) == -1 && !is_error(e);
        EXPECT_FALSE(found) << h;
      }
      // The last probe may leave an error behind, which must not reach the next case.
      e = "";
    } else {
      EXPECT_EQ(strings_of_len<1>(u, "ha", "VCST"), c.st);
      EXPECT_EQ(strings_of_len<1>(u, "ha", "VPQT"), c.vpq);
      EXPECT_EQ(describe(u, "VPQT").lname,
                pad70("VPQType(NUMBVC). v=Value, p=Price, q=Quantity, n=None, u=Unspecified"));
    }
  }
}

TEST_F(CondensedRecords, VariableStops) {
  const std::int32_t w = new_file("bad.ha", "ha");
  expect_stop([&] { wcva("x", w, false, vcstat); }, 4, "(E-Unexpected ACTION)");
  // None of these variables is condensed, so action c would have nothing to write.
  expect_stop([&] { wcva("c", w, false, flags("bbsb")); }, 4, "(E-Unexpected TempNUMVC)");
  // A set is marked y or n, and the mark is looked at here because ignore is true.
  stpostsim = flags("n?n");
  expect_stop([&] { wcva("c", w, true, vcstat); }, 4, "(E-Unexpected STPOSTSIM: ?)");
}

TEST_F(CondensedRecords, EquationsKeptSkippedAndRefused) {
  // E1(1, 3) condensed, E2 backsolved of size 4, E3 omitted of size 0, E4 condensed scalar.
  const auto nam = texts<20>({"E1", "E2", "E3", "E4"});
  const auto lb = texts<80>({"first", "second", "third", "fourth"});
  // E1 has the sets 1 and 3 and E2 has set 2. Set 2 is post-simulation, so set 3 of E1 is written
  // as 2.
  V nind{2, 1, 0, 0}, stn{1, 3, 2};
  auto run = [&](std::int32_t u, const std::string& stat, V sz) {
    const auto st = flags(stat);
    xqwcei(u, 0, 4, v1(st), v1(nam), v1(sz), v1(nind), 3, v1(stn), v1(lb), 0, 0, true, 3, 3, v1(stpostsim), e);
  };
  const std::int32_t w = new_file("eqs.ha", "ha");
  run(w, "cbsc", {6, 4, 0, 1});
  const std::int32_t u = reopen(w, "eqs.ha", "ha");
  EXPECT_EQ(strings_of_len<20>(u, "ha", "EQNM"), S({"E1", "E4"}));
  EXPECT_EQ(ints_of(u, "ha", "EQSZ"), V({6, 1}));
  EXPECT_EQ(ints_of(u, "ha", "EQNA"), V({2, 0}));
  EXPECT_EQ(ints_of(u, "ha", "EQAR"), V({1, 2}));  // set 3 is the second ordinary set
  EXPECT_EQ(strings_of_len<80>(u, "ha", "EQLB"), S({"first", "fourth"}));
  const std::int32_t w2 = new_file("eqs2.ha", "ha");
  // These three break one rule each: an omitted equation must have size 0, a condensed one a size
  // above 0, and at least one equation must be condensed.
  expect_stop([&] { run(w2, "cbsc", {6, 4, 5, 1}); }, 4, "(E-Expected EQSZ = 0)", "omitted of size 5");
  expect_stop([&] { run(w2, "cbsc", {-1, 4, 0, 1}); }, 4, "(E-Expected EQSZ > 0)");
  expect_stop([&] { run(w2, "bbsb", {6, 4, 0, 1}); }, 4, "(E-Unexpected TempNUMEQ2)");
}

TEST_F(CondensedRecords, SubmatrixNonzerosFile) {
  using namespace jqxqcom1;
  // The routine takes its input from the global tables, so the test fills them directly: two
  // equation blocks by two variables.
  numceq = 2;
  ceqnam.allocate(2);
  ceqnam(1) = "market_clearing_long";
  ceqnam(2) = "prices";
  vqinc1::numcvc = 2;
  vqinc1::cvcnam.allocate(2);
  vqinc1::cvcnam(1) = "qo";
  vqinc1::cvcnam(2) = "pm";
  vqinc1::cvcncp.allocate(2);
  vqinc1::cvcncp(1) = 6;
  vqinc1::cvcncp(2) = 3;
  ceqrinfo.allocate(2, 2);
  ceqrinfo(1, 1) = 4.0F;
  // A negative count marks a submatrix for which nothing was recorded. It is written as 0, so in
  // the file it looks the same as the genuine 0 below.
  ceqrinfo(2, 1) = -1.0F;  // nothing recorded
  ceqrinfo(1, 2) = 0.0F;   // a genuine 0
  ceqrinfo(2, 2) = 7.0F;
  numeq = 3;
  eqstat.allocate(3);
  eqstat(1) = "c";
  eqstat(2) = "s";
  eqstat(3) = "c";
  neq.allocate(3);
  // Equations 1 and 3 are condensed and 2 is not, so NCQB must hold 6 and 3 and pass over the 9.
  neq(1) = 6;
  neq(2) = 9;
  neq(3) = 3;
  // Without the statement nothing is written.
  xqrun1::wrsmz = false;
  xqwceqinfo("xq", e);
  EXPECT_FALSE(std::filesystem::exists("stem-CEQNZ.har"));
  xqrun1::wrsmz = true;
  // The leading blanks must not become part of the file name, which is stem-CEQNZ.har.
  xqrun1::smzfil = "   stem";
  xqwceqinfo("xq", e);
  ASSERT_TRUE(std::filesystem::exists("stem-CEQNZ.har")) << terminal();
  const std::int32_t u = har_file("stem-CEQNZ.har", "old");
  // Filled with -9, a value the file cannot hold, so any cell that the read leaves untouched would
  // show.
  std::vector<float> cnz(4, -9.0F);
  FixedText<70> lname;
  getrmc(u, "CNZ ", cnz, 2, 2, 0, 0, text_out(lname), e);
  // The first index runs fastest: 4 and the unrecorded -1 of the first variable, then 0 and 7 of
  // the second.
  EXPECT_EQ(cnz, (std::vector<float>{4, 0, 0, 7}));
  EXPECT_EQ(describe(u, "CNZ ").lname, pad70("Number of nonzeros in each submatrix in condensed system"));
  EXPECT_EQ(strings_of_len<20>(u, "ha", "CENM"), S({"market_clearing_long", "prices"}));
  EXPECT_EQ(strings_of_len<15>(u, "ha", "CVNM"), S({"qo", "pm"}));
  EXPECT_EQ(ints_of(u, "ha", "NCQB"), V({6, 3}));
  EXPECT_EQ(ints_of(u, "ha", "NCVB"), V({6, 3}));
  EXPECT_EQ(describe(u, "NCQB").lname, pad70("Number of equations in each block in condensed system"));
  // The set and element information of CNZ: names cut to 12 characters.
  const std::string b = file_bytes("stem-CEQNZ.har");
  std::vector<std::byte> bytes(b.size());
  std::memcpy(bytes.data(), b.data(), b.size());
  bool seen = false;
  for (const har_readback::Header& h : har_readback::parse(bytes)) {
    if (h.name != "CNZ ") continue;
    seen = true;
    EXPECT_EQ(h.se.text(16, 12), "CREQInfo    ");
    ASSERT_EQ(h.set_blocks.size(), 2u);
    // market_clearing_long is cut to 12 characters here, while the CENM header above keeps all 20.
    EXPECT_EQ(har_readback::strings_1c(h.set_blocks[0], 12), S({"market_clear", "prices      "}));
    EXPECT_EQ(har_readback::strings_1c(h.set_blocks[1], 12), S({"qo          ", "pm          "}));
  }
  // Without this the loop would pass unnoticed if the file had no CNZ header.
  EXPECT_TRUE(seen);
  // The statement is still switched on, so the stop comes from the caller's name; "xq" was
  // accepted above.
  expect_stop([&] { xqwceqinfo("vq", e); }, 4, "(E-Unexpected CALLER: vq)");
}

}  // namespace
