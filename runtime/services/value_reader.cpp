// xqrdpcu: per argument a start, a count and a subset chain, then the header array or text reader;
// xqutp4: the updated copy's views.
#include "runtime/services/value_reader.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"
#include "har/any_version_headers.hpp"
#include "har/array_writers.hpp"
#include "runtime/hooks.hpp"
#include "runtime/services/check_on_read.hpp"
#include "runtime/services/coefficient_text.hpp"
#include "runtime/services/matrix_entries.hpp"
#include "tables/hooks.hpp"
#include "tables/jqsmis.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_positions.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc6.hpp"
#include "tables/xqbas1.hpp"

namespace {

// rdargsetno and rdargeltno carry seven entries, so xqrdpcu refuses a coefficient with more
// arguments before it indexes them.
constexpr std::int32_t max_args = 7;
constexpr std::int32_t max_dims = 15;
constexpr std::int32_t dim_chain = 60;  // capacity of the chains of all arguments ("DSSDECN")

// Turns a 1-based position into a container index. k must be at least 1, because 0 would become -1
// and then a huge unsigned index.
std::size_t at(std::int64_t k) { return static_cast<std::size_t>(k - 1); }

// The text goes into errmes first because the stop reports from there. Callers write "return
// fail(...)", so no later step of xqrdpcu runs on rejected input.
void fail(std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("XQRDPCU", errmes.view(), termination::prog_err_id);
}

// A view over the array's own storage, not a copy, so it holds only until the array is
// reallocated.
template <typename T>
std::span<const T> all_of(const FArray<T, 1>& a) {
  return std::span<const T>(a.data(), static_cast<std::size_t>(a.size()));
}

std::string quoted_set(std::int32_t s) {
  return cat_text("\"", jqxqcom1::stnam(s).trimmed(), "\" ", decimal_text(s));
}

// The bit patterns of the values a real read may fill, taken before it, so that after it the values
// the read placed can be told from those the coefficient held already.
template <typename T>
std::vector<unsigned char> bits_of(std::span<const T> v) {
  std::vector<unsigned char> b(v.size_bytes());
  // An empty span may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!v.empty()) std::memcpy(b.data(), v.data(), v.size_bytes());
  return b;
}

// Refuses a read that placed a value that is not a finite number (a NaN or an infinity): every
// formula and equation that uses the coefficient would carry it into the results and the updated
// data with no arithmetic problem raised on the way. Only values the read changed are looked at.
template <typename T>
void refuse_nonfinite(std::span<const T> v, const std::vector<unsigned char>& before, std::int32_t csno,
                      std::int32_t nind, std::span<const std::int64_t> dims, char filetype, std::string_view header,
                      ErrorText& errmes) {
  for (std::size_t k = 0; k < v.size(); ++k) {
    // Bits are compared instead of values because a NaN is unequal even to itself, so == would
    // take a NaN held before the read for a new one. The snapshot must come from the same span,
    // since k * sizeof(T) is the offset of v[k] in it.
    if (std::isfinite(v[k]) || std::memcmp(&v[k], before.data() + k * sizeof(T), sizeof(T)) == 0) continue;
    const std::string_view what = nonfinite_word(static_cast<double>(v[k]));
    const std::string from =
        filetype == 'h' ? cat_text("header '", trim_right(header), "'") : std::string("the text data file");
    kq_output::kq_to_out('t', 0, "The value of '", jqxqcom1::csnam(csno).trimmed(), "' at (",
                         coefficient_element_names(csno, nind, dims, static_cast<std::int64_t>(k)), ") read from ", from, " is ",
                         what, ".");
    errmes = filetype == 'h' ? cat_text("E-Header '", trim_right(header), "' holds a value that is not a finite number")
                             : std::string("E-Text data file holds a value that is not a finite number");
    termination::error_stop("XQRDPCU", errmes.view(), termination::user_err_id);
    // Only the first offending element is reported; the rest of the array is not scanned.
    return;
  }
}

}  // namespace

