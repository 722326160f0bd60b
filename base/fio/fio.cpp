// The unit table and the record transfers of the record I/O layer (POSIX files, buffered here).
#include "base/fio/fio.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "base/core/console.hpp"
#include "base/platform/processes.hpp"

namespace fio {

namespace {
std::mutex run_folder_mutex;
std::string run_folder_name;  // empty until a name is first taken from it
dev_t run_folder_dev = 0;
ino_t run_folder_ino = 0;
void follow_folder_move(const std::string& from, const std::string& to);
}  // namespace

// The program never changes its working folder, but the folder may be moved or renamed while the run
// works: it keeps the name it had when the run first took a name from it, so that a result is found
// again under the name it was staged by (the folder's new name would pass the staged result by and
// reach its earlier file, writing over it and removing it). Another working folder (a test's) is
// taken afresh, and so is the folder's name once another folder has taken the name it had (the folder
// removed or moved away and a new one made under its name): a name made from it would lead the run's
// results to that folder's files. What the run named from the folder before then (a result staged,
// a file open) is named from its new name too: a result opened again is the one staged, never the
// earlier file in the folder nor the other folder's file. A folder removed has no name: a name is
// then given as it is.
std::string absolute_path(std::string_view name_in) {
  const std::filesystem::path name{std::string(name_in)};
  if (name.is_absolute()) return name.string();
  std::error_code ec;
  struct stat sb {};
  if (::stat(".", &sb) == 0) {
    std::string moved_from, moved_to, path;
    {
      const std::lock_guard<std::mutex> hold(run_folder_mutex);
      struct stat there {};
      const bool same = !run_folder_name.empty() && sb.st_dev == run_folder_dev && sb.st_ino == run_folder_ino;
      const bool taken = !run_folder_name.empty() && ::stat(run_folder_name.c_str(), &there) == 0 &&
                         (there.st_dev != run_folder_dev || there.st_ino != run_folder_ino);
      if (!same || taken) {
        const std::filesystem::path now = std::filesystem::current_path(ec);
        if (ec) return name.string();
        if (same && now.string() != run_folder_name) {
          moved_from = run_folder_name;
          moved_to = now.string();
        }
        run_folder_name = now.string();
        run_folder_dev = sb.st_dev;
        run_folder_ino = sb.st_ino;
      }
      path = (std::filesystem::path(run_folder_name) / name).string();
    }
    if (!moved_from.empty()) follow_folder_move(moved_from, moved_to);
    return path;
  }
  const std::filesystem::path abs = std::filesystem::absolute(name, ec);
  return ec ? name.string() : abs.string();
}

namespace {

constexpr std::size_t read_cache_size = 65536;
constexpr std::size_t write_buffer_limit = 262144;
constexpr std::size_t short_record = 248;  // records up to this length are written in one piece

enum class Kind { file, std_in, std_out, std_err };

// The bytes last read ahead: a buffer of read_cache_size kept over the connection's life (not
// zeroed at each fill) and the count of bytes in it that hold the file.
class ReadCache {
 public:
  ReadCache() = default;
  ReadCache(ReadCache&&) noexcept = default;
  ReadCache& operator=(ReadCache&&) noexcept = default;
  ReadCache(const ReadCache& other) { *this = other; }
  ReadCache& operator=(const ReadCache& other) {
    if (this != &other) {
      if (other.len_ > 0) std::memcpy(room(), other.data(), other.len_);
      len_ = other.len_;
    }
    return *this;
  }
  std::size_t size() const { return len_; }
  const char* data() const { return buf_.get(); }
  void clear() { len_ = 0; }
  // The whole buffer, to read into; then keep(n) says how much of it holds the file.
  char* room() {
    if (!buf_) buf_ = std::make_unique_for_overwrite<char[]>(read_cache_size);
    len_ = 0;
    return buf_.get();
  }
  void keep(std::size_t n) { len_ = n; }

