// Any-version header get and put with subset maps and set and element information, and the older form.
#include "har/any_version_headers.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "base/output/file_counts.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/numbers/kq_intcheck.hpp"
#include "base/output/termination.hpp"
#include "har/array_copy.hpp"
#include "har/array_writers.hpp"
#include "har/har_files.hpp"
#include "har/indexing_types.hpp"
#include "har/rprwhsv3.hpp"
#include "har/walk.hpp"

namespace {

using termination::error_stop;
using termination::prog_err_id;
// Call frame and stop messages below carry this name, including when the reader is entered through
// getv3hacess, getv3hace or the two vector forms.
constexpr std::string_view kReader = "GetV3HACESSD";
// Upper limit for extents, counts and the start position in getv3hacessd, since the indexer takes
// them as 4-byte integers.
constexpr std::int64_t kMaxI4 = std::numeric_limits<std::int32_t>::max();

// Fills errmes before error_stop is called, so the text is already with the caller if control
// comes back. Callers write "return stop(...)", which keeps the code after a failed check from
// running in that case.
void stop(std::string_view routine, std::string_view text, ErrorText& errmes, std::int32_t kind = prog_err_id) {
  errmes = text;
  error_stop(routine, errmes.view(), kind);
}

// The first n entries of a span cut at its size (sizes given with arrays never reach past them).
template <typename T>
std::span<const T> first(std::span<const T> v, std::int64_t n) {
  // The bounds are applied before subspan, because a count beyond the span would be undefined
  // behaviour. For a span of 4 entries, n = 9 gives 4 and n = -3 gives an empty span.
  return v.subspan(0, std::min<std::size_t>(v.size(), static_cast<std::size_t>(std::max<std::int64_t>(n, 0))));
}

// True when every subset step of the nd dimensions names subsets and map entries that exist, so
// that process_mapping stays inside the tables.
bool subset_steps_valid(std::int32_t nd, std::span<const std::int32_t> nssmap, std::span<const std::int32_t> ssdecn,
                        std::span<const std::int64_t> ssmp, std::span<const std::int64_t> ssmpst,
                        std::span<const std::int64_t> ssios, std::span<const std::int64_t> starts,
                        std::span<const std::int64_t> counts) {
  // Running start of the current dimension's steps in ssdecn, where the steps of successive
  // dimensions lie end to end. With nssmap {2, 0, 1}, dimension 0 owns entries 0 and 1, dimension
  // 1 none, and dimension 2 entry 2.
  std::size_t at = 0;
  for (std::size_t d = 0; d < static_cast<std::size_t>(nd); ++d) {
    const std::int32_t steps = nssmap[d];
    // The sign of the step count selects the table and the magnitude says how many steps there
    // are. Widening comes before the negation because the lowest 4-byte integer has no positive
    // counterpart.
    const std::size_t n = static_cast<std::size_t>(steps < 0 ? -static_cast<std::int64_t>(steps) : steps);
    if (at + n > ssdecn.size()) return false;
    for (std::size_t k = at; k < at + n; ++k) {
      const std::int32_t q = ssdecn[k];
      // Subset numbers count from 1. Positive step counts look them up in ssmpst and negative ones
      // in ssios, so the upper limit depends on the sign.
      if (q < 1 || static_cast<std::size_t>(q) > (steps > 0 ? ssmpst.size() : ssios.size())) return false;
    }
    if (steps > 0) {
      // Follows every position to be read through the whole chain of maps, since one bad entry in
      // the middle is enough to leave the table. With a negative step count only the subset
      // numbers are checked here.
      for (std::int64_t j = 0; j < counts[d]; ++j) {
        std::int64_t p = starts[d] + j;
        for (std::size_t k = at; k < at + n; ++k) {
          // Both the subset's start in ssmp and the position within it count from 1, hence the 2
          // taken off. A start of 4 and position 3 give index 5, the sixth entry, so ssmp must
          // hold at least 6.
          const std::int64_t idx = ssmpst[static_cast<std::size_t>(ssdecn[k] - 1)] + p - 2;
          if (idx < 0 || idx >= static_cast<std::int64_t>(ssmp.size())) return false;
          // The mapped value is the position that the next step looks up, so the order of the
          // steps in ssdecn matters.
          p = ssmp[static_cast<std::size_t>(idx)];
        }
      }
    }
    // Moves on for negative step counts too. Otherwise the next dimension would read this one's
    // entries.
    at += n;
  }
  return true;
}

// Narrows without a range check, so a value beyond 4 bytes wraps. getv3hacessd therefore compares
// extents and counts with kMaxI4 before it uses their narrowed forms for a message or the indexer.
std::vector<std::int32_t> as_i4(const std::vector<std::int64_t>& v) { return std::vector<std::int32_t>(v.begin(), v.end()); }

// Sizes may be the file's: the product saturates (a negative size gives -1).
std::int64_t product(std::span<const std::int64_t> v) { return file_counts::product(v); }

// Zero steps for each of the 15 dimensions, for callers without subsets. subset_steps_valid then
// looks up nothing in the other tables.
const std::array<std::int32_t, 15> kNoMaps{};
const std::array<std::int32_t, 1> kNoDecn{0};
const std::array<std::int64_t, 1> kNoTable{0};

}  // namespace

