// Tests of the shock statements: the shock lists that tables of statements build (value sources,
// levels conversion, additional and target shocks), the refusals, shock files with the wrong count,
// and the automatic shocks.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <fstream>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "cmf/cmchsh.hpp"
#include "cmf/hooks.hpp"
#include "cmf/option_records.hpp"
#include "cmf/xqrwcmf.hpp"
#include "har/har_files.hpp"
#include "har/header_register.hpp"
#include "har/header_writer.hpp"
#include "har/indexing_types.hpp"
#include "har/record_stream.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tests/cmf/cmf_model.hpp"

namespace {

// Values of coefficient C2(COM,REG): 10 x commodity + region.
float c2_value(std::int32_t com, std::int32_t reg) { return static_cast<float>(10 * com + reg); }

// The coefficient values the runtime would give: LP(REG) = 100, 200, 50; C2 as above over the
// statement's sets (COM or AGCOM) and elements.
void test_xqwcvva(std::int32_t csno, std::span<const std::int32_t> argset, std::span<const std::int32_t> argelt,
                  std::vector<float>& values, ErrorText&) {
  values.clear();
  auto places = [&](std::size_t k, std::int32_t own) {
    if (argelt[k] > 0) return std::vector<std::int32_t>{argelt[k]};
    if (argset[k] == 3) return std::vector<std::int32_t>{1, 4};  // AGCOM in COM
    std::vector<std::int32_t> all;
    for (std::int32_t i = 1; i <= jqxqcom1::ssz(own); ++i) all.push_back(i);
    return all;
  };
  if (csno == 1) {
    const float lp[] = {100, 200, 50};
    for (const std::int32_t r : places(0, 1)) values.push_back(lp[r - 1]);
    return;
  }
  for (const std::int32_t r : places(1, 1))
    for (const std::int32_t c : places(0, 2)) values.push_back(c2_value(c, r));
}

void test_xqccuvv(std::int32_t csno, std::span<float> values, ErrorText&) {
  ASSERT_EQ(csno, 1);
  values[0] = 100;
  values[1] = 200;
  values[2] = 50;
}

class Shocks : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    setup_shock_model();
  }
  // Variable types, levels and coefficients; the closure: qo at its AGCOM components, p, gdp, x and
  // qf exogenous, kt endogenous.
  void setup_shock_model() {
    using namespace jqxqcom1;
    const char* tp[] = {"p", "p", "p", "c", "p", "p"};
    vpq = {"q", "p", "v", "v", "q", "q"};
    for (std::int32_t v = 1; v <= numvc; ++v) vctp(v) = tp[v - 1];
    levels = {"c_qo", "", "", "", "", ""};
    // Levels: p from coefficient LP (1), x from ORIG_LEVEL 50, qo from an unavailable c_qo.
    vclev(P) = 1;
    vclev(X) = -1;
    vclevc(X) = "50";
    allcs(4, errmes);
    numcs = 4;
    const char* names[] = {"LP", "C2", "PS", "SYS"};
    std::vector<std::int32_t> sets;
    const std::vector<std::vector<std::int32_t>> args = {{REG}, {COM, REG}, {REG}, {}};
    for (std::int32_t c = 1; c <= 4; ++c) {
      csnam(c) = names[c - 1];
      csnind(c) = static_cast<std::int32_t>(args[static_cast<std::size_t>(c - 1)].size());
      csstnp(c) = static_cast<std::int32_t>(sets.size()) + 1;
      for (const auto s : args[static_cast<std::size_t>(c - 1)]) sets.push_back(s);
      cspostsim(c) = c == 3 ? "y" : "n";
      cscalc(c) = "y";
    }
    csstn.allocate(static_cast<std::int64_t>(sets.size()));
    for (std::size_t k = 0; k < sets.size(); ++k) csstn(static_cast<std::int64_t>(k + 1)) = sets[k];
    ncsstn = static_cast<std::int32_t>(sets.size());
    exocom = {6, 3, 1, 12, 0, 2};
    exolis = {1, 4, 5, 8, 9, 12};
    cmf_hooks::xqwcvva = &test_xqwcvva;
    cmf_hooks::xqccuvv = &test_xqccuvv;
    ErrorText e;
    kqsrec(false, e);
    kqscmf(true, e);
  }

  // Reads text as the Command file and runs the shock reader.
  void run(const std::string& text, char homo = ' ', bool autshk = false) {
    ASSERT_TRUE(read(text)) << out();
    using namespace jqxqcom1;
    cv.numcvc = numvc;
    cv.cvcnam = var_names();
    cv.cvcncp = std::as_const(ncp).view();
    cv.cvctp = TextArrayView(vctp);
    cv.cvcvpqtype = TextArrayView(std::span<const FixedText<1>>(vpq));
    cv.cvcnin = std::as_const(vcnind).view();
    cv.dcvstn = nvcstn;
    cv.cvcstn = std::as_const(vcstn).view();
    cv.cvclvn = levels_names();
    md.mmel = static_cast<std::int32_t>(stel.size());
    md.stel = elements();
    md.ssios = cview(ssios4);
    md.ssmpst = cview(ssmpst4);
    md.dssmp = md.nssmp = 4;
    md.ssmp = cview(ssmp4);
    md.numucs = 3;
    shkcmp.assign(6, -1);
    shockl.assign(40, -1);
    shock.assign(60, -99.0f);
    sl = ShockLists{};
    sl.shkcmp = vview(shkcmp);
    sl.mmlist = 40;
    sl.mmlist_name = "MMLIST";
    sl.shockl = vview(shockl);
    sl.mmshk = mmshk;
    sl.mmshk_name = "MMSHK";
    sl.shock = vview(shock);
    cmchsh("xq", cv, homo, md, cview(exocom), static_cast<std::int32_t>(exolis.size()), cview(exolis), sl, 41, 40,
           true, autshk, true, errmes);
  }
  std::vector<std::int32_t> list() const { return std::vector<std::int32_t>(shockl.begin(), shockl.begin() + sl.tshlis); }
  std::vector<float> values() const { return std::vector<float>(shock.begin(), shock.begin() + sl.tshock); }
  std::string file(const std::string& name, const std::string& text) {
    const std::string path = cat_text(dir.path(), "/", name);
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
    return path;
  }

  // A header array file at path holding real headers (name, sizes, values).
  struct RealHeader {
    std::string name;
    std::vector<std::int32_t> dims;
    std::vector<float> values;
    std::vector<std::vector<std::string>> sets;  // per dimension: set name, then its elements
  };
  std::string har_file(const std::string& name, std::vector<RealHeader> headers) {
    constexpr std::int32_t unit = 77;
    auto ms = std::make_shared<har_io::MemoryStream>();
    har_files::ensure_har_file_index(unit);
    har_files::attach_stream(unit, ms, "/tmp/shocks.har");
    for (RealHeader& h : headers) {
      data_container_types::data_args a;
      const std::vector<std::int32_t> ones(h.dims.size(), 1);
      indexing_types::indexer_init(a.index, h.dims, ones, h.dims);
      a.rdat = FArrayView<float, 1>(h.values.data(), {FBounds{1, static_cast<std::int64_t>(h.values.size())}});
      create_header_methods::set_header_data_obj(unit, h.name, 'r', std::nullopt, a);
      if (!h.sets.empty()) {
        std::vector<std::string_view> names;
        std::vector<char> status;
        std::string elements;
        std::vector<std::int32_t> addr, sizes, nums;
        for (const auto& set : h.sets) {
          names.push_back(set[0]);
          status.push_back('k');
          addr.push_back(static_cast<std::int32_t>(elements.size() / 12) + 1);
          sizes.push_back(static_cast<std::int32_t>(set.size()) - 1);
          nums.push_back(0);
          for (std::size_t e = 1; e < set.size(); ++e) elements += FixedText<12>(set[e]).str();
        }
        m_str::str sub;
        create_header_methods::set_header_setel_info_via_hname(unit, h.name, names, status,
                                                               std::span<const char>(elements.data(), elements.size()),
                                                               12, addr, sizes, nums, sub);
        create_header_methods::add_header_friend(unit, h.name, m_str::str("DATA"), sub);
      }
      har_data_write::write_header_to_file(unit, h.name);
    }
    const std::string path = cat_text(dir.path(), "/", name);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(ms->bytes().data(), 1, ms->bytes().size(), f);
    std::fclose(f);
    har_files::remove_har_file_index(unit);
    return path;
  }

  std::vector<FixedText<1>> vpq;
  std::vector<std::int32_t> exocom, exolis, shkcmp, shockl;
  std::vector<float> shock;
  std::int32_t mmshk = 60;
  CondensedVariables cv;
  ShockModelData md;
  ShockLists sl;
};

