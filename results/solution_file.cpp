// The top of the Solution file: the closure-and-variables group, the sets group and the final group
// (condensed-variable tables, submatrix-needed flags, the CND work file or the closure-analysis end).
#include "results/solution_file.hpp"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_suffix.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/chss.hpp"
#include "cmf/cmaccess.hpp"
#include "cmf/cmchss.hpp"
#include "cmf/cmrdf.hpp"
#include "cmf/complist_records.hpp"
#include "cmf/complists.hpp"
#include "cmf/envfile.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/option_records.hpp"
#include "cmf/run_records.hpp"
#include "cmf/xqcmrt.hpp"
#include "har/equations_file.hpp"
#include "har/header_position.hpp"
#include "har/new_file_close.hpp"
#include "base/fio/fio.hpp"
#include <cstring>
#include "har/model_records_common.hpp"
#include "har/records_4b.hpp"
#include "har/set_records.hpp"
#include "har/typed_headers.hpp"
#include "lu/driver_records.hpp"
#include "lu/run_units.hpp"
#include "lu/solve_records.hpp"
#include "results/array_views.hpp"
#include "results/solution_records.hpp"
#include "runtime/runfiles/axt_readers.hpp"
#include "solver/complementarity/run_records.hpp"
#include "solver/condensed_records.hpp"
#include "solver/verbal_description.hpp"
#include "solver/subinterval_standins.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc6.hpp"
#include "tables/xqmemwf.hpp"