// Turns whichever of the four targets is on into one common description: extents, starts, counts
// and maps per dimension, plus a flat view of the memory. It then checks this description against
// the header and the caller's storage, and finally builds an indexer that read_into uses to place
// the values. The checks come before read_into, so a refused request leaves the target array
// untouched. Starting positions count from 1 throughout.
void getv3hacessd(std::int32_t readunit, std::string_view header, std::span<const std::int64_t> dimarray,
                  bool readintosingle, std::int64_t sizesinglearray, std::span<float> singlearr,
                  std::int64_t singlearrstpos, bool readintodouble, std::int64_t sizedoublearray,
                  std::span<double> doublearr, std::int64_t doublearrstpos, bool readintoint, std::int64_t sizeintarray,
                  std::span<std::int32_t> intarr, std::int64_t intarrstpos, bool readintochar,
                  std::int64_t sizechararray, std::int64_t chararrstpos, std::int32_t lenstringsinmemory,
                  std::int32_t /*charstpos*/, std::int32_t lenstringstoread, bool dumpv3data, std::int32_t /*dumpunit*/,
                  std::span<const std::int64_t> stposarray, std::span<const std::int64_t> hmtoreadarray,
                  std::span<const std::int32_t> nssmap, std::int32_t dssdecn, std::span<const std::int32_t> ssdecn,
                  std::int64_t dssmp, std::span<const std::int64_t> ssmp, std::int64_t mmnss,
                  std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios, bool report,
                  std::span<char> lname, std::int32_t& numdimonfile, bool /*readse*/,
                  kqbas1_procedures::tphasetandeltinfo& thishasetandeltinfo,
                  kqbas1_procedures::tphabasicinfo& thishabasicinfo, ErrorText& errmes, std::span<char> chararr) {
  kq_callinfo::Frame frame(kReader);
  // The flags add up as 0 or 1, so the sum is the number of targets switched on. The selections
  // further down test three flags and take characters as the remaining case, which holds only
  // because of this check.
  if (readintosingle + readintodouble + readintoint + readintochar != 1)
    return stop(kReader, "E-Problem with ReadInto logicals", errmes);
  if (dumpv3data) return stop(kReader, "E-Depracted call with dumpv3", errmes);
  // Tested before the header's sizes are asked for, so that an absent header ends with its own
  // message.
  if (!har_files::file_has_header(readunit, header))
    return har_record_layer::stop_header_missing(kReader, header, "\"", errmes);
  std::optional<std::vector<std::int32_t>> on_file;
  kq_header_interface::get_header_info(readunit, header, std::nullopt, &lname, &on_file, nullptr, nullptr, nullptr,
                                       nullptr);
  const std::vector<std::int32_t> hdims = on_file.value_or(std::vector<std::int32_t>{});
  // Set ahead of the placement checks, so the caller's value already tells the header's own rank
  // if one of them fails. It is not raised along with the placement rank below.
  numdimonfile = static_cast<std::int32_t>(hdims.size());
  kq_header_interface::translate_header_info(readunit, m_str::str(trim_right(header)), std::nullopt, &thishabasicinfo,
                                             &thishasetandeltinfo);

  // The placement rank, and one leading dimension more for the characters of each string.
  std::int32_t rank = numdimonfile;
  // Raises the rank to the last dimension of the memory array larger than 1, so that a small
  // header can go into a slice of a larger array. A header of 2 dimensions with dimarray {5, 1, 3,
  // 1} gets rank 3, and the trailing 1 is dropped.
  for (std::int32_t i = 1; i <= 15 && i <= static_cast<std::int32_t>(dimarray.size()); ++i)
    if (dimarray[static_cast<std::size_t>(i - 1)] > 1) rank = std::max(rank, i);
  // A header without dimensions still needs one dimension to be placed in.
  rank = std::max(rank, 1);
  // Strings may use only 14 dimensions because their characters take one of the 15. The four
  // arrays must reach the rank, as the loop below indexes them without further tests.
  if (rank > (readintochar ? 14 : 15) || dimarray.size() < static_cast<std::size_t>(rank) ||
      stposarray.size() < static_cast<std::size_t>(rank) || hmtoreadarray.size() < static_cast<std::size_t>(rank) ||
      nssmap.size() < static_cast<std::size_t>(rank))
    return stop(kReader, "E-Too many dimensions to place the header", errmes);
  // For strings, lead is 1 and shifts the caller's dimensions up by one place; for numbers it is 0
  // and nothing moves.
  const std::int32_t lead = readintochar ? 1 : 0, nd = rank + lead;
  // Starts at zero so that the character dimension, which the loop below does not touch, has no
  // subset steps.
  std::vector<std::int32_t> maps(static_cast<std::size_t>(nd), 0);
  std::vector<std::int64_t> ext(static_cast<std::size_t>(nd)), starts(static_cast<std::size_t>(nd)),
      counts(static_cast<std::size_t>(nd));
  for (std::int32_t d = 0; d < rank; ++d) {
    const std::size_t u = static_cast<std::size_t>(d + lead), s = static_cast<std::size_t>(d);
    maps[u] = nssmap[s];
    ext[u] = dimarray[s];
    starts[u] = stposarray[s];
    counts[u] = hmtoreadarray[s];
  }
  // The memory length is the extent and the length to read is the count. With 12 characters in
  // memory and 8 to read, strings still begin 12 characters apart while 8 of each are selected.
  if (readintochar) {
    ext[0] = lenstringsinmemory;
    starts[0] = 1;
    counts[0] = lenstringstoread;
  }

  // The caller's target: its declared size (never past the vector) and where the memory array begins.
  const std::int64_t have = readintosingle ? std::min<std::int64_t>(sizesinglearray, static_cast<std::int64_t>(singlearr.size()))
                            : readintodouble ? std::min<std::int64_t>(sizedoublearray, static_cast<std::int64_t>(doublearr.size()))
                            : readintoint ? std::min<std::int64_t>(sizeintarray, static_cast<std::int64_t>(intarr.size()))
                                          : std::min<std::int64_t>(sizechararray, static_cast<std::int64_t>(chararr.size()));
  // Counted in elements of the chosen target, from 1. For strings the element is a single
  // character, the unit that have is measured in too.
  const std::int64_t stpos = readintosingle ? singlearrstpos : readintodouble ? doublearrstpos
                             : readintoint  ? intarrstpos
                                            : chararrstpos;
  // size covers the whole memory array, characters included, while block leaves the character
  // dimension out so that it can be compared with the header's number of values. Strings of 12 in
  // a 5 by 3 array give size 180 and block 15.
  const std::int64_t size = product(ext), block = product(std::span<const std::int64_t>(counts).subspan(static_cast<std::size_t>(lead)));
  const std::int64_t header_values = file_counts::product(std::span<const std::int32_t>(hdims));
  const std::vector<std::int32_t> counts4 = as_i4(counts);
  // Both texts leave out the character dimension, so messages show sizes in the terms the caller
  // gave them.
  const std::string block_text = har_record_layer::size_text(std::span<const std::int32_t>(counts4).subspan(static_cast<std::size_t>(lead)));
  const std::string mem_text = har_record_layer::size_text(as_i4(std::vector<std::int64_t>(ext.begin() + lead, ext.end())));
  // Zero is allowed here and describes an empty array. Negative extents and those above the 4-byte
  // limit stop before anything is built from the narrowed values.
  for (std::int64_t v : ext)
    if (v < 0 || v > kMaxI4) return stop(kReader, "E-Memory sizes beyond 4-byte integers", errmes);
  for (std::int64_t v : counts)
    if (v < 0 || v > kMaxI4) return stop(kReader, "E-Memory sizes beyond 4-byte integers", errmes);
  // Compares the number of values, not the shape. A 2 by 3 header and a 3 by 2 block both hold 6
  // and pass here; the difference in shape is left to the read itself.
  if (header_values != block)
    return har_record_layer::stop_not_fitting(kReader, header, hdims, cat_text("the block ", block_text, " to read"), errmes);
  // From here on only the cut spans are used, so the declared sizes limit the lookups as well as
  // the real ones. The subset count mmnss limits both ssmpst and ssios.
  const auto sd = first(ssdecn, dssdecn);
  const auto sm = first(ssmp, dssmp);
  const auto sst = first(ssmpst, mmnss);
  const auto sio = first(ssios, mmnss);
  if (!subset_steps_valid(nd, maps, sd, sm, sst, sio, starts, counts))
    return stop(kReader, "E-Subset map outside its tables", errmes);
  // Filled by process_mapping, then used twice: by the check that the selection lies inside the
  // extents and by the indexer that does the placing.
  std::vector<indexing_types::mappings> mapping;
  std::vector<std::int64_t> offset;
  indexing_types::process_mapping(nd, maps, sd, sm, sst, sio, starts, counts, mapping, offset);
  // An empty block places nothing and skips these tests. Otherwise the whole memory array must
  // fit, not just the selected part: with size 20 and room for 30, position 11 ends exactly at 30
  // and passes, while position 12 would end at 31 and is refused. The position must also fit 4
  // bytes, as it is narrowed for the indexer.
  if (block > 0 && (!har_data_write_methods::selection_inside(nd, mapping, offset, counts, ext) || stpos < 1 ||
                    stpos - 1 + size > have || stpos > kMaxI4))
    return har_record_layer::stop_not_fitting(
        kReader, header, hdims,
        cat_text("the block ", block_text, " of the memory array ", mem_text, " from position ", std::to_string(stpos),
                 " of ", std::to_string(have)),
        errmes);

  // The iterator has the block's shape, so that the engine refuses a header of another shape
  // (sizes of 1 aside) before a value is placed.
  indexing_types::indexer_ptr ix;
  // An empty block skips the test of the start position, so a zero or negative one can arrive here
  // and is raised to 1.
  const std::int32_t vec = static_cast<std::int32_t>(std::max<std::int64_t>(stpos, 1));
  indexing_types::indexer_init(ix, as_i4(ext), as_i4(offset), counts4, mapping, vec);
  // One view is set, matching the single target flag. Its length is have, the smaller of the
  // declared and the real size.
  data_container_types::data_args a;
  if (readintosingle) a.rdat = har_walk::flat_view(singlearr.data(), have);
  else if (readintodouble) a.ddat = har_walk::flat_view(doublearr.data(), have);
  else if (readintoint) a.idat = har_walk::flat_view(intarr.data(), have);
  else a.cdat = har_walk::flat_view(chararr.data(), have);
  har_record_layer::read_into(readunit, header, a, ix);
  // Reached once the read has returned. The counts passed are the caller's, without the character
  // dimension, so the string length goes along separately.
  if (report) rprwhsv3("r", readintoint ? "i" : "r", rank, hmtoreadarray, lenstringstoread, true, header, 78, errmes);
}

