// Component lists and component flags: the small conversions between them.
#include "cmf/complists.hpp"

#include <cstring>
#include <vector>

#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"

namespace {

// How many of the flags f(p..p+n-1), n >= 1, lead alike from the first: eight at a time where they
// lie one after another.
std::int32_t alike_from_first(FlagsIn f, std::int32_t p, std::int32_t n) {
  const char first = f(p);
  std::int32_t same = 1;
  if (!f.contiguous()) {
    while (same < n && f(p + same) == first) ++same;
    return same;
  }
  const char* d = &f(p);
  // The multiplication repeats the flag's byte in all eight bytes: 0x41 gives 0x4141414141414141.
  // Without the unsigned cast a negative char would be sign-extended and spoil the pattern.
  const std::uint64_t eight = 0x0101010101010101u * static_cast<unsigned char>(first);
  // Whole words are loaded only while they fit in n. With n = 20 and equal flags, same goes 1, 9,
  // 17, and the byte loop below does the last three. After an unequal word that loop also finds
  // the exact place of the difference.
  for (std::uint64_t w = 0; same + 8 <= n; same += 8) {
    // memcpy is used because d + same need not be aligned for an eight-byte load.
    std::memcpy(&w, d + same, 8);
    if (w != eight) break;
  }
  while (same < n && d[same] == first) ++same;
  return same;
}

}  // namespace

void eqptr(std::int32_t nvar, I4View oldnum, std::int32_t, std::int32_t totold, I4View oldlis, I4Out newnum,
           std::int32_t& totnew, I4Out newlis, ErrorText&) {
  for (std::int32_t v = 1; v <= nvar; ++v) newnum(v) = oldnum(v);
  for (std::int32_t k = 1; k <= totold; ++k) newlis(k) = oldlis(k);
  totnew = totold;
}

void zroptr(std::int32_t nvar, I4Out newcom, std::int32_t& totnew, ErrorText&) {
  for (std::int32_t v = 1; v <= nvar; ++v) newcom(v) = 0;
  totnew = 0;
}

void mcptr(std::int32_t nvar, I4View vectle, I4View oldnum, I4Out newnum, std::int32_t& totnew, std::int32_t& navmac,
           ErrorText&) {
  navmac = 0;
  for (std::int32_t v = 1; v <= nvar; ++v) {
    // With vectle 1, 3, 1 and oldnum 1, 1, 0 the result is 1, 0, 0 and navmac 1; the second
    // variable is dropped because it has three components.
    newnum(v) = (vectle(v) == 1 && oldnum(v) == 1) ? 1 : 0;
    navmac += newnum(v);
  }
  // A chosen one-component variable is whole, so the new list never has entries.
  totnew = 0;
}

void ssctl(char ch1, std::int32_t, std::int32_t schlst, FlagsIn chlst, std::int32_t nvar, I4View ncomp, std::int32_t,
           std::int32_t scskip, I4View scomp, std::int32_t dslist, std::string_view dslnam, std::int32_t slskip,
           I4Out slist, std::int32_t& tslist, ErrorText& errmes) {
  kq_callinfo::Frame frame("SSCTL");
  tslist = 0;
  std::int32_t p = schlst;
  for (std::int32_t v = 1; v <= nvar; ++v) {
    const std::int32_t n = ncomp(v);
    // Such a variable has no flag at p, which would already belong to the next variable, and its
    // scomp is not compared.
    if (n == 0) continue;
    const char first = chlst(p);
    std::int32_t count = 0;
    // Uniform flags settle the count without adding entries. For ch1 'x', flags "xexxx" and
    // component counts 3 and 2, the list is 1, 3 and the counts are 2 and 2.
    if (alike_from_first(chlst, p, n) == n) {
      count = first == ch1 ? n : 0;
    } else {
      for (std::int32_t j = 1; j <= n; ++j) {
        if (chlst(p + j - 1) != ch1) continue;
        // The capacity includes the skipped part: with slskip 10 and dslist 12 two entries fit.
        if (slskip + tslist + 1 > dslist) {
          incpar(slskip + tslist + 1, dslist, dslnam, errmes);
          return;  // the stop returned (closure-only check): the list holds what fitted
        }
        ++tslist;
        slist(slskip + tslist) = j;
        ++count;
      }
    }
    p += n;
    if (count != scomp(scskip + v)) {
      errmes = "E-Count mismatch";
      termination::error_stop("SSCTL", errmes.view(), termination::prog_err_id);
      return;
    }
  }
}

void ssltc(char ch1, char ch2, I4View scomp, I4View list, I4View ncomp, std::int32_t ncol, std::int32_t nvar,
           std::int32_t mmlist, std::int32_t dchlst, std::int32_t schlst, FlagsOut chlst, ErrorText& errmes) {
  kq_callinfo::Frame frame("SSLTC");
  ssltc2(false, ch1, ch2, scomp, list, ncomp, ncol, nvar, mmlist, dchlst, schlst, chlst, errmes);
}