namespace {

using results_views::head;
using results_views::ro;
using results_views::rw;

constexpr std::string_view routine = "XQSSIM";
// Guards against a second closure group in one run: xqssim sets it just before writing that group
// and stops if it is already set. A juststss call neither tests nor sets it.
bool top_written = false;

// Nothing in this helper itself leaves the caller, which is why the checks here are written as
// return stop(...): if error_stop comes back, the routine ends at once with the text in errmes.
void stop(std::string_view text, ErrorText& errmes, std::int32_t kind = termination::prog_err_id,
          std::string_view name = routine) {
  errmes = text;
  termination::error_stop(name, errmes.view(), kind);
}

// A component-list pair over the condensed and backsolved variables.
struct Pair {
  // One count per condensed or backsolved variable. The list names components only for variables
  // chosen in part; a count of zero or of the full size needs no entries. For variables of 3, 4
  // and 5 components, counts 3, 0, 2 mean two list entries, total 2 and chosen() 5.
  std::vector<std::int32_t> counts;
  std::vector<std::int32_t> list;
  std::int32_t total = 0;  // list entries in use
  std::int32_t chosen() const {
    return std::accumulate(counts.begin(), counts.end(), 0, [](std::int32_t s, std::int32_t c) { return s + std::max(c, 0); });
  }
};

// Both vectors get at least one element, so there is storage to point at even without variables.
// The list length doubles as the capacity passed to the choosers, so a pair has to be sized here
// before they fill it.
Pair sized_pair() {
  Pair p;
  p.counts.assign(static_cast<std::size_t>(std::max(vqinc1::numbvc, 1)), 0);
  p.list.assign(static_cast<std::size_t>(std::max(vqinc5::mmlist, 1)), 0);
  return p;
}

// Every component of every BVC variable.
Pair all_components() {
  Pair p = sized_pair();
  for (std::int32_t k = 1; k <= vqinc1::numbvc; ++k) p.counts[static_cast<std::size_t>(k - 1)] = vqinc1::bvcncp(k);
  return p;
}

// The pair of the condensed variables' counts (one per condensed variable, in order) and their
// list, over the BVC variables: a backsolved variable takes backsolved_count(k-th BVC variable).
template <typename F>
Pair over_bvc(const FArray<std::int32_t, 1>& condensed, const FArray<std::int32_t, 1>& list, std::int32_t total,
              F backsolved_count) {
  // kc numbers the condensed variables and kb the condensed and backsolved ones together;
  // variables of any other status advance neither. With statuses c, o, b, c, condensed counts 2
  // and 1, and a backsolved count of 4, the result is 2, 4, 1.
  Pair p = sized_pair();
  std::int32_t kc = 0, kb = 0;
  for (std::int32_t v = 1; v <= jqxqcom1::numvc; ++v) {
    const FixedText<1>& s = jqxqcom1::vcstat(v);
    if (s == "c") {
      ++kc;
      ++kb;
      p.counts[static_cast<std::size_t>(kb - 1)] = condensed(kc);
    } else if (s == "b") {
      ++kb;
      p.counts[static_cast<std::size_t>(kb - 1)] = backsolved_count(kb);
    }
  }
  // Backsolved variables are never partly chosen, so the condensed list serves unchanged.
  p.total = std::max(total, 0);
  // The run's list can be longer than mmlist, for example after marker_shocks has enlarged shlst,
  // so the copy grows to hold it.
  if (p.list.size() < static_cast<std::size_t>(p.total)) p.list.resize(static_cast<std::size_t>(p.total));
  std::copy(list.data(), list.data() + std::min<std::int64_t>(p.total, list.size()), p.list.begin());
  return p;
}

// Start position of each variable's first value in the values listed variable after variable;
// 0 for a variable without values.
std::vector<std::int32_t> start_positions(const std::vector<std::int32_t>& counts, std::int32_t n) {
  std::vector<std::int32_t> pos(static_cast<std::size_t>(std::max(n, 1)), 0);
  // Positions are 1-based, and next moves on by the counts alone: counts 2, 0, 3 give 1, 0, 3.
  // Negative counts are taken as zero.
  std::int32_t next = 1;
  for (std::int32_t k = 0; k < n; ++k) {
    const std::int32_t c = std::max(counts[static_cast<std::size_t>(k)], 0);
    pos[static_cast<std::size_t>(k)] = c > 0 ? next : 0;
    next += c;
  }
  return pos;
}

// Whether the run writes the "4b" form.
bool form_4b() { return model_records::form_of(kqbas1_variables::programslfilewritetype.view()) == "4b"; }

// The BVC variables' components chosen by the Command-file statements of newdes from the old pair.
void choose_from_cmf(std::string_view olddes, std::string_view newdes, char deflt, const Pair& old, const Pair& def,
                     Pair& out, ErrorText& errmes) {
  using namespace jqxqcom1;
  using namespace vqinc1;
  const std::int32_t ncol = std::max(std::accumulate(bvcncp.data(), bvcncp.data() + numbvc, 0), 1);
  std::vector<char> bset(static_cast<std::size_t>(ncol), ' '), sset(static_cast<std::size_t>(ncol), ' ');
  std::vector<std::int32_t> comps(static_cast<std::size_t>(std::max(vqinc5::mmcomp, 1)), 0);
  std::string sbtdes(77, ' ');
  std::int32_t totalc = 0;
  const FArrayView<const std::int32_t, 1> ssiosi4v = ro(jqxqcom1::ssiosi4);
  const FArrayView<const std::int32_t, 1> ssmpsti4v = ro(jqxqcom1::ssmpsti4);
  // The choice is written straight into out through views, so out must already be sized; the
  // length of its list is passed as the MMLIST limit. The statements are taken from the Command
  // file held in kqcm, not from a unit.
  cmchss(olddes, newdes, deflt, numbvc, TextArrayView(bvcnam), ro(bvcncp), static_cast<std::int32_t>(out.list.size()),
         "MMLIST", ro(old.counts), old.total, ro(old.list), ro(def.counts), def.total, ro(def.list), rw(out.counts),
         out.total, rw(out.list), totalc, 80, ncol, FArrayView<char, 1>(bset.data(), {FBounds{1, ncol}}), ncol,
         FArrayView<char, 1>(sset.data(), {FBounds{1, ncol}}), static_cast<std::int32_t>(comps.size()), "MMCOMP",
         rw(comps), true, mmnst, numst, TextArrayView(stnam), ro(bvcnin), dbvcsn, ro(bvcstn), kqcm::mmcmch,
         ro(kqcm::cmch), kqcm::mmcm, kqcm::cmst.view(), ro(kqcm::cmen), kqcm::ncm, std::span<char>(sbtdes), true,
         ro(ssz), TextArrayView(stelst), TextArrayView(sttp), ro(stadd), vqinc3::mmel, TextArrayView(vqinc3::stel),
         mmnss, numss, ro(ssltsn), ro(ssbgsn), ssiosi4v, ssmpsti4v, vqinc6::dssmpi4, vqinc6::nssmpi4,
         ro(vqinc6::ssmpi4), false, TextArrayView(bvclvn), errmes);
}

// The interactive chooser over the BVC variables, among the olddes components of the old pair.
void choose_interactively(std::string_view olddes, std::string_view newdes, const Pair& old, Pair& out,
                          ErrorText& errmes) {
  ClosureModel m;
  m.nvar = vqinc1::numbvc;
  m.vcnam = TextArrayView(vqinc1::bvcnam);
  m.ncomp = ro(vqinc1::bvcncp);
  std::int32_t totalc = 0;
  chss(m, olddes, newdes, "am1fsLw", ro(old.counts), old.total, ro(old.list), rw(out.counts), out.total, rw(out.list),
       totalc, errmes);
}

// The closure-analysis headers and marker shocks ---------------------------------------------------

// Per condensed component: "y" exogenous, "n" endogenous, "s" shocked.
std::vector<char> component_status(const FArray<std::int32_t, 1>& exc, const FArray<std::int32_t, 1>& exl,
                                   const FArray<std::int32_t, 1>& shc, const FArray<std::int32_t, 1>& shl,
                                   ErrorText& errmes) {
  using namespace vqinc1;
  const std::int32_t ncol = std::max(totcol, 1);
  std::vector<char> st(static_cast<std::size_t>(ncol), 'n');
  const FArrayView<char, 1> flags(st.data(), {FBounds{1, ncol}});
  // The lists may belong to this run or to the base file and can differ in length, so the limit
  // passed on is the largest of mmlist and both sizes.
  const std::int32_t mml = std::max<std::int32_t>({vqinc5::mmlist, static_cast<std::int32_t>(exl.size()),
                                                   static_cast<std::int32_t>(shl.size()), 1});
  ssltc('y', 'n', ro(exc), ro(exl), ro(cvcncp), totcol, numcvc, mml, ncol, 1, flags, errmes);
  // This pass has to come second: a shocked component is exogenous too, and its 's' must replace
  // the 'y' set by the first pass.
  ssltc2(true, 's', 'n', ro(shc), ro(shl), ro(cvcncp), totcol, numcvc, mml, ncol, 1, flags, errmes);
  return st;
}

// Replaces this run's shocks by a set that shows where its closure and shocks differ from those of
// a base Solution file. Both closures are reduced to one status letter per condensed component,
// the two are compared column by column, and shcomp, shlst and shock are rewritten. The base
// file's shocks are read with this run's component counts, so it has to describe the same system.
void marker_shocks(ErrorText& errmes) {
  using namespace vqinc1;
  using namespace vqinc5;
  // Taken before anything is changed, because the end of this routine overwrites shcomp and shlst.
  const std::vector<char> policy = component_status(excmp, exlst, shcomp, shlst, errmes);

  // The base Solution file named by the Command file.
  bool iscmdf = false;
  kqcmdf(iscmdf, errmes);
  FixedText<512> name;
  bool found = false;
  if (iscmdf) {
    std::int32_t ival = 0;
    float rval = 0.0F;
    cmpsc("base analyse-closure file", 'c', 5, found, text_out(name), ival, rval, errmes);
  }
  if (!found) {
    kq_output::kq_to_out('t', 0,
              " %% Expect statement of the form \"base analyse-closure file = * ;\"   but did not find one on the "
              "Command file.");
    return stop("E-Base analyse-closure file not specified", errmes, termination::user_err_id);
  }
  bool rootok = false;
  FixedText<512> root;
  std::int32_t lroot = 0;
  // The name is brought to its final form first, so that the clash check and the open below work
  // on the same name and suffix.
  xqcmrt(rootok, text_out(root), lroot, errmes);
  kqreps("cmf", rootok, root.trimmed(), text_out(name), errmes);
  FixedText<4> suffix;
  std::int32_t lsuf = 0;
  kqsuf("sln", text_out(suffix), lsuf, errmes);
  kqomsf(text_out(name), suffix.view(), errmes);

  // The Solution file of this run under the same name (a closure analysis keeps it) would be read
  // in its place and then written over the base file.
  claim_named_input(name.trimmed(), suffix.trimmed(), "E-Base analyse-closure file is a file the run writes");
  std::int32_t unit = 0;
  kquni2("new", unit, "BASSLU", errmes);
  FixedText<512> fname;
  bool ok = false;
  opflps(unit, "old", "unformatted", name.trimmed(), suffix.trimmed(), text_out(fname), ok, errmes);
  if (!ok) return stop("E-Cannot open Base analyse-closure file", errmes, termination::user_err_id);

  // Its closure over its condensed variables, and its shocks over its BVC variables.
  FArray<std::int32_t, 1> bex(std::max(numcvc, 1)), bend(std::max(numcvc, 1)), bexl(std::max(mmlist, 1)),
      bendl(std::max(mmlist, 1)), work(std::max(mmcomp, 1)), bcncp(std::max(numcvc, 1));
  FArray<FixedText<15>, 1> bnames(std::max(numcvc, 1));
  std::int32_t nfile = 0, versn = 0, bexn = 0, bendn = 0;
  FixedText<8> bmodel;
  FixedText<60> bmodid;
  // The file's closure fills arrays of this run's condensed variables: its count is read first, and a
  // file of another condensed system is refused before its closure is read into them.
  for (const bool justnum : {true, false}) {
    rdensl(unit, justnum, nfile, numcvc, std::max(mmcomp, 1), work.view(), text_out(bmodel), versn,
           text_out(bmodid), TextArraySpan(bnames), bcncp.view(), bex.view(), bend.view(), std::max(mmlist, 1),
           "MMLIST", bexn, bexl.view(), bendn, bendl.view(), false, errmes);
    if (justnum && nfile != numcvc) {
      kq_output::kq_to_out('t', 0, "\\\\n %% The base analyse-closure file '", fname.trimmed(), "'\\\\n  has ",
                           decimal_text(nfile), " variables in its condensed system (header VCS0),",
                           "\\\\n  but this model has ", decimal_text(numcvc), ".");
      return stop("E-Base analyse-closure file is of another condensed system", errmes, termination::user_err_id);
    }
  }
  // SHCK is written over condensed and backsolved variables, see write_closure_group, so it is
  // read over numbvc variables and then cut down to the condensed ones. The list can stay as it
  // is, since over_bvc gives backsolved variables a shock count of zero and so no entries.
  FArray<std::int32_t, 1> bshb(std::max(numbvc, 1)), bshl(std::max(mmlist, 1));
  std::int32_t bshn = 0;
  rptrd(unit, "SHCK", true, "ha", numbvc, ro(bvcncp), bshb.view(), bshn, std::max(mmlist, 1), "MMLIST", bshl.view(),
        errmes);
  // The shock counts of the condensed variables only.
  FArray<std::int32_t, 1> bsh(std::max(numcvc, 1));
  std::int32_t kcvc = 0, kbvc = 0;
  for (std::int32_t v = 1; v <= jqxqcom1::numvc; ++v) {
    const FixedText<1>& s = jqxqcom1::vcstat(v);
    if (s == "c") {
      ++kbvc;
      ++kcvc;
      if (kcvc <= numcvc) bsh(kcvc) = bshb(kbvc);
    } else if (s == "b") {
      ++kbvc;
    }
  }
  if (kcvc != numcvc) return stop("E-KCVC/NUMCVC problem", errmes);
  if (kbvc != numbvc) return stop("E-KBVC/NUMBVC problem", errmes);
  // The number of shock values expected under SHOC, which holds them in column order; b in the
  // comparison loop indexes them.
  const std::int32_t nbase = std::accumulate(bsh.data(), bsh.data() + numcvc, 0);
  std::vector<float> bvals(static_cast<std::size_t>(std::max(nbase, 1)), 0.0F);
  FixedText<70> lname;
  getrmc(unit, "SHOC", bvals, std::max(nbase, 1), 1, nbase, 1, text_out(lname), errmes);
  if (is_error(errmes)) return stop(errmes.view(), errmes, termination::user_err_id);
  clseq(unit, "keep", errmes);
  kqunit("end", unit, errmes);
  const std::vector<char> base = component_status(bex, bexl, bsh, bshl, errmes);

  // The new shocked selection.
  std::vector<float> values;
  // New values are gathered in local vectors because the loop still reads the old ones through
  // shock(c). b and c count the shocked components met so far in the base file and in this run.
  // Both advance on every shocked component, even where its value is not used; otherwise later
  // values would be taken from the wrong place.
  std::vector<std::int32_t> newcount(static_cast<std::size_t>(std::max(numcvc, 1)), 0);
  std::vector<std::vector<std::int32_t>> newcomps(static_cast<std::size_t>(std::max(numcvc, 1)));
  std::int32_t b = 0, c = 0, col = 0;
  for (std::int32_t v = 1; v <= numcvc; ++v) {
    for (std::int32_t i = 1; i <= cvcncp(v); ++i) {
      const char B = base[static_cast<std::size_t>(col)], P = policy[static_cast<std::size_t>(col)];
      ++col;
      bool take = false;
      float value = 0.0F;
      // Results by status, base first: shocked in both gives 333; shocked then merely exogenous
      // keeps the base value; exogenous then shocked takes this run's value; endogenous then
      // shocked gives 222; endogenous then exogenous gives 111. In the remaining cases the
      // component gets no shock.
      if (B == 's') {
        ++b;
        if (P == 's') {
          ++c;
          take = true;
          value = 333.0F;
        } else if (P == 'y') {
          take = true;
          value = bvals[static_cast<std::size_t>(b - 1)];
        }
      } else if (B == 'y') {
        if (P == 's') {
          ++c;
          take = true;
          value = shock(c);
        }
      } else {
        if (P == 's') {
          ++c;
          take = true;
          value = 222.0F;
        } else if (P == 'y') {
          take = true;
          value = 111.0F;
        }
      }
      if (!take) continue;
      values.push_back(value);
      ++newcount[static_cast<std::size_t>(v - 1)];
      newcomps[static_cast<std::size_t>(v - 1)].push_back(i);
    }
  }
  std::vector<std::int32_t> list;
  for (std::int32_t v = 1; v <= numcvc; ++v) {
    const std::int32_t n = newcount[static_cast<std::size_t>(v - 1)];
    shcomp(v) = n;
    // List entries are made just for variables shocked in part: 2 of 5 components give two
    // entries, 5 of 5 give none. over_bvc later copies the list in this form.
    if (n > 0 && n < cvcncp(v))
      list.insert(list.end(), newcomps[static_cast<std::size_t>(v - 1)].begin(),
                  newcomps[static_cast<std::size_t>(v - 1)].end());
  }
  tshlst = static_cast<std::int32_t>(list.size());
  if (shlst.size() < tshlst) shlst.allocate(tshlst);
  std::copy(list.begin(), list.end(), shlst.data());
  tshock = static_cast<std::int32_t>(values.size());
  if (shock.size() < tshock) shock.allocate(tshock);
  std::copy(values.begin(), values.end(), shock.data());
}

// One real array as a header ("ha") or as its name record and array records ("4b").
void put_reals(std::int32_t unit, std::string_view header, std::span<const float> values, std::int32_t n,
               std::string_view lname, ErrorText& errmes) {
  if (form_4b()) {
    records_4b::write_text_record(routine, unit, header, errmes);
    wr1r1b(unit, static_cast<std::int32_t>(values.size()), values, 1, n, model_records::limits(errmes).mmrlr,
           model_records::filpb, errmes);
  } else {
    putrm(unit, header, values, static_cast<std::int32_t>(values.size()), 1, n, 1, lname, errmes);
  }
}

// A "4b" record of four blanks followed by the bytes of the values.
template <typename T>
void write_tagged(std::int32_t unit, std::span<const T> values, ErrorText& errmes) {
  // Blanks and values are joined in one buffer because they must form a single record: one float
  // gives 8 bytes, two characters give 6.
  std::vector<std::byte> rec(4 + sizeof(T) * values.size());
  std::fill_n(rec.begin(), 4, std::byte{' '});
  if (!values.empty()) std::memcpy(rec.data() + 4, values.data(), sizeof(T) * values.size());
  std::string msg;
  const int ios = fio::write_record(unit, rec, &msg);
  if (ios != 0) records_4b::stop_write(routine, unit, ios, errmes);
}

// Both file forms follow the same sequence here, and where they differ the branch is chosen by
// form_4b. Counts and lists are written over condensed and backsolved variables, so the four pairs
// must use the same numbering as bvcnam and bvcncp, which sized_pair and over_bvc provide.
void write_closure_group(char ssl, const Pair& ex, const Pair& end, const Pair& sh, const Pair& cum,
                         ErrorText& errmes) {
  using namespace jqxqcom1;
  using namespace vqinc1;
  using namespace vqinc5;
  const std::int32_t u = xqun1::slnun;
  const std::string wt = form_4b() ? "4b" : "ha";
  using model_records::put_ints;
  using model_records::put_texts;
  put_texts(u, "VCNM", TextArrayView(vcnam), numvc, 15, "VCNAM(NUMVC) - names of all the variables", errmes);
  put_ints(u, "VCNI", head(vcnind, numvc), numvc, "VCNIND(NUMVC) - how many arguments each variable has", errmes);
  put_ints(u, "VCSP", head(vcstnp, numvc), numvc, "VCSTNP(NUMVC) - pointers into VCSTN array for each variable",
           errmes);
  put_ints(u, "VCSN", head(vcstn, nvcstn), nvcstn, "VCSTN(NVCSTN) - set numbers arguments range over var1,var2 etc",
           errmes);
  std::vector<FixedText<1>> vcs0(static_cast<std::size_t>(std::max(numvc, 1)));
  // Status "B" is stored as "s" in the file; the change is made in a copy, so vcstat keeps its own
  // letter for later tests.
  for (std::int32_t v = 1; v <= numvc; ++v) vcs0[static_cast<std::size_t>(v - 1)] = vcstat(v) == "B" ? "s" : vcstat(v);
  put_texts(u, "VCS0", TextArrayView(std::span<const FixedText<1>>(vcs0)), numvc, 1,
            "VCSTAT(NUMVC) - c=condensed b=backsolved o=omitted s=subbed out", errmes);
  put_texts(u, "VCT0", TextArrayView(vctp), numvc, 1, "VCTP(NUMVC) p=%-change, c=change", errmes);
  put_texts(u, "VCL0", TextArrayView(vclb), numvc, 80, "VCLB(NUMVC) - Labelling information for variables", errmes);
  put_texts(u, "VPQ0", TextArrayView(vcvpqtype), numvc, 1,
            "VPQType(NUMVC). v=Value, p=Price, q=Quantity, n=None, u=Unspecified", errmes);
  wmodel(u, wt, model.view(), vers, modid.view(), errmes);

  using namespace verbal_description;
  if (form_4b()) {
    records_4b::write_text_record(routine, u, "VDSC", errmes);
    wr1c1b(u, static_cast<std::int32_t>(desc.size()), TextArrayView(desc), 1, numdes,
           model_records::limits(errmes).mmrlch, model_records::filpb, errmes);
  } else {
    putcv(u, "VDSC", TextArrayView(desc), static_cast<std::int32_t>(desc.size()), 1, numdes, 79,
          "Verbal description of this simulation", errmes);
  }
  wrvars(u, wt, 'b', std::max(mmnbvc, numbvc), numbvc, TextArrayView(bvcnam), ro(bvcncp), errmes);
  wrptr(u, "OREX", wt, "Exogenous components (condensed+backsolved)", numbvc, numbvc, ro(ex.counts), ex.total,
        static_cast<std::int32_t>(ex.list.size()), ro(ex.list), errmes);
  wrptr(u, "ORND", wt, "Endogenous components (condensed+backsolved)", numbvc, numbvc, ro(end.counts), end.total,
        static_cast<std::int32_t>(end.list.size()), ro(end.list), errmes);
  if (form_4b()) {
    records_4b::write_text_record(routine, u, "UVAL", errmes);
    const float uv[1] = {xqpf1::uma28};
    write_tagged<float>(u, uv, errmes);
  } else {
    const float uv[1] = {xqpf1::uma28};
    putrv(u, "UVAL", uv, 1, 1, 1, 1, "Value of classic U parameter", errmes);
  }
  wrptr(u, "SHCK", wt, "Shocked components (condensed+backsolved)", numbvc, numbvc, ro(sh.counts), sh.total,
        static_cast<std::int32_t>(sh.list.size()), ro(sh.list), errmes);
  const std::vector<float> shocks(shock.data(), shock.data() + std::clamp<std::int64_t>(tshock, 0, shock.size()));
  std::vector<float> shock_values = shocks;
  // Without shocks one zero is kept as storage, while the count passed on is still tshock, so that
  // zero is not counted as a shock.
  if (shock_values.empty()) shock_values.push_back(0.0F);
  if (form_4b()) {
    wr1r1b(u, static_cast<std::int32_t>(shock_values.size()), shock_values, 1, tshock,
           model_records::limits(errmes).mmrlr, model_records::filpb, errmes);
  } else {
    // PSHK is written just in this form. It tells where a variable's values start in SHOC, with 0
    // for a variable that has no shocks.
    const std::vector<std::int32_t> pshk = start_positions(sh.counts, numbvc);
    putim(u, "PSHK", pshk, numbvc, 1, numbvc, 1, "Start pos of shocks for vars [header VARS] in shocks [header SHOC]",
          errmes);
    putrm(u, "SHOC", shock_values, static_cast<std::int32_t>(shock_values.size()), 1, tshock, 1,
          "Shock values (nonzero ones only)", errmes);
  }
  // The first letter is 'b' if subtotals are wanted, either through ssl or through a positive
  // nsubtoac, and 'y' if not; the second is fixed at 'n'.
  const char cina[2] = {ssl != 'n' || xqsubt1::nsubtoac > 0 ? 'b' : 'y', 'n'};
  if (form_4b()) {
    records_4b::write_text_record(routine, u, "CINA", errmes);
    write_tagged<char>(u, std::span<const char>(cina, 2), errmes);
  } else {
    putcv(u, "CINA", TextArrayView(cina, 1, 2), 2, 1, 2, 1,
          "Cumulative answer (b=cum+subtotals, y=cum only) and Indiv col answer", errmes);
  }
  wrptr(u, "CMND", wt, "Cumulatively-retained endogenous components (condensed+backsolved)", numbvc, numbvc,
        ro(cum.counts), cum.total, static_cast<std::int32_t>(cum.list.size()), ro(cum.list), errmes);
  const std::vector<std::int32_t> pcum = start_positions(cum.counts, numbvc);
  put_ints(u, "PCUM", std::span<const std::int32_t>(pcum.data(), static_cast<std::size_t>(numbvc)), numbvc,
           "Start pos of results for vars [header VARS] in cum've or subtot sols", errmes);
  if (xqclospluszeros::solnisclosurepluszeros || xqanalpolclosure::analysepolclosure) {
    // A closure analysis ends without solving, so the solution is written here as zeros, one per
    // cumulatively-retained component, which matches the start positions just written under PCUM.
    const std::int32_t tc = cum.chosen();
    const std::vector<float> zeros(static_cast<std::size_t>(std::max(tc, 1)), 0.0F);
    put_reals(u, "CUMS", zeros, tc, "Cumulative solution (cum-retained endogenous components only)", errmes);
  }
}

void write_sets_group(ErrorText& errmes) {
  using namespace jqxqcom1;
  const std::int32_t u = xqun1::slnun;
  const std::string wt = form_4b() ? "4b" : "ha";
  // Stays in force until the function returns, so it covers the set records written below.
  axt_read::EchoOff quiet;
  wrsts(u, wt, mmnst, numst, TextArrayView(stnam), head(ssz, mmnst), TextArrayView(stlb), true, false, mmnst,
        TextArrayView(stpostsim), errmes);
  model_records::put_ints(u, "SIST", head(stist, numst), numst, "STIST - intertemporal set start positions", errmes);
  model_records::put_texts(u, "STIM", TextArrayView(stistm), numst, 6, "STISTM - intertemporal set element stems",
                           errmes);
  wrstel(u, wt, mmnst, numst, head(ssz, mmnst), TextArrayView(stelst), vqinc3::mmel, TextArrayView(vqinc3::stel), true,
         false, mmnst, TextArrayView(stpostsim), true, head(stadd, mmnst), head(stszub, mmnst), errmes);
  wrssmp(u, wt, mmnss, numss, head(ssltsn, mmnss), head(ssbgsn, mmnss), head(jqxqcom1::ssiosi4, mmnss),
         head(jqxqcom1::ssmpsti4, mmnss + 1), mmnst, numst, TextArrayView(sttp), head(ssz, mmnst), vqinc6::dssmpi4,
         vqinc6::nssmpi4, head(vqinc6::ssmpi4, vqinc6::dssmpi4), true, false, mmnst, TextArrayView(stpostsim), mmnss,
         TextArrayView(sspostsim), errmes);
}

void write_cnd_file(const Pair& cum, const Pair* slx, ErrorText& errmes) {
  std::int32_t unit = 0;
  kquni2("new", unit, "CNDWKU", errmes);
  // Comes before the open, because opening as "new" could replace a file the run still needs. The
  // name is registered as a work file once the open has succeeded.
  refuse_own_file_over_result(xqmemwf::cndwkfil.trimmed());
  bool ok = false;
  opflpn(unit, xqmemwf::cndwkfil.trimmed(), "new", "unformatted", ok, errmes);
  if (!ok) return stop("E-Unable to open CND Work file", errmes, termination::user_err_id);
  termination_types::register_work_file(xqmemwf::cndwkfil.trimmed());
  const std::int32_t nv = vqinc1::numbvc;
  wrptr(unit, "CMND", "ha", " ", nv, nv, ro(cum.counts), cum.total, static_cast<std::int32_t>(cum.list.size()),
        ro(cum.list), errmes);
  // A null slx means that no XAC-retained selection was made; the record is then left out and
  // slxoncndwk is set to false.
  if (slx != nullptr)
    wrptr(unit, "SLXR", "ha", " ", nv, nv, ro(slx->counts), slx->total, static_cast<std::int32_t>(slx->list.size()),
          ro(slx->list), errmes);
  xqmemwf::iscndwkfil = true;
  xqmemwf::slxoncndwk = slx != nullptr;
  clseq(unit, "keep", errmes);
  kqunit("end", unit, errmes);
}

// Ends a closure analysis on purpose with an error: the Solution file is complete but holds zeros
// instead of results. The ANCL header marks it as such.
void closure_analysis_end(ErrorText& errmes) {
  const std::int32_t u = xqun1::slnun;
  const char y = 'y';
  model_records::put_texts(u, "ANCL", TextArrayView(&y, 1, 1), 1, 1, "This is an analyse-closure Solution file",
                           errmes);
  // The file is closed and the flags are set before stop, because nothing after that call is sure
  // to run, and the file has to outlast the error end.
  if (kqbas1_procedures::getkqishafile(u))
    clnwhf(u, "keep", errmes);
  else
    clseq(u, "keep", errmes);
  xqlg1::slnop = false;
  xqlg1::kpsln = true;
  const std::string w = xqanalpolclosure::analysepolclosure ? "policy-closure-analyse" : "analyse-closure";
  kq_output::kq_to_out('t', 0, "\\\\n %% Have now completed the \"simulation = ", w, " ;\" case.\\\\n  Are about to end with a fatal error.\\\\n ",
            " You should be able to load the SL4 and SLC files into EQPROBE.\\\\n ",
            "Good luck with sorting out your closure problem! ");
  stop("E-Solution contains closure and zero endogenous values", errmes, termination::user_err_id);
}

}  // namespace

