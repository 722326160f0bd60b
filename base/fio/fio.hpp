// The record I/O layer: a table of units, open/close/inquire, positioning and record transfers.
#pragma once

// Files are connected to unit numbers (any non-negative int) as Fortran-style run-time libraries do.
// Every call returns a status (iostat): 0 on success, -1 at the end of a file, -2 at the end of a
// record, an errno value for a failure of the operating system, or one of the library codes below;
// iomsg (when given) then receives the message text, worded as GNU Fortran words it.
//
// Sequential unformatted record framing (little-endian 4-byte signed counts):
//   [count][data ... count bytes][count]
// A record longer than the subrecord limit is split into subrecords of at most the limit each:
//   the leading count is negative when another subrecord follows,
//   the trailing count is negative when another subrecord precedes.
// An empty record is the 8 bytes 00 00 00 00 00 00 00 00.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fio {

// Library status codes (GNU Fortran's numbering).
inline constexpr int iostat_end = -1;             // "End of file"
inline constexpr int iostat_eor = -2;             // "End of record"
inline constexpr int iostat_os = 5000;            // an operating-system failure without errno
inline constexpr int iostat_conflict = 5001;      // transfer after the end-of-file marker, wrong form or access
inline constexpr int iostat_bad_option = 5002;    // bad specifier, non-existing record number
inline constexpr int iostat_bad_unit = 5005;      // unit not connected / bad unit number
inline constexpr int iostat_bad_action = 5007;    // read on a write-only file, write on a read-only one
inline constexpr int iostat_corrupt = 5009;       // "Corrupt unformatted sequential file"
inline constexpr int iostat_read_value = 5010;    // bad value in list-directed or formatted input
inline constexpr int iostat_read_overflow = 5011; // an integer too large for its item in formatted input
inline constexpr int iostat_direct_eor = 5015;    // write longer than a direct-access record
inline constexpr int iostat_short_record = 5016;  // read past the end of an unformatted record

// GNU Fortran's default longest subrecord, in bytes.
inline constexpr std::int64_t default_subrecord_limit = 2147483639;

enum class Status { old, new_file, replace, scratch, unknown };
enum class Access { sequential, direct, stream };
enum class Form { formatted, unformatted };
// unspecified: read and write when the file allows it, else read only, else write only.
enum class Action { unspecified, read, write, readwrite };
enum class Position { asis, rewind, append };
enum class CloseStatus { keep, delete_file };

struct OpenSpec {
  std::string file;  // the name; trailing blanks are ignored; unused for scratch files
  Status status = Status::unknown;
  Access access = Access::sequential;
  Form form = Form::formatted;
  Action action = Action::unspecified;
  std::int32_t recl = 0;  // record length in bytes: required for direct access; 0 = none
  Position position = Position::asis;
};

// Result of an inquiry by unit. Texts are upper case, "UNDEFINED" where nothing is connected.
struct UnitInquiry {
  int iostat = 0;
  bool exists = false;      // a valid unit number
  bool opened = false;      // a file (or a standard stream) is connected
  std::string name;         // the name given when opened ("" when none)
  std::string access = "UNDEFINED";
  std::string form = "UNDEFINED";
  std::string action = "UNDEFINED";
  std::int64_t size = -1;   // file size in bytes, -1 when unknown
  std::int32_t recl = 0;
};

// Result of an inquiry by file name.
struct FileInquiry {
  int iostat = 0;
  bool exists = false;      // the name exists (a directory counts, as for the library)
  bool opened = false;      // connected to a unit
  int number = -1;          // that unit, -1 when not connected
  std::int64_t size = -1;   // size in bytes, -1 when it does not exist
  std::string access = "UNDEFINED";
};

// Connects a file to a unit. A unit already connected is closed first (keeping its file).
int open(int unit, const OpenSpec& spec, std::string* iomsg = nullptr);
// Disconnects; a scratch file is always deleted. A unit with nothing connected is left alone. A
// device or a pipe (/dev/null) is never deleted: the name stays as it was.
int close(int unit, CloseStatus status = CloseStatus::keep, std::string* iomsg = nullptr);

