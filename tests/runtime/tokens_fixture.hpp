// The test model of the token tests (sets COM and REG with element names, a set FIX of fixed
// elements, indices i, j, k, coefficients VAL(2), a, b, c and the mapping MAP, the variable x(j)),
// a builder of token records, and a fixture with a fresh run and freed stacks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/tokens/token_decoding.hpp"
#include "runtime/tokens/token_records.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace tokens_test {

// Numbers of the test model's entries.
enum : std::int32_t { COM = 1, REG = 2, FIX = 3 };
enum : std::int32_t { I = 1, J = 2, K = 3 };
enum : std::int32_t { VAL = 1, A = 2, B = 3, C = 4, MAP = 5 };
enum : std::int32_t { X = 1, ZERO = 2 };

struct TestModel {
  std::vector<FixedText<12>> csnam{FixedText<12>("VAL"), FixedText<12>("a"), FixedText<12>("b"),
                                   FixedText<12>("c"), FixedText<12>("MAP")};
  std::vector<std::int32_t> csnind{2, 0, 0, 0, 1};
  std::vector<FixedText<15>> vcnam{FixedText<15>("x")};
  std::vector<std::int32_t> vcnind{1};
  std::vector<FixedText<12>> stnam{FixedText<12>("COM"), FixedText<12>("REG"), FixedText<12>("FIX")};
  std::vector<FixedText<1>> stelst{FixedText<1>("k"), FixedText<1>("k"), FixedText<1>("f")};
  std::vector<std::int32_t> stszub{3, 2, 1};
  std::vector<std::int32_t> stadd{1, 4, 6};
  std::vector<FixedText<12>> stel{FixedText<12>("agr"), FixedText<12>("mnf"), FixedText<12>("svc"),
                                  FixedText<12>("usa"), FixedText<12>("eu"), FixedText<12>("f1")};
  std::vector<FixedText<12>> innam{FixedText<12>("i"), FixedText<12>("j"), FixedText<12>("k")};

  TokenTables tables() const {
    TokenTables t;
    t.mmncs = t.numcs = static_cast<std::int32_t>(csnam.size());
    t.csnam = std::span<const FixedText<12>>(csnam);
    t.csnind = csnind;
    t.mmnvc = t.numvc = static_cast<std::int32_t>(vcnam.size());
    t.vcnam = std::span<const FixedText<15>>(vcnam);
    t.vcnind = vcnind;
    t.mmnst = t.numst = static_cast<std::int32_t>(stnam.size());
    t.stnam = std::span<const FixedText<12>>(stnam);
    t.stelst = std::span<const FixedText<1>>(stelst);
    t.stszub = stszub;
    t.stadd = stadd;
    t.mmel = static_cast<std::int32_t>(stel.size());
    t.stel = std::span<const FixedText<12>>(stel);
    t.mmnin = t.numin = static_cast<std::int32_t>(innam.size());
    t.innam = std::span<const FixedText<12>>(innam);
    return t;
  }
};

// Token records packed one after another from position 1 into a memory array.
class Records {
 public:
  explicit Records(std::int32_t capacity = 300) : recs_(static_cast<std::size_t>(capacity)) {}

  Records& tok(std::string_view tktp, std::int32_t tkint, std::string_view text = " ") {
    ErrorText e;
    std::int32_t nrec = 0;
    jqttk0(0, dim(), "MMTEST", RecordArray(std::span<FixedText<4>>(recs_)), next_, tktp, tkint, text, nrec,
           false, e);
    next_ += nrec;
    return *this;
  }
  Records& op(std::string_view text) { return tok("op", 0, text); }
  Records& rv(std::int32_t n) { return tok("rv", n); }
  Records& vv(std::int32_t n) { return tok("vv", n); }
  Records& st(std::int32_t n) { return tok("st", n); }
  Records& mp(std::int32_t n) { return tok("mp", n); }
  Records& np(std::int32_t n, std::int32_t os) { return tok("np", n).tok("os", os); }
  Records& rc(std::string_view text) { return tok("rc", 0, text); }
  Records& fn(std::string_view text) { return tok("fn", 0, text); }
  Records& pos() { return tok("$p", 0); }
  Records& el(std::int32_t n, std::int32_t set) { return tok("el", n).st(set); }
  // An index, or an index pointer, with its offset.
  Records& in(std::int32_t n, std::int32_t os = 0, bool pointer = false) {
    ErrorText e;
    std::int32_t nrec = 0;
    jqtio(0, dim(), "MMREC", RecordArray(std::span<FixedText<4>>(recs_)), next_, pointer, n, os, nrec, e);
    next_ += nrec;
    return *this;
  }
  // A raw record (for damaged stretches).
  Records& raw(std::string_view rec) {
    recs_[static_cast<std::size_t>(next_ - 1)] = rec;
    ++next_;
    return *this;
  }

  std::int32_t last() const { return next_ - 1; }
  std::int32_t dim() const { return static_cast<std::int32_t>(recs_.size()); }
  TextArrayView view() const { return std::span<const FixedText<4>>(recs_); }
  std::string record(std::int32_t pos) const { return recs_[static_cast<std::size_t>(pos - 1)].str(); }
  std::vector<FixedText<4>>& recs() { return recs_; }

 private:
  std::vector<FixedText<4>> recs_;
  std::int32_t next_ = 1;
};

class TokensTest : public tables_test::TablesTest {
 protected:
  TestModel model;
};

}  // namespace tokens_test
