// Time of each action of the statement program, its line, its record and the report of the
// longest actions of a kind.
#include "runtime/services/statement_timing.hpp"

#include <array>
#include <string>
#include <vector>

#include "base/fio/format.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqclock.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/option_records.hpp"
#include "runtime/services/services_standins.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_variables.hpp"

namespace statement_timing {

// The error text of the clock call is dropped here, so a caller gets only the number; x starts at
// 0.0 in case the call leaves it alone.
double cpu_seconds() {
  double x = 0.0;
  ErrorText e;
  kqcpud(x, e);
  return x;
}
double wall_seconds() { return kqwalltime(); }

// Puts back the two clock pointers only; the times already kept in the jqxqcom1 tables stay as
// they are.
void reset_for_tests() {
  cpu_clock = &cpu_seconds;
  wall_clock = &wall_seconds;
}

}  // namespace statement_timing

namespace {

namespace jq = jqxqcom1;

enum class Kind { fm, sm, bs, ud, none };

// The kind of acttp from its first two characters (a third, as in "ud ", is ignored).
Kind kind_of(std::string_view acttp) {
  // substr clips a shorter text instead of failing, so "f" or an empty acttp ends as Kind::none.
  const std::string_view two = acttp.substr(0, 2);
  if (two == "fm") return Kind::fm;
  if (two == "sm") return Kind::sm;
  if (two == "bs") return Kind::bs;
  if (two == "ud") return Kind::ud;
  return Kind::none;
}

void stop(std::string_view routine, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), termination::prog_err_id);
}

// The kind of acttp; a kind other than the four stops the run under routine.
Kind checked_kind(std::string_view routine, std::string_view acttp, ErrorText& errmes) {
  const Kind k = kind_of(acttp);
  if (k == Kind::none) stop(routine, cat_text("E-Unexpected ACTTP: ", acttp), errmes);
  return k;
}

// Elapsed mode: the thread count of the kind exceeds 1.
bool elapsed_mode(Kind k) {
  // The start call and the end call both ask this, so the thread counts must not change between
  // them: a CPU start would otherwise be subtracted from a wall-clock end. The default branch
  // serves "ud".
  switch (k) {
    case Kind::fm: return xqrun1::numthreadsforfm > 1;
    case Kind::sm: return xqrun1::numthreadsforsm > 1;
    case Kind::bs: return xqrun1::numthreadsforbs > 1;
    default: return xqrun1::numthreadsforud > 1;
  }
}

// True when i indexes a; else the run stops, naming the number.
template <typename A>
bool in_table(const A& a, std::int32_t i, std::string_view routine, std::string_view what, ErrorText& errmes) {
  if (i >= 1 && i <= a.size()) return true;
  stop(routine, "E-" + std::string(what) + " out of range: " + std::to_string(i), errmes);
  return false;
}

// Stores t at position i, growing the table to hold it.
void store_time(FArray<float, 1>& table, std::int32_t i, float t) {
  // Entries added by the growth are set to zero, which the report takes as "no time recorded".
  // Storing 1.5 at position 5 of a table of 2 zeroes entries 3 to 5, then writes entry 5. A
  // position below 1 is ignored.
  if (i < 1) return;
  if (i > table.size()) {
    const std::int64_t old = table.size();
    table.resize(i);
    for (std::int64_t k = old + 1; k <= i; ++k) table(k) = 0.0F;
  }
  table(i) = t;
}

// One line " [CPU t sec. action.]" (" [Elapsed " in elapsed mode).
void time_line(bool elapsed, float time, std::string_view acttp, std::int32_t igno, std::string_view varname,
               ErrorText& errmes) {
  FixedText<20> cpustring;
  xqcpu1actcpustring(time, cpustring, errmes);
  FixedText<256> actstring;
  xqcpu1actstring(acttp, igno, varname, actstring, errmes);
  kq_output::kq_to_out('t', 0, elapsed ? " [Elapsed " : " [CPU ", cpustring.trimmed(), " sec. ", actstring.trimmed(),
                       ".]");
}

