// Tests of the new result, work and log files of a run's set-up: the names formed from the
// Command file and the Solution file, the files opened, the header records of the new header
// array files in order, the servant's names, and the refusals.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/xqdebg.hpp"
#include "cmf/xqrwcmf.hpp"
#include "har/equations_file.hpp"
#include "har/header_queries.hpp"
#include "har/typed_headers.hpp"
#include "runtime/runfiles/new_files.hpp"
#include "runtime/runfiles/solution_settings.hpp"
#include "runtime/services/services_standins.hpp"
#include "tables/xqmemwf.hpp"
#include "tests/runtime/runfiles_fixture.hpp"

namespace {

namespace fs = std::filesystem;

class NewFiles : public runfiles_test::RunFilesTest {
 protected:
  // The tool-made model, the Command file cmf_name holding text, and xqondf with the arguments
  // of a simulating run that adjust may change; returns the stop status (-1: returned).
  int run(const std::string& text, const std::string& cmf_name = "run.cmf",
          const std::function<void(OndfArgs&)>& adjust = {}) {
    fresh_row();
    for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());  // each row starts empty
    write(files_of(runfiles_test::small_model));
    {
      std::ofstream cmf(cmf_name);
      cmf << text << "\n";
    }
    EXPECT_TRUE(read(text)) << out();
    kqscmf(true, errmes);
    kqbas1_variables::cmdfil = cmf_name;
    iscmdf = true;
    load_tables();
    errmes = "";
    a = OndfArgs{};
    a.pgdsim = true;
    a.pgdms = true;
    a.pgdods = true;
    a.prognv = runfiles_test::program_line;
    a.dsppw = 80;
    if (adjust) adjust(a);
    return stops([&] { xqondf("xq", a, errmes); });
  }
  // The headers of a header array file, in file order (the file's unit closed first).
  std::vector<std::string> headers(std::int32_t open_unit, const std::string& name) {
    clfile(open_unit, "keep", errmes);
    const std::int32_t u = new_unit();
    bool ok = false;
    opflpn(u, name, "old", "header", ok, errmes);
    EXPECT_TRUE(ok) << name << "\n" << out();
    std::vector<FixedText<40>> head(60);
    std::int32_t n = 0;
    errmes = "";
    lsthd2(u, false, true, 60, "MMH", std::span<FixedText<40>>(head), n, errmes);
    std::vector<std::string> names;
    for (std::int32_t k = 0; k < n; ++k) names.push_back(head[static_cast<std::size_t>(k)].trim_str());
    clfile(u, "keep", errmes);
    return names;
  }
  static bool exists(const std::string& name) { return fs::exists(name); }
  OndfArgs a;
};

TEST_F(NewFiles, NamesFromTheCommandFileAndTheSolutionFile) {
  struct Case {
    const char* name;
    std::string cmf_name, text;
    std::vector<std::string> present, absent;
  } const cases[] = {
      {"root of run.cmf", "run.cmf", "steps = 2 4 6 ;",
       {"run.sl4", "run.slc", "run.swk", "run.pwk", "run.rdt", "run-assert-arith-fail.har", "run.dwk", "run.dis"},
       {"run.udc", "run.avc", "run.xac", "run.iwk", "run.cvl"}},
      {"<cmf>x", "run.cmf", "solution file = <cmf>x ; method = euler ; steps = 1 ;",
       {"runx.sl4", "runx.slc", "runx.swk", "runx.pwk", "runx.rdt", "runx-assert-arith-fail.har", "run.dis"},
       {"runx.dwk"}},
      {"out.sl4 and its companions", "run.cmf",
       "solution file = out.sl4 ; udc file = yes ; avc file = yes ; extrapolation accuracy file = yes ;\n"
       "method = midpoint ; steps = 1 3 ; subintervals = 2 ; display file = shown.dis ;",
       {"out.sl4", "out.slc", "out.udc", "out.avc", "out.xac", "out.swk", "out.pwk", "out.rdt",
        "out-assert-arith-fail.har", "out.dwk", "out.iwk", "shown.dis"},
       {"run.dis"}},
      {"automatic accuracy", "run.cmf", "solution file = acc ; automatic accuracy = yes ;",
       {"acc.sl4", "acc.iwk", "acc.aal", "acc.dwk"}, {}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run(c.text, c.cmf_name), -1) << c.name << "\n" << out();
    for (const std::string& f : c.present) EXPECT_TRUE(exists(f)) << c.name << ": " << f << "\n" << out();
    for (const std::string& f : c.absent) EXPECT_FALSE(exists(f)) << c.name << ": " << f;
  }
  // The names kept for later.
  ASSERT_EQ(run("solution file = out ; method = euler ; steps = 1 ;"), -1) << out();
  EXPECT_EQ(xqbas1::swkfil.trimmed(), "out.swk");
  EXPECT_EQ(xqbas1::pwkfil.trimmed(), "out.pwk");
  EXPECT_EQ(xqbas1::ewkfil.trimmed(), "out.ewk");
  EXPECT_EQ(xqbas1::uwfil.trimmed(), "out.uwk");
  EXPECT_EQ(xqrun1::slcfil.trimmed(), "out.slc");
  EXPECT_EQ(xqbas1::assertfailfilename.trimmed(), "out-assert-arith-fail.har");
  EXPECT_EQ(xqmemwf::cndwkfil.trimmed(), "out.cdk");
  EXPECT_EQ(a.lslnf, 7);
  EXPECT_TRUE(xqlg1::slnop && xqslc1::slcop && xqlg1::swkop && xqlg1::pwkop && a.rdtop && xqbas1::assertfailopen);
  EXPECT_FALSE(xqlg1::dwkop);
  EXPECT_TRUE(xqlg1::kpdsp);
}

