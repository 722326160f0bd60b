// Module har_files: the file index and its lookups; attaching arrays and reading a header's values.
#include "har/har_files.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include "base/fio/fio.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "har/data_blocks_char.hpp"
#include "har/data_blocks_numeric.hpp"
#include "har/data_blocks_v1_real.hpp"
#include "har/har_unit_stream.hpp"
#include "har/index_description.hpp"
#include "har/putheaders_v1.hpp"
#include "har/read_write_error_handler.hpp"

namespace har_files {

namespace {

using m_dict_str_header_index::dict_str_header_index;
using m_dict_str_header_index::dict_str_header_index_ptr;
using m_str::str;
using termination::error_stop;
using termination::prog_err_id;
using termination::user_err_id;

// A file as it was when it was indexed, and what its parse left behind besides the index.
struct file_image {
  std::string file_name;
  fio::FileStamp stamp;          // the file when it was indexed
  bool recent = false;           // changed too shortly before for its times to tell a later change
  std::vector<std::byte> bytes;  // the whole file, when recent
  std::int64_t start = 0;        // where the parse began
  std::int64_t end_pos = 0;      // where it left the unit
  std::string description;       // of the index the parse made
  str error_file, error_header;  // the read reports' file and header texts it left
};

struct unit_state {
  std::shared_ptr<har_io::ByteStream> stream;
  bool attached = false;        // a test's stream, kept over a new index
  std::string file_name;        // of an attached stream
  std::vector<str> names;       // headers in file order, repeated names included
  std::shared_ptr<const file_image> image;  // set while the index may be kept at the close
};
std::map<std::int32_t, unit_state>& units() {
  static std::map<std::int32_t, unit_state> u;
  return u;
}

str unit_key(std::int32_t unitnr) { return m_str::str_from_int(unitnr); }
// The key of the unit asked for last: most lookups in a row are of one unit.
const str& last_unit_key(std::int32_t unitnr) {
  thread_local std::int32_t last = 0;
  thread_local str key;
  if (unitnr != last || !key.is_set()) {
    key = unit_key(unitnr);
    last = unitnr;
  }
  return key;
}

dict_str_header_index_ptr unit_dict(std::int32_t unitnr) {
  return index ? index->get(last_unit_key(unitnr)) : nullptr;
}

// Indexes of closed files, for the next opening of the same file. Only the index a parse made, left
// exactly as it was made and held by no one else, is kept; it is given back only to the same file
// (device and inode) of the same size and the same times of its last data and status changes, so
// that a file written or replaced since (by this run or another program) is indexed afresh. A file
// changed within the last seconds before it was indexed might change again without its times showing
// it (they step coarsely on some systems): its bytes are kept and compared instead. The data read
// unit switches between files many times in a run.
struct kept_index {
  std::shared_ptr<const file_image> image;
  dict_str_header_index_ptr dict;
  std::vector<str> names;
};
constexpr std::size_t kept_files = 16;
constexpr std::size_t kept_bytes = std::size_t{64} << 20;  // the recent files' bytes kept at most
constexpr std::int64_t default_recent_ns = std::int64_t{3} * 1000000000;
std::int64_t recent_ns = default_recent_ns;
std::deque<kept_index>& kept() {
  static std::deque<kept_index> k;
  return k;
}
// The files whose index has been dropped at a close: only a file opened again is worth keeping.
std::set<std::string>& closed_files() {
  static std::set<std::string> c;
  return c;
}

// The unit's whole file into out (position 1 on); false when it cannot be read.
bool read_whole_file(har_io::ByteStream& s, std::vector<std::byte>& out) {
  const std::int64_t size = s.position() - 1 + s.remaining();
  if (size < 0 || static_cast<std::size_t>(size) > kept_bytes) return false;
  out.resize(static_cast<std::size_t>(size));
  return s.seek(1) == 0 && s.read(out) == 0;
}

void keep(kept_index k) {
  std::deque<kept_index>& all = kept();
  all.push_back(std::move(k));
  std::size_t bytes = 0;
  for (const kept_index& e : all) bytes += e.image->bytes.size();
  while (all.size() > kept_files || bytes > kept_bytes) {
    bytes -= all.front().image->bytes.size();
    all.pop_front();
  }
}

// A large index of a closed unit goes back to the heap on a thread of its own: a written file's
// index (every header with its sub-headers, sets and elements) takes tens of milliseconds to free,
// and nothing of it is reached again once the unit has dropped it. The records are plain data (their
// counts are the shared pointers' own, which threads may drop together), so freeing them beside
// the run changes nothing it does. A small index, or one when no thread can be started, is freed
// at once. The releaser lives until the process ends and is never joined: what is still queued or
// being freed then goes back to the system with the process, instead of keeping the run's end
// waiting for it.
class Releaser {
 public:
  static constexpr std::int32_t least_headers = 64;  // a smaller index is freed at once

