// One run per set of work files: an advisory lock on a lock file beside them, and the list of the
// temporary and work files of the run kept in it, so that the next run removes what a killed one left.
#pragma once

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kq_run_lock {

// foreign: a file of the lock file's name is there that the program did not write (not marked as
// its lock files are), or a symbolic link (never followed); it is left as it is.
enum class Outcome { taken, held, failed, foreign };
struct Result {
  Outcome outcome = Outcome::failed;
  long holder = 0;     // the process holding the lock (held, not shared), 0 when no living process is named;
                       // taken: the earlier run whose files this one removed (removed)
  bool shared = false; // held by runs that share it (reading the file: claim_input)
  bool work_lock = false;  // held as the lock of the holder's work files, not as its claim of the file
  bool holders_own = false;  // held: the name is one of the holder's work or temporary files
  std::string reason;  // the system's reason (failed)
  // held: the folder whose claim (claim_folder) another run holds, when that refuses a file in it;
  // claim_folder held: the file there that another run has claimed
  std::string folder, file;
  int error = 0;       // its errno value
  // taken: a "%%" line for each set of results an earlier run left part settled, saying what was done
  std::vector<std::string> settled;
  // taken: how many files an earlier run that ended before its end left listed and this one removed
  // (its work files and unfinished results)
  int removed = 0;
  // taken: the files of those that the system would not remove (a folder that takes no deletion),
  // left in place and listed by this run for the next
  std::vector<std::string> left;
};

// The lock could not be taken because the file system of its folder takes no locks (ENOLCK,
// EOPNOTSUPP): another run could write the same files at the same time, unseen.
bool no_locks(const Result& r);

// What stands under the name of a foreign lock file: "a file '<name>' is there that is not a lock file
// of this program", or for a symbolic link (error ELOOP) "a symbolic link '<name>' is there where ...".
std::string foreign_note(const Result& r, std::string_view lock_file);

// " (process N)" when one run holds the lock and its id is known, else nothing: runs that read a file
// share its claim, and the id in it is only the last one's.
std::string holder_note(const Result& r);

// Takes the lock of the lock file (created when missing) for the rest of the process; the kernel lets
// it go when the process ends, however it ends. The files that an earlier run, which held the lock
// and did not end its run, listed in the lock file are removed; then this run's process id and the
// files noted so far are written into it. The lock file is not handed on to child processes.
// A record of a set of results that the earlier run was settling (fio::settle_left_set) is not removed
// but settled: the set made whole, all earlier or all new, as settled says; one that cannot be settled
// yet stays listed, and the end of this run leaves the lock file listing it for the next.
// Beside each noted temporary "<name>.<pid>.tmp" of a name this run claims, a file "<name>.<other
// pid>.tmp" of a process that no longer exists (a run killed before it took the lock) is removed, here
// and as later ones are noted; a long name's temporaries are cut alike (fio::pid_side_name).
Result take(std::string_view lock_file);
// Before the lock can be taken (the Solution file not yet known), an early lock file (the temporary
// LOG's name with ".lck") lists the files noted, so that a run killed before it takes the lock leaves
// them to the next run in the folder: each early lock file of the folder ("kqx??.lck") that a run
// which no longer exists left is read and its files removed, with it, before this run's is made. The
// lock, once taken, lists them instead and the early file goes. The early file is made whole and
// locked before it takes its name, so that a run killed at any moment leaves none empty; one of the
// name that a living run holds is left alone. Nothing when it cannot be made. True when this run
// holds an early lock file now.
bool take_early(std::string_view lock_file);
// The early lock file let go and removed (the name it was taken for proved another's).
void drop_early_lock();
// Whether a lock file of the name is there and another process holds its lock now (a living run's
// early lock file: the name of its temporary LOG is then its own, though that file has gone).
bool held_by_another(std::string_view lock_file);
// SIGTERM, SIGINT, SIGHUP and SIGXCPU (those not ignored) end the run with its listed files removed, as a
// failed run leaves none; a line on standard error says so, then the signal ends the process.
// They are handled on the calling thread, whichever thread of the process they reach.
void end_by_signals();
// A library that ends the process through exit() before the run's end (OpenMP when it cannot have a
// thread) ends it as a signal does: the listed files removed, a line on standard error saying so, and
// status 1 whatever the library gave. The run's end (release) lets the process exit as it will.
void end_by_exit();
// Memory that runs out where no code can report it (a routine that may not throw, the program's
// start-up before main) ends the run as a signal does, with an E- line saying so and status 1, in
// place of an abort; any other exception that no code catches still aborts. Safe before start-up.
// While the results are settled, the set being settled is put back first (or finished, see
// fio::settle_left_set), and a "%%" line says which.
void end_by_uncaught_memory_failure();
// Memory that ran out again as the run's fatal end reported it: the run ends as above, its listed
// files removed (the temporary ones of its results too), the E- line on standard error, status 1.
[[noreturn]] void end_out_of_memory();
// That end's E- line, without its line breaks (the LOG takes it too).
std::string_view out_of_memory_line();
// A result file of the run claimed for it until the process ends, so that no other run writes a file
// of the name meanwhile: a lock file "<name>.lck" beside the file the name leads to, which holds this
// run's process id. Held when another run claims it; taken again at once when this run has it (or
// holds it as the lock of its work files, which a result named as their stem shares). Held too
// (holders_own) when the name is of a file another living run makes for itself there, which it would
// replace or remove as its own: a temporary "<name>.<pid>.tmp" (".old", ".settling") of that run's
// process id, or a work file ("<stem>.rdt", "<stem>-1-1.uc5") of a stem whose lock that run holds.
Result claim(std::string_view result);
// The process id of a living run other than this one that claims the file of the name as one of its
// results (its claim "<name>.lck" held to write), else 0: a file this run makes for itself under the
// name (a work file) would be replaced by that result when it settles, or take it away.
long claimed_by_another(std::string_view name);
// The record of a set of results that an earlier run left unsettled and that names the result (as a
// member, or by the name its earlier or new file waits under): one this run's lock listed and it could
// not settle, or one beside the file of a run that has ended or had this run's process id (listed in
// another Command file's lock file, which no run of this one settles). Written now, the result would be
// lost or replaced when that set is settled, or the set could never be finished. Empty when none does.
std::string left_set_naming(std::string_view result);
// What the user does with a record of a set too long to be read (fio::left_set_unreadable), which no
// run can settle.
inline constexpr std::string_view unreadable_record_remedy =
    "It is text that names each file of the set: put each as you want it (an earlier file waits as "
    "'<name>.<process id>.old', a new one not yet in place as '<name>.<process id>.tmp', of the id in the "
    "record's name), then remove the record";
// An input file of the run claimed likewise while the run may read it, the lock shared with the
// other runs that read it: held when another run writes a file of the name, and no run can claim it
// as a result meanwhile. The file goes when the last run that shares it lets go.
Result claim_input(std::string_view input);
// A folder the run keeps files in for the processes it starts (a servant's work folder) claimed for it
// until it lets go (let_go_folder) or ends: a lock file "kqfolder.lck" in it, which holds this run's
// process id. Held when another run claims the folder, or has claimed a file in it (file names it).
// Meanwhile another run's claim of any file in the folder, as a result or as an input, is held (its
// folder names the folder), except a run this one started (see serve_parent).
Result claim_folder(std::string_view folder);
// The folder's claim let go, its lock file removed (before the run removes the folder).
void let_go_folder(std::string_view folder);
// The file name of a folder's claim, in the folder.
inline constexpr std::string_view folder_claim_name = "kqfolder.lck";
// This run works for the run that started it (a servant for its master): the folders that run has
// claimed are this run's to use.
void serve_parent();
// The run settles its results (renames them, removes the earlier files): from now on a signal
// that would end it is let pass, and the run ends as it would have, with a whole set of results,
// rather than with some of them renamed and a word that the earlier ones stayed.
void settle_results();
// Notes a temporary or work file of this run (its name as it is opened, made absolute).
void note(std::string_view name);
// A noted file that the run has removed itself is taken off the list.
void forget(std::string_view name);
// A folder the run keeps for the work of a process it starts (a servant's), in slot 1 to 3, with the
// names of the files there that belong to the run (see work_file; the others are the user's), and
// that process once started (a later one of the slot takes its place). A signal that ends the run
// ends the process (SIGTERM, then SIGKILL when it has not ended within two seconds; only while it is
// this process's child not yet waited for), then removes those files and the folder when that
// empties it.
void note_work_folder(int slot, std::string_view folder, const std::vector<std::string>& names);
// Whether a file's name is one of the run's by a name given: that name, or one of its temporary
// names ("<name>.<digits>.tmp" of a result, "<name>.t<16 hex digits>" of a signal file); a name
// given that ends in '*' takes any ending there. Only calls a signal's handler may make.
bool work_file(const char* file, const char* name);
void note_work_process(int slot, long pid);
// The end of the run: the lock file and the claim files are removed and their locks let go.
void release();
bool held();
// Whether the name leads to a lock file this run holds now: the lock of its work files (or the early
// one), or the claim of a file or folder. A result written there would replace the lock, and go
// with it at the end of the run.
bool own_lock_file(std::string_view name);
// Tests: releases the lock and forgets the noted files.
void reset_for_tests();
namespace testing {
// The file system made to refuse flock locks with the errno given (ENOLCK: one that takes none), and
// the record locks too when record_locks_too; 0 makes it take them again.
void refuse_locks(int error, bool record_locks_too = false);
// The file system made to refuse to cut a lock file's text shorter with the errno given; 0 lets it.
void refuse_truncates(int error);
// The file system made to refuse with the errno given to remove the files an earlier run left; 0 lets it.
void refuse_removals(int error);
// The file system made to take only bytes more of lock-file text and to refuse the rest with the
// errno given, as a full disk does; bytes < 0 lets it take all.
void refuse_writes_after(std::int64_t bytes, int error = ENOSPC);
}  // namespace testing

}  // namespace kq_run_lock
