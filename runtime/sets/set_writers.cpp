// Sets and set mappings written to header array, text data and GAMS files.
#include "runtime/sets/set_writers.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "base/fio/format.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "cmf/kqcm.hpp"
#include "har/text/strings_mappings.hpp"
#include "har/typed_headers.hpp"
#include "runtime/services/headings.hpp"
#include "runtime/services/subset_transfer.hpp"
#include "runtime/sets/mappings.hpp"
#include "runtime/sets/set_stops.hpp"
#include "runtime/sets/subsets.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc6.hpp"

namespace {

// Writes sets and set mappings to an already opened unit, choosing the layout from a form letter
// or from the file's own format. Sets come in as table views and are written straight from the
// element store, where a set's names lie side by side from its first position. A mapping is read
// from the shared tables as element numbers, cut down to the requested subset or element, and then
// written as numbers or translated into names of the codomain. Inconsistent requests end the run
// through run_sets::stop, which does not return, so the code after a check may rely on it.
constexpr std::int32_t prog = termination::prog_err_id;

std::string_view trimmed(std::string_view s) {
  const std::size_t n = s.find_last_not_of(' ');
  return n == std::string_view::npos ? std::string_view() : s.substr(0, n + 1);
}

// Case and trailing blanks do not count, so "ab  " equals "AB", and two blank headers are equal
// too. The casts to unsigned char are needed because toupper is undefined for negative values.
bool same_header(std::string_view a, std::string_view b) {
  a = trimmed(a);
  b = trimmed(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Names may be read from the element store only for a set of status "k"; the writers of single
// sets call this before touching size or position.
void require_known(std::string_view rname, std::int32_t setno, TextArrayView stelst, ErrorText& errmes) {
  const char st = stelst(setno)[0];
  if (st != 'k') run_sets::stop(rname, errmes, cat_text("E-Unexpected STELST ", std::string_view(&st, 1)), prog);
}

template <typename... P>
void out(std::int32_t unit, const P&... pieces) {
  kq_output::kq_to_out('u', unit, pieces...);
}

// The values of a mapping at the positions of the subset SMALL of its domain (NBIG elements)
// that CHAIN leads up from, gathered by the slice walker into the integer work array and copied
// to V (COUNT values). The work array lives only for this copy.
void gather_through_chain(const std::vector<std::int32_t>& chain, std::int32_t small, std::int32_t nbig,
                          std::int32_t count, std::span<std::int32_t> all, std::vector<std::int32_t>& v,
                          ErrorText& errmes) {
  using namespace jqxqcom1;
  // The type letter of the small set decides how the walker is told about the chain: for "i" the
  // step count is negated and the entries are the chain's own numbers, otherwise the count is
  // positive and each entry is a zero-based start in the subset map. A chain of two steps thus
  // gives -2 or 2. Sign and entries must stay in agreement.
  const bool intertemporal = sttp(small)(1) == 'i';
  const auto steps = static_cast<std::int32_t>(chain.size());
  std::array<std::int32_t, 15> nssmap{};
  nssmap[0] = intertemporal ? -steps : steps;
  // At least one entry, so the walker gets real storage even for an empty chain.
  std::vector<std::int64_t> ssmpsk(static_cast<std::size_t>(std::max(steps, 1)), 0);
  for (std::size_t k = 0; k < chain.size(); ++k) ssmpsk[k] = intertemporal ? chain[k] : ssmpst(chain[k]) - 1;
  std::array<std::int64_t, 15> dimsmall{}, dimbig{}, bigst{};
  // Every dimension but the first stays 1, since a mapping has a single argument.
  dimsmall.fill(1);
  dimbig.fill(1);
  bigst.fill(1);
  dimsmall[0] = count;
  dimbig[0] = nbig;
  // Allocation has to come before the span below is taken. NBIG entries are enough because a
  // subset has no more elements than its domain.
  kqiwk::kqaiw(std::max(nbig, 1), errmes);
  const std::span<std::int32_t> iwork(kqiwk::iwork.data(), static_cast<std::size_t>(kqiwk::iwork.size()));
  std::array<float, 1> one_real{};
  std::array<double, 1> one_double{};
  std::array<char, 1> one_char{};
  const std::span<const std::int64_t> ssmp(vqinc6::ssmp.data(), static_cast<std::size_t>(std::max<std::int64_t>(vqinc6::dssmp, 0)));
  const std::span<const std::int64_t> offsets(ssios.data(), static_cast<std::size_t>(ssios.size()));
  // Only the integer arrays carry data. The real, double and character arguments get one-element
  // placeholders of declared size 1.
  xqtricss('f', 1, 1, "OneR", one_real, false, 1, "OneD", one_double, static_cast<std::int64_t>(iwork.size()), "DIWA",
           iwork, 1, "OneC", one_char, dimsmall, false, 1, one_real, false, 1, one_double, true,
           static_cast<std::int64_t>(all.size()), all, false, 1, one_char, 1, 1, 1, dimbig, bigst, vqinc6::dssmp, ssmp,
           nssmap, static_cast<std::int64_t>(ssmpsk.size()), ssmpsk, mmnss, offsets, errmes);
  // The values must be copied out before kqdiw, which gives up the work array.
  for (std::size_t j = 0; j < v.size(); ++j) v[j] = iwork[j];
  kqiwk::kqdiw(errmes);
}

}  // namespace

namespace set_writers {

std::string four_digits(std::int64_t k, std::string_view rname, ErrorText& errmes) {
  // Tested before the cast to 4 bytes, so a large K cannot be cut to a wrong number. Below the
  // limit 7 becomes "0007".
  if (k > 9999) return "****";
  char field[4];
  const fio::OutItem item = static_cast<std::int32_t>(k);
  if (fio::write_internal("(I4.4)", std::span<const fio::OutItem>(&item, 1), field) != 0)
    run_sets::stop(rname, errmes, "E-Internal write of a header number failed", termination::int_write_err_id);
  // The length is given explicitly because the field has no terminating zero.
  return std::string(field, 4);
}

std::string set_header(std::int32_t s, std::int32_t numst, TextArrayView stelhd) {
  ErrorText errmes;
  // A set with its own header tries that first and, on a clash, goes straight to S + NUMST; a set
  // with a blank header starts from S itself. With 20 sets, if sets 3 and 5 are both headed
  // "ABCD", they get "0023" and "0025" unless those are taken.
  const bool named = !trimmed(stelhd(s)).empty();
  std::string cand = named ? std::string(stelhd(s)) : four_digits(s, "XQWASE", errmes);
  std::int64_t t = s;
  for (bool first = true;; first = false) {
    bool clash = false;
    // A set's own header is skipped only while it is the candidate; a generated number is compared
    // with every header, its own included.
    for (std::int32_t k = 1; k <= numst && !clash; ++k)
      if ((!(first && named) || k != s) && same_header(cand, stelhd(k))) clash = true;
    if (!clash || t > 9999) return cand;
    // Stepping by NUMST keeps generated numbers of different sets apart, because S lies in
    // 1..NUMST and the step preserves its remainder. Past 9999 the loop ends with "****", which
    // several sets may then share.
    t += numst;
    cand = four_digits(t, "XQWASE", errmes);
  }
}

}  // namespace set_writers

void xqwse(char flform,
           std::int32_t actun,
           std::int32_t setno,
           std::int32_t mmnst,
           TextArrayView stnm,
           FArrayView<const std::int32_t, 1> ssz,
           TextArrayView stelst,
           FArrayView<const std::int32_t, 1> elad,
           std::int32_t mmel,
           TextArrayView stel,
           std::string_view header,
           std::string_view lname,
           ErrorText& errmes) {
  constexpr char rname[] = "XQWSE";
  kq_callinfo::Frame frame(rname);
  require_known(rname, setno, stelst, errmes);
  // A negative size counts as empty, and the start is raised to 1 so that an empty set without a
  // place still passes a valid position.
  const std::int32_t n = std::max(ssz(setno), 0), first = std::max(elad(setno), 1);
  if (flform == 'h') {
    putcv(actun, header, stel, mmel, first, n, 12, lname, errmes);
  } else if (flform == 't') {
    txwcar(actun, stel, mmel, first, n, 12, false, "    ", lname, errmes);
  } else if (flform == 'g') {
    xqwseg(actun, setno, mmnst, stnm, ssz, stelst, elad, mmel, stel, errmes);
  } else {
    run_sets::stop(rname, errmes, cat_text("E-Unexpected FLFORM: ", std::string_view(&flform, 1)), prog);
  }
}

void xqwseg(std::int32_t actun,
            std::int32_t setno,
            std::int32_t /*mmnst*/,
            TextArrayView stnm,
            FArrayView<const std::int32_t, 1> ssz,
            TextArrayView stelst,
            FArrayView<const std::int32_t, 1> elad,
            std::int32_t /*mmel*/,
            TextArrayView stel,
            ErrorText& errmes) {
  constexpr char rname[] = "XQWSEG";
  kq_callinfo::Frame frame(rname);
  require_known(rname, setno, stelst, errmes);
  std::string_view name = trimmed(stnm(setno));
  // An all-blank name is written as one blank rather than as nothing.
  if (name.empty()) name = stnm(setno).substr(0, 1);
  out(actun, "\\\\n", "SET ", name, " /", "\\\\n");
  // A size of 0 or less writes no element lines, leaving just the opening and closing lines.
  for (std::int32_t j = 1; j <= ssz(setno); ++j) out(actun, trimmed(stel(elad(setno) + j - 1)));
  out(actun, "\\\\n", "/;");
}

void xqwase(char flform,
            std::int32_t actun,
            bool fstpas,
            bool postsimpass3,
            std::int32_t /*mmnst*/,
            std::int32_t numst,
            TextArrayView stnm,
            FArrayView<const std::int32_t, 1> ssz,
            TextArrayView stelst,
            FArrayView<const std::int32_t, 1> elad,
            TextArrayView stlb,
            TextArrayView stelhd,
            TextArrayView stpostsim,
            std::int32_t mmel,
            TextArrayView stel,
            ErrorText& errmes) {
  constexpr char rname[] = "XQWASE";
  kq_callinfo::Frame frame(rname);
  if (!fstpas && !postsimpass3) run_sets::stop(rname, errmes, "E-Expect FSTPAS or PostsimPass3 to be true here", prog);
  kq_output::kq_to_out('t', 0, "\\\\n (Writing all sets with known elements.)");
  if (flform != 'h') run_sets::stop(rname, errmes, "E-Unexpected FLFORM", prog);
  // FSTPAS wins if both flags are set, so one call writes sets of one part only.
  const char part = fstpas ? 'n' : 'y';
  for (std::int32_t s = 1; s <= numst; ++s) {
    if (stelst(s)[0] != 'k' || stpostsim(s)[0] != part) continue;
    // The header is checked against all NUMST sets, including those this call does not write, so a
    // set's header does not depend on which part is being written.
    const std::string header = set_writers::set_header(s, numst, stelhd);
    // Label included, the text exceeds the 70 characters kept for a long name, so its end is cut
    // off.
    const std::string lname = cat_text("Set ", stnm(s), " ", stlb(s)).substr(0, 70);
    kq_output::kq_to_out('t', 0, " (Set '", trimmed(stnm(s)), "')");
    putcv(actun, header, stel, mmel, std::max(elad(s), 1), std::max(ssz(s), 0), 12, lname, errmes);
  }
}

void xqwmap(std::int32_t flno,
            std::string_view thisheader,
            char wrmapc,
            std::int32_t csno,
            std::int32_t writearg,
            std::span<const std::int32_t, 15> fullargsetno,
            std::span<const std::int32_t, 15> argsetno,
            std::span<const std::int32_t, 15> argeltno,
            bool fndlnm,
            std::string_view longnamefromtabfile,
            std::int32_t actun,
            bool /*neltx*/,
            std::string_view wtmo,
            std::int32_t numsstouse,
            bool ignorepostsimss,
            ErrorText& errmes) {
  using namespace jqxqcom1;
  constexpr char rname[] = "XQWMAP";
  kq_callinfo::Frame frame(rname);
  const std::string_view name = csnam(csno).trimmed();
  const std::int32_t dset = csmpdm(csno), cset = csmpcd(csno);
  const std::int32_t nd = std::max(ssz(dset), 0), nc = std::max(ssz(cset), 0);
  // A mapping has one argument; checked before any argument's facts are read.
  if (csnind(csno) != 1) run_sets::stop(rname, errmes, "E-Expect NIND=1 when writing set mapping", prog);
  // Per argument: n is the domain size, d the number of values wanted and s the first position.
  // Unused arguments stay at 1 so that they act as single-element dimensions. For element 3 of a
  // domain of 5, n is 5, d is 1 and s is 3.
  std::array<std::int32_t, 7> n{}, d{}, s{};
  n.fill(1);
  d.fill(1);
  s.fill(1);
  for (std::int32_t i = 1; i <= std::min(csnind(csno), 7); ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    n[k] = std::max(ssz(csstn(csstnp(csno) + i - 1)), 0);
    if (argeltno[k] > 0) {
      d[k] = 1;
      s[k] = argeltno[k];
    } else {
      d[k] = std::max(ssz(argsetno[k]), 0);
    }
  }
  const bool harform = flno > 0 && flfm(flno)(1) == 'h';
  const std::string order(flno > 0 ? fltoo(flno).view() : wtmo);  // the text order of a slice: one argument here
  (void)order;
  const std::int32_t ntowrite = writearg > 0 ? std::max(ssz(writearg), 0) : 1;
  // A fixed element takes precedence over a subset: with ARGELTNO(1) above 0 no chain is looked
  // up, even if the argument set differs from the domain.
  const bool subsets = argeltno[0] <= 0 && argsetno[0] != fullargsetno[0];
  std::optional<std::vector<std::int32_t>> chain;
  if (subsets) {
    // The chain is found before anything is written, so a set that is not a subset of the domain
    // stops the run without leaving a heading behind.
    chain = subset_maps::subset_chain(argsetno[0], fullargsetno[0], numsstouse, ignorepostsimss, 60,
                                      "DSSDECN local to XQWMAP", errmes);
    if (!chain) {
      kq_output::kq_to_out('t', 0, "ArgSetNo(1)=", decimal_text(argsetno[0]), ", FullArgSetNo(1)=",
                           decimal_text(fullargsetno[0]));
      run_sets::stop(rname, errmes, "E-Not a subset", prog);
    }
  }
  std::string lname(longnamefromtabfile);
  if (fndlnm)
    lname = cat_text("Mapping ", name, " from ", stnam(dset).trimmed(), "(", decimal_text(nd), ") to ",
                     stnam(cset).trimmed(), "(", decimal_text(nc), ")");
  // Brings the long name to exactly 70 characters, padding a short one with blanks and cutting a
  // long one.
  lname.resize(70, ' ');
  const TextArrayView names(stnam);
  const TextArrayView status(stelst);
  const TextArrayView elements(vqinc3::stel);
  // Header array files carry their description in the header and long name, so only the other
  // forms get a heading. xqhwct takes seven arguments, hence the shortened copies.
  if (!harform) {
    std::array<std::int32_t, 7> stn{}, eln{};
    for (std::size_t k = 0; k < 7; ++k) {
      stn[k] = argsetno[k];
      eln[k] = argeltno[k];
    }
    xqhwct(actun, name, 1, s, d, ",", " ", stn, eln, mmnst, names, status, std::as_const(stadd).view(), vqinc3::mmel,
           elements, errmes);
  }
  const std::span<std::int32_t> all = set_mappings::mapping_values(rname, csno, errmes);
  std::vector<std::int32_t> v(static_cast<std::size_t>(ntowrite), 0);
  if (subsets) {
    gather_through_chain(*chain, argsetno[0], n[0], d[0], all, v, errmes);
  } else {
    for (std::int32_t j = 1; j <= ntowrite; ++j) {
      // Positions count from 1. The whole mapping starts at s = 1, while fixed element 3 gives s =
      // 3 with one value, read from all[2].
      const std::int64_t at = s[0] + j - 1;
      if (at < 1 || at > static_cast<std::int64_t>(all.size())) {
        kq_output::kq_to_out('t', 0, "Position ", decimal_text(at), " of set mapping '", name, "' with ",
                             decimal_text(static_cast<std::int64_t>(all.size())), " values.");
        run_sets::stop(rname, errmes, "E-Mapping position out of range", prog);
      }
      v[static_cast<std::size_t>(j - 1)] = all[static_cast<std::size_t>(at - 1)];
    }
  }
  // Only a complete mapping in text form goes to wrmptx, which is given the full value array
  // through the 1-based view below; a fixed element or a subset is written from v instead.
  const bool whole_text = !harform && !subsets && writearg == fullargsetno[0];
  const FArrayView<const std::int32_t, 1> mapint(all.data(), {FBounds{1, static_cast<std::int64_t>(all.size())}});
  if (wrmapc == 'c') {
    // One entry is kept even when nothing is to be written, matching the array size of at least 1
    // passed to putcv; the count passed with it stays 0.
    std::vector<FixedText<12>> w(static_cast<std::size_t>(std::max(ntowrite, 1)));
    for (std::int32_t j = 1; j <= ntowrite; ++j) {
      const std::int32_t x = v[static_cast<std::size_t>(j - 1)];
      // The check must precede the name lookup, since a value outside 1..nc would pick a name
      // belonging to another set or lie outside the store. It ends as a user error, whereas a bad
      // position above is a program error.
      if (x < 1 || x > nc) {
        kq_output::kq_to_out('t', 0, "\\\\n %% The value ", decimal_text(x), " in position ", decimal_text(j),
                             " of set mapping '", name, "'\\\\n     is out of range.");
        kq_output::kq_to_out('t', 0, " (This value should be between 1 and ", decimal_text(nc), ".)");
        run_sets::stop(rname, errmes, "E-Set mapping goes out of range", termination::user_err_id);
      }
      // Values number the codomain's elements from 1: with the codomain placed at 41, value 3
      // takes the name at 43.
      w[static_cast<std::size_t>(j - 1)] = vqinc3::stel(stadd(cset) + x - 1);
    }
    if (harform) {
      putcv(actun, thisheader, TextArrayView(std::span<const FixedText<12>>(w)), std::max(ntowrite, 1), 1, ntowrite,
            12, lname, errmes);
    } else if (whole_text) {
      wrmptx('c', actun, name, nd, mapint, 0, dset, cset, mmnst, std::as_const(ssz).view(), names,
             std::as_const(stadd).view(), vqinc3::mmel, elements, errmes);
    } else {
      out(actun, decimal_text(ntowrite), " strings length 12 ;");
      for (std::int32_t j = 1; j <= ntowrite; ++j) out(actun, w[static_cast<std::size_t>(j - 1)].trimmed());
    }
    // The name form is complete here; everything below writes element numbers.
    return;
  }
  if (harform && subsets) {
    const std::int32_t r = std::max(d[0], 1), c = std::max(d[1], 1);
    // For an empty subset v grows to a single 0, giving putim a 1 by 1 matrix to point at while
    // d[0] still says that no rows are wanted.
    v.resize(static_cast<std::size_t>(r) * static_cast<std::size_t>(c), 0);
    putim(actun, thisheader, v, r, c, d[0], d[1], lname, errmes);
  } else if (harform) {
    // Works from the full array rather than from v: putis gets the domain size, start and count
    // and picks out the part itself, which covers both the whole mapping and a fixed element.
    putis(actun, thisheader, all, n[0], n[1], s[0], s[1], d[0], d[1], lname, errmes);
  } else if (whole_text) {
    wrmptx('i', actun, name, nd, mapint, 0, dset, cset, mmnst, std::as_const(ssz).view(), names,
           std::as_const(stadd).view(), vqinc3::mmel, elements, errmes);
  } else {
    // The count line comes first and equals the number of value lines, as v holds exactly ntowrite
    // entries on this path.
    out(actun, decimal_text(ntowrite), " integer ;");
    for (const std::int32_t x : v) out(actun, decimal_text(x));
  }
}