struct ListCase {
  const char* name;
  std::string text;
  std::vector<std::int32_t> shkcmp;
  std::vector<std::int32_t> shockl;
  std::vector<float> shock;
};

const std::vector<float> twelve_halves(12, 5.0f);

const ListCase list_cases[] = {
    {"Uniform", "shock p = uniform 2 ;", {0, 3, 0, 0, 0, 0}, {}, {2, 2, 2}},
    {"ValueList", "shock p = 1 2*3 ;", {0, 3, 0, 0, 0, 0}, {}, {1, 3, 3}},
    {"NumberForms", "shock p = 1.5e-3 -2 .5 ;", {0, 3, 0, 0, 0, 0}, {}, {1.5e-3f, -2, 0.5f}},
    // A comma or slash that ends a value drops nothing.
    {"ValuesEndedByCommas", "shock p = 1, 2*3/ ;", {0, 3, 0, 0, 0, 0}, {}, {1, 3, 3}},
    {"UniformEndedByAComma", "shock p = uniform 5., ;", {0, 3, 0, 0, 0, 0}, {}, {5, 5, 5}},
    {"SomeByNumber", "shock qo 4 9 = 0.5 0.75 ;", {2, 0, 0, 0, 0, 0}, {4, 9}, {0.5f, 0.75f}},
    {"PartlyExogenous", "shock qo = uniform 1 ;", {6, 0, 0, 0, 0, 0}, {1, 4, 5, 8, 9, 12}, {1, 1, 1, 1, 1, 1}},
    {"ByArguments", "shock qo(AGCOM,\"eu\") = 1 2 ;", {2, 0, 0, 0, 0, 0}, {5, 8}, {1, 2}},
    {"Coefficient", "shock p = coefficient LP ;", {0, 3, 0, 0, 0, 0}, {}, {100, 200, 50}},
    {"CoefficientPart", "shock p(\"eu\") = coefficient LP(\"eu\") ;", {0, 1, 0, 0, 0, 0}, {2}, {200}},
    {"CoefficientOnPartlyExogenous", "shock qo = coefficient C2 ;", {6, 0, 0, 0, 0, 0}, {1, 4, 5, 8, 9, 12},
     {11, 41, 12, 42, 13, 43}},
    {"CoefficientOverSubset", "shock qo(AGCOM,REG) = coefficient C2(AGCOM,REG) ;", {6, 0, 0, 0, 0, 0},
     {1, 4, 5, 8, 9, 12}, {11, 41, 12, 42, 13, 43}},
    {"FinalLevel", "final_level p = 110 220 50 ;", {0, 3, 0, 0, 0, 0}, {}, {10, 10, 0}},
    {"Change", "change p = uniform 10 ;", {0, 3, 0, 0, 0, 0}, {}, {10, 5, 20}},
    {"PercentChangeOfChangeVariable", "percent_change x = uniform 10 ;", {0, 0, 0, 12, 0, 0}, {}, twelve_halves},
    {"FinalLevelOfChangeVariable", "final_level x 2 = 60 ;", {0, 0, 0, 1, 0, 0}, {2}, {10}},
    {"Rate", "shock gdp = rate% 10 ;", {0, 0, 1, 0, 0, 0}, {}, {2}},
    {"Additional", "shock p = uniform 10 ;\nashock p = uniform 10 ;", {0, 3, 0, 0, 0, 0}, {}, {21, 21, 21}},
    {"AdditionalChangeVariable", "shock x 1 = 10 ;\nashock x 1 = 10 ;", {0, 0, 0, 1, 0, 0}, {1}, {20}},
    {"AdditionalChangeAtShockedLevel", "shock p 1 = 10 ;\nachange p 1 = 5 ;", {0, 1, 0, 0, 0, 0}, {1}, {15}},
    {"AdditionalAlone", "ashock gdp = 3 ;", {0, 0, 1, 0, 0, 0}, {}, {3}},
    {"Target", "shock p = uniform 10 ;\ntshock p 2 = 3 ;", {0, 3, 0, 0, 0, 0}, {}, {10, 3, 10}},
    {"TargetAlone", "tshock gdp = 4 ;", {0, 0, 1, 0, 0, 0}, {}, {4}},
    {"LevelsName", "shock c_qo 1 = 7 ;", {1, 0, 0, 0, 0, 0}, {1}, {7}},
    {"KindOrderNotFileOrder", "change p = uniform 100 ;\nshock gdp = 2 ;\nshock qo 1 = 7 ;", {1, 3, 1, 0, 0, 0}, {1},
     {7, 100, 50, 200, 2}},
};

