// Files of an earlier run of the linear test model with one count changed: the run that reads
// them stops on a damaged file, naming the file and the count, before the count sizes anything.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "tests/model/lin/lin_run_fixture.hpp"
#include "tests/support/header_patch.hpp"

namespace {

class LinDamagedFiles : public lin_run::LinRun {
 protected:
  int run_program(const std::string& cmf) {
    // A run from an Equations file runs no formula group before it reads the coefficients.
    lin_model::install_store();
    return LinRun::run_program(cmf);
  }
};

const std::string shock =
    "method = johansen ;\nshock x = uniform 10 ;\nfile base = base.har ;\n"
    "verbal description = A test of the linear model ;\n";

TEST_F(LinDamagedFiles, OneChangedCountStopsTheReadingRun) {
  struct Case {
    const char* what;
    const char* file;    // written by the first run
    const char* header;  // whose first extent is changed
    std::int32_t value;
    std::string second;  // the Command file of the run that reads it
    const char* text;
  };
  const std::string saving = "exogenous x ;\nrest endogenous ;\n" + shock +
                             "updated file base = base_upd.har ;\nsolution file = lin ;\nequations file = lin ;\n";
  const std::string use_equations = "exogenous x ;\nrest endogenous ;\n" + shock +
                                    "updated file base = base_upd2.har ;\nsolution file = lin2 ;\nuse equations file lin ;\n";
  const Case cases[] = {
      {"Equations file, 10^9 entries claimed", "lin.eq4", "NONZ", 1000000000,
       "exogenous x ;\nrest endogenous ;\n" + shock +
           "updated file base = base_upd2.har ;\nsolution file = lin2 ;\nuse equations file lin ;\n",
       "(E-Damaged Equations file: NONZ 1000000000)"},
      // Fewer entries than row positions would size the room for the matrix too small.
      {"Equations file, no entries claimed", "lin.eq4", "NONZ", 0, use_equations,
       "(E-Damaged Equations file: NONZ 0)"},
      {"Equations file, 2^31-1 row positions claimed", "lin.eq4", "RPOS", 2147483647, use_equations,
       "(E-Damaged Equations file: RPOS 2147483647)"},
      {"Equations file, 10^6 row positions claimed", "lin.eq4", "RPOS", 1000000, use_equations,
       "(E-Damaged Equations file: RPOS 1000000)"},
      {"Solution file as the closure source, 2^31-1 names claimed", "lin.sl4", "VARS", 2147483647,
       "take closure from solution file lin ;\n" + shock +
           "updated file base = base_upd2.har ;\nsolution file = lin2 ;\n",
       "(E-Damaged Solution file: VARS 2147483647)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_row();
    fresh();
    ASSERT_EQ(run_program(saving), 0) << out();
    ASSERT_TRUE(test_support::set_header_extent(dir.file(c.file), c.header, 0, c.value));
    next_run();
    EXPECT_EQ(run_program(c.second), 1) << out();
    EXPECT_TRUE(said(c.text)) << out();
    EXPECT_TRUE(said("is damaged:")) << out();
  }
}

// A file of an earlier run with one count, position or record field changed: the run that reads it
// stops with status 1 and an "E-" line naming the file and the field, before the value indexes or
// sizes anything. The SLC file is read as the BCV file of a reused Equations file.
TEST_F(LinDamagedFiles, OneChangedFieldOfAFileStopsTheReadingRun) {
  enum class Reader { equations, lu, solution, environment };
  struct Case {
    const char* file;
    const char* header;
    std::size_t k;
    std::int32_t value;
    bool extent;  // extent k of the header, else its value k
    Reader reader;
    const char* text;
  };
  const Case cases[] = {
      // Element addresses of the set records.
      {"lin.slc", "ELAD", 0, 2147483647, false, Reader::equations, "(E-Damaged BCV file: ELAD 2147483647)"},
      {"lin.slc", "ELAD", 0, -100000, false, Reader::equations, "(E-Damaged BCV file: ELAD -100000)"},
      {"lin.slc", "ELAD", 0, 0, false, Reader::equations, "(E-Damaged BCV file: ELAD 0)"},
      {"lin.slc", "ELAD", 0, -1, false, Reader::equations, "(E-Damaged BCV file: ELAD -1)"},
      // Row positions of the factored matrix and the factors' entry count.
      {"lin.lu4", "IR48", 0, 5, false, Reader::lu, "(E-Damaged LU file: IR48 5)"},
      {"lin.lu4", "IR48", 1, 100000000, false, Reader::lu, "(E-Damaged LU file: IR48 100000000)"},
      {"lin.lu4", "IR48", 0, -1, false, Reader::lu, "(E-Damaged LU file: IR48 -1)"},
      {"lin.lu4", "IR48", 1, 0, false, Reader::lu, "(E-Damaged LU file: IR48 0)"},
      {"lin.lu4", "MA48", 0, 100000000, true, Reader::lu, "(E-Damaged LU file: MA48 100000000)"},
      {"lin.lu4", "MA48", 0, 2147483647, true, Reader::lu, "(E-Damaged LU file: MA48 2147483647)"},
      // The factor pointers of the two columns, which the solve of a triangular block leaves alone:
      // the file's factors are refused when they are not empty.
      {"lin.lu4", "IK48", 4, 5, false, Reader::lu, "(E-Damaged LU file: IPTRL 5)"},
      {"lin.lu4", "IK48", 5, 2147483647, false, Reader::lu, "(E-Damaged LU file: IPTRL 2147483647)"},
      {"lin.lu4", "IK48", 6, -1, false, Reader::lu, "(E-Damaged LU file: IPTRU -1)"},
      {"lin.lu4", "IK48", 7, 3, false, Reader::lu, "(E-Damaged LU file: IPTRU 3)"},
      // The string length of the write-type record, in every file the program writes and reads back.
      {"lin.eq4", "XXWT", 1, 2147483647, true, Reader::equations, "(E-Damaged Header Array file: XXWT 2147483647)"},
      {"lin.slc", "XXWT", 1, 0, true, Reader::equations, "(E-Damaged Header Array file: XXWT 0)"},
      {"lin.lu4", "XXWT", 1, -1, true, Reader::lu, "(E-Damaged Header Array file: XXWT -1)"},
      {"lin.sl4", "XXWT", 1, 100000000, true, Reader::solution, "(E-Damaged Header Array file: XXWT 100000000)"},
      {"lin.en4", "XXWT", 1, 2147483647, true, Reader::environment, "(E-Damaged Header Array file: XXWT 2147483647)"},
      // The variables' component counts.
      {"lin.eq4", "VNCP", 0, 2147483647, false, Reader::equations, "(E-Damaged Header Array file: VNCP 2147483649)"},
      {"lin.eq4", "VNCP", 0, 100000000, false, Reader::equations, "(E-Damaged Equations file: VNCP 100000002)"},
      {"lin.eq4", "VNCP", 0, -1, false, Reader::equations, "(E-Damaged Header Array file: VNCP -1)"},
      {"lin.eq4", "VNCP", 0, 0, false, Reader::equations, "(E-Damaged Equations file: CPTR 4)"},
      {"lin.sl4", "VNCP", 0, 2147483647, false, Reader::solution, "(E-Damaged Header Array file: VNCP 2147483649)"},
      {"lin.sl4", "VNCP", 0, 3, false, Reader::solution, "(E-Damaged Header Array file: OREL 2)"},
      {"lin.en4", "VNCP", 0, 100000000, false, Reader::environment, "(E-Damaged Header Array file: OREL 2)"},
      {"lin.en4", "VNCP", 0, -1, false, Reader::environment, "(E-Damaged Header Array file: VNCP -1)"},
      // No components for a variable the closure lists components of: the report names the file.
      {"lin.sl4", "VNCP", 0, 0, false, Reader::solution, "its count OREX is 2, but variable 1 has 0 components."},
      {"lin.en4", "VNCP", 0, 0, false, Reader::environment, "its count OREX is 2, but variable 1 has 0 components."},
  };
  const std::string saving = "exogenous x ;\nrest endogenous ;\n" + shock +
                             "updated file base = base_upd.har ;\nsolution file = lin ;\nequations file = lin ;\n"
                             "save LU file lin ;\nsave environment file lin ;\n";
  const auto reading = [](Reader r) -> std::string {
    switch (r) {
      case Reader::equations: return "use equations file lin ;\nexogenous x ;\nrest endogenous ;\n";
      case Reader::lu: return "use equations file lin ;\nuse lu file lin ;\n";
      case Reader::solution: return "take closure from solution file lin ;\n";
      case Reader::environment: return "use environment file lin ;\n";
    }
    return "";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.header + " " + std::to_string(c.value));
    fresh_row();
    fresh();
    ASSERT_EQ(run_program(saving), 0) << out();
    ASSERT_TRUE(c.extent ? test_support::set_header_extent(dir.file(c.file), c.header, c.k, c.value)
                         : test_support::set_header_int(dir.file(c.file), c.header, c.k, c.value));
    next_run();
    EXPECT_EQ(run_program(reading(c.reader) + shock + "updated file base = base_upd2.har ;\nsolution file = lin2 ;\n"),
              1)
        << out();
    EXPECT_TRUE(said(c.text)) << out();
  }
}

// A header array file of another kind (the data file) named as the file to take the closure from:
// the run stops with status 1 and an "E-" line that says the file holds no variables, not with the
// internal-error report and status 4 of a header the program itself failed to write.
TEST_F(LinDamagedFiles, ADataFileNamedAsTheClosureFileStopsTheRunAsTheUsersSlip) {
  namespace fs = std::filesystem;
  const std::string saving =
      "exogenous x ;\nrest endogenous ;\n" + shock + "updated file base = base_upd.har ;\nsolution file = lin ;\n";
  ASSERT_EQ(run_program(saving), 0) << out();
  next_run();
  const std::map<std::string, std::string> named = {
      {"solution", "not a Solution file"}, {"environment", "not an Environment file"}, {"lu", "not an LU file"}};
  for (const char* kind : {"solution", "environment", "lu"}) {
    SCOPED_TRACE(kind);
    const std::string suffix = kind[0] == 's' ? ".sl4" : kind[0] == 'e' ? ".en4" : ".lu4";
    fs::copy_file(dir.file("base.har"), dir.file("data" + suffix), fs::copy_options::overwrite_existing);
    EXPECT_EQ(run_program(std::string("take closure from ") + kind + " file data ;\n" + shock +
                          "updated file base = base_upd.har ;\nsolution file = lin ;\n"),
              1)
        << out();
    EXPECT_TRUE(said("(E-Closure file holds no variables (header VARS))")) << out();
    EXPECT_TRUE(said("' holds no names of variables,")) << out();
    EXPECT_TRUE(said(named.at(kind))) << out();
    EXPECT_FALSE(said("internal program error")) << out();
    next_run();
  }
}

// One field of the set records or of a coefficient's values on the SLC file read as the BCV file of
// a reused Equations file (a field "header r.w" of the count sweep: word w of record r after the
// name): the reading run stops with status 1 and the E- line below, where the value would have
// left a table unread, indexed past it or sized it.
TEST_F(LinDamagedFiles, OneChangedSetOrValueRecordOfTheBcvFileStopsTheReadingRun) {
  struct Case {
    const char* header;
    std::size_t record, word;
    std::int32_t value;
    const char* text;
  };
  const Case cases[] = {
      // Set-size bounds: a header of no values, a bound below the set's size.
      {"SZUB", 1, 21, 0, "(E-Damaged BCV file: SZUB 0)"},
      {"SZUB", 2, 8, -1, "(E-Damaged BCV file: SSZ 2)"},
      // Set sizes: past the bound, negative for a set of the simulation.
      {"SSZ ", 2, 8, 100000000, "(E-Damaged BCV file: SSZ 100000000)"},
      {"SSZ ", 2, 8, -1, "(E-Damaged BCV file: SSZ -1)"},
      // The count of element statuses, of element addresses, of element names.
      {"ELST", 1, 21, 0, "(E-Damaged BCV file: ELST 0)"},
      {"ELAD", 1, 22, 100000000, "(E-Damaged BCV file: ELAD 100000000)"},
      {"STEL", 1, 21, 2147483647, "(E-Damaged BCV file: STEL 2147483647)"},
      // A coefficient's set-and-element record without set information but a set of known elements.
      {"0002", 2, 7, 0, "(E-Set and element information does not fit the header)"},
      // A coefficient's values: an extent of the data block 0 while the header holds two values.
      {"0002", 4, 3, 0, "(E-Data block holds fewer values than the array)"},
      {"0001", 4, 9, 0, "(E-Data block holds fewer values than the array)"},
  };
  const std::string saving = "exogenous x ;\nrest endogenous ;\n" + shock +
                             "updated file base = base_upd.har ;\nsolution file = lin ;\nequations file = lin ;\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.header) + " " + std::to_string(c.record) + "." + std::to_string(c.word) + " = " +
                 std::to_string(c.value));
    fresh_row();
    fresh();
    ASSERT_EQ(run_program(saving), 0) << out();
    ASSERT_TRUE(test_support::set_record_word(dir.file("lin.slc"), c.header, c.record, c.word, c.value));
    next_run();
    EXPECT_EQ(run_program("use equations file lin ;\nexogenous x ;\nrest endogenous ;\n" + shock +
                          "updated file base = base_upd2.har ;\nsolution file = lin2 ;\n"),
              1)
        << out();
    EXPECT_TRUE(said(c.text)) << out();
  }
}

