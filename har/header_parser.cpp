// Module read_header_methods: parsing headers, indexing a file, entering sub-headers and copying a header.
#include "har/header_parser.hpp"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "base/output/file_counts.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "har/block_failure.hpp"
#include "har/har_files.hpp"
#include "har/header_register.hpp"
#include "har/putheaders_v1.hpp"
#include "har/read_write_error_handler.hpp"
#include "har/walk.hpp"

namespace {

using har_blocks::block_abandoned;
using har_blocks::require;
using header_index_types::header_index;
using header_index_types::header_index_ptr;
using header_info_types::header_info;
using header_info_types::header_info_ptr;
using m_str::str;
using read_write_error_handler::check_read;
namespace msg = read_write_error_handler;

// Set when a parse reports a set's element status given two ways (the index is then not kept, so
// that each indexing of the file reports it).
bool set_status_reported = false;

// A fatal problem: the report, and the parse abandoned should the run go on.
[[noreturn]] void fail(std::string_view routine, std::string_view text, std::int32_t type) {
  termination::error_stop(routine, text, type);
  throw block_abandoned{};
}

// Reads one int4 at the stream's position; ios as the stream gives it.
int read_i4(har_io::ByteStream& s, std::int32_t& v) {
  std::byte b[4];
  const int ios = s.read(b);
  // v changes only after a complete read; the callers start it at 0, so the checks after a failed
  // read see 0.
  if (ios == 0) std::memcpy(&v, b, 4);
  return ios;
}

// A framed record with its checks (framing, blank field of nblank bytes, at least min_len bytes).
void read_rec(har_io::ByteStream& s, har_io::RecordIn& rec, std::string_view caller, std::int32_t line,
              std::size_t nblank, std::int32_t min_len) {
  har_blocks::read_checked_record(s, rec, caller, line, nblank, min_len);
}

std::string text_of(const har_io::RecordIn& rec, std::size_t at, std::size_t n) {
  return std::string(har_io::text_at(rec.content, at, n));
}
std::int32_t i4_of(const har_io::RecordIn& rec, std::size_t at) { return har_io::get_le<std::int32_t>(rec.content, at); }

// Step 7 of the parser: passes over the records up to the next header's name record (length 4),
// reading only their two length fields. Every length is checked against the file, so the pass
// always moves forward and ends.
void skip_to_next_header(har_io::ByteStream& s, header_index& hx, bool& at_end) {
  // Leaves the stream at the start of the next name record with at_end false, or sets at_end when
  // the file stops exactly between two records.
  constexpr std::string_view caller = "parse_next_header";
  std::int64_t p = s.position();
  while (true) {
    s.seek(p);
    std::int32_t len = 0;
    const int ios = read_i4(s, len);
    // The end of the file is the normal finish here, where a new record would begin; inside a
    // record it is an error.
    if (ios == har_io::ios_end) {
      at_end = true;
      return;
    }
    check_read(caller, 10, ios, len, len, "");
    require(caller, 11, len >= 0, msg::msg_bad_length);
    // The content and the 4-byte closing length must still be on the file: a length of 100 needs
    // 104 more bytes. The sum is formed in 8 bytes because a damaged length may be close to the
    // 4-byte limit.
    if (static_cast<std::int64_t>(len) + 4 > s.remaining()) check_read(caller, 12, har_io::ios_end, len, len, "");
    hx.max_rec_len = std::max<std::int64_t>(hx.max_rec_len, len);
    // The closing length lies after the opening one and the content, at p + 4 + len.
    s.seek(p + len + 4);
    std::int32_t trail = 0;
    const int tios = read_i4(s, trail);
    check_read(caller, 13, tios, len, trail, "");
    // Length 4 is what marks a name record. The stream goes back to its first byte, since
    // parse_next_header reads the length again.
    if (len == 4) {
      s.seek(p);
      at_end = false;
      return;
    }
    // A record takes its content and two 4-byte lengths: one of length 100 at position 1 is
    // followed by the next at 109.
    p += static_cast<std::int64_t>(len) + 8;
  }
}

// Passes over a version-3 "DATA" block: each record's length, blank field and records-left count
// (which must fall by one from record to record, down to 1).
void skip_data_block_v3(har_io::ByteStream& s, header_index& hx) {
  constexpr std::string_view caller = "skip_data_block_v3";
  std::int64_t p = s.position();
  std::int64_t expect = 0;
  bool first = true;
  while (true) {
    s.seek(p);
    std::int32_t len = 0;
    const int ios = read_i4(s, len);
    check_read(caller, 1, ios, len, len, "");
    // The 8 blanks and the 8-byte count read below need at least 16 bytes of content.
    require(caller, 2, len >= 16, msg::msg_bad_length);
    if (static_cast<std::int64_t>(len) + 4 > s.remaining()) check_read(caller, 3, har_io::ios_end, len, len, "");
    std::byte head[16];
    check_read(caller, 4, s.read(head), len, len, "");
    const std::string_view blanks(reinterpret_cast<const char*>(head), 8);
    std::int64_t count = 0;
    std::memcpy(&count, head + 8, 8);
    // The read status was checked above and the length is compared with itself, so this call is
    // there for the blank field.
    check_read(caller, 5, 0, len, len, blanks);
    s.seek(p + len + 4);
    std::int32_t trail = 0;
    const int tios = read_i4(s, trail);
    check_read(caller, 6, tios, len, trail, "");
    hx.max_rec_len = std::max<std::int64_t>(hx.max_rec_len, len);
    // The first record sets the series and the later ones must follow it: 3, 2, 1 passes and 3, 1
    // fails. As a count below 1 is refused at the start and the loop stops at 1, the pass ends
    // within the number of records first announced.
    if ((first && count < 1) || (!first && count != expect)) fail(caller, "nrec problem", termination::user_err_id);
    first = false;
    expect = count - 1;
    p += static_cast<std::int64_t>(len) + 8;
    if (count == 1) break;
  }
  s.seek(p);
}

// The set-and-element record of an "RE" header and the element-name blocks after it; returns the
// header's number of dimensions when the record knows it (else -1).
std::int32_t parse_set_el_v1(har_io::ByteStream& s, header_index_ptr& hindex, header_info& data,
                             const std::vector<std::int32_t>& dims) {
  // The stream must stand at the set-and-element record. It is left after the last element-name
  // block, which is where parse_v1 takes the position of the data. The entries made here are added
  // to the friends of data.
  constexpr std::string_view caller = "parse_set_el_v1";
  header_index& hx = *hindex;
  har_io::RecordIn rec;
  read_rec(s, rec, caller, 1, 4, 36);
  const std::int32_t nunique = i4_of(rec, 4);
  const bool know_dim = i4_of(rec, 8) != 0;
  const std::int32_t n = i4_of(rec, 12);
  const std::string coef = text_of(rec, 16, 12);
  const bool know_sets = i4_of(rec, 28) != 0;
  // The record must hold exactly what its counts say, and describe no more arguments than the
  // header has dimensions.
  const std::int64_t fixed = 36 + 17 * static_cast<std::int64_t>(n);
  // An argument takes 17 bytes: 12 for its name, 1 for its status and 4 for its element number.
  // This check comes before the next read because n decides where that read looks. With n = 2 the
  // fixed part is 70 bytes and nel stands at offset 66.
  require(caller, 2, n >= 0 && fixed <= rec.lead, msg::msg_count);
  const std::int32_t nel = i4_of(rec, static_cast<std::size_t>(32 + 17 * n));
  // The names of single elements fill the rest exactly: n = 2 and nel = 3 require a length of 70 +
  // 36 = 106.
  require(caller, 3, nel >= 0 && fixed + 12 * static_cast<std::int64_t>(nel) == rec.lead, msg::msg_count);
  // The loops below use dims with the argument's number, so n may exceed the number of dimensions
  // just when neither kind of information is claimed. With known dimensions, those after n must
  // have size 1, because parse_v1 drops them.
  require(caller, 4, n <= static_cast<std::int32_t>(dims.size()) || (!know_dim && !know_sets), msg::msg_setel);
  if (know_dim)
    for (std::size_t d = static_cast<std::size_t>(n); d < dims.size(); ++d) require(caller, 5, dims[d] == 1, msg::msg_setel);

  str sub;
  // The registering call gives back the key of the new entry in sub, and the key is what ties the
  // entry to the data.
  create_header_methods::set_header_sname_via_hindex(hindex, coef, sub);
  data.friends_list.push_back(sub);

  std::vector<std::string> setnames(static_cast<std::size_t>(n));
  std::vector<char> argstatus(static_cast<std::size_t>(n));
  std::vector<std::int32_t> elementnums(static_cast<std::size_t>(n)), elementadd(static_cast<std::size_t>(n), 0);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::size_t u = static_cast<std::size_t>(i);
    setnames[u] = text_of(rec, 32 + 12 * u, 12);
    // The fields are stored column by column, not argument by argument. With n = 2 the names start
    // at 32, the statuses at 56 and the element numbers at 58.
    argstatus[u] = static_cast<char>(rec.content[32 + 12 * static_cast<std::size_t>(n) + u]);
    elementnums[u] = i4_of(rec, 32 + 13 * static_cast<std::size_t>(n) + 4 * u);
  }
  // Without set information no argument can be an element or a set with element names: nothing on
  // the file would give the names.
  require(caller, 8, know_sets || std::all_of(argstatus.begin(), argstatus.end(), [](char c) { return c == 'u'; }),
          msg::msg_setel);
  auto element_name = [&](std::int32_t k) { return text_of(rec, static_cast<std::size_t>(36 + 17 * n + 12 * k), 12); };

