// Module xqbas1: pointer-set initialisers and the updated-data work-file names.
#include "tables/xqbas1.hpp"

#include <algorithm>
#include <string>

#include "base/core/fixed_text.hpp"
#include "base/files/kq_opener.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/shared_state.hpp"
#include "base/text/kq_words.hpp"

namespace xqbas1 {

namespace {

// Members 1..7 of a set at the dummies of ranks 1..7.
template <typename Set, typename... Dummies>
void point_at_dummies(Set& p, Dummies&... d) {
  auto all = members(p);
  auto at = [&]<std::size_t... K>(std::index_sequence<K...>) { ((std::get<K>(all) = d.view()), ...); };
  at(std::make_index_sequence<sizeof...(Dummies)>{});
}

}  // namespace

void xqinitspv3(tpcsvcrpointers& cvrp, ErrorText&) {
  point_at_dummies(cvrp, tempra1, tempra2, tempra3, tempra4, tempra5, tempra6, tempra7);
}
void xqinitdpv3(tpcsvcdpointers& cvdp, ErrorText&) {
  point_at_dummies(cvdp, tempda1, tempda2, tempda3, tempda4, tempda5, tempda6, tempda7);
}
void xqinitipv3(tpcsvcipointers& cvip, ErrorText&) {
  point_at_dummies(cvip, tempia1, tempia2, tempia3, tempia4, tempia5, tempia6, tempia7);
}
void xqinitcp(tpcscpointers& cscp, ErrorText&) { cscp.pcvalues1 = tempca1.view(); }

void getucxfilename(std::int32_t kmstsl, std::int32_t ksint, std::span<char> filename, ErrorText& errmes) {
  static constexpr std::string_view suffixes[] = {".uc5", ".uc6", ".uc7", ".uc8"};
  if (kmstsl < 1 || kmstsl > 4) {
    errmes = "E-Unexpected KMSTSL";
    termination::error_stop("GetUCXFileName", errmes, termination::prog_err_id);
    return;
  }
  // The root: the name up to its last "." of the file name itself (a "." in a directory name
  // is not a suffix), at least one character.
  const std::string_view cmf = kqbas1_variables::cmdfil.trimmed();
  const std::size_t slash = cmf.find_last_of('/');
  const std::size_t dot = cmf.find_last_of('.');
  const bool has_suffix = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
  const std::string_view stem = trim_right(has_suffix ? cmf.substr(0, dot) : cmf);
  std::string root(stem.empty() ? std::string_view(" ") : stem);
  std::string name = root;
  name.append("-").append(decimal_text(ksint));
  if (kmstsl <= 3) name.append("-").append(decimal_text(kmstsl));
  name.append(suffixes[kmstsl - 1]);
  // The file passes results between the calculations of the run: a work file.
  if (!mslave::isslave) {
    refuse_own_file_over_result(name);
    termination_types::register_work_file(name);
  }
  std::fill(filename.begin(), filename.end(), ' ');
  std::copy_n(name.begin(), std::min(name.size(), filename.size()), filename.begin());
}

}  // namespace xqbas1