class ShockLists_ : public Shocks, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ShockLists_, Built) {
  const ListCase& c = GetParam();
  // gdp is a power of a rate for the rate% case: level 1.25 by ORIG_LEVEL.
  jqxqcom1::vclev(GDP) = -1;
  jqxqcom1::vclevc(GDP) = "1.25";
  ASSERT_EQ(stops([&] { run(c.text); }), -1) << out();
  EXPECT_EQ(shkcmp, c.shkcmp) << out();
  EXPECT_EQ(list(), c.shockl);
  ASSERT_EQ(values().size(), c.shock.size()) << out();
  for (std::size_t k = 0; k < c.shock.size(); ++k)
    EXPECT_NEAR(values()[k], c.shock[k], 1e-4f * (1.0f + std::abs(c.shock[k]))) << k << "\n" << out();
}

INSTANTIATE_TEST_SUITE_P(Table, ShockLists_, ::testing::ValuesIn(list_cases),
                         [](const ::testing::TestParamInfo<ListCase>& i) { return std::string(i.param.name); });

struct RefusalCase {
  const char* name;
  std::string text;
  int status;
  std::vector<std::string> said;
};

const RefusalCase refusal_cases[] = {
    {"TwoShocks", "shock p = uniform 1 ;\nshock p 2 = 3 ;", 1,
     {" Some components of \"p\" have been specified more than once.",
      "(E-Some components specified more than once in SHOCK statements.)"}},
    {"ShockThenLevel", "final_level p 1 = 3 ;\nshock p = uniform 1 ;", 1,
     {"(E-Some components specified more than once in SHOCK statements.)"}},
    {"TwoAdditional", "ashock p = uniform 1 ;\nashock p 1 = 1 ;", 1,
     {"(E-Some components specified more than once in ASHOCK statements.)"}},
    {"TargetOnAdditional", "ashock p 1 = 1 ;\ntshock p 1 = 2 ;", 1,
     {"  [Cannot give two Target-types to the same component of a variable.]",
      "(E-Some components specified more than once in TSHOCK and or ASHOCK sta)"}},  // cut at 70
    {"Endogenous", "shock qo 2 = 1 ;", 1,
     {"qo(\"mnfc\",\"usa\") [this is component number 2] is not", "(E-Unexpected input"}},
    {"TooFew", "shock p = 1 ;", 1,
     {" Expected to find 3 shock values for 'p', but found only 1.", "use the word \"uniform\"",
      "(E-Too few shock values)"}},
    {"TooMany", "shock p = 1 2 3 4 ;", 1,
     {" Expected to find 3 shock values for 'p', but found at least 4.", "(E-Too many shock values)"}},
    {"NotIncreasing", "shock qo 4 1 = 1 2 ;", 1,
     {"   the component numbers must be given in INCREASING order.",
      "(E-Component numbers not in increasing order)"}},
    {"BadNumber", "shock p = 1 x 3 ;", 1, {"Shock value input \"x\" not as expected."}},
    {"BadUniform", "shock p = uniform x ;", 1, {"(E-problem converting string to real in shock command [1])"}},
    // A repeat count beyond 8 bytes is a bad value like another; it ended as a read error on unit 0.
    {"RepeatBeyondEightBytes", "shock p = 99999999999999999999*1 ;", 1,
     {"Shock value input \"99999999999999999999*1\" not as expected.",
      "(E-problem converting string to real(s) in shock command [2])"}},
    // A free-form read would take the number before the comma or slash and drop the rest.
    {"UniformWithAComma", "shock p = uniform 1,5 ;", 1,
     {"  %% Semantic error in Command file statement number 1 near", " %% Expected a real number but found \"1,5\".",
      "(E-problem converting string to real in shock command [1])"}},
    {"ListWithAComma", "shock p = 1,5 2 3 ;", 1,
     {"Shock value input \"1,5\" not as expected.", "Expecting a single precision real number but found \"1,5\".",
      "(E-problem converting string to real(s) in shock command [2])"}},
    {"RateWithASlash", "shock gdp = rate% 2/3 ;", 1,
     {" %% Expected a real number but found \"2/3\".", "(E-problem converting string to real in shock command [1])"}},
    {"RateOutsideShock", "ashock p = rate% 1 ;", 1, {"(E-Rate% only allowed in shock statements)"}},
    {"RateOnChangeVariable", "shock x = rate% 1 ;", 1, {"(E-Change variables not allowed with Rate%)"}},
    {"RateToMinus100", "shock gdp = rate% -500 ;", 1, {"(E-Post-sim rate out of range in Rate% case)"}},
    {"LevelsNotAvailable", "percent_change qo = uniform 1 ;", 1,
     {"The values of the coefficient \"c_qo\"", "Hence the corresponding \"percent_change\" statement",
      "(E-Values of coeff not available)"}},
    {"NoLevels", "percent_change qf = uniform 1 ;", 1,
     {"No levels values have been specified for variable \"qf\"", "(E-Values of coeff not available)"}},
    {"NoneExogenous", "shock kt = uniform 1 ;", 1, {" No components of 'kt' are exogenous.", "(E-Unexpected input"}},
    {"NotACoefficient", "shock p = coefficient ZZ ;", 1, {"    Sorry, \"ZZ\" is not a Coefficient.", "(E-Not a coeff)"}},
    {"PostSimCoefficient", "shock p = coefficient PS ;", 1, {"(E-Postsim coefficients not allowed)"}},
    {"SystemCoefficient", "shock gdp = coefficient SYS ;", 1, {"(E-System-initiated coefficients not allowed)"}},
    {"CoefficientArgumentCount", "shock p = coefficient C2(COM) ;", 1, {"(E-Wrong number of arguments for coeff)"}},
    {"CoefficientShape", "shock p = coefficient C2(\"food\",REG) ;", -1, {}},
    {"CoefficientOtherSets", "shock p = coefficient C2 ;", 1, {"(E-Var and coeff args do not match)"}},
    {"CoefficientNotSubset", "shock p = coefficient LP(COM) ;", 1, {"(E-Not a subset)"}},
    {"CoefficientNoElement", "shock p = coefficient LP(\"xx\") ;", 1, {"(E-Element not in expected set)"}},
    {"CoefficientAfterNumbers", "shock p 1 = coefficient LP ;", 1,
     {"(E-Var comp numbers not allowed with shock from coeff)"}},
    {"NoStatements", "steps = 2 ;", 1,
     {" There are no \"shock\" statements in the Command file.", "(E-No shock statements)"}},
};

