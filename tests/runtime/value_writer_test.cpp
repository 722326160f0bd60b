// The value writer on a small data job: headers with and without set and element information read
// back through the header array layer, copies of parts with and without gaps, text with its
// heading, a string display, updated values in the post-simulation passes, the subset chains and
// every refusal, each before anything is written.
#include "runtime/services/value_writer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/run/xqdebg.hpp"
#include "cmf/hooks.hpp"
#include "cmf/run_records.hpp"
#include "har/header_meta.hpp"
#include "har/typed_headers.hpp"
#include "runtime/services/pass_flags.hpp"
#include "tests/runtime/writer_fixture.hpp"
#include "tests/support/fresh_state.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

using namespace writer_test;

// Builds the fixed 15-slot argument lists that the writer takes, leaving unnamed trailing slots at
// 0. In a set list 0 means no set; in an element list it means the argument is not fixed and runs
// over its whole set. The copy does not check length, so a list must hold at most 15 numbers.
std::array<std::int32_t, 15> args(std::initializer_list<std::int32_t> v) {
  std::array<std::int32_t, 15> a{};
  std::copy(v.begin(), v.end(), a.begin());
  return a;
}

// Fixture that wraps the long xqwcvva argument lists. The copy helper writes into memory, while
// write_header and read_back form a round trip through a header file, so what is checked is what a
// later reader would get. Sets, coefficients, variables, errmes and the captured terminal output
// come from WriterModel.
class ValueWriter : public WriterModel {
 protected:
  // A copy of a part of coefficient or variable no into a single array prefilled with -1.
  std::vector<float> copy(std::string_view kind, std::int32_t no, std::string_view to,
                          std::array<std::int32_t, 15> sets, std::array<std::int32_t, 15> elts, std::size_t n = 6,
                          bool writereal = false) {
    // No model value used with this helper is -1, so a -1 in the result marks a position that the
    // writer left alone. That is how gaps and unused tail positions become visible.
    std::vector<float> out(n, -1.0F);
    // One-element arrays fill the double and integer target parameters, which the false flags
    // before them in the call switch off.
    std::array<double, 1> d{};
    std::array<std::int32_t, 1> i{};
    // Argument information is switched on here, as arr-nogaps demands. An all-zero element list
    // still selects the full range of the sets passed.
    xqwcvva(kind, no, false, to, 0, "", "", false, "", ",", writereal, static_cast<std::int64_t>(n), out, 1, false, 1, d,
            1, false, 1, i, 1, true, sets, elts, false, jqxqcom1::numss, errmes);
    return out;
  }
  // Header h of coefficient no written to the file with writeto.
  void write_header(std::int32_t u, std::string_view writeto, std::int32_t no, std::string_view h) {
    std::array<float, 1> r{};
    std::array<double, 1> d{};
    std::array<std::int32_t, 1> i{};
    // The whole coefficient goes to the header, so argument information is off and both lists stay
    // at zero.
    const auto none = args({});
    xqwcvva("cs", no, false, writeto, u, h, "", false, "", ",", false, 1, r, 1, false, 1, d, 1, false, 1, i, 1, false,
            none, none, false, jqxqcom1::numss, errmes);
  }
  struct ReadBack {
    std::vector<float> values;
    std::string longname;
    bool setinfo = false;
    std::vector<std::string> sets;
  };
  // Reads the same header twice: getrvn delivers the numbers and the long name, then
  // translate_header_info delivers the set information. The unit must be open for reading, and the
  // header must fit in 10 values.
  ReadBack read_back(std::int32_t u, const std::string& h) {
    ReadBack b;
    b.values.assign(10, 0.0F);
    std::int32_t nr = 0, nc = 0;
    FixedText<70> lname;
    ErrorText e;
    getrvn(u, h, b.values, 10, 1, nr, nc, std::span<char>(lname.data(), 70), e);
    EXPECT_FALSE(is_error(e)) << e.trimmed();
    // Cuts the buffer to the size found in the header, so a comparison also catches a wrong count.
    // The max keeps a negative product from turning into a huge unsigned size.
    b.values.resize(static_cast<std::size_t>(std::max(nr * nc, 0)));
    b.longname = lname.trimmed();
    kqbas1_procedures::tphasetandeltinfo sei;
    kq_header_interface::translate_header_info(u, m_str::str(h), std::nullopt, nullptr, &sei);
    b.setinfo = sei.setinfoknown;
    // A dimension count below zero is treated as no sets, so the list stays empty for a header
    // without them.
    for (std::int32_t k = 0; k < std::max(sei.coeffdim, 0); ++k) b.sets.push_back(sei.setnames[static_cast<std::size_t>(k)].trim_str());
    return b;
  }
  std::string file_text(const std::string& name) { return file_bytes(name); }
};

