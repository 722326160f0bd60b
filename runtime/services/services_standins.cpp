// Stand-ins for table members and switches read by the statement services.
#include "runtime/services/services_standins.hpp"

#include <array>
#include <string>
#include <vector>

#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"
#include "har/any_version_headers.hpp"
#include "har/array_writers.hpp"
#include "har/pointer_set.hpp"
#include "runtime/hooks.hpp"
#include "runtime/services/matrix_entries.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc3.hpp"
#include "tables/argument_sets.hpp"
#include "tables/xqbas1.hpp"

void services_standins_reset_for_tests() {
  vqinc1::echo1 = false;
  vqinc1::zdzval = vqinc1::ndzval = 0.0F;
  xqbas1::usedoublev = false;
  xqbas1::ispaluno = 0;
  jqxqcom1::maxdimptrxqprog = 7;
  jqxqcom1::vcbscputime = FArray<float, 1>();
  jqxqcom1::csudcputime = FArray<float, 1>();
  xqbas1::numheadassertfailwritten = 0;
  xqbas1::assertfailunit = 0;
  xqbas1::assertfailfilename.clear();
}

namespace {
void value_writer_stop(std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("XQWCUVV", errmes.view(), termination::prog_err_id);
}
}  // namespace

void xqhasecv(std::string_view csvctp, std::int32_t csvcno, bool /*useargsetinfo*/,
              kqbas1_procedures::tphasetandeltinfo& info, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQHASECV");
  const bool cs = text_equal(csvctp, "cs");
  if (!cs && !text_equal(csvctp, "vc")) return value_writer_stop(cat_text("E-Unexpected CSVCTP: ", csvctp), errmes);
  kqbas1_procedures::inithasetandeltinfo(info, errmes);
  std::int32_t nind = 0;
  std::array<std::int32_t, 15> sets{};
  vqinc5::getfullargsetno(cs ? "cs" : "vc", csvcno, nind, sets, errmes);
  if (is_error(errmes)) return;
  info.coeffdimknown = true;
  info.coeffdim = nind;
  info.csname = cs ? jqxqcom1::csnam(csvcno).trimmed() : jqxqcom1::vcnam(csvcno).trimmed();
  info.setinfoknown = true;
  info.numargwhichareelements = 0;
  info.numsetargwitheltshere = 0;
  for (std::int32_t k = 0; k < nind && k < 15; ++k) {
    const std::int32_t s = sets[static_cast<std::size_t>(k)];
    const auto i = static_cast<std::size_t>(k);
    info.setnames[i] = jqxqcom1::stnam(s).trimmed();
    info.argstatus[i] = jqxqcom1::stelst(s)(1) == 'k' ? 'k' : 'u';
    info.argelad[i] = jqxqcom1::stadd(s);
    if (info.argstatus[i] == 'k') ++info.numsetargwitheltshere;
  }
  const std::size_t len = FixedText<12>::size();
  const std::int64_t n = std::min<std::int64_t>(vqinc3::mmel, vqinc3::stel.size());
  std::vector<char> names(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)) * len, ' ');
  for (std::int64_t k = 1; k <= n; ++k)
    std::copy_n(vqinc3::stel(k).view().data(), len, names.begin() + static_cast<std::ptrdiff_t>((k - 1) * len));
  info.stel = std::move(names);
  info.totalsizestel = static_cast<std::int64_t>(info.stel->size());
  info.numstringsinstel = n;
  info.lenstringsinstel = static_cast<std::int32_t>(len);
}

