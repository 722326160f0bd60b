// Tests of the variable records in both file forms and of the "#NCVARIABLES" text section.
#include "har/variable_records.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run/kqrun.hpp"
#include "tests/har/model_files.hpp"

namespace {

using har_test::flags;
using har_test::texts;
using har_test::view;
using V = std::vector<std::int32_t>;
using S = std::vector<std::string>;

// Fixture that writes one small set of variables through the three record writers, so the tests
// can compare what each file form gives back. The vectors describe the same three variables in the
// same order and have to be changed together.
class VariableRecords : public har_test::ModelFiles {
 protected:
  // Three variables: x(REG, COM), y without arguments, z(UNK).
  V vcnind{2, 0, 1}, vcstn{1, 2, 3};
  std::vector<FixedText<80>> vclb = texts<80>({"output", "", "prices"});
  std::vector<FixedText<1>> vcstat = flags("cbc"), bvctp = flags("pcp");
  // wrvcst takes no whichvar, so the long name of VCST is the same in every case of
  // LongNamesByWhichVariables.
  void write(std::int32_t u, const std::string& form, char whichvar) {
    wrvcal(u, form, whichvar, 3, vcnind, 3, vcstn, view(vclb), e);
    wrvcst(u, form, 3, view(vcstat), e);
    wrvctp(u, form, whichvar, 3, view(bvctp), e);
  }
};

TEST_F(VariableRecords, ReadBackInBothForms) {
  for (const std::string form : {"ha", "4b"}) {
    SCOPED_TRACE(form);
    const std::string name = "vars." + form;
    const std::int32_t w = new_file(name, form);
    write(w, form, 'b');
    const std::int32_t u = reopen(w, name, form);
    // The same values are expected from either form. The empty label and the variable without
    // arguments must keep their places, or the later entries would move up.
    EXPECT_EQ(ints_of(u, form, "VCNA"), vcnind);
    EXPECT_EQ(ints_of(u, form, "VCAR"), vcstn);
    EXPECT_EQ(strings_of_len<80>(u, form, "VCLB"), S({"output", "", "prices"}));
    EXPECT_EQ(strings_of_len<1>(u, form, "VCST"), S({"c", "b", "c"}));
    EXPECT_EQ(strings_of_len<1>(u, form, "VCTP"), S({"p", "c", "p"}));
  }
}

TEST_F(VariableRecords, LongNamesByWhichVariables) {
  struct Case {
    char whichvar;
    const char* tail;
    const char* vctp;
  } cases[] = {
      {'c', " (condensed only)", "CVCTP(NUMCVC) p=%-change, c=change [condensed var only]"},
      {'b', " (condensed+backsolved)", "BVCTP(NUMBVC) p=%-change, c=change [condensed+backsolved var only]"},
      {'?', "", "VCTP(NUMVC) p=%-change, c=change"},
  };
  for (const Case& c : cases) {
    // A question mark is not allowed in file names on Windows, so the letter q takes its place.
    const std::string name = std::string("names_") + (c.whichvar == '?' ? 'q' : c.whichvar) + ".ha";
    const std::int32_t w = new_file(name, "ha");
    write(w, "ha", c.whichvar);
    const std::int32_t u = reopen(w, name, "ha");
    const std::string tail = c.tail;
    // The stored long name has a fixed width of 70, so the expected text is padded before it is
    // compared.
    EXPECT_EQ(describe(u, "VCNA").lname, pad70("VCNIND - number of arguments for variables" + tail));
    EXPECT_EQ(describe(u, "VCAR").lname, pad70("VCSTN - arguments for variables" + tail));
    EXPECT_EQ(describe(u, "VCLB").lname, pad70("VCLB - labelling information for variables" + tail));
    EXPECT_EQ(describe(u, "VCST").lname,
              pad70("VCSTAT(NUMBVC) c=condensed b=backsolved [condensed+backsolve var only]"));
    EXPECT_EQ(describe(u, "VCTP").lname, pad70(c.vctp));
  }
}

TEST_F(VariableRecords, ChangeTypesWithoutEchoAndTheEchoSettingKept) {
  kqseha("on", e);
  const std::int32_t u = new_file("quiet.ha", "ha");
  // Cleared after the file is opened, so only output from wrvctp counts.
  cap.terminal.clear();
  wrvctp(u, "ha", 'c', 3, view(bvctp), e);
  EXPECT_TRUE(cap.terminal.empty()) << terminal();
  FixedText<5> eha;
  // The setting is read back after the call: wrvctp has to stay quiet and still leave echo "on"
  // for its caller.
  kqeha(eha, e);
  EXPECT_EQ(eha.trimmed(), "on");
}

TEST_F(VariableRecords, ArgumentsAndStops) {
  // No arguments at all: VCAR is written empty, and no room for arguments is needed.
  const V none{0, 0, 0};
  const std::int32_t w = new_file("noargs.ha", "ha");
  wrvcal(w, "ha", '?', 3, none, 0, {}, view(vclb), e);
  const std::int32_t u = reopen(w, "noargs.ha", "ha");
  // The header exists with no values in it, so a reader can still look it up.
  EXPECT_EQ(describe(u, "VCAR").total, 0);
  // WhichVar is not looked at on a "4b" file.
  const std::int32_t b = new_file("x.4b", "4b");
  wrvcal(b, "4b", 'x', 3, vcnind, 3, vcstn, view(vclb), e);
  wrvctp(b, "4b", 'x', 3, view(bvctp), e);
  EXPECT_FALSE(is_error(e));

  const std::int32_t h = new_file("stops.ha", "ha");
  // Each call has its own err, so the text of one stop cannot turn up in the next.
  expect_stop([&] { ErrorText err; wrvcal(h, "ha", 'x', 3, vcnind, 3, vcstn, view(vclb), err); }, 4,
              "E-Unexpected WhichVar:x");
  expect_stop([&] { ErrorText err; wrvctp(h, "ha", 'x', 3, view(bvctp), err); }, 4, "E-Unexpected WhichVar:x");
  expect_stop([&] { ErrorText err; wrvcst(h, "hb", 3, view(vcstat), err); }, 4, "E-Unexpected WriteType:hb");
  // The counts add up to 3 but the dimension given is 2. This stop has status 1, while the unknown
  // letters above have status 4.
  expect_stop([&] { ErrorText err; wrvcal(h, "ha", 'c', 3, vcnind, 2, vcstn, view(vclb), err); }, 1,
              "DVCSTN < NVCSTN");
}

TEST_F(VariableRecords, NotCondensedSection) {
  // Listed: every variable neither condensed nor backsolved; status "B" shows as "s". The arguments
  // of the variables left out still move the position in the argument list.
  const std::vector<FixedText<15>> vcnam = texts<15>({"x", "ysub", "zz", "w"});
  const std::vector<FixedText<80>> labels = texts<80>({"output", "substituted", "omitted one", ""});
  const std::vector<FixedText<1>> status = flags("cBos");
  // The counts 2, 1, 2, 0 share out args as 1 2 for x, 3 for ysub and 4 5 for zz. x is not listed,
  // but its two arguments must be passed over, or ysub would show 1 instead of 3.
  const V nind{2, 1, 2, 0}, ncp{6, 3, 12, 1}, args{1, 2, 3, 4, 5};
  struct Case {
    const char* action;
    std::vector<std::string> lines;
  } cases[] = {
      {"svi",
       {"#NCVARIABLES", "    3", "    2 ysub                     3     1 ssubstituted", "    3",
        "    3 zz                      12     2 oomitted one", "    4    5", "    4 w                        1     0 s"}},
      {"min",
       {"#NCVARIABLES", "    3", "    2 ysub                    -1     1 ssubstituted", "    3",
        "    3 zz                      -1     2 oomitted one", "    4    5", "    4 w                       -1     0 s"}},
  };
  // The section opens with the number of variables listed, 3 of 4. A line of arguments follows a
  // variable only if it has some, so w has none. "svi" prints the value from ncp, such as 12 for
  // zz, and "min" prints -1 in its place.
  for (const Case& c : cases) {
    const std::string name = std::string("ncv_") + c.action + ".txt";
    const std::int32_t u = open_unit(name, fio::Status::replace, fio::Access::sequential, 0, fio::Form::formatted);
    vncsvi(c.action, u, 4, 4, view(vcnam), nind, view(labels), ncp, view(status), 5, args, e);
    // The unit is closed before the file's bytes are read, so that everything written is on disk.
    clseq(u, "keep", e);
    std::string want;
    for (const std::string& l : c.lines) want += l + "\n";
    EXPECT_EQ(file_bytes(name), want) << c.action;
  }
  // No file is opened for this call: the unknown action is refused with unit 0.
  expect_stop([&] { ErrorText err; vncsvi("all", 0, 4, 4, view(vcnam), nind, view(labels), ncp, view(status), 5,
                                          args, err); }, 4, "E-Unexpected ACTION");
}

}  // namespace