class ShockRefusals : public Shocks, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ShockRefusals, Stop) {
  const RefusalCase& c = GetParam();
  jqxqcom1::vclev(GDP) = -1;
  jqxqcom1::vclevc(GDP) = "1.25";
  EXPECT_EQ(stops([&] { run(c.text); }), c.status) << out();
  for (const auto& s : c.said) EXPECT_TRUE(said(s)) << s << "\n" << out();
}

INSTANTIATE_TEST_SUITE_P(Table, ShockRefusals, ::testing::ValuesIn(refusal_cases),
                         [](const ::testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.name); });

TEST_F(Shocks, TextFileValues) {
  const std::string two = file("two.txt", "2 real ;\n 4 5\n");
  ASSERT_EQ(stops([&] { run(cat_text("shock qo(AGCOM,\"eu\") = file \"", two, "\" ;")); }), -1) << out();
  EXPECT_EQ(list(), (std::vector<std::int32_t>{5, 8}));
  EXPECT_EQ(values(), (std::vector<float>{4, 5}));
  // A select-from file gives every component; the exogenous ones are used.
  test_support::fresh_run_state();
  build_model();
  setup_shock_model();
  // Column order: the values of each column on a line of their own, so that they are stored 1 to 12.
  std::string all = "4 3 real col_order ;\n";
  for (int k = 1; k <= 12; ++k) all += cat_text(std::to_string(k), k % 4 == 0 ? "\n" : " ");
  const std::string whole = file("whole.txt", all);
  ASSERT_EQ(stops([&] { run(cat_text("shock qo = select from file \"", whole, "\" ;")); }), -1) << out();
  EXPECT_EQ(values(), (std::vector<float>{1, 4, 5, 8, 9, 12}));
}

