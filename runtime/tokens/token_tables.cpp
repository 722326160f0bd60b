// The token decoders' view of the model tables.
#include "runtime/tokens/token_tables.hpp"

#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"

namespace {
// Collects the counts, limits and tables of several modules into one TokenTables for the decoders.
// all_of turns a whole one-dimensional FArray into a read-only span without copying its elements;
// such a span is indexed from 0, whatever the array's own lower bound.
template <typename T>
std::span<const T> all_of(const FArray<T, 1>& a) {
  return std::span<const T>(a.data(), static_cast<std::size_t>(a.size()));
}
}  // namespace

TokenTables jqxqcom1_token_tables() {
  TokenTables t;
  t.mmncs = jqxqcom1::mmncs;
  t.numcs = jqxqcom1::numcs;
  t.csnam = jqxqcom1::csnam;
  t.csnind = all_of(jqxqcom1::csnind);
  t.mmnvc = jqxqcom1::mmnvc;
  t.numvc = jqxqcom1::numvc;
  t.vcnam = jqxqcom1::vcnam;
  t.vcnind = all_of(jqxqcom1::vcnind);
  t.mmnst = jqxqcom1::mmnst;
  t.numst = jqxqcom1::numst;
  t.stnam = jqxqcom1::stnam;
  t.stelst = jqxqcom1::stelst;
  // The sizes come from ssz, unlike the other fields, which take the table of their own name.
  t.stszub = all_of(jqxqcom1::ssz);
  t.stadd = all_of(jqxqcom1::stadd);
  t.mmel = vqinc3::mmel;
  t.stel = vqinc3::stel;
  t.mmnin = vqinc5::mmnin;
  t.numin = vqinc5::numin;
  t.innam = vqinc5::innam;
  return t;
}
