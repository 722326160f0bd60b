// The Closure Information and Set/Variable Information files.
#include "results/closure_info.hpp"

#include <string>
#include <vector>

#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "cmf/enwcli.hpp"

namespace {

// Writes the closure or set/variable listing by gathering the variables of status "c" or "b" into
// the caller's bvc arrays and some local copies, then passing views of both to enwcli. The
// gathering has to finish first, since its counts set the bounds of those views. Failures are
// reported through a helper that can return, so each use leaves the routine at once.
void stop(std::string_view text, std::int32_t type, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("XQWCLI", errmes.view(), type);
}

}  // namespace

void xqwcli(std::string_view action, std::int32_t, std::string_view clifil, std::int32_t& cliun, std::int32_t mmnst,
            std::int32_t numst, TextArrayView stnam, I4View ssz, TextArrayView stlb, I4View, FlagsIn stelst,
            I4View elad, std::int32_t mmel, TextArrayView stel, std::int32_t, std::int32_t numvc, TextArrayView vcnam,
            I4View ncp, FlagsIn vcstat, I4View vcnind, TextArrayView vclb, std::int32_t, I4View vcstn, std::int32_t,
            I4View excmp, std::int32_t, std::int32_t& numbvc, FArrayView<FixedText<15>, 1> bvcnam,
            FArrayView<std::int32_t, 1> bvcncp, FArrayView<std::int32_t, 1> bvcnin, FlagsIn bvctp,
            std::int32_t dbvcsn, FArrayView<std::int32_t, 1> bvcstn, std::int32_t mmlist, I4View exlst, bool wrss,
            std::int32_t mmnss, std::int32_t numss, I4View ssltsn, I4View ssbgsn, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQWCLI");
  // The action is compared without trailing blanks, so a padded text is accepted too.
  const bool cli = trim_right(action) == "cli";
  if (!cli && trim_right(action) != "svi")
    return stop(cat_text("E-Unexpected ACTION ", action), termination::prog_err_id, errmes);
  kquni2("new", cliun, "CLIUN ", errmes);
  kqunit("w132", cliun, errmes);
  bool ok = false;
  // A result of the run like the others: an earlier file of the name stays whole until the run ends.
  stage_own_result_file(clifil, {});
  opflpn(cliun, trim_right(clifil), "new", "formatted", ok, errmes);
  if (!ok) return stop("E-Unable to open Closure Info file", termination::user_err_id, errmes);
  // The BVC variables in variable order, with their labels and status letters in copies: the model
  // tables keep theirs.
  std::vector<std::int32_t> bvcexc;
  std::vector<FixedText<80>> labels;
  std::vector<char> status;
  std::int32_t k = 0, kc = 0, nstn = 0, at = 0;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    const std::int32_t nind = vcnind(v);
    const char s = vcstat(v);
    if (s == 'c' || s == 'b') {
      ++k;
      bvcnin(k) = nind;
      bvcnam(k) = vcnam(v);
      bvcncp(k) = ncp(v);
      // excmp has entries for status "c" only, so kc moves on for those alone and a "b" variable
      // gets 0. Statuses c, b, c with excmp 2, 5 give 2, 0, 5.
      bvcexc.push_back(s == 'c' ? excmp(++kc) : 0);
      labels.emplace_back(vclb(v));
      status.push_back(s);
      for (std::int32_t j = 1; j <= nind; ++j) {
        // Tested before the write, so bvcstn never receives more than dbvcsn entries.
        if (++nstn > dbvcsn) return stop("E-DBVCSN error", termination::prog_err_id, errmes);
        bvcstn(nstn) = vcstn(at + j);
      }
    }
    // Moves past the arguments of every variable, listed or not; otherwise the next listed one
    // would take its sets from the wrong place in vcstn.
    at += nind;
  }
  numbvc = k;
  const auto n = static_cast<std::int64_t>(k);
  // The view borrows the vector's storage, so it is made only after the loop, when no further
  // push_back can move the data.
  const auto i4 = [](const std::vector<std::int32_t>& a) {
    return I4View(a.data(), {FBounds{1, static_cast<std::int64_t>(a.size())}});
  };
  const I4View none;
  // Bounds come from the counts k and nstn, not from the arrays' sizes, so unused room in the
  // caller's arrays is not listed.
  enwcli(cli ? "cli" : "svi", cliun, mmnst, numst, stnam, ssz, stlb, stelst, elad, none, mmel, stel, 0, 0, k,
         TextArrayView(std::span<const FixedText<15>>(bvcnam.data(), static_cast<std::size_t>(n))),
         I4View(bvcnin.data(), {FBounds{1, n}}), TextArrayView(std::span<const FixedText<80>>(labels)),
         I4View(bvcncp.data(), {FBounds{1, n}}), i4(bvcexc), nstn, I4View(bvcstn.data(), {FBounds{1, nstn}}), mmlist,
         exlst, true, FlagsIn(status.data(), {FBounds{1, n}}), bvctp, wrss, mmnss, numss, ssltsn, ssbgsn, errmes);
  kqiefn(0, cliun, cli ? "Closure Information file is" : "Set/Variable Information file is", errmes);
}