UnitInquiry inquire_unit(int unit);
// The name a file was connected under ("" for a unit without a file) and whether the unit is
// connected for stream access: what inquire_unit tells of them, without its flush of the unit's
// written data (which only the size needs) or its other fields.
std::string unit_name(int unit);
bool stream_unit(int unit);
FileInquiry inquire_file(std::string_view name);
bool is_connected(int unit);
// What the system says of the file open on a unit now: which file it is, its size and the times of
// its last change of data and of status (nanoseconds since 1970).
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = -1;
  std::int64_t modified_ns = 0;
  std::int64_t changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
  // The same file with the same data: its status time is left out, since a link made to the file or
  // a change of its permissions leaves its data as they were.
  bool same_data(const FileStamp& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified_ns == o.modified_ns;
  }
};
// False when no file is open on the unit or the system cannot tell.
bool file_stamp(int unit, FileStamp& out);
// A 64-bit digest of the bytes of the file open on the unit as the system holds them now (read
// whole, the unit's position unmoved): it tells a rewrite that kept the file's size and the times its
// system keeps. False when no file is open on the unit or it cannot be read.
bool file_digest(int unit, std::uint64_t& out);
// Whether what the run writes on the unit will not reach its file: the system refused its data, or it
// is a result whose name is also an input of the run (protect_input) or that the run yields
// (yield_result), dropped at the end.
bool output_lost(int unit);
// The errno value by which the system refused data written on the unit (a full disk, a file-size
// limit), 0 when it took them all or nothing is connected.
int refused_data(int unit);
// The staged result open on the unit will not take its name at the end, however the run ends: another
// run in progress writes the same name (its LOG, say), and its file of the name is the one to keep.
// False when the unit holds no staged result.
bool yield_result(int unit);

int rewind(int unit, std::string* iomsg = nullptr);
int backspace(int unit, std::string* iomsg = nullptr);
// Writes the end-of-file marker: the file ends at the current position.
int endfile(int unit, std::string* iomsg = nullptr);
// Writes buffered data of every unit to its file.
void flush_all();

// --- Sequential unformatted records ---
int write_record(int unit, std::span<const std::byte> data, std::string* iomsg = nullptr);
// Reads the whole next record.
int read_record(int unit, std::vector<std::byte>& data, std::string* iomsg = nullptr);
// Reads the first items.size() bytes of the next record and skips the rest; a shorter record is
// iostat_short_record (the record is passed all the same). An empty span skips one record.
int read_record_into(int unit, std::span<std::byte> items, std::string* iomsg = nullptr);

// --- Stream access: pos is a 1-based byte position, 0 for the current one ---
// A read that reaches the end of the file before items is full is iostat_end.
int read_stream(int unit, std::int64_t pos, std::span<std::byte> items, std::string* iomsg = nullptr);
int write_stream(int unit, std::int64_t pos, std::span<const std::byte> data, std::string* iomsg = nullptr);
// Writes the pieces one after another at the current position as one operation, straight from
// the caller's memory (no copy into the write-behind buffer): the form for large writes.
int write_stream_gather(int unit, std::span<const std::span<const std::byte>> pieces, std::string* iomsg = nullptr);
// The current 1-based byte position of a stream unit (0 when not a stream unit).
std::int64_t stream_position(int unit);

// --- Direct access: records of the fixed length, numbered from 1 ---
// Unformatted: a shorter write is padded with zero bytes; a read of more than recl bytes is
// iostat_short_record, of a record beyond the end of the file iostat_bad_option.
int write_direct(int unit, std::int64_t rec, std::span<const std::byte> data, std::string* iomsg = nullptr);
int read_direct(int unit, std::int64_t rec, std::span<std::byte> items, std::string* iomsg = nullptr);
// Formatted: a record of recl characters, blank-padded when written.
int write_direct_line(int unit, std::int64_t rec, std::string_view line, std::string* iomsg = nullptr);
int read_direct_line(int unit, std::int64_t rec, std::string& line, std::string* iomsg = nullptr);

// --- Formatted sequential records (lines) ---
// Writes one record; with a record length set, a longer line is iostat_eor.
int write_line(int unit, std::string_view line, std::string* iomsg = nullptr);
// Reads the next record without its line end (a carriage return before it is dropped too).
int read_line(int unit, std::string& line, std::string* iomsg = nullptr);
// Reads the next record as "(A)" into a field: a longer record is cut, a shorter one blank-padded.
int read_line(int unit, std::span<char> field, std::string* iomsg = nullptr);

// --- List-directed input ---
// One target of an input list. A null value leaves the target unchanged.
using InItem = std::variant<std::int32_t*, std::int64_t*, float*, double*, bool*, std::span<char>>;
// Reads the items from one internal record (a text), as a list-directed read from a character
// variable does. A text with too few values is iostat_end (the values read stay assigned).
// Values are separated by blanks, "," or ";"; a quoted string is a value for a text item only and
// must be followed by a separator ("Invalid string input in item N"); one that the input ends
// inside ends there. An item whose value cannot be converted keeps its value (iostat_read_value).
int read_list(std::string_view text, std::span<const InItem> items, std::string* iomsg = nullptr);
// Reads the items from the next records of a formatted unit; the rest of the last record is skipped.
int read_list(int unit, std::span<const InItem> items, std::string* iomsg = nullptr);

