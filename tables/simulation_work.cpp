// Allocators of the smaller simulation storage modules.
#include "tables/simulation_work.hpp"

#include "base/output/termination.hpp"
#include "tables/sim_alloc.hpp"

namespace {

// The plain form: "d" frees the group first, then it is allocated at n.
void plain(std::string_view caller, std::string_view action, sim_alloc::Group g, std::int64_t n, ErrorText& errmes) {
  // For "p" nothing is freed, so a group that is already allocated ends in the failed-allocation
  // report of fresh and keeps its contents.
  if (sim_alloc::is_free_first(caller, action, errmes)) sim_alloc::release_or_report(caller, g, errmes);
  sim_alloc::fresh(caller, g, n, errmes);
}

}  // namespace

namespace vqinc8 {
void allcow(std::string_view action, std::int32_t n1, ErrorText& errmes) {
  // The capacity is recorded before the allocation, so it holds n1 even when that fails.
  drcow = n1;
  plain("ALLCOW", action, {sim_alloc::vec(rcow)}, n1, errmes);
}
void reset_for_tests() {
  rcow.deallocate();
  drcow = 0;
}
}  // namespace vqinc8

namespace vqcomp {
namespace {
// The five arrays share one capacity, which is the second extent of the two matrices: 100 gives
// cpint 11 x 100 and cpreal 2 x 100.
sim_alloc::Group cp_group() {
  return {sim_alloc::cols(cpint, 11), sim_alloc::cols(cpreal, 2), sim_alloc::vec(cpchar), sim_alloc::vec(cpeactol),
          sim_alloc::vec(cpbactol)};
}
}  // namespace
void xqalcp(std::string_view action, std::int32_t n1, ErrorText& errmes) {
  mmncp = n1;
  plain("XQALCP", action, cp_group(), n1, errmes);
}
void reset_for_tests() {
  sim_alloc::Group g = cp_group();
  // The result is ignored, so arrays that were never allocated bring no report. cpcst is outside
  // the group and is freed separately.
  sim_alloc::release(g);
  cpcst.deallocate();
  mmncp = numcp = dcpcst = 0;
}
}  // namespace vqcomp

namespace vqinc5b {
namespace {
sim_alloc::Group row_group() { return {sim_alloc::vec(lrw), sim_alloc::vec(adr), sim_alloc::vec(icn), sim_alloc::vec(ent)}; }
}  // namespace
void allmco1(std::int32_t n1, ErrorText& errmes) {
  constexpr std::string_view caller = "ALLMCO1";
  sim_alloc::Group g = row_group();
  // lrw stands for the whole group: when it is allocated the other three must be too, or the
  // release is reported as failed.
  if (lrw.allocated()) sim_alloc::release_or_report(caller, g, errmes);
  mco = n1;
  sim_alloc::fresh(caller, g, n1, errmes);
}
void reset_for_tests() {
  sim_alloc::Group g = row_group();
  sim_alloc::release(g);
  mco = 0;
}
}  // namespace vqinc5b

namespace simres0 {
void allsmr(std::int32_t n1, ErrorText& errmes) {
  dsmres = n1;
  sim_alloc::Group g{sim_alloc::vec(simres)};
  // Nothing is freed beforehand, so a call while simres is allocated gives the failed-allocation
  // report.
  sim_alloc::fresh("ALLSMR", g, n1, errmes);
}
void reset_for_tests() {
  simres.deallocate();
  dsmres = 0;
}
}  // namespace simres0

namespace kqaccsum {
void xqacsall(std::string_view sumtype, std::int32_t numstrings, ErrorText& errmes) {
  constexpr std::string_view caller = "XQACSALL";
  const bool vars = text_equal(sumtype, "v");
  // An unknown type returns before either set of lines is touched.
  if (!vars && !text_equal(sumtype, "d")) {
    errmes = "E-Unexpected SumType";
    termination::error_stop(caller, errmes, termination::prog_err_id);
    return;
  }
  FArray<FixedText<132>, 1>& lines = vars ? varaccsumstrings : dataaccsumstrings;
  // The old lines are dropped first, since fresh fails on an allocated array. Only the chosen set
  // is affected; the type and count reset below belong to the same set.
  lines.deallocate();
  sim_alloc::Group g{sim_alloc::vec(lines, FixedText<132>())};
  sim_alloc::fresh(caller, g, numstrings, errmes);
  (vars ? varaccsumtype : dataaccsumtype) = " ";
  (vars ? numvarsumstrings : numdatasumstrings) = 0;
}
void reset_for_tests() {
  varaccsumstrings.deallocate();
  dataaccsumstrings.deallocate();
  numvarsumstrings = numdatasumstrings = 0;
  varaccsumtype = " ";
  dataaccsumtype = " ";
}
}  // namespace kqaccsum
