// The lock of a run's work files and the list of its temporary files (flock on the lock file).
#include "base/files/kq_run_lock.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <sstream>
#include <utility>
#include <vector>

#include "base/core/console.hpp"
#include "base/fio/fio.hpp"

namespace kq_run_lock {

std::string holder_note(const Result& r) {
  return r.shared || r.holder <= 0 ? std::string() : " (process " + std::to_string(r.holder) + ")";
}

std::string foreign_note(const Result& r, std::string_view lock_file) {
  const std::string name(lock_file);
  return r.outcome == Outcome::foreign && r.error == ELOOP
             ? "a symbolic link '" + name + "' is there where the run's lock file goes, which the run does not lock through"
             : "a file '" + name + "' is there that is not a lock file of this program";
}

namespace {

struct State {
  int fd = -1;
  std::string path;                // the lock file, absolute
  int early_fd = -1;               // the early lock file, until the lock is taken
  std::string early_path;
  std::vector<std::string> noted;  // absolute names, in the order noted
  struct Claim {
    std::string path;  // the claim file
    int fd = -1;
    bool shared = false;  // an input's, which other runs that read the file share
  };
  std::vector<Claim> claims;
  std::vector<std::pair<std::string, fio::LeftSet>> left_sets;  // records of earlier runs met, and what was done
};
State state;

// The lock file that lists the run's files now (the early one until the lock is taken), for a
// signal's handler: its descriptor and its name, kept where the handler reads them without locks.
volatile int listing_fd = -1;
char listing_path[4096] = "";
// The folder of that file, open: the handler removes the listed files there by their names in it, so
// that a folder moved away while the run works, and a new one made under its name, has the run's own
// files removed and the new folder's files of those names left as they are.
volatile int listing_folder_fd = -1;

// The claims as a signal's handler reads them (a claim file's name that does not fit is left out).
struct HandledClaim {
  int fd = -1;
  bool shared = false;
  char path[1024] = "";
};
HandledClaim handled_claims[64];
volatile int handled_claim_count = 0;

// The work folders and processes as a signal's handler reads them (see note_work_folder), by slot.
struct HandledWork {
  char folder[1024] = "";  // empty: none
  char names[4][64] = {};  // see work_file
  int count = 0;
  pid_t pid = 0;
};
HandledWork handled_work[4];

// Whether the open file fd is still the file under path: a result the run settled under the name
// (its LOG named as the lock file, say) has taken its place. Only calls a signal's handler may make.
bool still_named(int fd, const char* path) {
  struct stat mine {}, named {};
  return ::fstat(fd, &mine) == 0 && ::stat(path, &named) == 0 && mine.st_ino == named.st_ino &&
         mine.st_dev == named.st_dev;
}

// The errno values by which a file system says it takes no locks of a kind.
bool no_locks_here(int e) { return e == ENOLCK || e == EOPNOTSUPP || e == ENOSYS || e == EINVAL; }

// What the tests make the file system refuse (see testing::refuse_locks).
int refused_flock = 0;
bool refused_record_locks = false;

// The lock of the open file fd taken or changed without waiting (mode LOCK_EX, LOCK_SH or LOCK_UN):
// 0, EWOULDBLOCK when another holds it, else the system's errno. A file system that takes no flock
// locks (some network and FUSE file systems refuse them with ENOLCK or EOPNOTSUPP) is given the
// record lock of the whole file on the open file (F_OFD_SETLK), which is held, shared and let go as
// the flock lock is; all runs on that file system take the same kind. Only calls a signal's handler
// may make.
int try_lock(int fd, int mode) {
  const int e = refused_flock != 0 ? refused_flock : ::flock(fd, mode | LOCK_NB) == 0 ? 0 : errno;
  if (e == 0 || !no_locks_here(e)) return e;
  if (refused_record_locks) return e;
  struct flock whole {};
  whole.l_type = static_cast<short>(mode == LOCK_EX ? F_WRLCK : mode == LOCK_SH ? F_RDLCK : F_UNLCK);
  whole.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &whole) == 0) return 0;
  return errno == EAGAIN || errno == EACCES ? EWOULDBLOCK : errno;
}

// A claim let go: its file removed, unless other runs share the lock (of an input they read) or
// another file has taken the name, and its lock. Only calls a signal's handler may make.
void let_go(int fd, const char* path, bool shared) {
  if ((!shared || try_lock(fd, LOCK_EX) == 0) && still_named(fd, path)) ::unlink(path);
  ::close(fd);
}

// The run settles its results: a signal no longer ends it (see settle_results).
volatile sig_atomic_t settling = 0;

// The thread that handles the signals that end the run: the one that installed the handler, which
// alone changes the state above. The kernel hands a signal sent to the process to any thread that
// does not block it (another when this one blocks it, or is stopped), and a handler run there would
// race this thread's updates: it passes the signal on to this thread, which takes it when it lets
// it in.
pthread_t handling_thread{};

void set_listing(int fd, const std::string& path) {
  sigset_t all, before;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_BLOCK, &all, &before);
  listing_fd = fd;
  const std::size_t n = std::min(path.size(), sizeof listing_path - 1);
  std::memcpy(listing_path, path.data(), n);
  listing_path[n] = '\0';
  if (listing_folder_fd >= 0) ::close(listing_folder_fd);
  const std::string folder = std::filesystem::path(path).parent_path().string();
  listing_folder_fd = fd < 0 || folder.empty() ? -1 : ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// The descriptor the list is written to: the lock file's, else the early one's.
int list_fd() { return state.fd >= 0 ? state.fd : state.early_fd; }

std::string absolute_name(std::string_view name) {
  return std::filesystem::path(fio::absolute_path(name)).lexically_normal().string();
}

// Whether the tests make the file system refuse to cut a file (see testing::refuse_truncates).
int refused_truncate = 0;
// The bytes of lock-file text the tests let the file system take before it refuses the rest with
// refused_write (see testing::refuse_writes_after); -1: all.
std::int64_t write_budget = -1;
int refused_write = 0;
// The errno with which the tests make the file system refuse to remove what an earlier run left (see
// testing::refuse_removals); 0: none.
int refused_removal = 0;

// One write of a lock file's text at off (at its end when off < 0), as the system makes it: it may
// take only a part. A write that takes nothing is refused, as by a full disk.
ssize_t put(int fd, const char* data, std::size_t n, off_t off) {
  if (write_budget == 0) {
    errno = refused_write;
    return -1;
  }
  if (write_budget > 0) n = std::min(n, static_cast<std::size_t>(write_budget));
  const ssize_t k = off >= 0 ? ::pwrite(fd, data, n, off) : ::write(fd, data, n);
  if (k > 0 && write_budget > 0) write_budget -= k;
  if (k == 0 && n > 0) {
    errno = ENOSPC;
    return -1;
  }
  return k;
}

bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = put(fd, text.data() + done, text.size() - done, -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The lock file's text replaced by text without passing through an empty or shorter first line:
// written over the old text from the start, then cut to its length. Each text this run writes begins
// with the mark and its process id, so that a run refused at any moment reads the id once it has been
// written. A shorter text is written with empty lines (which no reader takes for a name) up to the
// old length: a cut that fails, or never comes (the process killed), leaves no line of the old text
// after it, which the next run or a signal's handler would read as a file to remove. Signals wait
// until the text is whole: a handler never reads a list written halfway.
bool rewrite(int fd, const std::string& text) {
  struct stat sb {};
  if (::fstat(fd, &sb) != 0) return false;
  std::string whole = text;
  if (static_cast<off_t>(whole.size()) < sb.st_size) whole.resize(static_cast<std::size_t>(sb.st_size), '\n');
  sigset_t all, before;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_BLOCK, &all, &before);
  std::size_t done = 0;
  bool written = true;
  while (written && done < whole.size()) {
    const ssize_t n = put(fd, whole.data() + done, whole.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    written = n >= 0;
    if (written) done += static_cast<std::size_t>(n);
  }
  const int e = errno;
  // Not cut, the text still reads as the list written: the empty lines after it are passed over.
  if (written && whole.size() > text.size() && refused_truncate == 0) {
    [[maybe_unused]] const int cut = ::ftruncate(fd, static_cast<off_t>(text.size()));
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  errno = e;
  return written;
}

// The first line of every lock and claim file the program writes: a file of the name without it is
// the user's own, and is neither written over nor removed.
constexpr std::string_view mark = "FENMOR lock file\n";

// The head of a lock file: the mark and this run's process id.
std::string own_head() { return std::string(mark) + std::to_string(static_cast<long>(::getpid())) + "\n"; }

// After the process id in the claim file of an input, which the runs that read it share: the last of
// them to let go holds the lock alone for a moment, and a run that meets it then waits for it.
constexpr std::string_view reading = " reads";
std::string own_reading_head() {
  return std::string(mark) + std::to_string(static_cast<long>(::getpid())) + std::string(reading) + "\n";
}

// After the process id in the lock file of a run's work files (never a claim of a file): a run refused
// at a file whose claim has the lock file's name is told that, not that the holder writes the file.
constexpr std::string_view working = " work files";

// This run's lock file text: the head, then the files noted.
std::string own_text() {
  std::string text = std::string(mark) + std::to_string(static_cast<long>(::getpid())) + std::string(working) + "\n";
  for (const std::string& n : state.noted) text += n + "\n";
  return text;
}

std::string read_all(int fd) {
  std::string text;
  char buf[4096];
  off_t at = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, buf, sizeof buf, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
    at += n;
  }
  return text;
}

// Whether a file of a lock file's name is one the program writes: empty (made a moment ago), marked,
// or as earlier versions wrote it (a process id, then absolute file names).
bool a_lock_files_text(const std::string& text) {
  if (text.empty() || text.starts_with(mark)) return true;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  if (line.empty() || line.size() > 18 || !std::all_of(line.begin(), line.end(), ::isdigit)) return false;
  while (std::getline(in, line))
    if (!line.starts_with("/")) return false;
  return true;
}

// The text after the mark (the whole text of an earlier version's file).
std::string_view unmarked(const std::string& text) {
  std::string_view t = text;
  if (t.starts_with(mark)) t.remove_prefix(mark.size());
  return t;
}

// The process id of the run that wrote a lock file (after the mark).
long holder_of(const std::string& text) {
  long pid = 0;
  std::istringstream in{std::string(unmarked(text))};
  in >> pid;
  return in ? pid : 0;
}

// Only a regular file is removed, never what a symbolic link points to nor a directory; whether it was.
bool remove_regular(const std::string& name) {
  struct stat sb {};
  return ::lstat(name.c_str(), &sb) == 0 && S_ISREG(sb.st_mode) && ::unlink(name.c_str()) == 0;
}

// A file an earlier run left, removed; one the system keeps (a folder that takes no deletion) is
// named in left and stays listed, for the next run to remove. False when it is not removed.
bool remove_leftover(const std::string& name, std::vector<std::string>* left) {
  struct stat sb {};
  if (::lstat(name.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) return false;
  if (refused_removal == 0 && ::unlink(name.c_str()) == 0) return true;
  if (refused_removal == 0 && errno == ENOENT) return false;
  note(name);
  if (left != nullptr) left->push_back(name);
  return false;
}

// The suffixes of the work files a run names after its Solution file, Command file or Equations file.
constexpr std::string_view work_file_suffixes[] = {".swk", ".pwk", ".uwk", ".cwk", ".dwk", ".iwk", ".ewk", ".rdt",
                                                   ".cdk", ".e2k", ".el2", ".en0", ".pn0", ".uc5", ".uc6", ".uc7",
                                                   ".uc8", ".fak", ".mvk", ".s1k", ".msk", ".smk"};

// Whether base ends with "." and a process id and then ending ("<name>.<pid>.tmp").
bool ends_with_pid_and(std::string_view base, std::string_view ending) {
  if (!base.ends_with(ending)) return false;
  base.remove_suffix(ending.size());
  const std::size_t dot = base.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == base.size()) return false;
  return std::all_of(base.begin() + static_cast<std::ptrdiff_t>(dot) + 1, base.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// Whether a file name (without its folder) is that of one of the program's temporary files: "kq", then
// digits or x's ("kqxx1", "kq" and 19 digits), then a suffix.
bool a_temporary_name(std::string_view base) {
  const std::size_t dot = base.find('.');
  return base.starts_with("kq") && dot != std::string_view::npos && dot > 2 &&
         std::all_of(base.begin() + 2, base.begin() + static_cast<std::ptrdiff_t>(dot),
                     [](char c) { return (c >= '0' && c <= '9') || c == 'x'; });
}

// Whether a file name (without its folder) is of a form the program gives only the files it makes for
// itself: a temporary "kq...", a result's temporary "<name>.<pid>.tmp" and a set's record
// "<name>.<pid>.settling", a work file (by its suffix) and the assertion failure file. An earlier file
// of a set waiting as "<name>.<pid>.old", and a LOG kept aside as "<name>.<pid>.log", are not.
bool a_name_the_program_makes(std::string_view base) {
  if (a_temporary_name(base) || ends_with_pid_and(base, ".tmp") || ends_with_pid_and(base, ".settling"))
    return true;
  if (base.ends_with(".har") && base.find("-assert-arith-fail") != std::string_view::npos) return true;
  return std::any_of(std::begin(work_file_suffixes), std::end(work_file_suffixes),
                     [&](std::string_view s) { return base.size() > s.size() && base.ends_with(s); });
}

// Whether a name an earlier run listed is one of a run's own files: in the folder of the file listing
// (the lock file, or an early lock file) and of a form the program gives its own files, or a temporary
// file the program named itself ("kq..." in the temporary folder). The list is read from a file
// that anyone who can write the folder may have put there, so a name elsewhere (another folder's
// file, "../x") and a file of another form (the run's Command file, its data, an earlier result) are
// never removed on its word: no list the program writes names them.
bool a_runs_own_file(const std::string& name, const std::string& listing) {
  const std::filesystem::path p = std::filesystem::path(absolute_name(name));
  const std::filesystem::path folder = std::filesystem::path(listing).parent_path();
  const std::string base = p.filename().string();
  return (p.parent_path() == folder && a_name_the_program_makes(base)) || a_temporary_name(base);
}

// Whether name is a regular file (not followed as a link) of this user's.
bool a_regular_file_of_this_users(const std::string& name) {
  struct stat sb {};
  return ::lstat(name.c_str(), &sb) == 0 && S_ISREG(sb.st_mode) && sb.st_uid == ::geteuid();
}

// A record of a set of results in another folder (the Solution file a link into it) is settled too
// when it is a regular file of this user's; no other file there is removed on the list's word.
bool a_runs_own_record(const std::string& name) {
  return fio::settling_record(name) && a_regular_file_of_this_users(name);
}

// A temporary file the run that wrote the list made in a folder other than the list's (a work file
// named after a Command file in another folder than the Solution file, a result elsewhere):
// "<name>.<pid>.tmp" with that run's process id, a regular file of this user's. A name of this form
// is given only to a file that process made for itself.
bool a_runs_own_temporary(const std::string& name, long pid) {
  if (pid <= 0) return false;
  const std::string base = std::filesystem::path(name).filename().string();
  const std::string ending = "." + std::to_string(pid) + ".tmp";
  return base.size() > ending.size() && base.ends_with(ending) && a_regular_file_of_this_users(name);
}

// A file the run that wrote the list was writing whole beside its target, to rename over it (a copy,
// a servant's signal file, the call graph): "<name>.t" and 16 hexadecimal digits, a random token that
// no other file is given, in any folder; a regular file of this user's.
bool a_runs_own_copy(const std::string& name) {
  const std::string base = std::filesystem::path(name).filename().string();
  if (base.size() < 18) return false;
  const std::string_view token = std::string_view(base).substr(base.size() - 18);
  return token.starts_with(".t") &&
         std::all_of(token.begin() + 2, token.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }) &&
         a_regular_file_of_this_users(name);
}

// Whether name is a file (not followed as a link) of the user who owns the file listing it. A list in
// a file another user made (planted in a folder others can write, as /tmp) names none of this user's
// files: the run that wrote it made its files as its own user, as the list's file was made.
bool of_the_listings_owner(const std::string& name, const std::string& listing) {
  struct stat list {}, file {};
  return ::lstat(listing.c_str(), &list) == 0 && ::lstat(name.c_str(), &file) == 0 && file.st_uid == list.st_uid;
}

// The files an earlier run listed and did not remove itself: regular files only, of the run's own
// (and of the user who owns the listing).
// A record of a set of results it was settling comes first: the set is made whole (see
// fio::settle_left_set) and never taken for a leftover; one that cannot be settled yet stays with
// the files it names (the new files not yet under their names among them), listed by this run for
// the next.
// Returns how many files it removed; those the system kept are named in left (when given).
int remove_listed(const std::string& text, const std::string& listing, std::vector<std::string>* left = nullptr) {
  std::vector<std::string> listed;
  {
    // A last line without its line end was cut short as it was written: its part may be the name
    // of another file (a result, where it named the result's temporary file), never removed.
    std::string_view whole = unmarked(text);
    whole = whole.substr(0, whole.rfind('\n') + 1);
    std::istringstream in{std::string(whole)};
    std::string line;
    std::getline(in, line);  // the process id
    const long writer = holder_of(text);
    while (std::getline(in, line))
      if (!line.empty() && line != state.path && of_the_listings_owner(line, listing) &&
          (a_runs_own_file(line, listing) || a_runs_own_record(line) || a_runs_own_temporary(line, writer) ||
           a_runs_own_copy(line)))
        listed.push_back(line);
  }
  std::vector<std::string> kept;
  for (const std::string& name : listed) {
    if (!fio::settling_record(name)) continue;
    const fio::LeftSet done = fio::settle_left_set(name.c_str());
    if (done == fio::LeftSet::none) continue;
    state.left_sets.emplace_back(name, done);
    if (done != fio::LeftSet::unfinished) continue;
    note(name);
    kept.push_back(name);
  }
  int removed = 0;
  for (const std::string& name : listed) {
    if (fio::settling_record(name)) continue;
    const auto named = [&](const std::string& record) { return fio::left_set_names(record.c_str(), name.c_str()); };
    if (std::any_of(kept.begin(), kept.end(), named)) note(name);
    else if (remove_leftover(name, left)) ++removed;
  }
  return removed;
}

// A result staged as "<name>.<pid>.tmp" by a run that no longer exists: a run killed before it took
// the lock listed it nowhere. Under the lock no other run writes these results, so such a file of a
// dead process beside this run's own temporary is removed.
// A process that has ended but that its parent has not waited for yet (a zombie: a servant killed
// while its master is still at work) has let go of its locks and will write nothing more: it counts
// as ended, so that what it listed goes like any ended run's.
bool ended_unwaited(long pid) {
  if (pid <= 0) return false;
  char digits[24];
  int k = 0;
  for (long v = pid; v > 0 && k < 20; v /= 10) digits[k++] = static_cast<char>('0' + v % 10);
  char path[40] = "/proc/";
  int at = 6;
  while (k > 0) path[at++] = digits[--k];
  std::memcpy(path + at, "/stat", 6);
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char text[512];
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return false;
  text[n] = '\0';
  // "pid (name) state ...": the name may hold blanks and brackets, the state follows the last ')'.
  const char* close = std::strrchr(text, ')');
  return close != nullptr && close[1] == ' ' && (close[2] == 'Z' || close[2] == 'X');
}

bool no_such_process(long pid) {
  if (::kill(static_cast<pid_t>(pid), 0) != 0) return errno == ESRCH;
  return ended_unwaited(pid);
}

bool dead_process(const std::string& digits) {
  if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return false;
  const long pid = std::stol(digits);
  return pid > 0 && pid != static_cast<long>(::getpid()) && no_such_process(pid);
}

bool claimed_by_this_run(const std::string& name);

// Only beside a name this run has claimed (or holds as the lock of its work files): a living run
// that writes the name holds its claim, so none can while this one does. The process id alone does
// not tell: a run in another PID namespace (a container sharing the folder) is no process here, and
// its temporary, of a name no run claims (a work file named after the Command file), would go.
// A sibling is the name the target takes for that process (fio::pid_side_name, a long one cut), and
// no other: another name's temporary that merely starts alike stays.
void remove_stale_siblings(const std::string& temp) {
  const std::string own = std::to_string(static_cast<long>(::getpid()));
  if (!temp.ends_with(".tmp")) return;
  // The target whose temporary it is, among the names whose claim files this run holds.
  std::string target;
  const auto try_claim = [&](const std::string& lock) {
    if (!target.empty() || !lock.ends_with(".lck")) return;
    const std::string name = lock.substr(0, lock.size() - 4);
    if (claimed_by_this_run(name) && fio::pid_side_name(name, own, ".tmp") == temp) target = name;
  };
  try_claim(state.path);
  for (const State::Claim& c : state.claims) try_claim(c.path);
  if (target.empty()) return;
  const std::filesystem::path path(target);
  const std::string folder = path.parent_path().empty() ? std::string(".") : path.parent_path().string();
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view entry = e->d_name;
    if (!ends_with_pid_and(entry, ".tmp")) continue;
    const std::string_view rest = entry.substr(0, entry.size() - 4);
    const std::string digits(rest.substr(rest.rfind('.') + 1));
    const std::string sibling = folder + "/" + std::string(entry);
    if (dead_process(digits) && fio::pid_side_name(target, digits, ".tmp") == sibling) remove_regular(sibling);
  }
  ::closedir(dir);
}

// The open file fd still the file under the name.
bool under_its_name(int fd, const std::string& name) { return still_named(fd, name.c_str()); }

// The lock of the open file fd taken, and fd a regular file that is still the one under name.
bool locked_under_its_name(int fd, const std::string& name) {
  struct stat mine {};
  return try_lock(fd, LOCK_EX) == 0 && ::fstat(fd, &mine) == 0 && S_ISREG(mine.st_mode) &&
         under_its_name(fd, name);
}

// A file of the name that no process holds the lock of is removed (true); false when it is held,
// or cannot be looked at.
bool remove_unheld(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno == ENOENT;
  const bool removed =
      locked_under_its_name(fd, name) && a_lock_files_text(read_all(fd)) && ::unlink(name.c_str()) == 0;
  ::close(fd);
  return removed;
}

// The early lock file let go (the lock taken, or the end of the run).
void drop_early() {
  if (state.early_fd < 0) return;
  if (state.fd < 0) set_listing(-1, "");
  ::unlink(state.early_path.c_str());
  ::close(state.early_fd);
  state.early_fd = -1;
  state.early_path.clear();
}

bool early_lock_name(const std::string& entry) {
  return entry.size() == 9 && entry.compare(0, 3, "kqx") == 0 && entry.ends_with(".lck");
}

// The early lock files of the folder ("kqx" and two characters, ".lck") that no living run holds:
// each names a run killed before it took its lock; the files it lists go, and then the file. A file
// "<early lock file>.<pid>" of a process that no longer exists is one such run's early lock file
// before it took its name (see take_early), and goes too. One under the name this run is about to
// take is such a file too: the temporary LOG's name, and so the early lock file's, is the first that
// is free, which a killed run's LOG, renamed already, has left free.
void remove_dead_early_locks(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* e = ::readdir(dir)) {
    const std::string entry = e->d_name;
    // Held, it is a living run's (one in another PID namespace is no process here).
    if (entry.size() > 10 && entry[9] == '.' && early_lock_name(entry.substr(0, 9)) && dead_process(entry.substr(10))) {
      const std::string name = folder + "/" + entry;
      const int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
      if (fd >= 0 && locked_under_its_name(fd, name)) ::unlink(name.c_str());
      if (fd >= 0) ::close(fd);
      continue;
    }
    if (!early_lock_name(entry)) continue;
    const std::string name = folder + "/" + entry;
    const int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    // Held: a living run. A run makes the file whole and locked before it gives it this name, so one
    // that names no process (an empty one, as earlier versions of the program could leave) is left
    // over too; one that names a living process is not touched.
    if (locked_under_its_name(fd, name)) {
      const std::string text = read_all(fd);
      const long pid = holder_of(text);
      if (!a_lock_files_text(text)) {
        // a file of the user's that has the name: left alone
      } else if (pid <= 0 || (pid != static_cast<long>(::getpid()) && no_such_process(pid))) {
        remove_listed(text, absolute_name(name));
        ::unlink(name.c_str());
      }
    }
    ::close(fd);
  }
  ::closedir(dir);
}

