// The formula group runner.
#include "model/frames/group_runner.hpp"

#include <array>
#include <charconv>

#include "base/text/kq_words.hpp"
#include "cmf/run_records.hpp"
#include "model/frames/formula_services.hpp"
#include "model/frames/kernel.hpp"
#include "runtime/services/pass_flags.hpp"
#include "runtime/services/services_standins.hpp"

namespace group_runner {
namespace {

using formula_services::services;

// The group's arguments (axtun, sertab, fstpas and errmes are the ones read) and, in a LOOP body, the
// loop's.
struct Pass {
  model_program::FormulaArgs& a;
  const model_program::LoopBodyArgs* loop;
  // Mapping statements, gated formula rows and gated map checks share this one test, so a change
  // to it moves all three together.
  bool gate() const { return vqinc1::prelim || a.fstpas; }
};

// A frame step: the echo line, then the routine between the statement-memory calls.
void frame_step(const formula_frame::Row& r, bool gated, const Pass& p) {
  // The gate comes before the do-flag, so on a later pass a gated row is neither echoed nor looked
  // up in the statement table.
  if (gated && !p.gate()) return;
  const char flag = kernel::do_flag(r.igno);
  if (vqinc1::echo1 && flag == 'y') services.echo(formula_frame::echo_text(r));
  // A flag of 'n' leaves before xqchmembefig, which keeps the before and after calls paired. 'y'
  // runs with an echo line if echo1 is on; another value runs without one.
  if (flag == 'n') return;
  services.xqchmembefig(r.igno, p.a.errmes);
  formula_frame::run(r, p.a.axtun, p.a.errmes, p.loop);
  services.xqchmemaftig(r.igno, p.a.errmes);
}

// n is a statement number for most kinds but a coefficient number for projection and allocate.
// Formula, check_map, zero_divide and range_test are handled in step and fall through the default
// here.
void statement(Op op, std::int32_t n, const Pass& p) {
  switch (op) {
    case Op::rwd: services.xqdorwd(n, p.a.errmes); break;
    case Op::set: services.xqst("xq", n, p.a.sertab, p.a.errmes); break;
    case Op::subset: services.xqniss(n, p.a.errmes); break;
    case Op::mapping:
      // The pass is tested here and not through Step::gated, which step does not read for plain
      // statements.
      if (p.gate()) services.xq1mf(n, p.a.fstpas, p.a.errmes);
      break;
    case Op::lhs_map: services.xqchfmlhsmap(n, p.a.errmes); break;
    case Op::projection: services.xqpmp(n, p.a.errmes); break;
    case Op::allocate:
      if (psimmod1::postsimpass2) services.xqal1c(n, p.a.errmes);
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
      // The row carries the formula's own statement, and the offsets count from the one before it.
      // With r.igno = 12, ig is 11: the formula runs for 12, then xqst gets 11 and xqniss gets 13.
      // A do-flag of 'n' on 12 skips only the formula; the two service calls are still made.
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
      // The step applies where "on pass 2 or 3" equals on_postsim. On pass 2 an ordinary setting
      // compares true with false and returns, while a post-simulation setting goes on.
      if ((psimmod1::postsimpass2 || psimmod1::postsimpass3) != s.on_postsim) return;
      // Only the values the step claims are written; the other keeps what an earlier step left.
      // The values are global and stay in force for the formulas that follow, so the place of this
      // step in the table matters.
      if (s.sets_zdz) vqinc1::zdzval = s.zdz;
      if (s.sets_ndz) vqinc1::ndzval = s.ndz;
      return;
    case Op::range_test:
      // The flag lives in the caller's arguments, not in the group, so a second range step run
      // with the same arguments does nothing while it is on.
      if ((p.a.fstpas || psimmod1::postsimpass3) && !p.a.rangetested) {
        services.xqcaiv(p.a);
        p.a.rangetested = true;
      }
      return;
    case Op::check_map:
      if (s.gated && !p.gate()) return;
      // Both ends are included. The step makers turn a last of 0 into first, so a single number
      // gives one call.
      for (std::int32_t n = s.first; n <= s.last; ++n) services.xqchmr(true, n, p.a.errmes);
      return;
    default:
      // A range of mapping or allocate steps tests its pass inside statement, once for each
      // number.
      for (std::int32_t n = s.first; n <= s.last; ++n) statement(s.op, n, p);
      return;
  }
}

void run_steps(const Group& g, const Pass& p) {
  for (const Step& s : g.steps) step(s, p);
}

// An n of 0 stands for "no statement" and prints "-"; an empty condition adds no trailing blank.
std::string line(std::int32_t n, std::string_view kind, std::string_view call, std::string_view when = {}) {
  std::string s = n == 0 ? std::string("-") : decimal_text(n);
  s = cat_text(s, " ", kind, " ", call);
  if (!when.empty()) s = cat_text(s, " ", when);
  return s;
}

std::string routine_name(const formula_frame::Row& r) {
  std::string n = decimal_text(r.formula);
  // Pads to five digits: 47 gives "s00047". A longer number is kept whole.
  if (n.size() < 5) n.insert(0, 5 - n.size(), '0');
  return cat_text("s", n);
}

std::string_view kind_name(formula_frame::Kind k) {
  switch (k) {
    case formula_frame::Kind::fm: return "fm";
    case formula_frame::Kind::st: return "st";
    case formula_frame::Kind::as: break;
  }
  return "as";
}

// Has to match statement kind by kind, with its conditions written out as words, or the listing no
// longer tells what a run does.
void list_statement(Op op, std::int32_t n, std::vector<std::string>& out) {
  switch (op) {
    case Op::rwd: out.push_back(line(n, "rwd", "xqdorwd")); break;
    case Op::set: out.push_back(line(n, "set", "xqst")); break;
    case Op::subset: out.push_back(line(n, "subset", "xqniss")); break;
    case Op::mapping: out.push_back(line(n, "mapping", "xq1mf", "gated")); break;
    case Op::lhs_map: out.push_back(line(n, "lhsmap", "xqchfmlhsmap")); break;
    // n is a coefficient here, so it moves behind the service name and the statement column shows
    // "-": "- projection xqpmp 7".
    case Op::projection: out.push_back(line(0, "projection", cat_text("xqpmp ", decimal_text(n)))); break;
    case Op::allocate: out.push_back(line(0, "allocate", cat_text("xqal1c ", decimal_text(n)), "postsim2")); break;
    default: break;
  }
}

std::string shortest(float v) {
  std::array<char, 32> b{};
  // Without a precision, to_chars writes the shortest digits that read back as the same float, so
  // 0.1F prints as "0.1". It adds no terminating null; r.ptr marks the end.
  const auto r = std::to_chars(b.data(), b.data() + b.size(), v);
  return std::string(b.data(), r.ptr);
}

std::string zero_text(const Step& s) {
  std::string t;
  if (s.sets_zdz) t = cat_text("zdzval=", shortest(s.zdz));
  if (s.sets_ndz) t = cat_text(t, t.empty() ? "" : ",", "ndzval=", shortest(s.ndz));
  return t;
}

}  // namespace

// Follows the branches of step without reading a pass flag: a conditional call is listed with its
// condition, not left out.
std::vector<std::string> listing(const Group& g) {
  std::vector<std::string> out;
  for (const Step& s : g.steps) {
    const std::string_view gate = s.gated ? "gated" : "";
    switch (s.op) {
      case Op::formula:
        for (const auto& r : s.rows) out.push_back(line(r.igno, kind_name(r.kind), routine_name(r), gate));
        break;
      case Op::set_formula: {
        const formula_frame::Row& r = s.rows.front();
        for (const auto& part : set_formula_order) {
          if (part.op == Op::formula)
            out.push_back(line(r.igno, kind_name(r.kind), routine_name(r), gate));
          else
            list_statement(part.op, r.igno - 1 + part.offset, out);
        }
        break;
      }
      case Op::zero_divide:
        out.push_back(line(0, "zerodivide", zero_text(s), s.on_postsim ? "postsim 2/3" : "not postsim 2/3"));
        break;
      case Op::range_test: out.push_back(line(0, "rangetest", "xqcaiv", "first pass or postsim 3, once")); break;
      case Op::check_map:
        for (std::int32_t n = s.first; n <= s.last; ++n)
          out.push_back(line(0, "checkmap", cat_text("xqchmr ", decimal_text(n)), gate));
        break;
      default:
        for (std::int32_t n = s.first; n <= s.last; ++n) list_statement(s.op, n, out);
        break;
    }
  }
  return out;
}

void run(const Group& g, model_program::FormulaArgs& a) {
  // The null loop pointer is handed through to formula_frame::run for each row.
  run_steps(g, Pass{a, nullptr});
}

void run(const Group& g, model_program::LoopBodyArgs& a) {
  // The steps read and write a.f, so the range-test flag is kept there, while the loop's own
  // arguments reach only the formula rows.
  run_steps(g, Pass{a.f, &a});
}

}  // namespace group_runner