// Forwards its arguments unchanged with the dump switched off, so the dump refusal in getv3hacessd
// cannot occur through this entry.
void getv3hacess(std::int32_t readunit, std::string_view header, std::span<const std::int64_t> dimarray,
                 bool readintosingle, std::int64_t sizesinglearray, std::span<float> singlearr,
                 std::int64_t singlearrstpos, bool readintodouble, std::int64_t sizedoublearray,
                 std::span<double> doublearr, std::int64_t doublearrstpos, bool readintoint, std::int64_t sizeintarray,
                 std::span<std::int32_t> intarr, std::int64_t intarrstpos, bool readintochar, std::int64_t sizechararray,
                 std::int64_t chararrstpos, std::int32_t lenstringsinmemory, std::int32_t charstpos,
                 std::int32_t lenstringstoread, std::span<const std::int64_t> stposarray,
                 std::span<const std::int64_t> hmtoreadarray, std::span<const std::int32_t> nssmap,
                 std::int32_t dssdecn, std::span<const std::int32_t> ssdecn, std::int64_t dssmp,
                 std::span<const std::int64_t> ssmp, std::int64_t mmnss, std::span<const std::int64_t> ssmpst,
                 std::span<const std::int64_t> ssios, bool report, std::span<char> lname, std::int32_t& numdimonfile,
                 bool readse, kqbas1_procedures::tphasetandeltinfo& thishasetandeltinfo,
                 kqbas1_procedures::tphabasicinfo& thishabasicinfo, ErrorText& errmes, std::span<char> chararr) {
  getv3hacessd(readunit, header, dimarray, readintosingle, sizesinglearray, singlearr, singlearrstpos, readintodouble,
               sizedoublearray, doublearr, doublearrstpos, readintoint, sizeintarray, intarr, intarrstpos, readintochar,
               sizechararray, chararrstpos, lenstringsinmemory, charstpos, lenstringstoread, false, 0, stposarray,
               hmtoreadarray, nssmap, dssdecn, ssdecn, dssmp, ssmp, mmnss, ssmpst, ssios, report, lname, numdimonfile,
               readse, thishasetandeltinfo, thishabasicinfo, errmes, chararr);
}

