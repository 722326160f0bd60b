// Argument lists of sets and elements, argument positions and subset chains.
#include "cmf/cmargs.hpp"

#include <cstdlib>
#include <string>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqmachine.hpp"

namespace {

// The parse state of clas: one list at a time in the whole program (0 before any list).
std::int32_t clas_state = 0;

// Callers return straight after this call, so none of them relies on error_stop not coming back.
void stop_with(std::string_view caller, std::string_view text, std::int32_t kind, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(caller, errmes.view(), kind);
}

bool begins_with_letter(std::string_view w) {
  if (w.empty()) return false;
  const char c = w.front();
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The first set of stnam(1..numst) named word (case and trailing blanks ignored), 0 when none.
std::int32_t find_set(std::string_view word, std::int32_t numst, TextArrayView stnam, ErrorText& errmes) {
  // A word longer than the name width cannot equal any of the names, so it is ruled out before the
  // comparisons.
  if (word.size() > stnam.len) return 0;
  for (std::int32_t s = 1; s <= numst; ++s) {
    bool same = false;
    icceq2(word, stnam(s), same, errmes);
    if (same) return s;
  }
  return 0;
}

}  // namespace

void report_under_word(std::string_view line, std::int32_t wordpos, std::int32_t width, std::string_view message,
                       ErrorText& errmes) {
  tstlei(wordpos, width, "E 1 410", errmes);
  std::int32_t tab = 9;
  kqbnf1("tab", tab, errmes);
  std::string marker;
  // Fills the wordpos - 1 columns before the marker: for wordpos 4, three characters and then "?"
  // in column 4. Columns past the end of line get a blank, and the size test must come first so
  // that line is not indexed out of range.
  for (std::int32_t k = 1; k < wordpos; ++k) {
    const bool is_tab = static_cast<std::size_t>(k) <= line.size() && line[static_cast<std::size_t>(k - 1)] == tab;
    marker.push_back(is_tab ? static_cast<char>(tab) : ' ');
  }
  marker.push_back('?');
  kq_output::kq_to_out('t', 0, trim_right(line));
  kq_output::kq_to_out('t', 0, trim_right(marker));
  kq_output::kq_to_out('t', 0, trim_right(message));
}

// A state machine whose state outlives the call: 1 wants "(", 2 an argument, 3 "," or ")", 4 ":"
// and 5 the qualifying set. A syntax error ends the call at once, while a bad name or a surplus
// argument is reported and parsing goes on, so one call can report several problems.
void clas(std::string_view action, std::string_view line, std::int32_t, std::int32_t numst, TextArrayView stnam,
          bool argeok, std::int32_t mmarg, std::int32_t& narg, I4Out arg, ArgElements arge, bool& syntok, bool& argok,
          bool& fndend, std::int32_t& endpos, bool cfchk, ErrorText& errmes) {
  kq_callinfo::Frame frame("CLAS");
  const char act = action.empty() ? ' ' : action.front();
  if (action.size() != 1 || (act != 'c' && act != 's' && act != 'w')) {
    stop_with("CLAS", "E-Unexpected ACTION", termination::prog_err_id, errmes);
    return;
  }
  // A "c" call skips this reset, so the caller must hand back the same narg, arg, arge, syntok and
  // argok it got from the previous piece. endpos is not reset either; it has a meaning only once
  // fndend is true.
  if (act != 'c') {
    clas_state = 1;
    narg = 0;
    syntok = true;
    argok = true;
    fndend = false;
    for (std::int64_t k = 1; k <= arge.size(); ++k) arge(k).clear();
  }
  // With cfchk the colon separates words too, so "usa":COM arrives as three words, one for each of
  // states 2, 4 and 5.
  const std::string_view separators = cfchk ? "(),:" : "(),";
  // A problem at the word that starts at wpos; the message is held in 80 characters.
  auto report = [&](std::int32_t wpos, std::string_view message) {
    report_under_word(line, wpos, 512, FixedText<80>(message).view(), errmes);
  };
  // narg has already been raised when this runs, so it can exceed mmarg on return; the surplus
  // arguments are counted but not stored.
  auto too_many = [&](std::int32_t wpos) {
    argok = false;
    report(wpos, cat_text("Too many arguments. At most ", decimal_text(mmarg), " are allowed."));
  };
  std::int32_t pos = 1;
  // Stays 1 when the piece holds no word, which puts the closing message of a "w" call under the
  // first column.
  std::int32_t last_start = 1;  // the last word read in this call
  for (;;) {
    bool found = false;
    std::int32_t ts = 0;
    std::int32_t te = 0;
    kqgnw2(line, pos, true, separators, found, ts, te, errmes);
    if (!found) break;
    pos = te + 1;
    last_start = ts;
    const std::string_view word = line.substr(static_cast<std::size_t>(ts - 1), static_cast<std::size_t>(te - ts + 1));
    // Clears syntok only, so a caller has to test syntok as well as argok, as cmgas does. clas is
    // void, which lets the branches below report and leave in one return statement.
    auto syntax = [&](std::string_view message) {
      syntok = false;
      report(ts, message);
    };
    switch (clas_state) {
      case 1:
        if (word != "(") return syntax("Expecting '('.");
        clas_state = 2;
        break;
      case 2:
        if (word.front() == '"') {
          // The least valid form is one character between two quotes, so a lone quote and an empty
          // pair are both refused here.
          if (word.size() < 3 || word.back() != '"') {
            argok = false;
            return syntax("Element name must begin and end with \" and contain no spaces.");
          }
          // Counted before the checks, so a rejected argument still takes up its number and later
          // arguments keep their true positions.
          ++narg;
          const std::string_view name = word.substr(1, word.size() - 2);
          if (!argeok) {
            argok = false;
            report(ts, "Element names not allowed here");
          } else if (name.size() > 12) {
            argok = false;
            report(ts, "Element names are restricted to 12 characters.");
          } else if (narg > mmarg) {
            too_many(ts);
          } else {
            arg(narg) = 0;
            arge(narg) = name;
          }
          // The state moves on even after a rejected name, so that the rest of the list is still
          // checked.
          clas_state = cfchk ? 4 : 3;
        } else if (begins_with_letter(word)) {
          ++narg;
          const std::int32_t s = find_set(word, numst, stnam, errmes);
          if (s == 0) {
            argok = false;
            report(ts, cat_text("Unknown set name '", word, "'."));
          } else if (narg > mmarg) {
            too_many(ts);
          } else {
            arg(narg) = s;
            arge(narg).clear();
          }
          clas_state = 3;
        } else {
          return syntax("Expecting a set name");
        }
        break;
      case 3:
        if (word == ",") {
          clas_state = 2;
        } else if (word == ")") {
          // Words after ")" are not looked at, and the state stays 3, so the next list has to
          // begin with "s" or "w".
          fndend = true;
          endpos = ts;
          return;
        } else {
          return syntax("Expected ',' or ')'.");
        }
        break;
      case 4:
        if (word != ":") return syntax("Expected ':' and setname.");
        clas_state = 5;
        break;
      case 5: {
        if (!begins_with_letter(word)) return syntax("Expecting a set name");
        const std::int32_t s = find_set(word, numst, stnam, errmes);
        if (s == 0) {
          argok = false;
          report(ts, cat_text("Unknown set name '", word, "'."));
        } else if (narg > mmarg) {
          too_many(ts);
        } else {
          // Replaces the 0 stored in state 2 without raising narg, as both words form one
          // argument: "usa":COM with COM as set 3 leaves -3 in arg and usa in arge.
          arg(narg) = -s;
        }
        clas_state = 3;
        break;
      }
      // Reached when "c" brings a word before any list was started, the state then being 0.
      default:
        stop_with("CLAS", "E-Unexpected state", termination::prog_err_id, errmes);
        return;
    }
  }
  // For "s" and "c", running out of words is normal: fndend stays false and the saved state lets
  // the next "c" call resume.
  if (act != 'w') return;
  // The whole list was given and it has not ended.
  syntok = false;
  const std::string_view expect_argument = argeok ? "Expecting set/element followed by ')' to end arguments"
                                                  : "Expecting set followed by ')' to end arguments";
  switch (clas_state) {
    case 1:
      report(last_start, "Expecting '('.");
      break;
    case 3:
      report(last_start, "Expecting ')' to end arguments");
      break;
    case 4:
      report(last_start, "Expected ':' and setname.");
      break;
    // States 2 and 5 end here, as when the text stops after "(", "," or ":".
    default:
      report(last_start, expect_argument);
      break;
  }
}

void cmgas(std::int32_t cmdnum, std::int32_t beginp, std::int32_t& nextp, std::int32_t mmnst, std::int32_t numst,
           TextArrayView stnam, bool argeok, std::int32_t mmarg, std::int32_t& narg, I4Out arg, ArgElements arge,
           std::int32_t mmcmch, CmChars cmch, std::int32_t mmcm, CmStarts cmst, CmEnds cmen, ErrorText& errmes) {
  kq_callinfo::Frame frame("CMGAS");
  FixedText<80> word;
  cmgnwc(text_out(word), cmdnum, beginp, nextp, 0, mmcmch, cmch, mmcm, cmst, cmen, errmes);
  // Text before "(" in the same word is dropped, so a word such as abc(REG, hands (REG, to clas.
  const std::size_t open = word.view().find('(');
  if (open == std::string_view::npos) {
    stop_with("CMGAS", "E-no (", termination::prog_err_id, errmes);
    return;
  }
  bool syntok = true;
  bool argok = true;
  bool fndend = false;
  std::int32_t endpos = 0;
  // clas only reports problems, so this turns either flag into a stop of the run; it must follow
  // every clas call, before fndend is trusted.
  auto check = [&] {
    if (syntok && argok) return true;
    stop_with("CMGAS", "E-Error reading set arguments", termination::user_err_id, errmes);
    return false;
  };
  // cfchk is false here, so a qualified element is not accepted and no negative entry is put in
  // arg.
  clas("s", word.view().substr(open), mmnst, numst, stnam, argeok, mmarg, narg, arg, arge, syntok, argok, fndend,
       endpos, false, errmes);
  if (!check()) return;
  while (!fndend) {
    // The start position is passed by value, so nextp can serve both as the place to read from and
    // as the result. A list written (REG, COM) takes one "s" call and then one "c" call.
    cmgnwc(text_out(word), cmdnum, nextp, nextp, 0, mmcmch, cmch, mmcm, cmst, cmen, errmes);
    clas("c", word.view(), mmnst, numst, stnam, argeok, mmarg, narg, arg, arge, syntok, argok, fndend, endpos, false,
         errmes);
    if (!check()) return;
  }
}

// With sizes 3 and 4 and arguments 2 and 3, "f" gives 2 + 3 * (3 - 1) = 8, and "l" gives (2 - 1) *
// 4 + 3 = 7. Without arguments the position is 1. The size of the slowest index is not used: the
// last for "f", the first for "l".
std::int64_t kqparg(char fastin, std::int32_t mmarg, std::int32_t narg, I4View argsz, I4View args,
                    ErrorText& errmes) {
  if (mmarg < narg) {
    stop_with("KQPARG", "E-MMARG is not large enough", termination::prog_err_id, errmes);
    return 0;
  }
  if (fastin != 'f' && fastin != 'l') {
    stop_with("KQPARG", "E-Unexpected FASTIN", termination::prog_err_id, errmes);
    return 0;
  }
  const std::int32_t most = fastin == 'f' ? 10 : 7;
  if (narg < 0 || narg > most) {
    stop_with("KQPARG", "E-Not implemented", termination::prog_err_id, errmes);
    return 0;
  }
  if (narg == 0) return 1;
  if (fastin == 'f') {
    std::int64_t pos = args(1);
    std::int64_t mult = 1;
    for (std::int32_t k = 2; k <= narg; ++k) {
      mult *= argsz(k - 1);
      pos += mult * (static_cast<std::int64_t>(args(k)) - 1);
    }
    return pos;
  }
  // Works from zero while folding in each index, then adds the 1 back on return.
  std::int64_t pos = static_cast<std::int64_t>(args(1)) - 1;
  for (std::int32_t k = 2; k <= narg; ++k) pos = pos * argsz(k) + args(k) - 1;
  return pos + 1;
}

void clcma1(std::int32_t indval, std::int32_t indno, std::int32_t, std::int32_t, I4View ssmpst, TextArrayView sttp,
            std::int32_t, std::int32_t numss, I4View ssios, std::int32_t, std::int32_t narg, I4View arg, I4View xarg,
            std::int32_t, std::int32_t nssmp, I4View ssmp, I4View smapsk, std::int32_t, std::int32_t nsmap,
            I4View ssmaps, std::int32_t& xelt, ErrorText& errmes) {
  kq_callinfo::Frame frame("CLCMA1");
  if (indno > narg) {
    xelt = 1;
    return;
  }
  if (arg(indno) < 0) {
    xelt = xarg(indno);
    return;
  }
  // The chain runs up to the entry before the next argument's, or to nsmap for the last argument.
  // With smapsk 0, 2 and nsmap 3, argument 1 uses entries 1 to 2 and argument 2 entry 3.
  const std::int32_t first = smapsk(indno) + 1;
  const std::int32_t last = indno < narg ? smapsk(indno + 1) : nsmap;
  // A length of zero is valid and leaves xelt at indval; a negative one means the starts in smapsk
  // are out of order.
  if (last - first + 1 < 0) {
    stop_with("CLCMA1", "E-Bad LEVEL", termination::prog_err_id, errmes);
    return;
  }
  const bool intertemporal = sttp(arg(indno)).front() == 'i';
  xelt = indval;
  for (std::int32_t c = first; c <= last; ++c) {
    const std::int32_t ss = ssmaps(c);
    if (ss < 1 || ss > numss) {
      stop_with("CLCMA1", intertemporal ? "E-Bad SSIOS POS" : "E-Bad POS1", termination::prog_err_id, errmes);
      return;
    }
    if (intertemporal) {
      // Intertemporal sets need no map, as each step just shifts the position: 2 with an offset of
      // 3 becomes 5.
      xelt += ssios(ss);
      continue;
    }
    // The map of relation ss begins at ssmpst(ss), so element 3 of a map starting at 11 is read
    // from ssmp(13). That value is the position in the next set up and feeds the next step, so the
    // order of the chain matters. The bound tested is that of the whole ssmp.
    const std::int64_t at = static_cast<std::int64_t>(ssmpst(ss)) + xelt - 1;
    if (at < 1 || at > nssmp) {
      stop_with("CLCMA1", "E-Bad SSMP POS", termination::prog_err_id, errmes);
      return;
    }
    xelt = ssmp(at);
  }
}

void clas_reset_for_tests() { clas_state = 0; }
