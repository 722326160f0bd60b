// Product element names: the width rules, shortened factor names, clashes in either factor, the
// in-memory store with its long names and its capacity, and empty factors.
#include "runtime/sets/product_names.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "runtime/tokens/token_records.hpp"
#include "tables/vqinc3.hpp"
#include "tests/support/run_capture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

using Names = std::vector<std::string>;
constexpr std::int32_t element_unit = 66;

struct Outcome {
  bool doneok = false;
  FixedText<12> prbel1, prbel2, orig1, orig2;
  std::int64_t prben1 = 0, prben2 = 0;
  std::int32_t probsetno = -1;
  Names names, longnames;
};

class ProductNames : public test_support::RunCapture {
 protected:
  // The product of sets named N1 and N2 with elements A and B, in memory: A from position 1, B
  // after it, the product after B (room for exactly the product unless ROOM says otherwise).
  Outcome in_memory(const std::string& n1, const Names& a, const std::string& n2, const Names& b, std::int64_t room = -1) {
    const auto na = static_cast<std::int64_t>(a.size()), nb = static_cast<std::int64_t>(b.size());
    const std::int64_t mmel = room >= 0 ? room : na + nb + na * nb;
    vqinc3::allel(vqinc3::stel.size() > 0 ? "d" : "p", static_cast<std::int32_t>(std::max<std::int64_t>(mmel, 1)), errmes);
    for (std::int64_t i = 0; i < na; ++i) vqinc3::stel(i + 1) = a[static_cast<std::size_t>(i)];
    for (std::int64_t i = 0; i < nb; ++i) vqinc3::stel(na + i + 1) = b[static_cast<std::size_t>(i)];
    Outcome o;
    xqelpr(0, mmel, vqinc3::stel, n1, n2, "P", 1, na + 1, na + nb + 1, na, nb, o.doneok, o.prbel1, o.prbel2, o.prben1,
           o.prben2, o.probsetno, o.orig1, o.orig2, errmes);
    if (o.doneok)
      for (std::int64_t k = 0; k < na * nb; ++k) {
        o.names.push_back(vqinc3::stel(na + nb + 1 + k).trim_str());
        o.longnames.push_back(vqinc3::longstel(na + nb + 1 + k).trim_str());
      }
    return o;
  }
  // The same product on the element unit.
  Outcome on_unit(const std::string& n1, const Names& a, const std::string& n2, const Names& b) {
    fio::OpenSpec spec;
    spec.file = dir.file("elements.bin");
    spec.status = fio::Status::replace;
    spec.access = fio::Access::direct;
    spec.form = fio::Form::unformatted;
    spec.recl = 52;
    EXPECT_EQ(fio::open(element_unit, spec), 0);
    const auto na = static_cast<std::int64_t>(a.size()), nb = static_cast<std::int64_t>(b.size());
    std::int32_t rec = 0;
    for (const auto& x : a) jqptrc(element_unit, ++rec, FixedText<52>(x).view(), errmes);
    for (const auto& x : b) jqptrc(element_unit, ++rec, FixedText<52>(x).view(), errmes);
    FArray<FixedText<12>, 1> none(1);
    Outcome o;
    xqelpr(element_unit, 1, none, n1, n2, "P", 1, na + 1, na + nb + 1, na, nb, o.doneok, o.prbel1, o.prbel2, o.prben1,
           o.prben2, o.probsetno, o.orig1, o.orig2, errmes);
    if (o.doneok)
      for (std::int64_t k = 0; k < na * nb; ++k) {
        FixedText<52> r;
        jqgtrc(element_unit, static_cast<std::int32_t>(na + nb + 1 + k), text_out(r), errmes);
        o.names.push_back(FixedText<12>(r.view().substr(0, 12)).trim_str());
      }
    fio::close(element_unit);
    return o;
  }

  ScratchDir dir;
  ErrorText errmes;
};