// Supplies the empty subset tables, so the block in each dimension follows from stposarray and
// hmtoreadarray alone. The sizes of 1 agree with the one-element tables.
void getv3hace(std::int32_t readunit, std::string_view header, std::span<const std::int64_t> dimarray,
               bool readintosingle, std::int64_t sizesinglearray, std::span<float> singlearr,
               std::int64_t singlearrstpos, bool readintodouble, std::int64_t sizedoublearray,
               std::span<double> doublearr, std::int64_t doublearrstpos, bool readintoint, std::int64_t sizeintarray,
               std::span<std::int32_t> intarr, std::int64_t intarrstpos, bool readintochar, std::int64_t sizechararray,
               std::int64_t chararrstpos, std::int32_t lenstringsinmemory, std::int32_t charstpos,
               std::int32_t lenstringstoread, std::span<const std::int64_t> stposarray,
               std::span<const std::int64_t> hmtoreadarray, bool report, std::span<char> lname,
               std::int32_t& numdimonfile, bool readse, kqbas1_procedures::tphasetandeltinfo& thishasetandeltinfo,
               kqbas1_procedures::tphabasicinfo& thishabasicinfo, ErrorText& errmes, std::span<char> chararr) {
  getv3hacess(readunit, header, dimarray, readintosingle, sizesinglearray, singlearr, singlearrstpos, readintodouble,
              sizedoublearray, doublearr, doublearrstpos, readintoint, sizeintarray, intarr, intarrstpos, readintochar,
              sizechararray, chararrstpos, lenstringsinmemory, charstpos, lenstringstoread, stposarray, hmtoreadarray,
              kNoMaps, 1, kNoDecn, 1, kNoTable, 1, kNoTable, kNoTable, report, lname, numdimonfile, readse,
              thishasetandeltinfo, thishabasicinfo, errmes, chararr);
}