// Enters one submatrix time into the top list of the ten longest.
void enter_top_time(std::int32_t vcno, std::int32_t eqno, float time, ErrorText& errmes) {
  // minsmtopcputime is the entry threshold and minsmtopcpupos the slot that the next accepted time
  // overwrites. While a slot still holds zero the threshold is zero and any positive time enters.
  // Once all are filled, a time must beat the smallest: with 0.4 in slot 7 as the smallest, 0.3 is
  // dropped and 0.5 replaces slot 7. Equal times are dropped too.
  if (!(time > jq::minsmtopcputime)) return;
  // Position 0 means that nothing has been entered yet. The first time goes to slot 1 and slot 2
  // is named as the next to fill, without a search.
  if (jq::minsmtopcpupos == 0) {
    if (jq::minsmtopcputime != 0.0F) return stop("XQCPU1Act", "E-Expect MinSMTopCPUTime zero", errmes);
    jq::smtopcpuinfo(1) = jq::tpsmcpuinfo{vcno, eqno, time};
    jq::minsmtopcputime = 0.0F;
    jq::minsmtopcpupos = 2;
    return;
  }
  jq::smtopcpuinfo(jq::minsmtopcpupos) = jq::tpsmcpuinfo{vcno, eqno, time};
  std::int32_t pos = 1;
  // The strict comparison keeps the lowest-numbered slot among equals, so slots still at zero are
  // filled in ascending order.
  for (std::int32_t k = 2; k <= jq::mmsmtopcpuinfo; ++k)
    if (jq::smtopcpuinfo(k).cpu < jq::smtopcpuinfo(pos).cpu) pos = k;
  jq::minsmtopcpupos = pos;
  jq::minsmtopcputime = jq::smtopcpuinfo(pos).cpu;
}

// The report of the longest actions of kind k.
void report(Kind k, std::string_view acttp, ErrorText& errmes) {
  // Statement of each formula ("fm") or equation ("sm", "bs").
  const std::string_view own = k == Kind::fm ? "fm" : "eq";
  // Inverts igtbn for the statements of one kind: if statement 4 holds formula 2, statement_of[2]
  // becomes 4. Numbers without a statement keep 0, and the last statement wins if two carry the
  // same number.
  std::vector<std::int32_t> statement_of;
  for (std::int32_t j = 1; j <= jq::numig && j <= jq::igtp.size() && j <= jq::igtbn.size(); ++j) {
    if (jq::igtp(j) != own) continue;
    const std::int32_t n = jq::igtbn(j);
    if (n < 1) continue;
    if (static_cast<std::size_t>(n) >= statement_of.size()) statement_of.resize(static_cast<std::size_t>(n) + 1, 0);
    statement_of[static_cast<std::size_t>(n)] = j;
  }
  auto statement = [&](std::int32_t n) {
    return n >= 1 && static_cast<std::size_t>(n) < statement_of.size() ? statement_of[static_cast<std::size_t>(n)] : 0;
  };
  // The values examined, as references into their tables.
  std::vector<float*> values;
  // The count and the table size both bound the loop because the time tables grow only when a time
  // is stored. Values go in from entry 1 without gaps, so index i in values is table entry i + 1.
  // The pointers stay good only while no table is resized, so no time may be stored during the
  // report.
  auto take = [&](FArray<float, 1>& table, std::int32_t count) {
    for (std::int32_t i = 1; i <= count && i <= table.size(); ++i) values.push_back(&table(i));
  };
  switch (k) {
    case Kind::fm: take(jq::fmcputime, jq::numfm); break;
    case Kind::bs: take(jq::vcbscputime, jq::numvc); break;
    case Kind::ud: take(jq::csudcputime, jq::numcs); break;
    default:
      for (std::int32_t s = 1; s <= jq::mmsmtopcpuinfo; ++s) values.push_back(&jq::smtopcpuinfo(s).cpu);
  }
  // The value is copied because the table entry itself is negated once it has been picked.
  struct Entry {
    std::int32_t position;
    float value;
  };
  std::vector<Entry> list;
  // Each round picks the largest remaining value and negates it in its table, so later rounds pass
  // over it. With >= a tie goes to the later position: 0.5, 2.0, 2.0 are picked in the order 3, 2,
  // 1. When nothing positive is left, the remaining rounds add nothing, so the list can be shorter
  // than ten. The negated values remain in the tables after the report.
  for (int round = 0; round < 10; ++round) {
    float largest = 0.0F;
    std::int32_t at = 0;
    for (std::size_t i = 0; i < values.size(); ++i)
      if (*values[i] >= largest) {
        largest = *values[i];
        at = static_cast<std::int32_t>(i) + 1;
      }
    if (!(largest > 0.0F)) continue;
    list.push_back({at, largest});
    *values[static_cast<std::size_t>(at - 1)] = -largest;
  }
  if (list.empty()) return;
  const std::string n = std::to_string(list.size());
  const char* what = k == Kind::fm   ? " Formula CPU times follow."
                     : k == Kind::sm ? " Submatrix CPU times follow."
                     : k == Kind::bs ? " Backsolve CPU times follow."
                                     : " Update CPU times follow.";
  kq_output::kq_to_out('t', 0, "\\\\nLongest ", n, what);
  const bool elapsed = elapsed_mode(k);
  for (const Entry& e : list) {
    switch (k) {
      case Kind::fm: time_line(elapsed, e.value, acttp, statement(e.position), " ", errmes); break;
      case Kind::sm: {
        // Only the time of the slot was negated, so its variable and equation numbers still
        // describe the entry.
        const jq::tpsmcpuinfo& slot = jq::smtopcpuinfo(e.position);
        if (!in_table(jq::vcnam, slot.vcno, "XQCPU1Act", "VCNO", errmes)) return;
        time_line(elapsed, e.value, acttp, statement(slot.eqno), jq::vcnam(slot.vcno).view(), errmes);
        break;
      }
      case Kind::bs:
        if (!in_table(jq::vcbseq, e.position, "XQCPU1Act", "VCNO", errmes)) return;
        time_line(elapsed, e.value, acttp, statement(jq::vcbseq(e.position)), jq::vcnam(e.position).view(), errmes);
        break;
      // For updates the position is a coefficient number, which is what the text routine expects
      // in place of a statement number.
      default: time_line(elapsed, e.value, acttp, e.position, " ", errmes);
    }
  }
  kq_output::kq_to_out('t', 0, "End of report of longest ", n, " CPU times.\\\\n");
}

}  // namespace