// Builds the argument-set table of the condensed and backsolved variables from that of all
// variables. choose_from_cmf passes bvcnin and bvcstn on, so xqssim calls this before any choice
// is made.
void xqbvc1(ErrorText& errmes) {
  kq_callinfo::Frame frame("XQBVC1");
  using namespace jqxqcom1;
  using namespace vqinc1;
  std::int32_t p = 0, nb = 0, kb = 0;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    const std::int32_t n = vcnind(v);
    if (vcstat(v) == "c" || vcstat(v) == "b") {
      ++kb;
      if (bvcnin.size() < kb) bvcnin.resize(kb);
      bvcnin(kb) = n;
      // Tested before the array grows, so dbvcsn limits the table even though bvcstn could be
      // enlarged.
      if (nb + n > dbvcsn) return stop("E-DBVCSN error", errmes, termination::prog_err_id, "XQBVC1");
      if (bvcstn.size() < nb + n) bvcstn.resize(nb + n);
      for (std::int32_t a = 1; a <= n; ++a) bvcstn(nb + a) = vcstn(p + a);
      nb += n;
    }
    // p moves past the arguments of skipped variables as well. For a c variable over sets 3 and 4,
    // an o variable over 5 and a b variable over 7, vcstn is 3, 4, 5, 7; bvcnin becomes 2, 1,
    // bvcstn 3, 4, 7, and nbvcsn 3.
    p += n;
  }
  nbvcsn = nb;
}

