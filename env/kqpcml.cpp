// Command line: building the line text and splitting the argument words into keys, file names
// and further words.
#include "env/kqpcml.hpp"

#include <optional>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/platform/platform.hpp"
#include "base/output/kq_output.hpp"
#include "base/core/process.hpp"
#include "base/output/termination.hpp"
#include "env/env_text.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"

namespace {

// Turns the process arguments into the run's command-line settings and derives file names by
// changing a suffix. kqpcml reads the arguments twice: kqcml joins them into one line that is kept
// as text, and argument_words gives the separate words from which the keys are taken. Results go
// into the shared kqbas1_variables; a mistake in the words goes through refuse, after which the
// callers return at once. The limit below cuts an argument in the joined line, but in the word
// list a longer one is refused.
constexpr std::size_t word_limit = 512;  // characters kept of one argument
constexpr char dq = '"';

// A prefix test, so a word such as "--trace=3" counts too; a shorter word simply compares unequal.
bool is_trace_word(std::string_view a) { return a.substr(0, 7) == "--trace"; }

std::string lower_copy(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char keeps characters above 127 from reaching the map as negative values
  // where char is signed.
  for (auto& c : out) c = static_cast<char>(m_str::lower_map(static_cast<unsigned char>(c)));
  return out;
}

std::string quoted(std::string_view s) { return env_text::cat("\"", s, "\""); }

// A user error of the command line: the message in mode "t", then the stop.
void refuse(std::string_view message, std::string_view text, ErrorText& errmes) {
  kq_output::kq_to_out_1('t', 0, message);
  // errmes is set before the stop is called, because kqpcml tests it after refuse_unrepresentable
  // and expand_log_name to decide whether to go on.
  errmes = text;
  termination::error_stop("KQPCML", errmes.view(), termination::user_err_id);
}

// The words of the command line: the arguments as received, without trailing blanks (an empty
// argument stands for one blank, as on the line), without the "--trace" words.
std::vector<std::string> argument_words() {
  std::vector<std::string> words;
  for (const auto& a : process::arguments()) {
    // Trace words are dropped before the keys are paired with their names, so "-log --trace
    // run.log" still gives run.log as the LOG name.
    if (is_trace_word(a)) continue;
    std::string w(trim_right(a));
    // The blank keeps the argument's place: an empty argument after "-log" is taken as the file
    // name instead of the word that follows it.
    if (w.empty()) w.assign(1, ' ');
    words.push_back(std::move(w));
  }
  return words;
}

// Words that the line form cannot carry are refused before anything is taken from them: a double
// quote would change where the word ends, and a longer word would be cut into another name.
void refuse_unrepresentable(const std::vector<std::string>& words, ErrorText& errmes) {
  for (const auto& w : words) {
    if (w.find(dq) != std::string::npos) {
      refuse(env_text::cat("\\\\n %% Processing command line. The word ", w,
                           " holds a double quote, which a command-line word may not contain."),
             "E-Double quote in a command-line word", errmes);
      return;
    }
    // The size is that of the word without trailing blanks: 512 characters pass, 513 are refused.
    if (w.size() > word_limit) {
      refuse(env_text::cat("\\\\n %% Processing command line. A word of ", std::to_string(w.size()),
                           " characters is longer than the 512 allowed."),
             "E-Command-line word longer than 512 characters", errmes);
      return;
    }
  }
}

// The LOG name after the expansions "%sti", "#sti", "%cmf" and "#cmf".
void expand_log_name(std::string_view given, bool sti_seen, bool cmf_seen, ErrorText& errmes) {
  using namespace kqbas1_variables;
  // Only the first four characters choose the expansion, in either case of letters; a name shorter
  // than that cannot match and stays as given.
  const std::string head = lower_copy(given.substr(0, 4));
  const bool sti = head == "%sti" || head == "#sti";
  const bool cmf = head == "%cmf" || head == "#cmf";
  if (!sti && !cmf) return;
  // The flags tell what stood to the left of this key, so "-sti a.sti -log %sti" works and "-log
  // %sti -sti a.sti" is refused.
  if ((sti && !sti_seen) || (cmf && !cmf_seen)) {
    const std::string key = sti ? "-sti" : "-cmf";
    refuse(env_text::cat("\\\\n %% ", quoted(env_text::cat("-log ", given)), " can only appear after ", quoted(key),
                         " part of the command line."),
           env_text::cat("E-Need ", quoted(key), " first"), errmes);
    return;
  }
  // With "%" the suffix is ".log" and the rest of the name is ignored; with "#" the rest of the
  // name is the suffix. After "-sti run1.sti", "%sti" gives run1.log and "#sti_a.log" gives
  // run1_a.log.
  const std::string suffix(head[0] == '%' ? std::string_view(".log") : given.substr(4));
  kqcfe(sti ? stifil.trimmed() : cmdfil.trimmed(), suffix, std::span<char>(logfil.data(), logfil.size()), errmes);
}

}  // namespace