// The lock of the work files lists the files that a killed run would leave and the next run removes:
// the work files, and the failure-values file, which only a run that ends with the failure it holds
// keeps.
TEST_F(NewFiles, TheLockFileListsWhatAKilledRunWouldLeave) {
  ASSERT_EQ(run("steps = 2 4 6 ;", "run.cmf"), -1) << out();
  std::ifstream in("run.lck");
  std::stringstream text;
  text << in.rdbuf();
  for (const char* name : {"run.swk", "run.pwk", "run.rdt", "run-assert-arith-fail.har"})
    EXPECT_NE(text.str().find(fs::absolute(name).string() + "\n"), std::string::npos) << name << "\n" << text.str();
}

TEST_F(NewFiles, ExtrapolationAccuracyFileHeading) {
  ASSERT_EQ(run("solution file = out ; method = gragg ; steps = 2 4 6 ; extrapolation accuracy file = yes ;"), -1)
      << out();
  ASSERT_TRUE(xqlg1::slxop);
  clfile(xqun1::slxun, "keep", errmes);
  std::ifstream in("out.xac");
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_GE(lines.size(), 4U);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], " Results shown in the extrapolation part of this file are");
  EXPECT_EQ(lines[2], "   2-step,  4-step,  6-step  and extrapolated results.");
  EXPECT_NE(lines[3].find("This Extrapolation Accuracy file is"), std::string::npos) << lines[3];
  EXPECT_TRUE(said("Extrapolation Accuracy file is")) << out();
  // Without the statement no file is made and nothing is said.
  ASSERT_EQ(run("solution file = out ; method = gragg ; steps = 2 4 6 ;"), -1) << out();
  EXPECT_FALSE(exists("out.xac"));
  EXPECT_FALSE(said("Extrapolation Accuracy file"));
  ASSERT_EQ(run("solution file = out ; method = gragg ; steps = 2 4 6 ; extrapolation accuracy file = no ;"), -1);
  EXPECT_TRUE(said(" (Not creating an Extrapolation Accuracy file)")) << out();
}

TEST_F(NewFiles, Refusals) {
  struct Case {
    const char* name;
    std::string cmf_name, text;
    std::string code;
  } const cases[] = {
      {"no root, no statement", "run.txt", "steps = 2 4 6 ;", "E-Solution file name not specified"},
      {"<cmf> without a root", "run.txt", "solution file = <cmf>x ; steps = 2 4 6 ;",
       "E-<cmf> replacement not allowed here"},
      {"AVC without UDC", "run.cmf", "avc file = yes ; steps = 2 4 6 ;", "E-AVC/SLC/UDC problem"},
      {"no display file name", "run.txt", "solution file = out ; steps = 2 4 6 ;", "E-Display file name not specified"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.text, c.cmf_name), 1) << c.name << "\n" << out();
    EXPECT_TRUE(said(c.code)) << c.name << "\n" << out();
  }
  ASSERT_EQ(run("steps = 2 4 6 ;", "run.txt"), 1);
  EXPECT_TRUE(said(" %% Solution file name has not been specified.")) << out();
  EXPECT_TRUE(said("Then Solution file will be given same name as Command file.)")) << out();
  // Equations in the model need a Command file.
  fresh_row();
  kqscmf(false, errmes);
  a = OndfArgs{};
  a.pgdoeq = true;
  EXPECT_EQ(stops([&] { xqondf("xq", a, errmes); }), 1);
  EXPECT_TRUE(said("E-Must use Command file")) << out();
}

