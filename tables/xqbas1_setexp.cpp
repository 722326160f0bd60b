// Module xqbas1: operator codes, the per-set expression tables with their reading and writing,
// and the evaluation stacks with their allocators.
#include "tables/xqbas1_setexp.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <utility>

#include "base/output/file_counts.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"
#include "har/har_files.hpp"
#include "har/header_queries.hpp"
#include "har/typed_headers.hpp"
#include "tables/table_alloc.hpp"

namespace xqbas1 {

namespace {

using table_alloc::Columns;

// Operator characters by code: entry k is the character of code -(k+1).
constexpr std::array<char, 7> op_chars = {'(', ')', 'u', 'i', '+', '-', '\\'};

// The text goes into errmes before the stop. error_stop can return, so each caller follows this
// call with a return or a harmless result. prog_err_id marks a breach of this module's own rules.
void internal_stop(std::string_view caller, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(caller, errmes, termination::prog_err_id);
}

// The same path as internal_stop but with user_err_id, for counts that cannot be used.
// checked_total calls it both when reading and when writing.
void file_stop(std::string_view caller, const std::string& text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(caller, errmes, termination::user_err_id);
}

// The four columns share the capacity dimsetexpstack and are allocated and grown as one group, so
// an index valid in one is valid in the others.
Columns frame_columns() {
  return {{setexpstartstack}, {setexpsizestack}, {setexpstposstack}, {setexpendposstack}};
}
Columns element_columns() { return {{setexpeltstack}, {setexplongeltstack}}; }
Columns operator_columns() { return {{setexpopstack}, {setexpopposstack}}; }
Columns nterms_columns() { return {{ntermssetexp}}; }
Columns nsing_columns() { return {{numsetsingleton}}; }
Columns exparray_columns() { return {{setexparray}}; }
Columns singleton_columns() { return {{setsingletonarray}}; }

// A first allocation: the capacity becomes DIMARRAY, the columns fresh.
void first_allocation(std::string_view caller, Columns cols, std::int32_t dimarray, std::int32_t& capacity,
                      ErrorText& errmes) {
  capacity = dimarray;
  table_alloc::allocate_or_report(caller, dimarray, cols, errmes);
}

// The two rules differ only when the new size equals the capacity. At capacity 100, a NEWSIZE of
// 100 is refused under above_capacity and accepted under not_below_capacity; 99 is refused under
// both.
enum class Growth { above_capacity, not_below_capacity };

// Growth keeping entries 1..old capacity; the new entries hold the columns' fresh value.
void grow(std::string_view caller, std::string_view not_allocated_text, Growth rule, Columns cols,
          std::int32_t newsize, std::int32_t& capacity, ErrorText& errmes) {
  // This check comes before the size rule because growth keeps old entries and so needs an earlier
  // first allocation. Every column of the group must be allocated, not just one.
  if (!table_alloc::all_allocated(cols)) {
    internal_stop(caller, not_allocated_text, errmes);
    return;
  }
  const bool refused = rule == Growth::above_capacity ? newsize <= capacity : newsize < capacity;
  if (refused) {
    internal_stop(caller, "E-Expect to be increasing size", errmes);
    return;
  }
  if (!table_alloc::resize_keeping(cols, newsize)) {
    table_alloc::report_alloc_failure(caller, errmes);
    return;
  }
  // The capacity changes only after the resize succeeded; a refused or failed growth leaves the
  // old value.
  capacity = newsize;
}

// Sum of the first n counts as the offsets into the joined arrays; a negative count or a sum
// past the 4-byte range stops the run naming the header. False after a stop that returned.
bool checked_total(std::string_view caller, std::string_view header, const FArray<std::int32_t, 1>& counts,
                   std::int32_t n, std::int32_t& total, ErrorText& errmes) {
  // The sum is 64-bit so that it cannot wrap before the test below. Counts 2147483647 and 1 give
  // 2147483648, which is past the limit and stops; counts 3, 0 and 5 give 8.
  std::int64_t sum = 0;
  for (std::int32_t s = 1; s <= n; ++s) {
    if (counts(s) < 0) {
      file_stop(caller, "E-Negative count in header " + std::string(header), errmes);
      return false;
    }
    sum += counts(s);
    if (sum > std::numeric_limits<std::int32_t>::max()) {
      file_stop(caller, "E-Counts of header " + std::string(header) + " add up past 2147483647", errmes);
      return false;
    }
  }
  // total is written on success only, so after a stop that returned it keeps the caller's value.
  total = static_cast<std::int32_t>(sum);
  return true;
}

// The per-set tables must hold NUMST entries.
bool per_set_tables_hold(std::string_view caller, std::int32_t numst, ErrorText& errmes) {
  // The shorter table decides, since both are indexed up to NUMST. The actual array sizes are
  // compared, not the capacities dimntermssetexp and dimnumsetsingleton.
  if (numst <= std::min(ntermssetexp.size(), numsetsingleton.size())) return true;
  internal_stop(caller, "E-NTermsSetExp or NumSetSingleton shorter than NUMST", errmes);
  return false;
}

// The first N entries of a table, as the record layer takes them.
std::span<std::int32_t> first(FArray<std::int32_t, 1>& a, std::int32_t n) {
  // The caller must keep N within the table, as nothing is checked here. N = 0 gives an empty
  // span.
  return {a.data(), static_cast<std::size_t>(n)};
}
std::span<const std::int32_t> first(const FArray<std::int32_t, 1>& a, std::int32_t n) {
  return {a.data(), static_cast<std::size_t>(n)};
}

}  // namespace

// Only the first character counts. "+" is at k = 4 and gives -5. Empty text is taken as a blank,
// which is not in op_chars and so stops. The 0 given after a stop that returned is no operator
// code.
std::int32_t xqsetopasint(std::string_view thisop, ErrorText& errmes) {
  const char c = thisop.empty() ? ' ' : thisop.front();
  for (std::size_t k = 0; k < op_chars.size(); ++k)
    if (op_chars[k] == c) return -static_cast<std::int32_t>(k + 1);
  internal_stop("XQSETOPASINT", std::string("E-Unexpected ThisOp:") + c, errmes);
  return 0;
}

char xqsetopaschar(std::int32_t thisopint, ErrorText& errmes) {
  // The inverse of xqsetopasint: code -7 gives index 6, the backslash. The range test keeps the
  // index inside the seven characters of op_chars.
  if (thisopint <= -1 && thisopint >= -7) return op_chars[static_cast<std::size_t>(-thisopint - 1)];
  internal_stop("XQSETOPASCHAR", "E-Unexpected ThisOpInt", errmes);
  return ' ';
}

bool xqintissetop(std::int32_t thisint, char& intasopchar, ErrorText& errmes) {
  intasopchar = ' ';
  // Values outside -19 .. -1 are ordinary entries and give false without a stop: 4 is a set
  // number, 0 and -20 single elements. The reserved codes -8 .. -19 pass this test and stop in
  // xqsetopaschar; if that stop returns, the result is still true, with a blank.
  if (thisint > -1 || thisint < lowest_operator_code) return false;
  intasopchar = xqsetopaschar(thisint, errmes);
  return true;
}

void xqantermssetexp(std::int32_t dimarray, ErrorText& errmes) {
  first_allocation("XQANTERMSSETEXP", nterms_columns(), dimarray, dimntermssetexp, errmes);
}

void xqanumsetsingleton(std::int32_t dimarray, ErrorText& errmes) {
  first_allocation("XQANUMSETSINGLETON", nsing_columns(), dimarray, dimnumsetsingleton, errmes);
}

// Both count tables get the same capacity, since per_set_tables_hold wants NUMST entries in each.
void xqantermnsing(std::int32_t dimarray, ErrorText& errmes) {
  xqantermssetexp(dimarray, errmes);
  xqanumsetsingleton(dimarray, errmes);
}

void xqrantermssetexp(std::int32_t newsize, ErrorText& errmes) {
  grow("XQRANTERMSSETEXP", "E-Expect NTermsSetExp to be allocated", Growth::above_capacity, nterms_columns(),
       newsize, dimntermssetexp, errmes);
}

void xqranumsetsingleton(std::int32_t newsize, ErrorText& errmes) {
  grow("XQRANUMSETSINGLETON", "E-Expect NumSetSingleton to be allocated", Growth::not_below_capacity,
       nsing_columns(), newsize, dimnumsetsingleton, errmes);
}

// NEWSIZE has to exceed the capacity of ntermssetexp, the stricter of the two rules; the second
// call alone would also accept an equal size.
void xqrantermnsing(std::int32_t newsize, ErrorText& errmes) {
  xqrantermssetexp(newsize, errmes);
  xqranumsetsingleton(newsize, errmes);
}

void xqasetexparray(std::int32_t dimarray, ErrorText& errmes) {
  first_allocation("XQASETEXPARRAY", exparray_columns(), dimarray, dimsetexparray, errmes);
}

void xqrasetexparray(std::int32_t newsize, ErrorText& errmes) {
  grow("XQRASETEXPARRAY", "E-Expect SetExpArray to be allocated", Growth::above_capacity, exparray_columns(),
       newsize, dimsetexparray, errmes);
}

void xqasetsingletonarray(std::int32_t dimarray, ErrorText& errmes) {
  first_allocation("XQASETSINGLETONARRAY", singleton_columns(), dimarray, dimsetsingletonarray, errmes);
}

void xqrasetsingletonarray(std::int32_t newsize, ErrorText& errmes) {
  grow("XQRASETSINGLETONARRAY", "E-Expect SetSingletonArray to be allocated", Growth::not_below_capacity,
       singleton_columns(), newsize, dimsetsingletonarray, errmes);
}

// Counts are read before the entries they describe, because their sum gives the length of the
// joined array. With counts 3, 0 and 5, SXPA holds 8 entries: set 1 owns 1..3, set 2 none and set
// 3 owns 4..8. The single elements follow the same pattern. A failed check returns at once,
// leaving the tables read so far filled.
void xqrdsetexpinfo(std::int32_t numst, std::int32_t readunit, ErrorText& errmes) {
  constexpr std::string_view caller = "XQRDSETEXPINFO";
  if (!per_set_tables_hold(caller, numst, errmes)) return;
  if (!har_files::file_has_header(readunit, "NTSE")) {
    for (std::int32_t s = 1; s <= numst; ++s) ntermssetexp(s) = numsetsingleton(s) = 0;
    // One entry is allocated although no set has an expression, because the growth routines refuse
    // an array that was never allocated.
    xqasetexparray(1, errmes);
    xqasetsingletonarray(1, errmes);
    return;
  }
  FixedText<70> lname;
  getimc(readunit, "NTSE", first(ntermssetexp, numst), numst, 1, numst, 1, text_out(lname), errmes);
  std::int32_t t = 0;
  if (!checked_total(caller, "NTSE", ntermssetexp, numst, t, errmes)) return;
  // The totals size the arrays: no more terms or single elements than the file holds.
  const file_counts::FileSource from{caller, "Auxiliary Table file", readunit};
  if (!file_counts::FileCount("NTSE", t).at_most(from, values_or_none(readunit, "SXPA", errmes), errmes)) return;
  // At least one entry is allocated even for a total of 0, so dimsetexparray can be 1 with no
  // terms stored. The number of terms in use is the sum of ntermssetexp, not the capacity.
  xqasetexparray(std::max(t, 1), errmes);
  getimc(readunit, "SXPA", first(setexparray, t), t, 1, t, 1, text_out(lname), errmes);

  getimc(readunit, "NSSG", first(numsetsingleton, numst), numst, 1, numst, 1, text_out(lname), errmes);
  std::int32_t u = 0;
  if (!checked_total(caller, "NSSG", numsetsingleton, numst, u, errmes)) return;
  if (!file_counts::FileCount("NSSG", u).at_most(from, values_or_none(readunit, "SSGA", errmes), errmes)) return;
  xqasetsingletonarray(std::max(u, 1), errmes);
  // The capacity and the count U are passed separately, as the array has one entry more than U
  // when U is 0. The 12 is the width of a setsingletonarray entry.
  getcvc(readunit, "SSGA", setsingletonarray, dimsetsingletonarray, 1, u, 12, text_out(lname), errmes);
}

void xqwrsetexpinfo(std::int32_t numst, std::int32_t outunit, ErrorText& errmes) {
  constexpr std::string_view caller = "XQWRSETEXPINFO";
  if (!per_set_tables_hold(caller, numst, errmes)) return;
  // The lengths written come from the counts of the first NUMST sets, so spare capacity at the end
  // of the arrays stays out of the file.
  std::int32_t t = 0;
  std::int32_t u = 0;
  if (!checked_total(caller, "NTSE", ntermssetexp, numst, t, errmes)) return;
  if (!checked_total(caller, "NSSG", numsetsingleton, numst, u, errmes)) return;
  // Both totals are tested before the first putim, so counts that do not fit the arrays stop the
  // run with none of the four headers written.
  if (t > setexparray.size() || u > setsingletonarray.size()) {
    internal_stop(caller, "E-Set expressions longer than SetExpArray or SetSingletonArray", errmes);
    return;
  }
  // as_const selects the read-only form of first, as writing must not change the tables.
  putim(outunit, "NTSE", first(std::as_const(ntermssetexp), numst), numst, 1, numst, 1, "NTermsSetExp", errmes);
  putim(outunit, "SXPA", first(std::as_const(setexparray), t), t, 1, t, 1, "SetExpArray", errmes);
  putim(outunit, "NSSG", first(std::as_const(numsetsingleton), numst), numst, 1, numst, 1, "NumSetSingleton", errmes);
  putcv(outunit, "SSGA", setsingletonarray, dimsetsingletonarray, 1, u, 12, "SetSingletonArray", errmes);
}

void xqasetexpstack(bool uselowvalues, ErrorText& errmes) {
  constexpr std::string_view caller = "XQASETEXPSTACK";
  // Each group has its own capacity because frames, elements and operators fill at different
  // rates: one frame can own many elements. With USELOWVALUES a third entry in a group already
  // needs the growth routines.
  first_allocation(caller, frame_columns(), uselowvalues ? 2 : 100, dimsetexpstack, errmes);
  first_allocation(caller, element_columns(), uselowvalues ? 2 : 20000, dimsetexpeltstack, errmes);
  first_allocation(caller, operator_columns(), uselowvalues ? 2 : 100, dimsetexpopstack, errmes);
}

void xqrasetexpstack(std::int32_t newsize, ErrorText& errmes) {
  grow("XQRASETEXPSTACK", "E-Expect already allocated", Growth::above_capacity, frame_columns(), newsize,
       dimsetexpstack, errmes);
}

// The 12- and 40-character columns grow together, so a name keeps the same position in both forms.
void xqrasetexpeltstack(std::int32_t newsize, ErrorText& errmes) {
  grow("XQRASETEXPELTSTACK", "E-Expect already allocated", Growth::above_capacity, element_columns(), newsize,
       dimsetexpeltstack, errmes);
}

void xqrasetexpopstack(std::int32_t newsize, ErrorText& errmes) {
  grow("XQRASETEXPOPSTACK", "E-Expect already allocated", Growth::above_capacity, operator_columns(), newsize,
       dimsetexpopstack, errmes);
}

void reset_setexp_for_tests() {
  Columns all = frame_columns();
  // A new column group has to be added to this list and its capacity cleared below; otherwise its
  // contents would carry over into the next test.
  for (auto group : {element_columns(), operator_columns(), nterms_columns(), nsing_columns(), exparray_columns(),
                     singleton_columns()})
    all.insert(all.end(), group.begin(), group.end());
  table_alloc::free_columns(all);
  dimntermssetexp = dimsetexparray = dimnumsetsingleton = dimsetsingletonarray = 0;
  dimsetexpstack = topsetexpstack = 0;
  dimsetexpeltstack = topsetexpeltstack = 0;
  dimsetexpopstack = topsetexpopstack = 0;
}

}  // namespace xqbas1
