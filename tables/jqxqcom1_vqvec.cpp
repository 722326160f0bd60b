// Module jqxqcom1: the interpreting program's value vector of one coefficient and the string
// work area.
#include "tables/jqxqcom1_vqvec.hpp"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/output/termination.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/object_sizes.hpp"
#include "tables/table_alloc.hpp"
#include "tables/xqincf.hpp"

namespace jqxqcom1 {

namespace {

using table_alloc::Columns;

// Manages one value vector per coefficient, kept in the array that matches its type, and one work
// area shared by the strings. all1vqvec checks its arguments, frees on "d", then either allocates
// a missing vector or insists on an existing one and fills it on request; csisallocated steers
// these steps. The string area is created by allocate_string_work_area and resized by
// incsizevqstrwork, which carries over the characters in use.
constexpr std::string_view vec_caller = "ALL1VQVec";

void internal_stop(std::string_view caller, const std::string& text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(caller, errmes, termination::prog_err_id);
}

char type_of(std::int32_t c) { return cstp(c)(1); }

// The initial value in every entry of the coefficient's vector, when asked for and switched on.
void initialise(std::int32_t c, bool doinit) {
  if (!doinit || !xqincf::incflg) return;
  const char t = type_of(c);
  if (t == 'r' && xqbas1::usedoublec) {
    auto& v = vqdoublevectargetarr(c).vec;
    std::fill(v.begin(), v.end(), static_cast<double>(xqincf::incfrl));
  } else if (t == 'r') {
    auto& v = vqsinglevectargetarr(c).vec;
    std::fill(v.begin(), v.end(), xqincf::incfrl);
  } else if (t == 'i') {
    auto& v = vqintvectargetarr(c).vec;
    // The cast drops the fraction: an incfrl of 2.7 fills the entries with 2.
    std::fill(v.begin(), v.end(), static_cast<std::int32_t>(xqincf::incfrl));
  }
}

// Frees the vector of the coefficient's type; false after the report for an unknown type.
bool free_vector(std::int32_t c, ErrorText& errmes) {
  switch (type_of(c)) {
    case 'r':
      // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
      if (xqbas1::usedoublec)
        std::vector<double>().swap(vqdoublevectargetarr(c).vec);
      else
        std::vector<float>().swap(vqsinglevectargetarr(c).vec);
      return true;
    case 'i':
      std::vector<std::int32_t>().swap(vqintvectargetarr(c).vec);
      return true;
    case 's':
      std::vector<char>().swap(vqcharvectargetarr(c).vec);
      return true;
    default:
      termination::error_stop(vec_caller, errmes, termination::dealloc_err_id, -1);
      return false;
  }
}

// csdim from the sizes of the argument sets, csmult by the storage rule (first argument fastest).
void set_dimensions(std::int32_t c) {
  const std::int32_t nind = csnind(c);
  std::int64_t mult = 1;
  for (std::int32_t j = 1; j <= 7; ++j) {
    if (j <= nind) {
      // Uses the size stored in the previous pass, so the positions must be filled in order. Sizes
      // 3, 4, 5 give multipliers 1, 3, 12; the unused positions 4 to 7 get size 1 and repeat 12.
      if (j > 1) mult *= csdim(c, j - 1);
      csdim(c, j) = ssz(csstn(csstnp(c) + j - 1));
    } else {
      csdim(c, j) = 1;
    }
    csmult(c, j) = mult;
  }
}

void allocate_vector(std::int32_t c, bool doinit, ErrorText& errmes) {
  std::int64_t size = 0;
  xqcvsizi8("cs", c, size, errmes);
  const char t = type_of(c);
  if (t != 'r' && t != 'i' && t != 's') {
    internal_stop(vec_caller, std::string("E-Unexpected coefficient type: ") + t, errmes);
    return;
  }
  // A string coefficient skips this block: it gets no vector, and its csisallocated and cssize are
  // not touched, only its dimensions.
  if (t != 's') {
    try {
      // A negative count would turn into a huge size_t, so it is taken as 0.
      const auto n = static_cast<std::size_t>(std::max<std::int64_t>(size, 0));
      if (t == 'i')
        vqintvectargetarr(c).vec.assign(n, 0);
      else if (xqbas1::usedoublec)
        vqdoublevectargetarr(c).vec.assign(n, 0.0);
      else
        vqsinglevectargetarr(c).vec.assign(n, 0.0f);
    } catch (const std::bad_alloc&) {
      table_alloc::report_alloc_failure(vec_caller, errmes);
      return;
    } catch (const std::length_error&) {
      // assign throws length_error instead of bad_alloc when n exceeds the vector's max_size; the
      // report is the same.
      table_alloc::report_alloc_failure(vec_caller, errmes);
      return;
    }
    initialise(c, doinit);
    // Set only after the allocation has succeeded, so the failure returns above leave the flag
    // false.
    csisallocated(c) = true;
    cssize(c) = size;
  }
  set_dimensions(c);
}

Columns string_area_columns() { return {{vqstrwork}, {vqstrlen}, {vqstrstartpos}, {vqchconst}, {lenvqchconst}}; }

}  // namespace

void allocate_string_work_area(ErrorText& errmes) {
  constexpr std::string_view caller = "ALLVQSTR";
  mmvqstr = std::max(1, mxvqstr);
  dimvqchconst = 5000;
  dimlenvqchconst = 50;
  dimvqstrwork = 20000;
  Columns chconst{{vqchconst, ' '}};
  Columns lens{{lenvqchconst}};
  Columns strs{{vqstrlen}, {vqstrstartpos}};
  Columns work{{vqstrwork, ' '}};
  table_alloc::allocate_or_report(caller, dimvqchconst, chconst, errmes);
  table_alloc::allocate_or_report(caller, dimlenvqchconst, lens, errmes);
  table_alloc::allocate_or_report(caller, mmvqstr, strs, errmes);
  table_alloc::allocate_or_report(caller, dimvqstrwork, work, errmes);
}

void all1vqvec(std::string_view action, bool doalloc, bool doinit, std::int32_t thiscsno, ErrorText& errmes) {
  const std::int32_t c = thiscsno;
  const bool d = text_equal(action, "d");
  if (!d && !text_equal(action, "p")) {
    internal_stop(vec_caller, "E-Unexpected ACTION: " + std::string(action.substr(0, 1)), errmes);
    return;
  }
  if (c < 1 || c > csisallocated.size()) {
    internal_stop(vec_caller, "E-Unexpected ThisCSNO " + std::to_string(c), errmes);
    return;
  }
  // Clearing the flag after the free is what lets "d" with doalloc build a new vector below.
  if (d && csisallocated(c)) {
    if (!free_vector(c, errmes)) return;
    csisallocated(c) = false;
  }
  if (doalloc) {
    // An existing vector is left as it is, values included; doinit counts here only for a new one.
    if (!csisallocated(c)) allocate_vector(c, doinit, errmes);
    return;
  }
  if (!csisallocated(c)) {
    internal_stop(vec_caller, "E-Expect ThisCSNO to be allocated", errmes);
    return;
  }
  initialise(c, doinit);
}

void incsizevqstrwork(std::int32_t newsize, ErrorText& errmes) {
  constexpr std::string_view caller = "IncSizeVQStrWork";
  if (newsize < topvqstrwork) {
    internal_stop(caller, "E-NEWSIZE below the characters in use of VQStrWork", errmes);
    return;
  }
  // Freeing vqstrwork loses its contents, so the characters in use wait here until the new array
  // exists.
  std::vector<char> kept;
  if (vqstrwork.allocated())
    kept.assign(vqstrwork.data(), vqstrwork.data() + std::min<std::int64_t>(topvqstrwork, vqstrwork.size()));
  Columns work{{vqstrwork, ' '}};
  if (!table_alloc::free_columns(work)) table_alloc::report_dealloc_failure(caller, errmes);
  if (!table_alloc::allocate_columns(work, std::max(1, newsize))) {
    table_alloc::report_alloc_failure(caller, errmes);
    return;
  }
  dimvqstrwork = newsize;
  // Goes in after the blank fill: with topvqstrwork 3 and newsize 10, slots 4 to 10 stay blank.
  std::copy(kept.begin(), kept.end(), vqstrwork.data());
}

void reset_vqvec_for_tests() {
  Columns all = string_area_columns();
  table_alloc::free_columns(all);
  dimvqstrwork = topvqstrwork = mxvqstr = mmvqstr = dimvqchconst = dimlenvqchconst = 0;
  // The switches for precision and initial value are shared state too, so they are put back along
  // with the sizes.
  xqbas1::usedoublec = false;
  xqincf::incflg = true;
  xqincf::incfrl = 0.0f;
}

}  // namespace jqxqcom1