TEST_F(NewFiles, SlcAnswerNoMarksTheFileForDeletion) {
  ASSERT_EQ(run("slc file = no ; method = euler ; steps = 1 ;"), -1) << out();
  EXPECT_TRUE(exists("run.slc"));
  EXPECT_TRUE(a.delnewslc);
  EXPECT_TRUE(a.doslc);
  ASSERT_EQ(run("method = euler ; steps = 1 ;"), -1) << out();
  EXPECT_FALSE(a.delnewslc);
}

// The Command file is read at the start and copied into the Solution file later: one replaced
// (a closure rewritten by another program), edited or removed in between stops the run rather than
// stand beside results it did not give, or leave them without it.
TEST_F(NewFiles, CommandFileChangedSinceItWasRead) {
  const std::string text = "solution file = out ; method = euler ; steps = 1 ;";
  const char* changed = "has changed since this run read it.";
  struct Case {
    const char* name;
    std::function<void()> change;
    const char* explained;  // nullptr: the run goes on
  } const cases[] = {
      {"unchanged", [] {}, nullptr},
      {"replaced whole",
       [&] {
         std::ofstream("other.cmf") << text << "\n";  // the same text, another file
         fs::rename("other.cmf", "run.cmf");
       },
       changed},
      {"edited in place", [] { std::ofstream("run.cmf", std::ios::app) << "! a comment\n"; }, changed},
      {"removed", [] { fs::remove("run.cmf"); }, "is no longer there to be copied into the new files."},
      {"renamed", [] { fs::rename("run.cmf", "moved.cmf"); }, "is no longer there to be copied into the new files."},
  };
  for (const Case& c : cases) {
    const int status = run(text, "run.cmf", [&](OndfArgs&) {
      std::array<char, 512> newname{};
      xqrwcmf("run.cmf", newname, errmes);  // the start-up's read of the statements
      ASSERT_EQ(errmes.trimmed(), "") << out();
      c.change();
    });
    if (c.explained != nullptr) {
      EXPECT_EQ(status, 1) << c.name << "\n" << out();
      EXPECT_TRUE(said("E-Command file changed during the run")) << c.name << "\n" << out();
      EXPECT_TRUE(said(c.explained)) << c.name << "\n" << out();
    } else {
      ASSERT_EQ(status, -1) << c.name << "\n" << out();
      const std::vector<std::string> sl4 = headers(xqun1::slnun, "out.sl4");
      EXPECT_NE(std::find(sl4.begin(), sl4.end(), "CMDF"), sl4.end()) << c.name;
    }
  }
}

TEST_F(NewFiles, CvlFileOnlyWithoutSimulation) {
  ASSERT_EQ(run("CVL file = yes ;", "run.cmf", [](OndfArgs& x) { x.pgdsim = false; }), -1) << out();
  EXPECT_TRUE(exists("run.cvl")) << out();
  EXPECT_TRUE(a.wrcvl);
  EXPECT_FALSE(exists("run.sl4"));
  EXPECT_EQ(headers(xqslc1::slcun, "run.cvl").front(), "XXTD");
  ASSERT_EQ(run("CVL file = yes ; method = euler ; steps = 1 ;"), -1) << out();
  EXPECT_TRUE(said("Ignoring request to write CVL file since are doing simulation.")) << out();
  EXPECT_FALSE(a.wrcvl);
  EXPECT_FALSE(exists("run.cvl"));
}