  std::string names;  // the element-name buffer: 12 characters a name, grown as names arrive
  // ordinal is the one-based place of the next name in the buffer, next_name the next
  // single-element name in the record, and nread the number of name blocks read from the stream.
  std::int32_t ordinal = 1, next_name = 0, nread = 0;
  if (know_sets) {
    // The arguments must be taken in order, since the name blocks follow one another on the
    // stream. Take REG 'k' of size 3, an 'e' argument and REG again: the places are 1, 4 and 1,
    // the buffer holds 4 names, and one block was read.
    for (std::int32_t i = 0; i < n; ++i) {
      const std::size_t u = static_cast<std::size_t>(i);
      const char st = argstatus[u];
      // The name of a single element is in the record already, so no block is read for it.
      if (st == 'e') {
        require(caller, 6, next_name < nel, msg::msg_setel);
        names += element_name(next_name++);
        elementadd[u] = ordinal++;
        continue;
      }
      if (st != 'k' && st != 'u') fail(caller, "Bad ArgStatus", termination::user_err_id);
      // Looks for an earlier argument over the same whole set. Arguments with status 'e' are
      // passed over, because they added one name and not the names of the set.
      std::int32_t j = -1;
      for (std::int32_t k = 0; k < i && j < 0; ++k)
        if (argstatus[static_cast<std::size_t>(k)] != 'e' && setnames[static_cast<std::size_t>(k)] == setnames[u]) j = k;
      if (j >= 0) {
        const std::size_t v = static_cast<std::size_t>(j);
        // Both arguments share one run of names, so their sizes must agree.
        if (dims[v] != dims[u]) fail(caller, "Two sets with different different number of elements", termination::user_err_id);
        if (argstatus[v] != st) {
          set_status_reported = true;
          kq_output::kq_to_out('t', 0, " Set '", trim_right(setnames[u]),
                               "' on File was defined multiple times but elements status is inconsistent");
          kq_output::kq_to_out('t', 0, " Program will continue but you might want to investigate Header '", hx.header_name,
                               "'.");
        }
        // The names were stored at the first occurrence, and this argument points to the same
        // place.
        if (st == 'k') elementadd[u] = elementadd[v];
      } else if (st == 'k') {
        // The set's element names: the next "1C" block, straight into the buffer.
        const std::int32_t m = dims[u];
        // The names come in a block that follows on the file: a size the rest of the file cannot
        // hold is a damaged record, refused before any room is made for it.
        require(caller, 7, m >= 0 && 12 * static_cast<std::int64_t>(m) <= s.remaining(), msg::msg_setel);
        // With one name in the buffer and m = 4, at is 12, the block fills characters 12 to 59,
        // and ordinal goes from 2 to 6.
        const std::size_t at = names.size();
        names.append(12 * static_cast<std::size_t>(m), ' ');
        indexing_types::indexer_ptr ix;
        const std::vector<std::int32_t> ext{12, m}, ones{1, 1};
        indexing_types::indexer_init(ix, ext, ones, ext);
        // The address is taken after the append, since growing the string may move its characters.
        // The indexer spans the full 12 by m extent, so the block is read whole.
        putheaders_v1::read_header_1c(s, har_walk::flat_view(names.data() + at, 12 * static_cast<std::int64_t>(m)), *ix,
                                      hx.max_rec_len);
        elementadd[u] = ordinal;
        ordinal += m;
        ++nread;
      }
    }
  }
  std::vector<std::string_view> setviews(setnames.begin(), setnames.end());
  // The minimum matters when n exceeds the number of dimensions, which the check above allows if
  // nothing is known about them.
  const std::vector<std::int32_t> first_dims(dims.begin(), dims.begin() + std::min<std::size_t>(dims.size(), static_cast<std::size_t>(n)));
  create_header_methods::set_header_setel_info_via_hindex(hindex, setviews, argstatus, names, 12, elementadd, first_dims,
                                                          elementnums, sub);
  data.friends_list.push_back(sub);
  // The number of blocks announced must be the number read; otherwise the stream would not be at
  // the data that parse_v1 expects next. Without set information no block is read, so nunique has
  // to be 0.
  if (nunique != nread) fail(caller, "nunique /= nread", termination::user_err_id);
  return know_dim ? n : -1;
}

