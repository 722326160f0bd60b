// The formula routine frame and its texts.
#include "model/frames/formula_frame.hpp"

#include <algorithm>
#include <array>

#include "base/text/kq_words.hpp"
#include "cmf/option_records.hpp"
#include "model/frames/formula_services.hpp"
#include "runtime/services/pass_flags.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/services/statement_context.hpp"
#include "runtime/statements/assertion_failures.hpp"

namespace formula_frame {
namespace {

using formula_services::services;

std::string cut(std::string s, std::size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

// What the statement does, uncut: 'formula for coefficient "X"', 'formula for set "X"',
// 'assertion "L"', 'assertion'.
std::string action(const Row& r) {
  // The switch returns for both formula kinds and lets an assertion fall out to the return below,
  // where an empty label drops the quoted part.
  switch (r.kind) {
    case Kind::fm: return cat_text("formula for coefficient \"", r.name, "\"");
    case Kind::st: return cat_text("formula for set \"", r.name, "\"");
    case Kind::as: break;
  }
  return r.name.empty() ? std::string("assertion") : cat_text("assertion \"", r.name, "\"");
}

std::string_view kind_code(Kind k) {
  switch (k) {
    case Kind::fm: return "fm";
    case Kind::st: return "st";
    case Kind::as: break;
  }
  return "as";
}

// Fills the statement half of the error context; the guard's failure record adds indices and
// operands to the same module later. The text must therefore be in place before the body runs.
void set_context(const Row& r) {
  aritherror::currentaction = description(r);
  aritherror::currentaction2 = line_text(r);
  aritherror::currentigno = r.igno;
  aritherror::currentigtp = kind_code(r.kind);
  aritherror::currentactno1 = r.formula;
  aritherror::currentactno2 = 0;
}

// Set formula: room for the membership of the big set behind the maps placed so far.
void reserve(const Row& r, ErrorText& errmes) {
  if (r.subset < 1 || r.subset > jqxqcom1::ssmpst.size()) kernel::storage_stop("the subset maps");
  // The new map starts just behind the entries in use: with nssmp = 40 and a big set of 5, it
  // starts at 41 and the store is asked to hold 45. nssmp itself is not advanced here.
  jqxqcom1::ssmpst(r.subset) = vqinc6::nssmp + 1;
  services.xqincpi8(vqinc6::nssmp + kernel::size(r.big_set), vqinc6::dssmp, "DSSMP", errmes);
}

}  // namespace

// The cut counts the whole text, so a long name can lose its closing quote.
std::string description(const Row& r) { return cut(action(r), 62); }

std::string label(const Row& r) {
  std::string s;
  switch (r.kind) {
    case Kind::fm: s = cat_text("Coef formula ", r.name); break;
    case Kind::st: s = cat_text("Set formula ", r.name); break;
    case Kind::as: s = action(r); break;
  }
  // Cut first, then padded, so the result has 32 characters for any name. run keeps this one
  // string for both push and pop.
  s = cut(s, 32);
  s.resize(32, ' ');
  return s;
}

std::string line_text(const Row& r) { return cat_text("at line ", decimal_text(r.mrvline), " in the MRV file"); }
std::string before_text(const Row& r) { return cut(cat_text(" before calculating ", action(r)), 61); }
std::string while_text(const Row& r) { return cut(cat_text(" while calculating ", action(r)), 61); }

std::string echo_text(const Row& r) {
  switch (r.kind) {
    case Kind::fm: return cat_text(" Formula for '", r.name, "'");
    case Kind::st: return cat_text(" Formula for set '", r.name, "'");
    case Kind::as: break;
  }
  // An assertion with a label still echoes its line number when its row asks for
  // AssertionEcho::line.
  if (r.name.empty() || r.assertion_echo == AssertionEcho::line)
    return cat_text(" Assertion at line number ", decimal_text(r.mrvline));
  return cat_text(" Assertion \"", r.name, "\"");
}

std::string assertion_label(const Row& r) { return r.name.empty() ? std::string(" ") : std::string(r.name); }

bool reserving_pass() { return (vqinc1::prelim || psimmod1::postsimpass2) && vqinc1::runtss; }

void Call::member(std::int32_t j, bool in) const {
  if (!records) return;
  // Entry j sits j - 1 places after the map's start: start 41 and j = 3 give element 43. The
  // checks below stop the run before a write outside the big set or the store could touch another
  // map.
  const std::int64_t p = jqxqcom1::ssmpst(row.subset) + j - 1;
  if (j < 1 || j > kernel::size(row.big_set) || p < 1 || p > vqinc6::dssmp || p > vqinc6::ssmp.size())
    kernel::storage_stop("the subset maps");
  vqinc6::ssmp(p) = in ? 1 : 0;
}

// Takes the failing position from guard.at, so the assertion's body must bring that up to date
// before calling. Elements of args and sets past the nest's indices stay 0.
void Call::fails_here() {
  std::array<std::int32_t, 15> args{}, sets{};
  const std::int32_t n = std::min<std::int32_t>(row.nest.n, 15);
  for (std::int32_t k = 0; k < n; ++k) {
    const auto u = static_cast<std::size_t>(k);
    args[u] = guard.at[u];
    sets[u] = row.nest.indices[u].set;
  }
  // assok goes in as it stood before this failure, true at the first failing position and false at
  // later ones; it is cleared only afterwards.
  services.xqasf1(assok, n, assertion_label(row), args, sets, errmes);
  assok = false;
}

// Order matters here: label and context come first, then the check of earlier arithmetic, the
// body, and the reports. The guard only collects failures during the loops; they are reported once
// the body has returned.
void run(const Row& r, std::int32_t axtun, ErrorText& errmes, const model_program::LoopBodyArgs* loop) {
  double start = 0.0;
  const auto timed = [] { return vqinc1::echo1 && xqrun1::rcpueachact; };  // read at start and at end
  if (timed()) services.xqicpu1act("fm", start, errmes);
  const std::string lab = label(r);
  services.push(lab);
  set_context(r);
  const std::string line = line_text(r);
  services.kqaprw(before_text(r), line, errmes);
  // A statement switched off has still had its before-check, but its body, zero-divide report and
  // after-check are skipped. The label must be popped here too, to keep push and pop paired.
  if (kernel::do_flag(r.igno) == 'n') {
    services.pop(lab);
    return;
  }

  // A fresh guard for each call, so counts and the first-failure code start at 0 and the
  // zero-divide values are those in force now.
  Call c{r, arith::Guard(vqinc1::zdzval, vqinc1::ndzval), errmes, loop};
  // The guard points into the row's nest instead of copying it, so the row must outlive the call.
  c.guard.indices = r.nest.indices.data();
  c.guard.nindices = r.nest.n;
  if (r.kind == Kind::st) {
    // A pass that does not reserve writes no membership when sets are worked out at run time: its
    // set statement does nothing, so flags written now would stay in the finished map (and those
    // past the set's size in the maps placed behind it).
    if (reserving_pass()) reserve(r, errmes);
    // With runtss off, membership is written in every pass; with it on, only in the preliminary
    // pass or post-simulation pass 2, which have just reserved the room.
    c.records = reserving_pass() || !vqinc1::runtss;
  } else if (r.kind == Kind::as) {
    xqbas1::numassfailpos = 0;
  }
  if (r.kind != Kind::st || c.records) r.body(c);

  // The counts are reported only for a statement that ran without a guarded failure; otherwise
  // xqier below reports the failure instead.
  if (r.divides && vqinc1::echo1 && c.guard.ier == 0)
    services.jqedz(c.guard.nzdz, vqinc1::zdzval, c.guard.nndz, vqinc1::ndzval, "fm", errmes);
  if (timed()) services.xqcpu1act("fm", start, r.igno, 0, errmes);
  if (c.guard.ier != 0) services.xqier(c.guard.ier, axtun, errmes);
  services.kqaprw2(true, axtun, false, 0, while_text(r), line, errmes);
  // Comes after the body, so each failing position has already gone through fails_here before the
  // assertion as a whole is reported.
  if (r.kind == Kind::as && !c.assok) services.xqasf2("xq", assertion_label(r), c.assok, errmes);
  services.pop(lab);
}

}  // namespace formula_frame