namespace {
// One scratch element for each target that is off.
struct OffTargets {
  // Each scratch array holds one element, matching the size 1 and start 1 that callers pass for a
  // target that is switched off.
  std::array<float, 1> r{};
  std::array<double, 1> d{};
  std::array<std::int32_t, 1> i{};
  std::array<char, 1> c{};
  // These take the outputs that the caller has no use for. They are dropped when the calling
  // routine returns.
  kqbas1_procedures::tphasetandeltinfo setel;
  kqbas1_procedures::tphabasicinfo basic;
  std::int32_t numdim = 0;
};
}  // namespace

// Reads character data alone, treating the text array as one run of characters in which strings
// begin lenstringsinmemory apart. The header's set information and rank go to scratch; only the
// long name, the text and any message reach the caller.
void getv3cvc(std::int32_t readunit, std::string_view header, std::span<const std::int64_t> dimarray,
              std::int64_t sizechararray, std::int64_t chararrstpos, std::int32_t lenstringsinmemory,
              std::int32_t charstpos, std::int32_t lenstringstoread, std::span<const std::int64_t> stposarray,
              std::span<const std::int64_t> hmtoreadarray, bool report, std::span<char> lname, ErrorText& errmes,
              TextArraySpan chararr) {
  OffTargets off;
  // The real number of strings limits the span even when more are declared. With 100 declared, 80
  // present and 12 characters each, the span has 960 characters and the reader works with that
  // rather than 1200. A negative product becomes an empty span below.
  const std::int64_t chars = std::min<std::int64_t>(sizechararray, chararr.count) * lenstringsinmemory;
  getv3hacess(readunit, header, dimarray, false, 1, off.r, 1, false, 1, off.d, 1, false, 1, off.i, 1, true,
              sizechararray * lenstringsinmemory, chararrstpos, lenstringsinmemory, charstpos, lenstringstoread,
              stposarray, hmtoreadarray, kNoMaps, 1, kNoDecn, 1, kNoTable, 1, kNoTable, kNoTable, report, lname,
              off.numdim, false, off.setel, off.basic, errmes,
              std::span<char>(chararr.data, static_cast<std::size_t>(std::max<std::int64_t>(chars, 0))));
}

// Reads into the double array alone. The other targets get one-element scratch arrays, and the
// header's set information and rank are discarded.
void getv3dvc(std::int32_t readunit, std::string_view header, std::span<const std::int64_t> dimarray,
              std::int64_t sizedoublearray, std::span<double> doublearr, std::int64_t doublearrstpos,
              std::span<const std::int64_t> stposarray, std::span<const std::int64_t> hmtoreadarray, bool report,
              std::span<char> lname, ErrorText& errmes) {
  OffTargets off;
  getv3hacess(readunit, header, dimarray, false, 1, off.r, 1, true, sizedoublearray, doublearr, doublearrstpos, false, 1,
              off.i, 1, false, 1, 1, 1, 1, 1, stposarray, hmtoreadarray, kNoMaps, 1, kNoDecn, 1, kNoTable, 1, kNoTable,
              kNoTable, report, lname, off.numdim, false, off.setel, off.basic, errmes, off.c);
}