TEST_F(Shocks, ShockFilesWithTheWrongCount) {
  struct Case {
    std::string contents;
    std::string statement;  // %F for the file
    bool names_file;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"3 real ;\n1 2 3\n", "shock qo(AGCOM,\"eu\") = file %F ;", true,
       {" Expected 2 values on shock file \"", "\" but found 3."}},
      {"1 real ;\n7\n", "shock p = file %F ;", true,
       {" Expecting data of size 3 but found", "data of size 1 on the file.", " Expected 3 values on shock file \"", "\" but found 1."}},
      {"12 real ;\n1 2 3 4 5 6 7 8 9 10 11 12\n", "shock qo = select from file %F ;", false,
       {" Expecting data of size 4x3 but found", "data of size 12 on the file.", "[See section 5.8 of KQD-3.]"}},
      // Too few values: a spreadsheet read reports the end of the file and the shock reader stops (a
      // number list ends the run in the line reader, which may not recover here).
      {"2 real spreadsheet ;\n1\n", "shock qo(AGCOM,\"eu\") = file %F ;", false,
       {"  End of file reached unexpectedly while reading data from a text file.",
        "(E-Error reading shocks (text file case))"}},
      // Sizes whose product passes 8 bytes (2^65 would wrap to 0): the count saturates, nothing is read.
      {"2 65536 65536 65536 65536 real ;\n1 2\n", "shock qo(AGCOM,\"eu\") = file %F ;", true,
       {" Expected 2 values on shock file \"", "\" but found 1099511627776."}},
  };
  for (const Case& c : cases) {
    test_support::fresh_run_state();
    build_model();
    setup_shock_model();
    const std::string path = file("bad.txt", c.contents);
    std::string text = c.statement;
    text.replace(text.find("%F"), 2, cat_text("\"", path, "\""));
    EXPECT_EQ(stops([&] { run(text); }), 1) << text << "\n" << out();
    for (const auto& s : c.said) EXPECT_TRUE(said(s)) << s << "\n" << out();
    EXPECT_TRUE(said("(E-Error reading shocks")) << out();
    if (c.names_file) {
      EXPECT_TRUE(said(path)) << out();
    }
  }
}

TEST_F(Shocks, HeaderArrayFileValues) {
  const std::string path = har_file("shocks.har", {{"PSHK", {3}, {1, 2, 3}, {}},
                                                   {"QSHK", {2}, {7, 8}, {}},
                                                   {"LONG", {10}, std::vector<float>(10, 1.0f), {}}});
  const std::string q = cat_text("\"", path, "\"");
  ASSERT_EQ(stops([&] {
              run(cat_text("shock p = file ", q, " header \"PSHK\" ;\nshock qo(AGCOM,\"eu\") = file ", q,
                           " header \"QSHK\" ;"));
            }),
            -1)
      << out();
  EXPECT_EQ(values(), (std::vector<float>{7, 8, 1, 2, 3}));  // qo before p in component order
  EXPECT_EQ(list(), (std::vector<std::int32_t>{5, 8}));
  // A slice at one element of a labelled header.
  test_support::fresh_run_state();
  build_model();
  setup_shock_model();
  const std::string labelled = har_file("labelled.har", {{"PREG", {3, 2}, {1, 2, 3, 4, 5, 6},
                                                          {{"REG", "usa", "eu", "row"}, {"CASE", "low", "high"}}}});
  ASSERT_EQ(stops([&] { run(cat_text("shock p = file \"", labelled, "\" header \"PREG\" slice \"high\" ;")); }), -1)
      << out();
  EXPECT_EQ(values(), (std::vector<float>{4, 5, 6}));
  // The wrong count names the file, the header and both counts.
  struct Case {
    std::string statement;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {cat_text("shock x 1-12 = file ", q, " header \"LONG\" ;"),
       {cat_text(" Expected 12 values at header \"LONG\" on file ", q, " but found 10."), "(E-Error reading shocks)"}},
      {cat_text("shock p = file ", q, " header \"NONE\" ;"),
       {" Header \"NONE\" not found on shock file", "(E - Header not found on shock file)"}},
      {cat_text("shock p = file ", q, " header \"TOOLONG\" ;"), {" Incorrect syntax for header name [\"TOOLONG\"]"}},
      {cat_text("shock p = file ", q, " header \"PSHK\" slice \"usa\" ;"),
       {"(E - error reading slice of header array)"}},
      {"shock p = file \"nowhere.har\" header \"PSHK\" ;", {"(E-Shock file not opened)"}},
  };
  for (const Case& c : cases) {
    test_support::fresh_run_state();
    build_model();
    setup_shock_model();
    EXPECT_EQ(stops([&] { run(c.statement); }), 1) << c.statement << "\n" << out();
    for (const auto& l : c.said) EXPECT_TRUE(said(l)) << l << "\n" << out();
  }
}