// The caller keeps startcpuvalue and hands it to xqcpu1act with the same acttp, since the kind
// decides which clock both calls read.
void xqicpu1act(std::string_view acttp, double& startcpuvalue, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQICPU1Act");
  const Kind k = checked_kind("XQICPU1Act", acttp, errmes);
  startcpuvalue = statement_timing::cpu_clock();
  if (elapsed_mode(k)) startcpuvalue = statement_timing::wall_clock();
}

// The sign of igno selects the work: a negative number prints the report of the longest actions,
// zero does nothing, and a positive one is the statement whose time is recorded and printed.
// startcpuvalue counts only in the last case.
void xqcpu1act(std::string_view acttp, double startcpuvalue, std::int32_t igno, std::int32_t vcno, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCPU1Act");
  const Kind k = checked_kind("XQCPU1Act", acttp, errmes);
  const bool elapsed = elapsed_mode(k);
  if (igno < 0) return report(k, acttp, errmes);
  if (igno == 0) return;
  // The end is read before the table checks and the printing, so their cost stays out of the
  // measured time.
  const double end = elapsed ? statement_timing::wall_clock() : statement_timing::cpu_clock();
  // The subtraction is done in double and only the difference is narrowed. Near 100000 seconds
  // neighbouring float values lie about 0.008 apart, so a step of 0.001 would be lost if the
  // readings were narrowed first.
  const float time = static_cast<float>(end - startcpuvalue);
  if (!in_table(jq::igtbn, igno, "XQCPU1Act", "IGNO", errmes)) return;
  switch (k) {
    case Kind::fm: {
      const std::int32_t formula = jq::igtbn(igno);
      if (formula > 0) store_time(jq::fmcputime, formula, time);
      return time_line(elapsed, time, acttp, igno, " ", errmes);
    }
    case Kind::ud: {
      if (!in_table(jq::udlscn, jq::igtbn(igno), "XQCPU1Act", "Update number", errmes)) return;
      // Update times are kept per coefficient, not per update: a second update of the same
      // coefficient overwrites the time of the first.
      const std::int32_t coefficient = jq::udlscn(jq::igtbn(igno));
      store_time(jq::csudcputime, coefficient, time);
      return time_line(elapsed, time, acttp, coefficient, " ", errmes);
    }
    default: {
      if (!in_table(jq::vcnam, vcno, "XQCPU1Act", "VCNO", errmes)) return;
      // Backsolve times are kept by variable, and the report finds the equation again through
      // vcbseq. Submatrix times have no table of their own; only those that enter the top list are
      // kept.
      if (k == Kind::bs) store_time(jq::vcbscputime, vcno, time);
      if (k == Kind::sm) enter_top_time(vcno, jq::igtbn(igno), time, errmes);
      return time_line(elapsed, time, acttp, igno, jq::vcnam(vcno).view(), errmes);
    }
  }
}

