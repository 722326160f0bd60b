// xqopcf's later statement groups: reading checks, duplicate headers and complementarities; solver,
// LU and memory statements; arithmetic problems, header-array writing, servants, MA48 pivots,
// homogeneity checks and threads.
#include <array>
#include <cctype>

#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/shared_state.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/kq_words.hpp"
#include "base/text/m_str.hpp"
#include "cmf/lu_settings.hpp"
#include "cmf/option_records.hpp"
#include "cmf/run_records.hpp"
#include "cmf/xqopcf_groups.hpp"
#include "tables/xqincf.hpp"
#include "tables/xqmemwf.hpp"

namespace {

// Reads the later option statements and stores the answers partly in the caller's settings and
// partly in namespace variables such as xqmemwf::nzshm and mslave::ismaster. The three functions
// outside the unnamed namespace drive the helpers; a helper asks the reader for a statement by
// keyword, checks the answer, stores it and writes a confirmation. An absent statement mostly
// leaves the value already in force. Order matters: the approximate-run answer supplies the
// subtotals default, KestralLU selects which LU statements are read, and share_memory must be
// settled before the MA48 defaults. A refused value goes to one of the reader's stopping calls and
// the helper returns at once.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// ---- reading checks, duplicate headers, complementarities -------------------------------------

void check_on_read(OptionReader& r) {
  // Four letters, one per kind of check: 1 sets, 2 elements, 3 coefficients, 4 exact. Positions
  // without a statement keep the letter they had on entry.
  FixedText<4>& chstel = xqchel::chstel;
  char v = ' ';
  // The number is the position of the answer in the statement, counting the keyword words and the
  // equals sign: in "check-on-read exact = yes" the answer is word 4. The calls below count the
  // same way.
  if (r.letter("check-on-read exact =", 4, "ywn", v)) {
    // The letter w is in the accepted set only so that it reaches this dedicated message; for the
    // exact check it is never stored.
    if (v == 'w') {
      say("\\\\n %% The statement \"check-on-read exact = warn ;\" is not allowed.");
      return r.fail("E-Unexpected check-on-read statement");
    }
    chstel(4) = v;
  }
  if (r.letter("check-on-read all =", 4, "ywn", v)) {
    chstel(1) = chstel(2) = chstel(3) = v;
    // The "all" statement and any "exact" one are already taken by now, so whatever next still
    // finds is a further check-on-read statement that would compete with "all". That is why
    // "exact" has to be read first: it may be combined with "all".
    if (r.next("check-on-read") != 0) {
      say("\\\\n %% Since is a \"check-on-read all\" statement,\\\\n  cannot have any \"check-on-read "
          "coeff|sets|elem\" ones.");
      return r.fail("E:Check-on-read problem");
    }
  } else {
    if (r.letter("check-on-read sets =", 4, "ywn", v)) chstel(1) = v;
    if (r.letter("check-on-read elements =", 4, "ywn", v)) chstel(2) = v;
    if (r.letter("check-on-read coefficients =", 4, "ywn", v)) chstel(3) = v;
  }
  // A yes is held as f for the first three checks, so "check-on-read all = yes" goes from yyy to
  // fff. Position 4 is left out of the loop and keeps its y. The loop also converts a y that was
  // there before any statement was read.
  for (std::size_t k = 1; k <= 3; ++k)
    if (chstel(k) == 'y') chstel(k) = 'f';
}

// Passes the answer letter on to kqdphs and then confirms it. Without the statement it returns
// early, so kqdphs is not called and nothing is written.
void duplicate_headers(OptionReader& r) {
  char v = ' ';
  if (!r.letter("duplicate headers =", 4, "dkwi", v)) return;
  char occurrence = ' ';
  kqdphs("s", v, occurrence, 0, r.errmes);
  switch (v) {
    case 'd':
      say("(Duplicate headers on any file are a fatal error.\\\\n A new file with them will be DELETED.)");
      break;
    case 'k':
      say("(Duplicate headers on any file are a fatal error.\\\\n A new file with them will be KEPT.)");
      break;
    case 'w':
      say("(Duplicate headers on any file are not a fatal error.\\\\n A warning only will be issued.)");
      break;
    default:
      say("(Duplicate headers on any file are not a fatal error.\\\\n They will be ignored - not even a warning  "
          "will be issued.)");
      break;
  }
}

// Reads the complementarity settings into s. do_approx_run has to be read before the subtotals
// statement, whose default is taken from it.
void complementarity_statements(OptionReader& r, CommandFileOptions& s) {
  r.yes_no("complementarity do_approx_run", s.cpalsc, "Will do approx run for complementarities",
           "Will not do approx run for complementarities");
  r.yes_no("complementarity report_state_changes", s.cprpsc, "Will report state changes for complementarities",
           "Not reporting state changes for complementarities");
  // Read into a local so that a count below 1 stops the run before s.cpstar is touched.
  std::int32_t n = 0;
  if (r.integer("complementarity steps_approx_run =", 4, n)) {
    if (n < 1) return r.fail("E-Must be at least 1 Euler step in approx run");
    s.cpstar = n;
    kq_output::kq_to_out('t', 0, "\\\\n (Approximate run will use ", decimal_text(n), " Euler steps.)");
  }
  r.yes_no("complementarity redo_steps", s.cprsar, "Will redo steps if state changes during approx run",
           "Will not redo steps if state changes during approx run");
  // Unlike the step count, this value goes straight into s.cpslmf and is checked afterwards. Both
  // ends of the range are accepted, so 0 and 0.9 pass.
  if (r.real("complementarity redo_step_min_fraction =", 4, s.cpslmf)) {
    if (s.cpslmf < 0.0f || s.cpslmf > 0.9f) {
      say("\\\\n %% redo_step_min_fraction value must be between zero and 0.9.");
      return r.fail("E-Unexpected redo_step_min_fraction");
    }
    kq_output::kq_to_out('t', 0, "(Complmentarities: redo_step_min_fraction set at ",
                         m_str::str_from_re(s.cpslmf).view(), ".)");
  }
  char v = ' ';
  if (r.letter("complementarity state/bound_error =", 4, "fw", v)) {
    s.cpsbef = v == 'f';
    say(s.cpsbef ? "(State/bound errors for complementarities will be fatal.)"
                 : "(State/bound errors for complementarities will not be fatal.)");
  }
  // The statement asks whether to do the accurate run while the setting says whether to skip it,
  // hence the reversing reader: "no" makes cpskac true.
  r.yes_no_not("complementarity do_acc_run", s.cpskac, "Will do accurate run for complementarities",
               "Will not do accurate run for complementarities");
  FixedText<80> word;
  // With no subtotals statement, subtotals follow the approximate run: they are calculated on it
  // when that run is done and on the accurate run otherwise. The value the caller passed in is
  // overwritten either way.
  if (!r.text("complementarity subtotals", 4, text_out(word))) {
    s.cpsubtotonapprox = s.cpalsc;
  } else {
    // Both accepted words begin with a, so the second letter decides: "ap" is approximate, "ac" is
    // accurate. Letters after the second are not looked at.
    const char c1 = lower(word(1));
    const char c2 = lower(word(2));
    if (c1 == 'a' && c2 == 'p') {
      s.cpsubtotonapprox = true;
      say("\\\\n (Subtotals will be calculated on approximate run.)");
    } else if (c1 == 'a' && c2 == 'c') {
      s.cpsubtotonapprox = false;
      say("\\\\n (Subtotals will be calculated on accurate run.)");
    } else {
      kq_output::kq_to_out('t', 0, "\\\\n %% Invalid statement \"COMPLEMENTARITY SUBTOTALS = ", word.trimmed(),
                           "\"\\\\n   [Should be \"APPROXIMATE\" or \"ACCURATE\" after \"=\".]");
      return r.bad_input();
    }
  }
  // Reset first, so that a blank afterwards means the statement was absent, as distinct from n for
  // an explicit no.
  s.cpapproxassubtotset = ' ';
  if (r.letter("complementarity approx_as_subtot =", 4, "flyn", v)) {
    // A plain yes counts as first, so y and f both end up stored as f.
    s.cpapproxassubtotset = v == 'y' ? 'f' : v;
    if (s.cpapproxassubtotset == 'f')
      say("\\\\n (Approximate solution will be first subtotal.)");
    else if (s.cpapproxassubtotset == 'l')
      say("\\\\n (Approximate solution will be last subtotal.)");
    else
      say("\\\\n (Approximate solution will not be a subtotal.)");
  }
}

// ---- solver, LU and memory --------------------------------------------------------------------

void initialise_coefficients(OptionReader& r) {
  FixedText<80> british;
  FixedText<80> american;
  // Both spellings are read before either is acted on, so that a Command file containing the two
  // can be refused instead of one silently winning.
  const bool with_s = r.text("initialise coefficients", 4, text_out(british));
  const bool with_z = r.text("initialize coefficients", 4, text_out(american));
  if (with_s && with_z) {
    say("\\\\n \"INITIALISE COEFFICIENTS =\" and\\\\n \"INITIALIZE COEFFICIENTS =\" cannot both occur.");
    return r.bad_input();
  }
  if (!with_s && !with_z) return;
  // A view into whichever buffer was filled, so both buffers must stay in scope until the end of
  // the function. An empty answer is replaced by one blank so the comparisons below get at least
  // one character.
  std::string_view word = with_s ? british.trimmed() : american.trimmed();
  if (word.empty()) word = " ";
  // The words yes and no are tried before the number conversion, which would reject them. "yes"
  // gives the flag true with value 0, "no" gives false with value 0, and "2.5" gives true with
  // value 2.5.
  bool same = false;
  iccheq(word, "yes", same, r.errmes);
  if (same) {
    xqincf::incflg = true;
    xqincf::incfrl = 0.0f;
    return say("\\\\n (Will initialise all coefficients to zero.)");
  }
  iccheq(word, "no", same, r.errmes);
  if (same) {
    xqincf::incflg = false;
    xqincf::incfrl = 0.0f;
    return say("\\\\n (Will not initialise coefficients.)");
  }
  bool isok = false;
  float value = 0.0f;
  kqchtr_whole(word, isok, value, r.errmes);
  if (!isok) {
    kq_output::kq_to_out('t', 0, "\\\\n Problem interpreting \"INITIALISE COEFFICIENTS =\" statement\\\\n  since \"",
                         word, "\" does not represent a real number.");
    return r.bad_input();
  }
  // Reached only when the conversion succeeded, so text that is no number stops the run with both
  // xqincf variables unchanged.
  xqincf::incfrl = value;
  xqincf::incflg = true;
  kq_output::kq_to_out('t', 0, "\\\\n (Will initialise all coefficients to ", word, ".)");
}

// Collects the share_memory statements first and judges them together, because they can occur
// several times and combine: "yes" with "no_coeff" shares memory but not for coefficients, while
// "yes" with "no" is refused. Sets nzshm, which ma48_statements then uses for its defaults.
void share_memory(OptionReader& r, std::string_view caller, const CommandFileOptions& s) {
  constexpr std::size_t most_words = 10;
  std::array<FixedText<20>, most_words> words;
  std::size_t count = 0;
  for (std::int32_t n = r.next("share_memory"); n != 0; n = r.next("share_memory")) {
    // Checked before the word is stored, so the tenth statement still fits the array and an
    // eleventh stops the run.
    if (count == most_words) {
      kq_output::kq_to_out('t', 0, "\\\\n %% At most ", decimal_text(most_words),
                           " \"share_memory\" statements are allowed in a Command file.");
      return r.fail("E-Too many share_memory statements");
    }
    FixedText<512> word;
    std::int32_t nextp = 0;
    cmgnwc(text_out(word), n, 1, nextp, 1, r.mmcmch, r.cmch, r.mmcm, r.cmst, r.cmen, r.errmes);
    // The equals sign is optional: when the word fetched is "=", the one after it is fetched from
    // where the first fetch ended. "share_memory yes" and "share_memory = yes" therefore give the
    // same word.
    if (word.trimmed() == "=") cmgnwc(text_out(word), n, nextp, nextp, 0, r.mmcmch, r.cmch, r.mmcm, r.cmst, r.cmen,
                                      r.errmes);
    words[count++] = word.view();
  }
  bool yes = false, no = false, no_coeff = false;
  for (std::size_t k = 0; k < count; ++k) {
    bool same = false;
    icceq2(words[k].view(), "yes", same, r.errmes);
    yes = yes || same;
    icceq2(words[k].view(), "no", same, r.errmes);
    no = no || same;
    icceq2(words[k].view(), "no_coeff", same, r.errmes);
    no_coeff = no_coeff || same;
  }
  if (yes && no) {
    say("%% Statements \"share_memory yes ;\" and \"share_memory no ;\" not both allowed.");
    return r.fail("E-Problem with share_memory statements");
  }
  // Tested before the early return, so the interpreting program must arrive with offer_csshm true
  // even when the Command file has no share_memory statement.
  if (caller == "vq" && !s.offer_csshm) return r.internal("E-OFFER_CSSHM problem in PALUNO");
  // Without a yes nothing is switched on, so no_coeff has an effect only beside a yes statement.
  if (!yes) return;
  // Coefficient sharing needs both the caller's offer and no no_coeff statement. The flag is only
  // ever raised here, and the message below reports its resulting value.
  if (s.offer_csshm && !no_coeff) xqmemwf::csshm = true;
  say(xqmemwf::csshm ? " [Sharing memory.]" : " [Sharing memory, but coefficients do not.]");
  xqmemwf::nzshm = true;
}

// Reads the statements for the classic LU routines. It is called only when KestralLU is off.
void ma48_statements(OptionReader& r, std::string_view caller, CommandFileOptions& s) {
  // Must come first: the compress and increase_mmnz defaults further down depend on the nzshm flag
  // this call may set.
  share_memory(r, caller, s);
  // The statement asks for MA28 but the setting means MA48, so "M28 = yes" makes use48 false.
  r.yes_no_not("M28", s.use48, "Using MA28 routines (rather than MA48)", "Using MA48 routines (rather than MA28)");
  r.yes_no("Markowitz pivots in MA48", xqmkow::markowitzpivots, "Will select Markowitz pivots in MA48",
           "Will not select Markowitz pivots in MA48");
  r.yes_no("ma48 use_original", xq48or::use48orig, "Will use original version of MA48 routines",
           "Will not use original version of MA48 routines");
  char v = ' ';
  if (r.letter("ma48 compress =", 4, "yfn", v)) {
    if (v == 'y') {
      kqbas1_variables::compressma48a = "yes";
      say("(Will do compressions in MA48A.)");
    } else if (v == 'f') {
      kqbas1_variables::compressma48a = "few";
      say("(Will do only a FEW compressions in MA48A.)");
    } else {
      // Padded with a blank to the same three characters as "yes" and "few".
      kqbas1_variables::compressma48a = "no ";
      say("(Will NOT do compressions in MA48A.)");
    }
  } else if (xqmemwf::nzshm) {
    // Applies only when no compress statement was given; an explicit answer, even no, wins over
    // the memory-sharing default.
    kqbas1_variables::compressma48a = "yes";
    say("(Will do compressions in MA48A since are sharing memory.)");
  }
  if (r.letter("ma48 increase_mmnz =", 4, "smfv", v)) {
    static constexpr struct {
      char letter;
      std::string_view rate, text;
    } rates[] = {{'s', "slow", "(Will increase MMNZ slowly in MA48.)"},
                 {'m', "medium", "(Will increase MMNZ at a medium rate in MA48.)"},
                 {'f', "fast", "(Will increase MMNZ fast in MA48.)"},
                 {'v', "veryfast", "(Will increase MMNZ very fast in MA48.)"}};
    // The reader accepts only the four letters in the table, so exactly one row matches.
    for (const auto& rate : rates)
      if (rate.letter == v) {
        kqbas1_variables::increasemmnzratema48 = rate.rate;
        say(rate.text);
      }
  } else if (xqmemwf::nzshm) {
    // As with compression, sharing memory only supplies the default; a statement naming another
    // rate takes precedence.
    kqbas1_variables::increasemmnzratema48 = "medium";
    say("(Will increase MMNZ at a medium rate in MA48 since are sharing memory.)");
  }
}

// Reads the tuning statements of the newer LU code. Numbers go into the locals n and x first and
// reach the m_ma50flo variables only after their range check, so a refused value is never stored.
void own_lu_statements(OptionReader& r) {
  using namespace m_ma50flo;
  std::int32_t n = 0;
  float x = 0.0f;
  auto whole = [](std::int32_t v) { return decimal_text(v); };
  // Copies the characters into a string, because a view of the conversion's result must not be
  // used after that result is gone.
  auto value = [](float v) { return std::string(m_str::str_from_re(v).view()); };
  if (r.integer("KQLUSearchDepth =", 3, n)) {
    if (n < 1) return r.out_of_range("KQLUSearchDepth = *", whole(n), "at least 1");
    lu_max_search = n;
  }
  // The limits themselves are allowed: 0 and 1 pass, 1.5 is refused.
  if (r.real("KQLUEpsColFilter =", 3, x)) {
    if (x < 0.0f || x > 1.0f) return r.out_of_range("KQLUEpsColFilter = *", value(x), "between 0 and 1");
    lu_eps_col = x;
  }
  if (r.real("KQLUTreatAsZero =", 3, x)) {
    if (x < 0.0f) return r.out_of_range("KQLUTreatAsZero = *", value(x), "at least 0");
    lutreataszero = x;
  }
  if (r.integer("KQLUMaxColDense =", 3, n)) {
    if (n < 0) return r.out_of_range("KQLUMaxColDense = *", whole(n), "at least 0");
    lu_max_col_dense = n;
  }
  // Only an upper limit is tested, since a negative value has a meaning of its own: reuse then
  // takes the threshold of the first search.
  if (r.real("KQLUClassicReuseU =", 3, x)) {
    if (x > 1.0f)
      return r.out_of_range("KQLUClassicReuseU = *", value(x), "at most 1 (negative: the threshold of the first search)");
    lu_reuse_u = x;
  }
  r.yes_no("KQLUOptimize", kqluoptimize, "Performing no simulations but optimize the LU parameters", "");
  // Lists the values in force after all the statements above, so defaults appear too. In
  // optimizing mode the listing is left out.
  if (!kqluoptimize) {
    say("  ");
    say(" Using Kestral optimized version of LU decompositions ");
    say(" With this option active several old options are obsolete.");
    say(" These options concern: Markowitz pivots, and those starting with pivots, MA48 and MA28. ");
    say("  ");
    kq_output::kq_to_out('t', 0, " Search depth for LU is set to ", decimal_text(lu_max_search));
    kq_output::kq_to_out('t', 0, " Column Filter threshold is set to ", value(lu_eps_col));
    kq_output::kq_to_out('t', 0, " classic parameter for reuse is set to ", value(lu_reuse_u));
    say("  ");
  }
  // share_memory is not called on this path, so the flag is cleared here to keep an earlier true
  // from surviving into a run with this LU code.
  xqmemwf::nzshm = false;
}

// ---- arithmetic, header arrays, servants, pivots, homogeneity, threads -------------------------

void servants_statement(OptionReader& r, const CommandFileOptions& s) {
  // A servant never becomes a master, so for it neither the command line nor the statement is
  // considered.
  if (mslave::isslave) return;
  // The command line takes precedence: when it made this run a master, its count is used and the
  // Command file's servants statement is not read.
  if (s.ismastersetcommandline) {
    mslave::ismaster = true;
    mslave::numberslaves = mslave::maxnumberslaves = s.numberslavessetcommandline;
    kq_output::kq_to_out('t', 0, "[Will be master with ", decimal_text(mslave::numberslaves),
                         " servants (from command line)]");
    return;
  }
  char v = ' ';
  if (!r.letter("servants", 3, "n12", v)) return;
  if (v == 'n') {
    mslave::ismaster = false;
    return say("\\\\n (Will not be a master program.)");
  }
  mslave::ismaster = true;
  // The answer is the character 1 or 2 at this point, so subtracting '0' gives the count: '2'
  // becomes 2. The current and maximum numbers start out equal.
  mslave::numberslaves = mslave::maxnumberslaves = v - '0';
  kq_output::kq_to_out('t', 0, "\\\\n (Will be a master program with ", decimal_text(mslave::numberslaves),
                       " servants.)");
}

// Stores the pivot choices as words in s. The answer is word 5 in "pivots modify MA48 = above" and
// word 6 in "pivots keep adding MA48 = yes", because the second keyword is one word longer.
void pivot_statements(OptionReader& r, CommandFileOptions& s) {
  char v = ' ';
  if (r.letter("pivots modify MA48", 5, "nay", v)) {
    if (v == 'n') {
      s.modifypivotinfocmffile = "no";
      say("\\\\n (Will not modify pivots for MA48.)");
    } else if (v == 'a') {
      // The stricter of the two modifying choices: a new entry on the diagonal rules modification
      // out here, while "yes" below tolerates it.
      s.modifypivotinfocmffile = "above";
      say("\\\\n (Will modify pivots for MA48\\\\n   only if all new entries are above diagonal in permuted LHS.)");
    } else {
      s.modifypivotinfocmffile = "yes";
      say("\\\\n (Will modify pivots for MA48\\\\n   if all new entries are above or in diagonal in permuted LHS.)");
    }
  }
  if (r.letter("pivots keep adding MA48", 6, "ny", v)) {
    s.keepaddingrupivcmffile = v == 'n' ? "no" : "yes";
    say(v == 'n' ? "\\\\n (Will NOT keep adding to pivot set for MA48.)"
                 : "\\\\n (Will keep adding to pivot set for MA48.)");
  }
}

void header_array_versions(OptionReader& r) {
  // Each row ties a keyword to the variable it sets, so one loop serves both versions. The
  // writehav2 constants are used as the values for version 3 as well.
  const struct {
    std::string_view keyword, version;
    char* setting;
  } versions[] = {{"writehav2", "2", &kqbas1_variables::writehav2char},
                  {"writehav3", "3", &kqbas1_variables::writehav3char}};
  for (const auto& h : versions) {
    char v = ' ';
    // An absent statement skips to the next row and leaves that version's setting as it was.
    if (!r.letter(h.keyword, 3, "nai", v)) continue;
    if (v == 'n') {
      *h.setting = kqbas1_variables::writehav2never;
      kq_output::kq_to_out('t', 0, "\\\\n (Will never write version ", h.version, " header arrays.)");
    } else if (v == 'a') {
      *h.setting = kqbas1_variables::writehav2always;
      kq_output::kq_to_out('t', 0, "\\\\n (Will always write version ", h.version, " header arrays.)");
    } else {
      *h.setting = kqbas1_variables::writehav2ifneeded;
      kq_output::kq_to_out('t', 0, "\\\\n (Will write version ", h.version, " header arrays only if needed.)");
    }
  }
}

void homogeneity_statements(OptionReader& r) {
  // The bracketed number in the error text tells which of the two statements had the unexpected
  // answer.
  const struct {
    std::string_view keyword, error;
    char* setting;
  } kinds[] = {{"homogeneity check =", "E-Expect r or n [1]", &xqbas1::homotypetocheck},
               {"homogeneity simulation =", "E-Expect r or n [2]", &xqbas1::autohomosimtodo}};
  for (const auto& k : kinds) {
    FixedText<80> word;
    if (!r.text(k.keyword, 4, text_out(word))) continue;
    // Only the first character is tested and stored. Anything but r or n is reported as an
    // internal error, not as bad input, and stops before the setting changes.
    if (word(1) != 'r' && word(1) != 'n') return r.internal(k.error);
    *k.setting = word(1);
  }
}

}  // namespace