// One count or position of the auxiliary files changed: the run stops at once with status 1 and an
// "E-" line, before the value sizes a table, indexes one or drives a loop (no signal, no run on a
// table of 10^8 entries).
TEST_F(LinDamagedFiles, OneChangedAuxiliaryValueStopsTheRunBeforeItIsUsed) {
  struct Case {
    const char* edit;  // description lines added
    const char* text;
  };
  const char* index_text = "(E-Index out of range on AXT file)";
  const Case cases[] = {
      // The interpreter's sizes, two of them used only when the formula memory is kept.
      {"count mxvqstr 100000000", "(E-Damaged Auxiliary Statement file: MXVQSTR 100000000)"},
      {"count mxvqstr 2147483647", "(E-Damaged Auxiliary Statement file: MXVQSTR 2147483647)"},
      {"value SVFM 1 \"y\"\ncount mxvqrs 100000000", "(E-Damaged Auxiliary Statement file: MXVQRS 100000000)"},
      {"value SVFM 1 \"y\"\ncount mxvqic 2147483647", "(E-Damaged Auxiliary Statement file: MXVQIC 2147483647)"},
      // Positions into the tables and list lengths that place other lists.
      {"value VCLV 2 100000000", index_text},
      {"value VCLV 2 -5", index_text},
      {"value NCSR 1 2147483647", index_text},
      {"value CSRP 1 2147483647", index_text},
      {"value CSRP 1 -2147483648", index_text},
      {"value CNIN 1 2147483647", index_text},
      {"value CNIN 1 100000000", index_text},
      {"value VNIN 2 2147483647", index_text},
      {"value VNIN 2 -1", index_text},
      {"value ENSB 1 2147483647", index_text},
      {"value ENSB 1 -1", index_text},
      // Counts that size tables before their entries are read.
      {"value NOMF 1 100000000", "(E-Damaged Auxiliary Table file: NOMF 100000000)"},
      {"value NSSG 1 100000000", "(E-Damaged Auxiliary Table file: NSSG 100000000)"},
      {"value NTSE 1 100000000", "(E-Damaged Auxiliary Table file: NTSE 100000000)"},
      {"value UDNC 1 100000000", "(E-Damaged Auxiliary Table file: UDNC 100000000)"},
      {"value PGCN 11 100000000", "(E-Damaged Auxiliary Table file: PGCN 100000000)"},
      {"value TPCR 1 2147483647", "(E-Damaged Auxiliary Table file: TPCR 2147483647)"},
      {"value TPCR 1 100000000", "(E-Damaged Auxiliary Table file: TPCR 100000000)"},
      // Counts and records the program checks against each other, and a range restriction's text.
      {"count numvc 0", "(E-Damaged Auxiliary Statement file: NUMCVC 2)"},
      {"count numcvc 5", "(E-Damaged Auxiliary Statement file: NUMCVC 5)"},
      {"count xcvcsn 0", "(E-Damaged Auxiliary Statement file: XCVCSN 0)"},
      {"count xbvcsn 1", "(E-Damaged Auxiliary Statement file: XBVCSN 1)"},
      {"count numbvc 3", "(E-Damaged Auxiliary Statement file: NUMBVC 3)"},
      {"count numcp 1", "(E-Damaged Auxiliary Statement file: NUMCP 1)"},
      {"value CSRT 1 \"X\"", "(E-Unexpected RSTOP)"},
      {"value CSRT 3 \"L\"", "(E-Not a real)"},
      {"value CSRP 1 3", "(E-Unexpected RSTOP)"},
  };
  const std::string cmf =
      "exogenous x ;\nrest endogenous ;\n" + shock + "updated file base = base_upd.har ;\nsolution file = lin ;\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    fresh_row();
    fresh();
    EXPECT_EQ(LinRun::run_program(cmf, lin_run::lin_description() + c.edit + "\n"), 1) << out();
    EXPECT_TRUE(said(c.text)) << out();
  }
}

}  // namespace

