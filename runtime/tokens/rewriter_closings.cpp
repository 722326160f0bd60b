// The closing reductions of the expression rewriter: a statement, bracket, sum, product, maximum,
// minimum, quantifier, function argument, condition or index-in-set expression becomes one value.
#include <array>
#include <string>

#include "base/output/kq_output.hpp"
#include "runtime/tokens/rewriter.hpp"
#include "runtime/tokens/rewriter_runs.hpp"
#include "runtime/tokens/token_records.hpp"
#include "tables/jqstack.hpp"

using tokens_detail::stop;

namespace {

// One opener with a closer that may end it and the value types allowed between them. BCE is listed
// twice because either ECE or ESUM may close it, and only the plain bracket takes all of l, r and
// v.
struct ClosingPair {
  std::string_view open, close;
  std::string_view types;  // content types accepted
};

constexpr std::array<ClosingPair, 14> closing_pairs{{
    {"BEQ", "EEQ", "rv"},   {"BUD", "EUD", "rv"},   {"BFM", "EFM", "r"},      {"RSUM", "ESUM", "r"},
    {"VSUM", "ESUM", "v"},  {"ALL", "EALL", "rv"},  {"BCOND", "ECOND", "l"},  {"(", ")", "lrv"},
    {"BFARG", "EFARG", "r"}, {"BCE", "ECE", "rv"},  {"BCE", "ESUM", "rv"},    {"RPROD", "EPROD", "r"},
    {"MAXS", "EMAXS", "r"}, {"MINS", "EMINS", "r"},
}};

// Copies the C records of the closing token (input records STPOS..) to TARGET(TO..).
template <typename Target>
bool copy_closing(std::int32_t oeunit, std::int32_t stpos, std::int32_t c, Target& target, std::int32_t to,
                  ErrorText& errmes) {
  // Nothing here checks the target's size, so room for the C records must be made before the call.
  // A failed read may leave some records written, and both callers then return before they move a
  // stack top.
  for (std::int32_t k = 0; k < c; ++k) {
    if (oeunit == 0) {
      target(to + k) = jqstack::vesk(stpos + k);
    } else {
      std::array<char, 4> rec{' ', ' ', ' ', ' '};
      jqgtrc(oeunit, stpos + k, std::span<char>(rec), errmes);
      if (is_error(errmes)) return false;
      target(to + k) = std::string_view(rec.data(), rec.size());
    }
  }
  return true;
}

}  // namespace

void jqrwoe(std::string_view topop_in, std::string_view tkop_in, std::int32_t oeunit, std::int32_t stpos,
            std::int32_t nxtpos, std::int32_t& anxst, bool /*useisk*/, bool /*useintvt*/, ErrorText& errmes) {
  static constexpr std::string_view name = "JQRWOE";
  using namespace jqstack;
  const FixedText<6> topop(topop_in), tkop(tkop_in);
  const ClosingPair* pair = nullptr;
  for (const ClosingPair& p : closing_pairs)
    if (topop == p.open && tkop == p.close) pair = &p;
  if (pair == nullptr) return stop(name, errmes, "E-UNEXPECTED OPERATIONS");
  if (tpvtsk < 1 || tpopsk < 1) return stop(name, errmes, "E-TOO FEW VALUES");
  const char t = rewriter_runs::top_type(tpvtsk);
  const std::string_view type(&t, 1);
  if (pair->types.find(t) == std::string_view::npos) {
    kq_output::kq_to_out('t', 0, "JQRWOE. VT=\"", type, "\"");
    kq_output::kq_to_out('t', 0, "JQRWOE. TOPOP=\"", topop.trimmed(), "\", TKOP=\"", tkop.trimmed());
    return stop(name, errmes, cat_text("E-UNEXPECTED VALUE TYPE: ", type));
  }
  const bool ece = topop == "BCE" && tkop == "ESUM";  // closed by one packed "ECE" token
  const std::int32_t n = oelsk(tpopsk);
  // The packed closer counts as one record whatever length the ESUM token had in the input.
  const std::int32_t c = ece ? 1 : nxtpos - stpos;
  const std::int32_t l = velsk(tpvtsk);
  const char ec = rewriter_runs::top_class(tpvtsk);
  if (ec != rewriter_codes::product && ec != rewriter_codes::term && ec != rewriter_codes::compound)
    return stop(name, errmes, "E-Unexpected expression complexity");

  if (tkop == "ECOND") {
    // The condition joins the records of the construct it qualifies.
    bool fits = tpopsk >= 2;
    // The operator below BCOND is looked at next, so the stack must hold at least two.
    if (fits) {
      fits = false;
      for (std::string_view o : {"ALL", "VSUM", "RSUM", "RPROD", "MAXS", "MINS", "BCE"})
        if (opsk(tpopsk - 1) == o) fits = true;
    }
    if (!fits) return stop(name, errmes, "E-Unexp OPSK at ECOND");
    if (!rewriter_runs::oesk_room(tpoesk + l + c, errmes)) return;
    // The condition goes behind the BCOND records, which already lie on top of oesk. With n = 1, l
    // = 5 and c = 1 the operator below gains 7 records, while tpoesk rises by only 6.
    for (std::int32_t k = 1; k <= l; ++k) oesk(tpoesk + k) = vesk(tpvesk - l + k);
    if (!copy_closing(oeunit, stpos, c, oesk, tpoesk + l + 1, errmes)) return;
    tpvesk -= l;
    tpopsk -= 1;
    oelsk(tpopsk) += n + l + c;
    tpoesk += l + c;
    tpvtsk -= 1;
    return;
  }
  if (tkop == ")" && t != rewriter_codes::logical) {
    // A bracket around a value that is not logical disappears; binary reductions put brackets
    // back where binding needs them.
    tpoesk -= n;
    // The value keeps its records, length and class; the closing bracket's records are simply not
    // copied.
    tpopsk -= 1;
    return;
  }
  if (!rewriter_runs::vesk_room(tpvesk + n + c, errmes)) return;
  const std::int32_t start = tpvesk - l + 1;
  // The value is wrapped in place. If it fills records 11 to 15 with n = 1 and c = 1, it moves to
  // 12..16, the opener goes to 11 and the closer to 17. Without the move first, the opener would
  // overwrite the value.
  rewriter_runs::move_up(start, tpvesk, n);
  rewriter_runs::copy_operator_records(n, start);
  if (ece) {
    if (!rewriter_runs::pack_operator(tpvesk + n + 1, "ECE", errmes)) return;
  } else if (!copy_closing(oeunit, stpos, c, vesk, tpvesk + n + 1, errmes)) {
    return;
  }
  tpvesk += n + c;
  velsk(tpvtsk) = n + l + c;
  ecsk(tpvtsk) = "t";
  // The opener now stands before the body, so the body's start moves up with it. From 1, an ALL of
  // 3 records gives 4 and then a BEQ of 1 record gives 5.
  if (tkop == "EEQ" || tkop == "EUD" || tkop == "EALL") anxst += n;
  tpoesk -= n;
  tpopsk -= 1;
}