  Releaser() = default;
  Releaser(const Releaser&) = delete;
  Releaser& operator=(const Releaser&) = delete;

  // Takes the last holder of the index and its header names.
  void release(dict_str_header_index_ptr dict, std::vector<str> names) {
    if (!dict || dict.use_count() != 1 || dict->size() < least_headers || !started()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back({std::move(dict), std::move(names)});
    }
    wake_.notify_one();
  }
  // Returns when everything handed over has been freed.
  void settle() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return queue_.empty() && !busy_; });
  }

 private:
  struct item {
    dict_str_header_index_ptr dict;
    std::vector<str> names;
  };
  bool started() {
    if (worker_.joinable()) return true;
    try {
      worker_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
      return false;
    }
    return true;
  }
  [[noreturn]] void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return !queue_.empty(); });
      std::vector<item> batch;
      batch.swap(queue_);
      busy_ = true;
      lock.unlock();
      batch.clear();
      lock.lock();
      busy_ = false;
      if (queue_.empty()) done_.notify_all();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<item> queue_;
  bool busy_ = false;
  std::thread worker_;
};
Releaser& releaser() {
  static Releaser* const r = new Releaser;  // never destroyed: see above
  return *r;
}

}  // namespace

bool take_kept_index(std::int32_t unitnr) {
  std::deque<kept_index>& all = kept();
  if (all.empty()) return false;
  unit_state& u = units()[unitnr];
  if (u.attached) return false;
  const std::string name = fio::unit_name(unitnr);
  auto it = std::find_if(all.begin(), all.end(), [&](const kept_index& k) { return k.image->file_name == name; });
  if (it == all.end()) return false;
  auto stream = std::make_shared<har_io::UnitStream>(unitnr);
  const std::int64_t start = stream->position();
  const file_image& was = *it->image;
  fio::FileStamp stamp;
  bool same = was.start == start && fio::file_stamp(unitnr, stamp) && stamp == was.stamp;
  if (same && was.recent) {
    static std::vector<std::byte> now;
    same = read_whole_file(*stream, now) && now.size() == was.bytes.size() &&
           std::memcmp(now.data(), was.bytes.data(), now.size()) == 0;
  }
  if (!same) {
    all.erase(it);
    stream->seek(start);
    return false;
  }
  kept_index k = std::move(*it);
  all.erase(it);
  if (!index) index = std::make_shared<m_dict_str_dict_str_header_index::dict_str_dict_str_header_index>(std::nullopt, std::nullopt);
  const str key = unit_key(unitnr);
  if (index->haskey(key)) index->del(key);
  index->set(key, k.dict);
  u.names = std::move(k.names);
  u.stream = stream;
  u.image = k.image;
  stream->seek(k.image->end_pos);
  read_write_error_handler::filename = k.image->error_file;
  read_write_error_handler::headname = k.image->error_header;
  return true;
}

void may_keep_index(std::int32_t unitnr, std::int64_t start) {
  unit_state& u = units()[unitnr];
  dict_str_header_index_ptr d = unit_dict(unitnr);
  if (u.attached || !u.stream || !d || d->size() == 0) return;
  std::string name = fio::unit_name(unitnr);
  if (!closed_files().contains(name)) return;
  auto image = std::make_shared<file_image>();
  image->file_name = std::move(name);
  image->start = start;
  image->end_pos = u.stream->position();
  image->error_file = read_write_error_handler::filename;
  image->error_header = read_write_error_handler::headname;
  if (!fio::file_stamp(unitnr, image->stamp)) return;
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const std::int64_t since = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec - recent_ns;
  image->recent = image->stamp.modified_ns >= since || image->stamp.changed_ns >= since;
  if (image->recent) {
    const bool read = read_whole_file(*u.stream, image->bytes);
    u.stream->seek(image->end_pos);
    if (!read) return;
  }
  image->description.resize(har_index_description::describe(*d, u.names, image->description));
  u.image = std::move(image);
}