std::string coefficient_element_names(std::int32_t csno, std::int32_t nind, std::span<const std::int64_t> dims,
                                      std::int64_t p) {
  using namespace jqxqcom1;
  std::string out;
  for (std::int32_t k = 1; k <= nind; ++k) {
    // An empty set counts as size 1 here, so that the remainder and division below never divide by
    // zero.
    const std::int64_t d = std::max<std::int64_t>(dims[at(k)], 1);
    // Peels off one argument at a time, the first being the fastest. With dims 3 and 4 and p = 7,
    // argument 1 gets 7 % 3 + 1 = 2, p becomes 2, and argument 2 gets 2 % 4 + 1 = 3, so the
    // position is (2,3).
    const std::int64_t e = p % d + 1;
    p /= d;
    const std::int32_t set = csstn(csstnp(csno) + k - 1);
    if (k > 1) out += ",";
    // stadd(set) is the 1-based place of the set's first element in stel, so e = 1 lands on
    // stadd(set) itself. Sets not marked "k" have their elements shown by number.
    if (stelst(set) == "k")
      out += std::string(vqinc3::stel(stadd(set) + static_cast<std::int32_t>(e) - 1).trimmed());
    else
      out += decimal_text(e);
  }
  return out;
}

// NaN has to be tested first: it is not greater than 0 and would otherwise be called -Infinity. A
// finite v also comes out as an infinity, so callers test isfinite before calling.
std::string_view nonfinite_word(double v) { return std::isnan(v) ? "NaN" : v > 0 ? "+Infinity" : "-Infinity"; }

void xqutp4(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
            xqbas1::tpcsvcipointers& cvip, xqbas1::tpcscpointers& cscp, ErrorText& errmes) {
  // xqutp fills only the real views. The other two are initialised here so that callers can pass
  // all four on, as they do after xqctp.
  runtime_hooks::xqutp(csno, cvrp, cvdp, errmes);
  xqbas1::xqinitipv3(cvip, errmes);
  xqbas1::xqinitcp(cscp, errmes);
}