// Exact zero gives "zero", and a time that rounds to nothing at four decimals gives "less than
// 0.0001": 0.00004 takes that path, while 0.00006 prints as 0.0001. Other times lose their leading
// blanks, so 12.5 becomes "12.5000".
void xqcpu1actcpustring(float cpuseconds, FixedText<20>& cpustring, ErrorText& errmes) {
  if (cpuseconds == 0.0F) {
    cpustring = "zero";
    return;
  }
  std::array<char, 14> field{};
  const fio::OutItem item = cpuseconds;
  if (fio::write_internal("(F14.4)", std::span<const fio::OutItem>(&item, 1), field) != 0) {
    errmes = "E-Internal write error";
    termination::error_stop("XQCPU1ActCPUString", errmes.view(), termination::int_write_err_id);
    return;
  }
  std::string_view text(field.data(), field.size());
  // find_first_not_of returns npos for an all-blank field; the minimum then removes the whole text
  // instead of reaching past its end.
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  cpustring = text_equal(text, "0.0000") ? std::string_view("less than 0.0001") : text;
}

// igno is a coefficient number for "ud" and a statement number for the other kinds. varname is
// used for "sm" and "bs" only, which is why the other callers pass a blank.
void xqcpu1actstring(std::string_view acttp, std::int32_t igno, std::string_view varname, FixedText<256>& actstring,
                     ErrorText& errmes) {
  constexpr std::string_view me = "XQCPU1ActString";
  kq_callinfo::Frame frame(me);
  // A name without trailing blanks, at least one character.
  auto name = [](std::string_view s) {
    std::string t(trim_right(s));
    return t.empty() ? std::string(" ") : t;
  };
  auto quoted = [&](std::string_view s) { return "\"" + name(s) + "\""; };
  const Kind k = checked_kind(me, acttp, errmes);
  if (k == Kind::ud) {
    if (!in_table(jq::csnam, igno, me, "Coefficient number", errmes)) return;
    actstring = "Update of Coefficient " + quoted(jq::csnam(igno).view());
    return;
  }
  if (!in_table(jq::igtbn, igno, me, "IGNO", errmes)) return;
  const std::int32_t n = jq::igtbn(igno);
  if (k == Kind::sm || k == Kind::bs) {
    if (!in_table(jq::eqnam, n, me, "Equation number", errmes)) return;
    actstring = std::string(k == Kind::sm ? "Submat. Var " : "Bsolve. Var ") + quoted(varname) + " eq " +
                quoted(jq::eqnam(n).view());
    return;
  }
  if (!in_table(jq::fmlscn, n, me, "Formula number", errmes)) return;
  const std::int32_t coefficient = jq::fmlscn(n);
  const std::string at_line = " at line number " + std::to_string(jq::iglno(igno));
  // The coefficient and fmtp are tested here without stopping the run, because a formula with no
  // left-hand coefficient is a normal case that still gets its line number.
  if (coefficient > 0 && coefficient <= jq::csnam.size() && n <= jq::fmtp.size() &&
      (jq::fmtp(n) == "u" || jq::fmtp(n) == "e")) {
    const std::string head = "Formula for " + quoted(jq::csnam(coefficient).view());
    actstring = jq::fmtp(n) == "u" ? head + at_line : head + " (introduced in condensation)";
    return;
  }
  // No left-hand coefficient, or a kind letter other than "u" and "e": the line alone.
  actstring = "Formula" + at_line;
}