// Version-1 steps after the second record.
void parse_v1(har_io::ByteStream& s, header_index_ptr& hindex, std::string_view type, std::string_view storage,
              std::string_view lname, const std::vector<std::int32_t>& dims) {
  constexpr std::string_view check = "check_consistentcy_v1";
  const bool matrix = type != "RE" && type != "RL";
  const std::size_t ndim = dims.size();
  // Character, integer and real matrices have two sizes and full storage; the "RE" and "RL" arrays
  // have seven sizes on file, whatever number they use.
  if (matrix) {
    if (ndim != 2) fail(check, "Number of dimensions on Header /= 2", termination::user_err_id);
    if (storage != "FULL") fail(check, "Storage Type /= FULL", termination::user_err_id);
  } else {
    if (ndim != 7) fail(check, "Number of dimensions on Header /= 7", termination::user_err_id);
    if (storage != "FULL" && storage != "SPSE") fail(check, "Storage Type Unknown", termination::user_err_id);
  }
  str lkey;
  create_header_methods::set_header_lname_via_hindex(hindex, lname, lkey);
  header_info_ptr data;
  header_info_types::header_info_init(data);
  header_info_types::set_header_info(data, std::nullopt, "DATA");
  data->friends_list.push_back(lkey);
  // The entry goes into the dictionary before it is complete. It is shared, so the friends, type
  // and position set below reach the index as well.
  hindex->hinfo_dict->set(str("DATA"), data);
  std::int32_t n = static_cast<std::int32_t>(ndim);
  if (type == "RE") {
    // Only "RE" has a set-and-element record between the second record and the data. When that
    // record gives no number of dimensions, all seven are kept.
    const std::int32_t known = parse_set_el_v1(s, hindex, *data, dims);
    if (known >= 0) n = known;
  }
  data->onfile_dtype = type;
  data->onfile_storage = storage;
  data->issparse = storage == "SPSE";
  const std::string_view dt = type == "1C" ? "c" : type == "2I" ? "i" : "r";
  if (type == "1C") {
    // For strings the first size is the number of strings and the second their length: 50 and 12
    // mean 50 strings of 12 characters.
    const std::vector<std::int32_t> one{dims[0]};
    header_info_types::set_header_info(data, dt, std::nullopt, std::nullopt, one, dims[1]);
  } else {
    // The sizes left out were checked to be 1, so the number of elements is unchanged: 3, 4, 1, 1,
    // 1, 1, 1 with n = 2 becomes 3, 4.
    const std::vector<std::int32_t> first(dims.begin(), dims.begin() + n);
    header_info_types::set_header_info(data, dt, std::nullopt, std::nullopt, first);
  }
  // The data itself stays on the file. The position is right only here, after the set-and-element
  // record and its blocks have been read.
  data->data_pos = s.position();
}

