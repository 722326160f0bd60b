// The 121 Command-file statement patterns and the two reading passes over the line store.
#include "cmf/xqrcmf.hpp"

#include <array>
#include <string_view>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/termination.hpp"
#include "cmf/cmrdf.hpp"
#include "cmf/kqcm.hpp"
#include "env/kqcbop.hpp"
#include "base/run/kqrun.hpp"

namespace {

// Words are separated by blanks; "*" is any one word, "..." any words up to ";", "a|b" alternatives
// (each abbreviable). The alternative in capitals is, by convention, the reading part's default.
constexpr std::array<std::string_view, 121> patterns = {
    "equations file = * ;",
    "solution file = * ;",
    "exogenous ... ;",
    "endogenous ... ;",
    "rest exogenous|endogenous ;",
    "use environment|lu|equations|slc|bcv file * ;",
    "take closure from environment|lu|solution file * ;",
    "modify closure from environment|lu|solution file * ;",
    "swap ... ;",
    "cumulatively-retained endogenous ... ;",
    "shock ... ;",
    "classic parameter = * ;",
    "save environment|LU file * ;",
    "verbal description = ... ;",
    "method = johansen|euler|midpoint|GRAGG|newton ;",
    "steps = ... ;",
    "SSL = NONE|all|last ;",
    "SUP = NONE|all|last ;",
    "display file|width|length|decimals = * ;",
    "extrapolation accuracy file = yes|NO ;",
    "file * = * ;",
    "updated file|terminal|formula ... ;",
    "intermediate file|extra * = * ;",
    "model = * ;",
    "version = * ;",
    "identifier = ... ;",
    "XAC-retained ... ;",
    "log file|only = * ;",
    "simulation = YES|no|analyse-closure|policy-closure-analyse ;",
    "CPU = yes|each-action|NO ;",
    "EAA = yes|NO ;",
    "NRP = yes|NO ;",
    "NEQ = yes|NO ;",
    "NDS = yes|NO ;",
    "NWR = yes|NO ;",
    "NUD = yes|NO ;",
    "NIR = yes|NO ;",
    "IZ1 = yes|NO ;",
    "KZ2 = yes|NO ;",
    "DWS = yes|NO ;",
    "RQF = * ;",
    "TWC = yes|NO ;",
    "NWE = yes|NO ;",
    "subintervals = * ;",
    "Auxiliary files = * ;",
    "BCV file = * ;",
    "NSC = yes|NO ;",
    "DPN = yes|NO ;",
    "D1C = yes|NO ;",
    "DOI = yes|NO ;",
    "NEL = yes|NO ;",
    "NSE = yes|NO ;",
    "M28 = yes|NO ;",
    "xwrite ... ;",
    "xdisplay ... ;",
    "xfile ... ;",
    "xset ... ;",
    "xsubset ... ;",
    "NAS = yes|NO ;",
    "NWT = yes|NO ;",
    "SUI = yes|NO ;",
    "automatic accuracy = yes|NO ;",
    "accuracy figures|percent|criterion = * ;",
    "minimum subinterval length|fails = * ;",
    "range test updated|initial values = updated|extrapolated|BOTH|no|YES|warn ;",
    "scale equations = yes|NO ;",
    "statements to shock variable with none exogenous are ok = yes|NO ;",
    "debug options = ... ;",
    "levels results = YES|no ;",
    "closure information file = * ;",
    "SVI file = * ;",
    "start with * = * ;",
    "check-on-read coefficients|sets|elements|all|exact = yes|warn|no ;",
    "ashock ... ;",
    "assertions = YES|no|warn ;",
    "subtotal ... ;",
    "slc file|system_coefficients = YES|no ;",
    "xtransfer ... ;",
    "tshock ... ;",
    "duplicate headers = DELETE|keep|warn|ignore ;",
    "randomize = YES|no ;",
    "set elements read style = MORVA|flexible ;",
    "complementarity steps_approx_run|do_approx_run|report_state_changes|redo_steps|redo_step_min_fraction|"
    "state/bound_error|do_acc_run|approx_as_subtot|subtotals|tolerance|expression_tolerance|variable_tolerance "
    "= ... ;",
    "auto_shocks = YES|no ;",
    "CVL file|system_coefficients = * ;",
    "UDC file = * ;",
    "AVC file = * ;",
    "final_level|change|percent_change|tfinal_level|achange|tchange|apercent_change|tpercent_change ... ;",
    "structurally singular solve modified equations = yes|NO ;",
    "initialise|initialize coefficients = * ;",
    "share_memory ... ;",
    "KestralLU = YES|no ;",
    "KQLUSearchDepth = * ;",
    "KQLUEpsColFilter = * ;",
    "KQLUTreatAsZero = * ;",
    "KQLUClassicReuseU = * ;",
    "KQLUOptimize = * ;",
    "KQLUMaxColDense = * ;",
    " = YES|no ;",
    "Markowitz pivots in MA48 = yes|NO ;",
    "ma48 use_original|compress|increase_mmnz = yes|no|few|slow|medium|fast|veryfast ;",
    "Newton shock|steps-per-euler|extra-steps-at-end = * ;",
    "report Newton errors|min_error = * ;",
    "xpostsim ... ;",
    "arithmetic problems = fatal|warn ;",
    "LU decompose transpose = yes|NO ;",
    "postsim = YES|no ;",
    "WHS = YES|no ;",
    "ESH = yes|NO ;",
    "servants = no|1|2 ;",
    "condensation information file = * ;",
    "submatrix nonzeros information file = * ;",
    "pivots ... ;",
    "base analyse-closure file = * ;",
    "WriteHAV2 = Never|Always|IfNeeded ;",
    "homogeneity check|simulation = real|nominal ;",
    "WriteHAV3 = Never|Always|IfNeeded ;",
    "data job min|low memory = YES|no ;",
    "threads = * ;",
    "tear-case = * ;",
    "mc66-blocks = * ;",
};

// Position of the "method" pattern counted from 1, so it is element 14 of the array. A pattern
// inserted or removed above "method" shifts it, and this number must move with it; otherwise the
// switch in command_file_patterns would overwrite a neighbour such as "verbal description" or
// "steps".
constexpr std::size_t method_entry = 15;
// Has to stay equal to the "method" entry of the table apart from the added "|path": a change to
// one spelling needs the same change in the other. GRAGG keeps its capitals here, so the default
// is the same with either text.
constexpr std::string_view method_with_path = "method = johansen|euler|midpoint|GRAGG|newton|path ;";
// An index into xqdebg::debg. That it equals mscmd, the limit on the number of patterns, has no
// bearing on either: one can change without the other.
constexpr std::int32_t method_path_switch = 130;

}  // namespace

