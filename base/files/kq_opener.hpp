// The file opener that most of the program calls (opsfpn, opflpn) and its dialogue (opsfl and the
// entry points opfile, opapps, opflps): file types, conversion of foreign-framed binary files,
// recognition of header array files, creation information, echo lines and the failure paragraphs.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/fio/fio.hpp"

// Written by every call of opsfpn: the name actually opened and whether it is a converted copy.
struct kqcvnm_record {
  char convch = 'n';       // "y" when the file opened is a converted copy
  FixedText<512> convnm;   // the name actually opened
  FixedText<512> convor;   // the name the caller asked for
};
inline kqcvnm_record kqcvnm;

// Opens fname on unit with status "old", "new", "wro" or "nwk" and type "header", "formatted",
// "unformatted" or "print" (both words case-blind, exact length). A failure prints its explanation
// and leaves openok false; a creation-information problem leaves openok true and errmes
// "W-Problem reading Creation Information".
void opsfpn(std::int32_t unit,
            std::string_view fname,
            std::string_view status,
            std::string_view ftype,
            std::int32_t dsrecl,   // record length wanted for a text file, 0 for none
            std::int32_t& acrecl,  // record length used
            bool& openok,
            ErrorText& errmes);
// opsfpn without a record length.
void opflpn(std::int32_t unit,
            std::string_view fname,
            std::string_view status,
            std::string_view ftype,
            bool& openok,
            ErrorText& errmes);

// Asks for a file name unless knownm (appending suffix when appsuf, offering defnm when offdef),
// opens it with opsfpn, and after a failure asks whether to try another name. A failure stops the
// run for an essential file (ftfail) and in a run that cannot ask again.
void opsfl(std::int32_t unit,
           bool knownm,
           std::string_view name,  // the name when knownm
           std::string_view status,
           std::string_view ftype,
           bool appsuf,
           std::string_view suffix,
           bool offdef,
           std::string_view defnm,  // the default answer, without suffix
           std::int32_t dsrecl,
           std::int32_t& acrecl,
           std::span<char> usnam,   // out: the name used
           std::int32_t& lusnam,    // out: its length
           bool ftfail,
           bool& openok,
           ErrorText& errmes);
// Asks for the full name, suffix included.
void opfile(std::int32_t unit,
            std::string_view status,
            std::string_view ftype,
            std::span<char> fname,
            bool& openok,
            ErrorText& errmes);
// Asks for the name without suffix and appends suffix.
void opapps(std::int32_t unit,
            std::string_view status,
            std::string_view ftype,
            std::string_view suffix,
            std::span<char> fname,
            bool& openok,
            ErrorText& errmes);
// Opens namexs, appending suffix unless it already ends with it.
void opflps(std::int32_t unit,
            std::string_view status,
            std::string_view ftype,
            std::string_view namexs,
            std::string_view suffix,
            std::span<char> fname,
            bool& openok,
            ErrorText& errmes);

// The file that opflps opens for namexs and suffix (the name itself when suffix is empty) is a result
// of the run: written under a temporary name and given its name at the end of the run
// (fio::stage_result), so that an earlier file of the name stays whole until then. While results are
// staged (a run of the program) the name is first checked and claimed for the run
// (kq_run_lock::claim): a name that is a folder or a symbolic link round a loop, a file the user may
// not write, or one that another run writes, stops the run before it writes the result, not at its end.
// A file the run reads while it runs (an original data file, a shock file), claimed for it as an
// input (kq_run_lock::claim_input) while results are staged: one that another run writes stops the
// run before it reads it, and no other run can write it until this one ends.
// Any input is first checked to be a regular file (check_input_file).
void claim_input_file(std::string_view name);
// The work files the run names after its Command file (the root of its name with a suffix: the
// extrapolation files between its calculations, the second equations work file) claimed for the run
// with the lock of its Solution file's work files, so that another run whose Command file has the
// same root in the folder (run.cmf and run.txt) stops there, naming the Command file and the lock,
// rather than remove or write over them.
void claim_command_file_work_files(std::string_view cmf);
// The work folder of a master's servant, which the master and its servants write and the master
// removes at its end: claimed for the run (kq_run_lock::claim_folder), so that another run that names
// a file there, as a result or an input, stops at once. The run stops when another run uses the folder
// already.
void claim_servants_folder(std::string_view folder);
// A result the run writes in place, under its own name (the store-inputs file): claimed against other
// runs as a staged result is, the run stopping at once when another run writes or reads the file.
void claim_result_file(std::string_view name);
// An input named in the Command file that the run reads after it has begun to write its results (a
// closure file, an existing Equations or SLC file), the suffix added as opflps adds it: protected as an
// input (fio::protect_input) and claimed. A result already written under its name (the LOG, the
// Solution file, an updated data file) stops the run with the "E-" code, since the open would read that
// result; the result is dropped at the end and the file stays as it is. A result named so later is
// refused at its open.
void claim_named_input(std::string_view namexs, std::string_view suffix, std::string_view code);
// An input of the run (its Command file, an original data file, a shock file) must be a regular file:
// a named pipe or a device, which an open would wait on or a read never end, stops the run naming
// it. A name that is not there, or is a folder, is left to the open.
void check_input_file(std::string_view name);
// A name the run makes from a result's (its temporary name, a work file named after the Solution
// file) longer than the system allows in its folder, while the result's own name fits: the run stops
// at once with the "E-" code and a line that says how the name is made, how long it is and the limit,
// rather than fail later at that file's open, blaming the name.
void check_derived_name(std::string_view name, std::string_view derived, std::string_view how,
                        std::string_view when, std::string_view code);
