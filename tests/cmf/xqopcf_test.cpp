// Tests of the Command-file options: the settings each statement gives and its confirmation lines,
// the statements refused (repeated, out of range, bad letter, too many words, conflicting), the
// processing order, and the LOG a Command file names, checked on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/containers/kq_dicts.hpp"
#include "base/fio/fio.hpp"
#include "base/files/kq_opener.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/shared_state.hpp"
#include "cmf/lu_settings.hpp"
#include "cmf/option_records.hpp"
#include "cmf/run_records.hpp"
#include "cmf/xqopcf.hpp"
#include "env/kqlog_file.hpp"
#include "tables/xqincf.hpp"
#include "tables/xqmemwf.hpp"
#include "tests/cmf/cmf_testing.hpp"

namespace {

using Prepare = void (*)(CommandFileOptions&);
using Check = void (*)(const CommandFileOptions&);

struct Case {
  const char* name;
  std::string cmf;
  Prepare prepare;                 // before the call (nullptr: the defaults)
  Check check;                     // the settings afterwards
  std::vector<std::string> lines;  // terminal lines that must be written, in this order
};

class Options : public CmfTest {
 protected:
  void SetUp() override {
    CmfTest::SetUp();
    kqsrec(false, errmes);  // a Command-file run: bad input cannot be asked again
    kqbas1_variables::cmdfil = "run7.cmf";
  }
  void TearDown() override {
    mslave::isslave = false;
    CmfTest::TearDown();
  }
  // Reads text as the Command file and takes its options; returns the stop status (-1: returned).
  int take(const std::string& text, Prepare prepare = nullptr) {
    EXPECT_TRUE(read(text)) << out();
    cap.terminal.clear();
    if (prepare) prepare(s);
    return stops([&] { xqopcf("xq", s, "FENMOR test program", errmes); });
  }
  // True when the lines appear among the terminal lines in this order (each terminal line starts
  // with one blank of its own).
  bool wrote_in_order(const std::vector<std::string>& lines) const {
    std::size_t at = 0;
    for (const auto& l : cap.terminal)
      if (at < lines.size() && l == " " + lines[at]) ++at;
    return at == lines.size();
  }
  bool wrote(const std::string& line) const { return wrote_in_order({line}); }
  std::string terminal() const {
    std::string t;
    for (const auto& l : cap.terminal) t += l + "\n";
    return t;
  }
  CommandFileOptions s;
};

const Case setting_cases[] = {
    {"NothingGiven", "steps = 2 ;",
     [](CommandFileOptions& o) {
       o.wtmo = "xyz";
       o.wtalls = true;
       o.tnas = true;
       o.cpalsc = false;
       o.cpapproxassubtotset = 'l';
       xqchel::chstel = "ywyn";
       xqrun1::numthreadsforsm = xqrun1::numthreadsforfm = 3;
     },
     [](const CommandFileOptions& o) {
       const CommandFileOptions d;
       EXPECT_EQ(o.rupiv, d.rupiv);
       EXPECT_EQ(o.reqf, d.reqf);
       EXPECT_EQ(o.wtmo.trim_str(), "row");  // anything but "col" becomes "row"
       EXPECT_TRUE(o.dsalls);                // a copy of wtalls
       EXPECT_EQ(xqbas1::doasch, 'n');       // from tnas
       EXPECT_FALSE(o.cpsubtotonapprox);     // a copy of cpalsc
       EXPECT_EQ(o.cpapproxassubtotset, ' ');
       EXPECT_EQ(xqchel::chstel.trim_str(), "fwfn");
       EXPECT_EQ(xqrun1::numthreadsforsm, 1);
       EXPECT_EQ(xqrun1::numthreadsforfm, 1);
       EXPECT_FALSE(o.wrcli);
       EXPECT_TRUE(o.clifil.blank());
       EXPECT_TRUE(m_ma50flo::lu_max_search == 32 && xqsim_kq::usekqlu);
     },
     {}},
    {"TerminalOrderStaysColumn", "steps = 2 ;", [](CommandFileOptions& o) { o.wtmo = "col"; },
     [](const CommandFileOptions& o) { EXPECT_EQ(o.wtmo.trim_str(), "col"); }, {}},
    {"NoReusedPivots", "NRP = yes ;", nullptr, [](const CommandFileOptions& o) { EXPECT_FALSE(o.rupiv); },
     {" (Not reusing pivots.)"}},
    {"AssertionsOverrideNas", "NAS = yes ; assertions = warn ;", nullptr,
     [](const CommandFileOptions& o) {
       EXPECT_FALSE(o.tnas);
       EXPECT_EQ(xqbas1::doasch, 'w');
     },
     {" (Doing no assertions.)", "(Will only warn about assertion failures.)"}},
    {"DisplaySizesAtTheirLimits", "display width = 200 ; display length = 20 ; display decimals = 0 ;", nullptr,
     [](const CommandFileOptions& o) {
       EXPECT_EQ(o.dsppw, 200);
       EXPECT_EQ(o.dsppl, 20);
       EXPECT_EQ(o.dspdec, 0);
     },
     {" (Display file width set to 200.)", " (Display file length set to 20.)",
      " (0 figures after decimal place in display files.)"}},
    {"CpuEachAction", "CPU = each-action ;", [](CommandFileOptions& o) { o.rcpu = false; },
     [](const CommandFileOptions& o) {
       EXPECT_TRUE(o.rcpu);
       EXPECT_TRUE(xqrun1::rcpueachact);
     },
     {" [Reporting CPU times]", " [Reporting CPU times for each action]"}},
    {"CpuNo", "CPU = no ;", nullptr, [](const CommandFileOptions& o) { EXPECT_FALSE(o.rcpu); },
     {" [Not reporting CPU times]"}},
    {"AnalyseClosure", "simulation = analyse-closure ;", [](CommandFileOptions& o) { o.tnsm = true; },
     [](const CommandFileOptions& o) {
       EXPECT_TRUE(o.tnsm);  // left as passed in
       EXPECT_TRUE(xqclospluszeros::solnisclosurepluszeros);
     },
     {" (Creating SLC and SL4 files for closure analysis.)"}},
    {"RequiredFigures", "RQF = 4 ; EAA = yes ; TWC = yes ;", nullptr,
     [](const CommandFileOptions& o) {
       EXPECT_EQ(o.reqf, 4);
       EXPECT_EQ(o.ceaa, 'y');
       EXPECT_EQ(o.wtmo.trim_str(), "col");
     },
     {" (Echoing all activity.)", " (Writes to the terminal will be in column order.)",
      " (Requiring 4 figures accuracy.)"}},
    {"NewtonReportsCancelled", "NWT = yes ; report newton errors = no ;", nullptr,
     [](const CommandFileOptions& o) {
       EXPECT_TRUE(o.usenwt && o.nwtask && o.nwtyes);
       EXPECT_FALSE(newtrptlog::rnwterrinit || newtrptlog::rnwterrsubint || newtrptlog::rnwterrend ||
                    newtrptlog::rnwterrall);
     },
     {" (Using Newtons method.)", "(Do not report Newton errors)"}},
    {"NewtonReportsAll", "report newton errors = all ; report newton min_error = 0.5 ;", nullptr,
     [](const CommandFileOptions& o) {
       EXPECT_FALSE(o.usenwt);
       EXPECT_TRUE(newtrptlog::rnwterrinit && newtrptlog::rnwterrsubint && newtrptlog::rnwterrend &&
                   newtrptlog::rnwterrall);
       EXPECT_FLOAT_EQ(newtr::nwtres, 0.5f);
     },
     {"(Report Newton errors at all stages)"}},
    {"SubtotalLists", "SSL = all ; SUP = last ; levels results = no ;", nullptr,
     [](const CommandFileOptions& o) {
       EXPECT_EQ(o.tssl, 'a');
       EXPECT_EQ(o.tsup, 'l');
       EXPECT_FALSE(o.dolev);
     },
     {" (Will not put levels results on Solution file.)"}},
    {"ShockWithNoneExogenous", "statements to shock variable with none exogenous are ok = yes ;", nullptr,
     [](const CommandFileOptions& o) { EXPECT_TRUE(o.sh0xok); },
     {" (\"Shock <x> = select from ..\" ok even if <x> has none exogenous.)"}},
    {"InformationFileNamedAfterCommandFile", "closure information file = <cmf>.inf ; SVI file = svi.txt ;", nullptr,
     [](const CommandFileOptions& o) {
       EXPECT_TRUE(o.wrcli);
       EXPECT_EQ(o.clifil.trim_str(), "run7.inf");
       EXPECT_TRUE(o.wrsvi);
       EXPECT_EQ(o.svifil.trim_str(), "svi.txt");
       EXPECT_FALSE(o.wrcdi);
     },
     {}},
    {"CheckOnReadAll", "check-on-read all = yes ; check-on-read exact = yes ;", nullptr,
     [](const CommandFileOptions&) { EXPECT_EQ(xqchel::chstel.trim_str(), "fffy"); }, {}},
    {"CheckOnReadEach", "check-on-read sets = warn ; check-on-read coefficients = no ;", nullptr,
     [](const CommandFileOptions&) { EXPECT_EQ(xqchel::chstel.trim_str(), "wfnn"); }, {}},
    {"DuplicateHeadersKept", "duplicate headers = keep ;", nullptr,
     [](const CommandFileOptions&) {
       char fat = ' ', occ = ' ';
       ErrorText e;
       kqdphs("?", fat, occ, 0, e);
       EXPECT_EQ(fat, 'k');
     },
     {"(Duplicate headers on any file are a fatal error.", " A new file with them will be KEPT.)"}},
    {"FlexibleElementsAndNoRandomStart", "set elements read style = flexible ; randomize = no ;", nullptr,
     [](const CommandFileOptions& o) {
       EXPECT_FALSE(o.sermrv);
       EXPECT_FALSE(o.randst);
     },
     {" (Not randomizing at the start.)", "(Will check set elements read using flexible style syntax.)"}},
    {"RedoFractionLimits", "complementarity redo_step_min_fraction = 0.9 ; complementarity steps_approx_run = 1 ;",
     nullptr,
     [](const CommandFileOptions& o) {
       EXPECT_FLOAT_EQ(o.cpslmf, 0.9f);
       EXPECT_EQ(o.cpstar, 1);
     },
     {" (Approximate run will use 1 Euler steps.)"}},
    {"RedoFractionZero", "complementarity redo_step_min_fraction = 0 ;", nullptr,
     [](const CommandFileOptions& o) { EXPECT_EQ(o.cpslmf, 0.0f); }, {}},
    {"ApproximateAsFirstSubtotal", "complementarity approx_as_subtot = yes ; complementarity subtotals = AP ;",
     [](CommandFileOptions& o) { o.cpalsc = false; },
     [](const CommandFileOptions& o) {
       EXPECT_EQ(o.cpapproxassubtotset, 'f');
       EXPECT_TRUE(o.cpsubtotonapprox);
     },
     {" (Subtotals will be calculated on approximate run.)", " (Approximate solution will be first subtotal.)"}},
    {"ComplementarityRuns",
     "complementarity do_acc_run = no ; complementarity state/bound_error = warn ; auto_shocks = no ;", nullptr,
     [](const CommandFileOptions& o) {
       EXPECT_TRUE(o.cpskac);
       EXPECT_FALSE(o.cpsbef);
       EXPECT_FALSE(o.autshk);
     },
     {"(State/bound errors for complementarities will not be fatal.)",
      " (Will not do accurate run for complementarities.)", " (Will not apply any automatic shocks.)"}},
    {"InitialiseYes", "initialise coefficients = YES ;", nullptr,
     [](const CommandFileOptions&) { EXPECT_TRUE(xqincf::incflg && xqincf::incfrl == 0.0f); },
     {" (Will initialise all coefficients to zero.)"}},
    {"InitializeValue", "initialize coefficients = 1.5 ;", nullptr,
     [](const CommandFileOptions&) { EXPECT_TRUE(xqincf::incflg && xqincf::incfrl == 1.5f); },
     {" (Will initialise all coefficients to 1.5.)"}},
    {"Ma48StatementsIgnoredUnderOwnLu", "share_memory yes ; M28 = yes ; ma48 compress = no ;", nullptr,
     [](const CommandFileOptions& o) {
       for (std::int32_t i = 1; i <= 3; ++i) EXPECT_GT(kqcm::cmst(i), 0) << i;  // left untaken
       EXPECT_TRUE(o.use48);
       EXPECT_FALSE(xqmemwf::nzshm || xqmemwf::csshm);
       EXPECT_EQ(kqbas1_variables::compressma48a.trim_str(), "no");
     },
     {" Using Kestral optimized version of LU decompositions", " Search depth for LU is set to 32",
      " Column Filter threshold is set to 5.0000001E-02", " classic parameter for reuse is set to -1.000000"}},
    {"OwnLuSettings", "KQLUSearchDepth = 64 ; KQLUEpsColFilter = 0.1 ; KQLUMaxColDense = 0 ; KQLUTreatAsZero = 0 ;",
     nullptr,
     [](const CommandFileOptions&) {
       EXPECT_EQ(m_ma50flo::lu_max_search, 64);
       EXPECT_FLOAT_EQ(m_ma50flo::lu_eps_col, 0.1f);
       EXPECT_EQ(m_ma50flo::lu_max_col_dense, 0);
     },
     {" Search depth for LU is set to 64"}},
    {"LuOptimizeWritesNoBlock", "KQLUOptimize = yes ;", nullptr,
     [](const CommandFileOptions&) { EXPECT_TRUE(m_ma50flo::kqluoptimize); },
     {" (Performing no simulations but optimize the LU parameters.)"}},
    {"SharingMemory", "KestralLU = no ; share_memory = yes ;", nullptr,
     [](const CommandFileOptions&) {
       EXPECT_FALSE(xqsim_kq::usekqlu);
       EXPECT_TRUE(xqmemwf::csshm && xqmemwf::nzshm);
       EXPECT_EQ(kqbas1_variables::compressma48a.trim_str(), "yes");
       EXPECT_EQ(kqbas1_variables::increasemmnzratema48.trim_str(), "medium");
     },
     {" (Using Pre Release 12 version (classic LU + reuse of pivots).)", " [Sharing memory.]",
      "(Will do compressions in MA48A since are sharing memory.)",
      "(Will increase MMNZ at a medium rate in MA48 since are sharing memory.)"}},
    {"SharingMemoryWithoutCoefficients",
     "KestralLU = no ; share_memory yes ; share_memory no_coeff ; ma48 increase_mmnz = fast ; M28 = yes ;", nullptr,
     [](const CommandFileOptions& o) {
       EXPECT_FALSE(xqmemwf::csshm);
       EXPECT_TRUE(xqmemwf::nzshm);
       EXPECT_FALSE(o.use48);
       EXPECT_EQ(kqbas1_variables::increasemmnzratema48.trim_str(), "fast");
     },
     {" [Sharing memory, but coefficients do not.]", " (Using MA28 routines (rather than MA48).)",
      "(Will increase MMNZ fast in MA48.)"}},
    {"SingularSolveRefusedUnderOwnLu", "structurally singular solve modified equations = yes ;", nullptr,
     [](const CommandFileOptions& o) {
       EXPECT_FALSE(o.stsgse);
       EXPECT_EQ(kq_dict_str_int::dict_str_int_get(termination::warning_count, m_str::str("input"), 0), 1);
     },
     {"%%W-solving modified equations not implemented for new LU algorithm.", "    The option will be ignored."}},
    {"Threads", "threads = 4 ;", nullptr,
     [](const CommandFileOptions&) {
       EXPECT_EQ(xqrun1::numthreadsforsm, 4);
       EXPECT_EQ(xqrun1::numthreadsforud, 4);
       EXPECT_EQ(xqrun1::numthreadsforfm, 1);
       EXPECT_EQ(xqrun1::numthreadsforbs, 1);
     },
     {}},
    // Taken as given: no thread is started for it, the count only chooses the clock.
    {"ManyThreads", "threads = 100000 ;", nullptr,
     [](const CommandFileOptions&) {
       EXPECT_EQ(xqrun1::numthreadsforsm, 100000);
       EXPECT_EQ(xqrun1::numthreadsforud, 100000);
       EXPECT_EQ(xqrun1::numthreadsforfm, 1);
       EXPECT_EQ(xqrun1::numthreadsforbs, 1);
     },
     {}},
    {"TwoServants", "servants = 2 ;", nullptr,
     [](const CommandFileOptions&) {
       EXPECT_TRUE(mslave::ismaster);
       EXPECT_EQ(mslave::numberslaves, 2);
       EXPECT_EQ(mslave::maxnumberslaves, 2);
     },
     {" (Will be a master program with 2 servants.)"}},
    {"ServantsFromCommandLine", "servants = 2 ;",
     [](CommandFileOptions& o) {
       o.ismastersetcommandline = true;
       o.numberslavessetcommandline = 1;
     },
     [](const CommandFileOptions&) { EXPECT_EQ(mslave::numberslaves, 1); },
     {"[Will be master with 1 servants (from command line)]"}},
    {"ServantIgnoresServants", "servants = 2 ;",
     [](CommandFileOptions&) {
       mslave::isslave = true;
       mslave::thisslavelogfile = "servant.log";
     },
     [](const CommandFileOptions&) {
       EXPECT_EQ(kqcm::cmst(1), 1);  // not taken
       EXPECT_FALSE(mslave::ismaster);
       EXPECT_EQ(mslave::numberslaves, 0);
     },
     {}},
    {"HeaderArraysPivotsAndArithmetic",
     "WriteHAV2 = IfNeeded ; WriteHAV3 = Never ; pivots modify MA48 = above ; pivots keep adding MA48 = yes ;"
     " arithmetic problems = warn ; postsim = no ; WHS = no ;",
     nullptr,
     [](const CommandFileOptions& o) {
       EXPECT_EQ(kqbas1_variables::writehav2char, 'y');
       EXPECT_EQ(kqbas1_variables::writehav3char, 'n');
       EXPECT_EQ(o.modifypivotinfocmffile.trim_str(), "above");
       EXPECT_EQ(o.keepaddingrupivcmffile.trim_str(), "yes");
       EXPECT_FALSE(kqbas1_variables::arithmeticproblemfatal);
       EXPECT_TRUE(o.nopostsimprocessing);
       EXPECT_FALSE(kqbas1_variables::writesparseha);
     },
     {" (Arithmetic problems will not be fatal.)", " (Will NOT do postsim processing.)",
      " (Will modify pivots for MA48", "   only if all new entries are above diagonal in permuted LHS.)",
      " (Will keep adding to pivot set for MA48.)", " (Will write version 2 header arrays only if needed.)",
      " (Will never write version 3 header arrays.)"}},
    {"Homogeneity", "homogeneity check = real ; homogeneity simulation = nominal ;", nullptr,
     [](const CommandFileOptions&) {
       EXPECT_EQ(xqbas1::homotypetocheck, 'r');
       EXPECT_EQ(xqbas1::autohomosimtodo, 'n');
     },
     {}},
};

class OptionSettings : public Options, public ::testing::WithParamInterface<Case> {};

TEST_P(OptionSettings, TakeEffect) {
  const Case& c = GetParam();
  ASSERT_EQ(take(c.cmf, c.prepare), -1) << terminal();
  c.check(s);
  EXPECT_TRUE(wrote_in_order(c.lines)) << terminal();
}

INSTANTIATE_TEST_SUITE_P(Table, OptionSettings, ::testing::ValuesIn(setting_cases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

struct Refusal {
  const char* name;
  std::string cmf;
  int status;
  std::vector<std::string> lines;  // the last is the error line
};

const Refusal refusals[] = {
    {"Repeated", "NRP = yes ;\nNRP = no ;", 1, {"(E-Repeated command not allowed here)"}},
    {"BadLetter", "pivots modify MA48 = maybe ;", 1,
     {"(E-Unexpected option maybe in Command file statement)"}},
    {"SecondValueWord", "pivots modify MA48 = yes please ;", 1, {"(E-Error in Command file statement)"}},
    {"NotAnInteger", "threads = many ;", 1, {"(E-Expected integer in Command file statement)"}},
    {"DisplayTooWide", "display width = 201 ;", 1,
     {" %% Display width must be between 70 and 200.", "(E-Unexpected input in non-recovery mode)"}},
    {"DisplayTooShort", "display length = 19 ;", 1,
     {" %% Display length must be at least 20.", "(E-Unexpected input in non-recovery mode)"}},
    {"DisplayDecimals", "display decimals = 11 ;", 1,
     {" %% Display decimals must be between 0 and 10.", "(E-Unexpected input in non-recovery mode)"}},
    {"NscRefused", "NSC = no ;", 1,
     {" %% The statements \"NSC = yes|no ;\" and \"NSE = yes|no ;\"", "  are no longer available.",
      "(E-NSC/NSE statements no longer available)"}},
    {"ExactWarn", "check-on-read exact = warn ;", 1,
     {" %% The statement \"check-on-read exact = warn ;\" is not allowed.",
      "(E-Unexpected check-on-read statement)"}},
    {"CheckOnReadAllAndSets", "check-on-read all = yes ; check-on-read sets = no ;", 1,
     {" %% Since is a \"check-on-read all\" statement,", "(E:Check-on-read problem)"}},
    {"NoEulerStep", "complementarity steps_approx_run = 0 ;", 1,
     {"(E-Must be at least 1 Euler step in approx run)"}},
    {"RedoFractionAbove", "complementarity redo_step_min_fraction = 0.91 ;", 1,
     {" %% redo_step_min_fraction value must be between zero and 0.9.", "(E-Unexpected redo_step_min_fraction)"}},
    {"RedoFractionBelow", "complementarity redo_step_min_fraction = -0.01 ;", 1,
     {"(E-Unexpected redo_step_min_fraction)"}},
    {"SubtotalsWord", "complementarity subtotals = both ;", 1,
     {" %% Invalid statement \"COMPLEMENTARITY SUBTOTALS = both\"",
      "   [Should be \"APPROXIMATE\" or \"ACCURATE\" after \"=\".]", "(E-Unexpected input in non-recovery mode)"}},
    {"InitialiseNotANumber", "initialise coefficients = yess ;", 1,
     {" Problem interpreting \"INITIALISE COEFFICIENTS =\" statement",
      "  since \"yess\" does not represent a real number.", "(E-Unexpected input in non-recovery mode)"}},
    {"InitialiseWithAComma", "initialise coefficients = 1,5 ;", 1,
     {"  since \"1,5\" does not represent a real number.", "(E-Unexpected input in non-recovery mode)"}},
    {"InitialiseBothSpellings", "initialise coefficients = yes ; initialize coefficients = no ;", 1,
     {" \"INITIALISE COEFFICIENTS =\" and", " \"INITIALIZE COEFFICIENTS =\" cannot both occur.",
      "(E-Unexpected input in non-recovery mode)"}},
    {"ShareMemoryYesAndNo", "KestralLU = no ; share_memory yes ; share_memory = no ;", 1,
     {"%% Statements \"share_memory yes ;\" and \"share_memory no ;\" not both allowed.",
      "(E-Problem with share_memory statements)"}},
    {"ShareMemoryTooManyWords",
     "KestralLU = no ;\n" + [] {
       std::string t;
       for (int k = 0; k < 11; ++k) t += "share_memory nz ;\n";
       return t;
     }(),
     1, {" %% At most 10 \"share_memory\" statements are allowed in a Command file.",
         "(E-Too many share_memory statements)"}},
    {"NoThreads", "threads = 0 ;", 1,
     {" %% The value 0 in the statement \"threads = * ;\" is out of range:", "    it must be at least 1.",
      "(E-Value out of range in \"threads = *\" statement)"}},
    {"NegativeThreads", "threads = -2 ;", 1, {"(E-Expected integer in Command file statement)"}},
    {"SearchDepthZero", "KQLUSearchDepth = 0 ;", 1,
     {"(E-Value out of range in \"KQLUSearchDepth = *\" statement)"}},
    {"ColumnFilterAboveOne", "KQLUEpsColFilter = 1.5 ;", 1,
     {"    it must be between 0 and 1.", "(E-Value out of range in \"KQLUEpsColFilter = *\" statement)"}},
    {"NegativeDenseColumns", "KQLUMaxColDense = -1 ;", 1, {"(E-Expected integer in Command file statement)"}},
    {"NegativeZeroLimit", "KQLUTreatAsZero = -0.5 ;", 1,
     {"(E-Value out of range in \"KQLUTreatAsZero = *\" statement)"}},
    {"ReuseAboveOne", "KQLUClassicReuseU = 2 ;", 1,
     {"(E-Value out of range in \"KQLUClassicReuseU = *\" statement)"}},
};

class OptionRefusals : public Options, public ::testing::WithParamInterface<Refusal> {};

TEST_P(OptionRefusals, StopTheRun) {
  const Refusal& c = GetParam();
  EXPECT_EQ(take(c.cmf), c.status) << terminal();
  EXPECT_TRUE(wrote_in_order(c.lines)) << terminal();
}

INSTANTIATE_TEST_SUITE_P(Table, OptionRefusals, ::testing::ValuesIn(refusals),
                         [](const ::testing::TestParamInfo<Refusal>& i) { return std::string(i.param.name); });

TEST_F(Options, UnexpectedCallerIsAnInternalError) {
  ASSERT_TRUE(read("NRP = yes ;"));
  EXPECT_EQ(stops([&] { xqopcf("zz", s, "p", errmes); }), 4);
  EXPECT_TRUE(wrote("(E-Unexpected CALLER)")) << terminal();
  EXPECT_TRUE(s.rupiv);
}

// Coefficient memory sharing needs the caller's offer; the interpreting program must always offer it.
TEST_F(Options, CoefficientSharingNeedsTheOffer) {
  ASSERT_EQ(take("KestralLU = no ;\nshare_memory yes ;", [](CommandFileOptions& o) { o.offer_csshm = false; }), -1);
  EXPECT_FALSE(xqmemwf::csshm);
  EXPECT_TRUE(xqmemwf::nzshm);
  ASSERT_TRUE(read("KestralLU = no ;"));
  EXPECT_EQ(stops([&] { xqopcf("vq", s, "p", errmes); }), 4);
  EXPECT_TRUE(wrote("(E-OFFER_CSSHM problem in PALUNO)")) << terminal();
}

// The statements are taken in a fixed order, whatever their order in the file: the confirmation
// lines come in that order, and a later statement settles what an earlier one set.
TEST_F(Options, FixedOrderOfStatements) {
  ASSERT_EQ(take("threads = 2 ;\nauto_shocks = no ;\nKestralLU = no ;\nNRP = yes ;\nsimulation = no ;\n"
                 "report newton errors = no ;\nNWT = yes ;\n"),
            -1);
  std::vector<std::string> confirmations;
  for (const auto& l : cap.terminal)
    if (l != " ") confirmations.push_back(l.substr(1));
  const std::vector<std::string> expected = {
      " (Not doing a simulation.)",     " (Not reusing pivots.)",
      " (Using Newtons method.)",       "(Do not report Newton errors)",
      " (Will not apply any automatic shocks.)", " (Using Pre Release 12 version (classic LU + reuse of pivots).)"};
  EXPECT_EQ(confirmations, expected);
  EXPECT_FALSE(newtrptlog::rnwterrinit);  // set by NWT, cancelled by the later report statement
  EXPECT_EQ(xqrun1::numthreadsforsm, 2);
  for (std::int32_t i = 1; i <= kqcm::ncm; ++i) EXPECT_LT(kqcm::cmst(i), 0) << i;  // every one taken
}

// ---- the LOG a Command file names ---------------------------------------------------------------

std::string file_text(const std::string& name) {
  fio::flush_all();
  std::ifstream in(name);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class LogStatements : public Options {
 protected:
  // Takes the options with no LOG in use; then writes one more line.
  int take_then_say(const std::string& text, bool tlogop = false) {
    s.tlogop = tlogop;
    const int status = take(text);
    if (status == -1) kq_output::kq_to_out('t', 0, " after the options");
    return status;
  }
  std::vector<std::string> lines_of(const std::string& name) {
    std::vector<std::string> lines;
    std::stringstream ss(file_text(name));
    for (std::string l; std::getline(ss, l);) lines.push_back(l);
    return lines;
  }
  static bool holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), " " + line) != lines.end();
  }
};

TEST_F(LogStatements, YesNamesTheLogAfterTheCommandFile) {
  kqbas1_variables::cmdfil = "sim1.CMF";
  ASSERT_EQ(take_then_say("log file = yes ;\nNRP = yes ;"), -1) << terminal();
  EXPECT_EQ(kqbas1_variables::logfil.trim_str(), "sim1.log");
  const std::vector<std::string> log = lines_of("sim1.log");
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[1].rfind(" This KESTRAL log file was created ", 0), 0u) << log[1];
  EXPECT_EQ(log[2], "  FENMOR test program");
  EXPECT_TRUE(holds(log, " (Not reusing pivots.)"));
  EXPECT_TRUE(holds(log, " after the options"));
  EXPECT_TRUE(wrote(" after the options"));  // also on the terminal
  EXPECT_TRUE(wrote(" (Writing output to log file, and also to the terminal.)"));
  EXPECT_FALSE(s.tlogop);
}