void warn_duplicate_headers(std::int32_t unitnr);

}  // namespace

namespace create_header_methods {

// Reads the two descriptive records of a sub-header and enters it in the index under its trimmed
// name. The stream must be just after the key record, whose position is ipos, and is left at the
// first data record.
void replicate_header_from_file(std::int32_t unitnr, header_index_ptr& hindex, std::string_view subhead, std::int64_t ipos) {
  constexpr std::string_view caller = "replicate_header_from_file";
  har_io::ByteStream& s = *har_files::unit_stream(unitnr);
  har_io::RecordIn meta, fr;
  // Content: 8 blanks, the type on file, a second type letter, storage (4), role (10), the count n
  // at offset 24, then n integers.
  read_rec(s, meta, caller, 1, 8, 28);
  const char ftype = static_cast<char>(meta.content[8]);
  const char ttype = static_cast<char>(meta.content[9]);
  const std::string storage = text_of(meta, 10, 4);
  const std::string role = text_of(meta, 14, 10);
  const std::int32_t n = i4_of(meta, 24);
  // Character data needs at least one integer, because the first is the string length and is read
  // below without a further test. With n = 3 the record is 40 bytes long.
  require(caller, 2, n >= (ftype == 'c' ? 1 : 0) && meta.lead == 28 + 4 * static_cast<std::int64_t>(n), msg::msg_count);
  std::vector<std::int32_t> ints(static_cast<std::size_t>(n));
  for (std::int32_t k = 0; k < n; ++k) {
    ints[static_cast<std::size_t>(k)] = i4_of(meta, 28 + 4 * static_cast<std::size_t>(k));
    require(caller, 3, ints[static_cast<std::size_t>(k)] >= 0, msg::msg_dims);
  }
  // Content: 8 blanks, the count m, then m friend names of 4 characters.
  read_rec(s, fr, caller, 4, 8, 12);
  const std::int32_t m = i4_of(fr, 8);
  require(caller, 5, m >= 0 && fr.lead == 12 + 4 * static_cast<std::int64_t>(m), msg::msg_count);

  header_info_ptr h;
  header_info_types::header_info_init(h);
  h->issparse = storage == "SPSE";
  const std::string ft(1, ftype), tt(1, ttype);
  if (ftype == 'c') {
    // The string length is split off the sizes: 12, 50 means 50 strings of 12 characters.
    const std::vector<std::int32_t> d(ints.begin() + 1, ints.end());
    header_info_types::set_header_info(h, ft, role, tt, d, ints[0]);
  } else {
    header_info_types::set_header_info(h, ft, role, tt, ints);
  }
  h->pos = ipos;
  h->onfile_dtype = "03";
  for (std::int32_t k = 0; k < m; ++k) h->friends_list.push_back(str(text_of(fr, 12 + 4 * static_cast<std::size_t>(k), 4)));
  // parse_header_v3 leaves the data of "DATA" unread, so its place has to be kept for a later
  // read.
  h->data_pos = s.position();
  hindex->hinfo_dict->set(str(trim_right(subhead)), h);
}

// Makes an array for the sub-header's elements, attaches it to the index entry and fills it from
// the file. An unknown name is ignored.
void store_data_from_file(std::int32_t unitnr, header_index_ptr& hindex, std::string_view subhead) {
  header_info_ptr h = hindex->hinfo_dict->get(str(trim_right(subhead)));
  if (!h) return;
  har_io::ByteStream& s = *har_files::unit_stream(unitnr);
  std::int64_t count = 1;
  const std::vector<std::int32_t> dims = h->onfile_dim.value_or(std::vector<std::int32_t>{});
  // Saturates at the cap before the product could overflow 8 bytes.
  constexpr std::int64_t cap = std::int64_t{1} << 40;
  // The division tests for the limit before multiplying. With sizes 2^20, 2^20 and 2 the count
  // reaches 2^40 and stays there. A zero size gives 0 and is kept away from the division; no sizes
  // at all give 1.
  for (std::int32_t d : dims) count = d != 0 && count > cap / d ? cap : std::min<std::int64_t>(count * d, cap);
  // A sub-header read at once holds at most as many elements as its file could describe (a
  // damaged count must not make an array of any size).
  const std::int64_t room = 8 * (s.position() - 1 + s.remaining()) + 1024;
  require("store_data_from_file", 1, count <= std::min<std::int64_t>(room, INT32_MAX), msg::msg_count);
  data_container_types::data_args a;
  a.should_release = true;
  a.data_dim = dims;
  // Gives the entry a one-based view of the vector's elements and hands over shared ownership with
  // it. The view alone does not keep the memory, so storage must be set before the arguments are
  // passed on. The member pointer selects the view of the matching type.
  auto attach = [&](auto owned, auto member) {
    a.*member = FArrayView<typename decltype(owned)::element_type::value_type, 1>(owned->data(), {FBounds{1, count}});
    a.storage = owned;
    header_info_types::set_header_data(h, false, a);
  };
  switch (h->data_type) {
    case 'c':
      attach(std::make_shared<std::vector<str>>(static_cast<std::size_t>(count)), &data_container_types::data_args::strdat);
      h->in_data.c_len = h->onfile_clen;
      break;
    case 'd': attach(std::make_shared<std::vector<double>>(static_cast<std::size_t>(count)), &data_container_types::data_args::ddat); break;
    case 'i': attach(std::make_shared<std::vector<std::int32_t>>(static_cast<std::size_t>(count)), &data_container_types::data_args::idat); break;
    case 'q': attach(std::make_shared<std::vector<std::int64_t>>(static_cast<std::size_t>(count)), &data_container_types::data_args::qdat); break;
    case 'r': attach(std::make_shared<std::vector<float>>(static_cast<std::size_t>(count)), &data_container_types::data_args::rdat); break;
    case 'l': {
      // Logical values live in a buffer of bool of their own (std::vector<bool> has no data()).
      auto owned = std::shared_ptr<bool[]>(new bool[static_cast<std::size_t>(std::max<std::int64_t>(count, 1))]());
      a.ldat = FArrayView<bool, 1>(owned.get(), {FBounds{1, count}});
      a.storage = owned;
      header_info_types::set_header_data(h, false, a);
      break;
    }
    default: break;
  }
  // A position of 0 means none was recorded, and reading goes on from where the stream stands.
  if (h->data_pos > 0) s.seek(h->data_pos);
  // The two versions frame their data differently, so headerversion must be set in the index
  // before this call.
  if (hindex->headerversion == 3)
    har_data_read::read_data_v3(unitnr, *h);
  else
    har_data_read::read_data_v1(unitnr, *h, hindex->max_rec_len);
  // The name record has room for 4 characters; the "HNAM" sub-header replaces that name in the
  // index with its own first string.
  if (trim_right(subhead) == "HNAM" && h->in_data.thisdata == 's' && count >= 1)
    hindex->header_name = str(trim_right(h->in_data.str_dat(1).view()));
}

}  // namespace create_header_methods

