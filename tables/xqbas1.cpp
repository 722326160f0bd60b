// Module xqbas1: pointer-set initialisers and the updated-data work-file names.
#include "tables/xqbas1.hpp"

#include <algorithm>
#include <filesystem>
#include <string>

#include "base/core/fixed_text.hpp"
#include "base/files/kq_opener.hpp"
#include "base/fio/fio.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/shared_state.hpp"
#include "base/text/kq_words.hpp"
#include "tables/vqinc1.hpp"
#include "tables/xqmemwf.hpp"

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

namespace {
// The root of the updated-data work files: the Command-file name up to the last "." of the file name
// itself (a "." in a directory name is not a suffix), at least one character.
std::string ucx_root() {
  const std::string_view cmf = kqbas1_variables::cmdfil.trimmed();
  const std::size_t slash = cmf.find_last_of('/');
  const std::size_t dot = cmf.find_last_of('.');
  const bool has_suffix = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
  const std::string_view stem = trim_right(has_suffix ? cmf.substr(0, dot) : cmf);
  return std::string(stem.empty() ? std::string_view(" ") : stem);
}

std::string ucx_name(const std::string& root, std::int32_t kmstsl, std::int32_t ksint) {
  static constexpr std::string_view suffixes[] = {".uc5", ".uc6", ".uc7", ".uc8"};
  std::string name = root;
  name.append("-").append(decimal_text(ksint));
  if (kmstsl <= 3) name.append("-").append(decimal_text(kmstsl));
  name.append(suffixes[kmstsl - 1]);
  return name;
}
}  // namespace

void getucxfilename(std::int32_t kmstsl, std::int32_t ksint, std::span<char> filename, ErrorText& errmes) {
  if (kmstsl < 1 || kmstsl > 4) {
    errmes = "E-Unexpected KMSTSL";
    termination::error_stop("GetUCXFileName", errmes, termination::prog_err_id);
    return;
  }
  const std::string name = ucx_name(ucx_root(), kmstsl, ksint);
  // The file passes results between the calculations of the run: a work file.
  if (!mslave::isslave) {
    refuse_own_file_over_result(name);
    termination_types::register_work_file(name);
  }
  std::fill(filename.begin(), filename.end(), ' ');
  std::copy_n(name.begin(), std::min(name.size(), filename.size()), filename.begin());
}

bool names_ucx_file(std::string_view name_in) {
  const std::string name(trim_right(name_in));
  if (name.empty()) return false;
  const std::string root = ucx_root();
  const std::string lead = std::filesystem::path(root).filename().string() + "-";
  // The subinterval and the calculation read from the end of the name, as written or as a link
  // leads to it; the file they give must be the one the name reaches.
  for (const std::string& reached : {name, fio::result_target(name)}) {
    const std::string base = std::filesystem::path(reached).filename().string();
    if (!base.starts_with(lead)) continue;
    const std::string_view rest = std::string_view(base).substr(lead.size());
    const std::size_t digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
    if (digits == 0 || digits > 9) continue;
    const std::string_view tail = rest.substr(digits);
    std::int32_t kmstsl = 0;
    if (tail == ".uc8") kmstsl = 4;
    for (std::int32_t k = 1; k <= 3; ++k)
      if (tail == cat_text("-", decimal_text(k), ".uc", decimal_text(k + 4))) kmstsl = k;
    if (kmstsl == 0) continue;
    const auto ksint = static_cast<std::int32_t>(std::stol(std::string(rest.substr(0, digits))));
    if (fio::same_result_file(name, ucx_name(root, kmstsl, ksint))) return true;
  }
  return false;
}

bool names_simulation_work_file(std::string_view name) {
  if (!vqinc1::pgdsim) return false;
  const std::string_view cnd = xqmemwf::cndwkfil.trimmed();
  return (!cnd.empty() && fio::same_result_file(name, cnd)) || names_ucx_file(name);
}

}  // namespace xqbas1
