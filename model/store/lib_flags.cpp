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
  const auto in = [](const FArray<std::int32_t, 1>& a) { return a.view(); };
  // The service stops when the name does not fit its buffer; here the name is cut to TEXT, so it
  // is formed in one that holds any row's name: the equation name, the parentheses and per
  // argument an element name of at most 40 characters in quotes (or a number) and a comma.
  std::int64_t args = 0;
  for (std::int64_t q = 1; q <= std::min<std::int64_t>(numeq, eqnind.size()); ++q)
    args = std::max<std::int64_t>(args, eqnind(q));
  std::string name(static_cast<std::size_t>(22 + 43 * args), ' ');
  std::int32_t full = 0;
  kqeqn0(eqnum, true, mmnst, numst, in(ssz), stelst, in(stadd), true, vqinc3::mmel, vqinc3::stel, true, mmneq, numeq,
         eqnam, in(eqnind), eqstat, true, deqstn, in(eqstn), name, full, errmes);
  const auto kept = std::clamp<std::int64_t>(full, 0, static_cast<std::int64_t>(name.size()));
  assign_text(text, std::string_view(name).substr(0, static_cast<std::size_t>(kept)));
  ltext = full;
}