namespace read_header_methods {

// Goes through the sub-headers up to the "END " key. The caller must have set headerversion to 3,
// because store_data_from_file chooses its reader by it.
void parse_header_v3(std::int32_t unitnr, header_index_ptr& hindex) {
  constexpr std::string_view caller = "parse_header_v3";
  har_io::ByteStream& s = *har_files::unit_stream(unitnr);
  har_io::RecordIn key;
  while (true) {
    // Taken before the key record is read, so that the entry's pos points to the start of the
    // sub-header.
    const std::int64_t k = s.position();
    read_rec(s, key, caller, 1, 4, 8);
    require(caller, 2, key.lead == 8, msg::msg_count);
    const std::string name = text_of(key, 4, 4);
    if (trim_right(name).empty()) fail(caller, "Problem blanks when subhead expected", termination::user_err_id);
    // The name is compared with its trailing blank, as the 4 characters stand on the file. The
    // stream is left after this record.
    if (name == "END ") return;
    create_header_methods::replicate_header_from_file(unitnr, hindex, name, k);
    // The main data is passed over and read on demand through data_pos. The other sub-headers are
    // loaded at once, since compiling the meta data needs their strings and integers; that reading
    // also brings the stream to the next key record.
    if (trim_right(name) == "DATA") {
      // A sub-header of file type "v" has no data block.
      if (hindex->hinfo_dict->get(str("DATA"))->data_type != 'v') skip_data_block_v3(s, *hindex);
    } else
      create_header_methods::store_data_from_file(unitnr, hindex, name);
  }
}

void parse_next_header(std::int32_t unitnr, header_index_ptr& hindex, bool& at_end) {
  // A placeholder name for messages until the header's own name has been read.
  read_write_error_handler::set_error_info(unitnr, "To be identified");
  if (!hindex) fail("parse_next_header", "Problem hinfo not associated", termination::prog_err_id);
  if (!har_files::stream_unit(unitnr)) fail("parse_next_header", "Problem access /= STREAM", termination::prog_err_id);
  har_io::ByteStream& s = *har_files::unit_stream(unitnr);
  // The start of the name record becomes the header's pos, from which transfer_header copies.
  const std::int64_t p = s.position();

  // Name record: [4][name ch4][4].
  std::int32_t len = 0, trail = 0;
  const int ios = read_i4(s, len);
  check_read("parse_next_header", 1, ios, len, len, "");
  // A header starts with a 4-byte record, so another length here means the file is of another kind
  // or damaged. This is tested before the name is read.
  if (len != 4)
    fail("parse_next_header", "Not a header array file or corrupted file " +
                                  std::string(trim_right(har_files::unit_file_name(unitnr))),
         termination::user_err_id);
  char name[4];
  std::byte raw[4];
  check_read("parse_next_header", 2, s.read(raw), len, len, "");
  std::memcpy(name, raw, 4);
  const std::string_view hname(name, 4);
  // From here on messages carry the header's name, including those about the closing length.
  read_write_error_handler::set_error_info(unitnr, hname);
  const int tios = read_i4(s, trail);
  check_read("parse_next_header", 3, tios, len, trail, "");
  hindex->pos = p;
  hindex->header_name = str(trim_right(hname));

  // Second record: [4 blanks][type ch2][storage ch4][long name ch70][ndim][ndim dims].
  har_io::RecordIn second;
  read_rec(s, second, "parse_main_header", 4, 4, 84);
  const std::int32_t ndim = i4_of(second, 80);
  // The fixed part is 4 + 2 + 4 + 70 + 4 = 84 bytes; with 7 dimensions the record is 112 bytes
  // long.
  require("parse_main_header", 5, ndim >= 0 && second.lead == 84 + 4 * static_cast<std::int64_t>(ndim), msg::msg_count);
  const std::string type = text_of(second, 4, 2), storage = text_of(second, 6, 4), lname = text_of(second, 10, 70);
  std::vector<std::int32_t> dims(static_cast<std::size_t>(ndim));
  for (std::int32_t d = 0; d < ndim; ++d) dims[static_cast<std::size_t>(d)] = i4_of(second, 84 + 4 * static_cast<std::size_t>(d));

  if (type == "03" || type == "DE" || type == "DL") {
    fail("parse_main_header", "Found previous attempted version " + type, termination::user_err_id);
  } else if (type == "V3" || type == "V4") {
    // Set before the parse, which loads sub-headers through the reader of this version.
    hindex->headerversion = 3;
    parse_header_v3(unitnr, hindex);
  } else if (type == "1C" || type == "2I" || type == "2R" || type == "RE" || type == "RL") {
    hindex->headerversion = 1;
    // parse_v1 and the set-and-element step use these sizes as counts, so negative ones are
    // refused first.
    for (std::int32_t d : dims) require("check_consistentcy_v1", 6, d >= 0, msg::msg_dims);
    parse_v1(s, hindex, type, storage, lname, dims);
  } else if (type[0] == 'V' && std::isdigit(static_cast<unsigned char>(type[1]))) {
    // "V3" and "V4" were taken above, so this branch is for the other digits; "V5" is reported as
    // version 5.
    kq_output::kq_to_out('t', 0, "A more recent version of this program is required to read files containing version ",
                         type.substr(1, 1), " Headers.");
    fail("parse_main_header", "This program is too old to deal with files header Type " + type, termination::user_err_id);
  } else {
    // The type comes from a damaged file: bytes that are no text are shown by their codes.
    fail("parse_main_header", "Unknown Header Type " + file_counts::shown(type), termination::user_err_id);
  }
  // For version 1 this passes over the data records, which parse_v1 left unread. For version 3 the
  // stream is already after the "END " record, and the next name record or the end of the file is
  // found at once.
  skip_to_next_header(s, *hindex, at_end);
}

void create_har_file_index(std::int32_t unit) {
  // An index kept from an earlier pass saves the parse altogether.
  if (har_files::take_kept_index(unit)) return;
  har_files::ensure_har_file_index(unit);
  har_io::ByteStream& s = *har_files::unit_stream(unit);
  const std::int64_t p = s.position();
  const std::int64_t size = p - 1 + s.remaining();
  // An empty file has p = 1 and size 0, so no header is parsed and the index stays empty.
  bool at_end = p >= size;
  bool duplicates = false;
  set_status_reported = false;
  try {
    while (!at_end) {
      header_index_ptr h;
      header_index_types::header_index_init(h);
      parse_next_header(unit, h, at_end);
      // The test uses header_name after the parse, since a "HNAM" sub-header may have changed it.
      if (har_files::file_has_header(unit, h->header_name.view())) {
        har_files::note_duplicate_header(unit, h->header_name);  // the first stays in the index
        duplicates = true;
      } else {
        har_files::add_header_to_har_file(unit, h);
      }
    }
  } catch (const block_abandoned&) {
    // Headers entered before the failure stay in the index. It is not offered for keeping, and the
    // duplicate report is left out.
    return;
  }
  // An index with duplicates is not kept either, so the warning comes again when the file is next
  // indexed.
  if (duplicates)
    warn_duplicate_headers(unit);
  else if (!set_status_reported)
    har_files::may_keep_index(unit, p);
}

void transfer_header(std::string_view header, std::int32_t inunit, std::int32_t outunit) {
  constexpr std::string_view caller = "transfer_header";
  try {
    // Both files are checked before a byte is written.
    if (!har_files::file_has_header(inunit, header))
      fail(caller, "Header Not on Infile upon transfer", termination::user_err_id);
    if (har_files::file_has_header(outunit, header))
      fail(caller, "Header already on Outfile upon transfer", termination::user_err_id);
    header_index_ptr h;
    har_files::get_header_index(inunit, header, h, false);
    har_io::ByteStream& in = *har_files::unit_stream(inunit);
    har_io::ByteStream& out = *har_files::unit_stream(outunit);
    out.seek(1);
    // From position 1 remaining() is the full size, so p is the place just after the last byte:
    // 101 for a file of 100 bytes.
    const std::int64_t p = out.remaining() + 1;
    read_write_error_handler::set_error_info(inunit, header);
    // Records are copied whole, lengths and contents; the record buffer grows with the records.
    har_io::RecordIn rec;
    std::vector<std::byte> framed;
    auto copy = [&] {
      // Clearing keeps the capacity, so the buffer is not allocated anew for each record.
      framed.clear();
      har_io::put_le<std::int32_t>(framed, rec.lead);
      framed.insert(framed.end(), rec.content.begin(), rec.content.end());
      har_io::put_le<std::int32_t>(framed, rec.trail);
      read_write_error_handler::check_write(caller, 3, out.write(framed));
    };
    in.seek(h->pos);
    har_io::read_record(in, rec);
    // The position comes from the index, so anything but a name record here is an internal error.
    if (rec.ios != 0 || rec.lead != 4) fail(caller, "Not at Header ???", termination::prog_err_id);
    check_read(caller, 1, rec.ios, rec.lead, rec.trail, "");
    out.seek(p);
    copy();
    // Fewer than 4 bytes cannot hold another length; for the last header of the file this is how
    // the copy ends.
    while (in.remaining() >= 4) {
      har_io::read_record(in, rec);
      require(caller, 2, rec.ios != 0 || rec.lead >= 0, msg::msg_bad_length);
      check_read(caller, 2, rec.ios, rec.lead, rec.trail, "");
      // This uses the same length rule as skip_to_next_header, so the copy stops where the parser
      // sees the next header. The record is left uncopied.
      if (rec.lead == 4) break;  // the next header's name record
      copy();
    }
    // The copy is parsed again from its own start because the input's entry holds positions in the
    // input file. The new entry has pos and data_pos for outunit.
    out.seek(p);
    header_index_ptr copied;
    header_index_types::header_index_init(copied);
    bool at_end = false;
    parse_next_header(outunit, copied, at_end);
    // Entered after the parse has succeeded; a failure earlier in the transfer leaves the output's
    // index without this header.
    har_files::add_header_to_har_file(outunit, copied);
  } catch (const block_abandoned&) {
  }
}

}  // namespace read_header_methods