 private:
  std::unique_ptr<char[]> buf_;
  std::size_t len_ = 0;
};

// One connection of the table. Positions are 0-based byte offsets.
struct Connection {
  Kind kind = Kind::file;
  int fd = -1;
  std::string name;  // as given at open
  std::string path;  // absolute, for deleting
  dev_t dev = 0;
  ino_t ino = 0;
  bool device = false;     // a device or a pipe (/dev/null): a close with delete leaves it
  Access access = Access::sequential;
  Form form = Form::formatted;
  bool can_read = true;
  bool can_write = true;
  bool scratch = false;
  std::int32_t recl = 0;
  std::int64_t pos = 0;
  std::int64_t size = 0;   // logical size, buffered writes included
  bool after_eof = false;  // positioned after the end-of-file marker
  std::string wbuf;        // pending writes, contiguous from woff
  std::int64_t woff = 0;
  ReadCache rcache;        // bytes of the file from roff
  std::int64_t roff = 0;
  int write_error = 0;     // the system refused data of this unit: its later writes fail alike
  bool wrote = false;      // created, or written to, by this connection
  int staged = -1;         // entry of the staged results, -1 when none
};

// A result written under a temporary name (stage_result).
struct Staged {
  enum class State { untouched, written, removed };
  std::string final_path;  // absolute
  std::string target_path;  // the file the name leads to: the name itself unless it is a symbolic link
  std::string temp_path;   // absolute, in the folder of target_path
  State state = State::untouched;
  Role role = Role::independent;
  bool forgone = false;       // the name is also an input of the run: the result never takes it
  bool yielded = false;       // another run in progress writes the name: the result never takes it
  bool refused = false;       // the system refused its data: the earlier file stays whatever the run does
  std::string log_mark;       // a LOG (mark_log): the text near the start of a file that is a LOG too
};

// The identity of a file on disk (symbolic links followed).
struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator==(const FileId&) const = default;
};

struct Fault {
  int first = 0;
  int count = 0;
  int iostat = EIO;
  int seen = 0;
};

// The refusal of file data by the system, made up for tests (fail_writes_after).
struct DataBudget {
  std::int64_t left = -1;  // bytes still accepted; -1 when disarmed
  int error = ENOSPC;
  std::string name_end;
};

struct Table {
  std::map<int, Connection> units;
  std::int64_t subrecord_limit = default_subrecord_limit;
  Fault faults[static_cast<int>(testing::Op::delete_on_close) + 1];
  void (*after_placing)() = nullptr;  // testing::after_placing
  DataBudget budget;
  WriteFailureHandler on_write_failure = nullptr;
  std::string pending_name;  // a write failure waiting for the handler
  int pending_error = 0;
  bool pending_reading = false;  // the unit only read its file (an input whose close failed)
  std::vector<Staged> staged;
  std::vector<std::string> problem_paths;  // the file each problem of the last settling is about
  bool result_refused = false;  // the system refused data of a staged result
  bool staging = false;         // stage_result stages names
  TemporaryNote note_temporary = nullptr;
  std::vector<std::pair<std::string, FileId>> inputs;  // files the run reads, which no result may replace
  ~Table();
};

Connection console_connection(Kind k) {
  Connection c;
  c.kind = k;
  c.can_read = k == Kind::std_in;
  c.can_write = k != Kind::std_in;
  return c;
}

void preconnect(Table& t) {
  t.units[0] = console_connection(Kind::std_err);
  t.units[5] = console_connection(Kind::std_in);
  t.units[6] = console_connection(Kind::std_out);
}

Table& table() {
  static Table t = [] {
    Table x;
    preconnect(x);
    return x;
  }();
  return t;
}

// The names the table holds of files in the working folder, under its earlier name from, given its
// new name to (see absolute_path).
void follow_folder_move(const std::string& from, const std::string& to) {
  const auto follow = [&](std::string& path) {
    if (path.size() > from.size() && path.compare(0, from.size(), from) == 0 && path[from.size()] == '/')
      path = to + path.substr(from.size());
  };
  Table& t = table();
  for (Staged& st : t.staged) {
    follow(st.final_path);
    follow(st.target_path);
    follow(st.temp_path);
  }
  for (auto& [unit, c] : t.units) follow(c.path);
  for (auto& [name, id] : t.inputs) follow(name);
}

int set_msg(std::string* iomsg, int code, std::string text) {
  if (iomsg) *iomsg = std::move(text);
  return code;
}
int fail(std::string* iomsg, int code) { return set_msg(iomsg, code, message(code)); }

bool injected(testing::Op op, int& iostat) {
  Fault& f = table().faults[static_cast<int>(op)];
  if (f.first <= 0) return false;
  ++f.seen;
  if (f.seen >= f.first && f.seen < f.first + f.count) {
    iostat = f.iostat;
    return true;
  }
  return false;
}

// --- byte level, with a write-behind buffer and a read cache ---

// The system refused data of the unit: its pending data are dropped, the failure is kept for its
// later writes, and the first one waits for the handler.
int write_failure(Connection& c, int e) {
  c.wbuf.clear();
  c.rcache.clear();
  if (c.staged >= 0) table().result_refused = true;
  if (c.write_error == 0) {
    Table& t = table();
    if (t.on_write_failure && t.pending_error == 0) {
      t.pending_name = c.name;
      t.pending_error = e;
      t.pending_reading = !c.wrote;
    }
  }
  c.write_error = e;
  return e;
}

bool under_budget(const Connection& c) {
  const DataBudget& b = table().budget;
  return b.left >= 0 && c.name.size() >= b.name_end.size() &&
         c.name.compare(c.name.size() - b.name_end.size(), b.name_end.size(), b.name_end) == 0;
}

// pwrite of the whole of n bytes at off; 0 or errno.
int write_all(Connection& c, const char* src, std::size_t n, std::int64_t off) {
  std::size_t done = 0;
  while (done < n) {
    std::size_t want = n - done;
    if (under_budget(c)) {
      DataBudget& b = table().budget;
      if (b.left == 0) return b.error;
      want = std::min<std::size_t>(want, static_cast<std::size_t>(b.left));
    }
    const ssize_t k = ::pwrite(c.fd, src + done, want, off + static_cast<std::int64_t>(done));
    if (k < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (under_budget(c)) table().budget.left -= k;
    done += static_cast<std::size_t>(k);
  }
  return 0;
}

int flush(Connection& c) {
  if (c.wbuf.empty()) return 0;
  if (c.write_error) return write_failure(c, c.write_error);
  if (int e = write_all(c, c.wbuf.data(), c.wbuf.size(), c.woff)) return write_failure(c, e);
  c.wbuf.clear();
  return 0;
}

int write_at(Connection& c, std::int64_t off, const char* src, std::size_t n) {
  if (c.write_error) return c.write_error;
  c.wrote = true;
  c.rcache.clear();
  if (!c.wbuf.empty() && off != c.woff + static_cast<std::int64_t>(c.wbuf.size())) {
    if (int e = flush(c)) return e;
  }
  if (c.wbuf.empty()) c.woff = off;
  c.wbuf.append(src, n);
  c.size = std::max(c.size, off + static_cast<std::int64_t>(n));
  if (c.wbuf.size() >= write_buffer_limit) return flush(c);
  return 0;
}

// Writes the pieces one after another at off, after any pending buffered bytes; returns 0 or errno.
int write_gather_at(Connection& c, std::int64_t off, std::span<const std::span<const std::byte>> pieces) {
  if (c.write_error) return c.write_error;
  c.wrote = true;
  c.rcache.clear();
  if (!c.wbuf.empty()) {
    if (int e = flush(c)) return e;
  }
  std::int64_t at = off;
  if (under_budget(c)) {  // piece by piece, so that the budget can cut one
    for (const auto& p : pieces) {
      if (int e = write_all(c, reinterpret_cast<const char*>(p.data()), p.size(), at)) return write_failure(c, e);
      at += static_cast<std::int64_t>(p.size());
    }
    c.size = std::max(c.size, at);
    return 0;
  }
  constexpr std::size_t kMaxPieces = 1024;  // IOV_MAX on Linux
  std::vector<iovec> iov;
  for (std::size_t first = 0; first < pieces.size(); first += kMaxPieces) {
    const std::size_t n = std::min(kMaxPieces, pieces.size() - first);
    iov.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
      iov[k].iov_base = const_cast<std::byte*>(pieces[first + k].data());
      iov[k].iov_len = pieces[first + k].size();
    }
    std::size_t k = 0;
    while (k < n) {
      const ssize_t got = ::pwritev(c.fd, iov.data() + k, static_cast<int>(n - k), at);
      if (got < 0) {
        if (errno == EINTR) continue;
        return write_failure(c, errno);
      }
      at += got;
      // Past the pieces written whole, then into the one written in part.
      std::size_t left = static_cast<std::size_t>(got);
      while (k < n && left >= iov[k].iov_len) left -= iov[k++].iov_len;
      if (k < n) {
        iov[k].iov_base = static_cast<char*>(iov[k].iov_base) + left;
        iov[k].iov_len -= left;
      }
    }
  }
  c.size = std::max(c.size, at);
  return 0;
}

// Reads up to n bytes at off; returns the count read (short only at the end of the file) or -errno.
std::int64_t read_at(Connection& c, std::int64_t off, char* dst, std::size_t n) {
  if (!c.wbuf.empty()) {
    if (int e = flush(c)) return -e;
  }
  std::size_t got = 0;
  while (got < n) {
    const std::int64_t at = off + static_cast<std::int64_t>(got);
    if (at >= c.roff && at < c.roff + static_cast<std::int64_t>(c.rcache.size())) {
      const std::size_t from = static_cast<std::size_t>(at - c.roff);
      const std::size_t k = std::min(n - got, c.rcache.size() - from);
      std::memcpy(dst + got, c.rcache.data() + from, k);
      got += k;
      continue;
    }
    if (n - got >= read_cache_size) {  // large reads go straight to the destination
      const ssize_t k = ::pread(c.fd, dst + got, n - got, at);
      if (k < 0) {
        if (errno == EINTR) continue;
        return -errno;
      }
      if (k == 0) break;
      got += static_cast<std::size_t>(k);
      continue;
    }
    char* into = c.rcache.room();
    ssize_t k;
    do {
      k = ::pread(c.fd, into, read_cache_size, at);
    } while (k < 0 && errno == EINTR);
    if (k < 0) return -errno;
    c.rcache.keep(static_cast<std::size_t>(k));
    c.roff = at;
    if (k == 0) break;
  }
  return static_cast<std::int64_t>(got);
}

int truncate_at(Connection& c, std::int64_t len) {
  if (int e = flush(c)) return e;
  c.rcache.clear();
  c.wrote = true;
  if (::ftruncate(c.fd, len) != 0) return write_failure(c, errno);
  c.size = len;
  return 0;
}

std::int32_t get_le32(const unsigned char* b) {
  const std::uint32_t v = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                          (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  return static_cast<std::int32_t>(v);
}
void put_le32(unsigned char* b, std::int32_t value) {
  const std::uint32_t v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

// --- checks shared by the transfers ---

const char* const msg_after_eof =
    "Sequential READ or WRITE not allowed after EOF marker, possibly use REWIND or BACKSPACE";

// Finds the connection of a unit for a transfer; nullptr with the status set when it cannot be used.
Connection* transfer_unit(int unit, bool writing, testing::Op op, int& status, std::string* iomsg) {
  if (injected(op, status)) {
    set_msg(iomsg, status, message(status));
    return nullptr;
  }
  auto it = table().units.find(unit);
  if (it == table().units.end()) {
    status = set_msg(iomsg, iostat_bad_unit, "Unit " + std::to_string(unit) + " is not connected");
    return nullptr;
  }
  Connection& c = it->second;
  if (writing && !c.can_write) {
    status = set_msg(iomsg, iostat_bad_action, "Cannot write to file opened for READ");
    return nullptr;
  }
  if (!writing && !c.can_read) {
    status = set_msg(iomsg, iostat_bad_action, "Cannot read from file opened for WRITE");
    return nullptr;
  }
  status = 0;
  return &c;
}

bool mode_ok(const Connection& c, Access access, Form form, int& status, std::string* iomsg) {
  if (c.form != form) {
    status = set_msg(iomsg, iostat_conflict,
                     form == Form::formatted ? "Format present for UNFORMATTED data transfer"
                                             : "Missing format for FORMATTED data transfer");
    return false;
  }
  if (c.access != access) {
    status = set_msg(iomsg, iostat_conflict, "Data transfer not allowed for this access mode");
    return false;
  }
  return true;
}

// A sequential write makes its record the last one of the file.
int cut_after(Connection& c) {
  if (c.access == Access::sequential && c.pos < c.size) return truncate_at(c, c.pos);
  return 0;
}

// Reads the next sequential unformatted record; each piece of data goes to sink(offset in record, bytes).
template <class Sink>
int read_framed(Connection& c, Sink&& sink, std::int64_t& total, std::string* iomsg) {
  if (c.after_eof) return set_msg(iomsg, iostat_conflict, msg_after_eof);
  std::int64_t off = c.pos;
  total = 0;
  bool first = true;
  std::vector<char> piece;
  for (;;) {
    unsigned char head[4];
    const std::int64_t got = read_at(c, off, reinterpret_cast<char*>(head), 4);
    if (got < 0) return set_msg(iomsg, static_cast<int>(-got), message(static_cast<int>(-got)));
    if (got == 0 && first) {
      c.after_eof = true;
      return fail(iomsg, iostat_end);
    }
    if (got < 4) return fail(iomsg, iostat_corrupt);
    const std::int32_t lead = get_le32(head);
    if (lead == INT32_MIN) return fail(iomsg, iostat_corrupt);
    const std::int64_t len = lead < 0 ? -static_cast<std::int64_t>(lead) : lead;
    if (off + 8 + len > c.size) return fail(iomsg, iostat_corrupt);
    if (int e = sink(total, off + 4, len)) return set_msg(iomsg, e, message(e));
    unsigned char tail[4];
    const std::int64_t got2 = read_at(c, off + 4 + len, reinterpret_cast<char*>(tail), 4);
    if (got2 < 0) return set_msg(iomsg, static_cast<int>(-got2), message(static_cast<int>(-got2)));
    if (got2 < 4) return fail(iomsg, iostat_corrupt);
    const std::int32_t trail = get_le32(tail);
    const std::int64_t tlen = trail < 0 ? -static_cast<std::int64_t>(trail) : trail;
    if (tlen != len || (trail < 0) != !first) return fail(iomsg, iostat_corrupt);
    total += len;
    off += 8 + len;
    first = false;
    if (lead >= 0) break;
  }
  c.pos = off;
  return 0;
}

int check_write(Connection& c, std::string* iomsg) {
  if (c.after_eof) return set_msg(iomsg, iostat_conflict, msg_after_eof);
  return 0;
}

std::string trim_name(std::string_view name) {
  std::size_t n = name.size();
  while (n > 0 && name[n - 1] == ' ') --n;
  return std::string(name.substr(0, n));
}

int close_connection(Connection& c, bool remove, std::string* iomsg) {
  if (c.kind != Kind::file) return 0;
  if (c.staged >= 0 && c.write_error) remove = true;
  if (remove) c.wbuf.clear();  // data of a file to be deleted need not reach the disk
  if (int e = flush(c)) return set_msg(iomsg, e, message(e));
  // A kept result starts on its way to the disk now, so that the syncs at the run's end wait for less.
  if (c.staged >= 0 && !remove) ::sync_file_range(c.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  if (::close(c.fd) != 0 && errno != EINTR) {
    const int e = remove ? 0 : write_failure(c, errno);
    c.fd = -1;
    if (e) return set_msg(iomsg, e, message(e));
  }
  c.fd = -1;
  if (c.staged >= 0 && remove) {
    // A result whose data the system refused is never complete: it goes, and the earlier file of its
    // name stays whatever the run does next.
    Staged& st = table().staged[static_cast<std::size_t>(c.staged)];
    st.state = c.write_error ? Staged::State::untouched : Staged::State::removed;
    st.refused = st.refused || c.write_error;
  }
  int refused = 0;
  if ((remove || c.scratch) && !c.device &&
      (injected(testing::Op::delete_on_close, refused) || (::unlink(c.path.c_str()) != 0 && errno != ENOENT))) {
    const int e = refused != 0 ? refused : errno;
    return set_msg(iomsg, e, "Cannot delete file '" + c.name + "': " + std::strerror(e));
  }
  if (remove && table().note_temporary) table().note_temporary(c.path, false);
  return 0;
}

std::string absolute_name(const std::string& name) {
  return std::filesystem::path(absolute_path(name)).lexically_normal().string();
}

// The staged entry of a name, -1 when it is not staged.
int staged_entry(const std::string& name) {
  if (name.empty()) return -1;
  const std::vector<Staged>& all = table().staged;
  if (all.empty()) return -1;
  const std::string abs = absolute_name(name);
  for (std::size_t k = 0; k < all.size(); ++k)
    if (all[k].final_path == abs) return static_cast<int>(k);
  return -1;
}

bool path_exists(const std::string& path) {
  struct stat sb {};
  return ::stat(path.c_str(), &sb) == 0;
}

// The identity of the file that path leads to; false when there is none.
bool file_id(const std::string& path, FileId& id) {
  struct stat sb {};
  if (::stat(path.c_str(), &sb) != 0) return false;
  id = FileId{sb.st_dev, sb.st_ino};
  return true;
}

// Whether path leads to a file that protect_input named (and that its name still leads to, so that
// the number of a file deleted since, given to a new one, does not count).
bool is_protected_input(const std::string& path) {
  FileId id;
  if (table().inputs.empty() || !file_id(path, id)) return false;
  for (const auto& [name, input] : table().inputs) {
    FileId now;
    if (input == id && file_id(name, now) && now == id) return true;
  }
  return false;
}

// Makes the temporary file of a staged name ready for an open; use_final is set when the open only
// reads the file of the name, which the run has not written. 0 or errno.
int prepare_staged(Staged& st, const OpenSpec& spec, bool& use_final) {
  use_final = false;
  if (st.state == Staged::State::removed && spec.status != Status::old && table().note_temporary)
    table().note_temporary(st.temp_path, true);
  if (st.state != Staged::State::untouched) return 0;
  const bool exists = path_exists(st.final_path);
  if (spec.status == Status::old && spec.action == Action::read) {
    use_final = true;
    return 0;
  }
  if (spec.status == Status::new_file && exists) return EEXIST;
  if (spec.status == Status::old && !exists) return ENOENT;
  if (table().note_temporary) table().note_temporary(st.temp_path, true);
  if (exists && (spec.status == Status::old || spec.status == Status::unknown)) {
    // Written in place: the earlier file is copied and the copy written.
    std::error_code ec;
    std::filesystem::copy_file(st.final_path, st.temp_path, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return ec.value() ? ec.value() : EIO;
  }
  return 0;
}

Table::~Table() {
  for (auto& [unit, c] : units) {
    std::string ignored;
    close_connection(c, false, &ignored);
  }
}

}  // namespace

std::string message(int iostat) {
  switch (iostat) {
    case 0: return "";
    case iostat_end: return "End of file";
    case iostat_eor: return "End of record";
    case iostat_os: return "Operating system error";
    case iostat_conflict: return msg_after_eof;
    case iostat_bad_option: return "Non-existing record number";
    case iostat_bad_unit: return "Bad unit number";
    case iostat_bad_action: return "Bad action for this file";
    case iostat_corrupt: return "Corrupt unformatted sequential file";
    case iostat_read_value: return "Bad value during read";
    case iostat_direct_eor: return "Write exceeds length of DIRECT access record";
    case iostat_short_record: return "I/O past end of record on unformatted file";
    default: break;
  }
  if (iostat > 0 && iostat < 5000) return std::strerror(iostat);
  return "Unknown error code " + std::to_string(iostat);
}

int open_unchecked(int unit, const OpenSpec& spec, std::string* iomsg) {
  const std::string name = trim_name(spec.file);
  int st = 0;
  if (injected(testing::Op::open, st)) {
    return set_msg(iomsg, st, "Cannot open file '" + name + "': " + message(st));
  }
  if (unit < 0) return set_msg(iomsg, iostat_bad_unit, "Bad unit number in OPEN statement");
  if (spec.access == Access::direct && spec.recl <= 0) {
    return set_msg(iomsg, iostat_bad_option, "RECL parameter required for direct access");
  }
  Table& t = table();
  if (auto it = t.units.find(unit); it != t.units.end()) {
    if (int e = close_connection(it->second, false, iomsg)) return e;
    t.units.erase(it);
  }
  Connection c;
  c.access = spec.access;
  c.form = spec.form;
  c.recl = spec.recl;
  std::string path = name;
  if (spec.status == Status::scratch) {
    const char* dir = std::getenv("TMPDIR");
    std::string tmpl = std::string(dir && *dir ? dir : "/tmp") + "/fenmor_scratch_XXXXXX";
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
      const int e = errno;
      return set_msg(iomsg, e, "Cannot open scratch file: " + std::string(std::strerror(e)));
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    c.fd = fd;
    c.scratch = true;
    path = tmpl;
    c.name = tmpl;
  } else {
    const int k = staged_entry(name);
    // A write reaches the file of the name, in place or by the rename of a staged result at the end.
    const bool writes = spec.status == Status::new_file || spec.status == Status::replace ||
                        (spec.status == Status::unknown && spec.action != Action::read) ||
                        spec.action == Action::write || spec.action == Action::readwrite;
    if (writes && is_protected_input(k >= 0 ? t.staged[static_cast<std::size_t>(k)].target_path : name))
      return set_msg(iomsg, EPERM, "Cannot open file '" + name + "' for writing: the run reads it as an input");
    if (k >= 0) {
      bool use_final = false;
      if (int e = prepare_staged(t.staged[static_cast<std::size_t>(k)], spec, use_final)) {
        return set_msg(iomsg, e, "Cannot open file '" + name + "': " + std::strerror(e));
      }
      if (!use_final) {
        c.staged = k;
        path = t.staged[static_cast<std::size_t>(k)].temp_path;
      }
    }
    // An open for reading of a named pipe waits for a writer, perhaps for ever: refused.
    if (struct stat sb {}; !writes && ::stat(path.c_str(), &sb) == 0 && (S_ISFIFO(sb.st_mode) || S_ISSOCK(sb.st_mode)))
      return set_msg(iomsg, ENXIO, "Cannot open file '" + name + "' for reading: it is a named pipe, not a regular file");
    int create = 0;
    switch (spec.status) {
      case Status::old: create = 0; break;
      case Status::new_file: create = O_CREAT | O_EXCL; break;
      case Status::replace: create = O_CREAT | O_TRUNC; break;
      default: create = O_CREAT; break;
    }
    int modes[3] = {O_RDWR, O_RDONLY, O_WRONLY};
    int nmodes = 1;
    switch (spec.action) {
      case Action::read: modes[0] = O_RDONLY; break;
      case Action::write: modes[0] = O_WRONLY; break;
      case Action::readwrite: modes[0] = O_RDWR; break;
      case Action::unspecified: nmodes = 3; break;
    }
    int fd = -1;
    int e = 0;
    for (int m = 0; m < nmodes; ++m) {
      fd = ::open(path.c_str(), modes[m] | create | O_CLOEXEC, 0666);
      if (fd >= 0) {
        c.can_read = modes[m] != O_WRONLY;
        c.can_write = modes[m] != O_RDONLY;
        break;
      }
      e = errno;
      if (e != EACCES && e != EROFS && e != EPERM) break;
    }
    if (fd < 0) return set_msg(iomsg, e, "Cannot open file '" + name + "': " + std::strerror(e));
    c.fd = fd;
    c.name = name;
    c.wrote = spec.status == Status::new_file || spec.status == Status::replace || c.staged >= 0;
  }
  struct stat sb {};
  if (::fstat(c.fd, &sb) != 0 || S_ISDIR(sb.st_mode)) {
    const int e = S_ISDIR(sb.st_mode) ? EISDIR : errno;
    ::close(c.fd);
    return set_msg(iomsg, e, "Cannot open file '" + name + "': " + std::strerror(e));
  }
  c.dev = sb.st_dev;
  c.ino = sb.st_ino;
  c.device = !S_ISREG(sb.st_mode);
  c.size = sb.st_size;
  c.path = absolute_path(path);
  if (c.staged >= 0) t.staged[static_cast<std::size_t>(c.staged)].state = Staged::State::written;
  if (spec.position == Position::append) c.pos = c.size;
  t.units[unit] = std::move(c);
  return 0;
}

int close_unchecked(int unit, CloseStatus status, std::string* iomsg) {
  int st = 0;
  if (injected(testing::Op::close, st)) return set_msg(iomsg, st, message(st));
  Table& t = table();
  auto it = t.units.find(unit);
  if (it == t.units.end()) return 0;
  if (it->second.kind != Kind::file) return 0;
  const int e = close_connection(it->second, status == CloseStatus::delete_file, iomsg);
  if (it->second.fd >= 0) return e;  // still open (a flush failed): the caller may try again
  t.units.erase(it);
  if (unit == 0) t.units[0] = console_connection(Kind::std_err);
  if (unit == 5) t.units[5] = console_connection(Kind::std_in);
  if (unit == 6) t.units[6] = console_connection(Kind::std_out);
  return e;
}

bool is_connected(int unit) { return table().units.count(unit) != 0; }

bool file_stamp(int unit, FileStamp& out) {
  auto it = table().units.find(unit);
  if (it == table().units.end() || it->second.kind != Kind::file || it->second.fd < 0) return false;
  struct stat sb {};
  if (::fstat(it->second.fd, &sb) != 0) return false;
  auto ns = [](const struct timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
  out.device = static_cast<std::uint64_t>(sb.st_dev);
  out.inode = static_cast<std::uint64_t>(sb.st_ino);
  out.size = static_cast<std::int64_t>(sb.st_size);
  out.modified_ns = ns(sb.st_mtim);
  out.changed_ns = ns(sb.st_ctim);
  return true;
}

bool file_digest(int unit, std::uint64_t& out) {
  auto it = table().units.find(unit);
  if (it == table().units.end() || it->second.kind != Kind::file || it->second.fd < 0) return false;
  // The bytes in blocks of 32 from the file's start, four lanes of 8-byte words, each multiplied and
  // rotated, so that the loop runs near the speed of the reads; a block cut by the end of a read is
  // completed by the next, so the digest depends on the bytes alone. The last bytes and the length go
  // into the last steps.
  constexpr std::size_t block = 32, room = std::size_t{1} << 20;
  auto mix = [](std::uint64_t h, std::uint64_t w) {
    h ^= w * 0x9E3779B97F4A7C15ULL;
    return ((h << 31) | (h >> 33)) * 0xC2B2AE3D27D4EB4FULL;
  };
  std::uint64_t lane[4] = {1, 2, 3, 4};
  static std::vector<unsigned char> buffer(room + block);
  std::size_t held = 0;  // bytes at the buffer's start not yet taken
  std::int64_t at = 0;
  for (;;) {
    const ssize_t k = ::pread(it->second.fd, buffer.data() + held, room, at);
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) return false;
    if (k == 0) break;
    at += k;
    held += static_cast<std::size_t>(k);
    std::size_t p = 0;
    for (; p + block <= held; p += block) {
      std::uint64_t w[4];
      std::memcpy(w, buffer.data() + p, block);
      for (int l = 0; l < 4; ++l) lane[l] = mix(lane[l], w[l]);
    }
    std::memmove(buffer.data(), buffer.data() + p, held - p);
    held -= p;
  }
  std::uint64_t h = mix(mix(lane[0], lane[1]), mix(lane[2], lane[3]));
  for (std::size_t p = 0; p < held; ++p) h = mix(h, buffer[p]);
  h = mix(h, static_cast<std::uint64_t>(at));
  out = h ^ (h >> 29);
  return true;
}

bool output_lost(int unit) {
  Table& t = table();
  auto it = t.units.find(unit);
  if (it == t.units.end()) return false;
  const Connection& c = it->second;
  if (c.write_error != 0) return true;
  if (c.staged < 0 || static_cast<std::size_t>(c.staged) >= t.staged.size()) return false;
  const Staged& st = t.staged[static_cast<std::size_t>(c.staged)];
  return st.forgone || st.yielded;
}

int refused_data(int unit) {
  const auto it = table().units.find(unit);
  return it == table().units.end() ? 0 : it->second.write_error;
}

bool yield_result(int unit) {
  Table& t = table();
  auto it = t.units.find(unit);
  if (it == t.units.end() || it->second.staged < 0 ||
      static_cast<std::size_t>(it->second.staged) >= t.staged.size())
    return false;
  t.staged[static_cast<std::size_t>(it->second.staged)].yielded = true;
  return true;
}

namespace {
const char* access_word(Access a) {
  switch (a) {
    case Access::sequential: return "SEQUENTIAL";
    case Access::direct: return "DIRECT";
    case Access::stream: return "STREAM";
  }
  return "UNDEFINED";
}
}  // namespace

UnitInquiry inquire_unit_unchecked(int unit) {
  UnitInquiry r;
  if (injected(testing::Op::inquire, r.iostat)) return r;
  r.exists = unit >= 0;
  auto it = table().units.find(unit);
  if (it == table().units.end()) return r;
  Connection& c = it->second;
  r.opened = true;
  r.access = access_word(c.access);
  r.form = c.form == Form::formatted ? "FORMATTED" : "UNFORMATTED";
  r.action = c.can_read && c.can_write ? "READWRITE" : (c.can_read ? "READ" : "WRITE");
  r.recl = c.recl;
  if (c.kind == Kind::file) {
    r.name = c.name;
    if (int e = flush(c)) {
      r.iostat = e;
      return r;
    }
    r.size = c.size;
  }
  return r;
}

void flush_all_unchecked();

FileInquiry inquire_file_unchecked(std::string_view name_in) {
  FileInquiry r;
  if (injected(testing::Op::inquire, r.iostat)) return r;
  const std::string name = trim_name(name_in);
  if (name.empty()) return r;
  flush_all_unchecked();
  const std::string path = disk_name(name);
  struct stat sb {};
  if (::stat(path.c_str(), &sb) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) r.iostat = errno;
    return r;
  }
  r.exists = true;
  r.size = S_ISDIR(sb.st_mode) ? 0 : sb.st_size;
  for (auto& [unit, c] : table().units) {
    if (c.kind == Kind::file && c.dev == sb.st_dev && c.ino == sb.st_ino) {
      r.opened = true;
      r.number = unit;
      r.access = access_word(c.access);
      break;
    }
  }
  return r;
}

void flush_all_unchecked() {
  for (auto& [unit, c] : table().units) {
    if (c.kind == Kind::file) flush(c);
  }
}

int rewind_unchecked(int unit, std::string* iomsg) {
  int st = 0;
  if (injected(testing::Op::rewind, st)) return set_msg(iomsg, st, message(st));
  auto it = table().units.find(unit);
  if (it == table().units.end()) return 0;
  Connection& c = it->second;
  if (c.kind != Kind::file) return 0;
  if (int e = flush(c)) return set_msg(iomsg, e, message(e));
  c.pos = 0;
  c.after_eof = false;
  return 0;
}

int backspace_unchecked(int unit, std::string* iomsg) {
  auto it = table().units.find(unit);
  if (it == table().units.end()) return 0;
  Connection& c = it->second;
  if (c.kind != Kind::file) return 0;
  if (c.access != Access::sequential) {
    return set_msg(iomsg, iostat_conflict, "Cannot BACKSPACE a file not opened for SEQUENTIAL access");
  }
  if (c.after_eof) {  // before the end-of-file marker: at the end of the data
    c.after_eof = false;
    return 0;
  }
  if (c.pos == 0) return 0;
  if (c.form == Form::unformatted) {
    std::int64_t off = c.pos;
    for (;;) {
      unsigned char tail[4];
      if (off < 8 || read_at(c, off - 4, reinterpret_cast<char*>(tail), 4) != 4) {
        return fail(iomsg, iostat_corrupt);
      }
      const std::int32_t trail = get_le32(tail);
      if (trail == INT32_MIN) return fail(iomsg, iostat_corrupt);
      const std::int64_t len = trail < 0 ? -static_cast<std::int64_t>(trail) : trail;
      const std::int64_t start = off - 8 - len;
      if (start < 0) return fail(iomsg, iostat_corrupt);
      off = start;
      if (trail >= 0) break;
    }
    c.pos = off;
    return 0;
  }
  // Formatted: back to the first byte after the line end before the previous record.
  std::int64_t end = c.pos;
  char last = 0;
  if (read_at(c, end - 1, &last, 1) == 1 && last == '\n') --end;
  std::int64_t start = 0;
  char chunk[4096];
  std::int64_t hi = end;
  while (hi > 0) {
    const std::int64_t lo = std::max<std::int64_t>(0, hi - static_cast<std::int64_t>(sizeof chunk));
    const std::int64_t got = read_at(c, lo, chunk, static_cast<std::size_t>(hi - lo));
    if (got != hi - lo) return fail(iomsg, iostat_os);
    std::int64_t k = got - 1;
    while (k >= 0 && chunk[k] != '\n') --k;
    if (k >= 0) {
      start = lo + k + 1;
      break;
    }
    hi = lo;
  }
  c.pos = start;
  return 0;
}

int endfile_unchecked(int unit, std::string* iomsg) {
  auto it = table().units.find(unit);
  if (it == table().units.end()) return 0;
  Connection& c = it->second;
  if (c.kind != Kind::file) return 0;
  if (!c.can_write) return set_msg(iomsg, iostat_bad_action, "Cannot perform ENDFILE on a file opened for READ");
  if (int e = truncate_at(c, c.pos)) return set_msg(iomsg, e, message(e));
  if (c.access == Access::sequential) c.after_eof = true;
  return 0;
}

// --- Sequential unformatted ---

int write_record_unchecked(int unit, std::span<const std::byte> data, std::string* iomsg) {
  int st = 0;
  Connection* c = transfer_unit(unit, true, testing::Op::write, st, iomsg);
  if (!c) return st;
  if (!mode_ok(*c, Access::sequential, Form::unformatted, st, iomsg)) return st;
  if (int e = check_write(*c, iomsg)) return e;
  if (int e = cut_after(*c)) return set_msg(iomsg, e, message(e));
  const std::int64_t limit = table().subrecord_limit;
  std::int64_t left = static_cast<std::int64_t>(data.size());
  if (left <= limit && data.size() <= short_record) {
    // A short record in one piece: its length words and data go to the buffer together.
    char rec[short_record + 8];
    put_le32(reinterpret_cast<unsigned char*>(rec), static_cast<std::int32_t>(left));
    if (!data.empty()) std::memcpy(rec + 4, data.data(), data.size());
    put_le32(reinterpret_cast<unsigned char*>(rec) + 4 + left, static_cast<std::int32_t>(left));
    if (int e = write_at(*c, c->pos, rec, data.size() + 8)) return set_msg(iomsg, e, message(e));
    c->pos += 8 + left;
    return 0;
  }
  std::int64_t at = 0;
  bool first = true;
  do {
    const std::int64_t chunk = std::min(left, limit);
    const bool more = left - chunk > 0;
    unsigned char head[4], tail[4];
    put_le32(head, static_cast<std::int32_t>(more ? -chunk : chunk));
    put_le32(tail, static_cast<std::int32_t>(first ? chunk : -chunk));
    int e = write_at(*c, c->pos, reinterpret_cast<const char*>(head), 4);
    if (!e) e = write_at(*c, c->pos + 4, reinterpret_cast<const char*>(data.data()) + at, static_cast<std::size_t>(chunk));
    if (!e) e = write_at(*c, c->pos + 4 + chunk, reinterpret_cast<const char*>(tail), 4);
    if (e) return set_msg(iomsg, e, message(e));
    c->pos += 8 + chunk;
    at += chunk;
    left -= chunk;
    first = false;
  } while (left > 0);
  return 0;
}

// The next record when it is one piece lying whole in the read cache (the common case of many short
// records read in turn): taken from the cache at once; false leaves everything to the general reader.
bool cached_record(Connection& c, std::vector<std::byte>& data) {
  if (!c.wbuf.empty() || c.after_eof) return false;
  const std::int64_t end = c.roff + static_cast<std::int64_t>(c.rcache.size());
  if (c.pos < c.roff || c.pos + 4 > end) return false;
  const auto* at = reinterpret_cast<const unsigned char*>(c.rcache.data()) + (c.pos - c.roff);
  const std::int32_t lead = get_le32(at);
  if (lead < 0 || c.pos + 8 + lead > end || c.pos + 8 + lead > c.size) return false;
  if (get_le32(at + 4 + lead) != lead) return false;
  const auto* from = reinterpret_cast<const std::byte*>(at + 4);
  data.assign(from, from + lead);
  c.pos += 8 + lead;
  return true;
}

int read_record_unchecked(int unit, std::vector<std::byte>& data, std::string* iomsg) {
  int st = 0;
  Connection* c = transfer_unit(unit, false, testing::Op::read, st, iomsg);
  if (!c) return st;
  if (!mode_ok(*c, Access::sequential, Form::unformatted, st, iomsg)) return st;
  if (cached_record(*c, data)) return 0;
  data.clear();
  std::int64_t total = 0;
  return read_framed(
      *c,
      [&](std::int64_t at, std::int64_t from, std::int64_t len) -> int {
        data.resize(static_cast<std::size_t>(at + len));
        const std::int64_t got = read_at(*c, from, reinterpret_cast<char*>(data.data()) + at, static_cast<std::size_t>(len));
        if (got < 0) return static_cast<int>(-got);
        return got == len ? 0 : iostat_corrupt;
      },
      total, iomsg);
}

int read_record_into_unchecked(int unit, std::span<std::byte> items, std::string* iomsg) {
  int st = 0;
  Connection* c = transfer_unit(unit, false, testing::Op::read, st, iomsg);
  if (!c) return st;
  if (!mode_ok(*c, Access::sequential, Form::unformatted, st, iomsg)) return st;
  std::int64_t total = 0;
  const std::int64_t want = static_cast<std::int64_t>(items.size());
  const int e = read_framed(
      *c,
      [&](std::int64_t at, std::int64_t from, std::int64_t len) -> int {
        const std::int64_t k = std::min(len, want - at);
        if (k <= 0) return 0;
        const std::int64_t got = read_at(*c, from, reinterpret_cast<char*>(items.data()) + at, static_cast<std::size_t>(k));
        if (got < 0) return static_cast<int>(-got);
        return got == k ? 0 : iostat_corrupt;
      },
      total, iomsg);
  if (e) return e;
  if (total < want) return fail(iomsg, iostat_short_record);
  return 0;
}

// --- Stream ---

int read_stream_unchecked(int unit, std::int64_t pos, std::span<std::byte> items, std::string* iomsg) {
  int st = 0;
  Connection* c = transfer_unit(unit, false, testing::Op::read, st, iomsg);
  if (!c) return st;
  if (!mode_ok(*c, Access::stream, Form::unformatted, st, iomsg)) return st;
  if (pos < 0) return set_msg(iomsg, iostat_bad_option, "Stream position must be positive");
  if (pos > 0) c->pos = pos - 1;
  // Only a positioning: the unit's buffered writes stay buffered (a read would flush them first).
  if (items.empty()) return 0;
  const std::int64_t got = read_at(*c, c->pos, reinterpret_cast<char*>(items.data()), items.size());
  if (got < 0) return set_msg(iomsg, static_cast<int>(-got), message(static_cast<int>(-got)));
  c->pos += got;
  if (got < static_cast<std::int64_t>(items.size())) return fail(iomsg, iostat_end);
  return 0;
}

int write_stream_unchecked(int unit, std::int64_t pos, std::span<const std::byte> data, std::string* iomsg) {
  int st = 0;
  Connection* c = transfer_unit(unit, true, testing::Op::write, st, iomsg);
  if (!c) return st;
  if (!mode_ok(*c, Access::stream, Form::unformatted, st, iomsg)) return st;
  if (pos < 0) return set_msg(iomsg, iostat_bad_option, "Stream position must be positive");
  if (pos > 0) c->pos = pos - 1;
  if (int e = write_at(*c, c->pos, reinterpret_cast<const char*>(data.data()), data.size())) {
    return set_msg(iomsg, e, message(e));
  }
  c->pos += static_cast<std::int64_t>(data.size());
  return 0;
}

int write_stream_gather_unchecked(int unit, std::span<const std::span<const std::byte>> pieces, std::string* iomsg) {
  int st = 0;
  Connection* c = transfer_unit(unit, true, testing::Op::write, st, iomsg);
  if (!c) return st;
  if (!mode_ok(*c, Access::stream, Form::unformatted, st, iomsg)) return st;
  if (int e = write_gather_at(*c, c->pos, pieces)) return set_msg(iomsg, e, message(e));
  for (const auto& p : pieces) c->pos += static_cast<std::int64_t>(p.size());
  return 0;
}

std::int64_t stream_position(int unit) {
  auto it = table().units.find(unit);
  if (it == table().units.end() || it->second.access != Access::stream) return 0;
  return it->second.pos + 1;
}

// --- Direct ---

namespace {
int direct_put(int unit, std::int64_t rec, std::string_view bytes, Form form, char pad, std::string* iomsg) {
  int st = 0;
  Connection* c = transfer_unit(unit, true, testing::Op::write, st, iomsg);
  if (!c) return st;
  if (!mode_ok(*c, Access::direct, form, st, iomsg)) return st;
  if (rec < 1) return set_msg(iomsg, iostat_bad_option, "Record number must be positive");
  if (bytes.size() > static_cast<std::size_t>(c->recl)) {
    return form == Form::formatted ? fail(iomsg, iostat_eor) : fail(iomsg, iostat_direct_eor);
  }
  std::string record(bytes);
  record.resize(static_cast<std::size_t>(c->recl), pad);
  const std::int64_t off = (rec - 1) * c->recl;
  if (int e = write_at(*c, off, record.data(), record.size())) return set_msg(iomsg, e, message(e));
  c->pos = off + c->recl;
  return 0;
}

int direct_get(int unit, std::int64_t rec, char* dst, std::size_t n, Form form, std::string* iomsg) {
  int st = 0;
  Connection* c = transfer_unit(unit, false, testing::Op::read, st, iomsg);
  if (!c) return st;
  if (!mode_ok(*c, Access::direct, form, st, iomsg)) return st;
  if (rec < 1) return set_msg(iomsg, iostat_bad_option, "Record number must be positive");
  if (n > static_cast<std::size_t>(c->recl)) return fail(iomsg, iostat_short_record);
  const std::int64_t off = (rec - 1) * c->recl;
  if (off + static_cast<std::int64_t>(n) > c->size || off >= c->size) return fail(iomsg, iostat_bad_option);
  const std::int64_t got = read_at(*c, off, dst, n);
  if (got < 0) return set_msg(iomsg, static_cast<int>(-got), message(static_cast<int>(-got)));
  if (got != static_cast<std::int64_t>(n)) return fail(iomsg, iostat_bad_option);
  c->pos = off + c->recl;
  return 0;
}
}  // namespace

int write_direct_unchecked(int unit, std::int64_t rec, std::span<const std::byte> data, std::string* iomsg) {
  return direct_put(unit, rec, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                    Form::unformatted, '\0', iomsg);
}
int read_direct_unchecked(int unit, std::int64_t rec, std::span<std::byte> items, std::string* iomsg) {
  return direct_get(unit, rec, reinterpret_cast<char*>(items.data()), items.size(), Form::unformatted, iomsg);
}
int write_direct_line_unchecked(int unit, std::int64_t rec, std::string_view line, std::string* iomsg) {
  return direct_put(unit, rec, line, Form::formatted, ' ', iomsg);
}
int read_direct_line_unchecked(int unit, std::int64_t rec, std::string& line, std::string* iomsg) {
  auto it = table().units.find(unit);
  line.assign(it != table().units.end() && it->second.recl > 0 ? static_cast<std::size_t>(it->second.recl) : 0, ' ');
  return direct_get(unit, rec, line.data(), line.size(), Form::formatted, iomsg);
}

// --- Formatted sequential ---

int write_line_unchecked(int unit, std::string_view line, std::string* iomsg) {
  int st = 0;
  Connection* c = transfer_unit(unit, true, testing::Op::write, st, iomsg);
  if (!c) return st;
  std::string text(line);
  text.push_back('\n');
  if (c->kind == Kind::std_out) {
    console::current().stdout_write(text);
    return 0;
  }
  if (c->kind == Kind::std_err) {
    console::current().stderr_write(text);
    return 0;
  }
  if (c->form != Form::formatted || c->access == Access::direct) {
    if (!mode_ok(*c, Access::sequential, Form::formatted, st, iomsg)) return st;
  }
  if (int e = check_write(*c, iomsg)) return e;
  if (c->recl > 0 && line.size() > static_cast<std::size_t>(c->recl)) return fail(iomsg, iostat_eor);
  if (int e = cut_after(*c)) return set_msg(iomsg, e, message(e));
  if (int e = write_at(*c, c->pos, text.data(), text.size())) return set_msg(iomsg, e, message(e));
  c->pos += static_cast<std::int64_t>(text.size());
  return 0;
}

int read_line_unchecked(int unit, std::string& line, std::string* iomsg) {
  int st = 0;
  line.clear();
  Connection* c = transfer_unit(unit, false, testing::Op::read, st, iomsg);
  if (!c) return st;
  if (c->kind == Kind::std_in) {
    return console::current().stdin_line(line) ? 0 : fail(iomsg, iostat_end);
  }
  if (c->form != Form::formatted || c->access == Access::direct) {
    if (!mode_ok(*c, Access::sequential, Form::formatted, st, iomsg)) return st;
  }
  if (c->after_eof) return set_msg(iomsg, iostat_conflict, msg_after_eof);
  if (c->pos >= c->size) {
    c->after_eof = true;
    return fail(iomsg, iostat_end);
  }
  char chunk[4096];
  std::int64_t off = c->pos;
  bool ended = false;
  while (!ended) {
    const std::int64_t got = read_at(*c, off, chunk, sizeof chunk);
    if (got < 0) return set_msg(iomsg, static_cast<int>(-got), message(static_cast<int>(-got)));
    if (got == 0) break;
    const char* nl = static_cast<const char*>(std::memchr(chunk, '\n', static_cast<std::size_t>(got)));
    const std::size_t take = nl ? static_cast<std::size_t>(nl - chunk) : static_cast<std::size_t>(got);
    line.append(chunk, take);
    off += static_cast<std::int64_t>(take);
    if (nl) {
      ++off;
      ended = true;
    }
  }
  c->pos = off;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return 0;
}

int read_line(int unit, std::span<char> field, std::string* iomsg) {
  std::string line;
  const int e = read_line(unit, line, iomsg);
  if (e) return e;
  const std::size_t n = std::min(line.size(), field.size());
  std::copy_n(line.data(), n, field.data());
  std::fill(field.begin() + static_cast<std::ptrdiff_t>(n), field.end(), ' ');
  return 0;
}


// --- The public entries: a write failure reaches the handler once the call is over ---

namespace {
void raise_pending() {
  Table& t = table();
  if (t.pending_error == 0) return;
  const std::string name = std::move(t.pending_name);
  const int e = t.pending_error;
  const bool reading = t.pending_reading;
  t.pending_name.clear();
  t.pending_error = 0;
  if (t.on_write_failure) t.on_write_failure(name, e, reading);
}
int checked(int st) {
  raise_pending();
  return st;
}
}  // namespace

int open(int unit, const OpenSpec& spec, std::string* iomsg) { return checked(open_unchecked(unit, spec, iomsg)); }
int close(int unit, CloseStatus status, std::string* iomsg) { return checked(close_unchecked(unit, status, iomsg)); }
UnitInquiry inquire_unit(int unit) {
  UnitInquiry r = inquire_unit_unchecked(unit);
  raise_pending();
  return r;
}
std::string unit_name(int unit) {
  auto it = table().units.find(unit);
  if (it == table().units.end() || it->second.kind != Kind::file) return {};
  return it->second.name;
}
bool stream_unit(int unit) {
  auto it = table().units.find(unit);
  return it != table().units.end() && it->second.access == Access::stream;
}
FileInquiry inquire_file(std::string_view name_in) {
  FileInquiry r = inquire_file_unchecked(name_in);
  raise_pending();
  return r;
}
void flush_all() {
  flush_all_unchecked();
  raise_pending();
}
int rewind(int unit, std::string* iomsg) { return checked(rewind_unchecked(unit, iomsg)); }
int backspace(int unit, std::string* iomsg) { return checked(backspace_unchecked(unit, iomsg)); }
int endfile(int unit, std::string* iomsg) { return checked(endfile_unchecked(unit, iomsg)); }
int write_record(int unit, std::span<const std::byte> data, std::string* iomsg) { return checked(write_record_unchecked(unit, data, iomsg)); }
int read_record(int unit, std::vector<std::byte>& data, std::string* iomsg) { return checked(read_record_unchecked(unit, data, iomsg)); }
int read_record_into(int unit, std::span<std::byte> items, std::string* iomsg) { return checked(read_record_into_unchecked(unit, items, iomsg)); }
int read_stream(int unit, std::int64_t pos, std::span<std::byte> items, std::string* iomsg) { return checked(read_stream_unchecked(unit, pos, items, iomsg)); }
int write_stream(int unit, std::int64_t pos, std::span<const std::byte> data, std::string* iomsg) { return checked(write_stream_unchecked(unit, pos, data, iomsg)); }
int write_stream_gather(int unit, std::span<const std::span<const std::byte>> pieces, std::string* iomsg) { return checked(write_stream_gather_unchecked(unit, pieces, iomsg)); }
int write_direct(int unit, std::int64_t rec, std::span<const std::byte> data, std::string* iomsg) { return checked(write_direct_unchecked(unit, rec, data, iomsg)); }
int read_direct(int unit, std::int64_t rec, std::span<std::byte> items, std::string* iomsg) { return checked(read_direct_unchecked(unit, rec, items, iomsg)); }
int write_direct_line(int unit, std::int64_t rec, std::string_view line, std::string* iomsg) { return checked(write_direct_line_unchecked(unit, rec, line, iomsg)); }
int read_direct_line(int unit, std::int64_t rec, std::string& line, std::string* iomsg) { return checked(read_direct_line_unchecked(unit, rec, line, iomsg)); }
int write_line(int unit, std::string_view line, std::string* iomsg) { return checked(write_line_unchecked(unit, line, iomsg)); }
int read_line(int unit, std::string& line, std::string* iomsg) { return checked(read_line_unchecked(unit, line, iomsg)); }

WriteFailureHandler set_write_failure_handler(WriteFailureHandler h) {
  Table& t = table();
  const WriteFailureHandler previous = t.on_write_failure;
  t.on_write_failure = h;
  t.pending_error = 0;
  t.pending_name.clear();
  return previous;
}

// --- Results written under a temporary name ---

void stage_result(std::string_view name_in, Role role) {
  const std::string name = trim_name(name_in);
  if (name.empty() || !table().staging) return;
  if (const int k = staged_entry(name); k >= 0) {
    if (role != Role::independent) table().staged[static_cast<std::size_t>(k)].role = role;
    return;
  }
  // A device or a pipe (a name that leads to one, /dev/null say) is written in place: a result renamed
  // over it at the end would put a plain file in its stead.
  if (written_in_place(name)) return;
  Staged st;
  st.role = role;
  st.final_path = absolute_name(name);
  st.target_path = result_target(name);
  st.temp_path = temporary_name(name);
  table().staged.push_back(std::move(st));
}

bool settling_problem_at(std::string_view name) {
  const std::string path = absolute_name(trim_name(name));
  const std::vector<std::string>& at = table().problem_paths;
  return !path.empty() && std::find(at.begin(), at.end(), path) != at.end();
}

void mark_log(std::string_view name, std::string_view mark) {
  if (const int k = staged_entry(trim_name(name)); k >= 0) table().staged[static_cast<std::size_t>(k)].log_mark = mark;
}

bool keep_earlier_mode(const std::string& path, const std::string& earlier) {
  struct stat was {}, now {};
  if (::stat(earlier.c_str(), &was) != 0 || !S_ISREG(was.st_mode)) return true;
  if (::stat(path.c_str(), &now) == 0 && (now.st_mode & 0777) == (was.st_mode & 0777)) return true;
  return ::chmod(path.c_str(), was.st_mode & 0777) == 0;
}

void set_result_staging(bool on) { table().staging = on; }
bool result_staging() { return table().staging; }

std::string result_target(std::string_view name_in) {
  const std::string path = absolute_name(trim_name(name_in));
  // A name that is a symbolic link is written through it, as an open in place would write it: to the
  // file it leads to, which a link that leads nowhere yet names.
  std::error_code ec;
  std::filesystem::path at = path;
  for (int hop = 0; std::filesystem::is_symlink(at, ec); ++hop) {
    const std::filesystem::path to = std::filesystem::read_symlink(at, ec);
    if (ec || hop == 40) return path;
    at = to.is_absolute() ? to : at.parent_path() / to;
  }
  if (at == std::filesystem::path(path)) return path;
  const std::filesystem::path target = std::filesystem::weakly_canonical(at, ec);
  return ec ? path : target.string();
}

bool is_staged(std::string_view name) { return staged_entry(trim_name(name)) >= 0; }

bool written_in_place(std::string_view name_in) {
  const std::string name = trim_name(name_in);
  struct stat sb {};
  return !name.empty() && ::stat(name.c_str(), &sb) == 0 && !S_ISREG(sb.st_mode) && !S_ISDIR(sb.st_mode);
}

namespace {
// The file a result's target leads to, the folders' links followed too, for a file not there yet
// (one reached as "link/name").
std::string resolved_target(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : p.string();
}
// Whether two targets of results are one file: the same path once resolved, or the same file (a
// hard link).
bool same_target(const std::string& a, const std::string& b) {
  if (resolved_target(a) == resolved_target(b)) return true;
  FileId ia, ib;
  return file_id(a, ia) && file_id(b, ib) && ia == ib;
}
}  // namespace

bool reaches_other_result(std::string_view name_in) {
  const std::string name = trim_name(name_in);
  if (name.empty()) return false;
  const std::string abs = absolute_name(name);
  const std::string target = result_target(name);
  for (const Staged& st : table().staged) {
    if (st.final_path == abs) continue;
    if (same_target(st.target_path, target)) return true;
  }
  return false;
}

void forgo_results_reaching(std::string_view name_in) {
  const std::string name = trim_name(name_in);
  if (name.empty()) return;
  const std::string target = result_target(name);
  for (Staged& st : table().staged)
    if (st.state != Staged::State::untouched && st.log_mark.empty() && same_target(st.target_path, target))
      st.forgone = true;
}

bool same_result_file(std::string_view a_in, std::string_view b_in) {
  const std::string a = trim_name(a_in), b = trim_name(b_in);
  if (a.empty() || b.empty()) return false;
  return absolute_name(a) == absolute_name(b) || same_target(result_target(a), result_target(b));
}

namespace {
// The name pid_side_name gives, made in out (size bytes) without an allocation, as the settling of a
// set left by a run that ran out of memory needs; false when it does not fit out.
bool pid_side_name_in(char* out, std::size_t size, const char* path, std::string_view pid, std::string_view ending) {
  const std::size_t length = std::strlen(path), tail = 1 + pid.size() + ending.size();
  if (length + tail + 1 > size) return false;
  std::memcpy(out, path, length);
  const char* const slash = std::strrchr(path, '/');
  const std::size_t head = slash == nullptr ? 0 : static_cast<std::size_t>(slash - path) + 1;
  const std::string_view name(path + head, length - head);
  std::size_t most = 0;
  if (head == 0) {
    most = platform::name_limit(".");
  } else {
    out[head] = '\0';  // the folder, its last slash kept ("/" of "/x")
    most = platform::name_limit(out);
    out[head] = path[head];
  }
  std::size_t at = length;
  // "~" and 16 hexadecimal digits of the whole name (FNV-1a): two names cut to one start differ by them.
  constexpr std::size_t mark = 17;
  if (name.size() + tail > most && name.size() <= most && most > tail + mark) {
    std::uint64_t h = 14695981039346656037ULL;
    for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    at = head + platform::whole_characters(name, most - tail - mark);
    out[at++] = '~';
    for (int k = 15; k >= 0; --k) out[at++] = "0123456789abcdef"[(h >> (4 * k)) & 0xF];
  }
  out[at++] = '.';
  std::memcpy(out + at, pid.data(), pid.size());
  std::memcpy(out + at + pid.size(), ending.data(), ending.size());
  out[at + pid.size() + ending.size()] = '\0';
  return true;
}
}  // namespace

std::string pid_side_name(std::string_view path, std::string_view pid, std::string_view ending) {
  const std::string p(path);
  std::string out(p.size() + pid.size() + ending.size() + 2, '\0');
  pid_side_name_in(out.data(), out.size(), p.c_str(), pid, ending);
  out.resize(std::strlen(out.c_str()));
  return out;
}

std::string temporary_name(std::string_view name) {
  return pid_side_name(result_target(name), std::to_string(::getpid()), ".tmp");
}

bool staged_open(std::string_view name) {
  const int k = staged_entry(trim_name(name));
  if (k < 0 || table().staged[static_cast<std::size_t>(k)].state != Staged::State::written) return false;
  for (const auto& [unit, c] : table().units)
    if (c.staged == k) return true;
  return false;
}

bool protect_input(std::string_view name_in) {
  const std::string name = trim_name(name_in);
  Table& t = table();
  if (const int k = staged_entry(name); k >= 0) {
    Staged& st = t.staged[static_cast<std::size_t>(k)];
    if (st.state != Staged::State::untouched) {
      st.forgone = true;
      return false;
    }
  }
  FileId id;
  if (!file_id(name, id)) return true;
  // A result already written under another name that leads to this file (a symbolic link to it)
  // would be renamed over it at the end: it is dropped as one of the same name is.
  bool written_over = false;
  for (Staged& st : t.staged) {
    FileId target;
    if (st.state == Staged::State::untouched || !file_id(st.target_path, target) || !(target == id)) continue;
    st.forgone = true;
    written_over = true;
  }
  if (!is_protected_input(name)) t.inputs.emplace_back(absolute_name(name), id);
  return !written_over;
}

bool is_input(std::string_view name) { return is_protected_input(trim_name(name)); }

std::string disk_name(std::string_view name_in) {
  const std::string name = trim_name(name_in);
  const int k = staged_entry(name);
  if (k < 0) return name;
  const Staged& st = table().staged[static_cast<std::size_t>(k)];
  return st.state == Staged::State::untouched ? name : st.temp_path;
}

bool remove_result(std::string_view name_in) {
  const int k = staged_entry(trim_name(name_in));
  if (k < 0) return false;
  Staged& st = table().staged[static_cast<std::size_t>(k)];
  // The earlier file of a name the run has not written is settled at the end like the run's own
  // removal (a failed run keeps it); one whose data the system refused stays in any case.
  if (st.state != Staged::State::written) {
    if (st.state == Staged::State::untouched && !st.refused) st.state = Staged::State::removed;
    return true;
  }
  for (auto it = table().units.begin(); it != table().units.end(); ++it) {
    if (it->second.staged != k) continue;
    std::string ignored;
    close_connection(it->second, true, &ignored);
    table().units.erase(it);
    break;
  }
  ::unlink(st.temp_path.c_str());
  st.state = Staged::State::removed;
  return true;
}

TemporaryNote set_temporary_note(TemporaryNote f) {
  const TemporaryNote previous = table().note_temporary;
  table().note_temporary = f;
  return previous;
}

void note_temporary(const std::string& path, bool created) {
  if (table().note_temporary) table().note_temporary(path, created);
}

namespace {

// 0, or the errno value by which the fsync of the open file or folder fd failed (EINVAL, a file system
// that cannot sync, is none).
int sync_error(int fd, bool directory) {
  if (int st = 0; injected(directory ? testing::Op::sync_folder : testing::Op::sync, st)) return st;
  return ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
}

// Data and name of a file on the disk itself, not only in the system's cache.
// False (errno set) when the system reports that data of the file did not reach the disk: a write
// it took and failed later (an I/O error, a full disk found on the way out) shows only here. It
// allocates no memory, so that the run's end when memory has run out may call it.
bool sync_path(const char* path, bool directory) {
  const int fd = ::open(path, (directory ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return true;
  const int e = sync_error(fd, directory);
  ::close(fd);
  errno = e;
  return e == 0;
}

// A file the settled results no longer need removed: true when it is gone (or was not there), else
// false with errno set.
bool removed(const char* path) {
  if (int st = 0; injected(testing::Op::remove, st)) {
    errno = st;
    return false;
  }
  return ::unlink(path) == 0 || errno == ENOENT;
}

// Starts the system writing a file's data to the disk without waiting for it, so that the syncs
// that follow, one file after another, find most of it written.
void start_writing_out(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  ::close(fd);
}

// Whether a failed run's LOG may take the name of the file at path: none is there, or one with no data,
// or an earlier LOG (mark among its first bytes). Any other is a file the run did not reach (an input
// it stopped before reading, a result it did not write) and stays.
bool log_may_replace(const std::string& path, const std::string& mark) {
  struct stat sb {};
  if (::stat(path.c_str(), &sb) != 0) return errno == ENOENT;
  if (!S_ISREG(sb.st_mode) || sb.st_size == 0) return S_ISREG(sb.st_mode);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string head(512, '\0');
  const ssize_t n = ::pread(fd, head.data(), head.size(), 0);
  ::close(fd);
  if (n <= 0) return false;
  head.resize(static_cast<std::size_t>(n));
  return head.find(mark) != std::string::npos;
}

// How a result took its name: in place of no file, exchanged with the earlier file (kept under its
// waiting name until the whole set is in place), or over the earlier file, which is gone.
enum class Placed { refused, new_name, exchanged, replaced };

constexpr char settling_mark[] = "FENMOR settling\n";
constexpr std::string_view settling_ending = ".settling";
constexpr std::string_view waiting_ending = ".old";  // as long as ".tmp": it fits wherever the temporary name does
constexpr char settled_line[] = "done\n";

std::string own_pid() { return std::to_string(static_cast<long>(::getpid())); }
// The name an earlier file waits under while the new one has its name.
std::string waiting_name(const std::string& target) { return pid_side_name(target, own_pid(), waiting_ending); }

}  // namespace

std::string left_in_the_way(std::string_view name) {
  const std::string target = result_target(name);
  for (const std::string_view ending : {waiting_ending, settling_ending}) {
    const std::string side = pid_side_name(target, own_pid(), ending);
    struct stat sb {};
    if (::lstat(side.c_str(), &sb) == 0) return side;
  }
  return {};
}

namespace {

// Puts a result written at temp in place of the file at target. An earlier regular file there changes
// places with it in one step, so that it can be put back: the new file goes to the waiting name first,
// where the earlier one then waits. A file system that cannot exchange two names takes the plain
// rename, which replaces the earlier file; a folder there is refused by it. A result refused is under
// its temporary name again.
Placed put_in_place(const std::string& temp, const std::string& target) {
  struct stat sb {};
  const bool earlier = ::lstat(target.c_str(), &sb) == 0;
  if (earlier && S_ISREG(sb.st_mode)) {
    const std::string waiting = waiting_name(target);
    if (::rename(temp.c_str(), waiting.c_str()) != 0) return Placed::refused;
    int injected_error = 0;
    if (injected(testing::Op::exchange, injected_error)) {
      errno = injected_error;
    } else if (::renameat2(AT_FDCWD, waiting.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
      return Placed::exchanged;
    }
    if ((errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) && ::rename(waiting.c_str(), target.c_str()) == 0)
      return Placed::replaced;
    const int e = errno;
    ::rename(waiting.c_str(), temp.c_str());
    errno = e;
    return Placed::refused;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) return Placed::refused;
  return earlier ? Placed::replaced : Placed::new_name;
}

// The folder part of a member's name ("/a/b" of "/a/b/c", "/" of "/c"), its length.
std::size_t folder_length(const char* path) {
  const char* const slash = std::strrchr(path, '/');
  return slash == nullptr ? 0 : slash == path ? 1 : static_cast<std::size_t>(slash - path);
}

bool same_folder(const char* a, const char* b) {
  const std::size_t n = folder_length(a);
  return n == folder_length(b) && std::memcmp(a, b, n) == 0;
}

// Appends the line "done" to the record at path, synced. False (errno set) when it may not be on the disk.
bool append_settled(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const ssize_t n = ::write(fd, settled_line, sizeof settled_line - 1);
  const int e = n < 0 ? errno : n != static_cast<ssize_t>(sizeof settled_line - 1) ? ENOSPC : sync_error(fd, false);
  ::close(fd);
  errno = e;
  return e == 0;
}

// The record of a set's settling (see settle_results): the mark, the process id, then for each member
// a line "<kind> <device> <inode>" and its name. Kind 'x': a new file (of that device and inode) over
// an earlier regular file, which it exchanges; 'n': a new file where no earlier one is; 'r': a deleted
// companion, its earlier file (of that device and inode; 0 0 when none) removed once the set is in
// place. The line "done" follows once every
// new file has its name. Made whole and synced, with its folder, before the first rename: a run killed
// at any moment after leaves a record that tells which files are whose. It lies beside the first
// member; a copy of it lies beside the first member in each other folder of the set, so that a run
// that writes a file there meets it as a run in the record's folder does (a record is looked for beside
// the file), rather than replace a member that the set, settled later, can then neither put back nor
// finish.
class SettlingRecord {
 public:
  SettlingRecord() = default;
  SettlingRecord(const std::vector<const Staged*>& members, bool (*renamed)(const Staged*)) {
    std::string text = std::string(settling_mark) + own_pid() + "\n";
    std::vector<std::string> named;  // each member's name in the record
    for (const Staged* st : members) {
      struct stat now {}, earlier {};
      if (!renamed(st)) {
        const bool there = ::lstat(st->final_path.c_str(), &earlier) == 0 && S_ISREG(earlier.st_mode);
        text += "r " + (there ? std::to_string(earlier.st_dev) + " " + std::to_string(earlier.st_ino) : std::string("0 0")) +
                "\n" + st->final_path + "\n";
        named.push_back(st->final_path);
        continue;
      }
      if (::stat(st->temp_path.c_str(), &now) != 0) return;
      const bool exchange = ::lstat(st->target_path.c_str(), &earlier) == 0 && S_ISREG(earlier.st_mode);
      text += std::string(exchange ? "x " : "n ") + std::to_string(now.st_dev) + " " + std::to_string(now.st_ino) +
              "\n" + st->target_path + "\n";
      named.push_back(st->target_path);
    }
    const std::string path = pid_side_name(members.front()->target_path, own_pid(), settling_ending);
    // Without a record the set is settled as it was before there was one.
    if (!make(path, text)) return;
    path_ = path;
    // A copy that cannot be made leaves that folder as it was before there were copies.
    for (std::size_t k = 1; k < named.size(); ++k) {
      const char* const at = named[k].c_str();
      const auto before = [&](std::size_t j) { return same_folder(named[j].c_str(), at); };
      bool first = true;
      for (std::size_t j = 0; j < k && first; ++j) first = !before(j);
      const std::string copy = pid_side_name(named[k], own_pid(), settling_ending);
      if (first && make(copy, text)) copies_.push_back(copy);
    }
  }
  // Every new file has its name: a run ended now finishes the set rather than put it back. False (errno
  // set) when the line may not be on the disk.
  bool settled() {
    if (path_.empty()) return true;
    for (const std::string& copy : copies_)
      if (!append_settled(copy)) return false;
    return append_settled(path_);
  }
  // False (errno set) when the system refuses: the record stays, listed, for the next run, and path()
  // is then the record or copy that stays. The copies go after the record, each removal on the disk
  // before the next: a copy that a run ended meanwhile leaves is listed with the record, and the next
  // run settles the set from it; a record left after its copies had gone would have a run of another
  // Command file write a member in their folders, and the set could then never be finished.
  bool remove() {
    if (path_.empty()) return true;
    if (!removed(path_.c_str())) return false;
    if (table().note_temporary) table().note_temporary(path_, false);
    while (!copies_.empty()) {
      path_ = copies_.back();
      if (!removed(path_.c_str()) || !sync_path(std::filesystem::path(path_).parent_path().c_str(), true)) return false;
      if (table().note_temporary) table().note_temporary(path_, false);
      copies_.pop_back();
    }
    path_.clear();
    return true;
  }
  // The record stays, for a later run to settle the set.
  void keep() {
    path_.clear();
    copies_.clear();
  }
  const std::string& path() const { return path_; }

 private:
  // The record's text at path, made whole and synced with its folder (noted as a temporary file first).
  static bool make(const std::string& path, const std::string& text) {
    if (table().note_temporary) table().note_temporary(path, true);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    bool whole = fd >= 0;
    if (fd >= 0) {
      whole = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && sync_error(fd, false) == 0;
      ::close(fd);
      const int folder = ::open(std::filesystem::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      whole = whole && folder >= 0 && (::fsync(folder) == 0 || errno == EINVAL);
      if (folder >= 0) ::close(folder);
      if (!whole) ::unlink(path.c_str());
    }
    if (!whole && table().note_temporary) table().note_temporary(path, false);
    return whole;
  }
  std::string path_;
  std::vector<std::string> copies_;  // in the other folders of the set
};

// The principal result and its companions take their names all together or not at all. When one
// cannot, those already in place are put back (an earlier file returns to its name, a name that had
// none loses the new file) and the rest keep their earlier files; each is named. A file that cannot
// be put back is named as this run's, beside the earlier files of the others, which wait under their
// waiting names with the record of the set. Once every one is in place the earlier files go, and so
// do the earlier files of the companions the run deleted (members in the removed state). The record
// returned goes once the set's names are on the disk (see settle_results).
// A problem of the settling, said of the file at path (the line begins with it in quotes).
void say_problem(std::vector<std::string>& problems, const std::string& path, std::string line) {
  table().problem_paths.push_back(path);
  problems.push_back(std::move(line));
}

SettlingRecord settle_set(const std::vector<const Staged*>& members, std::vector<std::string>& problems) {
  if (members.empty()) return {};
  const auto renamed = [](const Staged* st) { return st->state == Staged::State::written; };
  SettlingRecord record(members, renamed);
  std::vector<Placed> placed(members.size(), Placed::refused);
  std::size_t failing = members.size();
  int error = 0;
  for (std::size_t k = 0; k < members.size() && failing == members.size(); ++k) {
    if (!renamed(members[k])) continue;
    placed[k] = put_in_place(members[k]->temp_path, members[k]->target_path);
    if (placed[k] == Placed::refused) {
      failing = k;
      error = errno;
    } else if (table().after_placing) {
      table().after_placing();
    }
  }
  if (failing == members.size()) {
    // A record that may not say so would have a later run put the set back, its new names removed: it
    // goes now, its removal reaching the disk with the folder's sync.
    if (!record.settled()) {
      say_problem(problems, record.path(), "'" + record.path() + "' (the record of the set, as its results took their names): " +
                         std::strerror(errno));
      if (!record.remove()) record.keep();
    }
    // An earlier file that cannot be removed stays with the record, which a later run settles.
    bool left = false;
    for (std::size_t k = 0; k < members.size(); ++k) {
      const Staged& st = *members[k];
      const bool earlier_waits = renamed(&st) && placed[k] == Placed::exchanged;
      if ((!renamed(&st) || earlier_waits) && !removed((earlier_waits ? waiting_name(st.target_path) : st.final_path).c_str())) {
        say_problem(problems, earlier_waits ? waiting_name(st.target_path) : st.final_path,
            "'" + (earlier_waits ? waiting_name(st.target_path) + "' (the earlier file of '" + st.final_path +
                                       "', once the new one had its name): "
                                 : st.final_path + "' (its earlier file, which the run deleted): ") +
            std::strerror(errno) +
            (record.path().empty() ? "; it stays" : "; it stays, with '" + record.path() + "', for the next run to remove"));
        left = true;
      }
    }
    if (left) record.keep();
    return record;
  }
  const Staged& failed = *members[failing];
  say_problem(problems, failed.final_path, "'" + failed.final_path + "': " + std::strerror(error));
  ::unlink(failed.temp_path.c_str());
  const std::string why = "' could not be renamed";
  bool waits = false;  // an earlier file waits under its waiting name
  for (std::size_t k = 0; k < members.size(); ++k) {
    if (k == failing) continue;
    const Staged& st = *members[k];
    if (!renamed(&st)) {
      // The earlier file of a deleted companion stays.
    } else if (k > failing) {
      ::unlink(st.temp_path.c_str());
    } else if (placed[k] == Placed::replaced) {
      // The plain rename took the earlier file's place: there is none to put back, and removing the
      // new one would lose both.
      say_problem(problems, st.final_path, "'" + st.final_path + "': this run's new file, since '" + failed.final_path + why +
                         " and the file system kept no earlier file to put back");
      continue;
    } else if (placed[k] == Placed::exchanged) {
      const std::string waiting = waiting_name(st.target_path);
      int e = 0;
      if (injected(testing::Op::put_back, e) || ::rename(waiting.c_str(), st.target_path.c_str()) != 0) {
        waits = true;
        say_problem(problems, st.final_path, "'" + st.final_path + "': this run's new file, since '" + failed.final_path + why +
                           " and the earlier file could not be put back (" + std::strerror(e != 0 ? e : errno) +
                           "); it is kept as '" + waiting + "'" +
                           (record.path().empty() ? std::string() : ", as '" + record.path() + "' says"));
        continue;
      }
    } else if (::unlink(st.target_path.c_str()) != 0) {
      say_problem(problems, st.final_path, "'" + st.final_path + "': this run's new file, since '" + failed.final_path + why +
                         " and the new file could not be removed (" + std::strerror(errno) + ")");
      continue;
    }
    say_problem(problems, st.final_path, "'" + st.final_path + "': left as it was, since '" + failed.final_path + why);
  }
  if (waits) record.keep();
  return record;
}

// Closes every unit of a staged name but held_unit, dropping its data and its temporary file.
void drop_open_staged(int held_unit = -1) {
  Table& t = table();
  for (auto it = t.units.begin(); it != t.units.end();) {
    if (it->second.staged < 0 || it->first == held_unit) {
      ++it;
      continue;
    }
    const int k = it->second.staged;
    std::string ignored;
    close_connection(it->second, true, &ignored);
    t.staged[static_cast<std::size_t>(k)].state = Staged::State::untouched;  // incomplete: the earlier file stays
    it = t.units.erase(it);
  }
}

// A failed run's LOG kept beside the file of its name takes a name of its own ("<name>.<pid>.log", as
// long as its temporary name): under that temporary name a later run that writes the name would
// remove it as a killed run's leftover, and with it the failed run's only account. An earlier file of
// that name (a run of the same process id) is never replaced: the LOG then stays as it is. The name
// it is kept under.
std::string keep_log_aside(const std::string& temp) {
  const std::string kept = temp.substr(0, temp.size() - std::string_view(".tmp").size()) + ".log";
  bool moved = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) == 0;
  if (!moved && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
    // A file system that cannot refuse to replace: the name is looked at first.
    struct stat sb {};
    moved = ::lstat(kept.c_str(), &sb) != 0 && errno == ENOENT && ::rename(temp.c_str(), kept.c_str()) == 0;
  }
  if (!moved) return temp;
  if (table().note_temporary) table().note_temporary(temp, false);
  return kept;
}

}  // namespace

bool log_kept_aside(int unit) {
  Table& t = table();
  const auto it = t.units.find(unit);
  if (it == t.units.end() || it->second.staged < 0 || static_cast<std::size_t>(it->second.staged) >= t.staged.size())
    return false;
  const Staged& st = t.staged[static_cast<std::size_t>(it->second.staged)];
  return !st.log_mark.empty() && !st.forgone && !st.yielded && !log_may_replace(st.target_path, st.log_mark);
}

bool settle_log_at_once(std::string_view line) {
  Table& t = table();
  Staged* log = nullptr;
  for (Staged& st : t.staged)
    if (!st.log_mark.empty() && st.state == Staged::State::written && !st.forgone && !st.yielded && !st.refused) log = &st;
  if (log == nullptr) return false;
  const int k = static_cast<int>(log - t.staged.data());
  const auto it = std::find_if(t.units.begin(), t.units.end(),
                               [&](const auto& u) { return u.second.kind == Kind::file && u.second.staged == k; });
  if (it != t.units.end()) {
    if (it->second.write_error != 0) return false;
    try {
      write_line_unchecked(it->first, line, nullptr);
    } catch (const std::bad_alloc&) {
      // The LOG as it stands is still the run's account.
    }
    std::string ignored;
    const bool closed = close_connection(it->second, false, &ignored) == 0 && it->second.fd < 0;
    // The run is ending: a refusal here leaves the LOG to go with the other files, not to the handler.
    t.pending_error = 0;
    t.pending_name.clear();
    if (!closed || it->second.write_error != 0) return false;
    t.units.erase(it);
  } else if (const int fd = ::open(log->temp_path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW); fd >= 0) {
    // Closed already (the fatal end had its last lines), waiting to take its name: the line follows them.
    [[maybe_unused]] ssize_t w = ::write(fd, line.data(), line.size());
    w = ::write(fd, "\n", 1);
    ::close(fd);
  }
  log->state = Staged::State::untouched;  // settled here: no later settling touches it
  if (!sync_path(log->temp_path.c_str(), false)) return false;
  bool placed = false;
  if (log_may_replace(log->target_path, log->log_mark)) {
    keep_earlier_mode(log->temp_path, log->target_path);
    placed = ::rename(log->temp_path.c_str(), log->target_path.c_str()) == 0;
    if (placed && t.note_temporary) t.note_temporary(log->temp_path, false);
  } else {
    placed = keep_log_aside(log->temp_path) != log->temp_path;
  }
  if (placed) sync_path(std::filesystem::path(log->target_path).parent_path().c_str(), true);
  return placed;
}

std::vector<std::string> settle_results(bool failed, int held_unit) {
  // The working folder looked at first: moved away and its name taken meanwhile, it has the names of
  // the staged results follow it (see absolute_path).
  [[maybe_unused]] const std::string here = absolute_path(".");
  Table& t = table();
  std::vector<std::string> problems;
  t.problem_paths.clear();
  const auto held_at = held_unit < 0 ? t.units.end() : t.units.find(held_unit);
  const int held = held_at == t.units.end() ? -1 : held_at->second.staged;
  drop_open_staged(held_unit);
  // Whether the run's set of results (the principal one and its companions) is whole.
  // A failed run whose principal result is not complete (one that stopped before beginning it, or a
  // run that writes none, such as one that does not simulate) leaves the earlier set as it was: its
  // companions written so far (a data file's first records, say) belong to results the run never
  // reached.
  bool principal_complete = false;
  for (const Staged& st : t.staged)
    if (st.role == Role::principal) principal_complete = principal_complete || st.state == Staged::State::written;
  const bool set_whole = !failed || (principal_complete && !t.result_refused);
  std::vector<std::string> folders;  // those whose entries changed, synced at the end
  const auto note_folder = [&](const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  };
  std::vector<const Staged*> order;
  for (const Staged& st : t.staged)
    if (st.role == Role::principal) order.push_back(&st);
  for (const Staged& st : t.staged)
    if (st.role != Role::principal && (held < 0 || &st != &t.staged[static_cast<std::size_t>(held)])) order.push_back(&st);
  for (const Staged* at : order)
    if (at->state == Staged::State::written) start_writing_out(at->temp_path);
  const auto may_settle = [&](const Staged& st) {
    return (st.role == Role::independent || set_whole) && !st.forgone && !st.yielded;
  };
  // Every result reaches the disk before any takes its name: one of the set (the principal result or
  // a companion) that the system fails to put there keeps the whole earlier set as it was.
  std::vector<int> sync_error(order.size(), 0);
  std::string set_unwritten;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const Staged& st = *order[i];
    if (st.state != Staged::State::written || !may_settle(st) || sync_path(st.temp_path.c_str(), false)) continue;
    sync_error[i] = errno;
    if (st.role != Role::independent && set_unwritten.empty()) set_unwritten = st.final_path;
  }
  // The members of the set that take their names, and those whose earlier files go, once all of them
  // are in place (the principal result first).
  std::vector<const Staged*> set_members;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const Staged& st = *order[i];
    const bool member = st.role != Role::independent && sync_error[i] == 0;
    const bool orphan = member && !set_unwritten.empty();
    if (orphan && set_whole && st.state != Staged::State::untouched && !st.forgone && !st.yielded)
      say_problem(problems, st.final_path, "'" + st.final_path + "': left as it was, since '" + set_unwritten + "' could not be written");
    const bool settle_it = may_settle(st) && !orphan;
    if (st.forgone && st.state == Staged::State::written)
      say_problem(problems, st.final_path, "'" + st.final_path + "': not written, since the run reads a file of that name");
    if (!settle_it) {
      ::unlink(st.temp_path.c_str());
      continue;
    }
    if (failed && st.state == Staged::State::written && !st.log_mark.empty() &&
        !log_may_replace(st.target_path, st.log_mark)) {
      // Kept only when its data are on the disk, as any result.
      if (sync_error[i] != 0) {
        say_problem(problems, st.final_path, "'" + st.final_path + "': the LOG is not put in place of this file, which is not a LOG, nor kept as '" +
                           st.temp_path + "': " + std::strerror(sync_error[i]));
        ::unlink(st.temp_path.c_str());
      } else {
        const std::string kept = keep_log_aside(st.temp_path);
        say_problem(problems, st.final_path, "'" + st.final_path + "': the LOG is not put in place of this file, which is not a LOG; it is kept as '" +
                           kept + "'");
        note_folder(kept);  // its name must reach the disk too, as a renamed result's does
      }
      continue;
    }
    if (st.state == Staged::State::written) {
      if (sync_error[i] != 0) {
        say_problem(problems, st.final_path, "'" + st.final_path + "': " + std::strerror(sync_error[i]));
        ::unlink(st.temp_path.c_str());
        continue;
      }
      keep_earlier_mode(st.temp_path, st.target_path);
      if (member) {
        set_members.push_back(&st);
        continue;
      }
      if (::rename(st.temp_path.c_str(), st.target_path.c_str()) != 0) {
        const std::string why = "'" + st.final_path + "': " + std::strerror(errno);
        // A LOG that cannot take its name is the run's only account: it is kept under a name of its own.
        const std::string kept = st.log_mark.empty() ? st.temp_path : keep_log_aside(st.temp_path);
        if (kept != st.temp_path) {
          say_problem(problems, st.final_path, why + "; the LOG is kept as '" + kept + "'");
          note_folder(kept);
        } else {
          say_problem(problems, st.final_path, why);
          ::unlink(st.temp_path.c_str());
        }
        continue;
      }
    } else if (st.state == Staged::State::removed) {
      ::unlink(st.temp_path.c_str());
      // A failed run removes no earlier file but a companion of a whole set.
      const bool remove_old = !failed || (st.role == Role::companion && principal_complete);
      if (remove_old && member) set_members.push_back(&st);
      if (!remove_old || member) continue;
      if (!removed(st.final_path.c_str())) {
        say_problem(problems, st.final_path, "'" + st.final_path + "' (its earlier file, which the run deleted): " + std::strerror(errno) +
                           "; it stays");
        continue;
      }
    } else {
      continue;
    }
    note_folder(st.target_path);
  }
  SettlingRecord record = settle_set(set_members, problems);
  for (const Staged* st : set_members) note_folder(st->target_path);
  // The renames are done: a folder whose new names may not be on the disk is a failed write of them.
  bool synced = true;
  for (const std::string& folder : folders) {
    if (sync_path(folder.c_str(), true)) continue;
    synced = false;
    say_problem(problems, folder, "'" + folder + "' (the folder, after its results took their names): " + std::strerror(errno));
  }
  // The record of the set goes only once the names are on the disk: a crash before could bring back the
  // names the set had, earlier files waiting beside new ones, with no record to settle them. Unsure of
  // them, the run leaves the record for a later run.
  if (synced && !record.remove()) {
    say_problem(problems, record.path(), "'" + record.path() + "' (the record of the set, once its results had their names): " +
                       std::strerror(errno) + "; it stays, for the next run to remove");
    record.keep();
  }
  if (held >= 0) {
    // The held result stays staged, alone, for the last call.
    Staged kept = std::move(t.staged[static_cast<std::size_t>(held)]);
    t.staged.clear();
    t.staged.push_back(std::move(kept));
    held_at->second.staged = 0;
    return problems;
  }
  t.staged.clear();
  t.result_refused = false;
  t.inputs.clear();
  return problems;
}

bool settling_record(std::string_view name) { return name.ends_with(settling_ending); }

namespace {

// What settle_left_set reads and names, kept where it needs no allocation.
char left_text[left_record_limit + 2];  // one byte more than a record may have, and its end
char left_waiting[4200];
char left_temp[4200];

struct LeftMember {
  char kind = 0;  // see SettlingRecord
  unsigned long long dev = 0, ino = 0;
  const char* path = nullptr;
};

// The next line of the text from at (its end '\0' now), nullptr at the end.
const char* next_line(char*& at, char* end) {
  if (at >= end) return nullptr;
  const char* line = at;
  while (at < end && *at != '\0') ++at;
  ++at;
  return line;
}

// The next member of the record, false after the last (the line "done" or the end).
bool next_member(char*& at, char* end, LeftMember& m) {
  const char* head = next_line(at, end);
  if (head == nullptr || (head[0] != 'x' && head[0] != 'n' && head[0] != 'r') || head[1] != ' ') return false;
  char* rest = nullptr;
  m.kind = head[0];
  m.dev = std::strtoull(head + 2, &rest, 10);
  m.ino = std::strtoull(rest, &rest, 10);
  m.path = next_line(at, end);
  return m.path != nullptr && m.path[0] == '/';
}

// The member's file of the record's process at path under ending (pid_side_name) in out, false when it does not fit.
bool side_name(char (&out)[4200], const char* path, const char* pid, std::string_view ending) {
  return pid_side_name_in(out, sizeof out, path, pid, ending);
}

// Whether the file at path is the member's file of the record (its new file; a deleted companion's earlier one).
bool holds_new(const char* path, const LeftMember& m) {
  struct stat sb {};
  return ::lstat(path, &sb) == 0 && S_ISREG(sb.st_mode) && sb.st_dev == m.dev && sb.st_ino == m.ino;
}

bool exists(const char* path) {
  struct stat sb {};
  return ::lstat(path, &sb) == 0;
}

char left_folder[4200];
char left_folder_synced[4200];

// The folder of the file at path synced, so that the names given in it are on the disk (a folder
// synced just before, the previous member's, is not synced again); false when the system reports
// that they may not be.
bool sync_folder_of(const char* path) {
  const std::size_t n = std::strlen(path);
  if (n >= sizeof left_folder) return false;
  std::memcpy(left_folder, path, n + 1);
  char* const slash = std::strrchr(left_folder, '/');
  if (slash == nullptr) return false;
  slash[slash == left_folder ? 1 : 0] = '\0';
  if (std::strcmp(left_folder, left_folder_synced) == 0) return true;
  if (!sync_path(left_folder, true)) return false;
  std::memcpy(left_folder_synced, left_folder, std::strlen(left_folder) + 1);
  return true;
}

// A rename by which a set a run left is settled: a file of a member moved to its name.
bool moved(const char* from, const char* to) {
  int e = 0;
  return !injected(testing::Op::settle_move, e) && ::rename(from, to) == 0;
}

// A record read into left_text, each line ended by '\0': the process id of the run that wrote it, and
// its members from first to end.
struct LeftRecord {
  const char* pid = nullptr;
  char* first = nullptr;
  char* end = nullptr;
};
// none: no record of this user's runs that others cannot write (its members are names anywhere, and
// a record that anyone who can write the folder put there would have files elsewhere removed or
// replaced on its word), nor one a run made whole; partial: one too long to be read whole; whole: read.
enum class Read { none, partial, whole };

Read read_left_record(const char* record, LeftRecord& r) {
  const int fd = ::open(record, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return Read::none;
  struct stat own {};
  if (::fstat(fd, &own) != 0 || !S_ISREG(own.st_mode) || own.st_uid != ::geteuid() || (own.st_mode & 022) != 0) {
    ::close(fd);
    return Read::none;
  }
  std::size_t n = 0;
  for (;;) {
    const ssize_t got = ::read(fd, left_text + n, sizeof left_text - 1 - n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    n += static_cast<std::size_t>(got);
  }
  ::close(fd);
  const std::size_t mark_size = sizeof settling_mark - 1;
  if (n < mark_size || std::memcmp(left_text, settling_mark, mark_size) != 0) return Read::none;
  if (n > left_record_limit) return Read::partial;  // more than it can read
  for (std::size_t i = 0; i < n; ++i)
    if (left_text[i] == '\n') left_text[i] = '\0';
  r.end = left_text + n;
  char* at = left_text + mark_size;
  r.pid = next_line(at, r.end);
  // A run writes the mark and its process id in one write and syncs the record before any file of its
  // set moves: a file without the id (a run ended as it wrote it) stood for no set that moved, and
  // names none. Taken for one that names every file, it kept every run from writing in its folder.
  if (r.pid == nullptr || r.pid[0] == '\0') return Read::none;
  r.first = at;
  return Read::whole;
}

}  // namespace

bool left_set_names(const char* record, const char* file) {
  LeftRecord r;
  const Read got = read_left_record(record, r);
  if (got != Read::whole) return got == Read::partial;
  LeftMember m;
  for (char* at = r.first; next_member(at, r.end, m);) {
    if (std::strcmp(m.path, file) == 0) return true;
    if (side_name(left_waiting, m.path, r.pid, waiting_ending) && std::strcmp(left_waiting, file) == 0) return true;
    if (side_name(left_temp, m.path, r.pid, ".tmp") && std::strcmp(left_temp, file) == 0) return true;
  }
  return false;
}

namespace {

// Whether the file at path is a record of a set as the program writes them: a regular file of this
// user's that begins with the mark.
bool a_record(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat sb {};
  char head[sizeof settling_mark - 1];
  const bool is = ::fstat(fd, &sb) == 0 && S_ISREG(sb.st_mode) && sb.st_uid == ::geteuid() &&
                  ::read(fd, head, sizeof head) == static_cast<ssize_t>(sizeof head) &&
                  std::memcmp(head, settling_mark, sizeof head) == 0;
  ::close(fd);
  return is;
}

// The other records of a settled set (the copies in its other folders, see SettlingRecord, or the
// record beside its first member when a copy is settled in its place) removed, the names of their
// removal on the disk, before this one goes: a copy left without the record would keep the runs in
// its folder from writing its members, and no run would settle it. One that stays keeps this one
// too, for a later try.
bool remove_copies(const char* record, const char* pid, char* const first, char* const end) {
  LeftMember m, before;
  bool whole = true;
  for (char* at = first; next_member(at, end, m);) {
    // The first member in its folder: none before it shares the folder.
    bool first_there = true;
    for (char* back = first; first_there && next_member(back, end, before) && before.path != m.path;)
      first_there = !same_folder(before.path, m.path);
    if (!first_there || !side_name(left_temp, m.path, pid, settling_ending) || std::strcmp(left_temp, record) == 0 ||
        !a_record(left_temp))
      continue;
    left_folder_synced[0] = '\0';  // synced again, after the removal
    if (!removed(left_temp) || !sync_folder_of(left_temp))
      whole = false;
  }
  return whole;
}

}  // namespace

bool left_set_unreadable(const char* record) {
  LeftRecord r;
  return read_left_record(record, r) == Read::partial;
}

LeftSet settle_left_set(const char* record) {
  LeftRecord r;
  const Read got = read_left_record(record, r);
  if (got == Read::none) return LeftSet::none;
  if (got == Read::partial) return LeftSet::unfinished;  // left as it is
  char* const end = r.end;
  const char* const pid = r.pid;
  char* const first = r.first;
  char* at = first;
  LeftMember m;
  // The set is put back unless it had every new file in place, or an earlier file is gone already.
  bool undo = true;
  while (next_member(at, end, m))
    if (m.kind == 'x' && holds_new(m.path, m) &&
        !(side_name(left_waiting, m.path, pid, waiting_ending) && exists(left_waiting)))
      undo = false;
  for (const char* line = first; line < end; line += std::strlen(line) + 1)
    if (std::strcmp(line, "done") == 0) undo = false;
  bool whole = true;
  at = first;
  while (next_member(at, end, m)) {
    if (m.kind == 'r') {
      // A deleted companion's earlier file goes with the new set: the file the record names it by, and
      // no other (a record that names one of no device and inode, or one since put in its place).
      if (!undo && holds_new(m.path, m) && ::unlink(m.path) != 0) whole = false;
      continue;
    }
    if (!side_name(left_waiting, m.path, pid, waiting_ending) || !side_name(left_temp, m.path, pid, ".tmp")) {
      whole = false;
      continue;
    }
    const bool placed = holds_new(m.path, m);
    bool done = true;
    if (undo && placed) {
      done = m.kind == 'x' ? moved(left_waiting, m.path) : ::unlink(m.path) == 0;
    } else if (undo) {
      for (const char* side : {static_cast<const char*>(left_waiting), static_cast<const char*>(left_temp)})
        if (holds_new(side, m)) ::unlink(side);
    } else if (placed) {
      if (exists(left_waiting) && !holds_new(left_waiting, m)) done = ::unlink(left_waiting) == 0;
    } else if (holds_new(left_waiting, m)) {
      done = moved(left_waiting, m.path);
    } else {
      done = holds_new(left_temp, m) && moved(left_temp, m.path);
    }
    whole = whole && done;
  }
  if (!whole) return LeftSet::unfinished;
  // The names moved reach the disk before the record goes: a crash after could otherwise bring back
  // the names the set had, with no record to settle them.
  left_folder_synced[0] = '\0';
  at = first;
  while (next_member(at, end, m))
    if (!sync_folder_of(m.path)) return LeftSet::unfinished;
  if (!remove_copies(record, pid, first, end)) return LeftSet::unfinished;
  ::unlink(record);
  return undo ? LeftSet::undone : LeftSet::finished;
}

namespace testing {

void reset() {
  {
    // A test's next working folder may be a new one with the number of a removed one.
    const std::lock_guard<std::mutex> hold(run_folder_mutex);
    run_folder_name.clear();
  }
  Table& t = table();
  drop_open_staged();
  for (const Staged& st : t.staged) ::unlink(st.temp_path.c_str());
  t.staged.clear();
  t.result_refused = false;
  t.staging = false;
  t.inputs.clear();
  for (auto& [unit, c] : t.units) {
    std::string ignored;
    close_connection(c, false, &ignored);
  }
  t.units.clear();
  preconnect(t);
  t.subrecord_limit = default_subrecord_limit;
  for (Fault& f : t.faults) f = Fault{};
  t.budget = DataBudget{};
  t.on_write_failure = nullptr;
  t.pending_error = 0;
  t.pending_name.clear();
  t.note_temporary = nullptr;
  t.after_placing = nullptr;
}

void after_placing(void (*f)()) { table().after_placing = f; }

void fail_writes_after(std::int64_t bytes, int error, std::string_view name_end) {
  DataBudget& b = table().budget;
  b.left = bytes < 0 ? -1 : bytes;
  b.error = error;
  b.name_end = std::string(name_end);
}

void set_subrecord_limit(std::int64_t bytes) {
  table().subrecord_limit = std::clamp<std::int64_t>(bytes, 1, default_subrecord_limit);
}

void fail_operations(Op op, int first, int count, int iostat) {
  Fault& f = table().faults[static_cast<int>(op)];
  f = Fault{};
  f.first = first;
  f.count = count;
  f.iostat = iostat;
}

int failures_injected(Op op) {
  const Fault& f = table().faults[static_cast<int>(op)];
  if (f.first <= 0 || f.seen < f.first) return 0;
  return std::min(f.seen - f.first + 1, f.count);
}

}  // namespace testing

}  // namespace fio