TEST_F(NewFiles, SolutionFileRecordsInOrder) {
  // The tool-made auxiliary table file has "TSFN" but no "JQFL" or "STFL".
  ASSERT_EQ(run("solution file = out ; method = gragg ; steps = 2 4 6 ; udc file = yes ;"), -1) << out();
  const std::vector<std::string> creation = {"XXCR", "XXCD", "XXCP"};
  const auto with_creation = [&](std::vector<std::string> rest) {
    rest.insert(rest.begin(), creation.begin(), creation.end());
    return rest;
  };
  EXPECT_EQ(headers(xqun1::slnun, "out.sl4"),
            with_creation({"XXHS", "XXTD", "XXWT", "XXNB", "XXPG", "XXPR", "XXVN", "PGNM", "WDIR", "CMDL", "XXTT",
                           "TSFN", "CMDF", "CMFN"}));
  EXPECT_EQ(headers(xqslc1::slcun, "out.slc"), with_creation({"XXHS", "XXTD", "XXWT", "XXNB", "XXTT", "TSFN", "CMFN"}));
  EXPECT_EQ(headers(a.udcun, "out.udc"), with_creation({"XXTD", "XXWT", "XXNB", "XXTT", "TSFN", "CMFN"}));
  // The program's path as the start-up resolved it, and the Command file's name.
  const std::int32_t u = new_unit();
  bool ok = false;
  opflpn(u, "out.sl4", "old", "header", ok, errmes);
  ASSERT_TRUE(ok);
  errmes = "";
  const auto strings = [&](std::string_view header) {
    std::array<FixedText<256>, 4> v{};
    std::int32_t n = 0, chl = 0;
    FixedText<70> lname;
    getcvn(u, header, TextArraySpan(std::span<FixedText<256>>(v)), 4, 1, n, chl, text_out(lname), errmes);
    std::string joined;
    for (std::int32_t k = 0; k < n; ++k) joined += v[static_cast<std::size_t>(k)].trim_str();
    return joined + "|" + lname.trim_str();
  };
  EXPECT_EQ(strings("PGNM"), "model.exe|Full path name of program which wrote this file");
  EXPECT_EQ(strings("CMFN"), "run.cmf|Name of the Command file");
  clfile(u, "keep", errmes);
}