TEST_F(LogStatements, YesNeedsACmfSuffix) {
  kqbas1_variables::cmdfil = "sim1.txt";
  EXPECT_EQ(take_then_say("log file = yes ;"), 1);
  EXPECT_TRUE(wrote_in_order({" %% \"log file = yes ;\" statement not allowed",
                              "    because Command file name does not end with \".CMF\".",
                              "(E-\"Log=yes\" problem)"}))
      << terminal();
}

TEST_F(LogStatements, LogOnlyWithCmfInItsName) {
  kqbas1_variables::cmdfil = "base.cmf";
  ASSERT_EQ(take_then_say("log only = <cmf>-run.log ;"), -1) << terminal();
  const std::vector<std::string> log = lines_of("base-run.log");
  EXPECT_TRUE(holds(log, " after the options"));
  EXPECT_FALSE(wrote(" after the options"));  // the LOG only
  EXPECT_TRUE(wrote(" (Writing output to log file only.)"));
}

TEST_F(LogStatements, ServantKeepsItsOwnLogAndTheTerminal) {
  mslave::isslave = true;
  mslave::thisslavelogfile = "servant.log";
  const int status = take_then_say("log only = other.log ;");
  mslave::isslave = false;
  ASSERT_EQ(status, -1) << terminal();
  EXPECT_TRUE(holds(lines_of("servant.log"), " after the options"));
  EXPECT_TRUE(wrote(" after the options"));
  EXPECT_FALSE(std::ifstream("other.log").good());
}

