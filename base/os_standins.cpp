// Stand-ins until the owning modules land: platform services, kqjobs, kqflexst, run-control accessors,
// the compiler code and the 19-digit random text (declared in base/kq_os_standins.hpp).
#include "base/kq_os_standins.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include "base/console.hpp"
#include "base/kq_callinfo.hpp"
#include "base/kq_convert.hpp"
#include "base/kq_output.hpp"
#include "base/termination.hpp"
#include "env/kqbas1_variables.hpp"
#include "env/kqrun.hpp"

namespace fs = std::filesystem;

// Weak, so that the owning module's definition wins once it lands.
#define STANDIN __attribute__((weak))

// ---- base/platform (stand-in until the owning module lands) ----
namespace platform {

namespace {
std::string trimmed(std::string_view s) { return std::string(trim_right(s)); }
SleepFunction& sleep_function() {
  static SleepFunction f;
  return f;
}
bool report(const std::error_code& ec, std::string* error) {
  if (error) *error = ec.message();
  return false;
}
}  // namespace

STANDIN bool file_exists(std::string_view name) {
  const std::string n = trimmed(name);
  struct stat st {};
  return !n.empty() && ::stat(n.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

STANDIN bool directory_exists(std::string_view name) {
  std::error_code ec;
  const std::string n = trimmed(name);
  return !n.empty() && fs::is_directory(fs::path(n), ec);
}

STANDIN std::optional<std::string> get_env(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  if (v == nullptr) return std::nullopt;
  return std::string(v);
}

STANDIN void sleep_seconds(int seconds) {
  if (sleep_function()) {
    sleep_function()(seconds);
    return;
  }
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::seconds(seconds));
}

STANDIN SleepFunction set_sleep_function(SleepFunction f) {
  SleepFunction previous = std::move(sleep_function());
  sleep_function() = std::move(f);
  return previous;
}

STANDIN InstantSleep::InstantSleep() {
  previous_ = set_sleep_function([this](int s) {
    ++calls;
    total_seconds += s;
  });
}
STANDIN InstantSleep::~InstantSleep() { set_sleep_function(std::move(previous_)); }

STANDIN bool copy_file(std::string_view from, std::string_view to, std::string* error) {
  std::error_code ec;
  if (!fs::copy_file(fs::path(trimmed(from)), fs::path(trimmed(to)), fs::copy_options::overwrite_existing, ec))
    return report(ec, error);
  return true;
}

STANDIN bool remove_file(std::string_view name, std::string* error) {
  std::error_code ec;
  if (!fs::remove(fs::path(trimmed(name)), ec)) {
    if (!ec) ec = std::make_error_code(std::errc::no_such_file_or_directory);
    return report(ec, error);
  }
  return true;
}

STANDIN bool make_directory(std::string_view name, std::string* error) {
  std::error_code ec;
  fs::create_directories(fs::path(trimmed(name)), ec);
  if (ec) return report(ec, error);
  return true;
}

STANDIN bool remove_files_in_directory(std::string_view dir, std::string* error) {
  std::error_code ec;
  bool ok = true;
  for (const auto& entry : fs::directory_iterator(fs::path(trimmed(dir)), ec)) {
    std::error_code ec2;
    if (entry.is_directory(ec2)) continue;
    if (!fs::remove(entry.path(), ec2) && ec2) ok = report(ec2, error);
  }
  if (ec) return report(ec, error);
  return ok;
}

}  // namespace platform

// ---- kqjobs (stand-in until the owning module lands) ----
namespace kqjobs {

STANDIN void kqsleep(std::int32_t waitmilliseconds) {
  const long s = std::lround(static_cast<double>(waitmilliseconds) / 1000.0);
  platform::sleep_seconds(s <= 0 ? 1 : static_cast<int>(s));
}

STANDIN void ic_filename(std::string_view) {}

}  // namespace kqjobs

// ---- kqflexst (stand-in until the owning module lands) ----
STANDIN void kqflexst(std::string_view filename, bool& fileexists, ErrorText&) {
  fileexists = platform::file_exists(filename);
}

// ---- run-control accessors (stand-in until the owning module lands) ----
namespace {
void flag_stop(std::string_view caller, std::string_view text, ErrorText& errmes) {
  if (is_error(errmes)) return;
  errmes = text;
  termination::error_stop(caller, errmes.view(), termination::prog_err_id);
}
}  // namespace

STANDIN void kqefo(bool& efo, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQEFO");
  const char c = kqrun::kqrcon(15);
  efo = c == 'y';
  if (c != 'y' && c != 'n') flag_stop("KQEFO", "E-UNEXPECTED VALUE OF KQRCON(15:15)", errmes);
}
STANDIN void kqsefo(bool efo, ErrorText&) {
  kq_callinfo::Frame frame("KQSEFO");
  kqrun::kqrcon(15) = efo ? 'y' : 'n';
}
STANDIN void kqclf(bool& convlf, bool& echcon, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQCLF");
  const char c = kqrun::kqrcon(12);
  convlf = c == 'y' || c == 'Y';
  echcon = c == 'Y';
  if (c != 'y' && c != 'Y' && c != 'n') {
    kqrun::kqrcon(12) = 'n';
    flag_stop("KQCLF", "E-Unexpected Report info in KQRCON(12:12)", errmes);
  }
}
STANDIN void kqsclf(bool convlf, bool echcon, ErrorText&) {
  kq_callinfo::Frame frame("KQSCLF");
  kqrun::kqrcon(12) = !convlf ? 'n' : (echcon ? 'Y' : 'y');
}
STANDIN void kqtlf(bool& testlf, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQTLF");
  const char c = kqrun::kqrcon(10);
  testlf = c == 'y';
  if (c != 'y' && c != 'n') {
    kqrun::kqrcon(10) = 'n';
    flag_stop("KQTLF", "E-Unexpected Report info in KQRCON(10:10)", errmes);
  }
}
STANDIN void kqstlf(bool testlf, ErrorText&) {
  kq_callinfo::Frame frame("KQSTLF");
  kqrun::kqrcon(10) = testlf ? 'y' : 'n';
}
STANDIN void kqccmp(std::span<char> code, ErrorText&) {
  kq_callinfo::Frame frame("KQCCMP");
  const std::string_view c = "GF64  ";
  for (std::size_t i = 0; i < code.size(); ++i) code[i] = i < c.size() ? c[i] : ' ';
}

// ---- nd_random_number (stand-in until the owning module lands) ----
namespace nd_random_number {

STANDIN FixedText<19> random_str_ch19() {
  static std::mt19937_64 gen{std::random_device{}()};
  std::string digits = std::to_string(gen() >> 1);
  digits.insert(0, 19 - digits.size(), '0');
  return FixedText<19>(digits);
}

}  // namespace nd_random_number

// ---- byte access to a file on a unit (stand-in until base/fio lands) ----
namespace os_standin_io {

namespace {
struct Connection {
  int fd = -1;
  std::string name;
};
std::map<std::int32_t, Connection>& connections() {
  static std::map<std::int32_t, Connection> c;
  return c;
}
Connection* find(std::int32_t unit) {
  auto it = connections().find(unit);
  return it == connections().end() ? nullptr : &it->second;
}
}  // namespace

int open_stream(std::int32_t unit, std::string_view name, bool create_new, bool read_only) {
  close(unit, false);
  const std::string n(trim_right(name));
  const int flags = create_new ? (O_CREAT | O_EXCL | O_RDWR) : (read_only ? O_RDONLY : O_RDWR);
  const int fd = ::open(n.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  connections()[unit] = Connection{fd, n};
  return 0;
}

int close(std::int32_t unit, bool delete_file) {
  Connection* c = find(unit);
  if (c == nullptr) return 0;
  int status = ::close(c->fd) == 0 ? 0 : errno;
  if (delete_file && ::unlink(c->name.c_str()) != 0 && status == 0) status = errno;
  connections().erase(unit);
  return status;
}

int read(std::int32_t unit, std::span<std::byte> items) {
  Connection* c = find(unit);
  if (c == nullptr) return EBADF;
  std::size_t got = 0;
  while (got < items.size()) {
    const ssize_t r = ::read(c->fd, items.data() + got, items.size() - got);
    if (r < 0) return errno;
    if (r == 0) return -1;
    got += static_cast<std::size_t>(r);
  }
  return 0;
}

int write(std::int32_t unit, std::span<const std::byte> data) {
  Connection* c = find(unit);
  if (c == nullptr) return EBADF;
  std::size_t put = 0;
  while (put < data.size()) {
    const ssize_t r = ::write(c->fd, data.data() + put, data.size() - put);
    if (r < 0) return errno;
    put += static_cast<std::size_t>(r);
  }
  return 0;
}

int rewind(std::int32_t unit) {
  Connection* c = find(unit);
  if (c == nullptr) return EBADF;
  return ::lseek(c->fd, 0, SEEK_SET) < 0 ? errno : 0;
}

std::int64_t bytes_left(std::int32_t unit) {
  Connection* c = find(unit);
  if (c == nullptr) return -1;
  struct stat st {};
  const off_t pos = ::lseek(c->fd, 0, SEEK_CUR);
  if (pos < 0 || ::fstat(c->fd, &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size - pos);
}

std::string name_of(std::int32_t unit) {
  Connection* c = find(unit);
  return c == nullptr ? std::string() : c->name;
}

}  // namespace os_standin_io

// ---- unit table (stand-in until the owning module lands) ----
namespace {
namespace kv = kqbas1_variables;
// Table position of a unit number, 0 when it is none of the table.
std::size_t unit_position(std::int32_t lunit) {
  return lunit >= 51 && lunit <= 50 + kv::mmaxun ? static_cast<std::size_t>(lunit - 50) : 0;
}
}  // namespace

STANDIN void kquni2(std::string_view action, std::int32_t& lunit, std::span<char> undesc, ErrorText& errmes) {
  const std::string_view a = trim_right(action);
  for (std::size_t i = 1; i <= static_cast<std::size_t>(kv::mmaxun); ++i) kv::kqunitnumber[i] = 50 + static_cast<std::int32_t>(i);
  if (a == "new") {
    for (std::size_t i = 1; i <= static_cast<std::size_t>(kv::mmaxun); ++i) {
      if (kv::unitalloc[i]) continue;
      kv::unitalloc[i] = true;
      lunit = kv::kqunitnumber[i];
      kv::unitwidth[i] = kv::unitwide;
      kv::undsc[i] = std::string_view(undesc.data(), undesc.size());
      kv::istempcopyopen[i] = 'n';
      kv::kqishafile[i] = false;
      return;
    }
    errmes = "E - No unit numbers left";
    termination::error_stop("KQUNI2", errmes.view(), termination::user_err_id);
    return;
  }
  const std::size_t i = unit_position(lunit);
  if (i == 0) {
    errmes = "E - LUNIT does not exist";
    termination::error_stop("KQUNI2", errmes.view(), termination::user_err_id);
    return;
  }
  if (a == "end") {
    kv::unitalloc[i] = false;
    kv::istempcopyopen[i] = '?';
    kv::kqishafile[i] = false;
  } else if (a == "tempcopy") {
    kv::istempcopyopen[i] = 'y';
  } else if (a == "nottempc") {
    kv::istempcopyopen[i] = 'n';
  } else if (a == "tempc?") {
    if (!undesc.empty()) {
      std::fill(undesc.begin(), undesc.end(), ' ');
      undesc[0] = kv::istempcopyopen[i];
    }
  } else if (a == "desc") {
    for (std::size_t k = 0; k < undesc.size(); ++k) undesc[k] = k < 6 ? kv::undsc[i](k + 1) : ' ';
  }
}

STANDIN void kqunit(std::string_view action, std::int32_t& lunit, ErrorText& errmes) {
  FixedText<6> blank;
  kquni2(action, lunit, std::span<char>(blank.data(), blank.size()), errmes);
}

STANDIN void kqiefn(std::int32_t outun, std::int32_t filun, std::string_view mes, ErrorText&) {
  kq_output::kq_to_out('u', outun, trim_right(mes), " ", os_standin_io::name_of(filun));
}

STANDIN void kqtios(std::int32_t) {}

// ---- opening and closing (stand-in until the owning module lands: no retries, no test record) ----
STANDIN void opseq(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view form,
                   std::int32_t, std::int32_t& acrecl, bool& openok, ErrorText& errmes) {
  oseq = oseq_record{};
  openok = false;
  acrecl = 0;
  const std::string name(trim_right(fname));
  if (name.empty()) return;
  auto lower = [](std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  const std::string st = lower(status), fm = lower(form);
  if ((st != "old" && st != "wro" && st != "new" && st != "nwk") ||
      (fm != "formatted" && fm != "unformatted" && fm != "stream")) {
    errmes = "E-Unexpected STATUS or FORM";
    termination::error_stop("OPSEQ", errmes.view(), termination::prog_err_id);
    return;
  }
  if (st == "old" || st == "wro") {
    if (!platform::file_exists(name)) {
      oseq.omess = 4;
      return;
    }
    if (st == "old" && fm != "formatted") {
      std::int32_t omess = 0;
      kqlahtbf(name, omess, errmes);
      if (omess == 22) {
        oseq.omess = 22;
        return;
      }
    }
    const int ios = os_standin_io::open_stream(unit, name, false, st == "old");
    if (ios != 0) {
      oseq.openiostat = ios;
      oseq.openiostatset = true;
      return;
    }
  } else {
    ::unlink(name.c_str());
    const int ios = os_standin_io::open_stream(unit, name, true, false);
    if (ios != 0) {
      oseq.omess = 0;
      oseq.openiostat = ios;
      oseq.openiostatset = true;
      return;
    }
  }
  openok = true;
  termination_types::add_file_handle(unit, "created", "keep", name);
}

STANDIN void clseq(std::int32_t unit, std::string_view status, ErrorText& errmes) {
  const std::size_t i = unit_position(unit);
  const bool tempcopy = i != 0 && kv::istempcopyopen[i] == 'y';
  os_standin_io::close(unit, trim_right(status) == "delete" || tempcopy);
  termination_types::delete_file_handle(unit);
  if (i != 0) kqbas1_procedures::setkqishafile(unit, false, errmes);
}

STANDIN void kqrew(std::int32_t un, ErrorText&) { os_standin_io::rewind(un); }

// ---- files settled at the end of the run (stand-in until the owning module lands: no list) ----
namespace termination_types {
STANDIN void add_file_handle(std::int32_t, std::string_view, std::string_view, std::string_view, bool) {}
STANDIN void delete_file_handle(std::int32_t) {}
}  // namespace termination_types

// ---- header array marks and index (stand-in until the owning module lands) ----
namespace kqbas1_procedures {
STANDIN void setkqishafile(std::int32_t unit, bool ishafile, ErrorText& errmes) {
  const std::size_t i = unit_position(unit);
  if (i == 0 || !kv::unitalloc[i]) {
    errmes = "E-Unit not allocated";
    termination::error_stop("SetKQIsHAFile", errmes.view(), termination::prog_err_id);
    return;
  }
  kv::kqishafile[i] = ishafile;
}
STANDIN void getkqishafile(std::int32_t unit, bool& ishafile, ErrorText& errmes) {
  const std::size_t i = unit_position(unit);
  if (i == 0 || !kv::unitalloc[i]) {
    errmes = "E-Unit not allocated";
    termination::error_stop("GetKQISHAFile", errmes.view(), termination::prog_err_id);
    return;
  }
  ishafile = kv::kqishafile[i];
}
}  // namespace kqbas1_procedures

namespace read_header_methods {
// Stand-in until the owning module lands: builds no index.
STANDIN void create_har_file_index(std::int32_t) {}
}  // namespace read_header_methods

// ---- header array record layer (stand-in until the owning module lands) ----
// "rd": looks among the first six header-name records (4-byte records of a non-blank name) for
// "XXWT"; its value is the last two characters of the second record after the name record.
STANDIN void kqflwt(std::string_view action, std::int32_t thisunit, std::span<char> thisfilewritetype,
                    ErrorText& errmes) {
  if (trim_right(action) != "rd") {
    errmes = "E-Unexpected action";
    termination::error_stop("KQFLWT", errmes.view(), termination::prog_err_id);
    return;
  }
  std::string type = "4b";
  os_standin_io::rewind(thisunit);
  auto next_record = [&](std::vector<std::byte>& content) {
    std::byte len[4];
    if (os_standin_io::read(thisunit, len) != 0) return false;
    std::int32_t l = 0;
    std::memcpy(&l, len, 4);
    if (l < 0 || l > os_standin_io::bytes_left(thisunit)) return false;
    content.resize(static_cast<std::size_t>(l));
    return os_standin_io::read(thisunit, content) == 0 && os_standin_io::read(thisunit, len) == 0;
  };
  std::vector<std::byte> rec;
  int names = 0;
  while (names < 6 && next_record(rec)) {
    if (rec.size() != 4) continue;
    const std::string name(reinterpret_cast<const char*>(rec.data()), 4);
    if (trim_right(name).empty()) continue;
    ++names;
    if (name != "XXWT") continue;
    if (next_record(rec) && next_record(rec) && rec.size() >= 2)
      type.assign(reinterpret_cast<const char*>(rec.data()) + rec.size() - 2, 2);
    break;
  }
  os_standin_io::rewind(thisunit);
  for (std::size_t k = 0; k < thisfilewritetype.size(); ++k) thisfilewritetype[k] = k < type.size() ? type[k] : ' ';
}

// Stand-in until the owning module lands: reads and prints nothing, reports no problem.
STANDIN void rcrepw(std::int32_t, std::string_view, bool, std::int32_t, ErrorText&) {}

// ---- more run-control accessors and answers (stand-in until the owning module lands) ----
STANDIN void kqeci(bool& eci, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQECI");
  const char c = kqrun::kqrcon(17);
  eci = c == 'y';
  if (c != 'y' && c != 'n') flag_stop("KQECI", "E-UNEXPECTED VALUE OF KQRCON(17:17)", errmes);
}
STANDIN void kqseci(bool eci, ErrorText&) {
  kq_callinfo::Frame frame("KQSECI");
  kqrun::kqrcon(17) = eci ? 'y' : 'n';
}
STANDIN void kqrec(bool& isrec, ErrorText&) {
  kq_callinfo::Frame frame("KQREC");
  isrec = kqrun::kqrcon(1) == 'r';
}
STANDIN void kqsrec(bool isrec, ErrorText&) {
  kq_callinfo::Frame frame("KQSREC");
  kqrun::kqrcon(1) = isrec ? 'r' : 'n';
}

STANDIN void kqincs(std::span<char> chstr, ErrorText& errmes) {
  std::string line;
  if (!console::current().stdin_line(line)) {
    errmes = "E-DONEOK problem";
    termination::error_stop("KQINCS", errmes.view(), termination::prog_err_id);
    return;
  }
  for (std::size_t k = 0; k < chstr.size(); ++k) chstr[k] = k < line.size() ? line[k] : ' ';
}

STANDIN void kqdfnm(bool& tryag, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQDFNM");
  bool isrec = false;
  kqrec(isrec, errmes);
  if (!isrec) {
    termination::error_stop("KQDFNM", "E-Unexpected input in non-recovery mode", termination::inp_non_recov_err_id);
    return;
  }
  kq_output::kq_to_out('t', 0, "\\\\n Do you wish to enter a different file name?    [Y/n]");
  FixedText<80> answer;
  kqincs(std::span<char>(answer.data(), answer.size()), errmes);
  const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(answer(1))));
  tryag = c != 'n';
  if (!tryag) kq_output::kq_to_out('t', 0, "  (Not attempting again to open the file.)");
}