TEST_F(NewFiles, EquationsFileRecordsInOrder) {
  ASSERT_EQ(run("equations file = eqs ;", "run.cmf",
                [](OndfArgs& x) {
                  x.pgdsim = false;
                  x.pgdoeq = true;
                }),
            -1)
      << out();
  EXPECT_TRUE(a.svef);
  EXPECT_EQ(xqbas1::eqsfil.trimmed(), "eqs.eq4");
  EXPECT_EQ(xqbas1::ewkfil.trimmed(), "eqs.ewk");
  EXPECT_TRUE(said(" (Model is ''.   Version number is 1.)")) << out();
  EXPECT_EQ(headers(xqun1::eqsun, "eqs.eq4"),
            (std::vector<std::string>{"XXCR", "XXCD", "XXCP", "XXHS", "XXWT", "XXNB", "XXPG", "XXPR", "XXVN", "EQID"}));
  // The model identification statements.
  ASSERT_EQ(run("equations file = eqs ; model = M1 ; version = 3 ; identifier = a test model ;", "run.cmf",
                [](OndfArgs& x) {
                  x.pgdsim = false;
                  x.pgdoeq = true;
                }),
            -1)
      << out();
  EXPECT_EQ(a.model.trimmed(), "M1");
  EXPECT_EQ(a.vers, 3);
  EXPECT_EQ(a.modid.trimmed(), "a test model");
  EXPECT_TRUE(said(" (Model identifier is")) << out();
  std::string eq_bytes;
  {
    // The model identification that the saving of the equations adds.
    wmodel(xqun1::eqsun, "ha", a.model.view(), a.vers, a.modid.view(), errmes);
    clfile(xqun1::eqsun, "keep", errmes);
    std::ifstream in("eqs.eq4", std::ios::binary);
    eq_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // An existing Equations file with an SLC file: the new SLC file may not take its name, and a
  // BCV file is refused.
  const auto existing = [&](OndfArgs& x) {
    x.pgdoeq = true;
    std::ofstream("base.eq4", std::ios::binary) << eq_bytes;
    const std::int32_t u = new_unit();
    bool ok = false;
    opflpn(u, "out.slc", "new", "header", ok, errmes);
    clfile(u, "keep", errmes);
    errmes = "";
  };
  EXPECT_EQ(run("use equations file base ; use slc file out ; solution file = out ; method = euler ; steps = 1 ;",
                "run.cmf", existing),
            1)
      << out();
  EXPECT_TRUE(said("Using existing Equations file")) << out();
  EXPECT_TRUE(said("E-Old/new SLC name clash")) << out();
  EXPECT_EQ(run("use equations file base ; use bcv file out ; method = euler ; steps = 1 ;", "run.cmf", existing), 1)
      << out();
  EXPECT_TRUE(said("E-Use BCV file no longer supported")) << out();
  ASSERT_EQ(run("use equations file base ; use slc file out ; solution file = new ; method = euler ; steps = 1 ;",
                "run.cmf", existing),
            -1)
      << out();
  EXPECT_TRUE(a.usoebc);
  EXPECT_EQ(a.model.trimmed(), "M1");
  EXPECT_EQ(xqbas1::bcvfil.trimmed(), "out.slc");
  EXPECT_TRUE(xqlg1::kpeqs);
  EXPECT_TRUE(exists("new.slc"));
  // Without an Equations file a run that does not simulate builds no equations.
  ASSERT_EQ(run("", "run.cmf",
                [](OndfArgs& x) {
                  x.pgdsim = false;
                  x.pgdoeq = true;
                  x.rnwterrinit = false;
                }),
            -1)
      << out();
  EXPECT_FALSE(a.svef);
  EXPECT_FALSE(a.pgdoeq);
}

TEST_F(NewFiles, WorkFilesBySettings) {
  // Subtotals of one subinterval without automatic accuracy: the ENS file, no PNS file.
  ASSERT_EQ(run("solution file = out ; method = euler ; steps = 1 ;", "run.cmf", [](OndfArgs& x) { x.nsubto = 2; }),
            -1)
      << out();
  EXPECT_TRUE(exists("out.en0"));
  EXPECT_FALSE(exists("out.pn0"));
  ASSERT_EQ(run("solution file = out ; method = euler ; steps = 2 4 ; subintervals = 2 ;", "run.cmf",
                [](OndfArgs& x) { x.nsubto = 1; }),
            -1)
      << out();
  EXPECT_TRUE(exists("out.en0") && exists("out.pn0"));
  // Complementarities: the current-step subtotals file.
  ASSERT_EQ(run("solution file = out ; method = euler ; steps = 1 ;", "run.cmf", [](OndfArgs& x) { x.pgdocp = true; }),
            -1)
      << out();
  EXPECT_TRUE(exists("out.css"));
  EXPECT_TRUE(a.cstsop);
  // One of the run's work files, which a failed or killed run removes.
  EXPECT_TRUE(termination_types::is_work_file("out.css"));
  // Memory sharing: the FGA and MV work files only with automatic accuracy or subintervals.
  ASSERT_EQ(run("solution file = out ; method = euler ; steps = 1 ;", "run.cmf",
                [](OndfArgs&) { xqmemwf::nzshm = true; }),
            -1)
      << out();
  EXPECT_TRUE(exists("out.s1k") && exists("out.msk") && exists("out.smk"));
  EXPECT_FALSE(exists("out.fak") || exists("out.mvk"));
  // Not simulating and not saving an Equations file: sharing is not relevant.
  ASSERT_EQ(run("", "run.cmf",
                [](OndfArgs& x) {
                  x.pgdsim = false;
                  xqmemwf::csshm = true;
                }),
            -1)
      << out();
  EXPECT_TRUE(said("[Memory sharing not relevant since not doing simulation or saving Equations file.]")) << out();
  EXPECT_FALSE(xqmemwf::csshm);
  EXPECT_TRUE(exists("run.rdt"));
  EXPECT_TRUE(exists("run-assert-arith-fail.har"));
  // Neither simulating nor with a Command-file root: the RDT file gets a temporary name.
  ASSERT_EQ(run("", "run.txt",
                [](OndfArgs& x) {
                  x.pgdsim = false;
                  x.pgdods = false;
                }),
            -1)
      << out();
  EXPECT_TRUE(a.rdtop);
  const std::string assert_name = xqbas1::assertfailfilename.trim_str();
  EXPECT_EQ(assert_name.substr(assert_name.size() - 22), "-assert-arith-fail.har") << assert_name;
  EXPECT_TRUE(exists(assert_name));
  // A UDC file asked for on the command line.
  ASSERT_EQ(run("solution file = out ; method = euler ; steps = 1 ;", "run.cmf",
                [](OndfArgs& x) { x.cl.udcsetcommandline = true; }),
            -1)
      << out();
  EXPECT_TRUE(said("[Will produce UDC file (command line).]")) << out();
  EXPECT_TRUE(a.wrudc && exists("out.udc"));
  // The coefficient dump under debug switch 248.
  ASSERT_EQ(run("solution file = out ; method = euler ; steps = 1 ;", "run.cmf",
                [](OndfArgs&) { xqdebg::debg[248] = 1; }),
            -1)
      << out();
  xqdebg::debg[248] = 0;
  EXPECT_TRUE(exists("out-DumpCUV.har"));
}

// A work file the system will not make (here a folder in the way of the second equations work file;
// a full disk or a folder out of inodes alike) ends the run as the user's error, status 1, with the
// system's reason: before, it was a fault of the program (status 4, "probably the result of an
// internal program error").
TEST_F(NewFiles, AWorkFileTheSystemWillNotMakeIsTheUsersError) {
  const auto equations = [](OndfArgs& x) {
    x.pgdsim = false;
    x.pgdoeq = true;
  };
  ASSERT_EQ(run("equations file = eqs ;", "run.cmf", equations), -1) << out();
  ASSERT_TRUE(exists("run.e2k"));
  const auto in_the_way = [&](OndfArgs& x) {
    equations(x);
    fs::create_directory("run.e2k");
  };
  EXPECT_EQ(run("equations file = eqs ;", "run.cmf", in_the_way), 1) << out();
  EXPECT_TRUE(said("E-E2K file not opened")) << out();
  EXPECT_TRUE(said("Is a directory")) << out();
  EXPECT_FALSE(said("internal program error")) << out();
}

TEST_F(NewFiles, ServantNames) {
  const auto servant = [](std::int32_t k) {
    return [k](OndfArgs& x) {
      x.servant.isslave = true;
      x.servant.thisslavekmstsl = k;
      x.servant.thisslaveoutputfile = "sv.sl4";
      x.servant.thisslaveslcinfofile = "sv-info.slc";
      x.servant.thisslavepwkfile = "sv-p.pwk";
      x.servant.thisslaveiwkfile = "sv-i.iwk";
      x.servant.thisslavepnsfile = "sv.pns";
      x.servant.thisslaveensfile = "sv.ens";
      x.servant.thisslavesbtfile = "sv.sbt";
      x.nsubto = 1;
      // The files a servant's master made.
      for (const char* f : {"sv.swk", "sv-p.pwk", "sv-i.iwk", "sv.pns", "sv.ens", "sv.sbt"}) std::ofstream(f) << "";
    };
  };
  // The servant's SLC file is an existing header array file.
  const auto make_slc = [&] {
    const std::int32_t u = new_unit();
    bool ok = false;
    opflpn(u, "sv-info.slc", "new", "header", ok, errmes);
    clfile(u, "keep", errmes);
  };
  const std::string text = "method = euler ; steps = 2 4 6 ; subintervals = 2 ;";
  const int status = run(text, "run.cmf", [&](OndfArgs& x) {
    servant(2)(x);
    make_slc();
  });
  ASSERT_EQ(status, -1) << out();
  EXPECT_TRUE(exists("sv.sl4"));
  EXPECT_EQ(xqrun1::slcfil.trimmed(), "sv-info.slc");
  EXPECT_EQ(xqbas1::assertfailfilename.trimmed(), "sv-assert-arith-fail-ms2.har");
  EXPECT_TRUE(exists("sv-assert-arith-fail-ms2.har"));
  EXPECT_EQ(xqbas1::pwkfil.trimmed(), "sv-p.pwk");
  EXPECT_EQ(xqbas1::iwkfil.trimmed(), "sv-i.iwk");
  EXPECT_TRUE(xqlg1::pnsop && xqlg1::ensop && xqlg1::sbtop);
  EXPECT_FALSE(exists("run.dis"));  // a servant makes no display file
  // No copied records: the Solution file has no "CMDF".
  const std::vector<std::string> sl4 = headers(xqun1::slnun, "sv.sl4");
  EXPECT_EQ(std::find(sl4.begin(), sl4.end(), "CMDF"), sl4.end());
  EXPECT_EQ(run(text, "run.cmf",
                [&](OndfArgs& x) {
                  servant(1)(x);
                  make_slc();
                }),
            4)
      << out();
  EXPECT_TRUE(said("E-Unexpected ThisSlaveKMSTSL value")) << out();
  // A servant opens the master's work files as they are: without them it stops.
  struct Missing {
    const char* file;
    const char* code;
  } const missing[] = {{"sv.swk", "E-Unable to open SWK file"},
                       {"sv-p.pwk", "E-Unable to open PWK file"},
                       {"sv.sbt", "E-Unable to open SBT file"}};
  for (const Missing& m : missing) {
    EXPECT_EQ(run(text, "run.cmf",
                  [&](OndfArgs& x) {
                    servant(3)(x);
                    make_slc();
                    fs::remove(m.file);
                  }),
              1)
        << m.file << "\n" << out();
    EXPECT_TRUE(said(m.code)) << m.file << "\n" << out();
  }
}

}  // namespace