// --- Formatted input under a format ---
// Reads the items from the next records of a formatted unit under a format (its text, enclosing
// parentheses included, such as "(i4,2X,i8)"), as a formatted read statement does: I, F, E, ES,
// EN, D, G, L, A with and without a width, X, T, TL, TR, "/", ":", BN, BZ, kP, repeat counts,
// groups and reversion. Blanks in numeric fields are ignored until BZ; a record shorter than the
// fields is taken as padded with blanks; a comma ends a numeric or logical field early. One record
// is read at least, and the rest of the last one is skipped. Returns 0, iostat_end at the end of the
// file, iostat_read_value for a field that is not a value of its kind ("Bad value during integer
// read", "Bad value during floating point read", "Bad value on logical read"), iostat_read_overflow
// ("Value overflowed during integer read"), or 5006 for a format that cannot be used for input or an
// item that does not suit its edit descriptor (the message then shows the format and a caret, as
// for output). An item whose field fails keeps its value, and so do the items after it.
int read_formatted(int unit, std::string_view format, std::span<const InItem> items, std::string* iomsg = nullptr);
// The same from an internal file of one record (a text): a second record is iostat_end.
int read_internal(std::string_view format, std::string_view record, std::span<const InItem> items,
                  std::string* iomsg = nullptr);

// The message for a status (the operating-system text for errno values).
std::string message(int iostat);

// --- Write failures ---
// A write, flush or close that the system refuses (a full disk, a file-size limit) is passed to the
// handler at once, with the file's name and the errno value, once the unit is in a settled state:
// the program's handler ends the run. Without a handler (the default) the status is only returned.
// The pending data of a unit whose write failed are dropped, and its later writes return the same
// status without calling the handler again.
// reading is true when the unit only read its file (a close of an input that the system refused).
using WriteFailureHandler = void (*)(const std::string& name, int error, bool reading);
// Puts h in use (nullptr: none) and returns the one that was in use.
WriteFailureHandler set_write_failure_handler(WriteFailureHandler h);