void ensure_har_file_index(std::int32_t unitnr) {
  if (!index) index = std::make_shared<m_dict_str_dict_str_header_index::dict_str_dict_str_header_index>(std::nullopt, std::nullopt);
  const str key = unit_key(unitnr);
  if (index->haskey(key)) index->del(key);
  index->set(key, std::make_shared<dict_str_header_index>(20, "HINDEX", true));
  unit_state& u = units()[unitnr];
  u.names.clear();
  u.image.reset();
  if (!u.attached) u.stream = std::make_shared<har_io::UnitStream>(unitnr);
}

void add_header_to_har_file(std::int32_t unitnr, const header_index_types::header_index_ptr& hindex) {
  if (!hindex) {
    error_stop("add_header_to_HAR_file", "Problem hindex not associated", prog_err_id);
    return;
  }
  dict_str_header_index_ptr d = unit_dict(unitnr);
  if (!d) {
    error_stop("add_header_to_HAR_file", "Unit not in Index", prog_err_id);
    return;
  }
  if (!d->haskey(hindex->header_name)) units()[unitnr].names.push_back(hindex->header_name);
  d->set(hindex->header_name, hindex);
}

void remove_har_file_index(std::int32_t unit) {
  kept_index k;
  if (auto it = units().find(unit); it != units().end()) {
    k.image = std::move(it->second.image);
    k.names = std::move(it->second.names);
    if (!it->second.attached) closed_files().insert(fio::unit_name(unit));
    units().erase(it);
  }
  if (!index) return;
  const str key = unit_key(unit);
  k.dict = index->get(key);
  if (index->haskey(key)) index->del(key);
  if (index->size() == 0) index.reset();
  if (!k.dict || k.dict.use_count() != 1) return;
  // Kept only when the index is still exactly the one the parse made: a read that left an array
  // attached, a header added, a record someone still holds all show in the description.
  if (k.image) {
    static std::string now;
    const std::string& was = k.image->description;
    const std::size_t n = har_index_description::describe(*k.dict, k.names, now);
    if (n == was.size() && std::memcmp(now.data(), was.data(), n) == 0) return keep(std::move(k));
  }
  releaser().release(std::move(k.dict), std::move(k.names));
}

void settle_released_indexes() { releaser().settle(); }

void get_header_index(std::int32_t unitnr, std::string_view header, header_index_types::header_index_ptr& hindex,
                      bool should_generate) {
  hindex.reset();
  dict_str_header_index_ptr d = unit_dict(unitnr);
  if (!d) {
    error_stop("get_header_index", "Unit not in Index", prog_err_id);
    return;
  }
  const str key(trim_right(header));
  if ((hindex = d->get(key))) return;
  if (!should_generate) {
    error_stop("get_header_index", "Header " + std::string(key.view()) + " not on file", user_err_id);
    return;
  }
  header_index_types::header_index_init(hindex);
  if (key.view().size() <= 4) {
    hindex->header_name = key;
  } else {
    // "X" and the three bytes 128 + (n / 10000) mod 100, 128 + (n / 100) mod 100, 128 + n mod 100.
    const std::int32_t n = d->size();
    std::string g = "X";
    for (std::int32_t part : {(n / 10000) % 100, (n / 100) % 100, n % 100}) g.push_back(static_cast<char>(128 + part));
    hindex->header_name = str(g);
  }
  d->set(key, hindex);
  units()[unitnr].names.push_back(key);
}

void get_subheader_info(std::int32_t unitnr, const str& header, const std::optional<str>& subheader,
                        header_info_types::header_info_ptr& hinfo) {
  hinfo.reset();
  header_index_types::header_index_ptr h;
  get_header_index(unitnr, header.view(), h, false);
  if (!h) return;
  const str sub = subheader ? str(trim_right(subheader->view())) : str("DATA");
  if (!(hinfo = h->hinfo_dict->get(sub))) error_stop("compile_meta", "Subheader does not exist", prog_err_id);
}

bool indexed(std::int32_t unitnr) { return unit_dict(unitnr) != nullptr; }

bool file_has_header(std::int32_t unitnr, std::string_view header, std::optional<std::string_view> subheader,
                     std::int64_t* headerpos) {
  dict_str_header_index_ptr d = unit_dict(unitnr);
  if (!d) {
    error_stop("file_has_header", "File not in index", prog_err_id);
    return false;
  }
  if (headerpos) *headerpos = 0;
  header_index_types::header_index_ptr h = d->get(str(trim_right(header)));
  if (!h) return false;
  if (!subheader) {
    if (headerpos) *headerpos = h->pos;
    return true;
  }
  header_info_types::header_info_ptr hi = h->hinfo_dict->get(str(trim_right(*subheader)));
  if (!hi) return false;
  if (headerpos) *headerpos = hi->pos;
  return true;
}

