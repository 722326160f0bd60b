// Module putheaders: registering and writing a caller's array in one call, or copying a part of it.
#include "har/array_writers.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "har/array_copy.hpp"
#include "har/header_register.hpp"
#include "har/header_writer.hpp"
#include "har/indexing_types.hpp"
#include "har/rprwhsv3.hpp"
#include "har/walk.hpp"

namespace putheaders {

namespace {
using m_str::str;
using termination::error_stop;
using termination::prog_err_id;

std::vector<std::int32_t> first_i4(std::span<const std::int64_t> v, std::size_t n) {
  std::vector<std::int32_t> out(n);
  for (std::size_t d = 0; d < n; ++d) out[d] = static_cast<std::int32_t>(v[d]);
  return out;
}

// The box of a 7-dimensional real array: an iterator over it after checking that it lies inside
// the extents and the array (no read outside the caller's memory).
indexing_types::indexer_ptr box7(std::span<float> arr, std::span<const std::int64_t> dimarr,
                                 std::span<const std::int64_t> stposarray, std::span<const std::int64_t> hmtowritearray) {
  std::int64_t size = 1, count = 1;
  bool inside = true;
  for (std::size_t d = 0; d < 7; ++d) {
    size *= dimarr[d];
    count *= hmtowritearray[d];
    inside = inside && stposarray[d] >= 1 && stposarray[d] + hmtowritearray[d] - 1 <= dimarr[d];
  }
  if (count > 0 && (!inside || size > static_cast<std::int64_t>(arr.size())))
    termination::final_error_stop("put7r", "Out of Range input Carray", prog_err_id);
  indexing_types::indexer_ptr ix;
  indexing_types::indexer_init(ix, first_i4(dimarr, 7), first_i4(stposarray, 7), first_i4(hmtowritearray, 7));
  return ix;
}

void register_real(std::int32_t unitnr, std::string_view header, std::span<float> arr, indexing_types::indexer_ptr& ix) {
  data_container_types::data_args a;
  a.rdat = har_walk::flat_view(arr.data(), static_cast<std::int64_t>(arr.size()));
  a.index = ix;
  create_header_methods::set_header_data_obj(unitnr, header, 'r', "DATA", a);
}

void echo_real7(std::span<const std::int64_t> hmtowritearray, std::string_view header, ErrorText& errmes) {
  rprwhsv3("w", "r", 7, hmtowritearray.subspan(0, 7), 12, true, header, 78, errmes);
}

// The 4-character field of the flags set: letters[k] at position k + 1, then left-adjusted.
std::string letter_field(std::initializer_list<std::pair<bool, char>> flags, std::int32_t& count, char& letter) {
  std::string f;
  count = 0;
  for (const auto& [on, c] : flags)
    if (on) {
      f.push_back(c);
      letter = c;
      ++count;
    }
  f.resize(4, ' ');
  return f;
}

}  // namespace

void put7r(std::int32_t unitnr, std::string_view header, std::span<float> arr, std::span<const std::int64_t> dimarr,
           std::span<const std::int64_t> stposarray, std::span<const std::int64_t> hmtowritearray, std::string_view /*lname*/,
           bool report, ErrorText& errmes) {
  indexing_types::indexer_ptr ix = box7(arr, dimarr, stposarray, hmtowritearray);
  register_real(unitnr, header, arr, ix);
  har_data_write::write_header_to_file(unitnr, header);
  indexing_types::indexer_release(ix);
  if (report) echo_real7(hmtowritearray, header, errmes);
}

void put7re(std::int32_t unitnr, std::string_view header, std::span<float> arr, std::span<const std::int64_t> dimarr,
            std::span<const std::int64_t> stposarray, std::span<const std::int64_t> hmtowritearray, bool writse,
            bool /*acdmkn*/, std::int32_t acdim, std::string_view csname, bool stknow, std::int32_t ddset,
            std::span<const std::string_view> stname, std::span<const char> stelst, std::span<const std::int32_t> elno,
            std::span<const std::int32_t> elad, std::int32_t mmel, std::span<const std::string_view> stel,
            std::string_view lname, bool report, ErrorText& errmes) {
  if (!stknow) return put7r(unitnr, header, arr, dimarr, stposarray, hmtowritearray, lname, report, errmes);
  indexing_types::indexer_ptr ix = box7(arr, dimarr, stposarray, hmtowritearray);
  register_real(unitnr, header, arr, ix);
  const str data("DATA");
  str subhead;
  create_header_methods::set_header_sname_via_hname(unitnr, header, csname, subhead);
  create_header_methods::add_header_friend(unitnr, header, data, subhead);
  if (writse) {
    // The names joined, each with the full fixed length of the names.
    std::size_t len = 0;
    const std::size_t nnames = std::min<std::size_t>(static_cast<std::size_t>(std::max(mmel, 0)), stel.size());
    for (std::size_t k = 0; k < nnames; ++k) len = std::max(len, stel[k].size());
    std::string joined;
    for (std::size_t k = 0; k < nnames; ++k) {
      std::string one(stel[k]);
      one.resize(len, ' ');
      joined += one;
    }
    const std::size_t n = static_cast<std::size_t>(std::max(acdim, 0));
    const std::size_t nd = static_cast<std::size_t>(std::max(ddset, 0));
    const std::vector<std::int32_t> counts = first_i4(hmtowritearray, n);
    create_header_methods::set_header_setel_info_via_hname(
        unitnr, header, stname.subspan(0, n), stelst.subspan(0, n), std::span<const char>(joined.data(), joined.size()),
        static_cast<std::int32_t>(len), elad.subspan(0, std::min(nd, elad.size())), counts,
        elno.subspan(0, std::min(nd, elno.size())), subhead);
    create_header_methods::add_header_friend(unitnr, header, data, subhead);
  }
  create_header_methods::set_header_lname_via_hname(unitnr, header, lname, subhead);
  create_header_methods::add_header_friend(unitnr, header, data, subhead);
  har_data_write::write_header_to_file(unitnr, header);
  indexing_types::indexer_release(ix);
  if (report) echo_real7(hmtowritearray, header, errmes);
}

void putv3haess(std::int32_t unitnr, std::string_view header, bool copytooutarray, std::int64_t dimoutarray,
                std::span<float> outarray, std::int64_t outarraystartpos, bool copytooutarraydbl, std::int64_t dimoutarraydbl,
                std::span<double> outarraydbl, std::int64_t outarraydblstartpos, bool copytooutintarray,
                std::int64_t dimoutintarray, std::span<std::int32_t> outintarray, std::int64_t outintarraystartpos,
                std::string_view copystyle, std::span<const std::int64_t> outarraydims, std::int32_t numdims,
                std::span<const std::int64_t> dimarray, bool writefromsingle, std::int64_t sizesinglearray,
                std::span<float> singlearr, bool writefromdouble, std::int64_t sizedoublearray, std::span<double> doublearr,
                bool writefromint, std::int64_t sizeintarray, std::span<std::int32_t> intarr, bool writefromchar,
                std::int64_t sizechararray, std::int32_t lenstringsinmemory, std::int32_t /*charstpos*/,
                std::int32_t lenstringstowrite, bool writeassingle, bool /*writeas2r*/,
                std::span<const std::int64_t> stposarray, std::span<const std::int64_t> hmtowritearray,
                std::span<const std::int32_t> nssmap, std::int32_t dssdecn, std::span<const std::int32_t> ssdecn,
                std::int64_t dssmp, std::span<const std::int64_t> ssmp, std::int64_t mmnss,
                std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios, bool writse,
                const kqbas1_procedures::tphasetandeltinfo& hsei, std::string_view lname, bool report, ErrorText& errmes,
                std::span<char> chararr) {
  kq_callinfo::Frame frame("PUTV3HAESS");
  std::int32_t nfrom = 0, nto = 0;
  char from = ' ', to = ' ';
  const std::string from_field =
      letter_field({{writefromsingle, 'r'}, {writefromdouble, 'd'}, {writefromint, 'i'}, {writefromchar, 'c'}}, nfrom, from);
  if (nfrom != 1) return error_stop("determine_in_out_types", "Multiple From arguments: " + from_field, prog_err_id);
  const std::string to_field =
      letter_field({{copytooutarray, 'r'}, {copytooutarraydbl, 'd'}, {copytooutintarray, 'i'}}, nto, to);
  if (nto > 1) return error_stop("determine_in_out_types", "Multiple Copy arguments: " + to_field, prog_err_id);
  // Sizes given with the arrays, never beyond the arrays themselves.
  auto cut = [](auto sp, std::int64_t n) { return sp.subspan(0, std::min<std::size_t>(sp.size(), static_cast<std::size_t>(std::max<std::int64_t>(n, 0)))); };
  const auto sd = cut(std::span<const std::int32_t>(ssdecn), dssdecn);
  const auto sm = cut(std::span<const std::int64_t>(ssmp), dssmp);
  const auto sst = cut(std::span<const std::int64_t>(ssmpst), mmnss);
  const auto sio = cut(std::span<const std::int64_t>(ssios), mmnss);

  if (nto == 1) {
    auto copy = [&](auto member, auto source, auto target, std::int64_t size_out, std::int64_t start_out) {
      member(numdims, copystyle, nssmap, sd, sm, sst, sio, hmtowritearray, dimarray, stposarray, source, outarraydims,
             size_out, start_out, target);
    };
    const std::span<const float> rs = cut(std::span<const float>(singlearr), sizesinglearray);
    const std::span<const double> ds = cut(std::span<const double>(doublearr), sizedoublearray);
    const std::span<const std::int32_t> is = cut(std::span<const std::int32_t>(intarr), sizeintarray);
    if (from == 'c') return error_stop("putheaders", "String copy NYI", prog_err_id);
    if (to == 'i' && from == 'r') return error_stop("PUTV3HAESS", "no real to int or char", prog_err_id);
    if (to == 'i' && from == 'd') return error_stop("PUTV3HAESS", "no double to int or char", prog_err_id);
    if (from == 'r' && to == 'r') copy(har_data_write_r_r::copy_header_r_r, rs, outarray, dimoutarray, outarraystartpos);
    if (from == 'r' && to == 'd') copy(har_data_write_r_d::copy_header_r_d, rs, outarraydbl, dimoutarraydbl, outarraydblstartpos);
    if (from == 'd' && to == 'r') copy(har_data_write_d_r::copy_header_d_r, ds, outarray, dimoutarray, outarraystartpos);
    if (from == 'd' && to == 'd') copy(har_data_write_d_d::copy_header_d_d, ds, outarraydbl, dimoutarraydbl, outarraydblstartpos);
    if (from == 'i' && to == 'r') copy(har_data_write_i_r::copy_header_i_r, is, outarray, dimoutarray, outarraystartpos);
    if (from == 'i' && to == 'd') copy(har_data_write_i_d::copy_header_i_d, is, outarraydbl, dimoutarraydbl, outarraydblstartpos);
    if (from == 'i' && to == 'i') copy(har_data_write_i_i::copy_header_i_i, is, outintarray, dimoutintarray, outintarraystartpos);
    return;
  }

  char file_type = from;
  if (from == 'd' && (writeassingle || kqbas1_variables::writehav3char == kqbas1_variables::writehav3never)) file_type = 'r';
  // The selection: for characters the string positions are an extra first dimension.
  const bool chars = from == 'c';
  const std::int32_t nd = numdims + (chars ? 1 : 0);
  std::vector<std::int32_t> maps(static_cast<std::size_t>(nd));
  std::vector<std::int64_t> ext(static_cast<std::size_t>(nd)), starts(static_cast<std::size_t>(nd)),
      counts(static_cast<std::size_t>(nd));
  for (std::int32_t d = 0; d < numdims; ++d) {
    const std::size_t u = static_cast<std::size_t>(d + (chars ? 1 : 0)), s = static_cast<std::size_t>(d);
    maps[u] = nssmap[s];
    ext[u] = dimarray[s];
    starts[u] = stposarray[s];
    counts[u] = hmtowritearray[s];
  }
  if (chars) {
    maps[0] = 0;
    ext[0] = lenstringsinmemory;
    starts[0] = 1;
    counts[0] = lenstringstowrite;
  }
  std::vector<indexing_types::mappings> mapping;
  std::vector<std::int64_t> offset;
  indexing_types::process_mapping(nd, maps, sd, sm, sst, sio, starts, counts, mapping, offset);
  std::int64_t size = 1, total = 1;
  for (std::int32_t d = 0; d < nd; ++d) {
    size *= ext[static_cast<std::size_t>(d)];
    total *= counts[static_cast<std::size_t>(d)];
  }
  const std::int64_t have = from == 'r' ? std::min<std::int64_t>(sizesinglearray, static_cast<std::int64_t>(singlearr.size()))
                            : from == 'd' ? std::min<std::int64_t>(sizedoublearray, static_cast<std::int64_t>(doublearr.size()))
                            : from == 'i' ? std::min<std::int64_t>(sizeintarray, static_cast<std::int64_t>(intarr.size()))
                                          : std::min<std::int64_t>(sizechararray, static_cast<std::int64_t>(chararr.size()));
  // No element outside the caller's array is read.
  if (total > 0 && (!har_data_write_methods::selection_inside(nd, mapping, offset, counts, ext) || size > have))
    return error_stop("PUTV3HAESS", "Out of Range input Carray", prog_err_id);
  indexing_types::indexer_ptr ix;
  std::vector<std::int32_t> e4(ext.begin(), ext.end()), o4(offset.begin(), offset.end()), c4(counts.begin(), counts.end());
  indexing_types::indexer_init(ix, e4, o4, c4, mapping);
  mapping.clear();

  data_container_types::data_args a;
  a.index = ix;
  if (from == 'r') a.rdat = har_walk::flat_view(singlearr.data(), have);
  else if (from == 'd') a.ddat = har_walk::flat_view(doublearr.data(), have);
  else if (from == 'i') a.idat = har_walk::flat_view(intarr.data(), have);
  else a.cdat = har_walk::flat_view(chararr.data(), have);
  create_header_methods::set_header_data_obj(unitnr, header, file_type, "DATA", a);
  const str data("DATA");
  str subhead;
  create_header_methods::set_header_lname_via_hname(unitnr, header, lname, subhead);
  create_header_methods::add_header_friend(unitnr, header, data, subhead);
  if (writse) {
    create_header_methods::set_header_sname_via_hname(unitnr, header, hsei.csname.view(), subhead);
    create_header_methods::add_header_friend(unitnr, header, data, subhead);
    const std::size_t n = static_cast<std::size_t>(std::clamp(hsei.coeffdim, 0, 15));
    std::vector<std::string_view> setnames;
    std::vector<std::int32_t> elad, elno;
    for (std::size_t i = 0; i < n; ++i) {
      setnames.push_back(hsei.setnames[i].view());
      elad.push_back(static_cast<std::int32_t>(hsei.argelad[i]));
      elno.push_back(static_cast<std::int32_t>(hsei.argelno[i]));
    }
    const std::vector<std::int32_t> arraydims = first_i4(hmtowritearray, n);
    const std::span<const char> els = hsei.stel ? std::span<const char>(*hsei.stel) : std::span<const char>();
    create_header_methods::set_header_setel_info_via_hname(unitnr, header, setnames,
                                                           std::span<const char>(hsei.argstatus.data(), n), els,
                                                           hsei.lenstringsinstel, elad, arraydims, elno, subhead);
    create_header_methods::add_header_friend(unitnr, header, data, subhead);
  }
  har_data_write::write_header_to_file(unitnr, header);
  if (report) rprwhsv3("w", std::string_view(&file_type, 1), 15, hmtowritearray, lenstringstowrite, true, header, 78, errmes);
  indexing_types::indexer_release(ix);
}

}  // namespace putheaders

namespace array_utils {

void flatten_ptr_array(const xqbas1::tpcsvcrpointers& cvrp, const xqbas1::tpcsvcdpointers& cvdp,
                       const xqbas1::tpcsvcipointers& cvip, FArrayView<float, 1>& r_ptr,
                       FArrayView<double, 1>& d_ptr, FArrayView<std::int32_t, 1>& i_ptr, std::int32_t pointerdim) {
  if (pointerdim < 1 || pointerdim > 14) {
    termination::error_stop("flatten_ptr_array", "Pointer Dim to large for Cflatten", termination::prog_err_id);
    return;
  }
  const auto r = xqbas1::member_elements(cvrp, pointerdim);
  const auto d = xqbas1::member_elements(cvdp, pointerdim);
  const auto i = xqbas1::member_elements(cvip, pointerdim);
  r_ptr = har_walk::flat_view(r.data(), static_cast<std::int64_t>(r.size()));
  d_ptr = har_walk::flat_view(d.data(), static_cast<std::int64_t>(d.size()));
  i_ptr = har_walk::flat_view(i.data(), static_cast<std::int64_t>(i.size()));
}

}  // namespace array_utils