void xqwcuvv(std::string_view csvctp, std::int32_t csvcno, std::string_view writeto, std::int32_t wrun,
             std::string_view headin, std::string_view speclname, bool /*writetextarrayheading*/, bool writereal,
             ErrorText& errmes) {
  kq_callinfo::Frame frame("XQWCUVV");
  const bool cs = text_equal(csvctp, "cs");
  if (!cs && !text_equal(csvctp, "vc")) return value_writer_stop(cat_text("E-Unexpected CSVCTP: ", csvctp), errmes);
  if (!text_equal(writeto, "har"))
    return value_writer_stop(cat_text("E-Invalid WriteTo value for XQWCUVV: ", writeto), errmes);
  std::int32_t nind = 0;
  std::array<std::int32_t, 15> sets{};
  vqinc5::getfullargsetno(cs ? "cs" : "vc", csvcno, nind, sets, errmes);
  if (is_error(errmes)) return;
  if (nind > 7) return value_writer_stop("E-More than 7 arguments are not written here", errmes);
  xqbas1::tpcsvcrpointers cvrp;
  xqbas1::tpcsvcdpointers cvdp;
  xqbas1::tpcsvcipointers cvip;
  xqbas1::tpcscpointers cvcp;
  if (cs)
    tables_hooks::xqctp(csvcno, cvrp, cvdp, cvip, cvcp, errmes);
  else
    runtime_hooks::xqvtp(csvcno, cvrp, cvdp, cvip, cvcp, errmes);
  if (is_error(errmes)) return;
  std::int32_t p = 1;
  xqptrdim(cs ? "cs" : "vc", csvcno, p, errmes);
  if (is_error(errmes)) return;
  // The values in column order, as single-precision reals.
  std::array<std::int64_t, 7> dims{1, 1, 1, 1, 1, 1, 1};
  std::int64_t size = 1;
  for (std::int32_t k = 0; k < nind; ++k) {
    const std::int32_t s = sets[static_cast<std::size_t>(k)];
    dims[static_cast<std::size_t>(k)] = s >= 1 && s <= jqxqcom1::ssz.size() ? jqxqcom1::ssz(s) : 0;
    size *= dims[static_cast<std::size_t>(k)];
  }
  std::vector<float> values(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)), 0.0F);
  const bool integer = cs && jqxqcom1::cstp(csvcno) == "i";
  const bool doubles = cs ? xqbas1::usedoublec : xqbas1::usedoublev;
  auto take = [&](auto elements) {
    for (std::size_t k = 0; k < values.size() && k < elements.size(); ++k) values[k] = static_cast<float>(elements[k]);
  };
  if (integer && !writereal) {
    const auto from = xqbas1::member_elements(cvip, p);
    std::vector<std::int32_t> ints(values.size(), 0);
    for (std::size_t k = 0; k < ints.size() && k < from.size(); ++k) ints[k] = from[k];
    kqbas1_procedures::tphasetandeltinfo info;
    xqhasecv("cs", csvcno, false, info, errmes);
    const std::array<std::int64_t, 7> ones{1, 1, 1, 1, 1, 1, 1};
    const std::int32_t ndim = std::max(nind, 1);
    putv3haenossnc(wrun, trim_right(headin), ndim, dims, false, 0, {}, false, 0, {}, true,
                   static_cast<std::int64_t>(ints.size()), ints, false, 0, 0, 0, 0, false, false, ones, dims, true,
                   info, speclname, false, errmes, {});
    return;
  }
  if (integer)
    take(xqbas1::member_elements(cvip, p));
  else if (doubles)
    take(xqbas1::member_elements(cvdp, p));
  else
    take(xqbas1::member_elements(cvrp, p));
  // Set and element information of each argument.
  std::array<std::string_view, 7> stname{};
  std::array<char, 7> stelst{};
  std::array<std::int32_t, 7> elno{}, elad{};
  for (std::int32_t k = 0; k < nind; ++k) {
    const std::int32_t s = sets[static_cast<std::size_t>(k)];
    stname[static_cast<std::size_t>(k)] = jqxqcom1::stnam(s).trimmed();
    stelst[static_cast<std::size_t>(k)] = jqxqcom1::stelst(s)(1) == 'k' ? 'k' : 'u';
    elad[static_cast<std::size_t>(k)] = jqxqcom1::stadd(s);
  }
  std::vector<std::string_view> stel;
  for (std::int32_t k = 1; k <= vqinc3::mmel && k <= vqinc3::stel.size(); ++k) stel.push_back(vqinc3::stel(k).view());
  const std::array<std::int64_t, 7> starts{1, 1, 1, 1, 1, 1, 1};
  const std::string_view name = cs ? jqxqcom1::csnam(csvcno).trimmed() : jqxqcom1::vcnam(csvcno).trimmed();
  putheaders::put7re(wrun, trim_right(headin), values, dims, starts, dims, true, true, nind, name, true, 7, stname,
                     stelst, elno, elad, vqinc3::mmel, stel, speclname, false, errmes);
}