// The same for a name the run makes from its Command file's (a work file of the root name): the run
// stops with "E-Command file name too long for the names made from it" and a line that names the
// Command file and says how the name is made, how long it is and the limit.
void check_command_file_derived_name(std::string_view cmf, std::string_view derived, std::string_view how);
// A work file named after the Command file goes beside it: a folder the run cannot write stops the
// run with the "E-" code given and a line that names the Command file and its folder and says why.
void check_command_file_folder_writable(std::string_view cmf, std::string_view derived, std::string_view code);
// A result the run writes under a temporary name until it settles its results (fio::stage_result),
// claimed against other runs. A name under which the run writes another result now, one that leads
// to another result's file, or one the run has given a work file or a lock file of its own already
// stops the run with "E-Two results of the run have the same name".
void stage_result_file(std::string_view namexs, std::string_view suffix = {},
                       fio::Role role = fio::Role::independent);
// A result the run writes once, under a name no other result of the run may have (a saved LU or
// Environment file, an information file): staged as stage_result_file stages it, after a check that the run has not
// given the name to another result already, one it may have closed for now (an updated data file,
// opened at the start and written at the end), which would take this one's records as its own, nor
// to a file the run reads (the Environment file it took its closure from).
void stage_own_result_file(std::string_view namexs, std::string_view suffix);
// A result the run names once (a new data file, an updated data file as it is first named) whose
// name the run has staged already for another result, one it may have closed for now (the
// automatic-accuracy log, made empty and written later): the run stops with "E-Two results of the
// run have the same name" before it opens the file, which would take the other's place.
void refuse_staged_result(std::string_view namexs, std::string_view suffix = {});
// A lock file the run is about to take (the lock of its work files, the claim of a file) that has
// the name of one of its results staged already (its LOG named run.lck): the run stops with "E-Two
// results of the run have the same name" before it takes the lock, which the result would replace.
void refuse_lock_over_result(std::string_view lock_file);
// A file the run makes for itself under a name taken from its Solution file or its Command file (a work
// file such as syn.cdk or run-1-1.uc5, the automatic-accuracy log syn.aal) that the Command file gives
// one of the run's results too (an updated data file, the LOG, a text file of its own): the run stops
// before it makes the file, with "E-Two results of the run have the same name". Made there, the file
// would write over the result or be read as it, and a work file goes at the end, the result with it.
void refuse_own_file_over_result(std::string_view name);
// The results the Command file names that the run opens only after it has computed (a saved LU or
// Environment file, the information files), each a name and the suffix added as opflps adds it: one
// that leads to the file of a result staged already, of a work or lock file of the run, or of another
// of these (by its name however spelt, a symbolic or hard link to it, a folder reached through a
// link), stops the run now with "E-Two results of the run have the same name", before the work that
// would be lost; so does one that names a file the run reads, with "E-Result file is a file the run
// reads". Their staging checks them again (a link made meanwhile). One that work_file_to_come tells
// is a work file the run will make (one made only as it computes, syn.cdk or run-1-1.uc5) stops the
// run now too, with "E-Two results of the run have the same name".
void check_later_results(const std::vector<std::pair<std::string, std::string>>& names,
                         bool (*work_file_to_come)(std::string_view name) = nullptr);

// An original data file of the run, open on unit under name: which file it is, its size and the time
// of its last change (fio::file_stamp) are kept from this first open, and every later opsfpn of the
// name (the reads go back to it many times) checks them. A file replaced or edited meanwhile
// (another database copied in beside the run) stops the run there with
// "E-Data file changed during the run: name" (status 1) before the open reads any of it, so that
// the results never mix the values of two files. The files the run writes are never noted.
void note_input_data_file(std::string_view name, std::int32_t unit);
// Forgets every noted data file (the run names its data files again).
void forget_input_data_files();
// Another input the run reads more than once (a shock file that several statements name, the LU file
// whose closure is read at the start and its decomposition at the first step), open on unit under
// name and called kind ("shock file", "LU file"): noted as a data file is, at its first open only, so
// that a later opsfpn of the name, or check_input_unchanged on a unit it stays open on, stops the run
// with "E-Kind changed during the run: name" (status 1) before it reads more of a changed file.
void note_input_file(std::string_view name, std::int32_t unit, std::string_view kind);
// The noted input open on unit under name is as it was at its first open; else the run stops as above.
void check_input_unchanged(std::int32_t unit, std::string_view name, ErrorText& errmes);

// Marks the unit as a header array file when the file's write type says "ha".
void setishaifmaybe(std::int32_t thisunit, std::string_view thisfilename, ErrorText& errmes);

namespace kq_opener {
// Clears kqcvnm and the noted data files (tests only).
void reset_for_tests();
}  // namespace kq_opener