// Writes the top of the Solution file in a fixed order: closure group, sets group, final group.
// Action "all" does the three, "notstss" leaves out the sets and "juststss" writes the sets alone.
// The pairs are made once from the closure and shock arrays, and the cumulative and XAC selections
// made here also go to the CND work file.
void xqssim(std::string_view action, bool lhrhdn, char ssl, std::int32_t /*npassa*/, bool autacc, ErrorText& errmes) {
  kq_callinfo::Frame frame(routine);
  using namespace vqinc1;
  using namespace vqinc5;
  const bool all = text_equal(action, "all"), notstss = text_equal(action, "notstss"),
             juststss = text_equal(action, "juststss");
  if (!all && !notstss && !juststss) return stop(cat_text("E-Unexpected ACTION:", action), errmes);
  vqinc6::setupssi4(errmes);

  Pair ex, end, sh, cum, slx;
  bool have_slx = false;
  if (!juststss) {
    // Nothing is written in this case, not even the sets for "all"; the tables set up above are
    // still released.
    if (cplog1::cpdoac) {
      vqinc6::deallssi4(errmes);
      return;
    }
    if (cplog1::cpdoap && cplog2::cprdos) return stop("E-Expect CPRDOS false here", errmes);
    bool isrec = false, iscmdf = false;
    kqrec(isrec, errmes);
    kqcmdf(iscmdf, errmes);
    if (scshm) return stop("E-Expect SCSHM false", errmes);
    // With lhrhdn the shock values are read back from the SHOC record that xqshk writes to the SWK
    // file when wrshk is set, before anything below uses the shock array.
    if (lhrhdn) {
      kqrew(xqun1::swkun, errmes);
      std::array<char, 4> tempch{};
      posfil(xqun1::swkun, "SHOC", tempch, errmes);
      r1r1bd(xqun1::swkun, mmshk, "MMSHK", std::span<float>(shock.data(), static_cast<std::size_t>(shock.size())), 1,
             tshock, model_records::filpb, model_records::tfilpb(), errmes);
    }
    // Placed after the reload, since it reads the run's own shocks, and before the pairs are made,
    // since it replaces shcomp, shlst and shock.
    if (xqanalpolclosure::analysepolclosure) marker_shocks(errmes);
    xqbvc1(errmes);

    // Backsolved variables are endogenous in full: zero exogenous and shocked components, and
    // their whole component count among the endogenous.
    ex = over_bvc(excmp, exlst, texlst, [](std::int32_t) { return 0; });
    end = over_bvc(endcmp, endlst, tndlst, [](std::int32_t kb) { return bvcncp(kb); });
    sh = over_bvc(shcomp, shlst, tshlst, [](std::int32_t) { return 0; });

    // Cumulatively-retained endogenous components.
    cum = sized_pair();
    if (iscmdf) {
      kq_output::kq_to_out('t', 0, "\\\\n CUMULATIVELY-RETAINED ENDOGENOUS\\\\n --------------------------------\\\\n");
      choose_from_cmf("endogenous", "cumulatively-retained endogenous", 'a', end, end, cum, errmes);
    } else {
      while (true) {
        choose_interactively("endogenous", "cumulatively-retained endogenous", end, cum, errmes);
        // An empty choice is put to the user again if the run can recover from input errors, and
        // ends the run if not.
        if (cum.chosen() > 0) break;
        kq_output::kq_to_out('t', 0, "\\\\n At least one component must be cumulatively-retained endogenous.");
        if (!isrec) return stop("E-No cumulatively-retained endogenous component", errmes, termination::inp_non_recov_err_id);
        kq_output::kq_to_out('t', 0, " Please respond again.");
      }
    }
    tcnlst = cum.total;

    if (iscmdf)
      wqvdcf(cpch1::meth0.view(), cpin1::nmsts0, FArrayView<const std::int32_t, 1>(cpin1::mstsl0.data(), {FBounds{1, 3}}),
             xqrun1::nsint, cplog4::autac0, errmes);
    else
      vbdsc(vqinc1::method.view(), vqinc5::nmstsl, ro(vqinc5::mstsl), xqrun1::nsint, autacc, errmes);

    // XAC-retained components.
    if (cpin1::nmsts0 > 1 || xqdebg::debg[1] != 0) {
      have_slx = true;
      slx = sized_pair();
      if (iscmdf) {
        choose_from_cmf("all", "XAC-retained", 'd', all_components(), end, slx, errmes);
      } else if (xqpf1::svslx) {
        choose_interactively("all", "XAC-retained", all_components(), slx, errmes);
      } else {
        slx = end;
        kq_output::kq_to_out('t', 0, "\\\\n  Total number (of components) chosen to\\\\n   be XAC-retained is ",
                  std::to_string(slx.chosen()), ".\\\\n");
      }
      tsxlst = slx.total;
    }

    if (top_written) return stop("E-Top of Solution file written twice", errmes);
    top_written = true;
    write_closure_group(ssl, ex, end, sh, cum, errmes);
  }

  if (!notstss) write_sets_group(errmes);

  if (!juststss) {
    using namespace jqxqcom1;
    xqwcva("b", xqun1::slnun, form_4b() ? "4b" : "ha", numvc, ro(vcstat), ro(vcnind), dvcstn, ro(vcstn),
           ro(vclb), false, mmnst, numst, ro(stpostsim), errmes);
    std::int32_t kc = 0;
    if (smnd.size() < numvc) smnd.resize(numvc);
    for (std::int32_t v = 1; v <= numvc; ++v) {
      bool needed = false;
      if (vcstat(v) == "c") {
        ++kc;
        // A condensed variable needs its submatrix if some component is endogenous or shocked; one
        // that is wholly exogenous and unshocked does not. kc advances just on condensed
        // variables, because endcmp and shcomp are indexed by them.
        needed = endcmp(kc) > 0 || shcomp(kc) > 0;
      }
      smnd(v) = needed ? "y" : "n";
    }
    // A closure analysis leaves here, after the condensed-variable tables and with smnd filled,
    // but without a CND file.
    if (xqclospluszeros::solnisclosurepluszeros || xqanalpolclosure::analysepolclosure) return closure_analysis_end(errmes);
    write_cnd_file(cum, have_slx ? &slx : nullptr, errmes);
    // Counts endogenous components of condensed and backsolved variables together; variables that
    // are endogenous in full have no list entries, which is why chosen() is used and not total.
    tcndr = end.chosen();
  }
  vqinc6::deallssi4(errmes);
}

// Needed where one process runs more than one simulation in turn, because top_written otherwise
// stays set for its lifetime.
void solution_file_reset_for_tests() { top_written = false; }
