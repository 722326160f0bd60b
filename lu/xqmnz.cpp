// Module xqmnz: allocation of the equations-matrix store, its growth through the scratch file,
// the shrinking of eqcol and the per-thread arrays.
#include "lu/xqmnz.hpp"

#include <algorithm>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/numbers/kq_intcheck.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqmachine.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/hooks.hpp"
#include "lu/lu_lines.hpp"
#include "lu/simulation_standins.hpp"
#include "har/records_4b.hpp"
#include "tables/work_records.hpp"

namespace xqmnz {
namespace {

namespace kv = kqbas1_variables;
using lu_lines::say;

// Manages the arrays eqrow, eqcol and eqcoef of the equations matrix and the size variables that
// describe them. allmnz2 allocates or replaces the arrays without keeping their contents.
// xqsvramnz enlarges them and xqsvraeqcol shortens eqcol; both park the contents in a scratch
// file, so that old and new storage need not be in memory together. After a change of the main
// arrays set_sizes must run, since the sizes are copies. The arrays per thread have their own
// routines, which copy in memory instead.
constexpr std::int32_t already_allocated = 5014;  // allocation status: the array is already allocated
constexpr std::int32_t out_of_memory = 5020;      // allocation status: no memory
constexpr std::int32_t not_allocated = 1;         // release status: the array is not allocated
constexpr std::int64_t max_int = 2147483647;
constexpr std::int32_t record_words = 8000;       // longest record of the scratch file ("mmrli", "mmrlr")

std::string i0(std::int64_t v) { return std::to_string(v); }

// Allocates a at n entries; 0 or the allocation status.
template <typename T>
std::int32_t allocate(FArray<T, 1>& a, std::string_view name, std::int64_t n) {
  // An array that is still allocated is refused, not replaced, so callers must release it first.
  // This is also why a partly successful attempt has to be undone before the next one.
  if (a.allocated()) return already_allocated;
  // When a gate is set it can refuse a request by array name and size, and callers cannot tell
  // that from a real lack of memory.
  if (allocation_gate && !allocation_gate(name, n)) return out_of_memory;
  try {
    a.allocate(std::max<std::int64_t>(n, 0));
  } catch (const std::bad_alloc&) {
    return out_of_memory;
  } catch (const std::length_error&) {
    return out_of_memory;
  }
  return 0;
}

// Releases a; 0 or the release status.
template <typename T>
std::int32_t release(FArray<T, 1>& a) {
  if (!a.allocated()) return not_allocated;
  a.deallocate();
  return 0;
}

// Array sizes of 100 for eqrow, 120 for eqcoef and 80 for eqcol give mmnz48 = 100 and minmmnz =
// 80.
void set_sizes() {
  mmnz = static_cast<std::int32_t>(eqrow.size());
  mmnz1 = static_cast<std::int32_t>(eqcoef.size());
  mmnz2 = static_cast<std::int32_t>(eqcol.size());
  mmnz48 = std::min(mmnz, mmnz1);
  minmmnz = std::min(mmnz48, mmnz2);
}

void stop(std::string_view caller, ErrorText& errmes, std::string_view text, std::int32_t type,
          std::optional<std::int32_t> status = std::nullopt) {
  // errmes is set first because the stop routine is handed its text. Callers return straight after
  // this call and do not rely on the stop ending the run.
  errmes = text;
  termination::error_stop(caller, errmes.view(), type, status);
}
void alloc_stop(std::string_view caller, ErrorText& errmes, std::int32_t status) {
  stop(caller, errmes, "E-Insufficient memory", termination::alloc_err_id, status);
}
void dealloc_stop(std::string_view caller, ErrorText& errmes) {
  stop(caller, errmes, "E-Trying to deallocate something not allocated", termination::dealloc_err_id,
       not_allocated);
}

// The largest 4-byte integer as the machine facts give it.
bool max_integer(std::string_view caller, std::int32_t& value, ErrorText& errmes) {
  FixedText<20> text;
  std::int32_t len = 0;
  kqbnfc("max int", std::span<char>(text.data(), 20), len, errmes);
  bool isint = false;
  // The length is clamped so that the view stays within the 20 characters of the buffer.
  kqctip(std::string_view(text.data(), static_cast<std::size_t>(std::clamp(len, 0, 20))), isint, value, errmes);
  if (!isint) {
    stop(caller, errmes, "E-Expect integer from max int call", termination::prog_err_id);
    return false;
  }
  return true;
}

// The scratch file: the arrays named by the flags are written to it, in the order eqcoef, eqrow,
// eqcol, while they are reallocated; it is deleted afterwards.
struct ScratchFile {
  std::int32_t unit = 0;

