// Tests of component labels: element and set forms for every kind of object, quotes, unknown
// elements, the name lengths, a short buffer and the stops.
#include "solver/component_labels.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tests/support/run_capture.hpp"

namespace {

class Labels : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    using namespace jqxqcom1;
    // Sets COM (food, mnfc), REG (usa, eu, row) and NUM (4 elements not known by name).
    mmnst = numst = 3;
    stnam.allocate(3), ssz.allocate(3), stelst.allocate(3), stadd.allocate(3);
    stnam(1) = "COM", stnam(2) = "REG", stnam(3) = "NUM";
    ssz(1) = 2, ssz(2) = 3, ssz(3) = 4;
    stelst(1) = "k", stelst(2) = "k", stelst(3) = "u";
    stadd(1) = 1, stadd(2) = 3, stadd(3) = 0;
    vqinc3::mmel = 5;
    vqinc3::stel.allocate(5);
    const char* names[] = {"food", "mnfc", "usa", "eu", "row"};
    for (int i = 0; i < 5; ++i) vqinc3::stel(i + 1) = names[i];
    // Variables x(COM,REG), s and t(NUM); coefficients c(REG) and a scalar with a 12-character name.
    numvc = 3;
    vcnam.allocate(3), vcnind.allocate(3), vcstnp.allocate(3), vcstn.allocate(3);
    vcnam(1) = "x", vcnam(2) = "s", vcnam(3) = "t";
    vcnind(1) = 2, vcnind(2) = 0, vcnind(3) = 1;
    vcstnp(1) = 1, vcstnp(2) = 3, vcstnp(3) = 3;
    vcstn(1) = 1, vcstn(2) = 2, vcstn(3) = 3;
    numcs = 2;
    csnam.allocate(2), csnind.allocate(2), csstnp.allocate(2), csstn.allocate(1);
    csnam(1) = "c", csnam(2) = "abcdefghijkl";
    csnind(1) = 1, csnind(2) = 0;
    csstnp(1) = 1, csstnp(2) = 2;
    csstn(1) = 2;
    // BVC variables s, x and condensed variables s, x: their sets follow those of the ones before.
    using namespace vqinc1;
    bvcnam.allocate(2), bvcnin.allocate(2), bvcstn.allocate(2);
    cvcnam.allocate(2), cvcnin.allocate(2), cvcstn.allocate(2);
    bvcnam(1) = cvcnam(1) = "s", bvcnam(2) = cvcnam(2) = "x";
    bvcnin(1) = cvcnin(1) = 0, bvcnin(2) = cvcnin(2) = 2;
    bvcstn(1) = cvcstn(1) = 1, bvcstn(2) = cvcstn(2) = 2;
  }
  std::string label(const char* kind, std::int32_t no, std::int32_t cmpno, std::string_view sep = ",",
                    bool quotes = false, std::size_t room = 128) {
    std::string buf(room, '?');
    std::int32_t len = -1;
    ErrorText e;
    xqcvac(kind, no, true, cmpno, 0, 0, 0, 0, 0, 0, 0, sep, quotes, std::span<char>(buf.data(), buf.size()), len, e);
    EXPECT_EQ(buf.substr(static_cast<std::size_t>(len)), std::string(room - static_cast<std::size_t>(len), ' '));
    return buf.substr(0, static_cast<std::size_t>(len));
  }
  std::string terminal() const {
    std::string all;
    for (const auto& l : cap.terminal) all += l + "\n";
    return all;
  }
};

TEST_F(Labels, Table) {
  struct Case {
    const char* kind;
    std::int32_t no, cmpno;
    const char* sep;
    bool quotes;
    const char* want;
  } cases[] = {
      {"va", 2, 1, ",", false, "s"},                       // a scalar: its name
      {"va", 2, 0, ",", false, "s"},                       // also in the set form
      {"va", 1, 5, ",", false, "x(food,row)"},             // elements 1 and 3
      {"va", 1, 5, ";", false, "x(food;row)"},
      {"va", 1, 5, ",", true, "x(\"food\",\"row\")"},
      {"cs", 1, 2, ",", false, "c(eu)"},                   // one argument
      {"va", 3, 3, ",", false, "t(3)"},                    // elements not known by name
      {"va", 1, 0, ",", false, "x(COM,REG)"},              // the argument sets
      {"va", 3, 0, ";", false, "t(NUM)"},                  // also for one argument
      {"cs", 2, 1, ",", false, "abcdefghijkl"},            // a 12-character name, no blanks counted
      {"vb", 2, 6, ",", false, "x(mnfc,row)"},
      {"vc", 2, 1, ",", false, "x(food,usa)"},
      {"vb", 1, 1, ",", false, "s"},
  };
  for (const Case& c : cases) EXPECT_EQ(label(c.kind, c.no, c.cmpno, c.sep, c.quotes), c.want) << c.kind << c.no;
}

TEST_F(Labels, ElementNumbersAndShortBuffers) {
  std::string buf(20, ' ');
  std::int32_t len = 0;
  ErrorText e;
  xqcvac("va", 1, false, 99, 2, 2, 9, 9, 9, 9, 9, ",", false, std::span<char>(buf.data(), buf.size()), len, e);
  EXPECT_EQ(buf.substr(0, static_cast<std::size_t>(len)), "x(mnfc,eu)");
  EXPECT_EQ(label("va", 1, 5, ",", false, 4), "x(fo");
}

TEST_F(Labels, Stops) {
  struct Case {
    const char* kind;
    std::int32_t no, cmpno;
    const char* text;
  } cases[] = {
      {"zz", 1, 1, "E-Unexpected CSVCTP:zz"},
      {"va", 2, 2, "E-CMPNO out of range"},
      {"va", 1, 7, "E-CMPNO out of range"},
      {"va", 1, -1, "E-Unexpected Cmpno()"},
  };
  for (const Case& c : cases) {
    cap.terminal.clear();
    EXPECT_EQ(status_of([&] { label(c.kind, c.no, c.cmpno); }), 4) << c.text;
    EXPECT_NE(terminal().find(c.text), std::string::npos) << terminal();
    test_support::fresh_run_state();
    SetUp();
  }
  cap.terminal.clear();
  status_of([&] { label("va", 2, 2); });
  EXPECT_TRUE(has_line(" ThisName=s, cmpno=2, ThisSize=1")) << terminal();
  EXPECT_TRUE(has_line(" CSVCNO=2, CSVCTP=va")) << terminal();
}

}  // namespace