std::vector<str> headers_on_file(std::int32_t unitnr) {
  if (!unit_dict(unitnr)) {
    error_stop("get_headers_on_file", "File not in index", prog_err_id);
    return {};
  }
  return units()[unitnr].names;
}

void get_headers_on_file(std::int32_t unitnr, FArray<str, 1>& headers) {
  const std::vector<str> names = headers_on_file(unitnr);
  headers.allocate(static_cast<std::int64_t>(names.size()));
  for (std::size_t k = 0; k < names.size(); ++k) headers(static_cast<std::int64_t>(k) + 1) = names[k];
}

void note_duplicate_header(std::int32_t unitnr, const str& name) { units()[unitnr].names.push_back(name); }

std::shared_ptr<har_io::ByteStream> unit_stream(std::int32_t unitnr) {
  unit_state& u = units()[unitnr];
  if (!u.stream) u.stream = std::make_shared<har_io::UnitStream>(unitnr);
  return u.stream;
}

void attach_stream(std::int32_t unitnr, std::shared_ptr<har_io::ByteStream> stream, std::string_view file_name) {
  unit_state& u = units()[unitnr];
  u.stream = std::move(stream);
  u.attached = true;
  u.file_name = std::string(file_name);
}

std::string unit_file_name(std::int32_t unitnr) {
  auto it = units().find(unitnr);
  if (it != units().end() && it->second.attached) return it->second.file_name;
  return fio::unit_name(unitnr);
}

bool stream_unit(std::int32_t unitnr) {
  auto it = units().find(unitnr);
  return (it != units().end() && it->second.attached) || fio::stream_unit(unitnr);
}

std::string unit_access(std::int32_t unitnr) {
  auto it = units().find(unitnr);
  if (it != units().end() && it->second.attached) return "STREAM";
  return fio::inquire_unit(unitnr).access;
}

header_info_types::header_info_ptr subheader_on_file(std::int32_t unitnr, std::string_view header,
                                                    std::optional<std::string_view> subheader,
                                                    header_index_types::header_index_ptr& hindex, std::string_view routine) {
  get_header_index(unitnr, header, hindex, false);
  if (!hindex) return nullptr;
  header_info_types::header_info_ptr hi = hindex->hinfo_dict->get(str(trim_right(subheader.value_or("DATA"))));
  if (!hi) error_stop(routine, "Subheader does not exist", prog_err_id);
  return hi;
}

void reset_for_tests() {
  settle_released_indexes();
  index.reset();
  units().clear();
  kept().clear();
  closed_files().clear();
  recent_ns = default_recent_ns;
}

void set_recent_window_for_tests(std::int64_t ns) { recent_ns = ns; }

}  // namespace har_files

namespace create_header_methods {

void register_header_data_obj(std::int32_t unitnr, std::string_view header, std::optional<std::string_view> subheader,
                              const data_container_types::data_args& data) {
  header_index_types::header_index_ptr h;
  header_info_types::header_info_ptr hi = har_files::subheader_on_file(unitnr, header, subheader, h, "register_header_data_obj");
  if (!hi) return;
  data_container_types::data_args a = data;
  a.should_release = false;  // the caller keeps the array
  header_info_types::set_header_data(hi, false, a);
}

}  // namespace create_header_methods

namespace read_header_methods {

void read_header_data(std::int32_t unitnr, std::string_view header, std::optional<std::string_view> subheader) {
  read_write_error_handler::set_error_text(har_files::unit_file_name(unitnr), header);
  header_index_types::header_index_ptr h;
  header_info_types::header_info_ptr hi = har_files::subheader_on_file(unitnr, header, subheader, h, "read_header_data");
  if (!hi) return;
  if (hi->data_pos < 0) {
    termination::error_stop("read_header_data", "POS <0", termination::prog_err_id);
    return;
  }
  har_files::unit_stream(unitnr)->seek(hi->data_pos);
  if (h->headerversion == 3)
    har_data_read::read_data_v3(unitnr, *hi);
  else
    har_data_read::read_data_v1(unitnr, *hi, h->max_rec_len);
}

}  // namespace read_header_methods