void xqrdpcu(std::int32_t readunit, char filetype, std::string_view header, std::string_view actp, std::int32_t csno,
             std::span<const std::int32_t> rdargsetno, std::span<const std::int32_t> rdargeltno, bool doingpostsim,
             std::string_view chstel, bool report, FixedText<3>& txoo, ErrorText& errmes, bool finite_only) {
  using namespace jqxqcom1;
  // 1.
  txoo = "";
  if (filetype != 'h' && filetype != 't') return fail(cat_text("E-Unexpected FileType: ", std::string(1, filetype)), errmes);
  // 2.
  xqbas1::tpcsvcrpointers cvrp;
  xqbas1::tpcsvcdpointers cvdp;
  xqbas1::tpcsvcipointers cvip;
  xqbas1::tpcscpointers cscp;
  if (text_equal(actp, "cs")) {
    // The storage must exist before xqctp is asked for views of it. The "uc" branch allocates
    // nothing.
    if (!csisallocated(csno)) runtime_hooks::xqal1c(csno, errmes);
    tables_hooks::xqctp(csno, cvrp, cvdp, cvip, cscp, errmes);
  } else if (text_equal(actp, "uc")) {
    xqutp4(csno, cvrp, cvdp, cvip, cscp, errmes);
  } else {
    return fail(cat_text("E-Unexpected ACTP: ", actp.substr(0, 2)), errmes);
  }
  // 3.
  std::int32_t rank = 1;
  xqptrdim("cs", csno, rank, errmes);
  // 4.
  const std::int32_t nind = csnind(csno);
  if (nind > max_args) return fail("E-MMCSARG too small", errmes);
  // 5. and 6.
  const bool ignore_postsim = !doingpostsim;
  std::array<std::int32_t, max_dims> fullargsetno{};
  // Everything starts at 1, so arguments beyond nind act as dimensions of size one, and a fixed
  // element already has its read count of 1.
  std::array<std::int64_t, max_dims> dimarray, stposarray, hmtoreadarray;
  dimarray.fill(1);
  stposarray.fill(1);
  hmtoreadarray.fill(1);
  std::array<std::int32_t, max_dims> nssmap{};
  std::array<std::int32_t, dim_chain> ssdecn{};
  std::int32_t chain_pos = 0;
  for (std::int32_t k = 1; k <= nind; ++k) {
    const std::int32_t b = csstn(csstnp(csno) + k - 1);
    fullargsetno[at(k)] = b;
    dimarray[at(k)] = csdim(csno, k);
    const std::int32_t elt = rdargeltno[at(k)];
    if (elt != 0) {
      // A fixed element outside its set would place the value outside the coefficient.
      if (elt < 1 || elt > dimarray[at(k)])
        return fail(cat_text("E-Fixed element ", decimal_text(elt), " outside 1..", decimal_text(dimarray[at(k)]),
                             " at argument ", decimal_text(k)),
                    errmes);
      // A fixed argument needs only a start position. Its count stays 1 and its nssmap entry 0, so
      // it takes no room in the subset chains.
      stposarray[at(k)] = elt;
      continue;
    }
    const std::int32_t a = rdargsetno[at(k)];
    // The set number is checked before it is used as an index by ssz and jqsmis.
    if (a < 1 || a > numst) return fail(cat_text("E-RDArgSetNo out of range: ", decimal_text(a)), errmes);
    hmtoreadarray[at(k)] = ssz(a);
    bool answer = false;
    std::int32_t level = 0;
    // Looks for a chain of subset maps leading from the set being read (a) up to the coefficient's
    // own set (b). chain_pos tells it how much of the shared ssdecn array earlier arguments have
    // used.
    jqsmis(a, b, ignore_postsim, mmnss, numss, std::as_const(ssltsn).view(), std::as_const(ssbgsn).view(), answer,
           level, dim_chain, "DSSDECN", chain_pos,
           FArrayView<std::int32_t, 1>(ssdecn.data(), {FBounds{1, dim_chain}}), errmes);
    if (!answer) {
      kq_output::kq_to_out('t', 0, "RDArgSetNo set is ", quoted_set(a), ", CS set is ", quoted_set(b));
      return fail("E-Expect subset", errmes);
    }
    // Chains lie end to end: levels 2, 0 and 1 occupy entries 1 to 2, none, and 3, with chain_pos
    // going 0, 2, 2, 3.
    chain_pos += level;
    // The sign carries the kind of set, positive for sttp "n" and negative otherwise, while the
    // magnitude is the chain length. Readers of nssmap therefore take its absolute value as the
    // length.
    nssmap[at(k)] = sttp(a) == "n" ? level : -level;
  }
  // 7.
  const char type = cstp(csno).view()[0];
  bool into_single = false, into_double = false, into_int = false, into_char = false;
  // A real coefficient is read straight into whichever precision usedoublec says it is stored in.
  // Exactly one of the four flags is true from here on.
  if (type == 'r') (xqbas1::usedoublec ? into_double : into_single) = true;
  else if (type == 'i') into_int = true;
  else if (type == 's') into_char = true;
  else return fail("E-What is happening here?", errmes);
  // This is the size of the coefficient's full storage, not the number of values to be read, which
  // is the product of hmtoreadarray.
  std::int64_t values = 1;
  for (std::int32_t k = 1; k <= nind; ++k) values *= dimarray[at(k)];
  const std::int32_t strlen = into_char ? cschlen(csno) : 1;
  FArrayView<float, 1> r_flat;
  FArrayView<double, 1> d_flat;
  FArrayView<std::int32_t, 1> i_flat;
  array_utils::flatten_ptr_array(cvrp, cvdp, cvip, r_flat, d_flat, i_flat, rank);
  auto flat = [&](auto& v, bool used) {
    using T = std::remove_reference_t<decltype(*v.data())>;
    return used ? std::span<T>(v.data(), static_cast<std::size_t>(v.size())) : std::span<T>();
  };
  const std::span<float> rs = flat(r_flat, into_single);
  const std::span<double> ds = flat(d_flat, into_double);
  const std::span<std::int32_t> is = flat(i_flat, into_int);
  const std::span<char> cs = flat(cscp.pcvalues1, into_char);
  // Sizes for character data count single characters, hence the strlen factor, and are capped at
  // what the view really holds. A kind not in use is declared as size 1, though its span is empty.
  auto size_of = [&](bool used, std::size_t held) { return used ? std::min<std::int64_t>(values * strlen, static_cast<std::int64_t>(held)) : 1; };
  // Multiplying by the flag gives length 0 for the precision not in use. size_of returns 1 there,
  // and first(1) on an empty span would be undefined.
  const std::span<const float> rheld = rs.first(static_cast<std::size_t>(size_of(into_single, rs.size())) * into_single);
  const std::span<const double> dheld = ds.first(static_cast<std::size_t>(size_of(into_double, ds.size())) * into_double);
  // The snapshot has to be taken before either reader runs, since both write directly into these
  // spans.
  const std::vector<unsigned char> rbefore = finite_only ? bits_of(rheld) : std::vector<unsigned char>();
  const std::vector<unsigned char> dbefore = finite_only ? bits_of(dheld) : std::vector<unsigned char>();
  auto check_finite = [&] {
    if (!finite_only) return;
    refuse_nonfinite(rheld, rbefore, csno, nind, dimarray, filetype, header, errmes);
    refuse_nonfinite(dheld, dbefore, csno, nind, dimarray, filetype, header, errmes);
  };

  if (filetype == 'h') {
    // 8.
    FixedText<1024> lname;
    std::int32_t numdimonfile = 0;
    kqbas1_procedures::tphasetandeltinfo setel;
    kqbas1_procedures::tphabasicinfo basic;
    getv3hacess(readunit, header, dimarray, into_single, size_of(into_single, rs.size()), rs, 1, into_double,
                size_of(into_double, ds.size()), ds, 1, into_int, size_of(into_int, is.size()), is, 1, into_char,
                size_of(into_char, cs.size()), 1, strlen, 1, strlen, stposarray, hmtoreadarray, nssmap, dim_chain,
                ssdecn, vqinc6::dssmp, all_of(vqinc6::ssmp), mmnss, all_of(ssmpst), all_of(ssios), report,
                std::span<char>(lname.data(), 1024), numdimonfile, true, setel, basic, errmes, cs);
    // Labels can be compared with the model only when the header brought set information with it.
    const bool readse = setel.setinfoknown;
    if (readse) {
      bool ok = true;
      xqcse(chstel, header, csno, rdargsetno, rdargeltno, hmtoreadarray, setel, basic, ok, errmes);
    }
    check_finite();
    return;
  }

  // 9.
  setupeladi8(errmes);
  std::array<std::int64_t, max_dims> mapsk{};
  std::int64_t total = 0;
  for (std::int32_t k = 1; k <= max_dims; ++k) {
    // mapsk(k) is the number of chain entries before argument k, so mapsk(k) + m below is the
    // 1-based place of its m-th entry.
    mapsk[at(k)] = total;
    total += std::abs(nssmap[at(k)]);
  }
  if (total > dim_chain) {
    kq_output::kq_to_out('t', 0, "DimSSMPSK=", decimal_text(dim_chain), ", Number of subset maps is ",
                         decimal_text(total));
    return fail("E-DimSSMPSK in XQRDPCU is too small", errmes);
  }
  std::array<std::int64_t, dim_chain> ssmpsk{};
  for (std::int32_t k = 1; k <= nind; ++k) {
    const std::int32_t n = nssmap[at(k)];
    for (std::int32_t m = 1; m <= std::abs(n); ++m) {
      const std::int64_t q = mapsk[at(k)] + m;
      const std::int32_t r = ssdecn[at(q)];
      // For positive chains the entry becomes the map's start less one, so that adding a 1-based
      // element number gives its place. For negative chains the map number itself is kept. With r
      // = 4 and ssmpst(4) = 101, the entry is 100 or 4.
      ssmpsk[at(q)] = n > 0 ? ssmpst(r) - 1 : r;
    }
  }
  // The text reader below takes mmeli8, so it has to be set from mmel before the call.
  vqinc3::mmeli8 = vqinc3::mmel;
  std::array<std::int32_t, max_dims> setwork{};
  std::array<std::int64_t, max_dims> eltwork{};
  bool doneok = false;
  rwrictxss('r', readunit, true, false, nind, dimarray, stposarray, into_single, size_of(into_single, rs.size()), rs,
            into_double, size_of(into_double, ds.size()), ds, into_int, size_of(into_int, is.size()), is, into_char,
            size_of(into_char, cs.size()), strlen, 1, strlen, hmtoreadarray, txoo, ",", false, 0, nssmap, dim_chain,
            ssmpsk, vqinc6::dssmp, all_of(vqinc6::ssmp), mmnss, all_of(ssios), false, false, " ", setwork, eltwork,
            mmnst, TextArrayView(stnam), TextArrayView(stelst), std::as_const(eladi8).view(), 12, vqinc3::mmeli8,
            TextArrayView(vqinc3::stel), report, doneok, false, " ", " ", errmes, cs);
  // The text reader reports failure through doneok, so it is tested before the values are checked
  // or the run goes on.
  if (!doneok) return fail("E-Error from RWRI[C]TXSS", errmes);
  dealleladi8(errmes);
  check_finite();
}
