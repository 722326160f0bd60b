// The standard entries of the formula services: the library routines themselves.
#include "model/frames/formula_services.hpp"

#include "base/numbers/kq_arith.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/m_str.hpp"
#include "runtime/hooks.hpp"
#include "runtime/services/arith_error_report.hpp"
#include "runtime/services/statement_memory.hpp"
#include "runtime/services/statement_timing.hpp"
#include "runtime/services/zero_division.hpp"
#include "runtime/sets/lhs_map_checks.hpp"
#include "runtime/sets/mappings.hpp"
#include "runtime/sets/membership.hpp"
#include "runtime/sets/set_statement.hpp"
#include "runtime/sets/set_stores.hpp"
#include "runtime/sets/subsets.hpp"
#include "runtime/statements/assertion_failures.hpp"
#include "runtime/statements/read_write_statements.hpp"
#include "runtime/services/pass_flags.hpp"
#include "solver/range_tests.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc3.hpp"

namespace formula_services {
namespace {

// Thin wrappers like this one give a library routine the signature its table entry needs, so the
// frame can call it through a pointer.
void push(std::string_view label) { kq_callinfo::callinfo_push(label); }
void pop(std::string_view label) { kq_callinfo::callinfo_pop(label); }

// The frame knows only the failing position and its set numbers. This adapter adds the set and
// element tables that xqasf1 also needs, reading them at the time of the call.
void assertion_position(bool& assok, std::int32_t asnarg, std::string_view aslab,
                        std::span<const std::int32_t> argarray, std::span<const std::int32_t> argsetnoarray,
                        ErrorText& errmes) {
  xqasf1(assok, asnarg, aslab, argarray, argsetnoarray, jqxqcom1::mmnst,
         FArrayView<const std::int32_t, 1>(jqxqcom1::stadd.data(), {FBounds{1, jqxqcom1::stadd.size()}}),
         jqxqcom1::stelst, jqxqcom1::stnam, vqinc3::mmel, vqinc3::stel, errmes);
}

void echo(std::string_view text) { kq_output::kq_to_out_1('t', 0, m_str::str(text)); }
void allocate(std::int32_t csno, ErrorText& errmes) { runtime_hooks::xqal1c(csno, errmes); }
// Unpacks the group's arguments into the long list xqcaiv takes. silen is narrowed to single
// precision on the way, and postsimpass3 is read from its module at each call, not from the
// arguments.
void range_test(model_program::FormulaArgs& a) {
  xqcaiv(a.kstepa, a.kmstsl, a.ksinta, a.autacc, psimmod1::postsimpass3, static_cast<float>(a.silen), a.minsil,
         a.minsfl(1), a.udrtst(1), a.inrtst(1), a.ovok, a.contsi, a.errmes);
}

}  // namespace

Services standard() {
  // The entries are matched to the fields of Services by position alone. push and pop share one
  // signature, so exchanging them would still compile; keep this order in step with the struct's
  // declaration.
  return Services{&push,        &pop,          &xqicpu1act,   &xqcpu1act, &kqaprw,       &kqaprw2,
                  &xqier,       &jqedz,        &xqincpi8,     &assertion_position, &xqasf2,
                  &echo,        &xqdorwd,      &xqst,         &xqniss,    &xq1mf,        &xqchmr,
                  &xqchmembefig, &xqchmemaftig, &xqpmp,       &xqchfmlhsmap, &allocate,
                  &range_test};
}

// A mutable table that the frame looks up at each use, so a replaced entry takes effect from the
// next call through it. Code running during static initialization of another source file may find
// it not yet filled.
Services services = standard();

}  // namespace formula_services