// Reads a complete header into a vector through getv3hace and, when readse is set, spreads the set
// and element information over the separate arrays of the older form. Expected sizes matter mainly
// through their product, because a header with as many values is read with its own shape.
void grdivce(std::int32_t readunit, std::string_view header, bool readintosinglevector, std::int64_t dimsinglevector,
             std::span<float> singlevector, std::int64_t singlevectorstartpos, bool readintodoublevector,
             std::int64_t dimdoublevector, std::span<double> doublevector, std::int64_t doublevectorstartpos,
             bool readintointegervector, std::int64_t dimintegervector, std::span<std::int32_t> integervector,
             std::int64_t integervectorstartpos, std::span<const std::int32_t> expsizearray,
             kqbas1_procedures::tphabasicinfo& thishabasicinfo,
             kqbas1_procedures::tphasetandeltinfo& thishasetandeltinfo, bool readse, const old_setel_form& old,
             std::int32_t mmel, std::string_view dname2, TextArraySpan stel, TextArraySpan argeltnamearray,
             bool report, std::span<char> lname, ErrorText& errmes) {
  kq_callinfo::Frame frame("GRDIVCE");
  // Clears names left by an earlier header, together with their recorded size. This comes before
  // the argument check, so even a refused call leaves no old names behind.
  thishasetandeltinfo.stel.reset();
  thishasetandeltinfo.totalsizestel = 0;
  if (readintosinglevector + readintodoublevector + readintointegervector != 1)
    return stop("GRDIVCE", "E-Expect exactly one of ReadIntoSingle/Double/IntVec to be true", errmes);
  std::array<std::int64_t, 15> sizes{}, ones{};
  // Dimensions that expsizearray does not give count as 1, which leaves the product unchanged.
  // Entries past the fifteenth are ignored.
  sizes.fill(1);
  ones.fill(1);
  for (std::size_t d = 0; d < 15 && d < expsizearray.size(); ++d) sizes[d] = expsizearray[d];
  // A header of other sizes but as many values fills the vector in header order: read it with its own sizes.
  if (har_files::file_has_header(readunit, header)) {
    std::optional<std::vector<std::int32_t>> on_file;
    kq_header_interface::get_header_info(readunit, header, std::nullopt, nullptr, &on_file, nullptr, nullptr, nullptr,
                                         nullptr);
    const std::vector<std::int32_t> hdims = on_file.value_or(std::vector<std::int32_t>{});
    // A header of 4 by 3 read with expected size {12} matches on 12 values and is then read as 4
    // by 3. If the totals differ, the expected sizes stay and the reader stops with its message
    // about the fit. The rank test keeps the copy below inside sizes.
    if (hdims.size() <= sizes.size() && file_counts::product(std::span<const std::int32_t>(hdims)) == product(sizes)) {
      // Expected sizes beyond the header's rank must go first. With {2, 2, 3} expected and a 4 by
      // 3 header, a leftover 3 would turn 12 values into 36.
      sizes.fill(1);
      std::copy(hdims.begin(), hdims.end(), sizes.begin());
    }
  }
  OffTargets off;
  std::int32_t numdim = 0;
  // Swaps the vector of a target that is off for scratch, so whatever the caller passed for it is
  // not handed on. Size and start are replaced by 1 in the same way in the call below.
  auto pick = [](bool on, auto vec, auto scratch) { return on ? vec : decltype(vec)(scratch); };
  // The same sizes serve as memory extents and as counts, with starts of 1, so the whole header
  // lands as one unbroken run from the vector's start position.
  getv3hace(readunit, header, sizes, readintosinglevector, readintosinglevector ? dimsinglevector : 1,
            pick(readintosinglevector, singlevector, std::span<float>(off.r)),
            readintosinglevector ? singlevectorstartpos : 1, readintodoublevector,
            readintodoublevector ? dimdoublevector : 1, pick(readintodoublevector, doublevector, std::span<double>(off.d)),
            readintodoublevector ? doublevectorstartpos : 1, readintointegervector,
            readintointegervector ? dimintegervector : 1,
            pick(readintointegervector, integervector, std::span<std::int32_t>(off.i)),
            readintointegervector ? integervectorstartpos : 1, false, 1, 1, 1, 1, 1, ones, sizes, report, lname, numdim,
            readse, thishasetandeltinfo, thishabasicinfo, errmes, off.c);
  // Must follow the read, which fills the two information structures that are converted here.
  if (readse)
    convhaseteltinfotooldbits(thishabasicinfo, thishasetandeltinfo, 15, old, true, mmel, dname2, stel, argeltnamearray,
                              errmes);
}

// Offers the single and double targets of grdivce without set information. As readse is passed as
// false, the older-form arrays below merely satisfy the parameter list and are not filled.
void grdvc(std::int32_t readunit, std::string_view header, bool readintosinglevector, std::int64_t dimsinglevector,
           std::span<float> singlevector, std::int64_t singlevectorstartpos, bool readintodoublevector,
           std::int64_t dimdoublevector, std::span<double> doublevector, std::int64_t doublevectorstartpos,
           std::span<const std::int32_t> expsizearray, bool report, std::span<char> lname, ErrorText& errmes) {
  // Scratch older-form arrays of 12-character strings.
  bool acdmkn = false, stknow = false;
  std::int32_t acdim = 0;
  FixedText<12> csname;
  std::array<FixedText<12>, 15> rdstnm{}, rdelst{}, argelt{};
  std::array<FixedText<12>, 1> stel{};
  std::array<std::int32_t, 15> stno{}, elno{}, rdelad{};
  // Ties the locals above together without copying them back, so the form must not be used after
  // this routine returns.
  const old_setel_form old{acdmkn, acdim, text_out(csname), stknow, std::span<FixedText<12>>(rdstnm), stno,
                           std::span<FixedText<12>>(rdelst), elno, rdelad};
  OffTargets off;
  grdivce(readunit, header, readintosinglevector, dimsinglevector, singlevector, singlevectorstartpos,
          readintodoublevector, dimdoublevector, doublevector, doublevectorstartpos, false, 1, off.i, 1, expsizearray,
          off.basic, off.setel, false, old, 1, "??", std::span<FixedText<12>>(stel), std::span<FixedText<12>>(argelt),
          report, lname, errmes);
}