// The processes the run started for its work that have not ended: sent SIGTERM, given two seconds to
// end, then killed, and waited for. A pid that is no child of this process not yet waited for (one
// the run has waited for, which another process may have taken since) is left alone. Only calls a
// handler may make.
void stop_work_processes() {
  bool waiting = false;
  pid_t left[std::size(handled_work)] = {};
  for (std::size_t k = 0; k < std::size(handled_work); ++k) {
    int status = 0;
    const pid_t pid = handled_work[k].pid;
    if (pid <= 0 || ::waitpid(pid, &status, WNOHANG) != 0) continue;
    ::kill(pid, SIGTERM);
    left[k] = pid;
    waiting = true;
  }
  for (int tick = 0; waiting && tick < 200; ++tick) {
    const timespec pause{0, 10'000'000};
    ::nanosleep(&pause, nullptr);
    waiting = false;
    for (pid_t& pid : left) {
      int status = 0;
      if (pid > 0 && ::waitpid(pid, &status, WNOHANG) != 0) pid = 0;
      waiting = waiting || pid > 0;
    }
  }
  for (const pid_t pid : left) {
    if (pid <= 0) continue;
    int status = 0;
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

// The name in the folder of the list (see listing_folder_fd) of path, when path lies there; else
// nullptr. Only calls a signal's handler may make.
const char* name_in_listing_folder(const char* path) {
  const char* const slash = std::strrchr(path, '/');
  const char* const own = std::strrchr(listing_path, '/');
  if (listing_folder_fd < 0 || slash == nullptr || own == nullptr || slash - path != own - listing_path ||
      std::strncmp(path, listing_path, static_cast<std::size_t>(slash - path)) != 0)
    return nullptr;
  return slash + 1;
}

// A regular file the list names removed: one in the folder of the list by its name in that folder,
// any other by its name. Only calls a signal's handler may make.
void remove_listed_file(const char* name) {
  struct stat sb {};
  const int dir = listing_folder_fd;
  if (const char* const here = name_in_listing_folder(name)) {
    if (::fstatat(dir, here, &sb, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(sb.st_mode)) ::unlinkat(dir, here, 0);
    return;
  }
  if (::lstat(name, &sb) == 0 && S_ISREG(sb.st_mode)) ::unlink(name);
}

// The run's files in a work folder (regular files named as the run's are, see work_file) go; the
// folder itself goes after the claims are let go (its own claim file among them). A work folder in
// the folder of the list is reached by its name there, as the listed files are. Only calls a
// handler may make.
void remove_work_files(const HandledWork& w) {
  constexpr int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  const char* const here = name_in_listing_folder(w.folder);
  const int fd = here != nullptr ? ::openat(listing_folder_fd, here, flags) : ::open(w.folder, flags);
  if (fd < 0) return;
  alignas(8) static char buf[8192];
  // Entries removed while the folder is read may hide others: it is read again until a pass removes none.
  for (int pass = 0; pass < 8; ++pass) {
    bool removed = false;
    ::lseek(fd, 0, SEEK_SET);
    for (;;) {
      const ssize_t n = ::getdents64(fd, buf, sizeof buf);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const struct dirent64*>(buf + at);
        at += e->d_reclen;
        bool ours = false;
        for (int b = 0; b < w.count && !ours; ++b) ours = work_file(e->d_name, w.names[b]);
        struct stat sb {};
        if (ours && ::fstatat(fd, e->d_name, &sb, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(sb.st_mode) &&
            ::unlinkat(fd, e->d_name, 0) == 0)
          removed = true;
      }
    }
    if (!removed) break;
  }
  ::close(fd);
}

// Calls f with each file name the lock file open on fd lists (after the mark and the process id).
// Only calls a signal's handler may make.
template <typename F>
void each_listed(int fd, F f) {
  static char buf[65536];
  static char line[4096];
  std::size_t len = 0;
  int head = 2;  // the mark and the process id
  bool too_long = false;
  off_t at = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, buf, sizeof buf, at);
    if (n <= 0) break;
    at += n;
    for (ssize_t i = 0; i < n; ++i) {
      if (buf[i] != '\n') {
        if (len + 1 < sizeof line) line[len++] = buf[i];
        else too_long = true;
        continue;
      }
      line[len] = '\0';
      if (head == 0 && !too_long && len > 0) f(static_cast<const char*>(line));
      if (head > 0) --head;
      too_long = false;
      len = 0;
    }
  }
}

// What the run's end when memory ran out did with the record of the set it was settling (a
// fio::LeftSet), for its line.
volatile int own_left_set = 0;

// The records listed that could not be settled, as remove_run_files keeps them.
char unsettled_records[8][4096];

// The files the lock file (or the early lock file) lists removed with it, the claims let go and the
// servants' work ended: what a run that ends before its end leaves behind it. Only calls a signal's
// handler may make.
void remove_run_files() {
  const int fd = listing_fd;
  if (fd >= 0) {
    // The record of a set of results the run was settling first, while the new files it names are
    // still there: the earlier set is put back (or the new one finished), and the lock file stays
    // listing a record that could not be settled, and the files it names, for the next run (more
    // such records than are kept here: every listed file).
    std::size_t unsettled = 0;
    bool keep_all = false;
    each_listed(fd, [&](const char* name) {
      if (!fio::settling_record(name)) return;
      const fio::LeftSet done = fio::settle_left_set(name);
      if (done != fio::LeftSet::none) own_left_set = static_cast<int>(done);
      if (done != fio::LeftSet::unfinished) return;
      if (unsettled < std::size(unsettled_records)) std::strcpy(unsettled_records[unsettled++], name);
      else keep_all = true;
    });
    each_listed(fd, [&](const char* name) {
      if (fio::settling_record(name) || keep_all) return;
      for (std::size_t k = 0; k < unsettled; ++k)
        if (fio::left_set_names(unsettled_records[k], name)) return;
      remove_listed_file(name);
    });
    if (unsettled == 0 && !keep_all) remove_listed_file(listing_path);
  }
  // The work processes end and their folders' files go while the claims still keep other runs out of
  // those names; the folders go when the claims (a folder's claim file among them) are let go.
  stop_work_processes();
  for (const HandledWork& w : handled_work)
    if (w.folder[0] != '\0') remove_work_files(w);
  for (int k = 0; k < handled_claim_count; ++k) let_go(handled_claims[k].fd, handled_claims[k].path, handled_claims[k].shared);
  for (const HandledWork& w : handled_work) {
    if (w.folder[0] == '\0') continue;
    const char* const here = name_in_listing_folder(w.folder);
    if (here != nullptr) ::unlinkat(listing_folder_fd, here, AT_REMOVEDIR);
    else ::rmdir(w.folder);
  }
}

// A signal that ends the run: the files its lock file lists go, and the lock file, as at the end of
// a failed run, and so do its work processes and folders; then the signal takes its course. Only
// calls a handler may make.
void end_by_signal(int sig) {
  if (!::pthread_equal(::pthread_self(), handling_thread)) {
    const int saved = errno;
    ::pthread_kill(handling_thread, sig);
    errno = saved;
    return;
  }
  if (settling) return;
  remove_run_files();
  static constexpr char text[] = "\n E-The run was ended by a signal: its work files are removed, and the earlier "
                                 "files of its results stay as they were.\n";
  [[maybe_unused]] const ssize_t w = ::write(2, text, sizeof text - 1);
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

}  // namespace

bool take_early(std::string_view lock_file) {
  if (state.fd >= 0 || state.early_fd >= 0) return state.early_fd >= 0;
  const std::string path = absolute_name(lock_file);
  const std::string folder = std::filesystem::path(path).parent_path().string();
  remove_dead_early_locks(folder.empty() ? std::string(".") : folder);
  // The file is never seen under its name empty or unlocked: a run killed while it made such a file
  // would leave one that no later run can tell from one that a living run is about to lock. It is
  // made whole and locked under a name of its own process ("<name>.<pid>", which a later run removes
  // when that process no longer exists), then linked under its name. A file of the name that no run
  // holds is left over and makes way; one that a living run holds stays its own.
  const std::string own = path + "." + std::to_string(static_cast<long>(::getpid()));
  ::unlink(own.c_str());
  const int fd = ::open(own.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return false;
  bool named = try_lock(fd, LOCK_EX) == 0 && rewrite(fd, own_text());
  if (named) {
    named = false;
    for (int attempt = 0; attempt < 3 && !named; ++attempt) {
      named = ::link(own.c_str(), path.c_str()) == 0;
      if (!named && (errno != EEXIST || !remove_unheld(path))) break;
    }
  }
  ::unlink(own.c_str());
  if (!named) {
    ::close(fd);
    return false;
  }
  state.early_fd = fd;
  state.early_path = path;
  set_listing(fd, path);
  return true;
}

void drop_early_lock() { drop_early(); }

bool held_by_another(std::string_view lock_file) {
  const std::string path = absolute_name(lock_file);
  if (state.early_fd >= 0 && state.early_path == path) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat sb {};
  const bool held = ::fstat(fd, &sb) == 0 && S_ISREG(sb.st_mode) && try_lock(fd, LOCK_SH) == EWOULDBLOCK;
  ::close(fd);
  return held;
}

namespace {

volatile sig_atomic_t exit_watched = 0;

// The run ended at once, before its end: its listed files removed (while it settles its results only
// when nothing else will end it), the screen's lines written so far flushed, the line given on
// standard error, status 1. Never called from a signal's handler, so the flush may be made: _exit
// would drop the lines still buffered for a screen that is a file or a pipe (the fatal end's among
// them).
template <std::size_t n>
[[noreturn]] void end_at_once(const char (&text)[n], bool though_settling) {
  if (!settling || though_settling) remove_run_files();
  console::current().flush();
  [[maybe_unused]] ssize_t w = ::write(2, text, n - 1);
  static constexpr char undone[] = " %% The results this run was settling are put back: the earlier files are under "
                                   "their names again.\n";
  static constexpr char finished[] = " %% The results this run was settling are all in place.\n";
  static constexpr char unfinished[] = " %% The results this run was settling could not all be moved: the record beside "
                                       "them names each, for the next run to settle.\n";
  switch (static_cast<fio::LeftSet>(own_left_set)) {
    case fio::LeftSet::undone: w = ::write(2, undone, sizeof undone - 1); break;
    case fio::LeftSet::finished: w = ::write(2, finished, sizeof finished - 1); break;
    case fio::LeftSet::unfinished: w = ::write(2, unfinished, sizeof unfinished - 1); break;
    case fio::LeftSet::none: break;
  }
  ::_exit(1);
}

void end_by_exit_before_the_end() {
  if (!exit_watched) return;
  exit_watched = 0;
  end_at_once("\n E-The run was ended by a library it uses (its message above): its work files are removed, and "
              "the earlier files of its results stay as they were.\n",
              false);
}

constexpr char out_of_memory_text[] = "\n E-Not enough memory for this run: its work files are removed.\n";

[[noreturn]] void end_by_terminate() {
  if (const std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::bad_alloc&) {
      // Nothing can finish the settling of the results now: their temporary files go too.
      end_at_once(out_of_memory_text, true);
    } catch (...) {
    }
  }
  std::abort();
}

}  // namespace

void end_by_uncaught_memory_failure() { std::set_terminate(&end_by_terminate); }

void end_out_of_memory() { end_at_once(out_of_memory_text, true); }

std::string_view out_of_memory_line() {
  const std::string_view text = out_of_memory_text;
  return text.substr(1, text.size() - 2);
}

void end_by_exit() {
  static const bool registered = std::atexit(&end_by_exit_before_the_end) == 0;
  exit_watched = registered ? 1 : 0;
}

void end_by_signals() {
  handling_thread = ::pthread_self();
  // SIGXCPU is a batch system's word that the run's CPU time is up, as its SIGTERM would be.
  for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGXCPU}) {
    struct sigaction now {};
    if (::sigaction(sig, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;  // as nohup leaves it
    struct sigaction sa {};
    sa.sa_handler = &end_by_signal;
    sa.sa_flags = SA_RESTART;  // the handler returns only while the run settles its results
    ::sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, nullptr);
  }
}