TEST_F(ValueWriter, HeadersCarrySetsOnlyWhenAskedAndDebug233IsOff) {
  std::int32_t u = open_header_file("out.har", true);
  // The two targets store the same values and long name; har adds the set and element information
  // and han leaves it out.
  write_header(u, "har", X, "XHAR");
  write_header(u, "han", X, "XHAN");
  EXPECT_FALSE(xqrun1::neltx);
  // With this switch on, even a har write drops the set information, and neltx is true afterwards.
  // It is set back to 0 right after the one write it is meant to affect.
  xqdebg::debg[233] = 1;
  write_header(u, "har", X, "X233");
  EXPECT_TRUE(xqrun1::neltx);
  xqdebg::debg[233] = 0;
  close(u);
  // The file is closed after writing and opened again for reading, so the checks see what reached
  // the file.
  u = open_header_file("out.har", false);
  const ReadBack har = read_back(u, "XHAR"), han = read_back(u, "XHAN"), d233 = read_back(u, "X233");
  close(u);
  for (const ReadBack* b : {&har, &han, &d233}) {
    EXPECT_EQ(b->values, (std::vector<float>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(b->longname, "X");
  }
  EXPECT_TRUE(har.setinfo);
  EXPECT_EQ(har.sets, (std::vector<std::string>{"REG", "COM"}));
  EXPECT_FALSE(han.setinfo);
  EXPECT_FALSE(d233.setinfo);
}

// Goes through xqwcuvv, which writes a whole object, and expects the long name to be the variable
// name, a space and then the label between hashes.
TEST_F(ValueWriter, VariableLongNameHoldsTheLabelBetweenHashes) {
  std::int32_t u = open_header_file("var.har", true);
  xqwcuvv("vc", 3, "har", u, "VB", "", false, false, errmes);
  close(u);
  u = open_header_file("var.har", false);
  const ReadBack b = read_back(u, "VB");
  close(u);
  EXPECT_EQ(b.values, (std::vector<float>{0.75F, 1.5F, 2.25F}));
  EXPECT_EQ(b.longname, "v_B #Variable label#");
}

TEST_F(ValueWriter, CopiesOfAPartWithAndWithoutGaps) {
  // The nogaps list holds the selected values packed from the front; the gaps list holds the same
  // values at their positions in the full array. X is 2x3 with the first argument running fastest,
  // so X(2,3) is the sixth value. With REG fixed at 2 the picks are positions 2, 4 and 6: packed
  // they give 2, 4, 6, and with gaps they give -1, 2, -1, 4, -1, 6.
  struct Case {
    const char* what;
    std::array<std::int32_t, 15> sets, elts;
    std::vector<float> nogaps, gaps;
  } cases[] = {
      {"subset one relation below", args({REG, AGR}), args({}), {3, 4, 5, 6, -1, -1}, {-1, -1, 3, 4, 5, 6}},
      {"fixed element", args({REG, COM}), args({2, 0}), {2, 4, 6, -1, -1, -1}, {-1, 2, -1, 4, -1, 6}},
      {"fixed element and subset", args({REG, AGR}), args({1, 0}), {3, 5, -1, -1, -1, -1}, {-1, -1, 3, -1, 5, -1}},
      {"whole array", args({REG, COM}), args({}), {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(copy("cs", X, "arr-nogaps", c.sets, c.elts), c.nogaps);
    EXPECT_EQ(copy("cs", X, "arr-gaps", c.sets, c.elts), c.gaps);
  }
  // An intertemporal subset: positions shifted by the relation's offset.
  EXPECT_EQ(copy("cs", Y, "arr-nogaps", args({FWD}), args({}), 3), (std::vector<float>{1.5F, 2.5F, -1}));
  // An integer coefficient into the real array with WRITEREAL, into the integer array without it.
  EXPECT_EQ(copy("cs", IC, "arr-nogaps", args({AGR}), args({}), 3, true), (std::vector<float>{20, 30, -1}));
  // Here the integer target is the one switched on, with room for 3 values, and the real and
  // double arrays are the one-element fillers. Argument information is off, so the whole
  // coefficient is copied.
  std::vector<std::int32_t> iout(3, -1);
  std::array<float, 1> r{};
  std::array<double, 1> d{};
  xqwcvva("cs", IC, false, "arr-gaps", 0, "", "", false, "", ",", false, 1, r, 1, false, 1, d, 1, true, 3, iout, 1,
          false, args({}), args({}), false, 0, errmes);
  EXPECT_EQ(iout, (std::vector<std::int32_t>{10, 20, 30}));
  // A variable of status "B" is written.
  EXPECT_EQ(copy("vc", 3, "arr-nogaps", args({COM}), args({}), 3), (std::vector<float>{0.75F, 1.5F, 2.25F}));
  // The Command-file readers' hook takes a part without gaps.
  std::vector<float> part;
  // The part vector goes in empty and comes back with exactly 4 values, so the hook sizes it. The
  // whole-copy hook below is given a vector that already has the right length.
  cmf_hooks::xqwcvva(X, std::vector<std::int32_t>{REG, AGR}, std::vector<std::int32_t>{0, 0}, part, errmes);
  EXPECT_EQ(part, (std::vector<float>{3, 4, 5, 6}));
  std::vector<float> all(3, -1.0F);
  cmf_hooks::xqccuvv(IC, all, errmes);
  EXPECT_EQ(all, (std::vector<float>{10, 20, 30}));
}

TEST_F(ValueWriter, UpdatedValuesAndThePostSimulationPasses) {
  // The call asks for updated values in all three cases. With both flags off, the served copy 11,
  // 12, 13 is expected; with either flag on, the stored values 1, 2, 3 come back instead.
  struct Case {
    bool pass2, pass3;
    std::vector<float> expected;
  } cases[] = {{false, false, {11, 12, 13}}, {true, false, {1, 2, 3}}, {false, true, {1, 2, 3}}};
  for (const Case& c : cases) {
    // The flags and the xqutp hook are set together before the call, because the pass flags decide
    // whether the served copy is used at all.
    psimmod1::postsimpass2 = c.pass2;
    psimmod1::postsimpass3 = c.pass3;
    // In the post-simulation passes no updated copy is asked for.
    runtime_hooks::xqutp = c.pass2 || c.pass3 ? &runtime_hooks::default_xqutp : &serve_updated;
    std::vector<float> out(3, -1.0F);
    std::array<double, 1> d{};
    std::array<std::int32_t, 1> i{};
    xqccuvv("cs", UPD, true, "arr-gaps", false, 3, out, 1, false, 1, d, 1, false, 1, i, 1, errmes);
    EXPECT_EQ(out, c.expected) << c.pass2 << c.pass3;
  }
}

TEST_F(ValueWriter, TextWithItsHeadingAndAStringDisplayAsText) {
  const std::int32_t u = new_unit();
  bool ok = false;
  opflpn(u, "x.txt", "new", "formatted", ok, errmes);
  ASSERT_TRUE(ok);
  std::array<float, 1> r{};
  std::array<double, 1> d{};
  std::array<std::int32_t, 1> i{};
  // Restricting the second argument to AGR keeps columns 2 and 3 of X, that is 3, 4, 5 and 6,
  // which is why the heading says 2x2.
  xqwcvva("cs", X, false, "txt", u, "", "", true, "row", ",", false, 1, r, 1, false, 1, d, 1, false, 1, i, 1, true,
          args({REG, AGR}), args({}), false, jqxqcom1::numss, errmes);
  // A display of a string-valued coefficient is a row-order text block, not a display page.
  xqwcuvv("cs", ST, "dsp", u, "", "", false, false, errmes);
  close(u);
  const std::string text = file_text("x.txt");
  EXPECT_NE(text.find("\n !\n ! Values of X(REG,AGR) - a real array of size 2x2\n !---------------------\n !\n"),
            std::string::npos)
      << text;
  // 3 is the first value of the part and must appear. 1 belongs to the column outside AGR, so
  // finding it would mean that the whole array had been written.
  EXPECT_NE(text.find("3.0000000"), std::string::npos) << text;
  EXPECT_EQ(text.find("1.0000000"), std::string::npos) << text;
  EXPECT_NE(text.find("abcd"), std::string::npos) << text;
  EXPECT_NE(text.find("ijkl"), std::string::npos) << text;
  // The matrix line of a one-argument array names no set for its columns.
  EXPECT_NE(text.find("with %1 in COM and %2 in ."), std::string::npos) << text;
  EXPECT_EQ(text.find("control character"), std::string::npos) << text;
  // "ter" writes to the terminal whatever unit is passed.
  xqwcuvv("cs", Y, "ter", 12345, "", "", true, false, errmes);
  EXPECT_NE(out().find("! Values of Y(TIME) - a real array of size 3"), std::string::npos) << out();
  EXPECT_NE(out().find("2.5000000"), std::string::npos) << out();
}

TEST_F(ValueWriter, DisplayOfAPart) {
  // The page settings are fixed before the display because the expected row below depends on them,
  // for example on the six decimals in 4.000000.
  xqdspi::dsppw = 80;
  xqdspi::dsppl = 60;
  xqdspi::dspdec = 6;
  const std::int32_t u = new_unit();
  bool ok = false;
  opflpn(u, "x.dsp", "new", "formatted", ok, errmes);
  ASSERT_TRUE(ok);
  std::array<float, 1> r{};
  std::array<double, 1> d{};
  std::array<std::int32_t, 1> i{};
  // stops gives -1 when the call runs to its end, so this checks that the display finishes; on
  // failure the captured terminal output is shown.
  EXPECT_EQ(stops([&] {
              xqwcvva("cs", X, false, "dsp", u, "", "", false, "", ",", false, 1, r, 1, false, 1, d, 1, false, 1, i, 1,
                      true, args({REG, AGR}), args({}), false, jqxqcom1::numss, errmes);
            }),
            -1)
      << out();
  close(u);
  const std::string text = file_text("x.dsp");
  EXPECT_NE(text.find("Display of the X(REG,AGR) part of\n 'X(REG,COM)'. This part is of size 2x2."), std::string::npos)
      << text;
  // Row 2 holds X(2,2)=4 and X(2,3)=6, followed by their total, 10. The total covers the displayed
  // part and leaves out X(2,1)=2.
  EXPECT_NE(text.find("   2 south           4.000000     6.000000    10.000000"), std::string::npos) << text;
  EXPECT_EQ(text.find("food"), std::string::npos) << text;
}

// Checks the tables that parse_subsets fills for later copying: nssmap has one entry per argument,
// while ssmpsk and ssdecn hold the steps of the chains one after another.
TEST_F(ValueWriter, SubsetChains) {
  std::array<std::int32_t, 15> nssmap{};
  std::array<std::int64_t, 60> ssmpsk{};
  std::array<std::int32_t, 60> ssdecn{};
  // One relation below, a fixed element, an intertemporal subset.
  parse_subsets(3, nssmap, ssmpsk, ssdecn, false, jqxqcom1::numss, args({0, 1, 0}), args({AGR, REG, FWD}),
                args({COM, REG, TIME}), errmes);
  // One ordinary relation gives 1, an argument fixed at an element gives 0, and an intertemporal
  // subset gives -1.
  EXPECT_EQ((std::vector<std::int32_t>(nssmap.begin(), nssmap.begin() + 3)), (std::vector<std::int32_t>{1, 0, -1}));
  EXPECT_EQ(ssdecn[0], 1);
  // The fixed second argument adds no step, so slot 1 already belongs to the third argument.
  EXPECT_EQ(ssdecn[1], 3);
  EXPECT_EQ(ssmpsk[0], 0);  // the map of relation 1 starts at 1
  EXPECT_EQ(ssmpsk[1], 3);  // an intertemporal step holds its relation number
  // Two relations below its set: not found under this name.
  EXPECT_NE(stops([&] {
              parse_subsets(1, nssmap, ssmpsk, ssdecn, false, jqxqcom1::numss, args({0}), args({CROP}), args({COM}),
                            errmes);
            }),
            -1);
  // The message reports the set numbers that were passed: CROP is set 4 and COM is set 1.
  EXPECT_NE(out().find("LocalArgSetNo(i)=4, FullArgSetNo(i)=1"), std::string::npos) << out();
  EXPECT_NE(out().find("E-Not a subset"), std::string::npos) << out();
}

// Runs each refusal on a freshly built model and checks three things: the call stops, the expected
// message reaches the terminal, and the output array keeps its prefill.
TEST_F(ValueWriter, RefusalsWriteNothing) {
  struct Case {
    const char* what;
    // The call receives the prefilled array from the loop, so a case can pass it as the target
    // that must stay untouched.
    std::function<void(std::vector<float>&)> call;
    const char* message;
    const char* terminal = nullptr;  // further lines the terminal gets (each after a blank)
  };
  std::array<double, 1> d{};
  std::array<std::int32_t, 1> i{};
  auto write = [&](std::string_view kind, std::int32_t no, bool upd, std::string_view to, bool dbl, bool usearg,
                   std::array<std::int32_t, 15> sets, std::array<std::int32_t, 15> elts) {
    // The arguments are copied into the lambda because it runs later, in the loop. The string
    // views stay valid since the callers pass literals, and d and i are held by reference, so they
    // must outlive the cases.
    return [=, &d, &i, this](std::vector<float>& out) {
      xqwcvva(kind, no, upd, to, 0, "", "", false, "", ",", false, 6, out, 1, dbl, 1, d, 1, false, 1, i, 1, usearg,
              sets, elts, false, jqxqcom1::numss, errmes);
    };
  };
  const auto none = args({});
  const Case cases[] = {
      {"target", write("cs", X, false, "xyz", false, false, none, none), "E-Invalid WriteTo value:xyz"},
      {"double copy to a header", write("cs", X, false, "har", true, false, none, none),
       "E-Unexpected LocalWriteTo for copying to DBL: har"},
      {"nogaps without arguments", write("cs", X, false, "arr-nogaps", false, false, none, none),
       "E-Expect UseArgInfo true in arr-nogaps case"},
      {"kind", write("xx", X, false, "arr-gaps", false, false, none, none), "E - bad csvctp (cs/vc)"},
      {"coefficient number", write("cs", NCS + 1, false, "arr-gaps", false, false, none, none),
       "E - csno out of range"},
      {"updated post-simulation", write("cs", PS, true, "arr-gaps", false, false, none, none),
       "E-Write for updated postsim /= n"},
      {"updated without update", write("cs", X, true, "arr-gaps", false, false, none, none),
       "E-Write for updated without formula"},
      {"updated integer", write("cs", IC, true, "arr-gaps", false, false, none, none), "E-Write for updated not real"},
      {"updated variable", write("vc", 1, true, "arr-gaps", false, false, none, none),
       "E-Impossible write for variable and update"},
      {"variable number", write("vc", 6, false, "arr-gaps", false, false, none, none), "E - vcno out of range"},
      {"omitted variable", write("vc", 4, false, "arr-gaps", false, false, none, none),
       "E-Cannot write subbed out variable"},
      {"substituted variable", write("vc", 5, false, "arr-gaps", false, false, none, none),
       "E-Cannot write subbed out variable",
       " Variable v_s number 5 has been subbed out or omitted\n     so cannot write its values."},
      {"integer into reals", write("cs", IC, false, "arr-gaps", false, false, none, none),
       "E-Cannot copy to out array in integer case here"},
      {"negative element", write("cs", X, false, "arr-gaps", false, true, args({REG, COM}), args({-1, 0})),
       "E-Invalid input ArgSet/EltNo information"},
      {"no set", write("cs", X, false, "arr-gaps", false, true, args({0, COM}), none),
       "E-Invalid input ArgSetNo information"},
      {"set beyond the table", write("cs", X, false, "arr-gaps", false, true, args({REG, NSETS + 1}), none),
       "E-Invalid input ArgSet/EltNo information"},
      {"element beyond its set", write("cs", X, false, "arr-gaps", false, true, args({REG, COM}), args({3, 0})),
       "E-Invalid input ArgSet/EltNo information"},
      {"element beyond the set it is labelled from",
       write("cs", X, false, "arr-gaps", false, true, args({REG, AGR}), args({0, 3})),
       "E-Invalid input ArgSet/EltNo information"},
      {"two relations below", write("cs", Z, false, "arr-nogaps", false, true, args({CROP}), none), "E-Not a subset"},
      {"whole-object target", [&](std::vector<float>&) { xqwcuvv("cs", X, "arr-gaps", 0, "", "", false, false, errmes); },
       "E-Invalid WriteTo value for XQWCUVV: arr-gaps"},
      {"whole-object kind", [&](std::vector<float>&) { xqwcuvv("xx", X, "har", 0, "", "", false, false, errmes); },
       "E-Unexpected CSVCTP: xx"},
      {"copy target", [&](std::vector<float>& out) {
         xqccuvv("cs", X, false, "har", false, 6, out, 1, false, 1, d, 1, false, 1, i, 1, errmes);
       }, "E-Unexpected WriteTo: har"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A refusal stops partway through a call, so run state, tables, error text and the model are
    // all rebuilt before the next case, and no case depends on the one before it.
    test_support::fresh_run_state();
    tables_reset_for_tests();
    errmes = "";
    build_sets();
    build_coefficients();
    build_variables();
    // Clearing the captured output keeps a message from an earlier case from satisfying the search
    // below.
    cap.out.clear();
    std::vector<float> array(6, -1.0F);
    EXPECT_NE(stops([&] { c.call(array); }), -1);
    // The opening parenthesis ties the match to the start of the message, so the text cannot match
    // in the middle of a longer one.
    EXPECT_NE(out().find(std::string("(") + c.message), std::string::npos) << out();
    // An unchanged prefill shows that the check came before the first value was copied, not after
    // part of the work.
    EXPECT_EQ(array, std::vector<float>(6, -1.0F));
    if (c.terminal != nullptr) {
      EXPECT_NE(out().find(c.terminal), std::string::npos) << out();
    }
  }
}

}  // namespace