// The width rules, on both stores: which factor is shortened and to how many characters.
TEST_F(ProductNames, WidthsAndShortenedNames) {
  struct Row {
    std::string n1;
    Names a;
    std::string n2;
    Names b;
    Names want;
  };
  const Row rows[] = {
      {"A", {"a", "bb"}, "X", {"x", "y"}, {"a_x", "bb_x", "a_y", "bb_y"}},
      {"A", {"abcde", "x"}, "B", {"uvwxyz", "q"}, {"abcde_uvwxyz", "x_uvwxyz", "abcde_q", "x_q"}},
      {"aa", {"abcdef", "b"}, "bb", {"uvwxyz", "c"}, {"A1abcd_B1uvw", "A2b_B1uvw", "A1abcd_B2c", "A2b_B2c"}},
      {"A", {"abcd", "e"}, "com", {"agriculture1", "x"}, {"abcd_C1agric", "e_C1agric", "abcd_C2x", "e_C2x"}},
      {"REG", {"northamerica", "eu"}, "B", {"abc", "d"}, {"R1northa_abc", "R2eu_abc", "R1northa_d", "R2eu_d"}},
      // Names that already begin with the initial and their number keep them, in canonical case.
      {"A", {"ab"}, "COM", {"c1xxxxxxxxxx", "c2yyyyyyyyyy"}, {"ab_C1xxxxxxx", "ab_C2yyyyyyy"}},
  };
  for (const Row& r : rows) {
    const Outcome m = in_memory(r.n1, r.a, r.n2, r.b);
    EXPECT_TRUE(m.doneok) << r.want[0];
    EXPECT_EQ(m.probsetno, 0);
    EXPECT_EQ(m.names, r.want);
    const Outcome u = on_unit(r.n1, r.a, r.n2, r.b);
    EXPECT_TRUE(u.doneok) << r.want[0];
    EXPECT_EQ(u.names, r.want);
  }
}

TEST_F(ProductNames, LongNamesInMemory) {
  const Outcome o = in_memory("A", {"a", "bb"}, "X", {"x", "northamerica"});
  EXPECT_EQ(o.longnames, (Names{"a.x", "bb.x", "a.northamerica", "bb.northamerica"}));
}

// Shortened names that clash, in set 1, and in set 2 while set 1 is clean; nothing is written.
TEST_F(ProductNames, ClashesInEitherFactor) {
  Names first = {"s12xyzabc"};
  for (int i = 2; i <= 11; ++i) first.push_back("filler" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  first.push_back("xyzabcdef");
  const Outcome one = in_memory("S", first, "T", {"uvwxyz", "uvwxyy"});
  EXPECT_FALSE(one.doneok);
  EXPECT_EQ(one.probsetno, 1);
  EXPECT_EQ(one.prben1, 1);
  EXPECT_EQ(one.prben2, 12);
  EXPECT_EQ(one.prbel1, "S12xyz");
  EXPECT_EQ(one.prbel2, "S12xyz");
  EXPECT_EQ(one.orig1, "s12xyzabc");
  EXPECT_EQ(one.orig2, "xyzabcdef");
  EXPECT_EQ(vqinc3::stel(first.size() + 3), FixedText<12>(""));

  Names second = {"c12xyzabcdef"};
  for (int i = 2; i <= 11; ++i) second.push_back("fill" + std::to_string(i));
  second.push_back("xyzabcdefgh");
  const Outcome two = on_unit("A", {"ab", "cd"}, "C", second);
  EXPECT_FALSE(two.doneok);
  EXPECT_EQ(two.probsetno, 2);
  EXPECT_EQ(two.prben1, 1);
  EXPECT_EQ(two.prben2, 12);
  EXPECT_EQ(two.prbel1, "C12xyzabc");
  EXPECT_EQ(two.orig1, "c12xyzabcdef");
  EXPECT_EQ(two.orig2, "xyzabcdefgh");
}

TEST_F(ProductNames, EmptyFactorsWriteNothing) {
  for (const auto& [a, b] : {std::pair<Names, Names>{{}, {"x"}}, std::pair<Names, Names>{{"a"}, {}}}) {
    const Outcome m = in_memory("A", a, "B", b);
    EXPECT_TRUE(m.doneok);
    EXPECT_TRUE(m.names.empty());
    const Outcome u = on_unit("A", a, "B", b);
    EXPECT_TRUE(u.doneok);
  }
}

// The in-memory store must hold the whole product: otherwise the run stops before writing.
TEST_F(ProductNames, InMemoryStoreTooSmallStops) {
  EXPECT_EQ(status_of([&] { in_memory("A", {"a", "b"}, "B", {"x", "y"}, 7); }), 4);
  EXPECT_NE(cap.out.find("E-Element store too small for the product elements"), std::string::npos) << cap.out;
}

}  // namespace
