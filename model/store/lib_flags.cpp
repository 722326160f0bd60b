// Post-simulation flags of sets, subset relations and coefficients by number, and the text name of
// an equation row over the model tables.
#include "model/store/lib_flags.hpp"

#include "har/equation_diagnostics.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc3.hpp"

// The store keeps the post-simulation flags in the model tables' columns, so the routines are the
// tables' own reading of them.
void jqsstp(std::int32_t setno, std::span<char> psimch, ErrorText& errmes) {
  tables_hooks::default_jqsstp(setno, psimch, errmes);
}

void jqsssp(std::int32_t ssno, std::span<char> psimch, ErrorText& errmes) {
  tables_hooks::default_jqsssp(ssno, psimch, errmes);
}

void jqscsp(std::int32_t csno, std::span<char> psimch, ErrorText& errmes) {
  tables_hooks::default_jqscsp(csno, psimch, errmes);
}

void kqeqn1(std::int32_t eqnum, std::span<char> text, std::int32_t& ltext, ErrorText& errmes) {
  using namespace jqxqcom1;
  const FArray<std::int32_t, 1>& cssz = ssz;
  const FArray<std::int32_t, 1>& cstadd = stadd;
  const FArray<std::int32_t, 1>& ceqnind = eqnind;
  const FArray<std::int32_t, 1>& ceqstn = eqstn;
  kqeqn0(eqnum, true, mmnst, numst, cssz.view(), stelst, cstadd.view(), true, vqinc3::mmel, vqinc3::stel, true, mmneq,
         numeq, eqnam, ceqnind.view(), eqstat, true, deqstn, ceqstn.view(), text, ltext, errmes);
}
