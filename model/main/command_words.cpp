// The extra words of the command line: developer and batch switches, Command-file parameters, the
// master's servant count and the word that makes the run a servant.
#include "model/main/xqprog.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "base/core/farray.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_run_lock.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/xqrwcmf.hpp"
#include "model/main/main_standins.hpp"

namespace xqprog {
namespace {

// Does not return, so callers go on without an else and may rely on the tested condition
// afterwards. The default kind marks a user error; a caller passes prog_err_id for a state the
// input cannot cause.
[[noreturn]] void stop(std::string_view text, std::int32_t kind = termination::user_err_id) {
  kqmain1::errmes = text;
  termination::final_error_stop(progname, kqmain1::errmes.view(), kind);
}

void say(std::string_view line) { kq_output::kq_to_out_1('t', 0, line); }

std::string lower(std::string_view s) {
  std::string r(s);
  // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
  // for characters beyond ASCII.
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// A word without a leading dash comes back with isoption false and is counted as a plain word
// later. For "-SI=4" the record has key "si", value "4", isint true and intval 4.
WordRecord parse(std::string_view word) {
  WordRecord w;
  if (word.empty() || word[0] != '-') return w;
  w.isoption = true;
  // The split is at the first "=", so a value may itself contain one: "-p1=a=b" gives key "p1" and
  // value "a=b".
  const std::size_t eq = word.find('=');
  if (eq == std::string_view::npos) {
    w.key = word.substr(1);
    return w;
  }
  w.hasvalue = true;
  // The dash is at index 0, so the key has eq - 1 characters: in "-SI=4" eq is 3 and the key is
  // the 2 characters from index 1. Only the key is put in lower case; the value keeps its case, as
  // names and parameters need.
  FixedText<512> key(word.substr(1, eq - 1));
  jqtrcs(std::span<char>(key.data(), key.size()), "lower", kqmain1::errmes);
  w.key = key;
  w.value = word.substr(eq + 1);
  // A value that is not a number is normal for many words, so the conversion reports into a local
  // and leaves the main error text alone. Such a value is marked by isint false and intval -1.
  ErrorText e;
  kqctip(w.value.view(), w.isint, w.intval, e);
  if (!w.isint) w.intval = -1;
  return w;
}

// Tests only what parse found; a word with a limited range, such as -deb, checks that range itself
// afterwards.
void need_int(const WordRecord& w, std::string_view key) {
  if (!w.isint) stop(cat_text("E-", key, " string not a positive integer"));
}

// The later-effect words and the value words, in the order they are tested.
void interpret(const WordRecord& w, std::string_view word) {
  const std::string_view key = w.key.trimmed();
  const std::string_view value = w.value.trimmed();
  const std::size_t L = key.size();
  // Exactly two characters are required, so "-p1=10.5" is a parameter while "-p10=5" runs on
  // through the chain to the unexpected-option stop.
  if (L == 2 && key[0] == 'p' && std::isdigit(static_cast<unsigned char>(key[1]))) {
    // An empty value covers both "-p1" and "-p1=", and both end the run.
    if (value.empty()) {
      say("%% Expecting \"=\" when using command-line parameters, for example -p1=10.5.");
      stop("E-Expecting \"=\" when using command-line parameters");
    }
    const int d = key[1] - '0';
    // isdigit has already limited d to 0 to 9, which is why a failure here counts as a program
    // error and not as a user error.
    if (d < 0 || d > 9) stop("E-Expect TMPI3 between 0 and 9", termination::prog_err_id);
    xqbas1::cmfparam[static_cast<std::size_t>(d)] = w.value;
    xqbas1::cmfparamset[static_cast<std::size_t>(d)] = true;
    // The length comes from the whole word less the 4 characters of "-p1=": "-p1=10.5" has 8
    // characters, so the length is 4.
    xqbas1::lencmfparam[static_cast<std::size_t>(d)] = static_cast<std::int32_t>(word.size()) - 4;
    return;
  }
  // Shared by the four minimum-face words, so that flag, number and message stay in step; the
  // number is w.intval, which is -1 when the value is no integer.
  auto set_face = [&](bool& set, std::int32_t& n, std::string_view name) {
    set = true;
    n = w.intval;
    say(cat_text(" [Set ", name, "=", std::to_string(n), " on command line]"));
  };
  if (key == "newcmf") {
    xqbas1::newcmfsetcommandline = true;
    xqbas1::newcmfnamecommandline = w.value;
  } else if (key == "si") {
    need_int(w, "si");
    mv.numsubintsetcommandline = true;
    mv.numsubintcommandline = w.intval;
  } else if (key == "mmtog" && xqbas1::ispaluno != 0) {
    // Accepted only when ispaluno is not 0. Otherwise the condition fails, no later branch
    // matches, and the word ends as an unexpected option.
    say(cat_text("DMMTOG set to ", std::to_string(w.intval), " on command line"));
  } else if (key == "meth") {
    mv.solutionmethodsetcommandline = true;
    // Anything past the sixth character is dropped without a message; the other text words below
    // are cut in the same way to their own lengths.
    mv.solutionmethodcommandline = value.substr(0, std::min<std::size_t>(6, value.size()));
  } else if (key == "shm") {
  } else if (key == "nrp") {
    mv.nrpcommandline = true;
  } else if (key == "aa") {
    mv.automaticaccuracysetcommandline = true;
  } else if (key == "ap") {
    // The number is converted straight into its global, and the flag that makes it count is set
    // only after the conversion has succeeded.
    bool isok = false;
    ErrorText e;
    kqchtr(value, isok, mv.autaccpercentcommandline, e);
    if (!isok) stop("E-ap string not a positive integer");
    mv.autaccpercentsetcommandline = true;
  } else if (key == "af") {
    need_int(w, "af");
    mv.autaccfiguressetcommandline = true;
    mv.autaccfigurescommandline = w.intval;
  } else if (key == "ac") {
    mv.autacccriterionsetcommandline = true;
    mv.autacccriterioncommandline = value.substr(0, std::min<std::size_t>(10, value.size()));
  } else if (key == "minvf") {
    set_face(xqbas1::minvfacesetcommandline, xqbas1::minvfaceintcommandline, "MinVFaceInt");
  } else if (key == "mindf") {
    set_face(xqbas1::mindfacesetcommandline, xqbas1::mindfaceintcommandline, "MinDFaceInt");
  } else if (key == "minoallvf") {
    set_face(xqbas1::minoallvfacesetcommandline, xqbas1::minoallvfaceintcommandline, "MinOALLVFaceInt");
  } else if (key == "minoalldf") {
    set_face(xqbas1::minoalldfacesetcommandline, xqbas1::minoalldfaceintcommandline, "MinOALLDFaceInt");
  } else if (key.starts_with("aaflsi")) {
    // The prefix test lets both spellings share the integer check; any other ending, such as
    // "aaflsib", gets past it and is stopped in the last branch.
    if (!w.isint) stop("E-aaflsi string not a positive integer");
    if (key == "aaflsi") {
      mv.autaccfailsisetcommandline = true;
      mv.autaccfailsiintegercommandline = w.intval;
    } else if (key == "aaflsia") {
      mv.autaccfailsiasetcommandline = true;
      mv.autaccfailsiaintegercommandline = w.intval;
    } else {
      stop(cat_text("E-Unexpected AAFLSI word:", key));
    }
  } else if (key == "aafllast") {
    mv.autaccfaillastsisetcommandline = true;
  } else if (key == "csifludexsi") {
    need_int(w, "csifludexsi");
    mv.csifludexsiksint = w.intval;
    mv.csifludexsiset = true;
    say(cat_text(" [CSIFLUDEXSI set to ", std::to_string(w.intval), " (command line)]"));
  } else if (key == "csiflud") {
    // Room is kept for three numbers although two are wanted, so that a list of three can give n =
    // 3 and be refused. The values 2 and 1 set KSINT 2 and KMSTSL 1.
    std::int32_t values[3] = {0, 0, 0};
    std::int32_t n = 0;
    bool doneok = false;
    ErrorText e;
    kqpli(value, 3, n, FArrayView<std::int32_t, 1>(values, {FBounds{1, 3}}), doneok, e);
    if (!doneok || n != 2) stop("E-Expect two integers after \"-csiflud=\"");
    mv.csifludksint = values[0];
    mv.csifludkmstsl = values[1];
    mv.csifludset = true;
    say(cat_text(" [CSIFLUD set to KSINT=", std::to_string(values[0]), ", KMSTSL=", std::to_string(values[1]),
                 " (command line)]"));
  } else if (key == "tr") {
    mv.trcommandline = true;
  } else if (key == "m28") {
    mv.m28commandline = true;
  } else if (key == "nosim") {
    mv.nosimcommandline = true;
  } else if (key == "nps") {
    mv.npscommandline = true;
  } else if (key == "udc") {
    mv.udcsetcommandline = true;
  } else if (key == "steps") {
    mv.stepssetcommandline = true;
    mv.stepscommandline = value.substr(0, std::min<std::size_t>(40, value.size()));
  } else if (key == "msc") {
    mv.multistepcalcssetcommandline = true;
    mv.multistepcalcscommandline = value.substr(0, std::min<std::size_t>(6, value.size()));
  } else if (key == "deb") {
    need_int(w, "deb");
    // The range is tested before the number is used as an index into debg, which runs from 1 to
    // mmdebg here.
    if (w.intval < 1 || w.intval > xqdebg::mmdebg) stop("E-\"-deb=\" value out of range");
    xqdebg::debg[w.intval] = 1;
    say(cat_text("[DEBG(", std::to_string(w.intval), ") set (from command line)]"));
  } else if (key == "serv1" || key == "serv2") {
    mv.ismastersetcommandline = true;
    mv.numberslavessetcommandline = key == "serv1" ? 1 : 2;
  } else if (key == "likeserv1") {
    mv.likeserv1 = true;
  } else if (key == "likeserv2") {
    mv.likeserv2 = true;
  } else if (key.starts_with("servant")) {
    // Any key beginning with "servant" comes here; servant_word itself checks the digit that
    // follows.
    servant_word(w);
  } else {
    stop(cat_text("E-Unexpected option on command line: ", key));
  }
}

}  // namespace

void command_line_words() {
  using namespace kqbas1_variables;
  // Capped at the size of the word arrays, so the loops below stay inside them whatever count was
  // recorded.
  const std::int32_t n = std::min(pgnumotherwordscommandline, mmotherwords);
  auto word_of = [](std::int32_t i) {
    // Words are numbered from 1 but stored from 0. The length is clamped at both ends: a negative
    // one gives an empty word, and one beyond the field gives the whole field.
    const std::size_t k = static_cast<std::size_t>(i - 1);
    return pgotherwordscommandline[k].view().substr(
        0, std::min<std::size_t>(pgotherwordscommandline[k].size(),
                                 static_cast<std::size_t>(std::max(lenpgotherwordscmdline[k], 0))));
  };
  // 2. Without a Command file only a servant word may come first.
  if (n >= 1 && !cmfcml && !lower(word_of(1)).starts_with("-servant"))
    stop("E-Options on command line allowed only if also have \"-cmf\"");
  // 3-4. Parse and interpret the option words in order.
  std::array<WordRecord, mmotherwords> words;
  // All words are split before the first one takes effect, so a malformed option cannot change how
  // a later word is divided.
  for (std::int32_t i = 1; i <= n; ++i) words[static_cast<std::size_t>(i - 1)] = parse(word_of(i));
  std::int32_t plain = 0;
  std::string first_plain;
  for (std::int32_t i = 1; i <= n; ++i) {
    const WordRecord& w = words[static_cast<std::size_t>(i - 1)];
    if (w.isoption) {
      interpret(w, word_of(i));
    } else {
      // Plain words are only counted here. They can be judged after the loop alone, because a
      // servant word sets isslave while the options are interpreted.
      if (plain == 0) first_plain = std::string(trim_right(word_of(i)));
      ++plain;
    }
  }
  // 5. Plain words: a servant accepts "2>" and a name (the other platform's redirection), nothing else.
  if (plain != 0 && !(mslave::isslave && plain == 2 && first_plain == "2>"))
    stop("E-Found unknown options on command line");
  // 6. The pivot-reuse notice.
  if (xqdebg::debg[47] != 0) {
    // The two notices need DEBG 148 and 100 to agree: both set gives the first, both off the
    // second, and just one of them set prints nothing.
    if (xqdebg::debg[148] != 0 && xqdebg::debg[100] != 0)
      say(" ** DEBG(100,148) set so get Rel 9 reuse of pivots strategy. **");
    else if (xqdebg::debg[148] == 0 && xqdebg::debg[100] == 0)
      say(" ** [Now using Release 10 reuse of pivots strategy.] **");
  }
}

void servant_word(const WordRecord& w) {
  const std::string_view key = w.key.trimmed();
  // Index 7 is the character after "servant": "servant2" gives '2', and a bare "servant" gives a
  // blank, which the next test rejects.
  const char digit = key.size() > 7 ? key[7] : ' ';
  if (digit < '1' || digit > '3') stop("E-Unexpected -servantx on command line");
  // The digit becomes the number of the calculation this run will do; calculation_end::phase
  // compares it with kmstsl to decide when the servant ends.
  mslave::thisslavekmstsl = digit - '0';
  mslave::isslave = true;
  // The master claims the work folder for itself and its servants.
  kq_run_lock::serve_parent();
  termination_types::activate_error_handling("IsSlave");
  if (!w.hasvalue) stop("E-Expect \"=\" after -servantx on command line");
  mslave::thisslaveworkdir = w.value;
  // Has to run before the short names are used below to build the swk, pwk, sbt and other work
  // file names.
  mslave_methods::slaveshortnames(kqmain1::errmes);
  const std::string_view dir = mslave::thisslaveworkdir.trimmed();
  // Joins the work folder and a short name into a full file name, so every file of the servant
  // lies in the folder given after "=".
  auto full = [&](FixedText<512>& into, std::string_view shortname) {
    kqflfn(dir, trim_right(shortname), std::span<char>(into.data(), into.size()), kqmain1::errmes);
  };
  full(mslave::thisslaverunningfile, "servant-running.ms0");
  // The running file is written as soon as its own name is known, ahead of the other names, so it
  // exists early in the servant's start.
  mslave_methods::writeslaverunningfile(kqmain1::errmes);
  FixedText<40> stamp;
  kqtdc(std::span<char>(stamp.data(), stamp.size()), kqmain1::errmes);
  say(cat_text(" [Servant Running file created ", stamp.trimmed(), ".]"));
  full(mslave::thisslavesetinfofile, "servant-set.ms0");
  full(mslave::thisslaveslcinfofile, "servant-slc.ms0");
  full(mslave::thisslavetopsolfile, "servant-topsol.ms0");
  full(mslave::thisslaveoutputfile, "servant-output");
  full(mslave::thisslavejobinfofile, "servant-job.ms0");
  full(mslave::thisslavelogfile, "servant-log.ms0");
  full(mslave::thisslavecmffile, "servant-cmf.cmf");
  full(mslave::thisslavexsfile, "servant-xs");
  full(mslave::thisslavextfile, "servant-xt");
  full(mslave::thisslaveswkfile, mslave::slaveswkshortname.view());
  full(mslave::thisslavepwkfile, mslave::slavepwkshortname.view());
  full(mslave::thisslavesbtfile, mslave::slavesbtshortname.view());
  full(mslave::thisslavebcvfile, mslave::slavebcvshortname.view());
  full(mslave::thisslaveiwkfile, mslave::slaveiwkshortname.view());
  full(mslave::thisslaveensfile, mslave::slaveensshortname.view());
  full(mslave::thisslavepnsfile, mslave::slavepnsshortname.view());
  full(kqbas1_variables::xqmnzworkfile, mslave::slavexqmnzworkshortname.view());
  full(mslave::thisslave_slavestopfile, "servant-stop");
  full(mslave::thisslave_masterstopfile, "master-stop");
  full(mslave::thisslavefinishedfile, "servant-finished.ms0");
  full(mslave::thisslaverunningfile, "servant-running.ms0");
  // From here the run looks as if a Command file had been named on the command line, with the
  // servant's own servant-cmf.cmf as that file.
  kqbas1_variables::cmfcml = true;
  kqbas1_variables::cmdfil = mslave::thisslavecmffile;
  kqsrec(false, kqmain1::errmes);
}

}  // namespace xqprog
