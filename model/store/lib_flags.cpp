// Post-simulation flags of sets, subset relations and coefficients by number, and the text name of
// an equation row over the model tables.
#include "model/store/lib_flags.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/m_str.hpp"
#include "har/equation_diagnostics.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc3.hpp"

namespace {

struct FlagTable {
  const FArray<FixedText<1>, 1>& flags;
  std::int64_t extent;      // the numbers the table holds (every column read)
  std::string_view routine; // "JQSSTP"
  std::string_view word;    // "SETNO"
  std::string_view column;  // "STPOSTSIM"
};

// The flag of number n of the table into psimch; `more` writes the lines that follow the first
// one of a report.
void flag_of(std::int32_t n, std::span<char> psimch, ErrorText& errmes, const FlagTable& t,
             const std::function<void()>& more) {
  if (n <= 0) {
    assign_text(psimch, "n");
    return;
  }
  if (n > t.extent) {
    errmes = cat_text("E-Unexpected ", t.word);
    termination::error_stop(t.routine, errmes.view(), termination::prog_err_id);
    return;
  }
  assign_text(psimch, t.flags(n).view());
  const std::string_view got = trim_right(std::string_view(psimch.data(), psimch.size()));
  if (got == "n" || got == "y") return;
  kq_output::kq_to_out_2('t', 0, m_str::str_from_line_char(cat_text("PSIMCH=\"", got, "\", ", t.word, "=")),
                         m_str::str_from_int(n));
  if (more) more();
  errmes = cat_text("E-Invalid value for ", t.column);
  termination::error_stop(t.routine, errmes.view(), termination::prog_err_id);
}

}  // namespace

void jqsstp(std::int32_t setno, std::span<char> psimch, ErrorText& errmes) {
  using namespace jqxqcom1;
  flag_of(setno, psimch, errmes, {stpostsim, stpostsim.size(), "JQSSTP", "SETNO", "STPOSTSIM"}, nullptr);
}

void jqsssp(std::int32_t ssno, std::span<char> psimch, ErrorText& errmes) {
  using namespace jqxqcom1;
  const std::int64_t extent = std::min({sspostsim.size(), ssltsn.size(), ssbgsn.size()});
  flag_of(ssno, psimch, errmes, {sspostsim, extent, "JQSSSP", "SSNO", "SSPOSTSIM"}, [ssno] {
    kq_output::kq_to_out_4('t', 0, m_str::str_from_line_char("LitSetNo="), m_str::str_from_int(ssltsn(ssno)),
                           m_str::str_from_line_char(", BigSetNo="), m_str::str_from_int(ssbgsn(ssno)));
  });
}

void jqscsp(std::int32_t csno, std::span<char> psimch, ErrorText& errmes) {
  using namespace jqxqcom1;
  flag_of(csno, psimch, errmes, {cspostsim, cspostsim.size(), "JQSCSP", "CSNO", "CSPOSTSIM"}, nullptr);
}

void kqeqn1(std::int32_t eqnum, std::span<char> text, std::int32_t& ltext, ErrorText& errmes) {
  using namespace jqxqcom1;
  const auto in = [](const FArray<std::int32_t, 1>& a) { return a.view(); };
  // The service stops when the name does not fit its buffer; here the name is cut to TEXT, so it
  // is formed in one that holds any row's name: the equation name, the parentheses and per
  // argument an element name of at most 40 characters in quotes (or a number) and a comma.
  std::int64_t args = 0;
  for (std::int64_t q = 1; q <= std::min<std::int64_t>(numeq, eqnind.size()); ++q)
    args = std::max<std::int64_t>(args, eqnind(q));
  std::string name(static_cast<std::size_t>(22 + 43 * args), ' ');
  std::int32_t full = 0;
  kqeqn0(eqnum, true, mmnst, numst, in(ssz), stelst, in(stadd), true, vqinc3::mmel, vqinc3::stel, true, mmneq, numeq,
         eqnam, in(eqnind), eqstat, true, deqstn, in(eqstn), name, full, errmes);
  const auto kept = std::clamp<std::int64_t>(full, 0, static_cast<std::int64_t>(name.size()));
  assign_text(text, std::string_view(name).substr(0, static_cast<std::size_t>(kept)));
  ltext = full;
}
