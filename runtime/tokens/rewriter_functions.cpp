// Function calls in the expression rewriter (jqrwof): the name, the opening bracket, each argument
// and its separator and the closing bracket become one value whose run reads like the call.
#include <string>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "runtime/tokens/rewriter.hpp"
#include "runtime/tokens/rewriter_runs.hpp"
#include "runtime/tokens/token_decoding.hpp"
#include "runtime/tokens/token_records.hpp"
#include "tables/jqstack.hpp"
#include "tables/jqvqim.hpp"

using namespace rewriter_codes;
using tokens_detail::stop;

namespace {

// Drives a function call through a small state machine, one token per call of jqrwof. State 1
// takes the name and leads to 6, the opening bracket leads to 7, and BFARG goes back to 1 so that
// the argument is read as an ordinary operand. State 8, which is set outside jqrwof, merges the
// finished argument into the call; a comma then returns to 7 and the closing bracket gives 2. The
// name also goes on a stack of open calls, so calls can nest, and integer_rules uses that entry to
// settle the result type.
constexpr std::string_view name = "JQRWOF";

std::string quoted(std::string_view s) { return cat_text("\"", s, "\""); }
void set_type(std::int32_t k, char t) { jqstack::vtsk(k) = std::string_view(&t, 1); }

// Packs one token at vesk(tpvesk+1); its record count, or -1 after a stop.
std::int32_t append(std::string_view tktp, std::string_view text, ErrorText& errmes) {
  std::int32_t nrec = 0;
  jqttk(0, jqstack::mmvesk, "MMVESK", jqstack::vesk, jqstack::tpvesk + 1, tktp, 0, text, nrec, errmes);
  return is_error(errmes) ? -1 : nrec;
}

// The integer rules applied once argument K of the call has been merged into the function value
// at the top of the value stack (ARG_TYPE the argument's type).
void integer_rules(bool closing, char arg_type, ErrorText& errmes) {
  using namespace jqstack;
  using namespace jqvqim;
  // The call's run ends at tpvesk, so with tpvesk 10 and a length of 6 it starts at record 5,
  // where the name token sits.
  const std::int32_t start = tpvesk - velsk(tpvtsk) + 1;
  std::int32_t nxtpos = 0, tkint = 0, tkos = 0, lchar = 0;
  FixedText<2> tktp;
  FixedText<6> tkop;
  std::array<char, 24> chr{};
  jqnxpt(0, mmvesk, TextArrayView(vesk), start, tpvesk, nxtpos, tktp, tkint, tkop, tkos, std::span<char>(chr), lchar,
         errmes);
  if (is_error(errmes)) return;
  if (tktp != "fn") return stop(name, errmes, cat_text("E-Expect \"fn\" but found: ", tktp.view()));
  // The text fills its last record with blanks.
  const std::string func(trim_right(std::string_view(chr.data(), static_cast<std::size_t>(std::clamp(lchar, 0, 24)))));
  // The name in vesk must still be the one stored in state 1. A rename happens only at the closing
  // bracket, after which the entry is popped, so later arguments never meet a renamed call.
  const FixedText<12>& func2 = fnskjqrwof(tpfskjqrwof);
  bool same = false;
  iccheq(func, func2.trimmed(), same, errmes);
  if (!same) {
    kq_output::kq_to_out('t', 0, "\\\\n   FUNC=", quoted(func), ", FUNC2=", quoted(func2.trimmed()),
                         ", tpfskJQRWOF=", std::to_string(tpfskjqrwof));
    return stop(name, errmes, "E-FUNC and FUNC2 should be the same");
  }
  std::string rename;
  if (func2 == "MAX" || func2 == "MIN") {
    fnnaskjqrwof(tpfskjqrwof) += 1;
    char t = arg_type;
    // Integer survives only while the arguments so far and the new one are integer: integer, real,
    // integer gives integer, real, real.
    if (fnnaskjqrwof(tpfskjqrwof) > 1) t = fnvtskjqrwof(tpfskjqrwof)(1) == integer && arg_type == integer ? integer : real;
    fnvtskjqrwof(tpfskjqrwof) = std::string_view(&t, 1);
    set_type(tpvtsk, t);
    // The third letter is kept: MAX becomes IMX, MIN becomes IMN.
    if (closing && t == integer) rename = cat_text("IM", func2.view().substr(2, 1));
  } else if (closing && (func2 == "ROUND" || func2 == "TRUNC0" || func2 == "TRUNCB")) {
    set_type(tpvtsk, integer);
  } else if (closing && func2 == "ABS") {
    set_type(tpvtsk, arg_type);
    if (arg_type == integer) rename = "IAB";
  }
  if (rename.empty()) return;
  std::int32_t nrec = 0;
  // The length is measured before writing: the new name overwrites the old one in place, so both
  // must take one record or the bracket behind it would be damaged.
  jqttk0(0, mmvesk, "MMVESK", vesk, start, "fn", 0, rename, nrec, true, errmes);
  if (is_error(errmes)) return;
  if (nrec != 1 || nxtpos - start != 1) return stop(name, errmes, "E-Expect NREC=1");
  jqttk(0, mmvesk, "MMVESK", vesk, start, "fn", 0, rename, nrec, errmes);
}

}  // namespace