// Copies the combined set and element information into the separate arrays of the older form, for
// the first mmargold arguments. Sizes are checked before the first output is written, but the room
// for element names is tested one name at a time.
void convhaseteltinfotooldbits(const kqbas1_procedures::tphabasicinfo& thishabasicinfo,
                               const kqbas1_procedures::tphasetandeltinfo& thishasetandeltinfo, std::int32_t mmargold,
                               const old_setel_form& old, bool convertstel, std::int32_t mmel,
                               std::string_view /*dname2*/, TextArraySpan stel, TextArraySpan argeltnamearray,
                               ErrorText& errmes) {
  constexpr std::string_view kName = "ConvHASetEltInfoToOldBits";
  kq_callinfo::Frame frame(kName);
  const kqbas1_procedures::tphasetandeltinfo& x = thishasetandeltinfo;
  // Takes the text of the two size tests, so that the caller's errmes receives the messages worded
  // here.
  ErrorText e;
  // The older form keeps counts and addresses in 4-byte integers, so larger headers are refused
  // before any number is narrowed.
  if (kqbas1_procedures::hasizebiggerthani4(thishabasicinfo, e)) return stop(kName, "E-HA size larger than MaxIntI4", errmes);
  if (kqbas1_procedures::haeltsizebiggerthani4(x, e)) return stop(kName, "E-HA STEL size larger than MaxIntI4", errmes);
  // A negative mmargold counts as 0, and the loops over the arguments then write nothing.
  const std::size_t m = static_cast<std::size_t>(std::max(mmargold, 0));
  // These arrays belong to the caller and are indexed up to m without further tests, so a short
  // one has to be refused here.
  if (m > 15 || old.stno.size() < m || old.elno.size() < m || old.rdelad.size() < m || old.rdstnm.count < mmargold ||
      old.rdelst.count < mmargold || argeltnamearray.count < mmargold)
    return stop(kName, "E-Older form arrays smaller than MMARGOLD", errmes);
  old.acdmkn = x.coeffdimknown;
  old.acdim = x.coeffdim;
  assign_text(old.csname, x.csname.view());
  old.stknow = x.setinfoknown;
  for (std::size_t i = 0; i < m; ++i) {
    // The text arrays are addressed from 1 and the number arrays from 0, hence the two counters.
    const std::int64_t k = static_cast<std::int64_t>(i) + 1;
    assign_text(old.rdstnm(k), x.setnames[i].view());
    // The status is a single character without a terminator, so its length is given explicitly.
    assign_text(old.rdelst(k), std::string_view(&x.argstatus[i], 1));
    kqi8toi4(x.argelno[i], old.elno[i], errmes);
    // Set numbers simply run 1, 2, 3 with the arguments, so a set used by two arguments gets two
    // numbers.
    old.stno[i] = static_cast<std::int32_t>(k);
  }
  for (std::size_t i = 0; i < m; ++i) kqi8toi4(x.argelad[i], old.rdelad[i], errmes);
  if (convertstel && x.stel) {
    // Names lie end to end in one character block, each len characters long. With len 12 the third
    // name starts at offset 24 and ends at 35. A negative length counts as 0.
    const std::int64_t len = std::max(x.lenstringsinstel, 0);
    for (std::int64_t k = 1; k <= x.numstringsinstel; ++k) {
      // Stops at the first name without room, by which time the earlier names have been copied.
      // argeltnamearray is filled after this loop and is not written in that case.
      if (k > mmel || k > stel.count) return stop("ConvToOld", "BadSizeConvToOld", errmes);
      FixedText<40> name;
      const std::size_t from = static_cast<std::size_t>((k - 1) * len);
      // A name that would run past the stored characters is not read; the freshly made text is
      // assigned in its place.
      if (from + static_cast<std::size_t>(len) <= x.stel->size())
        name = std::string_view(x.stel->data() + from, static_cast<std::size_t>(len));
      assign_text(stel(k), name.view());
    }
  }
  // Done whether or not element names were converted, as these texts come from a separate member.
  for (std::size_t i = 0; i < m; ++i) assign_text(argeltnamearray(static_cast<std::int64_t>(i) + 1), x.argeltnames[i].view());
}

// Makes room for the element names from the name length and the number of names in the basic
// information, which must therefore be filled in beforehand. The product is formed in 8 bytes
// because the two together can exceed 4.
void allocstelv3(const kqbas1_procedures::tphabasicinfo& thishabasicinfo,
                 kqbas1_procedures::tphasetandeltinfo& thishasetandeltinfo, ErrorText& errmes) {
  kq_callinfo::Frame frame("AllocSTELV3");
  const std::int64_t need = static_cast<std::int64_t>(thishabasicinfo.maxlenseteltname) * thishabasicinfo.numseteltherei8;
  auto& s = thishasetandeltinfo.stel;
  // A block that is already large enough is kept with its contents and recorded size. Callers
  // cannot rely on finding blanks after this call.
  if (s && static_cast<std::int64_t>(s->size()) >= need) return;
  // Releases the old block before asking for the new one, so the two are not held at once. If the
  // allocation then fails, stel is left without a value.
  s.reset();
  try {
    s = std::vector<char>(static_cast<std::size_t>(std::max<std::int64_t>(need, 0)), ' ');
  } catch (const std::bad_alloc&) {
    errmes = "E-Allocation of the element names failed";
    return error_stop("AllocSTELV3", errmes.view(), termination::alloc_err_id, 1);
  }
  // Recorded after the allocation has succeeded; the early return above leaves the earlier figure
  // in place.
  thishasetandeltinfo.totalsizestel = need;
}