TEST_F(LogStatements, NoStatementOpensNoLog) {
  kqbas1_variables::logfil = "cmdline.log";
  ASSERT_EQ(take_then_say("NRP = yes ;", true), -1);
  EXPECT_TRUE(s.tlogop);
  EXPECT_EQ(kqbas1_variables::logfil.trim_str(), "cmdline.log");  // a name from the command line stays
  char ch = ' ';
  std::int32_t unit = 0;
  kqlog(ch, unit, errmes);
  EXPECT_EQ(ch, 'n');
}

TEST_F(LogStatements, BothStatementsRefused) {
  EXPECT_EQ(take_then_say("log file = a.log ;\nlog only = b.log ;"), 1);
  EXPECT_TRUE(wrote_in_order({" \"LOG FILE =\" and \"LOG ONLY =\" cannot both occur.",
                              "(E-Unexpected input in non-recovery mode)"}))
      << terminal();
}

TEST_F(LogStatements, RefusedWhenALogIsAlreadyOpen) {
  const std::int32_t unit = new_unit();
  bool openok = false;
  opflpn(unit, "open.log", "new", "formatted", openok, errmes);
  ASSERT_TRUE(openok);
  kqslog(true, unit, "b", errmes);
  EXPECT_EQ(take_then_say("log file = a.log ;"), 1);
  EXPECT_TRUE(wrote_in_order({" %% LOG file command invalid since a log file is already open..",
                              "(E-Log command invalid)"}))
      << terminal();
}

// A temporary LOG is copied into the named LOG, which then has only the temporary LOG's heading.
TEST_F(LogStatements, TemporaryLogCopiedIn) {
  kqtlog("FENMOR test program", errmes);
  kq_output::kq_to_out('t', 0, " before the options");
  ASSERT_EQ(take_then_say("log file = named.log ;", true), -1) << terminal();
  const std::vector<std::string> log = lines_of("named.log");
  EXPECT_TRUE(holds(log, " before the options"));
  EXPECT_TRUE(holds(log, " after the options"));
  std::size_t headings = 0;
  for (const auto& l : log) headings += l.rfind(" This KESTRAL log file was created ", 0) == 0;
  EXPECT_EQ(headings, 1u);
  EXPECT_FALSE(s.tlogop);
  EXPECT_FALSE(kqlog_file::temporary_log_in_use());
}

}  // namespace
