// Allocators of the Command-file store and of the borrowed work arrays.
#include "cmf/kqcm.hpp"

#include <new>

#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"

namespace {

constexpr std::int32_t no_memory_status = 5014;
constexpr std::int32_t not_allocated_status = 1;

// Allocates a with n elements (none when n < 1); an array already allocated or a lack of memory
// is the failed-allocation report under the routine's name.
template <typename T>
void allocate_or_stop(FArray<T, 1>& a, std::int64_t n, std::string_view caller, ErrorText& errmes) {
  if (a.allocated()) {
    termination::error_stop(caller, errmes.view(), termination::alloc_err_id, no_memory_status);
    return;
  }
  try {
    a.allocate(n < 0 ? std::int64_t{0} : n);
  } catch (const std::bad_alloc&) {
    termination::error_stop(caller, errmes.view(), termination::alloc_err_id, no_memory_status);
  }
}

// Frees a; an array that is not allocated is the failed-release report under the routine's name.
template <typename T>
void release_or_stop(FArray<T, 1>& a, std::string_view caller, ErrorText& errmes) {
  if (!a.allocated()) {
    termination::error_stop(caller, errmes.view(), termination::dealloc_err_id, not_allocated_status);
    return;
  }
  a.deallocate();
}

}  // namespace

namespace kqcm {

void kqalcm(std::string_view action, std::int32_t n1, std::int32_t n2, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQALCM");
  const std::string_view act = trim_right(action);
  if (act != "p" && act != "d") {
    errmes = "E-Unexpected ACTION";
    termination::error_stop("KQALCM", errmes.view(), termination::prog_err_id);
    return;
  }
  if (act == "d") {
    release_or_stop(cmst, "KQALCM", errmes);
    release_or_stop(cmen, "KQALCM", errmes);
    release_or_stop(cmch, "KQALCM", errmes);
  }
  mmcm = n1;
  mmcmch = n2;
  allocate_or_stop(cmst, n1, "KQALCM", errmes);
  allocate_or_stop(cmen, n1, "KQALCM", errmes);
  allocate_or_stop(cmch, n2, "KQALCM", errmes);
}

void kqalcmfl(std::int32_t nlines, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQALCMFL");
  if (cmflines.allocated()) cmflines.deallocate();
  dimcmflines = nlines;
  allocate_or_stop(cmflines, nlines, "KQALCMFL", errmes);
}

void reset_for_tests() {
  cmflines.deallocate();
  cmch.deallocate();
  cmst.deallocate();
  cmen.deallocate();
  dimcmflines = numcmflines = ncm = mmcm = mmcmch = 0;
}

}  // namespace kqcm

namespace kqcwk {
void kqacw(std::int32_t n1, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQACW");
  dcwork = n1;
  allocate_or_stop(cwork, n1, "KQACW", errmes);
}
void kqdcw(ErrorText& errmes) {
  kq_callinfo::Frame frame("KQDCW");
  release_or_stop(cwork, "KQDCW", errmes);
}
}  // namespace kqcwk

namespace kqiwk {
void kqaiw(std::int32_t n1, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQAIW");
  diwork = n1;
  allocate_or_stop(iwork, n1, "KQAIW", errmes);
}
void kqdiw(ErrorText& errmes) {
  kq_callinfo::Frame frame("KQDIW");
  release_or_stop(iwork, "KQDIW", errmes);
}
}  // namespace kqiwk

namespace kqrwk {
void kqarw(std::int32_t n1, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQARW");
  drwork = n1;
  allocate_or_stop(rwork, n1, "KQARW", errmes);
}
void kqarwi8(std::int64_t n1, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQARWI8");
  drwork = n1;
  // The byte size of 2**62 or more reals does not fit an 8-byte count.
  if (n1 >= (std::int64_t{1} << 62)) {
    termination::error_stop("KQARWI8", errmes.view(), termination::alloc_err_id, no_memory_status);
    return;
  }
  allocate_or_stop(rwork, n1, "KQARWI8", errmes);
}
void kqdrw(ErrorText&) {
  kq_callinfo::Frame frame("KQDRW");
  if (rwork.allocated()) rwork.deallocate();
}
}  // namespace kqrwk

void work_arrays_reset_for_tests() {
  kqcwk::cwork.deallocate();
  kqiwk::iwork.deallocate();
  kqrwk::rwork.deallocate();
  kqcwk::dcwork = kqiwk::diwork = 0;
  kqrwk::drwork = 0;
}