namespace {

// The report of headers whose names are equal apart from letter case, in the words of the
// duplicate check made when a new file is closed, and one warning counted.
void warn_duplicate_headers(std::int32_t unitnr) {
  const std::vector<str> names = har_files::headers_on_file(unitnr);
  using kq_output::kq_to_out;
  bool first_found = false;
  const std::size_t n = names.size();
  // Written as i + 1 < n because n - 1 would wrap around for an empty list.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    bool seen = false;
    // A name already handled at an earlier place is skipped. For A, B, A, A the first A reports
    // places 1, 3 and 4, and the A at place 3 starts no second group.
    for (std::size_t j = 0; j < i && !seen; ++j) seen = names[j] == names[i];
    if (seen) continue;
    bool block = false;
    for (std::size_t j = i + 1; j < n; ++j) {
      if (!(names[j] == names[i])) continue;
      // The introduction is written and the warning counted once for the file, however many names
      // are repeated.
      if (!first_found) {
        kq_to_out('t', 0, "\\\\n %%WARNING.   This Header Array file contains two or more\\\\n  different arrays with headers which are identical (apart");
        kq_to_out('t', 0, "   from possible differences between upper and lower case\\\\n    letters).");
        kq_to_out('t', 0, "\\\\n NOTE that a Header Array file should not contain two such\\\\n  headers because results of reading data from such a file");
        kq_to_out('t', 0, "   are unpredictable.\\\\n\\\\n Details of such duplicate headers are displayed below.");
        termination::kqwrn("in", 1);
        first_found = true;
      }
      // The group's heading and its first member wait until a second one is found, so names that
      // occur once print nothing.
      if (!block) {
        kq_to_out('t', 0, "\\\\n\\\\n **** Below are details of two (or more) identical headers. ***");
        kq_to_out('t', 0, "\\\\n   POSITION ON FILE        HEADER\\\\n");
        kq_to_out('t', 0, "       ", m_str::str_from_int(static_cast<std::int32_t>(i + 1)), std::string(18, ' '), names[i]);
        block = true;
      }
      kq_to_out('t', 0, "       ", m_str::str_from_int(static_cast<std::int32_t>(j + 1)), std::string(18, ' '), names[j]);
    }
  }
  // Without a repeated name the closing lines are left out too.
  if (!first_found) return;
  kq_to_out('t', 0, "**** END OF WARNING about duplicate headers.  ********\\\\n");
  kq_to_out('t', 0, "(Headers above are on file '", trim_right(har_files::unit_file_name(unitnr)), "'.)");
}

}  // namespace
