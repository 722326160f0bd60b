// xqondf's frame and its settings: method, steps, subintervals, automatic accuracy, Newton's
// method, range tests, the command-line overrides and the refusals.
#include "runtime/runfiles/solution_settings.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/hooks.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqmachine.hpp"
#include "base/run/kqrun.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/kq_words.hpp"
#include "base/text/m_str.hpp"
#include "cmf/cmaccess.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/run_records.hpp"
#include "runtime/runfiles/new_files.hpp"
#include "runtime/runfiles/work_files.hpp"

namespace xqondf_parts {

// The refusals below end here under the name XQONDF, except that of final_count_check, which uses
// final_error_stop.
void stop(std::string_view code, std::int32_t kind) {
  ErrorText e = code;
  termination::error_stop("XQONDF", e.view(), kind);
}

}  // namespace xqondf_parts

namespace {

using xqondf_parts::stop;

template <typename... P>
void say(const P&... pieces) {
  kq_output::kq_to_out('t', 0, pieces...);
}

std::string re_text(float x) { return std::string(m_str::str_from_re(x).view()); }

// The word as read, lower-cased, without trailing blanks.
std::string lower_word(FixedText<512> w, ErrorText& errmes) {
  // w is this function's own copy, so the caller's word keeps its case.
  jqtrcs(text_out(w), "lower", errmes);
  return w.trim_str();
}

// Word wrdno of the statement keywd as text; false when absent.
bool text_value(std::string_view keywd, std::int32_t wrdno, std::string& value, ErrorText& errmes) {
  bool found = false;
  FixedText<512> w;
  std::int32_t ival = 0;
  float rval = 0.0F;
  cmpsc(keywd, 'c', wrdno, found, text_out(w), ival, rval, errmes);
  // value is written only when the statement is present; otherwise it keeps what the caller had in
  // it.
  if (found) value = lower_word(w, errmes);
  return found;
}
// Callers must test the result before they use value, as a missing statement gives them no number.
bool int_value(std::string_view keywd, std::int32_t wrdno, std::int32_t& value, ErrorText& errmes) {
  bool found = false;
  FixedText<512> w;
  float rval = 0.0F;
  cmpsc(keywd, 'i', wrdno, found, text_out(w), value, rval, errmes);
  return found;
}
bool real_value(std::string_view keywd, std::int32_t wrdno, float& value, ErrorText& errmes) {
  bool found = false;
  FixedText<512> w;
  std::int32_t ival = 0;
  cmpsc(keywd, 'r', wrdno, found, text_out(w), ival, value, errmes);
  return found;
}

// Shows statement number with the marker under its character at relative position rel (1: its
// first character).
void show_statement(std::int32_t number, std::int32_t rel, ErrorText& errmes) {
  // Number 0 means that there is no statement to show, for example when the default step counts
  // are in use, so refusals may call this without asking first.
  if (number <= 0) return;
  // The sign of cmst is dropped because the position is its size. With cmst = -120 and rel = 5 the
  // marker goes to 124; rel = 1 gives 120 itself, hence the - 1.
  cmsep("sm", number, std::abs(kqcm::cmst(number)) + rel - 1, errmes);
}

// Comparing each count with the first is enough: 2, 4, 7 is mixed because 7 differs from 2. A
// single count is never mixed. k counts from 1 while mstsl is indexed from 0.
bool parity_mixed(const OndfArgs& a) {
  for (std::int32_t k = 2; k <= a.nmstsl; ++k)
    if (a.mstsl[static_cast<std::size_t>(k - 1)] % 2 != a.mstsl[0] % 2) return true;
  return false;
}
// The order is strict, so 4, 4 fails as well as 6, 4. A single count passes.
bool increasing(const OndfArgs& a) {
  for (std::int32_t k = 2; k <= a.nmstsl; ++k)
    if (a.mstsl[static_cast<std::size_t>(k - 1)] <= a.mstsl[static_cast<std::size_t>(k - 2)]) return false;
  return true;
}
bool gragg_or_midpt(const OndfArgs& a) { return a.method == "gragg" || a.method == "midpt"; }

// 5.3 to 5.7: the parameters of automatic accuracy.
void accuracy_settings(OndfArgs& a, ErrorText& errmes) {
  const OndfCommandLine& cl = a.cl;
  std::int32_t n = 0;
  // A command-line value wins, and the matching Command-file statement is then not even looked up.
  // Percent and criterion below follow the same order.
  bool given = cl.autaccfiguressetcommandline;
  if (given) {
    n = cl.autaccfigurescommandline;
    say("[Automatic accuracy figures set to ", std::to_string(n), " (command line).]");
  } else {
    given = int_value("accuracy figures =", 4, n, errmes);
  }
  std::int32_t machf = 6;
  kqbnf1("machf", machf, errmes);
  if (given) {
    a.accfig = n;
    // The limits apply to a given number, from either source; the default that settings put in
    // accfig is reported without this comparison.
    if (n < 1 || n > machf) {
      say("\\\\n %% Accuracy figures must be between 1 and ", std::to_string(machf));
      stop("E-Unexpected Accuracy figures");
    }
    say("(Accuracy figures set at ", std::to_string(a.accfig), ".)");
  } else {
    say("(Using default accuracy figures value of ", std::to_string(a.accfig), ".)");
  }

  float x = 0.0F;
  given = cl.autaccpercentsetcommandline;
  if (given) {
    x = cl.autaccpercentcommandline;
    say("[Automatic accuracy percent set to ", re_text(x), " (command line).]");
  } else {
    given = real_value("accuracy percent =", 4, x, errmes);
  }
  if (given) {
    a.accpc = x;
    // Both ends of the range, 0 and 100, are accepted.
    if (x < 0.0F || x > 100.0F) {
      say("\\\\n %% Accuracy percent must be positive and not more than 100.");
      stop("E-Unexpected Accuracy percent");
    }
    say("(Accuracy percent set at ", re_text(a.accpc), ".)");
  } else {
    // No user value is involved here: a bad figure could only come from the program's own default,
    // so the stop is of the program-error kind.
    if (a.accpc < 0.0F || a.accpc > 100.0F) stop("E-Unexpected accuracy percent", termination::prog_err_id);
    say("(Using default accuracy percent value of ", re_text(a.accpc), ".)");
  }

  std::string w;
  given = cl.autacccriterionsetcommandline;
  if (given) {
    FixedText<512> t = cl.autacccriterioncommandline.trimmed();
    say("[Automatic accuracy criterion set to ", cl.autacccriterioncommandline.trimmed(), " (command line).]");
    w = lower_word(t, errmes);
  } else {
    given = text_value("accuracy criterion =", 4, w, errmes);
  }
  if (given) {
    // Nothing is assigned because settings has already put 'd' in acctst; the same holds when no
    // criterion is given.
    if (w == "data") {
      say("(Accuracy criterion is DATA.)");
    } else if (w == "solution") {
      a.acctst = 's';
      say("(Accuracy criterion is the SOLUTION.)");
    } else if (w == "both") {
      a.acctst = 'b';
      say("(Accuracy criterion is both DATA and the SOLUTION.)");
    } else {
      say(" %% Unexpected accuracy criterion - expect data', 'solution' or 'both.");
      stop("E-Unexpected accuracy criterion");
    }
  } else {
    say("(Using default accuracy criterion DATA.)");
  }

  if (real_value("minimum subinterval length =", 5, x, errmes)) {
    a.minsil = x;
    if (x < 0.0F) {
      say("\\\\n %% Minimum subinterval length must be positive.");
      stop("E-Unexpected Min subinterval length");
    }
    say("(Minimum subinterval length set at ", re_text(a.minsil), ".)");
  } else {
    if (a.minsil < 0.0F) {
      say("\\\\n %% Min subinterval length must be positive.");
      stop("E-Unexpected Min subinterval length", termination::prog_err_id);
    }
    say("(Using default minimum subinterval length of ", re_text(a.minsil), ".)");
  }

  // Absence must be tested first: w may still hold the accuracy criterion read above, and
  // text_value replaces it only when it finds the statement. The comparisons that follow therefore
  // see a fresh word.
  if (!text_value("minimum subinterval fails =", 5, w, errmes)) {
    say("(Will STOP - the default - if minimum subinterval length fails.)");
    a.minsfl = 's';
  } else if (w == "stop") {
    say("(Will STOP if minimum subinterval length fails.)");
    a.minsfl = 's';
  } else if (w == "continue") {
    say("(Will CONTINUE if minimum subinterval length fails.)");
    a.minsfl = 'c';
  } else {
    say(" %% Unexpected ", "\"minimum subinterval fails =\"", " value - expect 'stop' or 'continue.");
    stop("E-Unexpected min subint fails value");
  }
}

// 5.8: the range test of updated and extrapolated values.
void updated_range_test(OndfArgs& a, ErrorText& errmes) {
  // Without automatic accuracy the default 'b' from settings becomes 'w'. This comes before the
  // statement is read, so that a statement still has the last word.
  if (!a.autacc) a.udrtst = 'w';
  std::string w;
  if (!text_value("range test updated values =", 6, w, errmes)) {
    say(a.autacc ? "(Will range test both updated and extrapolated values.)"
                 : "(Range test of updated or extrapolated values will produce warnings.)");
    return;
  }
  struct Row {
    std::string_view word;
    char code;
    std::string_view confirmation;
  };
  static constexpr Row rows[] = {
      {"updated", 'u', "(Will only range test updated values.)"},
      {"extrapolated", 'e', "(Will only range test extrapolated updated values.)"},
      {"both", 'b', "(Will range test both updated and extrapolated values.)"},
      {"no", 'n', "(Will range test neither updated nor extrapolated values.)"},
      {"warn", 'w', "(Range test of updated or extrapolated values willproduce warnings.)"},
  };
  // The match is on the whole lower-cased word: "Updated" is accepted, while a shortened "up" is
  // refused.
  for (const Row& r : rows)
    if (w == r.word) {
      a.udrtst = r.code;
      say(r.confirmation);
      return;
    }
  say(" %% Unexpected ", "\"range test updated values =\"",
      " value.\\\\n   Expect 'updated', 'extrapolated', 'both', 'none' or 'warn'.");
  stop("E-Unexpected range test upd values");
}

// 5.9: the method letter, from the command line or the statement.
char method_letter(const OndfArgs& a, ErrorText& errmes) {
  if (a.cl.solutionmethodsetcommandline) {
    say("[Method is \"", a.cl.solutionmethodcommandline.trimmed(), "\" (command line)]");
    const char c = a.cl.solutionmethodcommandline(1);
    // The first character decides and its case does not matter, so "Gragg", "gragg" and "g" all
    // give 'g'.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  bool found = false;
  char letter = ' ';
  cmpsoc("method =", 3, "jemgpn", found, letter, errmes);
  // With neither a command-line method nor a statement the run uses Gragg's method.
  if (!found) return 'g';
  return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

// 5.11.1: the Newton statements.
void newton_statements(OndfArgs& a, bool newton, ErrorText& errmes) {
  std::string w;
  bool found = false;
  {
    FixedText<512> word;
    std::int32_t ival = 0;
    float rval = 0.0F;
    // cmpsc is called directly, so the word is not lower-cased; this is why both cases of the
    // letter are tested below.
    cmpsc("newton shock =", 'c', 4, found, text_out(word), ival, rval, errmes);
    if (found) {
      // A Newton statement under another method stops the run instead of being ignored. The two
      // statements below are treated alike.
      if (!newton) {
        say("\\\\n %% For Command file statement ", "\"newton shock =...\"");
        say("     method must be newton.");
        stop("E - wrong method for newton shock command");
      }
      // The first letter alone is looked at, so "yes", "Yes" and "y" mean the same.
      const char c = word(1);
      if (c == 'Y' || c == 'y') {
        a.nwtucd = 'c';
        say("   (Newton correction added to shocks for each euler step.)");
      } else if (c == 'N' || c == 'n') {
        a.nwtucd = 'u';
        say("   (Usual shocks for each euler step.)");
      } else {
        say("\\\\n %% Expect yes or no after ", "\"newton shock =\"", " ");
        stop("E-Newton shock not = yes/no");
      }
    }
  }
  std::int32_t n = 0;
  if (int_value("newton steps-per-euler =", 4, n, errmes)) {
    if (!newton) {
      say("\\\\n %% For Command file statement ", "\"newton steps-per-euler =...\"");
      say("     method must be newton.");
      stop("E - wrong method for newton step-per-euler command");
    }
    a.nwtcad = n;
    if (n < 0) {
      say("\\\\n %% Newton steps-per-euler must > or = 0.");
      stop("E-Unexpected Newton steps-per-euler");
    }
    say("   (Newton steps-per-euler set at ", std::to_string(n), ".)");
  } else if (newton) {
    // settings does not reset nwtcad or nwtext, so the defaults reported here and below are the
    // values that a held when xqondf was called.
    say("   (Using default Newton steps-per-euler of ", std::to_string(a.nwtcad), ".)");
  }
  if (int_value("newton extra-steps-at-end =", 4, n, errmes)) {
    if (!newton) {
      say("\\\\n %% For CMF statement ", "\"newton extra-steps-at-end =...\"");
      say("     method must be newton.");
      stop("E - wrong method for \"newton extra-steps-at-end\" command");
    }
    a.nwtext = n;
    // The corrections after the last pass, both counts together, must be a 4-byte count too.
    const std::int64_t after_last = std::int64_t{a.nwtext} + a.nwtcad;
    // A negative extra count is accepted as long as the sum is not below 0: with nwtcad = 3, an
    // extra count of -2 leaves one correction after the last step, and -4 is refused. Widening to
    // 64 bits before the addition lets a sum above INT32_MAX be seen instead of overflowing.
    if (after_last < 0 || after_last > INT32_MAX) {
      say("\\\\n %% Newton steps after final step must be > or = 0.");
      stop("E-Unexpected Newton extra-steps-at-end");
    }
    say("   (Newton extra-steps-at-end set at ", std::to_string(n), ".)");
  } else if (newton) {
    say("   (Using default Newton extra-steps-at-end of ", std::to_string(a.nwtext), ".)");
  }
  // With "method = newton" the corrections are already asked for, so the separate NWT switches are
  // refused rather than combined with it.
  if (newton && (a.nwtopt || a.nwtyes)) {
    say("\\\\n %% NWT = yes ; or NWT option can not be used with ", "\"method = newton\"", " statement.");
    stop("E-NWT not needed with method=newton");
  }
}

// 5.11.2: the first "steps =" statement; its number (0 when there is none).
std::int32_t steps_statement(OndfArgs& a, ErrorText& errmes) {
  std::int32_t number = 0;
  cmgnck("steps =", number, errmes);
  if (number == 0) {
    if (a.autacc) {
      // These defaults satisfy the later checks: there are three counts, as automatic accuracy
      // requires, they increase, and they are all even, as Gragg and midpoint need. The 0 returned
      // makes show_statement print nothing.
      a.nmstsl = 3;
      a.mstsl = {2, 4, 6};
      return 0;
    }
    say("\\\\n %% Number of steps has not been specified.\\\\n (Put a statement of the form\\\\n  ",
        "\"steps = ... ;\"", "\\\\n in your Command file.)");
    stop("E-Number of steps not specified");
  }
  std::int32_t count = 0;
  std::int32_t positn = 1;
  // The first call skips the two words "steps" and "="; afterwards skip is 0 and each call goes on
  // from the position where the last one ended.
  std::int32_t skip = 2;
  for (;;) {
    FixedText<512> word;
    std::int32_t nextp = 0;
    cmgnwc(text_out(word), number, positn, nextp, skip, errmes);
    skip = 0;
    positn = nextp;
    if (word == ";") break;
    // nextp lies just after the word, so taking off its length gives its first character: a
    // three-character word with nextp = 11 starts at 8. The marker of a refusal is put there.
    const std::int32_t at = nextp - static_cast<std::int32_t>(word.len_trim());
    ++count;
    // The count is checked before the value is stored, so a list that is too long never writes
    // beyond entry dmstsl.
    if (count > a.dmstsl) {
      show_statement(number, at, errmes);
      say(" %% At most ", std::to_string(a.dmstsl), " separate solutions are allowed.");
      stop("E-Too many solutions requested");
    }
    bool isint = false;
    std::int32_t value = 0;
    // Text that is no integer, such as "2.5", is refused here, and an integer below 1 by the next
    // test, each with its own message.
    kqctip(word.trimmed(), isint, value, errmes);
    if (!isint) {
      show_statement(number, at, errmes);
      say(" %% Number of steps must be integer and at least 1.");
      stop("E-Integer steps >= 1 expected");
    }
    if (value < 1) {
      show_statement(number, at, errmes);
      say(" %% Number of steps must be at least 1.");
      stop("E-number of steps at least 1");
    }
    a.mstsl[static_cast<std::size_t>(count - 1)] = value;
  }
  // This is the case "steps = ;", where the terminator is the first word read.
  if (count == 0) {
    show_statement(number, 1, errmes);
    say(" %% No step numbers present.");
    stop("E-No step numbers");
  }
  // The number of counts is set once the whole list has been accepted.
  a.nmstsl = count;
  return number;
}

// 5.11.3: steps or a choice of calculations from the command line.
void command_line_steps(OndfArgs& a, ErrorText& errmes) {
  const OndfCommandLine& cl = a.cl;
  if (cl.stepssetcommandline) {
    // Up to 20 values are parsed; more than 3 are refused.
    FArray<std::int32_t, 1> values(20);
    std::int32_t n = 0;
    bool doneok = false;
    kqpli(cl.stepscommandline.trimmed(), 20, n, values.view(), doneok, errmes);
    // doneok false means that the text could not be parsed as a list; doneok true with n above 3
    // means a proper list that is too long. The messages below tell the two apart.
    if (!doneok || n > 3) {
      // Say what is wrong with the text: more than three counts, or not a list of counts and commas.
      const std::string_view given = cl.stepscommandline.trimmed();
      if (doneok)
        say(" %% \"-steps=", given, "\" gives ", std::to_string(n), " step numbers: at most 3 are allowed.");
      else
        say(" %% \"-steps=", given, "\" is not a list of step numbers: give them separated by commas,\\\\n",
            "   without blanks (for example -steps=2,4,6).");
      stop("E-Expect up to 3 integers after \"-steps=\" on command line");
    }
    // All values are checked before any is copied, so mstsl never holds part of a refused list.
    for (std::int32_t k = 1; k <= n; ++k)
      if (values(k) < 1) {
        say(" %% Number of steps must be at least 1.");
        stop("E-number of steps at least 1");
      }
    a.nmstsl = n;
    for (std::int32_t k = 1; k <= n; ++k) a.mstsl[static_cast<std::size_t>(k - 1)] = values(k);
    say(" [Steps set as ", cl.stepscommandline.trimmed(), " (from command line).]");
    // When -steps is given, -msc is not looked at.
    return;
  }
  if (!cl.multistepcalcssetcommandline) return;
  const std::string t = cl.multistepcalcscommandline.trim_str();
  const auto refuse = [&] { stop("E-Unexpected value after \"msc=\" on command line:" + t); };
  // A choice of a count that was not given is refused like any other unknown text.
  const auto count_of = [&](char c) {
    // A character that is no digit falls outside 1 to 3 and is refused with the rest: 'a' gives
    // 49. The comparison with nmstsl must precede the read, since entries beyond it hold no count
    // of this run.
    const std::int32_t k = c - '0';
    if (k < 1 || k > 3 || k > a.nmstsl) refuse();
    return a.mstsl[static_cast<std::size_t>(k - 1)];
  };
  if (t.empty()) stop("E-No values after -msc= on command line");
  if (t.size() == 1) {
    // With counts 2, 4, 6 the choice "3" moves 6 to the front and makes it the single calculation.
    a.mstsl[0] = count_of(t[0]);
    a.nmstsl = 1;
    // The pairs have their digits in ascending order, so a list that increases still does so after
    // the choice.
    say(" [Doing a single ", std::to_string(a.mstsl[0]), "-step solution (from command line).]");
  } else if (t.size() == 2 && a.nmstsl > 1 && (t == "12" || t == "13" || t == "23")) {
    // Both counts are looked up before either is stored, so a choice refused for its second digit
    // leaves mstsl unchanged. With 2, 4, 6 the choice "13" gives 2, 6; with two counts given, "13"
    // is refused by count_of.
    const std::int32_t first = count_of(t[0]);
    const std::int32_t second = count_of(t[1]);
    a.mstsl[0] = first;
    a.mstsl[1] = second;
    a.nmstsl = 2;
    say(" [Doing ", std::to_string(first), " and ", std::to_string(second), "-step solutions (from command line).]");
  } else {
    refuse();
  }
}

// 5.11.6 and 5.11.7: the checks of the counts and the confirmation.
void check_and_confirm_counts(const OndfArgs& a, bool newton, std::int32_t steps_number, ErrorText& errmes) {
  // Newton's method does not extrapolate, so more than one count is refused, and the checks of
  // order and parity are not needed for it.
  if (newton) {
    if (a.nmstsl > 1) {
      show_statement(steps_number, 1, errmes);
      say(" %% For Newton's method, only one number  after steps is allowed, not ", std::to_string(a.nmstsl), ".");
      stop("E-Newton's method and nmstsl > 1");
    }
  } else if (a.nmstsl > 1) {
    if (!increasing(a)) {
      show_statement(steps_number, 1, errmes);
      say(" %% Numbers of steps must be in increasing order.");
      stop("E-Step numbers not in increasing order");
    }
    // The error of these two methods behaves differently for even and odd step counts, so
    // extrapolating from a mixture such as 2, 3, 4 would not cancel it. Euler has no such
    // condition.
    if (gragg_or_midpt(a) && parity_mixed(a)) {
      show_statement(steps_number, 1, errmes);
      say(" %% For this method, all step numbers must be even or all must be odd.");
      stop("E-Step numbers inconsistent");
    }
  }
  // k is the 0-based index into mstsl, unlike the 1-based k of the loops.
  const auto c = [&](std::size_t k) { return std::to_string(a.mstsl[k]); };
  if (a.nmstsl == 1) {
    say(" (Doing a single ", c(0), "-step ", a.method.trimmed(), " solution.)");
    if (newton) {
      say(" (Each euler step followed by ", std::to_string(a.nwtcad), " newton corrections,");
      say("  with ", std::to_string(a.nwtext), " extra newton corrections after the last step.)");
    }
  } else if (a.nmstsl == 2) {
    say(" (Extrapolating from ", c(0), " and ", c(1), "-step solutions.)");
  } else if (a.nmstsl == 3) {
    say(" (Extrapolating from ", c(0), ", ", c(1), " and ", c(2), "-step solutions.)");
  }
}

void refuse_no_subintervals(std::int32_t n) {
  if (n >= 1) return;
  say("\\\\n %% Error in ", "\"subintervals =\"",
      " statement in Command file:\\\\n  Number of subintervals must be at least 1.");
  stop("E-Subinterval number problem");
}

// Johansen's method takes one step over one subinterval: a "subintervals =" statement (often kept
// from a multi-step run) changes nothing, but a count that no method could take is refused.
void johansen_subintervals(ErrorText& errmes) {
  std::int32_t n = 0;
  if (int_value("subintervals =", 3, n, errmes)) refuse_no_subintervals(n);
}

// 5.12: the number of subintervals.
void subintervals(OndfArgs& a, ErrorText& errmes) {
  std::int32_t n = 0;
  bool given = a.cl.numsubintsetcommandline;
  if (given) {
    n = a.cl.numsubintcommandline;
    say("[Using ", std::to_string(n), " subintervals (command line)]");
  } else {
    given = int_value("subintervals =", 3, n, errmes);
  }
  if (!given) {
    // Without automatic accuracy a missing number leaves nsint as the caller set it; settings
    // gives it no default.
    if (a.autacc) {
      a.nsint = 2;
      say("(Setting 2 subintervals initially, by default.)");
    }
    return;
  }
  // The number is checked before it is stored, whichever source it came from.
  refuse_no_subintervals(n);
  a.nsint = n;
  // path is let through because settings_statements gives it a single count, which would otherwise
  // make this test refuse every number of subintervals above 1.
  if (a.nmstsl == 1 && a.method != "path") {
    if (n > 1) {
      say("\\\\n %% You have specified ", std::to_string(n),
          " subintervals but are only\\\\n    doing a single multi-step calculation.\\\\n  You must extrapolate from 2 "
          "or 3 multi-step \\\\n   calculations when you specify more than one subinterval.");
      stop("E-Subinterval/steps problem");
    }
    return;
  }
  say("\\\\n (Number of subintervals is ", std::to_string(n), ".)");
}

// 5.13: the final check of the counts of an extrapolating run.
void final_count_check(const OndfArgs& a) {
  if (!a.extrap) return;
  const char* problem = nullptr;
  for (std::int32_t k = 1; k <= a.nmstsl; ++k)
    if (a.mstsl[static_cast<std::size_t>(k - 1)] < 1) problem = " Each answer must be at least one.";
  // Each later test runs only while no problem has been found, so the message names the first one.
  // The counts were checked when they were read; this looks once more at what the statement and
  // the command line left together.
  if (!problem && gragg_or_midpt(a) && parity_mixed(a)) problem = " For this method, all must be even or all must be odd.";
  if (!problem && !increasing(a)) problem = "\\\\n Numbers of steps must be in increasing order.";
  if (!problem) return;
  say(problem);
  // Nothing asks again here: the run cannot go on with these step numbers.
  termination::final_error_stop("XQONDF", "E-Unexpected step numbers", termination::inp_non_recov_err_id);
}

// The passes of a calculation and the steps before it are counted in 32-bit integers, and every pass
// writes its lines into the LOG: a calculation may make at most most_passes passes over all its
// subintervals (each number of steps plus one, Gragg's last pass or an extra pass, with Newton's
// corrections), refused before anything is set up for them. A run of more could not end in reason.
constexpr std::int64_t most_passes = 1000000;

void refuse_too_many_passes(const OndfArgs& a, bool newton) {
  // A count below 1 is taken as one subinterval, so that the product below is never too small.
  const std::int64_t nsint = std::max<std::int32_t>(a.nsint, 1);
  const bool several = nsint > 1;
  for (std::int32_t k = 1; k <= a.nmstsl; ++k) {
    const std::int64_t n = a.mstsl[static_cast<std::size_t>(k - 1)];
    // At most (2^31 - 1) * 2^31 + 2^31 here: no 64-bit overflow.
    const std::int64_t each = newton ? n * (1 + std::max<std::int64_t>(a.nwtcad, 0)) + std::max(a.nwtext, 0) + 1 : n + 1;
    // Dividing the limit avoids a product that could overflow, and the first test keeps the
    // quotient at 1 or more. With 6 steps each is 7 and 1000000 / 7 is 142857, so 142857
    // subintervals pass and 142858 are refused. The limit applies to each calculation by itself,
    // not to their sum.
    if (each <= most_passes && nsint <= most_passes / each) continue;
    say("\\\\n %% ", std::to_string(n), " steps", several ? " in each of " + std::to_string(nsint) + " subintervals" : "",
        newton ? " with their Newton corrections" : "", " are too many passes:\\\\n  each number of steps, plus one,",
        several ? " times the subintervals," : "", " must be at most ", std::to_string(most_passes), ".");
    stop(cat_text("E-Too many steps: ", std::to_string(n), " steps",
                  several ? " x " + std::to_string(nsint) + " subintervals" : "", " > ", std::to_string(most_passes),
                  " passes"));
  }
}

// Step 5: the settings statements of a simulating run with a Command file.
void settings_statements(OndfArgs& a, ErrorText& errmes) {
  cmpyn("scale equations", a.scaleq, "The equations will be scaled before solving",
        "The equations will not be scaled before solving", errmes);
  if (a.cl.automaticaccuracysetcommandline) {
    say("[Doing automatic accuracy (command line)]");
    a.autacc = true;
  } else {
    cmpyn("automatic accuracy", a.autacc, "Automatic accuracy testing will be done",
          "Automatic accuracy testing will not be done", errmes);
  }
  // autacc must be settled by now: it decides whether the accuracy statements are read at all, and
  // updated_range_test takes its default from it.
  if (a.autacc) accuracy_settings(a, errmes);
  updated_range_test(a, errmes);

  const char letter = method_letter(a, errmes);
  bool newton = false;
  switch (letter) {
    case 'g':
    // A blank letter is treated like a missing statement and gives Gragg's method.
    case ' ':
      a.method = "gragg";
      break;
    case 'e':
      a.method = "euler";
      break;
    case 'm':
      a.method = "midpt";
      break;
    case 'p':
      a.method = "path";
      break;
    case 'n':
      // Newton runs as Euler with corrections, so a.method no longer shows the difference. The
      // local flag newton carries it to the checks and messages below.
      a.method = "euler";
      a.nwmeth = true;
      a.nwtask = false;
      a.usenwt = true;
      newton = true;
      break;
    case 'j':
      a.method = "j";
      break;
    default:
      a.method = "";
      break;
  }
  // This has to be worked out before the branch below renames the method: Johansen's method is
  // carried on as Euler with one step and could not be told from a real Euler run afterwards.
  const bool multistep = a.method == "gragg" || a.method == "midpt" || a.method == "euler" || a.method == "path";
  if (!multistep) {
    a.nmstsl = 1;
    a.mstsl[0] = 1;
    a.method = "euler";
    say("\\\\n (Using Johansen's method.)");
    if (a.autacc) {
      say(" %% Automatic accuracy cannot be used with Johansen's method");
      stop("E-Johansen and auto accuracy inconsistent");
    }
    johansen_subintervals(errmes);
    // The step statements and the -steps and -msc options are not looked at for Johansen's method,
    // and extrap stays false as settings left it.
    return;
  }
  const bool path = a.method == "path";
  std::int32_t steps_number = 0;
  if (path) {
    // path reads no "steps =" statement, so its single count of 1 is set here.
    a.nmstsl = 1;
    a.mstsl[0] = 1;
  } else {
    newton_statements(a, newton, errmes);
    steps_number = steps_statement(a, errmes);
  }
  // This comes after steps_statement because -msc chooses among the counts stored there, while
  // -steps replaces them.
  command_line_steps(a, errmes);
  if (!path) {
    // The test looks at the counts after the command line has had its say: -msc=12 leaves two of
    // them and is refused with automatic accuracy.
    if (a.autacc && a.nmstsl != 3) {
      show_statement(steps_number, 1, errmes);
      say(" %% Three different step numbers are required if \\\\n  you specify step numbers and automatic accuracy.");
      stop("E-Unexpected number of steps specified");
    }
    std::int32_t second = 0;
    // steps_statement has already taken one such statement, so a number other than 0 here means a
    // second one.
    cmgnck("steps =", second, errmes);
    if (second != 0) {
      say("\\\\n %% Only one ", "\"steps = ... ;\"", " statement is allowed in a Command file.");
      stop("E-Two 'STEPS =' statements");
    }
  }
  // Set once the command line can no longer change the counts: a Command file with 2, 4, 6 and
  // -msc=2 ends with one count and does not extrapolate.
  a.extrap = a.nmstsl != 1;
  if (newton)
    say("\\\\n (Method is newton.)");
  else
    say("\\\\n (Method is ", a.method.trimmed(), ".)");
  check_and_confirm_counts(a, newton, steps_number, errmes);
  // The order matters from here on: subintervals reads the final nmstsl, and the limit on passes
  // needs both the counts and nsint.
  subintervals(a, errmes);
  final_count_check(a);
  refuse_too_many_passes(a, newton);
}

// Step 6: the range test of initial values, and the refusal of "BCV file =".
void initial_range_test(OndfArgs& a, ErrorText& errmes) {
  std::string w;
  // Without the statement inrtst keeps the value settings chose, 'y' with automatic accuracy and
  // 'w' without; the message follows the same rule.
  if (!text_value("range test initial values =", 6, w, errmes)) {
    say(a.autacc ? "(Will range test initial values.)" : "(Range test of initial values will produce warnings.)");
  } else if (w == "yes") {
    a.inrtst = 'y';
    say("(Will range test initial values.)");
  } else if (w == "no") {
    a.inrtst = 'n';
    say("(Will not range test initial values.)");
  } else if (w == "warn") {
    a.inrtst = 'w';
    say("(Range test of initial values will produce warnings.)");
  } else {
    say(" %% Unexpected ", "\"range test initial values =\"", " value.\\\\n    Expect 'yes' or 'no' or 'warn.");
    stop("E-Unexpected range test initial values");
  }
  std::string bcv;
  // The word itself is of no interest: the presence of the statement is enough to stop the run.
  if (text_value("BCV file =", 4, bcv, errmes)) {
    say("%% BCV files are no longer produced so ", "\"BCV file =\"",
        "\\\\n    statements are no lonber allowed on a Command file.\\\\n     Please delete that statement.");
    stop("E-BCV files no longer produced");
  }
}

}  // namespace

namespace xqondf_parts {

void settings(OndfArgs& a, bool iscmdf, ErrorText& errmes) {
  // Phase 4: the defaults of the settings.
  a.nmstsl = 1;
  // These defaults must be in place before the statements are read, since the readers change a
  // field only when a value is given and otherwise report or keep what stands here.
  a.extrap = false;
  a.method = "";
  a.autacc = false;
  a.accfig = 4;
  a.accpc = 80.0F;
  a.acctst = 'd';
  a.minsil = 1.0E-6F;
  a.minsfl = 's';
  a.udrtst = 'b';
  a.inrtst = 'y';
  a.scaleq = false;
  // Phase 5.
  if (a.pgdsim && iscmdf)
    settings_statements(a, errmes);
  else
    a.inrtst = 'w';
  // autacc is known only after the statements have been read. This must also come before
  // initial_range_test, whose statement may still replace the 'w'.
  if (!a.autacc) a.inrtst = 'w';
  // Phase 6.
  initial_range_test(a, errmes);
}

void check_complementarity(const OndfArgs& a) {
  if (!a.cpskac || !a.pgdsim) return;
  // Newton and Johansen runs carry the method name "euler" too and so pass the method test. nsint
  // has already been put to 1 in step 8 of xqondf for a run that neither extrapolates nor uses
  // path.
  if (a.nmstsl == 1 && a.nsint == 1 && a.method == "euler" && !a.autacc) return;
  say("\\\\n ", "\"complementarity do_acc_run = no ;\"",
      " is only allowed\\\\n  if are doing single multi-step Euler solve over one\\\\n  subinterval without automatic "
      "accuracy. Since this\\\\n  not the case here, will not continue.");
  // A local text is used, so the caller's errmes is not touched by the manual reference.
  ErrorText e;
  base_hooks::manreftt("kqd3.16.5.6", "[See section 16.5.6 of KQD-3.]", e);
  stop("E-Problem setting up not to do accurate run");
}

}  // namespace xqondf_parts

void xqondf(std::string_view /*caller*/, OndfArgs& a, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQONDF");
  std::int32_t value = 0;
  kqbnf1("mmrli", value, errmes);
  xqpf1::mmi = value;
  kqbnf1("mmrlr", value, errmes);
  xqpf1::mmr = value;
  kqbnf1("mmrdr", a.mmrdr, errmes);
  bool iscmdf = false;
  kqcmdf(iscmdf, errmes);

  // files lives for this one call and links the phases: the suffixes, the Command-file root and
  // the stem of the work files are handed on through it, which fixes the order of the calls below.
  NewFiles files;
  new_files::units_and_suffixes(files, errmes);                        // 1
  // Tested before the names and settings are worked out, so a run that has equations but no
  // Command file stops early.
  if (a.pgdoeq && !iscmdf) {                                           // 2
    kq_output::kq_to_out('t', 0, " %% You must use a Command file when there\\\\n     are Equations in the MRV file.");
    xqondf_parts::stop("E-Must use Command file");
  }
  if (iscmdf) new_files::command_file_root(files, errmes);             // 3
  new_files::name_defaults(a, errmes);                                 // 4 (file names)
  // The settings come before the calls that make the result files, so a refused statement stops
  // the run ahead of them. They also fix extrap, method and nsint for the steps further down.
  xqondf_parts::settings(a, iscmdf, errmes);                           // 4 to 6
  new_files::equations_file(a, files, iscmdf, errmes);                 // 7.1
  new_files::solution_file(a, files, iscmdf, errmes);                  // 7.2
  new_files::coefficient_files(a, files, iscmdf, errmes);              // 7.3
  new_files::copied_records(a, files, iscmdf, errmes);                 // 7.4
  new_files::extrapolation_accuracy_file(a, files, iscmdf, errmes);    // 7.5
  kqsefo(false, errmes);  // no echo of the work files' names
  work_files::simulation_work_files(a, files, errmes);                 // 7.6
  // The echo is switched on again just for the display file and off for the next group. Each false
  // needs its true, or the names asked for later would not be echoed.
  kqsefo(true, errmes);
  new_files::display_file(a, files, iscmdf, errmes);                   // 7.7
  kqsefo(false, errmes);
  work_files::rdt_and_assertion_files(a, files, iscmdf, errmes);       // 7.8, 7.9
  work_files::data_and_equations_work_files(a, files, iscmdf, errmes); // 7.10 to 7.12
  kqsefo(true, errmes);
  // Several subintervals have a use only with extrapolation or with path; otherwise a value left
  // in nsint by the caller is put back to 1. Step 11 relies on this.
  if (!a.extrap && a.method != "path") a.nsint = 1;                    // 8
  if (a.usoebc && a.wrsvi) {                                           // 9
    kq_output::kq_to_out('t', 0, "\\\\n %% Writing SVI file is not allowed when using existing Equations/BCV files.");
    xqondf_parts::stop("E-WRSVI,USOEBC incompatible");
  }
  work_files::subtotal_and_log_files(a, files, errmes);                // 10
  // This must follow step 8, because it compares nsint with 1.
  xqondf_parts::check_complementarity(a);                              // 11
  work_files::memory_files(a, files, iscmdf, errmes);                  // 12
}