// Copies the constant patterns into a fresh table, so the switch alters only the copy. The
// replacement is made in place: the count stays 121 and the other patterns keep their positions
// whether the switch is on or off.
std::vector<StatementPattern> command_file_patterns() {
  std::vector<StatementPattern> table;
  table.reserve(patterns.size());
  for (const std::string_view p : patterns) table.emplace_back(p);
  // Any nonzero value turns "path" on. The switch is read at each call, so it has to be the same
  // for the counting and the storing pass, or the two would read the file against different
  // "method" patterns.
  if (xqdebg::debg[method_path_switch] != 0) table[method_entry - 1] = method_with_path;
  return table;
}

// Needs the line store filled beforehand. The counting pass leaves the store in place for the
// storing pass, which releases it on success; another pass after that needs the store loaded
// again.
void xqrcmf(bool prelim, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQRCMF");
  const std::vector<StatementPattern> scmd = command_file_patterns();
  const auto nscmd = static_cast<std::int32_t>(scmd.size());
  // With 121 patterns against a limit of 130 there is room for nine more; a table of 131 would
  // stop here, before cmrdf sees it. This counts as a program error, since no Command file can
  // cause it.
  if (nscmd > mscmd) {
    errmes = "E-MSCMD too small";
    termination::error_stop("XQRCMF", errmes.view(), termination::prog_err_id);
    return;
  }
  bool doneok = false;
  // The view refers to scmd without owning it, which is sound because scmd lives until this
  // function ends.
  cmrdf(0, nscmd, TextArrayView(std::span<const StatementPattern>(scmd)), prelim, doneok, errmes);
  // After the counting pass doneok is not looked at, so refused statements are reported only from
  // the storing pass. An error from cmrdf goes back to the caller in errmes, with the line store
  // still allocated.
  if (prelim || is_error(errmes)) return;
  if (doneok) {
    kqcm::cmflines.deallocate();
    return;
  }
  kq_output::kq_to_out('t', 0, "\\\\n There is at least one error in your Command file.");
  // 'n' stands for no LOG: if kqlog leaves it so, the user is not pointed to a file that does not
  // exist.
  char logch = 'n';
  std::int32_t logun = 0;
  kqlog(logch, logun, errmes);
  if (logch != 'n') {
    kqiefn(0, logun, "To see the error(s), look at the LOG file", errmes);
    kq_output::kq_to_out('t', 0, "(Search for %% in this LOG file.)");
  }
  // Set only after kqlog and kqiefn, which are both handed errmes, so that the stop reports this
  // text. The kind is a user error, unlike the table-size stop above.
  errmes = "E-Error in command file input";
  termination::error_stop("XQRCMF", errmes.view(), termination::user_err_id);
}