void ssltc2(bool justspecial, char ch1, char ch2, I4View scomp, I4View list, I4View ncomp, std::int32_t ncol,
            std::int32_t nvar, std::int32_t, std::int32_t dchlst, std::int32_t schlst, FlagsOut chlst,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("SSLTC2");
  const std::int32_t last = schlst + ncol - 1;
  tstlei(last, dchlst, "E 1 110", errmes);
  // Tested again here so that no flag is written out of range if tstlei returns.
  if (last > dchlst) return;
  if (!justspecial)
    for (std::int32_t p = schlst; p <= last; ++p) chlst(p) = ch2;
  std::int32_t p = schlst;
  std::int32_t q = 1;
  for (std::int32_t v = 1; v <= nvar; ++v) {
    // A whole variable takes nothing from list, so q stays put. With scomp 1, 2, ncomp 3, 2 and
    // list 2, the second and the last two of the five flags become ch1.
    if (scomp(v) == ncomp(v)) {
      for (std::int32_t k = 0; k < ncomp(v); ++k) chlst(p + k) = ch1;
    } else if (scomp(v) > 0) {
      for (std::int32_t k = 0; k < scomp(v); ++k) chlst(p + list(q + k) - 1) = ch1;
      q += scomp(v);
    }
    p += ncomp(v);
  }
}

void opptr(std::int32_t number, I4View maxnum, I4View orignu, std::int32_t, I4View origli, std::int32_t mmlist,
           std::int32_t, I4Out finaln, std::int32_t& totinf, I4Out finall, I4Out workin, ErrorText& errmes) {
  totinf = 0;
  std::int32_t r = 0;
  for (std::int32_t v = 1; v <= number; ++v) {
    const std::int32_t n = maxnum(v);
    finaln(v) = n - orignu(v);
    // None and whole simply change places, and neither has entries on either side, so r and totinf
    // do not move.
    if (orignu(v) == 0 || orignu(v) == n) continue;
    // Only the first n marks are cleared, so workin must hold as many integers as the largest
    // partly chosen variable has components.
    for (std::int32_t k = 1; k <= n; ++k) workin(k) = 0;
    for (std::int32_t k = 1; k <= orignu(v); ++k) workin(origli(r + k)) = 1;
    r += orignu(v);
    const std::int32_t before = totinf;
    // Going through the components upwards makes finall increasing even where origli is not.
    for (std::int32_t k = 1; k <= n; ++k) {
      if (workin(k) != 0) continue;
      if (totinf + 1 > mmlist) {
        incpar(totinf + 1, mmlist, "MMLIST", errmes);
        return;  // the stop returned: the list holds what fitted
      }
      ++totinf;
      finall(totinf) = k;
    }
    // Catches a component listed twice: with n = 3 and entries 2, 2, one component should remain,
    // but 1 and 3 are both unmarked.
    if (totinf - before != n - orignu(v)) {
      errmes = "E-addition check failed";
      termination::error_stop("OPPTR", errmes.view(), termination::prog_err_id);
      return;
    }
  }
}

namespace {

// Adds one to named(c) for each component c of the count entries of list after position r.
void count_named(std::vector<std::int32_t>& named, std::int32_t count, I4View list, std::int32_t r) {
  for (std::int32_t k = 1; k <= count; ++k) ++named[static_cast<std::size_t>(list(r + k))];
}

}  // namespace

std::int32_t first_repeated_variable(std::int32_t nvar, I4View ncomp, I4View numcom, I4View list) {
  std::vector<std::int32_t> named;
  std::int32_t r = 0;
  for (std::int32_t v = 1; v <= nvar; ++v) {
    const std::int32_t n = ncomp(v);
    if (numcom(v) == 0 || numcom(v) == n) continue;
    // One element more than n lets a component number serve directly as the index; element 0 is
    // unused.
    named.assign(static_cast<std::size_t>(n) + 1, 0);
    count_named(named, numcom(v), list, r);
    r += numcom(v);
    for (std::int32_t c = 1; c <= n; ++c)
      if (named[static_cast<std::size_t>(c)] > 1) return v;
  }
  return 0;
}

std::int32_t first_unsplit_variable(std::int32_t nvar, I4View ncomp, I4View excmp, I4View exlst, I4View endcmp,
                                    I4View endlst) {
  std::vector<std::int32_t> named;
  std::int32_t rx = 0, rn = 0;
  for (std::int32_t v = 1; v <= nvar; ++v) {
    const std::int32_t n = ncomp(v);
    // Once the counts add up to n, one side is whole exactly when the other is empty, so the test
    // of excmp below answers for both lists.
    if (excmp(v) + endcmp(v) != n) return v;
    // Whole on both sides (all exogenous or all endogenous): no entries.
    if (excmp(v) == 0 || excmp(v) == n) continue;
    named.assign(static_cast<std::size_t>(n) + 1, 0);
    count_named(named, excmp(v), exlst, rx);
    count_named(named, endcmp(v), endlst, rn);
    // Each list has its own position, and both advance only for partly chosen variables, the ones
    // that own entries.
    rx += excmp(v);
    rn += endcmp(v);
    // Matching counts do not suffice: with n = 3, exogenous 2 and endogenous 1, 2, component 2 is
    // named twice and 3 not at all.
    for (std::int32_t c = 1; c <= n; ++c)
      if (named[static_cast<std::size_t>(c)] != 1) return v;
  }
  return 0;
}