// --- Results written under a temporary name ---
// A file staged by name is written under a temporary name in its own folder (the name, a dot, the
// process id and ".tmp", see temporary_name); opens, inquiries and disk_name of the name reach that file while the run
// lasts, so that an earlier file of the name stays whole and untouched until the results are settled.
// An existing file opened for writing in place is copied to the temporary name first. Names are
// staged only while staging is on (a run of the program, which settles its results at the end);
// otherwise stage_result does nothing and results are written in place. A name that leads to a
// device or a pipe (/dev/null) is never staged: it is written in place.
// The role of a result at the end of a failed run: the principal one (the Solution file) decides
// whether its companions (the SLC, the updated data...) are kept; an independent one (the Equations
// file...) is kept whenever the run completed it.
enum class Role { independent, principal, companion };
void stage_result(std::string_view name, Role role = Role::independent);
// The staged name is the run's LOG, whose files hold mark near their start. At the end of a failed run
// (one that may have stopped before it read its inputs or wrote its results) the LOG takes its name only
// where no file is there, an empty one or an earlier LOG; otherwise it is kept beside that file under
// a name of its own ("<name>.<pid>.log", which no later run removes as a leftover) and settle_results
// says so.
void mark_log(std::string_view name, std::string_view mark);
// Whether the LOG open on the unit would not take its name at the end of a failed run (the file of its
// name is no LOG), so that settle_results(true) keeps it aside or drops it; false for any other unit.
bool log_kept_aside(int unit);
// The end of a run that cannot make its fatal end (memory ran out again as it reported a first
// shortage): the run's staged LOG, still open or closed and waiting to take its name, takes line as
// its last (left out when it cannot be written), is closed and takes its name as a failed run's LOG
// would (kept aside where the file of its name is no LOG), ahead of the removal of the run's other
// files, which would drop it with them. Nothing else is settled. False when the run has no such LOG
// (none named yet, its temporary LOG of start-up a work file; one already settled) or it could not be
// put on the disk. No write failure reaches the handler.
bool settle_log_at_once(std::string_view line);
void set_result_staging(bool on);
bool result_staging();
// The permission bits of the regular file at earlier given to the file at path, written under another
// name to take earlier's: a file made afresh has the defaults, a rewrite in place would have kept
// earlier's. Nothing where no regular file is at earlier; false when the system refuses the change.
bool keep_earlier_mode(const std::string& path, const std::string& earlier);
// The file a result of the name is written to: the name made absolute, or through a symbolic link
// the file it leads to (the name itself when the link cannot be followed).
std::string result_target(std::string_view name);
// A file under a name this run gives a result's earlier file, or the record of its set, while it settles
// its results ("<target>.<pid>.old", "<target>.<pid>.settling"): one there is a run's that had this
// run's process id and left its set unfinished, and must not be replaced. Empty when there is none.
std::string left_in_the_way(std::string_view name);
// A name taken from the run's working folder as a path from the root, under the name the folder had
// when the run first took a name from it (see the definition); an absolute name as it is.
std::string absolute_path(std::string_view name);
bool is_staged(std::string_view name);
// Whether the name leads to a device or a pipe (/dev/null), which a result is written to in place.
bool written_in_place(std::string_view name);
// Whether the name, spelt otherwise than a staged result, leads to the file of that result (a
// symbolic or hard link to it, a folder reached through a link): two results would reach one file,
// the second written over the first under the same temporary name.
bool reaches_other_result(std::string_view name);
// The results written already (or being written) that the name reaches, however spelt or through a
// link, other than the LOG: none takes its name at the end, so that a run refused a second result of
// one file leaves that file as it was (a new Command file, written at the start, named by a link to
// the earlier Solution file).
void forgo_results_reaching(std::string_view name);
// Whether two names lead to one file as results would: the same name however spelt ("./x",
// "sub/../x"), or a link to the same file (as reaches_other_result tells of a staged one).
bool same_result_file(std::string_view a, std::string_view b);
// The name a file of the process pid takes beside the file at path while it settles a result there:
// "<path>.<pid><ending>" (ending ".tmp", ".old" or ".settling"). Where that would pass the folder's
// limit on the length of a name, though path's own name fits, that name is cut (not inside a
// character) and followed by "~" and 16 hexadecimal digits made from the whole name, so that the
// name fits and two long names cut to one start keep names of their own.
std::string pid_side_name(std::string_view path, std::string_view pid, std::string_view ending);
// The temporary name a result of the name is written under while the run lasts: the pid_side_name of
// its target with this process's id and ".tmp".
std::string temporary_name(std::string_view name);
// Whether a unit writes the staged result of the name now (its temporary file open).
bool staged_open(std::string_view name);
// A file the run reads as its input (the Command file, an original data file): from now on, until
// the results are settled, no open for writing may reach it, in place or through a staged result
// renamed over it at the end ("Cannot open file ... for writing: the run reads it as an input").
// False when the run has already written a result under the name (its LOG, say), or under a name
// that leads to the same file (a symbolic link to it): that result is then dropped at the end, so
// that the file stays as it is, and the caller must not read the name, which would reach the result.
bool protect_input(std::string_view name);
// Whether the name leads to a file that protect_input named.
bool is_input(std::string_view name);
// The name of the file on disk that stands for the name now: the temporary file of a staged name
// written by this run, else the name itself.
std::string disk_name(std::string_view name);
// A staged name removed by the run outside a unit: its temporary file goes, as at a close with delete;
// an earlier file of the name goes only when the run settles its results as a close with delete
// would (never when the system refused the result's data). False when the name is not staged.
bool remove_result(std::string_view name);
// Called with created true for each temporary file a staged name is given, before it is created (so
// that a later run can remove what a killed one left), and with created false for each file a unit
// deletes when it is closed; nullptr: none.
using TemporaryNote = void (*)(const std::string& path, bool created);
TemporaryNote set_temporary_note(TemporaryNote f);
// The same note of a temporary file made outside a unit (a file written whole beside its target and
// renamed over it): created true before it is made, false once it is renamed or removed.
void note_temporary(const std::string& path, bool created);
// The end of the run. A staged file still open is closed and dropped with its temporary file, and so
// is one whose data the system refused. A run that did not fail renames each staged file last closed
// with keep over its name (after fsync) and removes the earlier file of each name it deleted. A
// failed run renames its completed independent results; its principal result and the companions are
// renamed (and the earlier files of the companions it deleted removed) only when the principal one
// was completed and the system refused no data of a staged result; otherwise (a run that stages no
// principal one too, such as one that does not simulate) the earlier ones stay as they were. Every file is synced before any is renamed: when the sync of
// the principal one or of a companion fails, none of them is renamed. The principal one and its
// companions take their names all together or not at all: the earlier files stay until every new one
// is in place, and when one cannot take its name those already in place are put back, so that no new
// Solution file stands beside an earlier companion (or the reverse). Returns the names that could not
// be renamed, each with the system's reason, the members left so (or, when one could not be put
// back, named as new), each folder whose new names the system failed to put
// on the disk (its fsync after the renames), and each earlier file (or record of the set) the system
// refused to remove once the results had their names. The staged result open on held_unit (a LOG still to take
// the run's last lines, a principal one never) is left open and staged for a later call, which
// settles it.
std::vector<std::string> settle_results(bool failed, int held_unit = -1);
// Whether one of the problems the last settle_results returned is of the file at the name (the result
// of that name or its earlier file, the path its line begins with); false for a name it said nothing of.
bool settling_problem_at(std::string_view name);
// While the principal result and its companions change places with their earlier files, a record of
// the set ("<first member>.<pid>.settling", made and synced before the first rename and noted as a
// temporary file, with a copy beside the first member in each other folder of the set) names each
// member, and each earlier file waits as "<name>.<pid>.old", a name no later run removes as a run's
// leftover. The record goes once the set is settled or put back; one whose
// earlier file could not be put back stays, for settle_left_set, and so does one beside an earlier file
// that could not be removed, or that could not itself be removed. One that may not say that the whole
// set had its names (its last line refused) goes at once: settled later, it would have the set put back.
// What settle_left_set did with a record a run left (killed while it settled its results, or unable to
// put an earlier file back): none, the file is no such record; undone, every earlier file is under its
// name again and the new files are gone; finished, the whole new set is in place (every new file had
// taken its name, or an earlier one is gone already, replaced on a file system that cannot exchange two
// names); unfinished, a file could not be moved, and the record stays for a later try.
enum class LeftSet { none, undone, finished, unfinished };
// Whether the name is one of such a record (by its ending).
bool settling_record(std::string_view name);
// Makes the set of a record left whole (see LeftSet) and removes the record, its copies first. It
// allocates no memory, so that the run's end when memory has run out may call it. A record that is not this user's, or
// that others may write, is none.
LeftSet settle_left_set(const char* record);
// Whether the file is one the record of a set names (a member, or its earlier or new file beside it),
// which stays while the record does; a record that cannot be read whole names every file. It
// allocates no memory, as settle_left_set.
bool left_set_names(const char* record, const char* file);
// Whether the file is a record of a set too long to be read whole (more than left_record_limit bytes):
// no run can settle that set, nor tell which files it names.
bool left_set_unreadable(const char* record);
inline constexpr std::size_t left_record_limit = 1 << 18;