// Runs the reading checks, duplicate headers, randomizing, set element style, complementarities
// and automatic shocks in turn. The helpers called here do not depend on each other's results.
void reading_check_statements(OptionReader& r, CommandFileOptions& s) {
  check_on_read(r);
  duplicate_headers(r);
  r.yes_no("randomize", s.randst, "Randomizing at the start", "Not randomizing at the start");
  char v = ' ';
  if (r.letter("set elements read style =", 6, "Mf", v)) {
    // Two styles are accepted, so one flag is enough: true for the MORVA style, false for the
    // flexible one.
    s.sermrv = v == 'M';
    say(s.sermrv ? "(Will check set elements read using MORVA style syntax.)"
                 : "(Will check set elements read using flexible style syntax.)");
  }
  complementarity_statements(r, s);
  r.yes_no("auto_shocks", s.autshk, "Will apply any automatic shocks", "Will not apply any automatic shocks");
}

// Settles which LU code the run uses and then reads only the statements belonging to that code.
// The structurally singular answer is read first, since the choice of LU code may cancel it.
void solver_statements(OptionReader& r, std::string_view caller, CommandFileOptions& s) {
  r.yes_no("structurally singular solve modified equations", s.stsgse,
           "Will solve modified equations if structurally singular",
           "Will not solve modified equations if structurally singular");
  initialise_coefficients(r);
  // Set before the reader is called, because the reader leaves its flag alone when the statement
  // is absent. The newer LU code is thus the default, and "KestralLU = no" is needed to leave it.
  xqsim_kq::usekqlu = true;
  r.yes_no("KestralLU", xqsim_kq::usekqlu,
           "Using Kestrals version of LU decomposition (improved version of classic LU)",
           "Using Pre Release 12 version (classic LU + reuse of pivots)");
  // The two options cannot be combined. The LU choice wins: the request is withdrawn with a
  // warning and the run goes on. With "KestralLU = no" the request stands.
  if (s.stsgse && xqsim_kq::usekqlu) {
    s.stsgse = false;
    say("%%W-solving modified equations not implemented for new LU algorithm.");
    say("    The option will be ignored.");
    termination::kqwrn("in", 1, "input");
  }
  r.yes_no("LU decompose transpose", s.ludecomposetranspose, "Will LU decompose transpose of LHS Matrix",
           "Will LU decompose the usual LHS Matrix (not its transpose)");
  if (xqsim_kq::usekqlu)
    own_lu_statements(r);
  else
    ma48_statements(r, caller, s);
}

