// Tests of the Equations file: a small system written and read back in both forms, the sizes and
// optional records of a file, the checks of the matrix reader and the model identification.
#include "har/equations_file.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "har/set_records.hpp"
#include "har/variable_records.hpp"
#include "tests/har/model_files.hpp"

namespace {

using har_test::flags;
using har_test::in;
using har_test::into;
using har_test::texts;
using har_test::view;
using V = std::vector<std::int32_t>;
using F = std::vector<float>;

// Two variables x (3 components) and y (2) over 4 equations in two blocks of REG (2 elements); the
// matrix by columns, column 2 without entries and one stored zero.
struct System {
  std::vector<FixedText<15>> var = texts<15>({"x", "y"});
  V ncp{3, 2};
  F a{1.5f, -2.0f, 3.0f, 0.0f, 4.0f, 5.0f};
  V irn{1, 2, 3, 1, 4, 2};
  V colptr{1, 3, 3, 4, 6};
  std::int32_t nrow = 4;
};

class EquationsFile : public har_test::ModelFiles {
 protected:
  System s;
  // The records the step solver writes, in its order; with_blocks false leaves out the blocks.
  std::int32_t write(const std::string& name, const std::string& form, const System& sys, bool with_blocks = true) {
    const std::int32_t u = new_file(name, form);
    const auto names = texts<12>({"REG"});
    const auto labels = texts<80>({"regions"});
    const auto elements = texts<12>({"r1", "r2"});
    const V size{2}, elad{1}, vcnind{1, 0}, vcstn{1};
    wrsts(u, form, 1, 1, view(names), size, view(labels), true, true, 1, view(flags("n")), e);
    wrstel(u, form, 1, 1, size, view(flags("k")), 2, view(elements), true, true, 1, view(flags("n")), true, elad,
           size, e);
    wrvcal(u, form, 'c', 2, vcnind, 1, vcstn, view(texts<80>({"output", "price"})), e);
    wrvcst(u, form, 2, view(flags("cc")), e);
    if (with_blocks)
      wreqi(u, form, 2, view(texts<20>({"E_one", "E_two"})), V{2, 2}, V{1, 1}, 2, V{1, 1},
            view(texts<80>({"first", "second"})), e);
    wrssmp(u, form, 0, 0, {}, {}, {}, {}, 1, 1, view(flags("n")), size, 0, 0, {}, true, true, 1, view(flags("n")), 0,
           view(flags("n")), e);
    wreq4(u, form, "FENMOR", 7, "the identifier", 2, 2, view(sys.var), in(sys.ncp), sys.nrow, 6,
          static_cast<std::int32_t>(sys.a.size()), sys.a, sys.irn, 5, 5, sys.colptr, e);
    wrvctp(u, form, 'c', 2, view(flags("pc")), e);
    return reopen(u, name, form);
  }
  struct Read {
    std::string model, modeli;
    std::int32_t versio = -1, nvar = -1, nequat = -1, totnz = -1, totnum = -1;
    std::vector<std::string> var;
    V ncomp, irn, colptr;
    F a;
  };
  // rdeq4 with the arrays of the given room (entst = ptrst = start).
  Read read(std::int32_t u, std::int32_t start = 1, std::int32_t llicn = 20, std::int32_t mmtcol = 10) {
    Read r;
    std::array<char, kModelNameLength> model{};
    std::array<char, kModelIdLength> modeli{};
    std::vector<FixedText<15>> var(4);
    V ncomp(4, 0);
    r.a.assign(static_cast<std::size_t>(llicn), -1.0f);
    r.irn.assign(20, -1);
    r.colptr.assign(static_cast<std::size_t>(mmtcol) + 1, -1);
    rdeq4(u, 4, "NUMCVC", 10, "MMNROW", llicn, "MMNZ1", 20, "MMNZ", mmtcol, "MMNCOL", start, start, model, r.versio,
          modeli, r.nvar, std::span<FixedText<15>>(var), into(ncomp), r.nequat, r.totnz, r.a, r.irn, r.totnum, r.colptr,
          e);
    r.model = std::string(trim_right(std::string_view(model.data(), model.size())));
    r.modeli = std::string(trim_right(std::string_view(modeli.data(), modeli.size())));
    for (std::int32_t i = 0; i < r.nvar; ++i) r.var.emplace_back(var[static_cast<std::size_t>(i)].trimmed());
    r.ncomp.assign(ncomp.begin(), ncomp.begin() + r.nvar);
    return r;
  }
};

TEST_F(EquationsFile, MatrixReadBackInBothForms) {
  for (const std::string form : {"ha", "4b"}) {
    SCOPED_TRACE(form);
    const std::int32_t u = write("sys." + form, form, s);
    cap.terminal.clear();
    Read r = read(u);
    EXPECT_EQ(r.model, "FENMOR");
    EXPECT_EQ(r.versio, 7);
    EXPECT_EQ(r.modeli, "the identifier");
    EXPECT_EQ(r.var, std::vector<std::string>({"x", "y"}));
    EXPECT_EQ(r.ncomp, s.ncp);
    EXPECT_EQ(r.nequat, 4);
    EXPECT_EQ(r.totnum, 5);
    EXPECT_EQ(r.totnz, 6);
    EXPECT_EQ(F(r.a.begin(), r.a.begin() + 6), s.a);
    EXPECT_EQ(V(r.irn.begin(), r.irn.begin() + 6), s.irn);
    EXPECT_EQ(V(r.colptr.begin(), r.colptr.begin() + 6), V({1, 3, 3, 4, 6, 7}));
    EXPECT_TRUE(said(" The model has 5 variables and 4 equations.")) << terminal();

    // From index 3: the values shifted, every pointer (the closing one too) raised by 2.
    r = read(u, 3);
    EXPECT_EQ(F(r.a.begin() + 2, r.a.begin() + 8), s.a);
    EXPECT_EQ(r.a[0], -1.0f);
    EXPECT_EQ(V(r.colptr.begin() + 2, r.colptr.begin() + 8), V({3, 5, 5, 6, 8, 9}));
    // Room for exactly the columns: the closing pointer lands one beyond it.
    r = read(u, 1, 20, 5);
    EXPECT_EQ(r.colptr[5], 7);
  }
}

// Every finite value passes the reader's check and comes back bit for bit: the largest of either sign, a
// negative zero and denormals among them.
TEST_F(EquationsFile, FiniteExtremesReadBackBitForBit) {
  using L = std::numeric_limits<float>;
  System edge = s;
  edge.a = {L::max(), -L::max(), -0.0f, L::denorm_min(), -L::min() / 4, L::min()};
  for (const std::string form : {"ha", "4b"}) {
    SCOPED_TRACE(form);
    const Read r = read(write("edge." + form, form, edge));
    ASSERT_EQ(r.totnz, 6);
    for (std::size_t k = 0; k < edge.a.size(); ++k)
      EXPECT_EQ(std::bit_cast<std::uint32_t>(r.a[k]), std::bit_cast<std::uint32_t>(edge.a[k])) << "entry " << k + 1;
  }
}

TEST_F(EquationsFile, SizesAndOptionalRecords) {
  for (const std::string form : {"ha", "4b"}) {
    SCOPED_TRACE(form);
    const std::int32_t u = write("sizes." + form, form, s);
    std::int32_t nvar = 0, nvarstn = 0, maxncp = 0, numeq = 0, neqstn = 0, nequat = 0, eqnz = 0, numcol = 0,
                 numst = 0, numstel = 0, numss = -5, nssmp = -5;
    bool stav = false, stelav = false, vcalav = false, eqalav = false, ssinav = false;
    rdneq(u, false, "  ", nvar, nvarstn, maxncp, numeq, neqstn, nequat, eqnz, numcol, stav, numst, numstel, stelav,
          vcalav, eqalav, ssinav, numss, nssmp, e);
    EXPECT_EQ(V({nvar, nvarstn, maxncp, numeq, neqstn, nequat, eqnz, numcol, numst, numstel, numss, nssmp}),
              V({2, 1, 3, 2, 2, 4, 6, 5, 1, 2, 0, 0}));
    EXPECT_TRUE(stav && stelav && vcalav && eqalav && ssinav);
  }
  // A "4b" file without equation blocks says so; on a header array file they are required, and a file
  // that lacks them is damaged: the user's error.
  const std::int32_t u = write("noblocks.4b", "4b", s, false);
  std::int32_t nvar = 0, nvarstn = 0, maxncp = 0, numeq = 0, neqstn = 7, nequat = 0, eqnz = 0, numcol = 0, numst = 0,
               numstel = 0, numss = 0, nssmp = 0;
  bool stav = false, stelav = false, vcalav = false, eqalav = true, ssinav = false;
  rdneq(u, false, "  ", nvar, nvarstn, maxncp, numeq, neqstn, nequat, eqnz, numcol, stav, numst, numstel, stelav,
        vcalav, eqalav, ssinav, numss, nssmp, e);
  EXPECT_EQ(numeq, -1);
  EXPECT_EQ(neqstn, 0);
  EXPECT_FALSE(eqalav);
  const std::int32_t h = write("noblocks.ha", "ha", s, false);
  expect_stop([&] {
    rdneq(h, false, "  ", nvar, nvarstn, maxncp, numeq, neqstn, nequat, eqnz, numcol, stav, numst, numstel, stelav,
          vcalav, eqalav, ssinav, numss, nssmp, e);
  }, 1, "EQNM");
}

TEST_F(EquationsFile, MatrixChecksAndRoom) {
  struct Case {
    const char* what;
    System sys;
    std::string stop, line;
  };
  System row = s, ptr = s, nan = s, inf = s, minus_inf = s;
  row.irn[2] = 5;
  ptr.colptr[0] = 0;
  nan.a[2] = std::numeric_limits<float>::quiet_NaN();
  inf.a[5] = std::numeric_limits<float>::infinity();
  minus_inf.a[0] = -std::numeric_limits<float>::infinity();
  const std::string not_finite = "E-Equations file has an entry that is not a finite number";
  const Case cases[] = {
      {"row beyond the equations", row, "E--TYPE: 2", " When I = 3 IRN(I) = 5"},
      {"first pointer 0", ptr, "E--TYPE: 2", " When I = 1 COLPTR(I) = 0"},
      {"a NaN entry", nan, not_finite, " When I = 3 A(I) = NaN."},
      {"an infinite entry", inf, not_finite, " When I = 6 A(I) = +Infinity."},
      {"a minus infinite entry", minus_inf, not_finite, " When I = 1 A(I) = -Infinity."},
  };
  for (const std::string form : {"ha", "4b"}) {
    for (std::size_t k = 0; k < std::size(cases); ++k) {
      const Case& c = cases[k];
      const std::int32_t u = write(cat_text("bad_", std::to_string(k), ".", form), form, c.sys);
      expect_stop([&] { read(u); }, 1, c.stop, c.what);
      EXPECT_TRUE(said(c.line)) << c.what << "\n" << terminal();
    }
    // Less room for the values than the file holds: stopped before anything is copied, in both forms.
    const std::int32_t u = write("room." + form, form, s);
    expect_stop([&] { read(u, 1, 5); }, 4, "Parameter problem with 'MMNZ1'", form);
    expect_stop([&] { read(u, 1, 20, 4); }, 4, "E-MMTCOL too small", form);
  }
}

TEST_F(EquationsFile, ModelIdentification) {
  const std::int32_t w = new_file("modl.ha", "ha");
  wmodel(w, "ha", "FENMOR", 7, "id", e);
  const std::int32_t u = reopen(w, "modl.ha", "ha");
  EXPECT_EQ(strings_of_len<60>(u, "ha", "MODL"), std::vector<std::string>({"FENMOR", "7", "id"}));
  EXPECT_EQ(describe(u, "MODL").lenstrings, 60);

  cap.terminal.clear();  // each captured terminal line begins with one blank
  tmodel(0, "FENMOR  ", 2, "the id   ", e);
  EXPECT_EQ(cap.terminal, std::vector<std::string>({" ", "  THE UNDERLYING MODEL IS 'FENMOR'.", "   VERSION NUMBER IS 2",
                                                    "    IDENTIFIER IS 'the id'"}));
  expect_stop([&] { tmodel(-1, "FENMOR", 2, "id", e); }, 4, "E--TYPE: 1  POSITION: 110");
  EXPECT_FALSE(said("UNDERLYING")) << terminal();
}

// A version text that is not a number is a damaged file (an Environment or Solution file changed on
// the disk): the user's error, status 1, not an internal one.
TEST_F(EquationsFile, AModelVersionThatIsNoNumberIsADamagedFile) {
  int k = 0;
  for (const char* version : {"x7", "-3", "\x80"}) {
    SCOPED_TRACE(version);
    const std::string name = "modl" + std::to_string(++k) + ".ha";
    const std::int32_t w = new_file(name, "ha");
    const auto modl = texts<60>({"FENMOR", version, "id"});
    putcv(w, "MODL", view(modl), 3, 1, 3, 60, "Model name, version number and model identifier", e);
    const std::int32_t u = reopen(w, name, "ha");
    std::array<char, kModelNameLength> model{};
    std::array<char, kModelIdLength> modeli{};
    std::int32_t versio = -1;
    expect_stop([&] { rmodel(u, true, "ha", model, versio, modeli, e); }, 1, "E-Problem getting model version number");
    EXPECT_EQ(versio, -1);
  }
}

}  // namespace
