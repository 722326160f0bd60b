// Stand-ins for the updated-copy views, the Display-file page and the coefficient read.
#include "runtime/services/writer_standins.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "har/any_version_headers.hpp"
#include "har/array_writers.hpp"
#include "har/header_meta.hpp"
#include "runtime/hooks.hpp"
#include "runtime/services/matrix_entries.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/xqbas1.hpp"

// Gives the writers and readers of coefficients three independent services: the views of an
// updated copy, a plain listing of part of an array, and the load of a whole coefficient from a
// header. The listing works only on the arrays it is handed, while the other two go through hooks
// to reach storage held elsewhere. The load makes sure storage exists, takes its views, flattens
// them to one dimension and lets the header reader fill them in place, so no copy back is needed.
void xqutp4(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
            xqbas1::tpcsvcipointers& cvip, xqbas1::tpcscpointers& cscp, ErrorText& errmes) {
  runtime_hooks::xqutp(csno, cvrp, cvdp, errmes);
  // On an error the integer and character views stay as the caller passed them; they are set only
  // after the real and double views were obtained.
  if (is_error(errmes)) return;
  xqbas1::xqinitipv3(cvip, errmes);
  xqbas1::xqinitcp(cscp, errmes);
}

void xqdspss(std::string_view, std::int32_t dspun, std::string_view cname, std::int32_t cdim,
             std::span<const std::int64_t> dimarray, std::span<const std::int64_t> stposarray, bool usesinglearray,
             std::int64_t, std::span<const float> singlearray, bool usedoublearray, std::int64_t,
             std::span<const double> doublearray, bool, std::int64_t, std::span<const std::int32_t> intarray,
             std::span<const std::int64_t> hmtowritearray, std::span<const std::int32_t>, std::span<const std::int32_t>,
             std::span<const std::int32_t>, std::int32_t, TextArrayView, TextArrayView,
             FArrayView<const std::int32_t, 1>, std::int32_t, TextArrayView, std::int32_t, TextArrayView, bool, bool,
             bool, std::int32_t&, std::int32_t&, std::int32_t, std::int32_t, std::int32_t&,
             std::span<const std::int32_t>, std::int64_t, std::span<const std::int64_t>, std::int64_t,
             std::span<const std::int64_t>, std::int32_t, std::span<const std::int64_t>, ErrorText&) {
  kq_output::kq_to_out('f', dspun, " ", trim_right(cname));
  const std::int32_t n = std::max(cdim, 0);
  // With no arguments the product stays 1, so a scalar still prints its single value.
  std::int64_t total = 1;
  for (std::int32_t k = 0; k < n; ++k) total *= hmtowritearray[static_cast<std::size_t>(k)];
  // A zero extent ends here, which also keeps the remainder and division below from dividing by
  // zero.
  if (total <= 0) return kq_output::kq_to_out('f', dspun, " (There is no data to show.)");
  // Every position of the part in column order.
  std::array<std::int64_t, 15> at{};
  for (std::int64_t c = 0; c < total; ++c) {
    // Splits the counter c into one offset per argument, the first fastest, and builds the
    // zero-based place in the full array. With extents 2,3 written from positions 1,2 of a 4 by 5
    // array, c = 3 gives element (2,3) and pos = 1 + 2*4 = 9.
    std::int64_t rest = c, pos = 0, stride = 1;
    for (std::int32_t k = 0; k < n; ++k) {
      const auto sk = static_cast<std::size_t>(k);
      at[sk] = stposarray[sk] + rest % hmtowritearray[sk];
      rest /= hmtowritearray[sk];
      pos += (at[sk] - 1) * stride;
      // The stride grows by the full dimension, not by the extent written, because the part lies
      // inside the larger array.
      stride *= dimarray[sk];
    }
    const auto p = static_cast<std::size_t>(pos);
    std::array<char, 32> buf{};
    // The buffer is filled for real data only; integers are formatted separately. If both real
    // flags are set, the single-precision array is used.
    if (usesinglearray || usedoublearray)
      std::snprintf(buf.data(), buf.size(), "%.8g", usesinglearray ? static_cast<double>(singlearray[p]) : doublearray[p]);
    const std::string text = usesinglearray || usedoublearray ? std::string(buf.data()) : decimal_text(intarray[p]);
    kq_output::kq_to_out('f', dspun, " ", text);
  }
}

void xqrdpcu(std::int32_t readunit, char filetype, std::string_view header, std::string_view actp,
             std::int32_t csno, std::span<const std::int32_t>, std::span<const std::int32_t>, bool,
             std::string_view, bool report, FixedText<3>& txoo, ErrorText& errmes) {
  // Emptied before the checks, so the caller gets a blank txoo on each path.
  txoo = "";
  if (filetype != 'h' || !text_equal(actp, "cs")) {
    errmes = "E-Only a whole coefficient is read from a header here";
    return termination::error_stop("XQRDPCU", errmes.view(), termination::prog_err_id);
  }
  // Storage must exist before the views are taken, since the header values are written straight
  // through them.
  if (!jqxqcom1::csisallocated(csno)) runtime_hooks::xqal1c(csno, errmes);
  xqbas1::tpcsvcrpointers cvrp;
  xqbas1::tpcsvcdpointers cvdp;
  xqbas1::tpcsvcipointers cvip;
  xqbas1::tpcscpointers cvcp;
  tables_hooks::xqctp(csno, cvrp, cvdp, cvip, cvcp, errmes);
  std::int32_t r = 1;
  xqptrdim("cs", csno, r, errmes);
  FArrayView<float, 1> rv;
  FArrayView<double, 1> dv;
  FArrayView<std::int32_t, 1> iv;
  array_utils::flatten_ptr_array(cvrp, cvdp, cvip, rv, dv, iv, r);
  // Unused dimensions stay 1, so they do not change the element count.
  std::array<std::int64_t, 15> dims{}, starts{};
  dims.fill(1);
  starts.fill(1);
  for (std::int32_t k = 1; k <= jqxqcom1::csnind(csno) && k <= 7; ++k) dims[static_cast<std::size_t>(k - 1)] = jqxqcom1::csdim(csno, k);
  const char type = jqxqcom1::cstp(csno)(1);
  // Real values go to the double view only when coefficients are held in double; otherwise the
  // single view receives them. The flags passed to the reader select one kind by this type letter.
  const bool dbl = type == 'r' && xqbas1::usedoublec;
  const std::int32_t len = jqxqcom1::cschlen(csno);
  std::span<char> chars(cvcp.pcvalues1.data(), static_cast<std::size_t>(cvcp.pcvalues1.size()));
  std::array<char, 1024> lname{};
  std::int32_t ondisk = 0;
  kqbas1_procedures::tphasetandeltinfo sei;
  kqbas1_procedures::tphabasicinfo basic;
  auto sp = [](auto v) { return std::span(v.data(), static_cast<std::size_t>(v.size())); };
  // dims is passed both as the shape of the array and as the amount to read, with all starts at 1,
  // which is what makes this a read of the whole coefficient.
  getv3hace(readunit, header, dims, type == 'r' && !dbl, rv.size(), sp(rv), 1, dbl, dv.size(), sp(dv), 1, type == 'i',
            iv.size(), sp(iv), 1, type == 's', static_cast<std::int64_t>(chars.size()), 1, len, 1, len, starts, dims,
            report, lname, ondisk, true, sei, basic, errmes, chars);
}