void jqrwof(std::int32_t& state, std::string_view tktp_in, std::string_view tkop_in, std::string_view chr,
            std::int32_t lchar, bool useisk, bool useintvt, ErrorText& errmes) {
  kq_callinfo::Frame frame(name);
  using namespace jqstack;
  using namespace jqvqim;
  const FixedText<2> tktp(tktp_in);
  const FixedText<6> tkop(tkop_in);
  if (state == 1) {
    if (tktp != "fn") return stop(name, errmes, "E-Expected function");
    const std::string_view fname = chr.substr(0, static_cast<std::size_t>(std::clamp<std::int32_t>(lchar, 0, chr.size())));
    const std::int32_t n = append("fn", fname, errmes);
    if (n < 0) return;
    tpvesk += n;
    if (tpvtsk >= mmvtsk) {
      // Doubling has a floor of one more, so an empty stack with no capacity still grows to 1.
      jqavtk("d", std::max(2 * tpvtsk, tpvtsk + 1), tpvtsk + 1, errmes);
      if (is_error(errmes)) return;
    }
    ++tpvtsk;
    // An open call has type f and a blank class; the class turns to t only at the closing bracket.
    vtsk(tpvtsk) = "f";
    ecsk(tpvtsk) = " ";
    velsk(tpvtsk) = n;
    if (useisk) eisk(tpvtsk) = " ";
    if (tpfskjqrwof >= mmfskjqrwof) {
      jqafskjqrwof("d", 3 * mmfskjqrwof + 3, 3 * mmfskjqrwof + 3, errmes);
      if (is_error(errmes)) return;
    }
    ++tpfskjqrwof;
    fnskjqrwof(tpfskjqrwof) = fname;
    fnvtskjqrwof(tpfskjqrwof) = " ";
    fnnaskjqrwof(tpfskjqrwof) = 0;
    state = 6;
    return;
  }
  if (state != 6 && state != 7 && state != 8) return stop(name, errmes, "E-Unexpected state");
  if (tktp != "op") {
    kq_output::kq_to_out('t', 0, "STATE=", std::to_string(state), ", TKTP=", quoted(tktp.view()));
    return stop(name, errmes, "E-Expected operator");
  }
  if (state == 6 && tkop == "(") {
    if (tpvtsk < 1) return stop(name, errmes, "E-Expected TPVTSK at least 1");
    const std::int32_t n = append("op", "(", errmes);
    if (n < 0) return;
    tpvesk += n;
    velsk(tpvtsk) += n;
    state = 7;
    return;
  }
  if (state == 7 && tkop == "BFARG") {
    if (tpopsk >= mmopsk) {
      jqaopk("d", std::max(2 * tpopsk, tpopsk + 1), tpopsk + 1, errmes);
      if (is_error(errmes)) return;
    }
    // The marker goes on the operator stack, not into the call's run, so it adds nothing to velsk.
    ++tpopsk;
    opsk(tpopsk) = "BFARG";
    std::int32_t n = 0;
    jqttk(0, mmoesk, "MMOESK", oesk, tpoesk + 1, "op", 0, "BFARG", n, errmes);
    if (is_error(errmes)) return;
    tpoesk += n;
    oelsk(tpopsk) = n;
    state = 1;
    return;
  }
  if (state == 8 && (tkop == "," || tkop == ")")) {
    if (tpvtsk < 2) return stop(name, errmes, "E-Expected TPVTSK at least 2");
    // The argument's run already lies directly above the call's, so the separator is packed on top
    // and the lengths are added without moving records: 2 for name and bracket, 3 for the argument
    // and 1 for the comma make 6.
    const std::int32_t n = append("op", tkop.trimmed(), errmes);
    if (n < 0) return;
    const std::int32_t arg = velsk(tpvtsk);
    const char arg_type = rewriter_runs::top_type(tpvtsk);
    --tpvtsk;
    tpvesk += n;
    velsk(tpvtsk) += arg + n;
    const bool closing = tkop == ")";
    if (closing) {
      // Real is the default result; integer_rules runs afterwards and may replace it, so this
      // order matters.
      set_type(tpvtsk, real);
      ecsk(tpvtsk) = "t";
      if (useisk) eisk(tpvtsk) = " ";
    }
    if (useintvt) {
      integer_rules(closing, arg_type, errmes);
      if (is_error(errmes)) return;
    }
    if (!closing) {
      state = 7;
      return;
    }
    state = 2;
    if (tpfskjqrwof < 1) {
      kq_output::kq_to_out('t', 0, "\\\\n  tpfskJQRWOF=", std::to_string(tpfskjqrwof));
      return stop(name, errmes, "E-Expect tpfskJQRWOF>0 at end of a function");
    }
    --tpfskjqrwof;
    return;
  }
  kq_output::kq_to_out('t', 0, "STATE=", std::to_string(state), ", TKOP=", quoted(tkop.trimmed()));
  stop(name, errmes, "E-Unexpected operator for this state");
}
