// The formula group runner.
#include "model/frames/group_runner.hpp"

#include "cmf/run_records.hpp"
#include "model/frames/formula_services.hpp"
#include "model/frames/kernel.hpp"
#include "runtime/services/pass_flags.hpp"
#include "runtime/services/services_standins.hpp"

namespace group_runner {
namespace {

using formula_services::services;

struct Pass {
  std::int32_t axtun;
  bool sertab;
  bool fstpas;
  ErrorText& errmes;
  const model_program::LoopBodyArgs* loop;
  bool gate() const { return vqinc1::prelim || fstpas; }
};

// A frame step: the echo line, then the routine between the statement-memory calls.
void frame_step(const formula_frame::Row& r, bool gated, const Pass& p) {
  if (gated && !p.gate()) return;
  const char flag = kernel::do_flag(r.igno);
  if (vqinc1::echo1 && flag == 'y') services.echo(formula_frame::echo_text(r));
  if (flag == 'n') return;
  services.xqchmembefig(r.igno, p.errmes);
  formula_frame::run(r, p.axtun, p.errmes, p.loop);
  services.xqchmemaftig(r.igno, p.errmes);
}

void statement(Op op, std::int32_t n, const Pass& p) {
  switch (op) {
    case Op::rwd: services.xqdorwd(n, p.errmes); break;
    case Op::set: services.xqst("xq", n, p.sertab, p.errmes); break;
    case Op::subset: services.xqniss(n, p.errmes); break;
    case Op::mapping:
      if (p.gate()) services.xq1mf(n, p.fstpas, p.errmes);
      break;
    case Op::lhs_map: services.xqchfmlhsmap(n, p.errmes); break;
    case Op::projection: services.xqpmp(n, p.errmes); break;
    case Op::allocate:
      if (psimmod1::postsimpass2) services.xqal1c(n, p.errmes);
      break;
    default: break;
  }
}

void step(const Step& s, const Pass& p) {
  switch (s.op) {
    case Op::formula:
      for (const auto& r : s.rows) frame_step(r, s.gated, p);
      return;
    case Op::set_formula: {
      const formula_frame::Row& r = s.rows.front();
      const std::int32_t ig = r.igno - 1;  // the set statement
      for (const auto& part : set_formula_order) {
        if (part.op == Op::formula)
          frame_step(r, s.gated, p);
        else
          statement(part.op, ig + part.offset, p);
      }
      return;
    }
    case Op::zero_divide:
      if (psimmod1::postsimpass2 || psimmod1::postsimpass3) return;
      if (s.sets_zdz) vqinc1::zdzval = s.zdz;
      if (s.sets_ndz) vqinc1::ndzval = s.ndz;
      return;
    case Op::zero_reset:
      if (psimmod1::postsimpass2 || psimmod1::postsimpass3) vqinc1::zdzval = vqinc1::ndzval = 0.0F;
      return;
    case Op::check_map:
      if (s.gated && !p.gate()) return;
      for (std::int32_t n = s.first; n <= s.last; ++n) services.xqchmr(true, n, p.errmes);
      return;
    default:
      for (std::int32_t n = s.first; n <= s.last; ++n) statement(s.op, n, p);
      return;
  }
}

void run_steps(const Group& g, const Pass& p) {
  for (const Step& s : g.steps) step(s, p);
}

}  // namespace

void run(const Group& g, model_program::FormulaArgs& a) {
  run_steps(g, Pass{a.axtun, a.sertab, a.fstpas, a.errmes, nullptr});
}

void run(const Group& g, model_program::LoopBodyArgs& a) {
  run_steps(g, Pass{a.f.axtun, a.f.sertab, a.f.fstpas, a.f.errmes, &a});
}

}  // namespace group_runner