void kqfplc(std::string_view chstr, char desch, bool& found, std::int32_t& pos, ErrorText&) {
  kq_callinfo::Frame frame("KQFPLC");
  const std::size_t p = chstr.rfind(desch);
  found = p != std::string_view::npos;
  // Positions count from 1, so 0 is free to mean not found: the last "." of "a.b.c" is at 4.
  pos = found ? static_cast<std::int32_t>(p + 1) : 0;
}

void kqcfe(std::string_view origfn, std::string_view newsuf, std::span<char> newfn, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQCFE");
  bool found = false;
  std::int32_t d = 0;
  kqfplc(origfn, '.', found, d, errmes);
  std::string result;
  if (found) {
    result = std::string(origfn.substr(0, static_cast<std::size_t>(d - 1)));
  } else {
    result = std::string(trim_right(origfn));
    // Here d is the place where a dot would stand, so in both branches d - 1 is the length of the
    // stem: 4 for "run1" as for "run1.sti".
    d = static_cast<std::int32_t>(result.size()) + 1;
  }
  result.append(newsuf);
  env_text::assign(newfn, result);
  // The needed length is the stem plus the suffix without its trailing blanks: "run1" with ".log"
  // needs 8 characters. A shorter newfn has already been filled when the stop is called.
  if (newfn.size() < static_cast<std::size_t>(d - 1) + len_trim(newsuf)) {
    errmes = "E-NEWFN not long enough";
    termination::error_stop("KQCFE", errmes.view(), termination::prog_err_id);
  }
}

void kqcml(std::span<char> cmdlin, ErrorText&) {
  // The line starts with one blank and each word brings another, so the first word begins at the
  // third character.
  std::string line(1, ' ');
  for (const auto& a : process::arguments()) {
    if (is_trace_word(std::string_view(a).substr(0, std::min(a.size(), word_limit)))) continue;
    std::string w(trim_right(std::string_view(a).substr(0, std::min(a.size(), word_limit))));
    if (w.empty()) w.assign(1, ' ');
    line.push_back(' ');
    // An empty argument has become one blank by now, so it appears in the line as a quoted blank.
    line.append(w.find(' ') != std::string::npos ? quoted(w) : w);
  }
  env_text::assign(cmdlin, line);
}

