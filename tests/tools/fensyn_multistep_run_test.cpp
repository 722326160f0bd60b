// Multi-step runs of the program fenmor on the synthetic database, each a process of its own: the
// database written with the set sizes of a first run, its closure repaired over the Equations file of
// a second (so that the first step's LU succeeds), and the Johansen Command file turned into Euler's
// and Gragg's methods with extrapolation over subintervals, automatic accuracy, and a master with
// servants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/support/real_header.hpp"
#include "tests/tools/fensyn_fixtures.hpp"
#include "tools/fensyn/closure.hpp"
#include "tools/fensyn/fensyn.hpp"
#include "tools/fensyn/simulation.hpp"

namespace {

namespace fs = std::filesystem;

// The Command file with its Johansen line replaced by the statements given, the Equations file left
// out.
std::string with_method(const std::string& cmf, const std::string& statements) {
  std::istringstream in(cmf);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (line == "method = johansen ;") out += statements;
    else if (line.rfind("equations file = ", 0) != 0) out += line + "\n";
  }
  return out;
}

class FensynMultistepRun : public fensyn_fixtures::FilesTest {
 protected:
  // The database whose first step solves, in "ready": written with the set sizes of a first run,
  // then its closure repaired over the Equations file of a Johansen run on it.
  void SetUp() override {
    FilesTest::SetUp();
    write("sizes");
    ASSERT_EQ(test_support::run_program(dir.file("sizes/fenmor"), dir.file("sizes"), {"-cmf", "syn.cmf"}).status, 1);
    write("ready", dir.file("sizes/syn.log"));
    test_support::run_program(dir.file("ready/fenmor"), dir.file("ready"), {"-cmf", "syn.cmf"});
    std::ostringstream out, err;
    ASSERT_EQ(fensyn::run({"--repair-closure", dir.file("ready/syn.eq4"), dir.file("ready/syn.cmf")}, out, err), 0)
        << err.str();
    fs::remove(dir.file("ready/syn.eq4"));
    cmf = read_text(dir.file("ready/syn.cmf"));
  }
  void write(const std::string& sub, const std::string& log = "") {
    std::vector<std::string> args = {"--program", FENMOR_BINARY, dir.file(sub)};
    if (!log.empty()) args.insert(args.begin(), {"--sizes", log});
    std::ostringstream out, err;
    ASSERT_EQ(fensyn::run(args, out, err), 0) << err.str();
  }
  static std::string read_text(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A copy of the ready database in sub, run on the Command file with the method's statements.
  test_support::ProgramRun run(const std::string& sub, const std::string& statements) {
    const std::string d = dir.file(sub);
    fs::copy(dir.file("ready"), d, fs::copy_options::recursive);
    {
      std::ofstream f(d + "/syn.cmf");
      f << with_method(cmf, statements);
    }
    return test_support::run_program(d + "/fenmor", d, {"-cmf", "syn.cmf"});
  }
  // The cumulative results of the Solution file in sub (the header reader of the generator, since
  // the Solution file's headers are long).
  std::vector<float> cums(const std::string& sub) {
    for (const axgen::Header& h : fensyn::read_har(dir.file(sub + "/syn.sl4")))
      if (h.name.rfind("CUMS", 0) == 0) return h.reals;
    ADD_FAILURE() << "no CUMS on " << sub << "/syn.sl4";
    return {};
  }
  std::string cmf;
};

struct Variant {
  const char* name;
  const char* statements;
  const char* method_line;  // what the program prints of the method before the first solve
};
const Variant variants[] = {
    {"euler", "method = euler ;\nsteps = 2 4 6 ;\nsubintervals = 2 ;\n",
     "[Solution method is euler. Steps = 2,4,6. 2 subintervals.]"},
    {"gragg", "method = gragg ;\nsteps = 2 4 6 ;\nsubintervals = 2 ;\n",
     "[Solution method is gragg. Steps = 2,4,6. 2 subintervals.]"},
    {"servants", "method = gragg ;\nsteps = 2 4 6 ;\nsubintervals = 2 ;\nservants = 2 ;\n",
     "[Solution method is gragg. Steps = 2,4,6. 2 subintervals.]"},
    {"automatic", "method = gragg ;\nsteps = 2 4 6 ;\nsubintervals = 3 ;\nautomatic accuracy = yes ;\n",
     "[Solution method is gragg. Steps = 2,4,6. Automatic accuracy.]"},
};

// Each method's Command file is taken as written and its run solves the first step of its first
// subinterval (the LU of the left-hand side), updates the data and begins the second pass; the master
// starts its two servants on the second and third multi-step calculations.
TEST_F(FensynMultistepRun, EachMethodSolvesItsFirstStepAndBeginsTheSecondPass) {
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    const test_support::ProgramRun r = run(v.name, v.statements);
    EXPECT_EQ(r.out.find("Closure is not yet valid"), std::string::npos) << r.out.substr(0, 4000);
    EXPECT_NE(r.out.find(v.method_line), std::string::npos);
    EXPECT_NE(r.out.find("+++>  Beginning subinterval number 1."), std::string::npos);
    EXPECT_NE(r.out.find("Elapsed time for LU decomposition is"), std::string::npos);
    // (A master may stop first on what a servant reports.)
    if (std::string(v.name) != "servants") {
      const std::size_t update = r.out.find(" Update of \"");
      EXPECT_NE(update, std::string::npos);
      EXPECT_NE(r.out.find("  --->  Beginning pass number 2 of ", update), std::string::npos);
    } else {
      EXPECT_NE(r.out.find("(Will be a master program with 2 servants.)"), std::string::npos);
      for (const char* n : {"2", "3"})
        EXPECT_NE(r.out.find(std::string("[Servant to do multi-step calculation ") + n + " started at"),
                  std::string::npos);
    }
  }
}

// Euler's and Gragg's 2-4-6 extrapolated over two subintervals end with status 0 and agree, the
// master with two servants gives the single run's cumulative results, and automatic accuracy over
// three subintervals agrees with both.
TEST_F(FensynMultistepRun, EulerGraggServantsAndAutomaticAccuracyEndWithStatusZeroAndAgree) {
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    const test_support::ProgramRun r = run(v.name, v.statements);
    EXPECT_EQ(r.status, 0) << r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0);
  }
  const std::vector<float> gragg = cums("gragg");
  ASSERT_FALSE(gragg.empty());
  // The servants' run is the single run, result for result within a ten-thousandth (not bit for bit:
  // the last digits differ).
  const std::vector<float> servants = cums("servants");
  ASSERT_EQ(servants.size(), gragg.size());
  for (std::size_t i = 0; i < gragg.size(); ++i)
    EXPECT_NEAR(servants[i], gragg[i], 1e-4 * std::max(1e-3f, std::fabs(gragg[i]))) << "component " << i + 1;
  for (const char* other : {"euler", "automatic"}) {
    SCOPED_TRACE(other);
    const std::vector<float> o = cums(other);
    ASSERT_EQ(o.size(), gragg.size());
    for (std::size_t i = 0; i < o.size(); ++i)
      EXPECT_NEAR(o[i], gragg[i], 1e-3 * std::max(1.0f, std::fabs(gragg[i]))) << "component " << i + 1;
  }
}

}  // namespace
