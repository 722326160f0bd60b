// Stand-in for xqwcva: the argument counts, argument sets, labels, status and value/price/quantity
// letters of the condensed (and backsolved) variables.
#include "results/step_solver_standins.hpp"

#include <string>
#include <vector>

#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "har/model_records_common.hpp"
#include "tables/jqxqcom1_variables.hpp"

// Picks the condensed variables, and for action "b" the backsolved ones too, out of the full
// variable tables and writes them as five records on lunit. One pass over the variables fills the
// vectors together, so entry i of the counts, labels, status letters and type letters belongs to
// the same variable. The argument sets are joined end to end in that same order and can be split
// again only by running through the counts.
void xqwcva(std::string_view action, std::int32_t lunit, std::string_view /*writetype*/, std::int32_t numvc,
            FArrayView<const FixedText<1>, 1> vcstat, FArrayView<const std::int32_t, 1> vcnind,
            std::int32_t /*dvcstn*/, FArrayView<const std::int32_t, 1> vcstn, TextArrayView vclb,
            bool /*ignorepostsimsets*/, std::int32_t /*mmnst*/, std::int32_t /*numst*/, TextArrayView /*stpostsim*/,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("XQWCVA");
  const bool with_backsolved = text_equal(action, "b");
  if (!with_backsolved && !text_equal(action, "c")) {
    errmes = "E-Unexpected ACTION";
    return termination::error_stop("XQWCVA", errmes.view(), termination::prog_err_id);
  }
  std::vector<std::int32_t> nind, args;
  std::vector<FixedText<80>> labels;
  std::vector<FixedText<1>> status, vpq;
  std::int32_t p = 0;  // position in vcstn
  for (std::int32_t v = 1; v <= numvc; ++v) {
    const bool take = vcstat(v) == "c" || (with_backsolved && vcstat(v) == "b");
    if (take) {
      nind.push_back(vcnind(v));
      for (std::int32_t a = 1; a <= vcnind(v); ++a) args.push_back(vcstn(p + a));
      labels.emplace_back(vclb(v));
      status.push_back(vcstat(v));
      vpq.push_back(jqxqcom1::vcvpqtype(v));
    }
    // Skipped variables move the position too, since vcstn holds the arguments of all variables
    // end to end. With counts 2, 1, 2 and the second variable skipped, the third starts from p = 3
    // and takes vcstn(4) and vcstn(5).
    p += vcnind(v);
  }
  const auto n = static_cast<std::int32_t>(nind.size());
  const auto na = static_cast<std::int32_t>(args.size());
  // With no variable selected, one default entry keeps the text views from covering an empty
  // vector. The count n was taken before this and stays 0.
  if (labels.empty()) {
    labels.emplace_back();
    status.emplace_back();
    vpq.emplace_back();
  }
  using model_records::put_ints;
  using model_records::put_texts;
  put_ints(lunit, "VCNA", nind, n, "VCNIND - number of arguments for variables (condensed+backsolved)", errmes);
  put_ints(lunit, "VCAR", args, na, "VCSTN - arguments for variables (condensed+backsolved)", errmes);
  put_texts(lunit, "VCLB", TextArrayView(std::span<const FixedText<80>>(labels)), n, 80,
            "VCLB - labelling information for variables (condensed+backsolved)", errmes);
  put_texts(lunit, "VCST", TextArrayView(std::span<const FixedText<1>>(status)), n, 1,
            "VCSTAT(NUMBVC) c=condensed b=backsolved [condensed+backsolve var only]", errmes);
  put_texts(lunit, "VPQT", TextArrayView(std::span<const FixedText<1>>(vpq)), n, 1,
            "VPQType(NUMBVC). v=Value, p=Price, q=Quantity, n=None, u=Unspecified", errmes);
}
