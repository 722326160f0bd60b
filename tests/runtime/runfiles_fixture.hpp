// A fixture for the run-file tests: a scratch directory as the current one, a Command file in
// memory, tool-made auxiliary files, and the start-up steps in the main program's order.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/numbers/kq_ieee.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "runtime/runfiles/aux_files.hpp"
#include "runtime/runfiles/run_file_records.hpp"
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

  FixedText<512> axsfil{"FENMOR"}, axtfil{"FENMOR"};
  bool iscmdf = false;
  FixedText<70> informative;
  AxsCounts counts;
};

}  // namespace runfiles_test