namespace har_data_read {

namespace {

// The name of a type letter, for the incompatible-types report.
std::string_view ichar_to_data_str(char t) {
  switch (t) {
    case 'c': return "Character";
    case 'd': return "8byte Real";
    case 'i': return "4byte Integer";
    case 'l': return "Logical";
    case 'q': return "8byte Integer";
    case 'r': return "4byte Real";
    case 's': return "String";
    default:
      termination::error_stop("ichar_to_data_str", "Unknwon data type" + std::string(1, t), termination::user_err_id);
      return "";
  }
}

void incompatible(std::string_view routine, char file_type, char memory_type) {
  std::string mem(ichar_to_data_str(memory_type));
  mem.resize(16, ' ');
  kq_output::kq_to_out('t', 0, "   Can not read ", trim_right(ichar_to_data_str(file_type)), " into array of type ", mem,
                       "\\\\n");
  termination::error_stop(routine, "incompatible data types on file and demanded by user", termination::user_err_id);
}

}  // namespace

void read_data_v1(std::int32_t unitnr, header_info_types::header_info& h, std::int64_t& max_rec_len) {
  har_io::ByteStream& s = *har_files::unit_stream(unitnr);
  data_container_types::data_container& d = h.in_data;
  const std::string_view v1 = h.onfile_dtype.view();
  const char m = d.thisdata;
  if (v1 == "1C") {
    if (m == 'c') return putheaders_v1::read_header_1c(s, d.c_dat, *d.index, max_rec_len);
    if (m == 's') return putheaders_v1::read_header_1c_s(s, d.str_dat, *d.index, h.onfile_clen, max_rec_len);
    return incompatible("read_data_v1", 'c', m);
  }
  if (v1 == "2I") {
    if (m == 'i') return putheaders_v1::read_header_2i(s, d.i_dat, *d.index, max_rec_len);
    return incompatible("read_data_v1", 'i', m);
  }
  if (v1 == "2R") {
    if (m == 'r') return putheaders_v1::read_header_2r(s, d.r_dat, *d.index, max_rec_len);
    if (m == 'd') return putheaders_v1::read_header_2r_d(s, d.d_dat, *d.index, max_rec_len);
    return incompatible("read_data_v1", 'r', m);
  }
  if (v1 == "RE" || v1 == "RL") {
    if (m == 'i') return har_data_write_r_i::read_header_r_i_v1(s, d.i_dat, *d.index, h.issparse);
    if (m == 'r') return har_data_write_r_r::read_header_r_r_v1(s, d.r_dat, *d.index, h.issparse);
    if (m == 'd') return har_data_write_r_d::read_header_r_d_v1(s, d.d_dat, *d.index, h.issparse);
    return incompatible("read_data_v1", 'r', m);
  }
  termination::error_stop("print_appropriate_error", "Unknwon data type" + std::string(v1), termination::user_err_id);
}

void read_data_v3(std::int32_t unitnr, header_info_types::header_info& h) {
  const char f = h.data_type;
  if (f == 'v') return;
  har_io::ByteStream& s = *har_files::unit_stream(unitnr);
  data_container_types::data_container& d = h.in_data;
  const char m = d.thisdata;
  const bool sp = h.issparse;
  switch (f) {
    case 'c':
      if (m == 'c') return har_data_write_c_c::read_header_c_c(s, d.c_dat, *d.index, sp, h.onfile_clen);
      if (m == 's') return har_data_write_s_c::read_header_c_s(s, d.str_dat, *d.index, sp, h.onfile_clen);
      break;
    case 'd':
      if (m == 'i') return har_data_write_d_i::read_header_d_i(s, d.i_dat, *d.index, sp);
      if (m == 'r') return har_data_write_d_r::read_header_d_r(s, d.r_dat, *d.index, sp);
      if (m == 'd') return har_data_write_d_d::read_header_d_d(s, d.d_dat, *d.index, sp);
      break;
    case 'i':
      if (m == 'i') return har_data_write_i_i::read_header_i_i(s, d.i_dat, *d.index, sp);
      if (m == 'r') return har_data_write_i_r::read_header_i_r(s, d.r_dat, *d.index, sp);
      if (m == 'd') return har_data_write_i_d::read_header_i_d(s, d.d_dat, *d.index, sp);
      break;
    case 'r':
      if (m == 'i') return har_data_write_r_i::read_header_r_i(s, d.i_dat, *d.index, sp);
      if (m == 'r') return har_data_write_r_r::read_header_r_r(s, d.r_dat, *d.index, sp);
      if (m == 'd') return har_data_write_r_d::read_header_r_d(s, d.d_dat, *d.index, sp);
      break;
    default:
      break;
  }
  incompatible("read_data_v3", f, m);
}

}  // namespace har_data_read