// An LU file of another matrix with as many entries: its factors would solve that matrix and report
// that solution's small residuals. Its matrix differs from the run's in one value, or holds the run's
// values at other rows (the first two entries exchange their rows: the model's two rows, each with
// the same coefficient of p; or the first entry moves to the row of the second), which a check of
// the values alone took. The run stops with status 1 and names the file; the same file unchanged is
// taken.
TEST_F(LinDamagedFiles, AnLUFileOfAnotherMatrixStopsTheRun) {
  const std::string saving = "exogenous x ;\nrest endogenous ;\n" + shock +
                             "updated file base = base_upd.har ;\nsolution file = lin ;\nequations file = lin ;\n"
                             "save LU file lin ;\n";
  const std::string reading = "use equations file lin ;\nuse lu file lin ;\n" + shock +
                              "updated file base = base_upd2.har ;\nsolution file = lin2 ;\n";
  enum class Edit { none, value, exchange_rows, move_row };
  struct Case {
    const char* what;
    Edit edit;
    float factor = 1.0f;  // of the first value
  };
  const Case cases[] = {
      {"unchanged", Edit::none},
      {"first value 7% higher", Edit::value, 1.07f},
      {"first value 0.01% higher", Edit::value, 1.0001f},
      {"first two rows exchanged", Edit::exchange_rows},
      {"first row moved to the second's", Edit::move_row},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_row();
    fresh();
    ASSERT_EQ(run_program(saving), 0) << out();
    // The first two entries of the data record after the header's second: four blanks and the
    // slice's seven integers, then the matrix's values ("MA48") or its rows ("IR48").
    const char* header = c.edit == Edit::value ? "MA48" : "IR48";
    if (c.edit != Edit::none) {
      ASSERT_TRUE(test_support::patch_header(dir.file("lin.lu4"), header, [&](std::string& bytes, std::size_t second) {
        std::int32_t second_length = 0;
        std::memcpy(&second_length, bytes.data() + second, 4);
        char* const first = bytes.data() + second + 8 + static_cast<std::size_t>(second_length) + 4 + 32;
        if (c.edit == Edit::value) {
          float v = 0;
          std::memcpy(&v, first, 4);
          v *= c.factor;
          std::memcpy(first, &v, 4);
          return true;
        }
        std::int32_t row = 0, next = 0;
        std::memcpy(&row, first, 4);
        std::memcpy(&next, first + 4, 4);
        EXPECT_NE(row, next);
        std::memcpy(first, &next, 4);
        if (c.edit == Edit::exchange_rows) std::memcpy(first + 4, &row, 4);
        return row != next;
      }));
    }
    next_run();
    const bool same = c.edit == Edit::none;
    EXPECT_EQ(run_program(reading), same ? 0 : 1) << out();
    EXPECT_EQ(said("(E-LHS values mismatch on LU file)"), !same) << out();
    if (!same) {
      EXPECT_TRUE(said(" LU file is 'lin.lu4'")) << out();
    }
  }
}