// Works in order: clear the key results, keep the line text, check every word, split the words
// from left to right, then settle the LOG and silent flags. The limits on in=, out= and further
// words must be set before the call, and their counters are not cleared here but go on from their
// values at entry.
void kqpcml(std::string_view prname, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQPCML");
  using namespace kqbas1_variables;
  logcml = sticml = loncml = cmfcml = false;
  logfil.clear();
  stifil.clear();
  cmdfil.clear();
  bool silent = false;

  FixedText<1024> line;
  kqcml(std::span<char>(line.data(), line.size()), errmes);
  // The line is kept before the words are checked. Its cut at 1024 characters does not affect the
  // keys, which come from the word list.
  kqcommandline = line.view();

  const std::vector<std::string> words = argument_words();
  refuse_unrepresentable(words, errmes);
  if (is_error(errmes)) return;
  // No result of the run may replace the program itself.
  if (const std::optional<std::string> program = platform::program_path()) fio::protect_input(*program);

  // The smaller of what the program allows and what the array holds, so the index used for a
  // further word stays inside the array.
  const std::int32_t max_other = std::min<std::int32_t>(pgmaxotherwordscommandline, dimpgotherwordscommandline);
  for (std::size_t k = 0; k < words.size(); ++k) {
    const std::string& word = words[k];
    const std::string low = lower_copy(word);
    // The key stays empty for a word without a leading "-" and for "-" alone; such words, and
    // unknown keys, end up among the further words.
    std::string key = low.size() > 1 && low[0] == '-' ? low.substr(1) : std::string();
    // "-los" is "-lon" plus a silent terminal. Because the key is renamed here, "-los a -lon b" is
    // refused as a repeated "-lon".
    if (key == "los") {
      key = "lon";
      silent = true;
    }
    const bool in_word = key.rfind("in=", 0) == 0;
    const bool out_word = key.rfind("out=", 0) == 0;
    const bool file_key = key == "log" || key == "lon" || key == "sti" || key == "cmf";

    if (in_word || out_word) {
      // key lacks the leading "-", so its index is one less than in low, and one more step passes
      // the "=". For "-in=Data.har" the "=" is at 2 in key, and position 4 of low starts
      // "data.har"; the value is therefore in lower case.
      const std::string value = low.substr(key.find('=') + 2);
      std::int32_t& count = in_word ? pgnuminfiles : pgnumoutfiles;
      const std::int32_t limit = in_word ? std::min(pgmaxallowedinfiles, dimpginfiles)
                                         : std::min(pgmaxallowedoutfiles, dimpgoutfiles);
      // count refers to the shared counter, which is raised before the test; a refused word leaves
      // it one above the limit, with nothing stored.
      ++count;
      if (count > limit) {
        const std::string_view io = in_word ? "in" : "out";
        const std::string text = limit == 0
                                     ? env_text::cat("E-No -", io, "=<filename> allowed on the Command line here")
                                     : env_text::cat("E-Too many -", io, "=<filename> on the Command line");
        refuse(env_text::cat(" %% Found ", word, " on the Command line"), text, errmes);
        return;
      }
      if (in_word)
        pginfiles[count - 1] = value;
      else
        pgoutfiles[count - 1] = value;
      continue;
    }

    if (file_key) {
      if (k + 1 >= words.size()) {
        refuse(env_text::cat("\\\\n %% Expected a file name to follow '", word, "' on the command line."),
               "E-File name missing on command line", errmes);
        return;
      }
      // The next word is taken as the name whatever it looks like, and the increment keeps the
      // loop from reading it again as a key.
      const std::string& name = words[++k];
      const std::string twice = env_text::cat("\\\\n %% ", quoted(env_text::cat("-", key)), " appears twice on the command line.");
      if (key == "sti" || key == "cmf") {
        const bool is_sti = key == "sti";
        if (is_sti ? sticml : cmfcml) {
          refuse(twice, "E-Repeated key on command line", errmes);
          return;
        }
        if (is_sti ? cmfcml : sticml) {
          refuse(env_text::cat("\\\\n %% Both ", quoted("-sti"), " and ", quoted("-cmf"), " appear on the command line."),
                 "E-sti and cmf both on command line", errmes);
          return;
        }
        if (!is_sti) {
          const std::string_view p = trim_right(prname);
          // The comparison is exact and in upper case, on the name as the caller passed it.
          if (p != "PALUNO" && p != "ROVEK" && p != "XQPROG") {
            refuse(env_text::cat("\\\\n %% ", quoted("-cmf"), " cannot appear on the command line with this program."),
                   env_text::cat("E-", quoted("-cmf"), " not allowed here on command line"), errmes);
            return;
          }
        }
        (is_sti ? sticml : cmfcml) = true;
        kqsrec(false, errmes);
        (is_sti ? stifil : cmdfil) = name;
        // No result of the run (a LOG named on the command line, say) may replace its input.
        fio::protect_input(name);
        continue;
      }
      // log or lon
      const bool is_log = key == "log";
      if (is_log ? logcml : loncml) {
        refuse(twice, "E-Repeated key on command line", errmes);
        return;
      }
      if (is_log ? loncml : logcml) {
        refuse(env_text::cat("\\\\n %% Both ", quoted("-log"), " and ", quoted("-lon"), " appear on the command line."),
               "E-log and lon both on command line", errmes);
        return;
      }
      (is_log ? logcml : loncml) = true;
      // The name is stored as given first; expand_log_name replaces it only when it begins with
      // one of the expansions.
      logfil = name;
      expand_log_name(name, sticml, cmfcml, errmes);
      if (is_error(errmes)) return;
      continue;
    }

    // A further word, as received.
    ++pgnumotherwordscommandline;
    if (pgnumotherwordscommandline > max_other) {
      // The message depends on the program's own allowance, not on the smaller max_other used in
      // the test.
      if (pgmaxotherwordscommandline == 0)
        refuse(env_text::cat(" %% Found unexpected word ", word, " on the Command line."),
               "E-No extra words allowed on the Command line", errmes);
      else
        refuse(env_text::cat(" %% Found ", word, " on the Command line"), "E-Too many extra words on the Command line", errmes);
      return;
    }
    pgotherwordscommandline[pgnumotherwordscommandline - 1] = word;
    lenpgotherwordscmdline[pgnumotherwordscommandline - 1] = static_cast<std::int32_t>(word.size());
  }

  char logch = 'n';
  std::int32_t logun = 0;
  // kqlog leaves logun alone when there is no LOG, hence the starting values above.
  kqlog(logch, logun, errmes);
  if (silent) {
    // A silent run needs the state "b", terminal and LOG together; it then becomes "l" on the same
    // unit, so that output goes on in the LOG only.
    if (logch != 'b') {
      errmes = "E-Unexpected TLOGCH";
      termination::error_stop("KQPCML", errmes.view(), termination::prog_err_id);
      return;
    }
    kqslog(true, logun, "l", errmes);
  }
  // Called for both values, since kqsil accepts only "s" or "n" and would stop on the "?" left by
  // the reset.
  kqssil(silent, errmes);
}
