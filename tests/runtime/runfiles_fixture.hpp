// A fixture for the run-file tests: a scratch directory as the current one, a Command file in
// memory, tool-made auxiliary files, and the start-up steps in the main program's order, up to
// the model tables loaded from the auxiliary table file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/numbers/kq_ieee.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "runtime/runfiles/aux_files.hpp"
#include "runtime/runfiles/aux_tables.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/runfiles/run_flags.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/simulation_work.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqbas1_setexp.hpp"
#include "tests/cmf/cmf_testing.hpp"
#include "tools/axgen/axgen.hpp"

namespace runfiles_test {

// A small model: two sets with elements, a set expression, a subset, coefficients, files, a READ,
// a FORMULA in a LOOP, a WRITE and a DISPLAY.
inline const char* const small_model = R"(
file BASE old header
file OUT new header
set REG elements north south label "Regions"
set COM size 2 elements food mfg
set ALL = REG u COM
subset COM of ALL
coef V real over COM REG label "Values"
coef TOT real over REG
read V from BASE header VVAL
loop EACH over REG index r
formula TOT = V
endloop
write TOT to OUT header TOT1 longname "Totals by region"
display V
)";

inline constexpr std::string_view program_date = "at 14:02:05 on 07-AUG-2023";
inline constexpr std::string_view program_line = "<FENMOR 07-AUG-2023 (a MORVA-generated program)>";

class RunFilesTest : public CmfTest {
 protected:
  void SetUp() override {
    CmfTest::SetUp();
    kqbas1_variables::envvaluetempasstring = dir.path();
    kqbas1_variables::envvaluetempknown = true;
    use_program_path("model.exe");
    nd_random_number::seed_random();  // temporary names are drawn at random, as in a run
  }
  // A fresh run and scratch directory for each row of a table of cases.
  void fresh_row() {
    TearDown();
    SetUp();
    cap.terminal.clear();
    cap.out.clear();
    cap.err.clear();
    axsfil = "FENMOR";
    axtfil = "FENMOR";
    iscmdf = false;
    informative.clear();
    counts = AxsCounts{};
  }
  // The running program's full path; empty: not known.
  static void use_program_path(const std::string& path) {
    kqbas1_variables::programfullpathname = path;
    kqbas1_variables::programfullpathnameknown = !path.empty();
  }
  static axgen::Files files_of(const std::string& description) {
    return axgen::build(axgen::parse_description(description));
  }
  static void write(const axgen::Files& f, const std::string& stem = "model") { axgen::write_files(f, stem); }
  // The statement file from these records (each a tag and its fields).
  static void write_axs(const std::vector<axgen::Record>& records, const std::string& stem = "model") {
    constexpr int unit = 97;
    fio::OpenSpec spec;
    spec.file = stem + ".axs";
    spec.status = fio::Status::replace;
    spec.access = fio::Access::sequential;
    spec.form = fio::Form::unformatted;
    ASSERT_EQ(fio::open(unit, spec), 0);
    for (const axgen::Record& r : records) {
      const std::string b = axgen::record_bytes(r);
      fio::write_record(unit, std::as_bytes(std::span<const char>(b.data(), b.size())));
    }
    fio::close(unit);
  }

  // The start-up steps up to the table allocation, as the main program makes them.
  void open_and_count() {
    xqoaxf("xq", axsfil, axtfil, xqun1::axsun, xqun1::axtun, xqlg1::axsop, xqlg1::axtop, iscmdf, errmes);
    xqipnv("xq", program_line, xqun1::axtun, informative, errmes);
    xqraxs(xqun1::axsun, 62, counts, errmes);
  }
  void check_identity() {
    FixedText<40> datext;
    xqcaxd("xq", counts.datexs.view(), datext, xqun1::axtun, program_date, errmes);
    xqcgrn(xqun1::axtun, errmes);
  }