namespace {

// Whether a held lock file's text names a living run that writes the file (not one of the runs that
// share it to read it). A text not written yet, or left by a run that has ended, names none: the
// holder writes its own just after it takes the lock.
bool held_by_a_writer(const std::string& text) {
  const long pid = holder_of(text);
  if (pid <= 0 || no_such_process(pid)) return false;
  const std::string_view after = unmarked(text).substr(std::to_string(pid).size());
  return !after.starts_with(reading);
}

// The lock of the file path (created when missing) taken, exclusive or shared, the file still the
// one under its name: its descriptor, else -1 with r telling why (held, with the holder's process id
// and whether the holders share it, or failed).
int lock_under_name(const std::string& path, Result& r, int mode = LOCK_EX) {
  // The holder removes the lock file before it lets the lock go: a lock taken on a file that is no
  // longer the one under the name is let go and taken again on the new file.
  for (int attempt = 0; attempt < 10; ++attempt) {
    // Never through a symbolic link: the lock file's text replaces what the file holds. Whether this
    // open made the file is known (a file of the name is opened as it is, none made with O_EXCL): only
    // a file made here may go again below.
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    bool made = false;
    if (fd < 0 && errno == ENOENT) {
      fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
      made = fd >= 0;
      if (fd < 0 && errno == EEXIST) continue;  // another run made it meanwhile: opened as it is
    }
    if (fd < 0) {
      r.error = errno;
      // A symbolic link under the name is not a lock file of this program, whatever it leads to: the
      // run neither locks through it nor goes on unlocked beside it.
      struct stat sb {};
      if (errno == ELOOP && ::lstat(path.c_str(), &sb) == 0 && S_ISLNK(sb.st_mode)) {
        r.outcome = Outcome::foreign;
        r.reason = "it is a symbolic link";
        return -1;
      }
      r.reason = std::strerror(errno);
      return -1;
    }
    int e = try_lock(fd, mode);
    // A holder that is letting go removes the file first: the file of the name is tried again. The last
    // reader of an input holds the lock alone for a moment before it does: the lock is tried again a while.
    // A run that writes the file, or holds it as the lock of its work files, is refused at once, however
    // soon it ends: waited for, this run would write the file after it, each saying it had written it.
    bool gone = false;
    for (int k = 0; e == EWOULDBLOCK && k < 100; ++k) {
      if ((gone = !under_its_name(fd, path))) break;
      if (held_by_a_writer(read_all(fd))) break;
      ::usleep(2000);
      e = try_lock(fd, mode);
    }
    if (gone) {
      ::close(fd);
      continue;
    }
    if (e != 0) {
      if (e == EWOULDBLOCK) {
        r.outcome = Outcome::held;
        r.shared = mode == LOCK_EX && try_lock(fd, LOCK_SH) == 0;
        // The holder writes its process id just after it takes the lock; until then the file is
        // empty or names the run before it, which has ended. A loaded machine may hold the holder
        // back between the two for a while: it is given a second.
        std::string text;
        for (int k = 0; k < 500; ++k) {
          text = read_all(fd);
          r.holder = holder_of(text);
          if (r.holder > 0 && !no_such_process(r.holder)) break;
          r.holder = 0;
          ::usleep(2000);
        }
        r.work_lock = r.holder > 0 && unmarked(text).substr(std::to_string(r.holder).size()).starts_with(working);
      } else {
        r.error = e;
        r.reason = std::strerror(e);
        // The empty file this open made goes again, so that a later run does not find it there. An
        // empty file that was there already is another run's, which may take locks where this one
        // cannot (a client of a network file system mounted without locks beside one with them) and
        // has just made its claim: it stays.
        struct stat sb {};
        if (made && ::fstat(fd, &sb) == 0 && sb.st_size == 0 && under_its_name(fd, path)) ::unlink(path.c_str());
      }
      ::close(fd);
      return -1;
    }
    if (!under_its_name(fd, path)) {
      ::close(fd);
      continue;
    }
    if (!a_lock_files_text(read_all(fd))) {
      ::close(fd);
      r.outcome = Outcome::foreign;
      r.reason = "it is not a lock file of this program";
      return -1;
    }
    return fd;
  }
  r.reason = "the lock file keeps changing";
  return -1;
}

// The lock file removed (unless another file has taken its name) and the lock let go. A record of a
// set of results that could not be settled stays listed in it, alone, for the next run.
void drop_lock() {
  if (state.fd < 0) return;
  set_listing(-1, "");
  std::string records;
  for (const std::string& n : state.noted) {
    std::error_code ec;
    if (fio::settling_record(n) && std::filesystem::exists(n, ec)) records += n + "\n";
  }
  if (still_named(state.fd, state.path.c_str()) && (records.empty() || !rewrite(state.fd, own_head() + records)))
    ::unlink(state.path.c_str());
  ::close(state.fd);
  state.fd = -1;
  state.path.clear();
}

void set_handled_claims() {
  sigset_t every, before;
  ::sigfillset(&every);
  ::pthread_sigmask(SIG_BLOCK, &every, &before);
  int n = 0;
  for (const State::Claim& c : state.claims) {
    if (n == static_cast<int>(std::size(handled_claims)) || c.path.size() >= sizeof handled_claims[n].path) continue;
    HandledClaim& h = handled_claims[n++];
    h.fd = c.fd;
    h.shared = c.shared;
    std::memcpy(h.path, c.path.c_str(), c.path.size() + 1);
  }
  handled_claim_count = n;
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// This run's claim on the claim file path, or the end of the claims.
std::vector<State::Claim>::iterator claim_on(const std::string& path) {
  return std::find_if(state.claims.begin(), state.claims.end(), [&](const State::Claim& c) { return c.path == path; });
}

// Whether this run holds the claim of the file name (absolute, a result's target) to write it.
bool claimed_by_this_run(const std::string& name) {
  const std::string path = name + ".lck";
  if (path == state.path) return true;
  const auto c = claim_on(path);
  return c != state.claims.end() && !c->shared;
}

// This run works for the process that started it (serve_parent).
bool serving_parent = false;

// Whether another run holds the claim of the folder (claim_folder): then r says so, with its process
// id and the folder. This run's own claim, and that of the run it works for, leave the folder free.
bool folder_claimed_by_another(const std::string& folder, Result& r) {
  const std::string path = folder + "/" + std::string(folder_claim_name);
  if (claim_on(path) != state.claims.end()) return false;
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat sb {};
  bool held = false;
  long holder = 0;
  if (::fstat(fd, &sb) == 0 && S_ISREG(sb.st_mode) && try_lock(fd, LOCK_SH) == EWOULDBLOCK) {
    // The holder writes its id just after it takes the lock: it is given a second, as at a claim.
    std::string text;
    for (int k = 0; k < 500; ++k) {
      text = read_all(fd);
      holder = holder_of(text);
      if (holder > 0 && !no_such_process(holder)) break;
      holder = 0;
      ::usleep(2000);
    }
    held = a_lock_files_text(text) && !(serving_parent && holder > 0 && holder == static_cast<long>(::getppid()));
  }
  ::close(fd);
  if (held) {
    r.outcome = Outcome::held;
    r.holder = holder;
    r.shared = false;
    r.folder = folder;
  }
  return held;
}

// The process id of a living run other than this one that holds the lock file's lock to write (not
// one of the runs that read a file), else 0. The lock is only looked at: a shared lock taken here on a
// file no process holds goes with the descriptor at once.
long living_writer(const std::string& lock_file) {
  const int fd = ::open(lock_file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return 0;
  struct stat sb {};
  long holder = 0;
  if (::fstat(fd, &sb) == 0 && S_ISREG(sb.st_mode)) {
    const std::string text = read_all(fd);
    const long pid = holder_of(text);
    if (text.starts_with(mark) && pid != static_cast<long>(::getpid()) && held_by_a_writer(text) &&
        try_lock(fd, LOCK_SH) == EWOULDBLOCK)
      holder = pid;
  }
  ::close(fd);
  return holder;
}

// The living run other than this one for which the program makes a file of the name (absolute) in its
// folder: a temporary "<name>.<pid>.tmp", ".old" or ".settling" of a process that holds a lock file
// there, or a work file by its suffix ("<stem>.rdt", "<stem>-1-1.uc5") of a stem whose lock (or claim)
// a living run holds. Its process id, else 0.
long maker_of_own_file(const std::string& path) {
  const std::filesystem::path p(path);
  const std::string folder = p.parent_path().string(), base = p.filename().string();
  for (const std::string_view ending : {".tmp", ".old", ".settling"}) {
    if (!ends_with_pid_and(base, ending)) continue;
    const std::string_view rest = std::string_view(base).substr(0, base.size() - ending.size());
    const std::string digits(rest.substr(rest.rfind('.') + 1));
    if (digits.size() > 9 || dead_process(digits)) continue;
    const long pid = std::stol(digits);
    if (pid <= 0 || pid == static_cast<long>(::getpid())) continue;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) continue;
    long found = 0;
    while (const dirent* e = ::readdir(dir)) {
      const std::string entry = e->d_name;
      if (entry.size() > 4 && entry.ends_with(".lck") && living_writer(folder + "/" + entry) == pid) {
        found = pid;
        break;
      }
    }
    ::closedir(dir);
    if (found != 0) return found;
  }
  for (const std::string_view suffix : work_file_suffixes) {
    if (base.size() <= suffix.size() || !base.ends_with(suffix)) continue;
    // The stem, then without each "-<number>" at its end (the extrapolation files "<stem>-1-1.uc5").
    std::string stem = base.substr(0, base.size() - suffix.size());
    for (;;) {
      if (const long h = living_writer(folder + "/" + stem + ".lck")) return h;
      const std::size_t dash = stem.rfind('-');
      if (dash == std::string::npos || dash == 0 || dash + 1 == stem.size() ||
          !std::all_of(stem.begin() + static_cast<std::ptrdiff_t>(dash) + 1, stem.end(), ::isdigit))
        break;
      stem.resize(dash);
    }
  }
  return 0;
}

Result claim_file(std::string_view name, bool shared) {
  Result r;
  const std::string path = absolute_name(fio::result_target(name) + ".lck");
  // Already this run's: claimed, or its lock file (a result named as the Solution file without its suffix).
  if (path == state.path || claim_on(path) != state.claims.end()) {
    r.outcome = Outcome::taken;
    return r;
  }
  const int fd = lock_under_name(path, r, shared ? LOCK_SH : LOCK_EX);
  if (fd < 0) return r;
  if (!rewrite(fd, shared ? own_reading_head() : own_head())) {
    r.reason = std::strerror(errno);
    let_go(fd, path.c_str(), shared);
    return r;
  }
  // Looked at once the file's claim is taken, as claim_folder looks at the files' claims once it has
  // taken the folder's: of two runs that claim the folder and a file in it at one moment, one at least
  // meets the other's claim.
  if (folder_claimed_by_another(std::filesystem::path(path).parent_path().string(), r)) {
    let_go(fd, path.c_str(), shared);
    return r;
  }
  if (!shared) {
    if (const long maker = maker_of_own_file(path.substr(0, path.size() - 4))) {
      let_go(fd, path.c_str(), shared);
      r.outcome = Outcome::held;
      r.holder = maker;
      r.holders_own = true;
      return r;
    }
  }
  state.claims.push_back({path, fd, shared});
  set_handled_claims();
  r.outcome = Outcome::taken;
  return r;
}

}  // namespace

std::string left_set_naming(std::string_view result) {
  const std::string target = fio::result_target(result);
  for (const std::string& n : state.noted)
    if (fio::settling_record(n) && fio::left_set_names(n.c_str(), target.c_str())) return n;
  // A record lies beside the first member of its set, and a copy of it beside the first member in each
  // other folder of the set: one names each member in its folder.
  const std::string folder = std::filesystem::path(target).parent_path().string();
  const std::string own = std::to_string(static_cast<long>(::getpid()));
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return {};
  std::string found;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view entry = e->d_name;
    if (!fio::settling_record(entry)) continue;
    const std::string_view stem = entry.substr(0, entry.size() - std::string_view(".settling").size());
    const std::size_t dot = stem.rfind('.');
    if (dot == std::string_view::npos) continue;
    // A living run's record is of a set it is settling now, under the claims of its files.
    const std::string pid(stem.substr(dot + 1));
    if (pid != own && !dead_process(pid)) continue;
    const std::string record = folder + "/" + std::string(entry);
    if (fio::left_set_names(record.c_str(), target.c_str())) {
      found = record;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

namespace {

std::string left_set_note(const std::string& record, fio::LeftSet done) {
  const std::string said = " %% An earlier run of these files ended while it settled its results";
  if (done == fio::LeftSet::undone) return said + ": they are put back, each earlier file under its name again ('" + record + "').";
  if (done == fio::LeftSet::finished) return said + ": its new results are all in place now ('" + record + "').";
  if (fio::left_set_unreadable(record.c_str()))
    return said + ", and its record '" + record + "' is too long for the program to read: no run can settle that set. " +
           std::string(unreadable_record_remedy) + ".";
  return said + ", and they could not all be moved: '" + record + "' names each file, for the next run to settle.";
}

}  // namespace

Result take(std::string_view lock_file) {
  Result r;
  if (state.fd >= 0) {
    r.outcome = Outcome::taken;
    return r;
  }
  const std::string path = absolute_name(lock_file);
  // A file this run has claimed already (a result named as the Solution file without its suffix): its
  // lock, made exclusive, becomes the lock of the work files.
  int fd = -1;
  bool own_early = false;
  const auto claimed = claim_on(path);
  if (claimed != state.claims.end()) {
    if (claimed->shared && try_lock(claimed->fd, LOCK_EX) != 0) {
      r.outcome = Outcome::held;
      r.shared = true;
      return r;
    }
    fd = claimed->fd;
    state.claims.erase(claimed);
    set_handled_claims();
  } else if (state.early_fd >= 0 && path == state.early_path) {
    // The early lock file this run holds (a Solution file named as its temporary LOG, kqxx1): it
    // becomes the lock of the work files, its list this run's own.
    fd = state.early_fd;
    own_early = true;
    state.early_fd = -1;
    state.early_path.clear();
  } else {
    fd = lock_under_name(path, r);
  }
  if (fd < 0) return r;
  state.fd = fd;
  state.path = path;
  // This run's id goes in first, so that a run refused meanwhile names it; then what the run
  // before it left is removed.
  const std::string earlier = own_early ? std::string() : read_all(fd);
  if (!rewrite(fd, own_text())) {
    r.reason = std::strerror(errno);
    drop_lock();
    return r;
  }
  r.removed = remove_listed(earlier, path, &r.left);
  if (r.removed > 0) r.holder = holder_of(earlier);
  for (const auto& [record, done] : state.left_sets) r.settled.push_back(left_set_note(record, done));
  state.left_sets.clear();
  for (const std::string& n : state.noted) remove_stale_siblings(n);
  set_listing(fd, path);
  drop_early();
  r.outcome = Outcome::taken;
  return r;
}

bool no_locks(const Result& r) { return r.outcome == Outcome::failed && no_locks_here(r.error); }

namespace testing {
void refuse_locks(int error, bool record_locks_too) {
  refused_flock = error;
  refused_record_locks = error != 0 && record_locks_too;
}
void refuse_truncates(int error) { refused_truncate = error; }
void refuse_removals(int error) { refused_removal = error; }
void refuse_writes_after(std::int64_t bytes, int error) {
  write_budget = bytes;
  refused_write = error;
}
}  // namespace testing

namespace {

// Whether another run holds the claim of a file in the folder (other than the folder's own claim,
// own_claim): then r says so, with the file and its holder (the first such in the order of the names).
bool file_claimed_by_another(const std::string& folder, const std::string& own_claim, Result& r) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return false;
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(dir)) {
    const std::string entry = e->d_name;
    const std::string name = folder + "/" + entry;
    if (entry.size() > 4 && entry.ends_with(".lck") && name != own_claim && claim_on(name) == state.claims.end())
      names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  bool held = false;
  for (const std::string& name : names) {
    const int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    struct stat sb {};
    const std::string text = read_all(fd);
    if (::fstat(fd, &sb) == 0 && S_ISREG(sb.st_mode) && a_lock_files_text(text) && try_lock(fd, LOCK_EX) == EWOULDBLOCK) {
      held = true;
      const long pid = holder_of(text);
      r.outcome = Outcome::held;
      r.holder = pid > 0 && !no_such_process(pid) ? pid : 0;
      r.shared = pid > 0 && unmarked(text).substr(std::to_string(pid).size()).starts_with(reading);
      r.file = name.substr(0, name.size() - 4);
    }
    ::close(fd);
    if (held) break;
  }
  return held;
}

}  // namespace

Result claim_folder(std::string_view folder) {
  Result r;
  const std::string dir = absolute_name(folder);
  const std::string path = dir + "/" + std::string(folder_claim_name);
  if (claim_on(path) != state.claims.end()) {
    r.outcome = Outcome::taken;
    return r;
  }
  const int fd = lock_under_name(path, r);
  if (fd < 0) {
    if (r.outcome == Outcome::held) r.folder = dir;
    return r;
  }
  if (!rewrite(fd, own_head())) {
    r.reason = std::strerror(errno);
    let_go(fd, path.c_str(), false);
    return r;
  }
  state.claims.push_back({path, fd, false});
  set_handled_claims();
  // The claims of files there that other runs took before (see claim_file).
  if (file_claimed_by_another(dir, path, r)) {
    let_go_folder(dir);
    return r;
  }
  r.outcome = Outcome::taken;
  return r;
}

void let_go_folder(std::string_view folder) {
  const std::string path = absolute_name(folder) + "/" + std::string(folder_claim_name);
  const auto c = claim_on(path);
  if (c == state.claims.end()) return;
  const State::Claim gone = *c;
  // Out of the handler's reach before its descriptor is closed.
  state.claims.erase(c);
  set_handled_claims();
  let_go(gone.fd, gone.path.c_str(), false);
}

void serve_parent() { serving_parent = true; }

Result claim(std::string_view result) { return claim_file(result, false); }
long claimed_by_another(std::string_view name) {
  const std::string path = absolute_name(fio::result_target(name) + ".lck");
  if (path == state.path || claim_on(path) != state.claims.end()) return 0;
  return living_writer(path);
}
Result claim_input(std::string_view input) { return claim_file(input, true); }

void settle_results() { settling = 1; }

void note(std::string_view name) {
  if (name.empty()) return;
  const std::string abs = absolute_name(name);
  for (const std::string& n : state.noted)
    if (n == abs) return;
  state.noted.push_back(abs);
  if (list_fd() < 0) return;
  // A line cut short (a full disk) goes again, so that the next line does not join its part: that
  // text would name no file to remove, or another one. Where the file cannot be cut, the list is
  // written over it.
  const off_t end = ::lseek(list_fd(), 0, SEEK_END);
  if (end >= 0 && !write_all(list_fd(), abs + "\n") && (refused_truncate != 0 || ::ftruncate(list_fd(), end) != 0))
    rewrite(list_fd(), own_text());
  if (state.fd >= 0) remove_stale_siblings(abs);
}

void forget(std::string_view name) {
  if (name.empty()) return;
  const std::string abs = absolute_name(name);
  const auto it = std::find(state.noted.begin(), state.noted.end(), abs);
  if (it == state.noted.end()) return;
  state.noted.erase(it);
  if (list_fd() >= 0) rewrite(list_fd(), own_text());
}

namespace {

// Changes the handler's record of a slot with every signal blocked; false for a slot out of range.
template <typename Change>
bool change_work(int slot, Change change) {
  if (slot < 0 || slot >= static_cast<int>(std::size(handled_work))) return false;
  sigset_t every, before;
  ::sigfillset(&every);
  ::pthread_sigmask(SIG_BLOCK, &every, &before);
  change(handled_work[slot]);
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return true;
}

}  // namespace

void note_work_folder(int slot, std::string_view folder, const std::vector<std::string>& names) {
  const std::string abs = absolute_name(folder);
  change_work(slot, [&](HandledWork& w) {
    w = HandledWork{};
    if (folder.empty() || abs.size() >= sizeof w.folder) return;
    std::memcpy(w.folder, abs.c_str(), abs.size() + 1);
    for (const std::string& b : names)
      if (!b.empty() && b.size() < sizeof w.names[0] && w.count < static_cast<int>(std::size(w.names)))
        std::memcpy(w.names[w.count++], b.c_str(), b.size() + 1);
  });
}

bool work_file(const char* file, const char* name) {
  const std::size_t len = std::strlen(name);
  if (len > 0 && name[len - 1] == '*') return std::strncmp(file, name, len - 1) == 0;
  if (std::strncmp(file, name, len) != 0) return false;
  const char* rest = file + len;
  if (*rest == '\0') return true;
  if (*rest++ != '.') return false;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (*rest == 't') {
    int n = 0;
    while (digit(rest[n + 1]) || (rest[n + 1] >= 'a' && rest[n + 1] <= 'f')) ++n;
    return n == 16 && rest[n + 1] == '\0';
  }
  if (!digit(*rest)) return false;
  while (digit(*rest)) ++rest;
  return std::strcmp(rest, ".tmp") == 0;
}

void note_work_process(int slot, long pid) {
  change_work(slot, [&](HandledWork& w) { w.pid = static_cast<pid_t>(pid); });
}

void release() {
  exit_watched = 0;
  drop_early();
  if (!state.claims.empty()) {
    handled_claim_count = 0;
    for (const State::Claim& c : state.claims) let_go(c.fd, c.path.c_str(), c.shared);
    state.claims.clear();
  }
  drop_lock();
}

bool held() { return state.fd >= 0; }

bool own_lock_file(std::string_view name) {
  const std::string path = absolute_name(fio::result_target(name));
  if (path.empty()) return false;
  if (path == state.path || path == state.early_path) return true;
  return claim_on(path) != state.claims.end();
}

void reset_for_tests() {
  settling = 0;
  serving_parent = false;
  own_left_set = 0;
  testing::refuse_locks(0);
  testing::refuse_truncates(0);
  testing::refuse_removals(0);
  testing::refuse_writes_after(-1);
  release();
  state = State{};
  for (int k = 0; k < static_cast<int>(std::size(handled_work)); ++k) note_work_folder(k, "", {});
}

}  // namespace kq_run_lock
