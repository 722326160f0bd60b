// Module vqinc5: argument sets, their sizes, and the elements fixed by READ, WRITE and DISPLAY.
#include "tables/argument_sets.hpp"

#include <algorithm>
#include <string>

#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc3.hpp"

namespace vqinc5 {

namespace {

void stop(std::string_view caller, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(caller, errmes.view(), termination::prog_err_id);
}

// An object's argument count and the place of its argument sets (set of argument i at
// list(start + i - 1)).
struct Arguments {
  std::int32_t nind = 0;
  std::int32_t start = 1;
  const FArray<std::int32_t, 1>* list = nullptr;
  std::int32_t set(std::int32_t i) const { return (*list)(start + i - 1); }
};

// The arguments of object CSVCNO, at most max_arguments of them (the room of the caller's
// arrays); a number outside the table stops the run.
bool arguments_of(std::string_view caller, std::string_view csvctp, std::int32_t csvcno, Arguments& a,
                  ErrorText& errmes, std::int32_t max_arguments = 15) {
  using namespace jqxqcom1;
  const bool cs = text_equal(csvctp, "cs");
  if (!cs && !text_equal(csvctp, "vc")) {
    stop(caller, cat_text("E-Unexpected CSVCTP: ", csvctp), errmes);
    return false;
  }
  const std::int32_t count = cs ? numcs : numvc;
  const std::int64_t columns = cs ? csnind.size() : vcnind.size();
  if (csvcno < 1 || csvcno > count || csvcno > columns) {
    stop(caller, cs ? "E-CSVCNO out of range (cs)" : "E-CSVCNO out of range (vc)", errmes);
    return false;
  }
  a.nind = cs ? csnind(csvcno) : vcnind(csvcno);
  a.start = cs ? csstnp(csvcno) : vcstnp(csvcno);
  a.list = cs ? &csstn : &vcstn;
  // Never a list entry beyond the list itself.
  if (a.nind < 0 || a.nind > max_arguments || a.start < 1 || std::int64_t{a.start} + a.nind - 1 > a.list->size()) {
    stop(caller, "E-Argument sets out of range", errmes);
    return false;
  }
  return true;
}

// The columns of one statement table.
struct Statements {
  const FArray<std::int32_t, 1>* object;
  const FArray<std::int32_t, 2>* arg;
  const FArray<std::int32_t, 2>* eltisin;
};

}  // namespace

void getfullargsetno(std::string_view csvctp, std::int32_t csvcno, std::int32_t& nind,
                     std::array<std::int32_t, 15>& fullargsetno, ErrorText& errmes) {
  Arguments a;
  if (!arguments_of("GetFullArgSetNo", csvctp, csvcno, a, errmes)) return;
  nind = a.nind;
  fullargsetno.fill(0);
  for (std::int32_t i = 1; i <= a.nind; ++i) fullargsetno[static_cast<std::size_t>(i - 1)] = a.set(i);
}

void getsizesarray(std::string_view csvctp, std::int32_t csvcno, std::array<std::int32_t, 15>& sizesarray,
                   ErrorText& errmes) {
  Arguments a;
  if (!arguments_of("GetSizesArray", csvctp, csvcno, a, errmes)) return;
  sizesarray.fill(1);
  for (std::int32_t i = 1; i <= a.nind; ++i) sizesarray[static_cast<std::size_t>(i - 1)] = jqxqcom1::ssz(a.set(i));
}

void getrwdseteltargno(std::string_view actp, std::string_view csvctp, std::int32_t thistableno,
                       std::array<std::int32_t, 7>& argsetno, std::array<std::int32_t, 7>& argeltno, ErrorText& errmes) {
  constexpr std::string_view caller = "GetRWDSetEltArgNo";
  using namespace jqxqcom1;
  const bool rd = text_equal(actp, "rd");
  const bool wr = text_equal(actp, "wr");
  const bool ds = text_equal(actp, "ds");
  if (!rd && !wr && !ds) return stop(caller, cat_text("E-Unexpected ACTP: ", actp), errmes);
  const Statements t = rd ? Statements{&rdcsn, &rdarg, &rdseteltisin}
                       : wr ? Statements{&wrcsn, &wrarg, &wrseteltisin}
                            : Statements{&dscsn, &dsarg, &dsseteltisin};
  if (thistableno < 1 || thistableno > t.object->size())
    return stop(caller, "E-Statement number out of range", errmes);
  std::int32_t object = (*t.object)(thistableno);
  if (ds && text_equal(csvctp, "vc")) object = -object;
  Arguments a;
  if (!arguments_of(caller, csvctp, object, a, errmes, 7)) return;

  argsetno.fill(0);
  argeltno.fill(0);
  for (std::int32_t i = 1; i <= a.nind; ++i) {
    const std::int32_t arg = (*t.arg)(thistableno, i);
    const std::int32_t in = (*t.eltisin)(thistableno, i);
    std::int32_t& s = argsetno[static_cast<std::size_t>(i - 1)];
    std::int32_t& el = argeltno[static_cast<std::size_t>(i - 1)];
    if (arg <= 0) {
      s = in;
      el = -arg;
      if (arg == 0) {
        if (wr) kq_output::kq_to_out('t', 0, "ArgEltNo(", decimal_text(i), ")=", decimal_text(0));
        return stop(caller, cat_text("E-Expect ArgEltNo positive here ", actp), errmes);
      }
    } else if (!wr || in == 0) {
      s = arg;
      el = 0;
    } else if (in < 0) {
      return stop(caller, "E-Expect wrSetEltIsIn to be non-negative", errmes);
    } else {
      // The argument takes the current element of LOOP number arg, which must be running.
      if (arg > numloopig || arg > loopigarray.size()) return stop(caller, "E-LOOP number out of range", errmes);
      s = in;
      el = loopigarray(arg).loopvalue;
      if (el < 1) return stop(caller, "E-LOOP not running", errmes);
    }
  }

  for (std::int32_t i = 1; i <= a.nind; ++i) {
    std::int32_t& s = argsetno[static_cast<std::size_t>(i - 1)];
    std::int32_t& el = argeltno[static_cast<std::size_t>(i - 1)];
    // Every argument's set is one of the model's: its name and elements are looked up by it.
    if (s < 1 || s > numst || s > ssz.size()) return stop(caller, "E-Set number out of range", errmes);
    if (el <= 0) continue;
    // The element must be one of its set's current elements before its name is read.
    if (s < 1 || s > numst || s > ssz.size() || el > ssz(s) ||
        std::int64_t{stadd(s)} + el - 1 > vqinc3::stel.size() || stadd(s) < 1)
      return stop(caller, "E-Element number out of range", errmes);
    const FixedText<12> name = vqinc3::stel(stadd(s) + el - 1);
    const std::int32_t d = a.set(i);
    bool found = false;
    std::int32_t pos = 0;
    gicfd(name.view(), static_cast<std::int32_t>(vqinc3::stel.size()), vqinc3::stel, stadd(d), ssz(d), found, pos,
          errmes);
    if (!found) return stop(caller, cat_text("E-Element ", name.view(), " not found in ", stnam(d).view()), errmes);
    if (d != s) {
      s = d;
      el = pos - stadd(d) + 1;
    }
  }
}

}  // namespace vqinc5