// A value on the shock file that is not a finite number stops the run naming the value's place, the
// header and the file (it would otherwise end the run later at an arithmetic problem with no cause).
TEST_F(Shocks, ShockFileValuesThatAreNotFiniteNumbersAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    std::vector<float> values;
    std::string value_number;
  };
  const Case cases[] = {{{1, nan, 3}, "2"}, {{inf, 2, 3}, "1"}, {{1, 2, -inf}, "3"}};
  for (const Case& c : cases) {
    test_support::fresh_run_state();
    build_model();
    setup_shock_model();
    const std::string path = har_file("shocks.har", {{"PSHK", {3}, c.values, {}}});
    const std::string q = cat_text("\"", path, "\"");
    EXPECT_EQ(stops([&] { run(cat_text("shock p = file ", q, " header \"PSHK\" ;")); }), 1) << out();
    EXPECT_TRUE(said(cat_text(" Value ", c.value_number, " at header \"PSHK\" on file ", q, " is not a finite number.")))
        << out();
    EXPECT_TRUE(said("(E-Shock file holds a value that is not a finite number)")) << out();
  }
}

// A header whose sets carry element names is read only where they are the variable's elements, in
// order (the set's name may differ, sets of one element are left out): one over other elements (a
// file of another variable) or in another order stops with a line naming both; one without names
// is read as it is.
TEST_F(Shocks, AHeaderOverOtherElementsIsRefused) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> dims;
    std::vector<std::vector<std::string>> sets;
    std::string refusal;  // empty: read
  };
  const Case cases[] = {
      {"the variable's own", {3}, {{"REG", "usa", "eu", "row"}}, ""},
      {"another set of its elements", {3}, {{"REGION", "usa", "eu", "row"}}, ""},
      {"a set of one beside", {1, 3}, {{"CASE", "base"}, {"REG", "usa", "eu", "row"}}, ""},
      {"no names", {3}, {}, ""},
      {"commodities", {3}, {{"COM", "agr", "mnf", "svc"}},
       "its set \"COM\" has \"agr\" as element 1, where set \"REG\" of \"p\" has \"usa\""},
      {"the regions in another order", {3}, {{"REG", "usa", "row", "eu"}},
       "its set \"REG\" has \"row\" as element 2, where set \"REG\" of \"p\" has \"eu\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::fresh_run_state();
    build_model();
    setup_shock_model();
    const std::string path = har_file("labelled.har", {{"PLAB", c.dims, {1, 2, 3}, c.sets}});
    const std::string q = cat_text("\"", path, "\"");
    const int stopped = stops([&] { run(cat_text("shock p = file ", q, " header \"PLAB\" ;")); });
    if (c.refusal.empty()) {
      EXPECT_EQ(stopped, -1) << out();
      EXPECT_EQ(values(), (std::vector<float>{1, 2, 3}));
      continue;
    }
    EXPECT_EQ(stopped, 1) << out();
    // A line of its own after a blank one, as the other messages of the shock reader.
    EXPECT_TRUE(said(cat_text(" \n  The header \"PLAB\" on file ", q, " is not for the components of \"p\": ", c.refusal,
                              ".\n")))
        << out();
    EXPECT_FALSE(said("\\")) << out();
    EXPECT_TRUE(said("(E-Shock file header is over other elements)")) << out();
  }
}

void zero_first_level(std::int32_t, std::span<float> values, ErrorText&) {
  values[0] = 0;
  values[1] = 200;
  values[2] = 50;
}

TEST_F(Shocks, LevelsAtZeroAndUncalculated) {
  cmf_hooks::xqccuvv = &zero_first_level;
  ASSERT_EQ(stops([&] { run("final_level p 1 = 0 ;"); }), -1) << out();
  EXPECT_EQ(values(), (std::vector<float>{0}));
  struct Case {
    std::string statement;
    bool calculated;
    int status;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"final_level p 1 = 5 ;", true, 1,
       {"  Original levels value of p(\"usa\") is zero.", "  Cannot move to levels value 5",
        "(E-LEVEL not possible via %-change shock)"}},
      {"change p 1 = 5 ;", true, 1, {"  Cannot change value by 5", "(E-CHANGE not possible via %-change shock)"}},
      {"change p = uniform 5 ;", false, 4, {"(E-Values of coeff LP not calculated)"}},
  };
  for (const Case& c : cases) {
    test_support::fresh_run_state();
    build_model();
    setup_shock_model();
    cmf_hooks::xqccuvv = &zero_first_level;
    if (!c.calculated) jqxqcom1::cscalc(1) = "n";
    EXPECT_EQ(stops([&] { run(c.statement); }), c.status) << c.statement << "\n" << out();
    for (const auto& l : c.said) EXPECT_TRUE(said(l)) << l << "\n" << out();
  }
}