// Writes through putv3haess with its leading group of single, double and integer arrays switched
// off, each represented by one scratch element. The data to write comes from the caller's arrays,
// which are passed on with the subset tables unchanged.
void putv3haessnc(std::int32_t outunit, std::string_view header, std::int32_t numdims,
                  std::span<const std::int64_t> dimarray, bool writefromsingle, std::int64_t sizesinglearray,
                  std::span<float> singlearr, bool writefromdouble, std::int64_t sizedoublearray,
                  std::span<double> doublearr, bool writefromint, std::int64_t sizeintarray,
                  std::span<std::int32_t> intarr, bool writefromchar, std::int64_t sizechararray,
                  std::int32_t lenstringsinmemory, std::int32_t charstpos, std::int32_t lenstringstowrite,
                  bool writeassingle, bool writeas2r, std::span<const std::int64_t> stposarray,
                  std::span<const std::int64_t> hmtowritearray, std::span<const std::int32_t> nssmap,
                  std::int32_t dssdecn, std::span<const std::int32_t> ssdecn, std::int64_t dssmp,
                  std::span<const std::int64_t> ssmp, std::int64_t mmnss, std::span<const std::int64_t> ssmpst,
                  std::span<const std::int64_t> ssios, bool writse,
                  const kqbas1_procedures::tphasetandeltinfo& thishasetandeltinfo, std::string_view lname, bool report,
                  ErrorText& errmes, std::span<char> chararr) {
  std::array<float, 1> r{};
  std::array<double, 1> d{};
  std::array<std::int32_t, 1> i{};
  // Fifteen sizes of 1 go with the group that is switched off; the header's real sizes are in
  // dimarray.
  std::array<std::int64_t, 15> ones{};
  ones.fill(1);
  putheaders::putv3haess(outunit, header, false, 1, r, 1, false, 1, d, 1, false, 1, i, 1, "gaps", ones, numdims, dimarray,
                         writefromsingle, sizesinglearray, singlearr, writefromdouble, sizedoublearray, doublearr,
                         writefromint, sizeintarray, intarr, writefromchar, sizechararray, lenstringsinmemory, charstpos,
                         lenstringstowrite, writeassingle, writeas2r, stposarray, hmtowritearray, nssmap, dssdecn, ssdecn,
                         dssmp, ssmp, mmnss, ssmpst, ssios, writse, thishasetandeltinfo, lname, report, errmes, chararr);
}

// The writing counterpart of getv3hace: it fills in the empty subset tables, so the block written
// follows from stposarray and hmtowritearray alone.
void putv3haenossnc(std::int32_t outunit, std::string_view header, std::int32_t numdims,
                    std::span<const std::int64_t> dimarray, bool writefromsingle, std::int64_t sizesinglearray,
                    std::span<float> singlearr, bool writefromdouble, std::int64_t sizedoublearray,
                    std::span<double> doublearr, bool writefromint, std::int64_t sizeintarray,
                    std::span<std::int32_t> intarr, bool writefromchar, std::int64_t sizechararray,
                    std::int32_t lenstringsinmemory, std::int32_t charstpos, std::int32_t lenstringstowrite,
                    bool writeassingle, bool writeas2r, std::span<const std::int64_t> stposarray,
                    std::span<const std::int64_t> hmtowritearray, bool writse,
                    const kqbas1_procedures::tphasetandeltinfo& thishasetandeltinfo, std::string_view lname,
                    bool report, ErrorText& errmes, std::span<char> chararr) {
  putv3haessnc(outunit, header, numdims, dimarray, writefromsingle, sizesinglearray, singlearr, writefromdouble,
               sizedoublearray, doublearr, writefromint, sizeintarray, intarr, writefromchar, sizechararray,
               lenstringsinmemory, charstpos, lenstringstowrite, writeassingle, writeas2r, stposarray, hmtowritearray,
               kNoMaps, 1, kNoDecn, 1, kNoTable, 1, kNoTable, kNoTable, writse, thishasetandeltinfo, lname, report,
               errmes, chararr);
}

// Writes from a double array, with the flags for writing as single and as 2R both off. No set
// information is written.
void putv3dv(std::int32_t outunit, std::string_view header, std::int32_t numdims, std::span<const std::int64_t> dimarray,
             std::int64_t sizedoublearray, std::span<double> doublearr, std::span<const std::int64_t> stposarray,
             std::span<const std::int64_t> hmtowritearray, std::string_view lname, bool report, ErrorText& errmes) {
  std::array<float, 1> r{};
  std::array<std::int32_t, 1> i{};
  std::array<char, 1> c{};
  // Only satisfies the parameter list, since writse is passed as false.
  const kqbas1_procedures::tphasetandeltinfo none;
  putv3haenossnc(outunit, header, numdims, dimarray, false, 1, r, true, sizedoublearray, doublearr, false, 1, i, false, 1,
                 1, 1, 1, false, false, stposarray, hmtowritearray, false, none, lname, report, errmes, c);
}