// Reads the remaining settings. Most go to variables outside s; postsim and the pivot choices go
// into s.
void arithmetic_statements(OptionReader& r, CommandFileOptions& s) {
  char v = ' ';
  if (r.letter("arithmetic problems", 4, "fw", v)) {
    kqbas1_variables::arithmeticproblemfatal = v == 'f';
    say(v == 'f' ? "\\\\n (Arithmetic problems will be fatal.)" : "\\\\n (Arithmetic problems will not be fatal.)");
  }
  // The setting means "no postsim", the opposite of the question asked, so answering no makes it
  // true.
  r.yes_no_not("postsim", s.nopostsimprocessing, "Will do postsim processing", "Will NOT do postsim processing");
  r.yes_no("WHS", kqbas1_variables::writesparseha, "Writing Header arrays Sparsely",
           "Not Writing Header arrays Sparsely");
  r.yes_no("ESH", kqbas1_variables::echosparseheaderreadswrites, "Echoing Sparse Header Reads and Writes",
           "Not Echoing Sparse Header Reads and Writes");
  servants_statement(r, s);
  pivot_statements(r, s);
  header_array_versions(r);
  homogeneity_statements(r);
  // All four counts restart at 1, so values from before this call do not persist. "threads = 4"
  // then raises only the sm and ud counts to 4, while fm and bs stay at 1.
  xqrun1::numthreadsforfm = xqrun1::numthreadsforsm = xqrun1::numthreadsforbs = xqrun1::numthreadsforud = 1;
  std::int32_t n = 0;
  if (r.integer("threads =", 3, n)) {
    // No upper bound: no thread is started for it (submatrix entry never runs multi-threaded, so the
    // limit of four extra threads on its triplet stores is never met); a count above 1 only has
    // submatrices and updates timed by the wall clock.
    if (n < 1) return r.out_of_range("threads = *", decimal_text(n), "at least 1");
    xqrun1::numthreadsforsm = xqrun1::numthreadsforud = n;
  }
}