  // The table allocation of the main program, from the counts block.
  void allocate_tables() {
    using namespace jqxqcom1;
    const AxsCounts& c = counts;
    numig = c.numig;
    tcsrig = c.tcsrig;
    numfm = c.numfm;
    numcs = c.numcs;
    numvc = c.numvc;
    numeq = c.numeq;
    numfl = c.numfl;
    numst = c.numst;
    numss = c.numss;
    numrd = c.numrd;
    numwr = c.numwr;
    numds = c.numds;
    numtr = c.numtr;
    ncsstn = c.ncsstn;
    nvcstn = c.nvcstn;
    neqstn = c.neqstn;
    tcsmvc = c.tcsmvc;
    topeqoccinfo = c.topeqoccinfo;
    topvcoccinfo = c.topvcoccinfo;
    vqinc5::numin = c.numin;
    vqinc1::numcvc = c.numcvc;
    vqinc1::numbvc = c.numbvc;
    vqcomp::numcp = c.numcp;
    allig(numig + 20, errmes);
    allrig(tcsrig + 20, errmes);
    allfm(numfm + 1, errmes);
    allcs(numcs + 1, errmes);
    allst("p", numst + 5, errmes);
    allss("p", numss + 5, errmes);
    xqalrd(numrd + 1, errmes);
    xqalwr(numwr + 1, errmes);
    xqalds(numds + 1, errmes);
    alltr(numtr + 1, errmes);
    allfl(numfl + 3, errmes);
    allvc(numvc + 1, errmes);
    alleq(numeq + 1, errmes);
    alleqs(neqstn + 1, errmes);
    vqinc5::allin(vqinc5::numin + 1, errmes);
    vqinc1::allcss(ncsstn + 1, errmes);
    vqinc1::allvcs(nvcstn + 1, errmes);
    vqinc1::allcmv(tcsmvc + 1, errmes);
    vqinc1::alcsvr(100, errmes);
    vqinc1::alloccinfo(topeqoccinfo + 1, topvcoccinfo + 1, errmes);
    vqinc1::allcvc(vqinc1::numcvc + 1, errmes);
    vqinc1::allbvc(vqinc1::numbvc + 1, errmes);
    vqcomp::xqalcp("p", vqcomp::numcp + 1, errmes);
    xqbas1::xqantermnsing(mmnst, errmes);
  }
  // The start-up in the main program's order, up to the element names and the element sources
  // (the element statuses as read, kept before they are reduced to "k" and "u").
  void load_tables() {
    open_and_count();
    allocate_tables();
    check_identity();
    FixedText<40> datext;
    std::int32_t numucs = 0;
    xqrxt1(xqun1::axtun, "xq", datext, counts.pgdoeq, numucs, errmes);
    xqrxt2(xqun1::axtun, "xq", counts.pgdoeq, counts.pgdsim, errmes);
    std::int32_t el2un = 0;
    xqrfe(xqun1::axtun, jqxqcom1::mmnst, jqxqcom1::numst, jqxqcom1::stelst, jqxqcom1::stadd, jqxqcom1::stszub, el2un,
          errmes);
    if (on_element_file) on_element_file(el2un);
    xqtem(jqxqcom1::mmnst, jqxqcom1::numst, jqxqcom1::stelst, jqxqcom1::stadd, jqxqcom1::stszub, el2un, errmes);
    for (std::int32_t s = 1; s <= jqxqcom1::numst; ++s) jqxqcom1::stelstorig(s) = jqxqcom1::stelst(s);
    xqmels(jqxqcom1::mmnst, jqxqcom1::numst, jqxqcom1::stelst, errmes);
  }

  // Called with the element file's unit while the file is open, between its writing and its reading.
  std::function<void(std::int32_t)> on_element_file;
  FixedText<512> axsfil{"FENMOR"}, axtfil{"FENMOR"};
  bool iscmdf = false;
  FixedText<70> informative;
  AxsCounts counts;
};

}  // namespace runfiles_test