// Test hooks.
namespace testing {
// Closes every unit (keeping files, deleting scratch files), restores units 0, 5 and 6 and every
// setting below to its default.
void reset();
// Longest subrecord written (default_subrecord_limit); at least 1.
void set_subrecord_limit(std::int64_t bytes);
// sync: a staged result's fsync at the end, then the record of its set's as it is made and once the set took
// its names; sync_folder: the fsync of a folder after its results took their names;
// exchange: a result of the set changing places with its earlier file (EINVAL: a file system that cannot)
// put_back: the rename that puts an earlier file back under its name when a set cannot take its names;
// settle_move: a rename by which settle_left_set puts a file of a set a run left under its name;
// remove: the removal of a file the settled results no longer need (the earlier file of a result the run
// deleted, or of one of a set, waiting under its waiting name; the record of the set)
// delete_on_close: the removal of its file by a close with delete, once the file is closed (the
// system refusing it, as a folder that takes no deletion does)
enum class Op { open, close, read, write, rewind, inquire, sync, sync_folder, exchange, put_back, settle_move, remove,
                delete_on_close };
// Makes the operations of a kind number first .. first + count - 1 from now (1 = the next) fail
// with the status given (an errno value; EIO by default). first 0 disarms.
void fail_operations(Op op, int first, int count = 1, int iostat = 5);
// How many failures of the kind have been made since fail_operations armed it.
int failures_injected(Op op);
// Called once a member of a set has taken its name, before the next one does (nullptr: none): a run
// ended there, by a signal or by memory that runs out.
void after_placing(void (*f)());
// Makes the system refuse file data, as a full disk does: once bytes more have reached the files
// whose names end with name_end (every file when empty), the write in progress is cut there and it
// and every later write of those files fail with the status given. bytes < 0 disarms.
void fail_writes_after(std::int64_t bytes, int error = 28, std::string_view name_end = "");
}  // namespace testing

}  // namespace fio