// What the coefficient statement's read of values does besides (a file changed beside the run).
void (*between_statements)() = nullptr;
void coefficient_values_then_between(std::int32_t csno, std::span<const std::int32_t> argset,
                                     std::span<const std::int32_t> argelt, std::vector<float>& values, ErrorText& e) {
  test_xqwcvva(csno, argset, argelt, values, e);
  if (between_statements) between_statements();
}

// Two statements read one shock file, a statement between them: the second reads it as the first
// did, or, the file edited or replaced meanwhile, the run stops there with an E- line rather than
// take shocks from two files. A text file is opened again; a header array file stays open, so that
// a file put in its place is never read, but one edited in place would be.
TEST_F(Shocks, AShockFileChangedBetweenItsStatementsStopsTheRun) {
  namespace fs = std::filesystem;
  static std::string changed_file;
  struct Case {
    const char* what;
    void (*change)();
    bool header;
    bool stops;
  };
  const auto edit = [] { std::ofstream(changed_file, std::ios::binary | std::ios::app) << '\n'; };
  const auto replace = [] {
    fs::copy_file(changed_file, changed_file + ".copy");
    fs::rename(changed_file + ".copy", changed_file);
  };
  const Case cases[] = {
      {"text file unchanged", nullptr, false, false},  {"text file edited", edit, false, true},
      {"text file replaced", replace, false, true},    {"header file unchanged", nullptr, true, false},
      {"header file edited", edit, true, true},        {"header file replaced", replace, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::fresh_run_state();
    build_model();
    setup_shock_model();
    cmf_hooks::xqwcvva = &coefficient_values_then_between;
    between_statements = c.change;
    changed_file = c.header ? har_file("two.har", {{"QSHK", {2}, {4, 5}, {}}}) : file("two.txt", "2 real ;\n 4 5\n");
    const std::string from = cat_text("file \"", changed_file, c.header ? "\" header \"QSHK\"" : "\"");
    const int status = stops([&] {
      run(cat_text("shock qo(AGCOM,\"eu\") = ", from, " ;\nshock p = coefficient LP ;\nshock qf = ", from, " ;"));
    });
    between_statements = nullptr;
    if (!c.stops) {
      EXPECT_EQ(status, -1) << out();
      EXPECT_EQ(values(), (std::vector<float>{4, 5, 100, 200, 50, 4, 5}));
    } else {
      EXPECT_EQ(status, 1) << out();
      // The name as far as the error buffer holds it: the scratch folder may be of any length.
      EXPECT_EQ(errmes.trimmed(), ErrorText("E-Shock file changed during the run: " + changed_file).trimmed());
      EXPECT_TRUE(said("%% The shock file ") && said("has changed since this run first opened it.")) << out();
    }
  }
}

// "<cmf>" in a shock file name stands for the Command file's name without ".cmf".
TEST_F(Shocks, CommandFileRootInFileName) {
  file("sim-shocks.txt", "3 real ;\n1 2 3\n");
  kqbas1_variables::cmdfil = cat_text(dir.path(), "/sim.cmf");
  ASSERT_EQ(stops([&] { run("shock p = file \"<cmf>-shocks.txt\" ;"); }), -1) << out();
  EXPECT_EQ(values(), (std::vector<float>{1, 2, 3}));
  EXPECT_FALSE(said("All 3 are equal to")) << out();
}

// The values a coefficient gives for more components than the shock array can hold are refused
// before any is placed.
TEST_F(Shocks, CoefficientValuesBeyondCapacity) {
  mmshk = 15;
  EXPECT_EQ(stops([&] { run("shock qo = coefficient C2 ;"); }), 4) << out();
  EXPECT_TRUE(said("(Need room in SHOCK array for at least 18 numbers.)")) << out();
}

TEST_F(Shocks, HomogeneityShocks) {
  ASSERT_EQ(stops([&] { run("steps = 2 ;", 'n'); }), -1) << out();
  // Nominal: value and price variables with exogenous components: p, gdp and x.
  EXPECT_EQ(shkcmp, (std::vector<std::int32_t>{0, 3, 1, 12, 0, 0}));
  std::vector<float> expected = {1, 1, 1, 1};
  expected.insert(expected.end(), 12, 0.5f);  // 1 % of the level 50 of the change variable x
  EXPECT_EQ(values(), expected);
  EXPECT_TRUE(said(" Shocks are for your automated homogeneity simulation.")) << out();
  EXPECT_TRUE(said("\"shock p = uniform 1.0 ;\"")) << out();
  EXPECT_TRUE(said("\"percent_change x = uniform 1.0 ;\"")) << out();
  // The Command file's store is as it was.
  EXPECT_EQ(kqcm::ncm, 1);
  EXPECT_EQ(statements(), (std::vector<std::string>{"steps = 2 ;"}));
  // Real: value and quantity variables: qo (its exogenous components), gdp, x and qf.
  test_support::fresh_run_state();
  build_model();
  setup_shock_model();
  ASSERT_EQ(stops([&] { run("steps = 2 ;", 'r'); }), -1) << out();
  EXPECT_EQ(shkcmp, (std::vector<std::int32_t>{6, 0, 1, 12, 0, 2}));
  EXPECT_EQ(list(), (std::vector<std::int32_t>{1, 4, 5, 8, 9, 12}));
  // A written shock statement is not allowed.
  test_support::fresh_run_state();
  build_model();
  setup_shock_model();
  EXPECT_EQ(stops([&] { run("shock p = uniform 1 ;", 'r'); }), 1) << out();
  EXPECT_TRUE(said("(E-Normal shocks not allowed with auto homo sim)")) << out();
  // Nothing to shock and no closure analysis.
  test_support::fresh_run_state();
  build_model();
  setup_shock_model();
  exocom = {0, 3, 0, 0, 0, 0};
  EXPECT_EQ(stops([&] { run("steps = 2 ;", 'r'); }), 1) << out();
  EXPECT_TRUE(said("(E-No shock statements)")) << out();
}

// With "statements to shock variable with none exogenous are ok = yes", a select-from statement on
// such a variable reads its values and shocks nothing; any other statement is refused.
TEST_F(Shocks, NoneExogenousAllowed) {
  sh0x.sh0xok = true;
  ASSERT_EQ(stops([&] { run("shock p = uniform 1 ;\nshock kt = select from 1 2 3 4 ;"); }), -1) << out();
  EXPECT_TRUE(said("%% For information only. No components of variable 'kt'")) << out();
  EXPECT_TRUE(said("  are exogenous, so none will be shocked.")) << out();
  EXPECT_EQ(shkcmp, (std::vector<std::int32_t>{0, 3, 0, 0, 0, 0}));
  EXPECT_EQ(values(), (std::vector<float>{1, 1, 1}));
  test_support::fresh_run_state();
  build_model();
  setup_shock_model();
  sh0x.sh0xok = true;
  EXPECT_EQ(stops([&] { run("shock kt = select from 1 2 3 ;"); }), 1) << out();
  EXPECT_TRUE(said("(E-Too few shock values)")) << out();  // the values are still checked
  test_support::fresh_run_state();
  build_model();
  setup_shock_model();
  sh0x.sh0xok = true;
  EXPECT_EQ(stops([&] { run("shock kt = uniform 1 ;"); }), 1) << out();
  EXPECT_TRUE(said(" No components of 'kt' are exogenous.")) << out();
  EXPECT_TRUE(said("(E-Invalid shock statement)")) << out();
}

TEST_F(Shocks, ZeroShockOfAClosureAnalysis) {
  xqclospluszeros::solnisclosurepluszeros = true;
  ASSERT_EQ(stops([&] { run("steps = 2 ;"); }), -1) << out();
  EXPECT_EQ(shkcmp, (std::vector<std::int32_t>{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(list(), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(values(), (std::vector<float>{0}));
  EXPECT_TRUE(said(" [No shock statements so put in one shock of zero.]")) << out();
}

TEST_F(Shocks, ComplementarityVariable) {
  jqxqcom1::vcnam(GDP) = "$del_Comp";
  ASSERT_EQ(stops([&] { run("shock p 1 = 5 ;", ' ', true); }), -1) << out();
  EXPECT_EQ(values(), (std::vector<float>{5, 1}));
  EXPECT_EQ(shkcmp, (std::vector<std::int32_t>{0, 1, 1, 0, 0, 0}));
  EXPECT_TRUE(said(" (Complementarity variable $del_Comp automatically shocked by 1.)")) << out();
  test_support::fresh_run_state();
  build_model();
  setup_shock_model();
  jqxqcom1::vcnam(GDP) = "$del_Comp";
  EXPECT_EQ(stops([&] { run("shock $del_Comp = 2 ;", ' ', true); }), 1) << out();
  EXPECT_TRUE(said("(E-Some components specified more than once in SHOCK statements.)")) << out();
}

TEST_F(Shocks, AccumulatedEchoStopsAfterTen) {
  ASSERT_EQ(stops([&] { run("shock x = uniform 1 ;\nashock x = uniform 1 ;"); }), -1) << out();
  EXPECT_TRUE(said("(Accumulated shock for component number 10 of")) << out();
  EXPECT_FALSE(said("(Accumulated shock for component number 11 of")) << out();
  EXPECT_TRUE(said("[Will No longer echo accumulated shock values for this shock statement.  Have already echoed 10 "
                   "values.]"))
      << out();
  EXPECT_EQ(values(), std::vector<float>(12, 2.0f));
}

}  // namespace