  // On failure the unit number is given back and nothing remains open, so the caller only has to
  // return.
  bool open(std::string_view caller, ErrorText& errmes) {
    FixedText<6> desc("NZWKUN");
    kquni2("new", unit, std::span<char>(desc.data(), 6), errmes);
    std::string name(kv::xqmnzworkfile.trimmed());
    if (name.empty()) name = "kqxxx.w5k";
    // The setting is changed for this one open and put back before the result is looked at; a
    // failure gets its own message below.
    kqsefo(false, errmes);
    bool openok = false;
    opflpn(unit, name, "new", "unformatted", openok, errmes);
    kqsefo(true, errmes);
    if (!openok) {
      kqunit("end", unit, errmes);
      stop(caller, errmes, "E-Unable to open work file", termination::user_err_id);
      return false;
    }
    return true;
  }
  void rewind(ErrorText& errmes) { kqrew(unit, errmes); }
  void close(ErrorText& errmes) {
    clseq(unit, "delete", errmes);
    kqunit("end", unit, errmes);
  }
};

template <typename T>
std::span<const T> whole(const FArray<T, 1>& a) {
  return std::span<const T>(a.data(), static_cast<std::size_t>(a.size()));
}
template <typename T>
std::span<T> whole(FArray<T, 1>& a) {
  return std::span<T>(a.data(), static_cast<std::size_t>(a.size()));
}
// Writes the first count elements. The float type selects the real routine; any other element type
// goes to the integer one.
template <typename T>
void write_array(ScratchFile& f, const FArray<T, 1>& a, std::int32_t count, ErrorText& errmes) {
  const auto dim = static_cast<std::int32_t>(a.size());
  if constexpr (std::is_same_v<T, float>)
    wr1r1(f.unit, dim, whole(a), 1, count, record_words, errmes);
  else
    wr1i1(f.unit, dim, whole(a), 1, count, record_words, errmes);
}
// Returns the number of elements found in the file, which callers compare with the number they
// wrote.
template <typename T>
std::int32_t read_array(ScratchFile& f, FArray<T, 1>& a, ErrorText& errmes) {
  std::int32_t n = 0;
  const auto dim = static_cast<std::int32_t>(a.size());
  if constexpr (std::is_same_v<T, float>)
    work_records::rd1r1(f.unit, dim, whole(a), 1, n, errmes);
  else
    work_records::rd1i1(f.unit, dim, whole(a), 1, n, errmes);
  return n;
}

bool debug_on(int n) { return xqdebg::debg[n] != 0; }

}  // namespace

// "p" allocates for the first time, while "d" and "e" release the existing arrays first. Only "e"
// tries to get more than was asked for. n1 is the size of eqrow, n2 of eqcoef and n3 of eqcol.
void allmnz2(std::string_view action, std::int32_t n1, std::int32_t n2, std::int32_t n3, ErrorText& errmes) {
  constexpr std::string_view caller = "ALLMNZ2";
  kq_callinfo::Frame frame(caller);
  const bool p = action == "p", d = action == "d", e = action == "e";
  if (!p && !d && !e) return stop(caller, errmes, "E-Unexpected ACTION", termination::prog_err_id);
  if (d || e) {
    // The list is built completely before the loop looks at it, so all three releases are carried
    // out even if the first one reports a failure.
    for (const std::int32_t st : {release(eqrow), release(eqcol), release(eqcoef)})
      if (st != 0) return dealloc_stop(caller, errmes);
    set_sizes();
  }
  {
    FixedText<12> text;
    std::int32_t len = 0;
    kqpitc(n3, std::span<char>(text.data(), 12), len, errmes);
  }
  if (n2 < n1) return stop(caller, errmes, "E-MMNZ/MMNZ1 problem", termination::prog_err_id);
  mnznox = false;
  const float multipliers[3] = {1.2f, 1.1f, 1.05f};
  // Allocates the three arrays at s1, s2, s3 in the order eqrow, eqcol, eqcoef; 0 or the first
  // failing status (the arrays allocated before it stay allocated).
  auto allocate_three = [](std::int64_t s1, std::int64_t s2, std::int64_t s3) -> std::int32_t {
    std::int32_t st = allocate(eqrow, "eqrow", s1);
    if (st == 0) st = allocate(eqcol, "eqcol", s3);
    if (st == 0) st = allocate(eqcoef, "eqcoef", s2);
    return st;
  };
  // Deallocates without asking for a status, because after a failed attempt some of the arrays may
  // not be allocated.
  auto release_three = [] {
    eqrow.deallocate();
    eqcol.deallocate();
    eqcoef.deallocate();
  };
  bool done = false;
  for (int t = 1; t <= 3 && e && !mnznox && !done; ++t) {
    const float m = multipliers[t - 1];
    // The flag is cleared before the three products so that it tells about these alone. If one of
    // them raises it, the next smaller multiplier is tried.
    kv::intarithproblem = false;
    const std::int32_t s1 = kqrintop("*", m, n1, errmes);
    const std::int32_t s2 = kqrintop("*", m, n2, errmes);
    const std::int32_t s3 = kqrintop("*", m, n3, errmes);
    if (kv::intarithproblem) {
      kv::intarithproblem = false;
      continue;
    }
    if (allocate_three(s1, s2, s3) != 0) {
      release_three();
      say("(ALLMNZ2 - TRY ", i0(t), " did not work)");
      continue;
    }
    // The test allocation worked: keep a little less than was tried.
    release_three();
    // Half of the extra space is kept: n1 = 1000 is tried at 1200 and then allocated at about
    // 1100. The rest stays available for other allocations.
    const float keep = (m + 1.0f) / 2.0f;
    const auto k1 = static_cast<std::int64_t>(keep * static_cast<float>(n1));
    const auto k2 = static_cast<std::int64_t>(keep * static_cast<float>(n2));
    const auto k3 = static_cast<std::int64_t>(keep * static_cast<float>(n3));
    if (const std::int32_t st = allocate_three(k1, k2, k3); st != 0) {
      release_three();
      set_sizes();
      say("\\\\n ** Reallocation failed.");
      return alloc_stop(caller, errmes, st);
    }
    done = true;
  }
  // Reached by "p" and "d", which skip the loop, and by "e" when no multiplier worked. The sizes
  // are then exactly those requested.
  if (!done) {
    if (const std::int32_t st = allocate_three(n1, n2, n3); st != 0) {
      // After a failure with "p" the arrays already obtained stay allocated, and set_sizes records
      // them as they are.
      if (!p) release_three();
      set_sizes();
      return alloc_stop(caller, errmes, st);
    }
  }
  eqcoef.fill(-246.123f);
  set_sizes();
}

void allmnz(std::string_view action, std::int32_t n1, std::int32_t n2, ErrorText& errmes) {
  allmnz2(action, n1, n2, n2, errmes);
}

// Checks the arguments, decides whether to grow at all, saves and releases the arrays that are too
// small, tries sizes from large to small and reads the contents back. When reallocnotdone comes
// back true, the old sizes still hold and compression has been switched on instead.
void xqsvramnz(std::string_view caller, std::string_view dowhich, bool trymore, std::int32_t newminvalue,
               bool& reallocnotdone, ErrorText& errmes) {
  constexpr std::string_view me = "XQSVRAMNZ";
  kq_callinfo::Frame frame(me);
  // 1-3. Arguments.
  reallocnotdone = false;
  const bool doall3 = dowhich == "3";
  if (!doall3 && dowhich != "fr")
    return stop(me, errmes, std::string("E-Unexpected DOWHICH: ") + std::string(dowhich), termination::prog_err_id);
  if (newminvalue <= 0) {
    say(" NewMinValue=", i0(newminvalue));
    return stop(me, errmes, "E-Negative NewMinValue", termination::prog_err_id);
  }
  // The new minimum must exceed the smallest array concerned, otherwise there is nothing to grow.
  // With sizes 100, 120 and 80 for eqrow, eqcoef and eqcol, the limit is 100 for "fr" and 80 for
  // "3".
  const std::int32_t testval = doall3 ? std::min({mmnz, mmnz1, mmnz2}) : std::min(mmnz, mmnz1);
  if (newminvalue <= testval) {
    say(" NewMinValue=", i0(newminvalue), ", TestVal=", i0(testval));
    return stop(me, errmes, "E-NewMinValue not bigger than TESTVAL", termination::prog_err_id);
  }
  const bool from_ma48ag = caller == "ma48ag";
  // 4. Compression instead of growth.
  if (!debug_on(138) && from_ma48ag && kv::compressma48a != FixedText<3>("yes")) {
    std::string_view reason;
    // These counters are carried from call to call: three failures in all at the first and second
    // tries, or four successful increases, are enough to prefer compression.
    if (numtry1fails + numtry2fails > 2)
      reason = "Looks like cannot increase MMNZ etc much more";
    else if (numnwalnz > 3)
      reason = "Have increased MMNZ etc a few times before";
    if (!reason.empty()) {
      kv::compressma48a = "yes";
      say("\\\\n %\\", "0", "INFORMATION. ", reason, ". So, \\\\n     instead of increasing MMNZ etc,\\\\n ",
          "   are turning on compression within MA48AG and", "\\\\n     continuing with the same MMNZ etc values.");
      // This return comes before the scratch file is opened, so the arrays are untouched.
      reallocnotdone = true;
      return;
    }
  }
  // 5-6. The integer limit lowers the rate for the rest of the run.
  std::int32_t maxinteger = 0;
  if (!max_integer(me, maxinteger, errmes)) return;
  FixedText<8>& rate = kv::increasemmnzratema48;
  const float nmin = static_cast<float>(newminvalue);
  // With a largest integer of 2147483647 the limit is about 2.10e9. The rate then drops to "slow"
  // above a minimum of about 1.75e9, and from "fast" or "veryfast" to "medium" above about 1.62e9.
  const float limit = 0.98f * static_cast<float>(maxinteger);
  bool lowered = false;
  if (nmin * 1.2f > limit && rate != FixedText<8>("slow")) {
    rate = "slow";
    lowered = true;
  } else if (nmin * 1.3f > limit && (rate == FixedText<8>("fast") || rate == FixedText<8>("veryfast"))) {
    rate = "medium";
    lowered = true;
  }
  if (lowered) {
    say(std::string("\\\\n Are setting INCREASE_MMNZ \\\\n  to \"") + std::string(rate.trimmed()) +
            "\" since new minimum value ",
        i0(newminvalue) + " for MMNZ\\\\n   is close to the largest value ", i0(maxinteger) + " allowed.");
    base_hooks::manreftt("kqd5.5.2.2", "[See section 5.2.2 of KQD-5.]", errmes);
  }
  // 7. The tries.
  std::array<float, 4> mult{1.0f, 1.0f, 1.0f, 1.0f};
  int ntries = 4;
  // Without trymore the rate is not looked at: one try at the minimum.
  enum class Rate { slow, medium, fast, veryfast } r = Rate::slow;
  if (!trymore || rate == FixedText<8>("slow")) {
    ntries = 1;
  } else if (rate == FixedText<8>("medium")) {
    r = Rate::medium;
    mult = {1.2f, 1.1f, 1.05f, 1.0f};
  } else if (rate == FixedText<8>("fast")) {
    r = Rate::fast;
    mult = {1.3f, 1.2f, 1.1f, 1.0f};
  } else if (rate == FixedText<8>("veryfast")) {
    r = Rate::veryfast;
    mult = {1.5f, 1.35f, 1.15f, 1.0f};
  } else {
    // An unknown rate is found before anything has been written or released.
    return stop(me, errmes, std::string("E-Unexpected value of IncreaseMMNZRateMA48: ") + std::string(rate.view()),
                termination::prog_err_id);
  }
  auto product = [&](float m) { return static_cast<std::int64_t>(m * nmin); };
  std::int64_t maxtryvalue = newminvalue;
  if (ntries > 1) maxtryvalue = std::clamp<std::int64_t>(product(mult[0]), newminvalue, max_int);
  // 8. Which arrays are reallocated.
  const std::int64_t coefdimorig = eqcoef.size(), rowdimorig = eqrow.size(), coldimorig = eqcol.size();
  // An array that already reaches the largest size to be tried stays where it is. For a minimum of
  // 1000 at the medium rate that size is 1200: an eqrow of 1250 is left alone, an eqcoef of 1100
  // takes part.
  const bool racoef = coefdimorig < maxtryvalue;
  const bool rarow = rowdimorig < maxtryvalue;
  const bool racol = doall3 && coldimorig < maxtryvalue;
  // 9. Contents to the scratch file, then release.
  ScratchFile f;
  if (!f.open(me, errmes)) return;
  // The arrays must be written before they are released, and in the order in which they are read
  // back at the end.
  if (racoef) write_array(f, eqcoef, static_cast<std::int32_t>(coefdimorig), errmes);
  if (rarow) write_array(f, eqrow, static_cast<std::int32_t>(rowdimorig), errmes);
  if (racol) write_array(f, eqcol, static_cast<std::int32_t>(coldimorig), errmes);
  if ((racoef && release(eqcoef) != 0) || (rarow && release(eqrow) != 0) || (racol && release(eqcol) != 0))
    return dealloc_stop(me, errmes);
  // Allocates the arrays being reallocated, each at size(old size); 0 or the failing status (the
  // arrays allocated before it stay allocated until release_set).
  auto allocate_set = [&](auto size) -> std::int32_t {
    std::int32_t st = 0;
    if (racoef) st = allocate(eqcoef, "eqcoef", size(coefdimorig));
    if (st == 0 && rarow) st = allocate(eqrow, "eqrow", size(rowdimorig));
    if (st == 0 && racol) st = allocate(eqcol, "eqcol", size(coldimorig));
    return st;
  };
  auto release_set = [&] {
    if (racoef) eqcoef.deallocate();
    if (rarow) eqrow.deallocate();
    if (racol) eqcol.deallocate();
  };
  // 10. The try loop, pass after pass.
  std::int64_t minfailvaluesofar = max_int + 1;
  bool first_pass = true;
  bool restart = true;
  while (restart) {
    restart = false;
    for (int t = 1; t <= ntries; ++t) {
      const bool last = t == ntries;
      const std::int64_t tryvalue = last ? newminvalue : product(mult[t - 1]);
      if (!last && tryvalue > max_int) continue;
      // Above 2^24 the single-precision product can fall below the minimum itself (the minimum
      // is rounded before the multiplication): such a try is passed over, the last try covers it.
      if (!last && tryvalue < newminvalue) continue;
      if (tryvalue < 1 || tryvalue < newminvalue) {
        say("NewMinValue=", i0(newminvalue), " but TryValue=", i0(tryvalue), ".");
        return stop(me, errmes, "E-Bad TryValue", termination::prog_err_id);
      }
      if (first_pass && t == 1) minfailvaluesofar = tryvalue + 1;
      // A size at or above one that has failed is not tried again.
      if (!last && tryvalue >= minfailvaluesofar) continue;
      // The last try is kept as it stands, so it must not make an array smaller than it was: with
      // a minimum of 1000, an eqcoef of 1100 stays at 1100. The earlier tries are only probes that
      // are released again, so they can ignore the old sizes.
      const std::int32_t st = last ? allocate_set([&](std::int64_t old) { return std::max(old, tryvalue); })
                                   : allocate_set([&](std::int64_t) { return tryvalue; });
      if (st == 0 && last) {
        ++numnwalnz;
        break;
      }
      if (st == 0) {
        // The probe is given up and a smaller share is allocated. Medium turns 1.2 into 1.1 and
        // fast turns 1.3 into 1.25, while veryfast keeps the full multiplier.
        release_set();
        float m = mult[t - 1];
        if (r == Rate::medium) m = (m + 1.0f) / 2.0f;
        else if (r == Rate::fast) m = (5.0f * m + 1.0f) / 6.0f;
        const std::int64_t keep = std::max<std::int64_t>(product(m), newminvalue);
        if (const std::int32_t st2 = allocate_set([&](std::int64_t old) { return std::max(old, keep); });
            st2 != 0) {
          say("\\\\n ** Reallocation failed.");
          return alloc_stop(me, errmes, st2);
        }
        ++numnwalnz;
        break;
      }
      // Whatever this attempt did obtain must go, or the next one would find those arrays already
      // allocated.
      release_set();
      if (!last) {
        // When the smallest enlarged size fails, another pass starts with multipliers closer to
        // one. A failed 1.05 leads to about 1.033 and 1.017, then to the minimum itself. The
        // excess shrinks to a third with each pass, so in the end the product no longer exceeds
        // the minimum and the last try is reached.
        if (t == ntries - 1 && tryvalue > newminvalue) {
          say(" [Trying ", i0(tryvalue), " failed. Trying smaller values.]");
          const float failed = mult[t - 1];
          mult = {(2.0f * failed + 1.0f) / 3.0f, (failed + 2.0f) / 3.0f, 1.0f, 1.0f};
          ntries = 3;
          minfailvaluesofar = tryvalue;
          first_pass = false;
          restart = true;
          break;
        }
        say("(XQSVRAMNZ - TRY ", i0(t), " did not work)");
        if (t == 1) ++numtry1fails;
        else if (t == 2) ++numtry2fails;
        else if (t == 3) ++numtry3fails;
        minfailvaluesofar = tryvalue;
        continue;
      }
      // The last try failed.
      if (debug_on(134) || !from_ma48ag || kv::compressma48a == FixedText<3>("yes")) {
        set_sizes();
        return alloc_stop(me, errmes, st);
      }
      // The arrays were released above, so they have to be allocated again at their old sizes
      // before the saved contents can return.
      if (const std::int32_t st2 = allocate_set([](std::int64_t old) { return old; }); st2 != 0) {
        set_sizes();
        return alloc_stop(me, errmes, st2);
      }
      kv::compressma48a = "yes";
      say("\\\\n %%INFORMATION. Could not increase MMNZ etc because", "     of insufficient memory.\\\\n ",
          "  Instead turning on compression within MA48AG and\\\\n ", "     continuing with the same MMNZ etc values.");
      reallocnotdone = true;
    }
  }
  // 11. Contents back from the scratch file.
  if (racoef && !reallocnotdone) eqcoef.fill(-123.123f);
  set_sizes();
  // The file is sequential, so the arrays come back in the order written: eqcoef, eqrow, eqcol. A
  // count that differs from the old size stops the run.
  f.rewind(errmes);
  if (racoef && read_array(f, eqcoef, errmes) != coefdimorig)
    return stop(me, errmes, "E-NHERE1,CoefDimOrig problem", termination::prog_err_id);
  if (rarow && read_array(f, eqrow, errmes) != rowdimorig)
    return stop(me, errmes, "E-NHERE2,RowDimOrig problem", termination::prog_err_id);
  if (racol && read_array(f, eqcol, errmes) != coldimorig)
    return stop(me, errmes, "E-NHERE3,ColDimOrig problem", termination::prog_err_id);
  f.close(errmes);
}

// Only the first newvalue elements survive, so the caller must pass at least the number still
// needed. A value above the present size is refused; an equal one is accepted.
void xqsvraeqcol(std::int32_t newvalue, ErrorText& errmes) {
  constexpr std::string_view me = "XQSVRAEQCOL";
  kq_callinfo::Frame frame(me);
  const std::int64_t dimorig = eqcol.size();
  if (dimorig < newvalue) return stop(me, errmes, "E-NewValue,DimOrig problem", termination::prog_err_id);
  ScratchFile f;
  if (!f.open(me, errmes)) return;
  // Only the part to be kept is written, and the count read back later must match it.
  write_array(f, eqcol, newvalue, errmes);
  if (release(eqcol) != 0) return dealloc_stop(me, errmes);
  say("  [XQSVRAEQCOL. Reallocating MMNZ2 from ", i0(dimorig), " down to ", i0(newvalue), ".]");
  if (const std::int32_t st = allocate(eqcol, "eqcol", newvalue); st != 0) {
    set_sizes();
    return alloc_stop(me, errmes, st);
  }
  set_sizes();
  f.rewind(errmes);
  if (read_array(f, eqcol, errmes) != newvalue)
    return stop(me, errmes, "E-NHERE,NewValue problem", termination::prog_err_id);
  f.close(errmes);
}

namespace {
// A thread number 1..4 as an index; -1 for thread 0 and below (nothing to do); a stop above 4.
int thread_index(std::string_view caller, std::int32_t threadnum, ErrorText& errmes) {
  if (threadnum > 4) {
    stop(caller, errmes, "E-Unexpected ThreadNum", termination::prog_err_id);
    return -1;
  }
  // Thread 1 uses slot 0 and thread 4 slot 3. The value -1 covers both having nothing to do and a
  // stop, so callers simply return on it.
  return threadnum < 1 ? -1 : threadnum - 1;
}
}  // namespace

// "p" allocates new arrays with an entry count of zero; "d" changes the size and keeps the
// entries. mmnz_th is set only after all three allocations have succeeded.
void all1eqnzth(std::string_view action, std::int32_t threadnum, std::int32_t newsize, ErrorText& errmes) {
  constexpr std::string_view me = "ALL1EQNZTH";
  kq_callinfo::Frame frame(me);
  const int k = thread_index(me, threadnum, errmes);
  if (k < 0) return;
  auto& row = eqrow_th[k];
  auto& coef = eqcoef_th[k];
  auto& col = eqcol_th[k];
  if (action == "p") {
    std::int32_t st = allocate(row, "eqrow_th", newsize);
    if (st == 0) st = allocate(coef, "eqcoef_th", newsize);
    if (st == 0) st = allocate(col, "eqcol_th", newsize);
    if (st != 0) return alloc_stop(me, errmes, st);
    mmnz_th[k] = newsize;
    eqnz_th[k] = 0;
  } else if (action == "d") {
    // The number of entries in use decides how much is copied, not the allocated size.
    const std::int32_t count = eqnz_th[k];
    if (!row.allocated() || !coef.allocated() || !col.allocated()) return dealloc_stop(me, errmes);
    // The copies are held in memory while the old arrays still exist, so for a moment both are
    // needed.
    FArray<std::int32_t, 1> row0(count), col0(count);
    FArray<float, 1> coef0(count);
    for (std::int32_t i = 1; i <= count; ++i) {
      row0(i) = row(i);
      coef0(i) = coef(i);
      col0(i) = col(i);
    }
    row.deallocate();
    coef.deallocate();
    col.deallocate();
    std::int32_t st = allocate(row, "eqrow_th", newsize);
    if (st == 0) st = allocate(coef, "eqcoef_th", newsize);
    if (st == 0) st = allocate(col, "eqcol_th", newsize);
    if (st != 0) return alloc_stop(me, errmes, st);
    // The smaller number keeps the copy inside the new arrays: 50 entries and a newsize of 40 copy
    // 40.
    for (std::int32_t i = 1; i <= std::min(count, newsize); ++i) {
      row(i) = row0(i);
      coef(i) = coef0(i);
      col(i) = col0(i);
    }
    mmnz_th[k] = newsize;
  } else {
    stop(me, errmes, std::string("E-Unexpected ACTION: ") + std::string(action), termination::prog_err_id);
  }
}

void dall1eqnzth(std::int32_t threadnum, ErrorText& errmes) {
  constexpr std::string_view me = "DALL1EQNZTH";
  kq_callinfo::Frame frame(me);
  const int k = thread_index(me, threadnum, errmes);
  if (k < 0) return;
  for (const std::int32_t st : {release(eqrow_th[k]), release(eqcoef_th[k]), release(eqcol_th[k])})
    if (st != 0) return dealloc_stop(me, errmes);
  // The entry count eqnz_th is left as it is; a later "p" sets it to zero.
  mmnz_th[k] = 0;
}

void alleqnzth(std::int32_t newsize, ErrorText& errmes) {
  // With four threads this allocates for threads 1, 2 and 3; with a single thread the loop does
  // nothing. Thread 0 has no arrays of this kind.
  for (std::int32_t t = 1; t <= xqrun1::numthreadsforsm - 1; ++t) all1eqnzth("p", t, newsize, errmes);
}

void dalleqnzth(ErrorText& errmes) {
  for (std::int32_t t = 1; t <= xqrun1::numthreadsforsm - 1; ++t) dall1eqnzth(t, errmes);
}

// Deallocates directly, without the status checks, so it can be called whatever is allocated at
// the time. It clears the counters that steer xqsvramnz towards compression, but leaves the
// settings in kqbas1_variables, such as compressma48a and the growth rate, as they are.
void reset_for_tests() {
  eqrow.deallocate();
  eqcoef.deallocate();
  eqcol.deallocate();
  eqnz = 0;
  // Follows the three releases so that the size variables match the released arrays.
  set_sizes();
  mnznox = false;
  numnwalnz = numtry1fails = numtry2fails = numtry3fails = 0;
  for (int k = 0; k < 4; ++k) {
    eqrow_th[k].deallocate();
    eqcoef_th[k].deallocate();
    eqcol_th[k].deallocate();
    eqnz_th[k] = mmnz_th[k] = 0;
  }
  allocation_gate = nullptr;
}

}  // namespace xqmnz
