// Tests of reading coefficient values (xqrdpcu) from header array files, and of the check-on-read
// of their set and element information (xqcse).
#include "runtime/services/value_reader.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/containers/kq_dicts.hpp"
#include "base/output/termination.hpp"
#include "runtime/services/check_on_read.hpp"
#include "base/fio/fio.hpp"
#include "tests/runtime/read_model_fixture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

using namespace read_model;
using A7 = std::array<std::int32_t, 7>;

class ValueReader : public ReadModel {
 protected:
  // Reads coefficient csno from header of kIn, argument sets and fixed elements as given.
  void read(const std::string& header, std::int32_t csno, A7 sets, A7 elts, const std::string& chstel = "nnnn",
            char filetype = 'h', const std::string& actp = "cs") {
    FixedText<3> txoo = "xyz";
    errmes = "";
    xqrdpcu(kIn, filetype, header, actp, csno, sets, elts, false, chstel, false, txoo, errmes);
    EXPECT_EQ(txoo, "");
  }
  std::vector<float>& x() { return storage[X - 1].r; }
  ErrorText errmes;
};

TEST_F(ValueReader, WholeFixedElementAndSubsetParts) {
  const auto xinfo = info("X", {{"COMM", {"agr", "mfg", "svc"}}, {"REG", {"usa", "eu"}}});
  put_real("XALL", v8({3, 2}), 2, &xinfo);
  put_real("XROW", v8({2}), 1);
  put_real("XFOD", v8({2, 2}), 2);
  put_real("TFWD", v8({3}), 1);
  reopen();

  read("XALL", X, {COMM, REG}, {}, "ffny");
  EXPECT_EQ(x(), (std::vector<float>{10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(errmes, "");

  // The second element of COMM: positions (2,1) and (2,2) only.
  x().assign(6, -1);
  read("XROW", X, {COMM, REG}, {2, 0});
  EXPECT_EQ(x(), (std::vector<float>{-1, 10, -1, -1, 20, -1}));

  // FOOD is agr and svc: rows 1 and 3 of X, row 2 untouched.
  x().assign(6, -1);
  read("XFOD", X, {FOOD, REG}, {});
  EXPECT_EQ(x(), (std::vector<float>{10, -1, 20, 30, -1, 40}));

  // TFWD shifts by its offset 2 into TIME: t3, t4, t5.
  read("TFWD", T, {TFWD}, {});
  EXPECT_EQ(storage[T - 1].r, (std::vector<float>{-1, -1, 10, 20, 30}));
}

TEST_F(ValueReader, DoubleTwinIntegersAndStrings) {
  put_real("XALL", v8({3, 2}), 2);
  put("NINT", v8({3}), 1, {}, {7, 8, 9}, {}, 1);
  const std::string text = "alpha beta  ";
  put("SSTR", v8({2}), 1, {}, {}, std::vector<char>(text.begin(), text.end()), 6);
  reopen();
  xqbas1::usedoublec = true;
  read("XALL", X, {COMM, REG}, {});
  xqbas1::usedoublec = false;
  EXPECT_EQ(storage[X - 1].d, (std::vector<double>{10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(x(), std::vector<float>(6, -1));
  read("NINT", N, {COMM}, {});
  EXPECT_EQ(storage[N - 1].i, (std::vector<std::int32_t>{7, 8, 9}));
  read("SSTR", S, {REG}, {});
  EXPECT_EQ(std::string(storage[S - 1].c.begin(), storage[S - 1].c.end()), text);
}

TEST_F(ValueReader, ScalarAndUnnamedSet) {
  put_real("SCAL", v8({}), 0);
  // NUM has no element names in the model or on file: only its set name is compared.
  const auto yinfo = info("Y", {{"NUM", {}}, {"REG", {"usa", "eu"}}});
  put_real("YNUM", v8({2, 2}), 2, &yinfo);
  reopen();
  read("SCAL", SC, {}, {});
  EXPECT_EQ(storage[SC - 1].r, std::vector<float>{10});
  read("YNUM", Y, {NUM, REG}, {}, "fffy");
  EXPECT_EQ(storage[Y - 1].r, (std::vector<float>{10, 20, 30, 40}));
  EXPECT_EQ(errmes, "");
}

TEST_F(ValueReader, RefusedReadsLeaveTheCoefficientUntouched) {
  put_real("XALL", v8({3, 2}), 2);
  put_real("XROW", v8({2}), 1);
  reopen();
  struct Case {
    std::string what, header;
    A7 sets, elts;
    char filetype;
    std::string actp, message, line;
  } cases[] = {
      {"fixed element past its set", "XROW", {COMM, REG}, {4, 0}, 'h', "cs", "E-Fixed element 4 outside 1..3 at argument 1", ""},
      {"fixed element 0 is a set; -1 is outside", "XROW", {COMM, REG}, {-1, 0}, 'h', "cs", "E-Fixed element -1", ""},
      {"not a subset", "XALL", {REG, REG}, {}, 'h', "cs", "E-Expect subset",
       "RDArgSetNo set is \"REG\" 3, CS set is \"COMM\" 1"},
      {"set number outside the set table", "XALL", {COMM, 9}, {}, 'h', "cs", "E-RDArgSetNo out of range: 9", ""},
      {"file type", "XALL", {COMM, REG}, {}, 'x', "cs", "E-Unexpected FileType: x", ""},
      {"storage kind", "XALL", {COMM, REG}, {}, 'h', "zz", "E-Unexpected ACTP: zz", ""},
  };
  for (const Case& c : cases) {
    cap.terminal.clear();
    cap.out.clear();
    EXPECT_EQ(status_of([&] { read(c.header, X, c.sets, c.elts, "nnnn", c.filetype, c.actp); }), 4) << c.what;
    EXPECT_TRUE(error_says("XQRDPCU", c.message)) << c.what << "\n" << cap.out;
    if (!c.line.empty()) {
      EXPECT_TRUE(shows(c.line)) << c.what << "\n" << terminal_text(cap);
    }
    EXPECT_EQ(x(), std::vector<float>(6, -1)) << c.what;
    fresh_tables();
    build();
    har_files::reset_for_tests();
    ms = har_readback::memory_unit(kOut);
    put_real("XALL", v8({3, 2}), 2);
    put_real("XROW", v8({2}), 1);
    reopen();
  }
}

TEST_F(ValueReader, MoreThanSevenArgumentsStopsBeforeReading) {
  put_real("XALL", v8({3, 2}), 2);
  reopen();
  jqxqcom1::csnind(X) = 8;
  EXPECT_EQ(status_of([&] { read("XALL", X, {COMM, REG}, {}); }), 4);
  EXPECT_TRUE(error_says("XQRDPCU", "E-MMCSARG too small"));
  EXPECT_EQ(x(), std::vector<float>(6, -1));
}

// A value that is not a finite number, placed by a READ of a data file, stops the run as the user's
// error naming the element; values the read does not place, and the program's own re-reads, pass.
TEST_F(ValueReader, AReadOfDataRefusesAValueThatIsNotAFiniteNumber) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    std::string what;
    std::vector<float> values;  // X(COMM,REG) on file, first argument fastest
    A7 elts;                    // fixed elements of the read
    bool finite_only;
    int status;                 // -1: the read stands
    std::string line;           // the terminal line naming the element
  } cases[] = {
      {"NaN at (mfg,usa)", {10, nan, 30, 40, 50, 60}, {}, true, 1, "The value of 'X' at (mfg,usa) read from header 'XBAD' is NaN."},
      {"infinity at (svc,eu)", {10, 20, 30, 40, 50, inf}, {}, true, 1, "The value of 'X' at (svc,eu) read from header 'XBAD' is +Infinity."},
      {"minus infinity", {-inf, 20, 30, 40, 50, 60}, {}, true, 1, "The value of 'X' at (agr,usa) read from header 'XBAD' is -Infinity."},
      {"finite extremes", {3.0e38F, -3.0e38F, 1.0e-45F, 0, -0.0F, 60}, {}, true, -1, ""},
      {"the program's own re-read", {10, nan, 30, 40, 50, 60}, {}, false, -1, ""},
  };
  for (const Case& c : cases) {
    fresh_tables();
    build();
    har_files::reset_for_tests();
    ms = har_readback::memory_unit(kOut);
    put("XBAD", v8({3, 2}), 2, c.values, {}, {}, 1);
    reopen();
    cap.terminal.clear();
    cap.out.clear();
    FixedText<3> txoo;
    errmes = "";
    const int status = status_of([&] {
      xqrdpcu(kIn, 'h', "XBAD", "cs", X, A7{COMM, REG}, c.elts, false, "nnnn", false, txoo, errmes, c.finite_only);
    });
    EXPECT_EQ(status, c.status) << c.what << "\n" << cap.out;
    if (c.status == 1) {
      EXPECT_TRUE(error_says("XQRDPCU", "E-Header 'XBAD' holds a value that is not a finite number")) << c.what;
      EXPECT_TRUE(shows(c.line)) << c.what << "\n" << terminal_text(cap);
    }
  }

  // A NaN the coefficient held before is not the read's: a part that does not place it passes.
  fresh_tables();
  build();
  har_files::reset_for_tests();
  ms = har_readback::memory_unit(kOut);
  put_real("XROW", v8({2}), 1);
  reopen();
  x() = {nan, -1, -1, -1, -1, -1};
  FixedText<3> txoo;
  errmes = "";
  EXPECT_EQ(status_of([&] {
              xqrdpcu(kIn, 'h', "XROW", "cs", X, A7{COMM, REG}, A7{2, 0}, false, "nnnn", false, txoo, errmes, true);
            }),
            -1);
  EXPECT_EQ(x()[1], 10.0F);
  EXPECT_TRUE(std::isnan(x()[0]));
}

// A text data file: the next array, through the subset FOOD, and the orientation it carries.
TEST_F(ValueReader, TextArraysThroughASubsetAndTheUpdatedCopy) {
  kq_output::set_unit_line_writer(nullptr);
  ErrorText e;
  kqsrec(true, e);
  ScratchDir dir;
  const std::string name = dir.file("values.txt");
  make_file(name, "2 2 real row_order ;\n 1 2\n 3 4\n");
  fio::OpenSpec spec;
  spec.file = name;
  spec.status = fio::Status::old;
  spec.action = fio::Action::read;
  ASSERT_EQ(fio::open(kIn, spec), 0);
  FixedText<3> txoo = "xyz";
  const A7 sets{FOOD, REG}, none{};
  xqrdpcu(kIn, 't', "", "cs", X, sets, none, false, "nnnn", false, txoo, errmes);
  EXPECT_EQ(x(), (std::vector<float>{1, -1, 3, 2, -1, 4})) << cap.out;
  EXPECT_EQ(txoo, "row");
  fio::close(kIn);

  // The updated copy: the reader takes the views the store gives for it.
  static std::vector<float> updated;
  updated.assign(6, -1);
  runtime_hooks::xqutp = [](std::int32_t, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp, ErrorText& er) {
    xqbas1::xqinitspv3(cvrp, er);
    xqbas1::xqinitdpv3(cvdp, er);
    cvrp.prvalues2 = FArrayView<float, 2>(updated.data(), {FBounds{1, 3}, FBounds{1, 2}});
  };
  put_real("XALL", v8({3, 2}), 2);
  reopen();
  read("XALL", X, {COMM, REG}, {}, "nnnn", 'h', "uc");
  EXPECT_EQ(updated, (std::vector<float>{10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(x(), (std::vector<float>{1, -1, 3, 2, -1, 4}));
  runtime_hooks::reset_for_tests();
}

// ---- check-on-read ----

struct CheckCase {
  std::string what;
  std::string chstel;
  std::string header;  // one of the headers of the fixture below
  A7 elts;             // fixed elements of the READ of X(COMM,REG)
  int status;          // -1 the read stands
  std::string errmes;  // after the read, or the stop's message
  std::vector<std::string> lines;    // terminal lines expected
  std::vector<std::string> absent;   // texts that must not appear
};

class CheckOnRead : public ValueReader {
 protected:
  void write_headers() {
    const Arg comm{"COMM", {"agr", "mfg", "svc"}}, reg{"REG", {"usa", "eu"}};
    const auto put_info = [&](const std::string& h, const std::string& cs, const std::vector<Arg>& args, V8 dims,
                              std::int32_t nd) {
      const auto se = info(cs, args);
      put_real(h, dims, nd, &se);
    };
    put_info("XGOO", "X", {comm, reg}, v8({3, 2}), 2);
    put_info("XCAS", "x", {{"comm", {"AGR", "mfg", "svc"}}, {"reg", {"usa", "EU"}}}, v8({3, 2}), 2);
    put_info("XSET", "X", {{"COM", {"agr", "mfg", "svc"}}, reg}, v8({3, 2}), 2);
    put_info("XELT", "X", {{"COMM", {"agr", "man", "svc"}}, reg}, v8({3, 2}), 2);
    put_info("XCNM", "XX", {comm, reg}, v8({3, 2}), 2);
    // One argument on file: read into X(COMM,"usa"), the READ's second argument one element.
    put_info("XNAR", "X", {{"COMM", {}}}, v8({3}), 1);
    put_info("XUNK", "X", {{"COMMODITY", {"agr", "mfg", "svc"}}, reg}, v8({3, 2}), 2);
    put_info("XMUL", "XX", {{"COM", {"agr", "mfg", "svc"}}, reg}, v8({3, 2}), 2);
    put_info("XMIX", "X", {{"COMM", {"agr", "man", "svc"}}, {"REGION", {"usa", "eu"}}}, v8({3, 2}), 2);
    // Six COMM names on file and one REG name: the file's list of REG ends before the model's.
    put_info("XSHT", "X", {{"COMM", {"agr", "mfg", "svc", "c4", "c5", "c6"}}, {"REG", {"usa"}}}, v8({6, 1}), 2);
    put_info("XROW", "X", {{"REG", {"usa", "eu"}}}, v8({2}), 1);
    put_info("XONE", "X", {{"COMM", {"svc"}, true, 3}, reg}, v8({1, 2}), 2);
    put_real("XNOS", v8({3, 2}), 2);
  }
  // xqcse on its own for a READ of all of X(COMM,REG), given the records the reader returns for a header.
  struct Direct {
    std::string header;
    kqbas1_procedures::tphasetandeltinfo se;
    kqbas1_procedures::tphabasicinfo basic;
    bool ok = true;
    ErrorText e;
  };
  static Direct direct(const std::string& header) {
    Direct d;
    d.header = header;
    kq_header_interface::translate_header_info(kIn, m_str::str(header), std::nullopt, &d.basic, &d.se);
    return d;
  }
  static void check(Direct& d, const std::string& chstel) {
    xqcse(chstel, d.header, X, A7{COMM, REG}, A7{}, v8({3, 2}), d.se, d.basic, d.ok, d.e);
  }
};

TEST_F(CheckOnRead, SettingsAgainstFileDifferences) {
  const std::string fatal = "E:Check-on-read fatal error", warn = "W-Check-on-read warning";
  const std::vector<CheckCase> cases{
      {"no checks", "nnnn", "XSET", {}, -1, "", {}, {"mismatch"}},
      {"all agree", "fffy", "XGOO", {}, -1, "", {}, {"mismatch"}},
      {"case ignored", "fffy", "XCAS", {}, -1, "", {}, {"mismatch"}},
      {"no set information: no check", "fffy", "XNOS", {}, -1, "", {}, {"mismatch"}},
      {"set warning, read stands", "wfnn", "XSET", {}, -1, warn,
       {"(%%WARNING.  Set info mismatch reading from header 'XSET')"}, {"%% Set at argument"}},
      {"element fatal", "wfnn", "XELT", {}, 1, fatal,
       {"%% Element number 2 in set at argument 1 on file", "  is 'man' but expected 'mfg'.", "(Set is 'COMM'.)",
        "(Element information mismatch reading from header 'XELT')", " You can turn off check-on-read."},
       {"WARNING"}},
      {"set fatal", "fnny", "XSET", {}, 1, fatal,
       {"%% Set at argument 1 on file is 'COM' but expected 'COMM'.",
        "(Set information mismatch reading from header 'XSET')"},
       {}},
      {"coefficient fatal", "nnfn", "XCNM", {}, 1, fatal,
       {"%% Coefficient name on file is 'XX' but expected 'X'.",
        "(Coefficient information mismatch reading from header 'XCNM')"},
       {}},
      {"coefficient warning", "nnwn", "XCNM", {}, -1, warn,
       {"(%%WARNING.  Coefficient info mismatch reading from header 'XCNM')"}, {}},
      {"argument count when exact", "fnny", "XNAR", {0, 1}, 1, fatal,
       {"%% Number of arguments on file is 1, expected 2.",
        "(Number of arguments information mismatch reading from header 'XNAR')"},
       {}},
      {"argument count as a warning: the arguments are not compared", "wfny", "XNAR", {0, 1}, -1, warn,
       {"(%%WARNING.  Number of arguments info mismatch reading from header 'XNAR')"}, {"%% Set", "%% Element"}},
      {"set not in the model", "fnnn", "XUNK", {}, 1, fatal,
       {" %% Unexpected set \"COMMODITY\" on the file.", "   Unexpected since this set is not in the MRV file.",
        "(Set information mismatch reading from header 'XUNK')"},
       {}},
      {"set not in the model, warning", "wnnn", "XUNK", {}, -1, warn,
       {"(%%WARNING.  Set info mismatch reading from header 'XUNK')"}, {"Unexpected set"}},
      {"only the first warning", "wwwn", "XMUL", {}, -1, warn,
       {"(%%WARNING.  Set info mismatch reading from header 'XMUL')"}, {"Coefficient info"}},
      {"a fatal mismatch prevents the warning", "wfnn", "XMIX", {}, 1, fatal,
       {"(Element information mismatch reading from header 'XMIX')"}, {"WARNING", "%% Set at argument"}},
      {"one element of X against a one-dimensional header", "ffnn", "XROW", {2, 0}, -1, "", {}, {"mismatch"}},
      {"the same header when exact", "fnny", "XROW", {2, 0}, 1, fatal,
       {"%% Number of arguments on file is 1, expected 2."}, {}},
      {"fixed elements compared when exact", "ffny", "XONE", {2, 0}, 1, fatal,
       {"%% Element at argument 1 on file is 'svc' but", "  expected 'mfg'."}, {}},
      {"the fixed element agrees", "ffny", "XONE", {3, 0}, -1, "", {}, {"mismatch"}},
  };
  for (const CheckCase& c : cases) {
    fresh_tables();
    build();
    har_files::reset_for_tests();
    ms = har_readback::memory_unit(kOut);
    write_headers();
    reopen();
    cap.terminal.clear();
    cap.out.clear();
    const int status = status_of([&] { read(c.header, X, {COMM, REG}, c.elts, c.chstel); });
    EXPECT_EQ(status, c.status) << c.what << "\n" << cap.out;
    if (c.status < 0) {
      EXPECT_EQ(errmes, c.errmes) << c.what;
    } else {
      EXPECT_TRUE(error_says("XQCSE", c.errmes)) << c.what << "\n" << cap.out;
      // A mismatch is the user's data problem, not a fault of the program.
      EXPECT_EQ(cap.out.find("internal program error"), std::string::npos) << c.what;
    }
    for (const std::string& l : c.lines) EXPECT_TRUE(shows(l)) << c.what << ": " << l << "\n" << terminal_text(cap);
    for (const std::string& t : c.absent) EXPECT_EQ(cap.out.find(t), std::string::npos) << c.what << ": " << t;
    // A warning or no mismatch leaves the values read.
    if (c.status < 0 && c.elts[0] == 0) {
      EXPECT_EQ(x()[0], 10.0F) << c.what;
    }
  }
}

TEST_F(CheckOnRead, ReportReturnsOkAndCountsOneWarning) {
  write_headers();
  reopen();
  Direct d = direct("XSET");
  check(d, "nnnn");
  EXPECT_TRUE(d.ok);
  EXPECT_EQ(d.e, "");
  check(d, "wnnn");
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.e, "W-Check-on-read warning");
  EXPECT_EQ(kq_dict_str_int::dict_str_int_get(termination::warning_count, m_str::str("general"), 0), 1);
}

// XSHT holds 6 x 1 values: the read stops at the sizes before check-on-read; the check itself, given
// the header's records, finds the file's list of REG short and says so.
TEST_F(CheckOnRead, AFilesElementListShorterThanTheSet) {
  write_headers();
  reopen();
  EXPECT_EQ(status_of([&] { read("XSHT", X, {COMM, REG}, {}, "ffny"); }), 1);
  EXPECT_TRUE(shows("   Mismatch between Header dimensions on file and coefficient dimensions.")) << terminal_text(cap);
  EXPECT_EQ(x(), std::vector<float>(6, -1.0F));
  reopen();
  Direct d = direct("XSHT");
  cap.terminal.clear();
  EXPECT_EQ(status_of([&] { check(d, "ffny"); }), 1);
  for (const std::string l : {"%% Element number 2 in set at argument 2 on file", "  is missing but expected 'eu'.",
                              "(Set is 'REG'.)"})
    EXPECT_TRUE(shows(l)) << l << "\n" << terminal_text(cap);
  EXPECT_TRUE(error_says("XQCSE", "E:Check-on-read fatal error"));
}

TEST_F(CheckOnRead, CoefficientNameComparedWithoutSetNames) {
  write_headers();
  reopen();
  // XCNM names the coefficient XX; the cases take away the set names, then also the argument count.
  struct Case {
    std::string what;
    bool coeffdimknown, setinfoknown;
    int status;
  } cases[] = {{"argument count but no set names", true, false, 1}, {"no argument count", false, false, -1}};
  for (const Case& c : cases) {
    Direct d = direct("XCNM");
    d.se.coeffdimknown = c.coeffdimknown;
    d.se.setinfoknown = c.setinfoknown;
    d.se.setnames[0] = "NOSUCHSET";
    cap.out.clear();
    cap.terminal.clear();
    EXPECT_EQ(status_of([&] { check(d, "ffff"); }), c.status) << c.what;
    if (c.status > 0) {
      EXPECT_TRUE(shows("%% Coefficient name on file is 'XX' but expected 'X'.")) << c.what << "\n" << terminal_text(cap);
      EXPECT_TRUE(error_says("XQCSE", "E:Check-on-read fatal error")) << c.what;
    } else {
      EXPECT_TRUE(d.ok) << c.what;
    }
    // Set names are not on file: they are neither looked up nor compared.
    EXPECT_EQ(cap.out.find("Unexpected set"), std::string::npos) << c.what;
    EXPECT_EQ(cap.out.find("%% Set at argument"), std::string::npos) << c.what;
  }
}

}  // namespace
